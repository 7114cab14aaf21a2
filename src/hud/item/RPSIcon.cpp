#include "hud/item/RPSIcon.h"

#include "hud/TextFormatConst.h"
#include "hud/item/IconAndText.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

using veltmark::graphic::IVltAnimation;

RPSIcon::RPSIcon(const std::shared_ptr<ViewManager>& viewManager, const std::string& name)
    : RPIcon(viewManager, "RIconShadowClass", "RIconShadowClass", "RIconSunlightClass", "RPSIconFrameClass",
             "RPSIconDiamondSetClass", IconAndText::TEXT_TYPE_MANA, "RPSIconFrame_over") {
  emptyBack = viewManager->createBitmap("RPSIconEmptyClass");
  icon = viewManager->createBitmap(getIconViewID(name));
  for (const ViewPtr& view : {emptyBack, icon, shadow, shadow2, sunlight}) image->addChild(view);
  const ViewPtr strip = viewManager->createBitmap("RIconShadowClass");
  strip->set_scaleY(0.4);
  text->image->addChildAt(strip, 0);
  // The price is centred on the card (the label lays its sign and digits
  // out about its origin, the card's picture hangs from its top-left
  // corner), on its dark strip across the card; the dark outline of the
  // HUD's amounts keeps it legible in the warning red as in white.
  text->textField()->set_filters({TextFormatConst::getOutlineGlowFilter(*viewManager)});
  image->addChild(text->image);
  strip->set_x(-0.5 * strip->get_width());
  strip->set_y(-0.5 * strip->get_height() * strip->get_scaleY());
  text->image->set_x(shadow->get_width() * 0.5);
  text->image->set_y(shadow->get_height() * 0.5 - text->image->get_height() * 0.5 + 1);
  lock = viewManager->createAnimation("RPIconLockClass");
  setLocked(false);
  setShadow(0.0);
  enableLight(false);
}

std::string RPSIcon::getIconViewID(const std::string& name) {
  if (name == "cutOutSpell") return "RPSIconGreenClass";
  if (name == "meteorSpell") return "RPSIconRedClass";
  if (name == "terrorSpell") return "RPSIconBlueClass";
  return "RPSIconSpecialClass";
}

void RPSIcon::addViewAbovePanel(Container& container) {
  RPIcon::addViewAbovePanel(container);
  lock->set_x(image->get_x());
  lock->set_y(image->get_y());
  if (IVltAnimation* picture = animation(lock)) picture->stop();
  lock->set_visible(false);
  m_opening = false;
  container.addChild(lock);
}

void RPSIcon::setLocked(bool locked) {
  IVltAnimation* picture = animation(lock);
  if (lock->get_visible()) {
    if (!locked) {
      if (picture == nullptr) {
        // A lock without frames has nothing to play: it opens at once.
        lock->set_visible(false);
      } else if (!m_opening) {
        m_opening = true;
        picture->start(1, 1);
        picture->get_signalFinished()->addSlot(this, &RPSIcon::onLockAnimationFinished);
      }
    } else if (m_opening) {
      m_opening = false;
      if (picture != nullptr) {
        picture->gotoFrame(1);
        picture->stop();
      }
    }
  } else {
    lock->set_visible(locked);
  }
  emptyBack->set_visible(locked);
  icon->set_visible(!locked);
  if (locked) {
    sunlight->set_visible(false);
    shadow->set_visible(false);
    shadow2->set_visible(false);
  } else {
    updateShadow();
  }
  text->image->set_visible(!locked);
  updateFrameState();
}

bool RPSIcon::isLocked() const { return lock && lock->get_visible(); }

void RPSIcon::onLockAnimationFinished(IVltAnimation* finished) {
  // A lock closed again during its opening stays shut.
  if (!m_opening) return;
  m_opening = false;
  if (finished != nullptr) finished->stop();
  lock->set_visible(false);
}

void RPSIcon::customDispose() {
  if (IVltAnimation* picture = animation(lock))
    picture->get_signalFinished()->removeSlot(this, &RPSIcon::onLockAnimationFinished);
  for (ViewPtr* view : {&lock, &icon, &emptyBack}) {
    if (*view) (*view)->dispose();
    view->reset();
  }
  RPIcon::customDispose();
}

}  // namespace hud::item
