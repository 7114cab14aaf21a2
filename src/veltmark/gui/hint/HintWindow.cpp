/*
 * Builds a hint's view, stretches its background to the text and places it beside a target. The
 * parts are found by child name, so a view passed to the constructor needs children named as
 * createHintWindowImage names them. Changing the text or the margins goes through resize; showAt
 * then measures the resulting background, lets the connector choose a position and turns it into
 * the view's origin. Without a container image these steps do nothing.
 */
#include "veltmark/gui/hint/HintWindow.h"

#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::gui::hint {

namespace {
constexpr double BACK_WIDENING = 1.05;
constexpr double CONNECTOR_MARGIN = 2.0;
}  // namespace

using graphic::IVltTextField;
using graphic::VltViewObjectContainer;

HintWindow::ViewPtr HintWindow::createHintWindowImage(
    graphic::IVltViewManager& viewManager, const std::string& clipName,
    const std::shared_ptr<graphic::VltTextFormat>& textFormat) {
  ViewPtr window = viewManager.createSprite();
  auto* container = dynamic_cast<VltViewObjectContainer*>(window.get());
  if (container == nullptr) return window;
  ViewPtr back = viewManager.createAnimation(clipName);
  back->set_name(BACK_IMAGE_NAME);
  container->addChild(back);
  back->set_scaleX(BACK_WIDENING);
  ViewPtr text = viewManager.createTextField();
  if (auto* field = dynamic_cast<IVltTextField*>(text.get())) {
    // The sprite holds just the widened background at this point, so the field takes its width
    // from that; adding the text first would let it affect the measurement.
    field->set_width(window->get_width());
    if (textFormat) field->set_textFormat(textFormat);
  }
  text->set_name(TEXT_FIELD_NAME);
  container->addChild(text);
  return window;
}

HintWindow::HintWindow(const ViewPtr& image_, const Rect& viewRect, bool autosize)
    : image(std::dynamic_pointer_cast<VltViewObjectContainer>(image_)) {
  m_connector = std::make_shared<HintConnector>();
  m_connector->viewRect = viewRect;
  m_connector->margin = CONNECTOR_MARGIN;
  IVltTextField* text = get_text();
  if (text != nullptr) {
    // Read before autosizing can change the width, because set_autosize(false) restores this
    // value.
    m_initialTextWidth = text->get_width();
    text->set_autoSize(graphic::VltTextFieldAutoSize::LEFT);
  }
  set_autosize(autosize);
  if (text != nullptr) {
    text->set_x(0);
    text->set_y(0);
  }
  setTextMargin(DEFAULT_TEXT_MARGIN, DEFAULT_TEXT_MARGIN);
  // Stays hidden until showAt has given it a position.
  if (image) image->set_visible(false);
}

HintWindow::ViewPtr HintWindow::get_background() const {
  return image ? image->getChildByName(BACK_IMAGE_NAME) : nullptr;
}

IVltTextField* HintWindow::get_text() const {
  if (!image) return nullptr;
  return dynamic_cast<IVltTextField*>(image->getChildByName(TEXT_FIELD_NAME).get());
}

bool HintWindow::set_autosize(bool value) {
  m_autosize = value;
  if (IVltTextField* text = get_text()) {
    // Fixed mode puts the width from construction back and wraps lines within it; autosize mode
    // turns wrapping off. The background is not refitted here, that happens in resize.
    if (!value) text->set_width(m_initialTextWidth);
    text->set_wordWrap(!value);
  }
  return value;
}

void HintWindow::setTextMargin(double horizontal, double top, double bottom) {
  m_textHMargin = horizontal;
  m_textVMarginTop = top;
  // setTextMargin(5, 5) leaves bottom at 4000000, so the lower margin becomes 5 too.
  m_textVMarginDown = bottom >= NO_BOTTOM_MARGIN ? top : bottom;
  resize();
}

void HintWindow::setText(const std::string& html) {
  if (IVltTextField* text = get_text()) text->set_htmlText(html);
  resize();
}

void HintWindow::resize() {
  const ViewPtr back = get_background();
  IVltTextField* text = get_text();
  if (!back || text == nullptr || back->get_disposed()) return;
  back->set_x(-m_textHMargin);
  back->set_y(-m_textVMarginTop);
  // A background without extent cannot be stretched to any size.
  const double backWidth = back->get_width();
  // A text 100 wide with margins of 5 needs 100 + 10 + 6 = 116; over a background width of 58 that
  // is a scale of 2.
  if (backWidth != 0)
    back->set_scaleX((text->get_width() + 2 * m_textHMargin + BACK_EXTRA_WIDTH) / backWidth);
  const double backHeight = back->get_height();
  if (backHeight != 0) {
    back->set_scaleY((text->get_height() + m_textVMarginTop + m_textVMarginDown + BACK_EXTRA_HEIGHT) /
                     backHeight);
  }
}

void HintWindow::showAt(const Rect& target) {
  const ViewPtr back = get_background();
  if (!image || !back || !m_connector || image->get_disposed()) return;
  m_connector->target = target;
  m_connector->hint = back->getBounds(image->get_parent());
  // The result is not checked: when no side fits, the hint is still shown, at the last position
  // tried.
  m_connector->updateConnect();
  // The view's origin is the text's corner, so the background lands its
  // margins left of and above the place found for it. Where that would put
  // it past the area's top or left edge (a hint by the top of the field),
  // the caption would be cut: it is moved back inside.
  const platform::display::Rectangle& area = m_connector->viewRect;
  const double backX = m_connector->hint.x - m_textHMargin;
  const double backY = m_connector->hint.y - m_textVMarginTop;
  const bool bounded = area.width > 0 && area.height > 0;
  // With the area starting at 0, a hint at 2 and a margin of 5, backX is -3; the view goes to 5
  // and the background starts at 0. An area without extent causes no correction.
  image->set_x(bounded && backX < area.x ? area.x + m_textHMargin : m_connector->hint.x);
  image->set_y(bounded && backY < area.y ? area.y + m_textVMarginTop : m_connector->hint.y);
  image->set_visible(true);
}

void HintWindow::hide() {
  // The view stays attached to its parent, so the answer of HintLayer::IsVisible does not change.
  if (image) image->set_visible(false);
}

UiSideType HintWindow::get_dockSide() const { return m_connector ? m_connector->dockSide : UiSideType::LEFT; }
UiSideType HintWindow::set_dockSide(UiSideType value) {
  if (m_connector) m_connector->dockSide = value;
  return value;
}
UiAlignmentType HintWindow::get_alignment() const {
  return m_connector ? m_connector->alignment : UiAlignmentType::LEFT_TOP;
}
UiAlignmentType HintWindow::set_alignment(UiAlignmentType value) {
  if (m_connector) m_connector->alignment = value;
  return value;
}
double HintWindow::get_margin() const { return m_connector ? m_connector->margin : 0; }
double HintWindow::set_margin(double value) {
  if (m_connector) m_connector->margin = value;
  return value;
}

void HintWindow::createPositionBlock(const Rect& viewRect, double margin) {
  // A fresh connector also puts the docking side and alignment back to LEFT and LEFT_TOP.
  m_connector = std::make_shared<HintConnector>();
  m_connector->viewRect = viewRect;
  m_connector->margin = margin;
}

// Until createPositionBlock is called again, showAt does nothing and the connector setters drop
// their value.
void HintWindow::disposePositionBlock() { m_connector.reset(); }

void HintWindow::customDispose() {
  if (image) {
    image->dispose();
    image.reset();
  }
  m_connector.reset();
  core::VltDisposableObject::customDispose();
}

}  // namespace veltmark::gui::hint
