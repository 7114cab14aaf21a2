/*
 * Assembles the tower button whose missing price shows as a bar scaled across the picture. The
 * device check picks the art ids and the matching offsets, and the children are added from back to
 * front. setShadow replaces the base version: it scales the bar instead of sliding a shade.
 */
#include "hud/item/RPTIcon.h"

#include "app/base/ScreenConst.h"
#include "hud/item/IconAndText.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

// Completes an art id: "RPTIconBackGreen" becomes "RPTIconBackGreen2Class" when the device is not
// an iPad.
std::string RPTIcon::suffix() { return app::ScreenConst::isIPad() ? "Class" : "2Class"; }

namespace {

std::string colourOf(const std::string& name) {
  if (name == ids::ACTOR_SUBTYPE_ID::Den) return "Green";
  if (name == ids::ACTOR_SUBTYPE_ID::Temple) return "Red";
  return "Blue";
}

}  // namespace

// The empty first id makes shadow an empty container that never joins image; its visibility still
// tells updateFrameState to choose the shaded frame.
RPTIcon::RPTIcon(const std::shared_ptr<ViewManager>& viewManager, const std::string& name)
    : RPIcon(viewManager, "", "RPTIconShadow2" + suffix(), "RPTIconSunlightClass", "RPTIconFrame" + suffix(),
             "RPTIconDiamondSet" + suffix(), IconAndText::TEXT_TYPE_GOLD,
             std::string("RPTIconFrame") + (app::ScreenConst::isIPad() ? "" : "2") + "_over") {
  const bool full = app::ScreenConst::isIPad();
  image->addChild(viewManager->createBitmap("RPTIconBack" + suffix()));
  image->addChild(viewManager->createBitmap("RPTIconBack" + colourOf(name) + suffix()));
  stripe = viewManager->createAnimation("RPTIconBraunStripe" + suffix());
  stripe->set_x(full ? 42 : 14);
  stripe->set_y(full ? -18 : -16);
  image->addChild(stripe);
  image->addChild(viewManager->createAnimation("RPTIcon" + colourOf(name) + suffix()));
  image->addChild(shadow2);
  text->image->set_x(full ? 18 : -8);
  text->image->set_y(full ? 8 : 23);
  image->addChild(text->image);
  // Needs stripe to exist already, as it sets the bar's scale.
  setShadow(0.0);
  enableLight(false);
}

void RPTIcon::addViewAbovePanel(Container& container) { RPIcon::addViewAbovePanel(container); }

void RPTIcon::setShadow(double factor) {
  stripe->set_scaleX(factor);
  shadow2->set_visible(factor > 0);
  shadow->set_visible(factor > 0);
  updateFrameState();
}

}  // namespace hud::item
