/*
 * Assembles the small tower button from a coloured picture, sliding shades, a light and a price
 * label on a dark strip. Shade, light and frame behaviour all come from RPIcon; this class adds
 * the picture and the label's placement.
 */
#include "hud/item/RPTIcon2.h"

#include "hud/item/IconAndText.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

RPTIcon2::RPTIcon2(const std::shared_ptr<ViewManager>& viewManager, const std::string& name)
    : RPIcon(viewManager, "RPTIconShadow22Class", "RPTIconShadow22Class", "RPTIconSunlight2Class",
             "RPTIconFrame2Class", "RPTIconDiamondSet2Class", IconAndText::TEXT_TYPE_GOLD,
             "RPTIconFrame2_over") {
  icon = viewManager->createAnimation(getIconViewID(name));
  for (const ViewPtr& view : {icon, shadow, shadow2, sunlight}) image->addChild(view);
  const ViewPtr strip = viewManager->createBitmap("RPTIconShadow22Class");
  strip->set_scaleY(0.27);
  // Index 0 puts the strip behind the sign and the digits.
  text->image->addChildAt(strip, 0);
  image->addChild(text->image);
  text->image->set_x(text->image->get_x() - 7);
  // Undoes the label's shift of 7 to the left, so the strip keeps its horizontal place on the
  // button.
  strip->set_x(strip->get_x() + 7);
  strip->set_y(strip->get_y() - 1);
  text->image->set_y(shadow->get_height() * 0.5 - text->image->get_height() * 0.5 + 6);
  setShadow(0.0);
  enableLight(false);
}

std::string RPTIcon2::getIconViewID(const std::string& name) {
  if (name == ids::ACTOR_SUBTYPE_ID::Den) return "RPTIconGreen2Class";
  if (name == ids::ACTOR_SUBTYPE_ID::Temple) return "RPTIconRed2Class";
  return "RPTIconBlue2Class";
}

void RPTIcon2::customDispose() {
  // The subclass's own view goes first, before the base disposes of image.
  if (icon) icon->dispose();
  icon.reset();
  RPIcon::customDispose();
}

}  // namespace hud::item
