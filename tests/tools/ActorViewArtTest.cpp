// Every art id that the actor views ask the view manager for is drawn into
// the generated atlases, as a picture where a view makes a bitmap of it and
// as an animation where it makes an animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "actorview/PhaseGunView.h"
#include "actorview/RecordingViewManager.h"
#include "actorview/TowerView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/ViewConstruction.h"
#include "atlasgen/ArtCatalogue.h"
#include "ids/IMG_ID.h"
#include "tools/AtlasReader.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/PropertyDef.h"

namespace {

namespace fs = std::filesystem;
using actorview::testing::RecordingViewManager;

// Kind 0 is a still picture, 1 and 2 are frame and parts animations.
std::map<std::string, std::set<int>> atlasKinds() {
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  const auto catalogue =
      tools::atlasgen::parseArtCatalogue(std::string(std::istreambuf_iterator<char>(in), {}), tables);
  std::map<std::string, std::set<int>> kindsOf;
  for (const auto& spec : catalogue.atlases) {
    const fs::path folder = fs::path(VELTMARK_ART_DIR) / (spec.gui ? "imgIPadRetina" : "imgIPadRetinaObj");
    for (const auto& [name, resource] : atlas_reader::readAtlas(folder, spec.name).resources)
      kindsOf[name].insert(resource.kind);
  }
  return kindsOf;
}

// Asks the views for all of their art.
void askEveryView(const std::shared_ptr<RecordingViewManager>& manager) {
  using actorview::TowerView;
  // The base picture and the effects of every tower, the level-up markers,
  // and the property graphics.
  auto tower = actorview::createView<TowerView>(manager, nullptr);
  for (const TowerView::TowerArt& row : TowerView::towerArt()) {
    tower->createTowerBaseView(*row.subName, 0);
  }
  for (const TowerView::PropertyArt& row : TowerView::propertyArt()) {
    auto property = veltmark::core::create<veltmark::actor::Property>(
        std::make_shared<veltmark::actor::database::PropertyDef>(row.propertyName), nullptr);
    tower->createPropertyFrontGfx(property.get());
    tower->createPropertyBackGfx(property.get());
    property->dispose();
  }
  tower->dispose();
  // The badges are made only when a live tower's rank changes.
  for (const std::string* badge : TowerView::rankBadgeArt()) manager->createBitmap(*badge);
  // The two sets of the phase gun.
  auto gun = actorview::createView<actorview::PhaseGunView>(manager, nullptr);
  gun->createView(manager, "templeOfIfritGun");
  gun->dispose();
  // The health and shield bars.
  for (const std::string& stripe : {ids::IMG_ID::HealthBarStripe, ids::IMG_ID::ShieldBarStripe}) {
    veltmark::core::create<actorview::UnitHpBar>(manager, stripe)->dispose();
  }
}

TEST(ActorViewArt, EveryArtIdOfTheActorViewsIsInAnAtlasWithItsKind) {
  const auto kindsOf = atlasKinds();
  auto manager = veltmark::core::create<RecordingViewManager>();
  askEveryView(manager);
  std::set<std::string> checked;
  for (const RecordingViewManager::Request& request : manager->requests) {
    SCOPED_TRACE(request.kind + " " + request.id);
    const auto found = kindsOf.find(request.id);
    ASSERT_NE(found, kindsOf.end()) << request.id << " is in no atlas";
    const bool asAnimation = found->second.contains(1) || found->second.contains(2);
    const bool asPicture = found->second.contains(0);
    EXPECT_TRUE(request.kind == "animation" ? asAnimation : asPicture)
        << request.id << " should be " << (request.kind == "animation" ? "an animation" : "a picture");
    checked.insert(request.id);
  }
  // 27 base pictures, 12 effects, 2 markers, 6 property graphics, 4 badges,
  // 8 gun phases, 3 stripes.
  EXPECT_EQ(checked.size(), 62u);
}

// A run of a tower's own effects must end visibly, and the two stripes of a
// bar must have one width.
TEST(ActorViewArt, EffectsRunSeveralFramesAndTheStripesShareOneWidth) {
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  const auto catalogue =
      tools::atlasgen::parseArtCatalogue(std::string(std::istreambuf_iterator<char>(in), {}), tables);
  const auto* atlas = catalogue.findAtlas("object");
  ASSERT_NE(atlas, nullptr);
  std::map<std::string, const tools::atlasgen::ArtEntry*> entries;
  for (const auto& entry : atlas->entries) entries[entry.id] = &entry;
  for (const actorview::TowerView::TowerArt& row : actorview::TowerView::towerArt()) {
    for (const std::string* effect : {row.idle, row.shoot, row.charge}) {
      if (effect == nullptr) continue;
      ASSERT_TRUE(entries.contains(*effect)) << *effect;
      EXPECT_GE(entries[*effect]->frames, 2) << *effect;
    }
  }
  const auto* back = entries.at(ids::IMG_ID::HealthBarBack);
  EXPECT_GT(back->width, 0);
  std::set<std::uint32_t> colours{back->colour};
  for (const std::string& stripe : {ids::IMG_ID::HealthBarStripe, ids::IMG_ID::ShieldBarStripe}) {
    EXPECT_EQ(entries.at(stripe)->width, back->width) << stripe;
    colours.insert(entries.at(stripe)->colour);
  }
  EXPECT_EQ(colours.size(), 3u) << "three colours";
}

}  // namespace
