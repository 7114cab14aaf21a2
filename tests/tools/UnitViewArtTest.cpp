// Every art id the unit views and their builder can ask the view manager
// for is drawn into the generated atlases with the kind asked for: each
// lookup of the builder under every name it knows (four-image rows with
// their four directions), the chicken's sets, and the view's own bars,
// shadow, aura, overlays, effects and gem indicators.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "actorview/AskForEveryView.h"
#include "actorview/RecordingViewManager.h"
#include "actorview/UnitView.h"
#include "actorview/UnitViewBuilder.h"
#include "actorview/ViewConstruction.h"
#include "ids/IMG_ID.h"
#include "tools/ViewArt.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/PropertyDef.h"

namespace unit_view_art {
namespace {

using actorview::testing::RecordingViewManager;

void askTheBuilder(const std::shared_ptr<RecordingViewManager>& manager) {
  const actorview::UnitViewBuilder& builder = actorview::UnitView::viewBuilder;
  for (const std::string& name : actorview::UnitViewBuilder::knownSubNames())
    actorview::testing::askForEveryView(builder, manager, name);
}

void askTheView(const std::shared_ptr<RecordingViewManager>& manager) {
  // Without a unit: bars, shadow and aura, then every art it makes itself.
  auto view = actorview::createView<actorview::UnitView>(manager, nullptr);
  view->createChickenView();
  for (const char* name :
       {"blizzardFreeze", "lichKingFreeze", "demonLordInflame", "entangle", "fear", "freeze", "magicArmor",
        "slow", "fearProtection", "magic_protection", "sprint", "heal", "instantKill", "wizardCharging"}) {
    auto property = veltmark::core::create<veltmark::actor::Property>(
        std::make_shared<veltmark::actor::database::PropertyDef>(name), nullptr);
    view->createPropertyFrontGfx(property.get());
    view->createPropertyBackGfx(property.get());
    view->onActorPropertyAdded(nullptr, property.get());
    view->onActorPropertyTriggered(nullptr, property.get());
    property->dispose();
  }
  view->onUnitCriticalHit(nullptr);
  view->dispose();
  // The indicators of the gems a map can hold.
  for (int gem = 1; gem <= 9; ++gem)
    manager->createAnimation(ids::IMG_ID::GEM_INDICATOR_NAME_X + std::to_string(gem));
}

TEST(UnitViewArt, EveryArtIdOfTheUnitViewsIsInAnAtlasWithItsKind) {
  const auto kindsOf = view_art::atlasKinds();
  auto manager = veltmark::core::create<RecordingViewManager>();
  askTheBuilder(manager);
  askTheView(manager);
  std::set<std::string> checked;
  for (const RecordingViewManager::Request& request : manager->requests) {
    if (!checked.insert(request.kind + " " + request.id).second) continue;
    SCOPED_TRACE(request.kind + " " + request.id);
    const auto found = kindsOf.find(request.id);
    ASSERT_NE(found, kindsOf.end()) << request.id << " is in no atlas";
    const bool asAnimation = found->second.contains(1) || found->second.contains(2);
    const bool asPicture = found->second.contains(0);
    EXPECT_TRUE(request.kind == "animation" ? asAnimation : asPicture)
        << request.id << " should be " << (request.kind == "animation" ? "an animation" : "a picture");
  }
  // Spot checks that the sweep reached the corners of the tables.
  for (const char* id :
       {"animation UnitDwarfDrillMaster_shot_NW", "animation UNIT_Chicken_FlyingN",
        "animation GFX_UnitSelectShadowClass", "bitmap GFX_UnitShadow", "animation UNIT_DwarfEngeneerr_Death",
        "animation GFX_MagicProtection", "animation Gem_Indicator_9"}) {
    EXPECT_TRUE(checked.contains(id)) << id;
  }
}

}  // namespace
}  // namespace unit_view_art
