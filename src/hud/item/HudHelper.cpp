/*
 * Assembles ready icons by filling definition objects with art ids, labels, prices and resources
 * and handing them to the icon classes. Two-tap commands get one definition for the plain icon and
 * one for its confirm mark, and both share the same resource and price so they enable together.
 * Icons without a real cost check get a private resource equal to their price. Empty art ids leave
 * out a layer without changing how the icon is built.
 */
#include "hud/item/HudHelper.h"

#include <limits>

#include "app/base/ScreenConst.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWConfirmIconDef.h"
#include "hud/item/HWIcon.h"
#include "hud/item/HWIconDef.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HWSmartIconDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

namespace {

using veltmark::core::create;
using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;

// A resource that always covers the price: the icon stays enabled and its
// price white; what it stands for is shown by art alone.
HudHelper::ParameterPtr alwaysAffordable(double price) {
  // The value starts at the price itself, so the test value >= cost holds by equality: a price of
  // 75 is checked against 75. The infinite upper limit leaves room for any price.
  return std::make_shared<Parameter>(
      std::make_shared<ParameterDef>("", 0, std::numeric_limits<double>::infinity(), price));
}

}  // namespace

std::shared_ptr<HWSmartIcon> HudHelper::createTowerIcon(const ViewManager& viewManager,
                                                        const ParameterPtr& param) {
  HWSmartIconDef def;
  def.viewManager = viewManager;
  // An animation rather than a bitmap, because HWSmartIcon::reInitTower chooses the tower by
  // frame. The price starts at 0 and can be changed later with setCost.
  def.set_icon(viewManager->createAnimation(TOWER_ICONS_ID));
  def.param = param;
  def.cost = 0;
  def.frameViewIdOver = "tower_over";
  def.icText = IconAndText::createGoldIconText(*viewManager);
  return create<HWSmartIcon>(def);
}

std::shared_ptr<HWCompleteSmartIcon> HudHelper::createHWCompleteSmartIcon(
    const ViewManager& viewManager, const std::shared_ptr<veltmark::graphic::VltViewObject>& picture,
    const ParameterPtr& param, double price, std::int32_t type) {
  HWSmartIconDef plain;
  plain.viewManager = viewManager;
  plain.set_icon(picture);
  plain.param = param;
  plain.cost = price;
  plain.icText = IconAndText::createIconTextByType(*viewManager, type);
  // No picture is set here, since HWConfirmIcon puts its own container in that place.
  HWConfirmIconDef confirm;
  confirm.viewManager = viewManager;
  confirm.param = param;
  confirm.cost = price;
  // A second label is made because each icon adds its label's image to its own container, and one
  // view cannot serve both.
  confirm.icText = IconAndText::createIconTextByType(*viewManager, type);
  return create<HWCompleteSmartIcon>(*viewManager, create<HWSmartIcon>(plain),
                                     create<HWConfirmIcon>(confirm));
}

// Returns the plain two-tap type, as the price here is something to show and not something to
// check against a player's resource.
std::shared_ptr<HWCompleteIcon> HudHelper::createHWSellCompleteIcon(const ViewManager& viewManager,
                                                                    double price) {
  const ParameterPtr param = alwaysAffordable(price);
  HWSmartIconDef plain;
  plain.viewManager = viewManager;
  // The coin button is the picture; the price sits on the same dark tag as
  // a build icon's, as white on bright grass or snow does not read.
  plain.set_icon(viewManager->createBitmap("HWSellTowerClass"));
  plain.param = param;
  plain.cost = price;
  plain.icText = IconAndText::createGoldIconText(*viewManager);
  plain.frameViewIdOver = "HWSellTower_over";
  // The shared resource covers the price, so the icon is not shaded and an empty sprite stands in
  // for the shade.
  plain.iconShadowID = "";
  HWConfirmIconDef confirm;
  confirm.viewManager = viewManager;
  confirm.param = param;
  // Only the back plate is replaced; the mark on it keeps the definition's default art.
  confirm.backViewID = "HWSellTowerDisableClass";
  confirm.cost = price;
  confirm.frameViewIdOver = "HWSellTower_confirm_over";
  confirm.icText = IconAndText::createGoldIconText(*viewManager);
  return create<HWCompleteIcon>(*viewManager, create<HWSmartIcon>(plain), create<HWConfirmIcon>(confirm));
}

// Builds a picture from three layers and wraps it in an icon without price or label. The frame
// number picks the look of the back plate.
std::shared_ptr<HWIcon> HudHelper::createLockHWIcon(const ViewManager& viewManager, int frame) {
  auto picture =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager->createSprite());
  const auto back = viewManager->createAnimation(ICON_BACK_ID);
  back->set_name("back");
  if (auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(back.get())) {
    animation->gotoFrame(frame);
    // Stops on the requested frame, which would otherwise be lost as the animation played on.
    animation->stop();
  }
  picture->addChild(back);
  picture->addChild(viewManager->createBitmap(ICON_SHADOW_ID));
  // Added last so that the lock lies over the shade and the back.
  picture->addChild(viewManager->createBitmap(ICON_LOCK_ID));
  HWIconDef def;
  def.viewManager = viewManager;
  def.set_icon(picture);
  // A lock has no price: the plate that carries an icon's price would stand
  // empty under it.
  def.frameViewId = "";
  def.frameViewIdOver = "";
  return create<HWIcon>(def);
}

// The disabled argument changes only the confirm art. The resource still covers the price, so a
// confirm tap is dispatched either way and the listener has to deal with a disabled offer.
std::shared_ptr<HWCompleteIcon> HudHelper::createInAppIcon(const ViewManager& viewManager,
                                                           const std::string& artId, double price,
                                                           bool disabled) {
  const ParameterPtr param = alwaysAffordable(price);
  HWSmartIconDef plain;
  plain.viewManager = viewManager;
  // The picture stays empty because the art comes in as the frame. The hover art is found by
  // suffix: "Pack" needs a matching "Pack_over".
  plain.set_icon(viewManager->createSprite());
  plain.param = param;
  plain.cost = price;
  plain.icText = IconAndText::createBigSkullIconText(*viewManager);
  plain.frameViewId = artId;
  plain.frameViewIdOver = artId + "_over";
  plain.iconShadowID = "";
  double labelX = 0;
  if (app::ScreenConst::isIPad()) {
    plain.icTextY = 62;
    labelX = 20;
  } else {
    plain.icTextY = app::ScreenConst::applyYFactor(26);
    labelX = 33;
  }
  // Only x is set on the label; HWIcon's constructor sets y from icTextY.
  plain.icText->image->set_x(labelX);
  HWConfirmIconDef confirm;
  confirm.viewManager = viewManager;
  confirm.param = param;
  confirm.frameViewId = "";
  confirm.backViewID = disabled ? "DisabledInAppConfirm" : "InAppConfirm";
  // Derived from the back chosen above, so each variant needs its own hover art: "InAppConfirm"
  // goes with "InAppConfirm_over".
  confirm.frameViewIdOver = confirm.backViewID + "_over";
  // Without an enabled mark the back plate alone forms the confirm picture.
  confirm.iconPicViewID = "";
  confirm.cost = price;
  confirm.icText = IconAndText::createBigSkullIconText(*viewManager);
  // Both labels get the same position, so the price does not jump when the confirm icon takes
  // over.
  confirm.icTextY = plain.icTextY;
  confirm.icText->image->set_x(labelX);
  return create<HWCompleteIcon>(*viewManager, create<HWSmartIcon>(plain), create<HWConfirmIcon>(confirm));
}

}  // namespace hud::item
