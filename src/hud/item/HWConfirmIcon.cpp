/*
 * Draws a priced icon whose picture is a container refilled with a back plate and one of two
 * marks. The container must be in the definition before the base class is built, and the marks are
 * made afterwards, so the constructor draws the look once more at its end. Later changes of the
 * enabled flag arrive through changeIconView.
 */
#include "hud/item/HWConfirmIcon.h"

#include "hud/item/HWConfirmIconDef.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

using veltmark::graphic::VltViewObjectContainer;

// Called in the base initialiser, since the base constructor reads the picture from the
// definition. It replaces any picture the caller had set.
HWConfirmIconDef& HWConfirmIcon::withIconPlace(HWConfirmIconDef& def) {
  def.set_icon(def.viewManager->createSprite());
  return def;
}

HWConfirmIcon::HWConfirmIcon(HWConfirmIconDef& def) : HWSmartIcon(withIconPlace(def)) {
  iconPlace = std::dynamic_pointer_cast<VltViewObjectContainer>(icon);
  back = createArt(*def.viewManager, def.backViewID);
  iconPic = createArt(*def.viewManager, def.iconPicViewID);
  iconPicDisable = createArt(*def.viewManager, def.iconPicDisableViewID);
  // The smart icon drew its look before the marks existed.
  HWConfirmIcon::changeIconView(m_enable);
}

void HWConfirmIcon::changeIconView(bool enabled) {
  if (iconPlace && back) {
    // Emptied first so that the two marks never show together; the back and the marks are kept for
    // the next redraw.
    iconPlace->removeAllChildren(false);
    iconPlace->addChild(back);
    iconPlace->addChild(m_enable ? iconPic : iconPicDisable);
  }
  HWSmartIcon::changeIconView(enabled);
}

void HWConfirmIcon::customDispose() {
  // The mark not in use is outside the container, so disposing the container alone would miss it.
  for (ViewPtr* view : {&iconPic, &iconPicDisable, &back}) {
    if (*view) (*view)->dispose();
    view->reset();
  }
  if (iconPlace) iconPlace->dispose();
  iconPlace.reset();
  HWSmartIcon::customDispose();
}

}  // namespace hud::item
