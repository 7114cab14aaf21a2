/*
 * Builds the views a panel button shares with its subclasses and keeps its frame in step with
 * shade and light. The constructor only creates the pieces: subclasses add the shades, light and
 * label to image as their art needs, while the frames join the panel later through
 * addViewAbovePanel. State lives largely in the views themselves, since updateFrameState reads
 * their visibility, so a change of visibility must come before that call.
 */
#include "hud/item/RPIcon.h"

#include "hud/item/IconAndText.h"
#include "render/KX5VisualManager.h"
#include "render/VltButtonNME.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

using veltmark::graphic::IVltAnimation;
using veltmark::graphic::VltViewObjectContainer;

RPIcon::RPIcon(const std::shared_ptr<ViewManager>& viewManager, const std::string& shadowId,
               const std::string& shadow2Id, const std::string& lightId, const std::string& frameId,
               const std::string& diamondId, std::int32_t labelType, const std::string& frameOverId)
    : m_viewManager(viewManager) {
  image = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager->createSprite());
  image->set_touchEnable(true);
  image->set_deepTouchEnable(true);
  shadow = makeArt(shadowId);
  shadow2 = makeArt(shadow2Id);
  sunlight = makeArt(lightId);
  frame = viewManager->createAnimation(frameId);
  frameDiamond = viewManager->createAnimation(diamondId);
  frameOver = viewManager->createAnimation(frameOverId);
  frameOver->set_visible(false);
  text = IconAndText::createIconTextByType(*viewManager, labelType);
  // Stays null when the manager is of another type; the button then works without hover frame or
  // cursor.
  visual_manager_ = std::dynamic_pointer_cast<render::KX5VisualManager>(viewManager);
  if (visual_manager_) visual_manager_->signalMove.addSlot(this, &RPIcon::OnMove);
}

RPIcon::ViewPtr RPIcon::makeArt(const std::string& id) const {
  return id.empty() ? m_viewManager->createSprite() : m_viewManager->createBitmap(id);
}

IVltAnimation* RPIcon::animation(const ViewPtr& view) { return dynamic_cast<IVltAnimation*>(view.get()); }

void RPIcon::enableLight(bool on) {
  if (sunlight) sunlight->set_visible(on);
  updateFrameState();
}

void RPIcon::setLocked(bool) {}

bool RPIcon::isLocked() const { return false; }

// Slides the shade down by the part already paid: at height 80 and factor 0.25 its y is 60, at
// factor 1 it is 0. Visibility is updated before the frame, which depends on it.
void RPIcon::setShadow(double factor) {
  m_savedFactor = factor;
  if (shadow) shadow->set_y(shadow->get_height() * (1 - factor));
  updateShadow();
  updateFrameState();
}

// Works from the stored factor, so RPSIcon can hide the shades while locked and restore them on
// unlocking.
void RPIcon::updateShadow() {
  const bool shown = m_savedFactor > 0;
  if (shadow2) shadow2->set_visible(shown);
  if (shadow) shadow->set_visible(shown);
}

void RPIcon::updateFrameState() {
  IVltAnimation* picture = animation(frame);
  if (picture == nullptr) return;
  int wanted = FRAME_NORMAL;
  if (shadow && shadow->get_visible())
    wanted = FRAME_SHADED;
  else if (sunlight && sunlight->get_visible())
    wanted = FRAME_LIT;
  if (picture->get_currentFrame() != wanted) {
    picture->gotoFrame(wanted);
    picture->stop();
  }
}

void RPIcon::addViewUnderPanel(Container& container) { container.addChild(image); }

// Positions are copied once, so image must be placed before this call; moving it later does not
// move the frames.
void RPIcon::addViewAbovePanel(Container& container) {
  frame->set_x(image->get_x());
  frame->set_y(image->get_y());
  container.addChild(frame);
  for (const ViewPtr& view : {frameDiamond, frameOver}) {
    view->set_x(frame->get_x());
    view->set_y(frame->get_y());
    container.addChild(view);
  }
}

void RPIcon::OnMove(double x, double y) {
  // isLocked is virtual: a subclass's lock also stops the hover handling.
  if (!frameOver || !image || isLocked()) return;
  const bool over = visual_manager_ &&
                    veltmark::gui::VltButtonNME::IsOverrable(image.get(), visual_manager_.get()) &&
                    image->checkHit(x, y);
  frameOver->set_visible(over);
  // over is true only when the manager exists, so no second null test is needed.
  if (over) visual_manager_->SetCustomCursorType(HOVER_CURSOR);
}

void RPIcon::customDispose() {
  for (ViewPtr* view : {&sunlight, &frameOver, &frame, &shadow, &shadow2}) {
    if (*view) (*view)->dispose();
    view->reset();
  }
  if (image) image->dispose();
  image.reset();
  // The slot is bound to this object, so it must be removed while the manager is still held.
  if (visual_manager_) visual_manager_->signalMove.removeSlot(this, &RPIcon::OnMove);
  visual_manager_.reset();
  if (text) text->dispose();
  text.reset();
  frameDiamond.reset();
  m_viewManager.reset();
  VltDisposableObject::customDispose();
}

}  // namespace hud::item
