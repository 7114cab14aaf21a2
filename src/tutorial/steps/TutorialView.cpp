/*
 * Builds a tutorial panel from its table record and animates it tick by tick. The outer holder
 * takes the window anchoring from resize, while the inner view takes the scale and the bobbing
 * offset from customProcess, so the two movements never overwrite each other. The sign of m_step
 * is the state: positive grows, zero rests, negative shrinks until isHided is set. The background
 * art must stay child 0 of the inner view, because hit testing and anchoring measure it there.
 */
#include "tutorial/steps/TutorialView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "platform/Trace.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/MapValue.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace tutorial {

namespace {

using veltmark::core::mapvalue::find;

// The width of the layout the panels' places are given in: the map's
// picture spans it.
constexpr double DESIGN_WIDTH = 1024;

// A missing key or a value of another type gives 0, so an incomplete record does not throw here.
double number(const nlohmann::json& record, const char* key) {
  const nlohmann::json* value = find(record, key);
  return value != nullptr && value->is_number() ? value->get<double>() : 0.0;
}

std::string text(const nlohmann::json& record, const char* key) {
  const nlohmann::json* value = find(record, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// Null when the view manager's sprite is not a container; the constructor then stops early, which
// is why the other methods test both holders.
TutorialView::ContainerPtr sprite(veltmark::graphic::IVltViewManager& viewManager) {
  return std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
}

}  // namespace

TutorialView::TutorialView(TutorialManager& manager, std::int32_t id, const std::string& title,
                           const std::optional<std::string>& info,
                           veltmark::graphic::IVltViewManager& viewManager)
    : tutorialData(std::make_unique<nlohmann::json>()), m_viewManager(&viewManager) {
  const nlohmann::json* record = manager.getTutorialData(id);
  // The panel works on its own copy of the record, which resize reads again later.
  if (record != nullptr) *tutorialData = *record;
  const std::string move = text(*tutorialData, "move");
  // The value picks the axis of the bobbing; with a value other than these two the panel stands
  // still.
  if (move == "down") {
    m_stepY = 1;
  } else if (move == "left") {
    m_stepX = 1;
  }
  image = sprite(viewManager);
  imageTutorView = sprite(viewManager);
  if (!image || !imageTutorView) return;
  // A panel points at what the player should press: the pointer goes
  // through it to the flag or button under its arrow.
  image->set_touchTransparent(true);
  imageTutorView->set_x(number(*tutorialData, "x"));
  imageTutorView->set_y(number(*tutorialData, "y"));
  imageTutorView->set_scaleX(m_scale);
  imageTutorView->set_scaleY(m_scale);
  image->addChild(imageTutorView);
  // The resting place is remembered because customProcess sets the position from it plus the
  // offset, rather than adding to the current position.
  m_beginX = imageTutorView->get_x();
  m_beginY = imageTutorView->get_y();
  if (record == nullptr) {
    platform::trace("TutorialView: no pop-up record for tutorial step " + std::to_string(id) +
                    ": the panel stays empty");
    return;
  }

  const auto back = viewManager.createAnimation(text(*tutorialData, "back"));
  imageTutorView->addChild(back);
  // Text heights in the record count from half the art's height above the panel's origin: with art
  // 100 high, a Y of 20 becomes 20 - 50 = -30.
  const double halfBack = 0.5 * back->get_height();

  // A view manager that cannot make text leaves the panel with its art alone.
  auto* factory = dynamic_cast<veltmark::graphic::ITextViewFactory*>(&viewManager);
  if (factory == nullptr) return;
  // The prefix selects the record's keys: "textTitle" reads textTitleWidth, textTitleHeight,
  // textTitleX and textTitleY.
  const auto addText = [&](const char* font, const std::string& value, const char* prefix) {
    const std::string p(prefix);
    auto field = app::GlobalText::createTextFieldFromFontName(text(*tutorialData, font), value, *factory);
    auto view = std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(field);
    if (!view) return;
    if (auto* smooth = dynamic_cast<veltmark::graphic::IVltTextField*>(view.get())) smooth->set_smooth(true);
    field->set_width(number(*tutorialData, (p + "Width").c_str()));
    field->set_height(number(*tutorialData, (p + "Height").c_str()));
    field->set_x(number(*tutorialData, (p + "X").c_str()));
    field->set_y(number(*tutorialData, (p + "Y").c_str()) - halfBack);
    imageTutorView->addChild(view);
  };
  addText("fontTitle", title, "textTitle");
  if (info) addText("fontInfo", *info, "textInfo");
  // This comes last because one of the anchors measures the art added above.
  resize();
}

// Defined here, where the JSON type is complete; the header only has its forward declaration,
// which is not enough to destroy the unique_ptr.
TutorialView::~TutorialView() = default;

void TutorialView::customProcess(double dt) {
  if (imageTutorView) {
    // The values from the previous tick are applied first, so a change made below shows one tick
    // later.
    imageTutorView->set_scaleX(m_scale);
    imageTutorView->set_scaleY(m_scale);
    imageTutorView->set_x(m_beginX + m_offsetX);
    imageTutorView->set_y(m_beginY + m_offsetY);
  }
  if (m_step > 0) {
    // Growth goes 0.01, 0.11 and so on to about 1.01 in ten ticks, and the eleventh sets exactly 1
    // and stops. It counts ticks, not time.
    if (m_scale <= 1) {
      m_scale += m_step;
    } else {
      m_scale = 1;
      m_step = 0;
    }
  } else if (m_step < 0) {
    // Hidden at about 0.21, the scale goes to 0.11, 0.01 and -0.09, and the next tick sets it to 0
    // and reports isHided.
    if (m_scale > 0) {
      m_scale += m_step;
    } else {
      m_scale = 0;
      isHided = true;
    }
  }
  if (imageTutorView) {
    // The time counts only on a fully grown panel and starts over when the pointer leaves. With
    // ticks of 0.2 seconds the panel is visible at 0.2 and 0.4 and out of sight at 0.6. A
    // shrinking panel is always visible.
    m_pointerRest = m_step == 0 && pointerOnPanel() ? m_pointerRest + dt : 0;
    imageTutorView->set_visible(m_pointerRest < STEP_ASIDE_DELAY);
  }
  // The direction turns before the step is added, so the offset swings between -6 and 6: at 6 the
  // step becomes -1 and the next offset is 5.
  if (std::abs(m_offsetX) > 5) m_stepX = -m_stepX;
  if (std::abs(m_offsetY) > 5) m_stepY = -m_stepY;
  m_offsetX += m_stepX;
  m_offsetY += m_stepY;
  VltBaseObject::customProcess(dt);
}

bool TutorialView::pointerOnPanel() const {
  if (m_viewManager == nullptr || !imageTutorView || imageTutorView->get_numChildren() == 0) return false;
  const std::optional<platform::display::Point> pointer = m_viewManager->pointer();
  if (!pointer) return false;
  // Pointer and art are compared in the panel's own coordinates, so its place and scale need no
  // separate handling. The edges count as inside.
  const platform::display::Point local = imageTutorView->globalToLocal(*pointer);
  const auto art = imageTutorView->getChildAt(0)->getBounds(imageTutorView.get());
  return local.x >= art.x && local.x <= art.right() && local.y >= art.y && local.y <= art.bottom();
}

void TutorialView::hide() {
  // The shrink starts from the current scale, so a panel still growing turns back without reaching
  // full size.
  if (m_step >= 0) m_step = -0.1;
}

void TutorialView::resize() {
  if (!image) return;
  const std::string anchor = text(*tutorialData, "steam_modify");
  const auto& window = app::ScreenConst::screen_window;
  const double scale = app::ScreenConst::screen_window_scale;
  if (anchor == "right") {
    image->set_x(-window.x);
    image->set_y(-window.y);
  } else if (anchor == "panel_center_anchor") {
    image->set_x(-window.x);
    image->set_y(0.5 * window.y);
  } else if (anchor == "left") {
    // An anchor that matches no branch leaves the holder where it is.
    image->set_x(window.x);
    image->set_y(window.y);
  } else if (anchor == "learn_new_skills" && scale > 0) {
    // With a scale of 1.5 and a window 1836 wide, the spare width is 1836 - 1536 = 300, half of it
    // is 150, and that is 100 in layout units. The scale test above guards this division.
    double x = std::trunc(((window.width - DESIGN_WIDTH * scale) * 0.5) / scale);
    // The panel follows the skills button toward the window's right edge;
    // a window wider than the map's picture shows wood beside it, and the
    // panel stops at the picture's edge instead of hanging over the wood.
    if (imageTutorView && imageTutorView->get_numChildren() > 0) {
      const auto art = imageTutorView->getChildAt(0)->getBounds(imageTutorView.get());
      // The bounds are unaffected by the growing scale. If the resting art ends at 950, the limit
      // is 1024 - 950 = 74, and the 100 above becomes 74.
      x = std::min(x, std::trunc(DESIGN_WIDTH - (m_beginX + art.right())));
    }
    image->set_x(x);
  }
}

void TutorialView::customDispose() {
  *tutorialData = nullptr;
  m_viewManager = nullptr;
  // The holder stays, empty, in the layer the step put it in.
  if (imageTutorView) imageTutorView->dispose();
  // After this, customProcess and pointerOnPanel skip the view through their null checks.
  imageTutorView.reset();
  VltBaseObject::customDispose();
}

}  // namespace tutorial
