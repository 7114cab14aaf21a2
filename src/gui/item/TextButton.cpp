/*
 * Builds a push button from four parallel faces and keeps their captions alike. The constructor
 * stacks art and caption for each face, hands the four sprites to the engine button and hooks
 * onClick to its touch signal; onClick passes the touch on with this object as the sender. Caption
 * setters work through captions() and holders(), while the size, format and filter getters read
 * the up face on behalf of all four. Disposal nulls those pointers, after which the setters reach
 * no view and those getters answer defaults.
 */
#include "gui/item/TextButton.h"

#include <cctype>

#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui::item {

namespace {

using veltmark::graphic::VltViewObjectContainer;

std::shared_ptr<VltViewObjectContainer> containerOf(const TextButton::ViewPtr& view) {
  return std::dynamic_pointer_cast<VltViewObjectContainer>(view);
}

}  // namespace

TextButton::TextButton(veltmark::graphic::IVltViewManager& viewManager, const ViewPtr& up,
                       const ViewPtr& down, const ViewPtr& over, const ViewPtr& disable, const ViewPtr& hit) {
  // The last four members are references, so filling a row in the loop fills this object's own
  // fields. Each row must name the members of one face only.
  struct Face {
    const ViewPtr& art;
    std::shared_ptr<VltViewObjectContainer>& sprite;
    ViewPtr& artField;
    std::shared_ptr<VltViewObjectContainer>& holder;
    TextFieldPtr& caption;
  };
  Face faces[] = {{up, spFaceUp, voFaceUp, spTxtFaceUp, txtFaceUp},
                  {down, spFaceDown, voFaceDown, spTxtFaceDown, txtFaceDown},
                  {over, spFaceOver, voFaceOver, spTxtFaceOver, txtFaceOver},
                  {disable, spFaceDisable, voFaceDisable, spTxtFaceDisable, txtFaceDisable}};
  for (Face& face : faces) {
    face.sprite = containerOf(viewManager.createSprite());
    face.artField = face.art;
    // Children draw in the order they are added: the art goes in before the holder, so the caption
    // stays on top.
    if (face.art) face.sprite->addChild(face.art);
    face.holder = containerOf(viewManager.createSprite());
    face.sprite->addChild(face.holder);
    const ViewPtr field = viewManager.createTextField();
    // Keeps the caption out of touch handling, which is left to the engine button.
    field->set_touchTransparent(true);
    field->set_touchEnable(false);
    face.holder->addChild(field);
    face.caption = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
  }
  // Must follow the loop, which creates the sprites passed here. The order is up, down, over,
  // disabled; all are views, so a swap would compile and show the wrong face.
  m_but = std::dynamic_pointer_cast<veltmark::gui::VltButton>(
      viewManager.createButton(spFaceUp, spFaceDown, spFaceOver, spFaceDisable, hit));
  m_but->signalTouch.addSlot(this, &TextButton::onClick);
}

std::shared_ptr<TextButton> TextButton::createFromName(const std::string& name,
                                                       veltmark::graphic::IVltViewManager& viewManager,
                                                       const std::optional<std::string>& hitName) {
  const ViewPtr hit = hitName ? viewManager.createAnimation(*hitName) : nullptr;
  return veltmark::core::create<TextButton>(
      viewManager, viewManager.createBitmap(name + "_up"), viewManager.createBitmap(name + "_down"),
      viewManager.createBitmap(name + "_over"), viewManager.createBitmap(name + "_disabled"), hit);
}

void TextButton::onClick(veltmark::graphic::VltViewObject* /*button*/, double x, double y, int touchId) {
  signalTouch.dispatch(this, x, y, touchId);
}

std::vector<TextButton::TextFieldPtr> TextButton::captions() const {
  std::vector<TextFieldPtr> fields;
  for (const auto& field : {txtFaceUp, txtFaceDown, txtFaceOver, txtFaceDisable}) {
    if (field) fields.push_back(field);
  }
  return fields;
}

std::vector<std::shared_ptr<VltViewObjectContainer>> TextButton::holders() const {
  std::vector<std::shared_ptr<VltViewObjectContainer>> result;
  for (const auto& holder : {spTxtFaceUp, spTxtFaceDown, spTxtFaceOver, spTxtFaceDisable}) {
    if (holder) result.push_back(holder);
  }
  return result;
}

std::string TextButton::set_text(const std::string& text) {
  // Keeps the text as given and capitalises only a copy: with capitals on, "Play" shows as "PLAY"
  // while m_text stays "Play", so set_capitals(false) can bring it back.
  m_text = text;
  std::string shown = text;
  // Works byte by byte; the unsigned char cast is needed because toupper is undefined for negative
  // values other than EOF.
  if (m_capitals)
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& field : captions()) field->set_text(shown);
  return text;
}

std::string TextButton::get_text() const {
  if (m_capitals) return m_text;
  return txtFaceUp ? txtFaceUp->get_text() : std::string();
}

void TextButton::set_capitals(bool capitals) {
  if (m_capitals == capitals) return;
  // The flag must change before set_text, which reads it to choose the shown form.
  m_capitals = capitals;
  set_text(m_text);
}

double TextButton::set_textWidth(double value) {
  for (const auto& field : captions()) field->set_width(value);
  return value;
}

double TextButton::get_textWidth() const { return txtFaceUp ? txtFaceUp->get_width() : 0; }

double TextButton::set_textHeight(double value) {
  for (const auto& field : captions()) field->set_height(value);
  return value;
}

double TextButton::get_textHeight() const { return txtFaceUp ? txtFaceUp->get_height() : 0; }

double TextButton::set_textX(double value) {
  // Position goes to the holders and size to the fields inside them. The value is also stored, so
  // get_textX answers the last one set even if a holder is moved directly afterwards.
  for (const auto& holder : holders()) holder->set_x(value);
  m_textX = value;
  return value;
}

double TextButton::set_textY(double value) {
  for (const auto& holder : holders()) holder->set_y(value);
  m_textY = value;
  return value;
}

veltmark::graphic::VltTextFormat TextButton::set_textFormat(const veltmark::graphic::VltTextFormat& format) {
  for (const auto& field : captions()) field->setTextFormat(format);
  return format;
}

veltmark::graphic::VltTextFormat TextButton::get_textFormat() const {
  if (txtFaceUp && txtFaceUp->get_textFormat()) return *txtFaceUp->get_textFormat();
  return {};
}

TextButton::Filters TextButton::set_textFilters(const Filters& filters) {
  for (const auto& field : captions()) field->set_filters(filters);
  return filters;
}

TextButton::Filters TextButton::get_textFilters() const {
  Filters result;
  if (!txtFaceUp) return result;
  // Builds new filter objects, so a change to the result shows only once it is passed to
  // set_textFilters.
  for (const auto& filter : txtFaceUp->get_filters())
    result.push_back(std::make_shared<platform::display::GlowFilter>(filter));
  return result;
}

void TextButton::customDispose() {
  if (m_but) {
    // The slot is removed while the button still exists, so it keeps no link to this object.
    m_but->signalTouch.removeSlot(this, &TextButton::onClick);
    m_but->dispose();
    m_but = nullptr;
  }
  spFaceUp = spFaceDown = spFaceOver = spFaceDisable = nullptr;
  voFaceUp = voFaceDown = voFaceOver = voFaceDisable = nullptr;
  txtFaceUp = txtFaceDown = txtFaceOver = txtFaceDisable = nullptr;
  spTxtFaceUp = spTxtFaceDown = spTxtFaceOver = spTxtFaceDisable = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace gui::item
