/*
 * Builds a button from one sprite per state, each holding art and its own caption, plus a hover
 * sprite. set_state() decides which state sprite is visible, while OnMove() controls the hover
 * sprite independently. A press on the image reaches onClick(), which switches the state and then
 * passes the press on through signalTouch. Caption setters write to all the state captions, so
 * text and style stay the same when the state changes.
 */
#include "gui/item/TabButton.h"

#include "render/KX5VisualManager.h"
#include "render/VltButtonNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::item {

namespace {

using veltmark::graphic::VltViewObjectContainer;

TabButton::ContainerPtr newSprite(render::KX5VisualManager& manager) {
  return std::dynamic_pointer_cast<VltViewObjectContainer>(manager.createSprite());
}

}  // namespace

TabButton::TabButton(const std::shared_ptr<render::KX5VisualManager>& viewManager, const ViewPtr& up,
                     const ViewPtr& over, const ViewPtr& down, const ViewPtr& disable,
                     const ViewPtr& hitZone) {
  visual_manager_ = viewManager;
  visual_manager_->signalMove.addSlot(this, &TabButton::OnMove);
  m_hitZone = hitZone;
  auto& vm = *visual_manager_;
  m_spImage = newSprite(vm);
  m_spImage->set_touchEnable(true);
  // The faces and the hit zone are what a press finds.
  m_spImage->set_deepTouchEnable(true);

  // Added before the state sprites, so the hover art lies beneath them and shows only where they
  // leave it uncovered.
  spFaceOver = newSprite(vm);
  spFaceOver->set_visible(false);
  voFaceOver = over;
  if (over) spFaceOver->addChild(over);
  m_spImage->addChild(spFaceOver);

  // Holds references to the members, so the loop below fills the sprite, art and caption fields of
  // the button itself.
  struct Face {
    const ViewPtr& art;
    ContainerPtr& sprite;
    ViewPtr& artField;
    TextFieldPtr& caption;
  };
  Face faces[] = {{up, spFaceUp, voFaceUp, txtFaceUp},
                  {down, spFaceDown, voFaceDown, txtFaceDown},
                  {disable, spFaceDisable, voFaceDisable, txtFaceDisable}};
  for (Face& face : faces) {
    face.sprite = newSprite(vm);
    face.artField = face.art;
    // Art may be missing; the sprite is still made and carries its caption. Art goes in before the
    // text field so that the caption is drawn over it.
    if (face.art) face.sprite->addChild(face.art);
    const ViewPtr field = vm.createTextField();
    face.sprite->addChild(field);
    // A text field of another kind leaves the caption null, and captions() then passes over it.
    face.caption = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
    m_spImage->addChild(face.sprite);
  }

  m_spImage->signalTouchDown.addSlot(this, &TabButton::onClick);
  if (m_hitZone) {
    // Drawn at alpha 0 rather than hidden, since a hidden view takes no
    // press; its presses reach onClick through the image.
    m_spImage->addChild(m_hitZone);
    m_hitZone->set_alpha(0);
  }
  set_state(STATE_UP);
}

// Derives the art ids from one base name: "tab" asks for "tab_up", "tab_down" and "tab_disabled".
// The down art is requested twice, since it also serves as the hover face, and there is no
// separate hit zone.
std::shared_ptr<TabButton> TabButton::createFromName(
    const std::string& name, const std::shared_ptr<render::KX5VisualManager>& viewManager) {
  return veltmark::core::create<TabButton>(
      viewManager, viewManager->createBitmap(name + "_up"), viewManager->createBitmap(name + "_down"),
      viewManager->createBitmap(name + "_down"), viewManager->createBitmap(name + "_disabled"), nullptr);
}

// Hides the three state sprites before showing one, so two are never visible together. A value
// that matches none of the states is stored and leaves them all hidden. Setting the current state
// again changes nothing.
int TabButton::set_state(int state) {
  if (state == m_state) return state;
  for (const auto& face : {spFaceUp, spFaceDown, spFaceDisable}) {
    if (face) face->set_visible(false);
  }
  if (state == STATE_UP && spFaceUp) spFaceUp->set_visible(true);
  if (state == STATE_DOWN && spFaceDown) spFaceDown->set_visible(true);
  if (state == STATE_DISABLED && spFaceDisable) spFaceDisable->set_visible(true);
  m_state = state;
  return state;
}

void TabButton::onClick(veltmark::graphic::VltViewObject* /*view*/, double x, double y, int /*button*/) {
  if (m_state == STATE_DISABLED) return;
  // A press moves the button from up to down, and the signal follows after the switch, so
  // listeners already see the down state. A press on a button that is already down is reported
  // again. This handler does not return it to up; that takes a call of set_state().
  if (m_state == STATE_UP) set_state(STATE_DOWN);
  if (m_state == STATE_UP || m_state == STATE_DOWN) signalTouch.dispatch(this, x, y);
}

// Runs for pointer moves anywhere, so it also has to hide the hover sprite once the pointer has
// left. The state is not consulted: a disabled button shows its hover sprite too.
void TabButton::OnMove(double x, double y) {
  if (!m_spImage || m_spImage->get_disposed() || !spFaceOver) return;
  if (veltmark::gui::VltButtonNME::IsOverrable(m_spImage.get(), visual_manager_.get()) &&
      m_spImage->hitTest(x, y)) {
    spFaceOver->set_visible(true);
    visual_manager_->SetCustomCursorType(2);
    return;
  }
  spFaceOver->set_visible(false);
}

// Collects the captions that exist, which lets the setters below work with fewer than three
// fields, or with none after disposal.
std::vector<TabButton::TextFieldPtr> TabButton::captions() const {
  std::vector<TextFieldPtr> fields;
  for (const auto& field : {txtFaceUp, txtFaceDown, txtFaceDisable}) {
    if (field) fields.push_back(field);
  }
  return fields;
}

std::string TabButton::set_text(const std::string& text) {
  for (const auto& field : captions()) field->set_text(text);
  return text;
}
// The getters read the up caption alone, as it stands for all three; without it they return an
// empty or zero value.
std::string TabButton::get_text() const { return txtFaceUp ? txtFaceUp->get_text() : std::string(); }

double TabButton::set_textWidth(double value) {
  for (const auto& field : captions()) field->set_width(value);
  return value;
}
double TabButton::get_textWidth() const { return txtFaceUp ? txtFaceUp->get_width() : 0; }

double TabButton::set_textHeight(double value) {
  for (const auto& field : captions()) field->set_height(value);
  return value;
}
double TabButton::get_textHeight() const { return txtFaceUp ? txtFaceUp->get_height() : 0; }

double TabButton::set_textX(double value) {
  for (const auto& field : captions()) field->set_x(value);
  return value;
}
double TabButton::get_textX() const { return txtFaceUp ? txtFaceUp->get_x() : 0; }

double TabButton::set_textY(double value) {
  for (const auto& field : captions()) field->set_y(value);
  return value;
}
double TabButton::get_textY() const { return txtFaceUp ? txtFaceUp->get_y() : 0; }

veltmark::graphic::VltTextFormat TabButton::set_textFormat(const veltmark::graphic::VltTextFormat& format) {
  for (const auto& field : captions()) field->setTextFormat(format);
  return format;
}
veltmark::graphic::VltTextFormat TabButton::get_textFormat() const {
  // The field may have no format yet, in which case a default one is returned.
  if (txtFaceUp && txtFaceUp->get_textFormat()) return *txtFaceUp->get_textFormat();
  return {};
}

TabButton::Filters TabButton::set_textFilters(const Filters& filters) {
  for (const auto& field : captions()) field->set_filters(filters);
  return filters;
}
TabButton::Filters TabButton::get_textFilters() const {
  Filters result;
  if (!txtFaceUp) return result;
  // Builds new filter objects from the field's own, so replacing or changing an entry in the
  // result does not alter the caption; set_textFilters() does that.
  for (const auto& filter : txtFaceUp->get_filters())
    result.push_back(std::make_shared<platform::display::GlowFilter>(filter));
  return result;
}

void TabButton::customDispose() {
  // Detached first, so that no press can reach onClick() while the views are being taken apart.
  if (m_spImage) m_spImage->signalTouchDown.removeSlot(this, &TabButton::onClick);
  // The parts go before the image that contains them. The casts give the list a single pointer
  // type, and its copies keep the views alive through the loop.
  for (ViewPtr view :
       {m_hitZone, ViewPtr(spFaceUp), ViewPtr(spFaceOver), ViewPtr(spFaceDown), ViewPtr(spFaceDisable),
        ViewPtr(txtFaceUp), ViewPtr(txtFaceDown), ViewPtr(txtFaceDisable), ViewPtr(m_spImage)}) {
    if (view) view->dispose();
  }
  m_hitZone = nullptr;
  spFaceUp = spFaceOver = spFaceDown = spFaceDisable = nullptr;
  // The art pointers are only released here; the loop above does not dispose them directly.
  voFaceUp = voFaceOver = voFaceDown = voFaceDisable = nullptr;
  txtFaceUp = txtFaceDown = txtFaceDisable = nullptr;
  m_spImage = nullptr;
  // As the manager is shared and its signal refers to this button, the slot must go while the
  // pointer to the manager is still held.
  if (visual_manager_) visual_manager_->signalMove.removeSlot(this, &TabButton::OnMove);
  visual_manager_ = nullptr;
  signalTouch.removeAllSlots();
  VltBaseObject::customDispose();
}

}  // namespace gui::item
