// Every art id that the actor views ask the view manager for is drawn into
// the generated atlases, as a picture where a view makes a bitmap of it and
// as an animation where it makes an animation. The shots the views fly are
// short and hang from their head; a beam stretched from its tower to its
// target ends at the target; a seized building changes its shape; each
// level's atlases hold every hero its waves bring.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actorview/AskForEveryView.h"
#include "actorview/BuildingViewBuilder.h"
#include "actorview/IGunView.h"
#include "actorview/ItemView.h"
#include "actorview/ObstacleView.h"
#include "actorview/PhaseGunView.h"
#include "actorview/RecordingViewManager.h"
#include "actorview/TopDownActorViewBuilder.h"
#include "actorview/TowerView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/UnitViewBuilder.h"
#include "actorview/ViewConstruction.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/Painters.h"
#include "ids/IMG_ID.h"
#include "mission/MissionAtlases.h"
#include "tools/ArtMeasure.h"
#include "tools/ViewArt.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/PropertyDef.h"

namespace {

using actorview::testing::RecordingViewManager;

// The building, item and wall views and the view builder: every level of
// every building kind, every item, both walls, and every row of the
// builder's tables.
void askBuildingItemAndObstacleViews(const std::shared_ptr<RecordingViewManager>& manager) {
  using actorview::BuildingViewBuilder;
  using actorview::TopDownActorViewBuilder;
  const BuildingViewBuilder buildings;
  for (const BuildingViewBuilder::BuildingArt& row : BuildingViewBuilder::buildingArt()) {
    const std::string kind = row.kind;
    buildings.createView(*manager, kind);
    for (std::size_t level = 2; level <= row.higher.size() + 1; ++level) {
      buildings.createView(*manager, kind + std::to_string(level));
    }
    buildings.createSeizeSingleGfx(*manager, kind);
  }
  // The icons, highlighters and the seized elevator's effect are made only
  // for a live building of the mission; all are animations.
  for (const std::string* id : {&ids::IMG_ID::StructureIconGold, &ids::IMG_ID::StructureIconMana,
                                &ids::IMG_ID::StructureIconGoldBlink, &ids::IMG_ID::StructureIconManaBlink,
                                &ids::IMG_ID::BuildingElevatorEffect}) {
    manager->createAnimation(*id);
  }
  for (const actorview::ItemView::ItemArt& row : actorview::ItemView::itemArt()) {
    for (const std::string* picture : row.pictures) manager->createAnimation(*picture);
  }
  // The hand, and what a picked-up egg leaves.
  for (const std::string* id :
       {&ids::IMG_ID::ItemPromptHand, &ids::IMG_ID::ItemArchDruidEgg1Activate,
        &ids::IMG_ID::ItemArchDruidEgg2Activate, &ids::IMG_ID::ItemArchDruidEgg3Activate}) {
    manager->createAnimation(*id, true);
  }
  auto wall = actorview::createView<actorview::ObstacleView>(manager, nullptr);
  wall->createView(manager, true);
  wall->dispose();
  // The collapse plays with its sound, which needs the game's sound facade.
  manager->createAnimation(ids::IMG_ID::WallExploted, true);

  for (const auto table : {TopDownActorViewBuilder::projectileArt(), TopDownActorViewBuilder::blastArt(),
                           TopDownActorViewBuilder::groundBlastArt()}) {
    for (const TopDownActorViewBuilder::ArtRow& row : table) {
      if (row.kind == TopDownActorViewBuilder::Kind::bitmap) {
        manager->createBitmap(*row.art);
      } else {
        manager->createAnimation(*row.art);
      }
    }
  }
  for (const char* gun : TopDownActorViewBuilder::gunSubNames()) {
    if (auto view = TopDownActorViewBuilder::createGunViewOf(gun, nullptr, manager)) view->dispose();
  }
  // The shot of the volcanic mine and the start of a returning gem.
  manager->createAnimation(ids::IMG_ID::GfxVolcanicMineBlast, true);
  manager->createAnimation(ids::IMG_ID::GfxReturnGemStart, true);
  for (const char* item : {"scrollNova", "scrollPolymorph", "scrollRoots", "treasureChest"}) {
    TopDownActorViewBuilder::createItemGfxsOf(item, *manager);
  }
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
  askBuildingItemAndObstacleViews(manager);
}

TEST(ActorViewArt, EveryArtIdOfTheActorViewsIsInAnAtlasWithItsKind) {
  const auto kindsOf = view_art::atlasKinds();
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
  // 8 gun phases, 3 stripes; then 177 of the building, item and wall views
  // and the builder (ids the tower views also ask for counted once).
  EXPECT_EQ(checked.size(), 239u);
}

// The frames the building and wall views step through: a capture icon's two
// (taken, to take), the elevator's door open at 90 and closing after it, the
// supply depot's rest and firing frames, and the eleven damage frames.
TEST(ActorViewArt, TheBuildingAndWallAnimationsHoldTheFramesTheViewsUse) {
  const auto catalogue = view_art::artCatalogue();
  for (const char* atlasName : {"object", "object_d"}) {
    const auto* atlas = catalogue.findAtlas(atlasName);
    ASSERT_NE(atlas, nullptr);
    std::map<std::string, const tools::atlasgen::ArtEntry*> entries;
    for (const auto& entry : atlas->entries) entries[entry.id] = &entry;
    struct Need {
      std::string id;
      int least;
      int most;
    };
    std::vector<Need> needs{{ids::IMG_ID::StructureIconGold, 2, 2},
                            {ids::IMG_ID::StructureIconMana, 2, 2},
                            {ids::IMG_ID::WallObstacle, 11, 11},
                            {ids::IMG_ID::WallObstacle2, 11, 11}};
    // The elevators and depots stand on the dwarves' maps alone.
    if (std::string(atlasName) == "object_d") {
      for (const char* elevator : {"elevator", "elevator2", "elevator3", "elevator4"}) {
        needs.push_back({actorview::BuildingViewBuilder::getViewId(elevator), 91, 1000});
      }
      for (int level = 1; level <= 7; ++level) {
        const std::string depot = level == 1 ? "supplyDepot" : "supplyDepot" + std::to_string(level);
        needs.push_back({actorview::BuildingViewBuilder::getViewId(depot), 2, 1000});
      }
    }
    for (const Need& need : needs) {
      ASSERT_TRUE(entries.contains(need.id)) << atlasName << " " << need.id;
      const auto& entry = *entries.at(need.id);
      EXPECT_NE(entry.kind, tools::atlasgen::ArtKind::Picture) << need.id;
      EXPECT_GE(entry.frames, need.least) << need.id;
      EXPECT_LE(entry.frames, need.most) << need.id;
    }
  }
}

// A run of a tower's own effects must end visibly, and the two stripes of a
// bar must have one width.
TEST(ActorViewArt, EffectsRunSeveralFramesAndTheStripesShareOneWidth) {
  const auto catalogue = view_art::artCatalogue();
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

// The entries of the mission's first atlas by id.
// The mission atlases' entries: the object atlas's, and those only the
// dwarves' levels load (their elevators and depots).
std::map<std::string, const tools::atlasgen::ArtEntry*> objectEntries(
    const tools::atlasgen::ArtCatalogue& catalogue) {
  std::map<std::string, const tools::atlasgen::ArtEntry*> entries;
  for (const char* name : {"object", "object_d"})
    for (const auto& entry : catalogue.findAtlas(name)->entries) entries.emplace(entry.id, &entry);
  return entries;
}

tools::atlasgen::Canvas firstFrame(const tools::atlasgen::ArtEntry& entry) {
  return tools::atlasgen::paintArt(entry, entry.kind == tools::atlasgen::ArtKind::Picture ? 0 : 1);
}

// A shot reads as a shot at play size: at most 32 pixels long, hanging from
// its head (the view puts its anchor on the shot's point and turns it to its
// heading, its head to the right), so that it strikes where it points and
// its trail lies behind it.
TEST(ActorViewArt, ShotsAreShortAndHangFromTheirHead) {
  using actorview::TopDownActorViewBuilder;
  const auto catalogue = view_art::artCatalogue();
  const auto entries = objectEntries(catalogue);
  int shots = 0;
  for (const TopDownActorViewBuilder::ArtRow& row : TopDownActorViewBuilder::projectileArt()) {
    if (!row.art->starts_with("PROJ_")) continue;
    SCOPED_TRACE(*row.art);
    ASSERT_TRUE(entries.contains(*row.art));
    const auto& entry = *entries.at(*row.art);
    const art_measure::Box box = art_measure::opaqueBox(firstFrame(entry), 24);
    ASSERT_FALSE(box.empty());
    const double left = box.left / double(tools::atlasgen::ART_SCALE);
    const double right = (box.right + 1) / double(tools::atlasgen::ART_SCALE);
    EXPECT_LE(box.width(), 32) << "long";
    EXPECT_LE(entry.anchorX, right + 0.5) << "the anchor lies ahead of the shot";
    EXPECT_GE(entry.anchorX, right - 0.3 * (right - left)) << "the anchor lies behind the head";
    ++shots;
  }
  EXPECT_GE(shots, 30);
}

// A beam's view stretches its picture from its gun's muzzle to its head,
// the picture's anchor on the head: the picture spans its width, ends at its
// anchor and is brightest there, where it strikes (its white-hot core runs
// the whole length, so the muzzle's end is bright too, if less). Stretched
// over 80 pixels it runs no further than its target and reaches back to its
// tower.
TEST(ActorViewArt, BeamsEndAtTheirTargetAndAreBrightestWhereTheyStrike) {
  const auto catalogue = view_art::artCatalogue();
  const auto entries = objectEntries(catalogue);
  for (const std::string* id :
       {&ids::IMG_ID::ProjTempleBeam, &ids::IMG_ID::ProjTemple2Beam, &ids::IMG_ID::ProjTempleOfManyEyesBeam,
        &ids::IMG_ID::ProjTempleOfIfritRay, &ids::IMG_ID::ProjLighthouseLightBeam}) {
    SCOPED_TRACE(*id);
    ASSERT_TRUE(entries.contains(*id));
    const auto& entry = *entries.at(*id);
    for (int frame = 1; frame <= entry.frames; ++frame) {
      const tools::atlasgen::Canvas picture = tools::atlasgen::paintArt(entry, frame);
      // The atlas keeps only what shows: the view measures that.
      const art_measure::Box box = art_measure::opaqueBox(picture, 1);
      ASSERT_FALSE(box.empty());
      const double left = box.left / double(tools::atlasgen::ART_SCALE);
      const double right = (box.right + 1) / double(tools::atlasgen::ART_SCALE);
      const double scale = 80 / (right - left);
      EXPECT_LE((right - entry.anchorX) * scale, 2) << "frame " << frame << " runs past its target";
      EXPECT_NEAR((entry.anchorX - left) * scale, 80, 2) << "frame " << frame << " leaves its tower";
      const int quarter = picture.width() / 4;
      EXPECT_GT(art_measure::columnBrightness(picture, picture.width() - quarter, picture.width()),
                1.2 * art_measure::columnBrightness(picture, 0, quarter))
          << "frame " << frame << " is not brightest at its head";
    }
  }
  // The temple's beam burns orange.
  art_measure::HueMean hue;
  hue.add(tools::atlasgen::paintArt(*entries.at(ids::IMG_ID::ProjTempleBeam), 1));
  ASSERT_GT(hue.count, 0);
  EXPECT_GE(hue.degrees(), 15);
  EXPECT_LE(hue.degrees(), 40);
}

// A seized building changes its outline, not only its colours: its first
// seized level differs from the free building in at least an eighth of the
// two outlines' union, and every level after shows something the one below
// lacks (in at least a hundredth of its pixels). The elevator's cage fills its small picture and only
// darkens.
TEST(ActorViewArt, ASeizedBuildingChangesItsShape) {
  using actorview::BuildingViewBuilder;
  const auto catalogue = view_art::artCatalogue();
  const auto entries = objectEntries(catalogue);
  int kinds = 0;
  for (const BuildingViewBuilder::BuildingArt& row : BuildingViewBuilder::buildingArt()) {
    if (std::string(row.kind) == "elevator") continue;
    SCOPED_TRACE(row.kind);
    std::vector<const std::string*> levels{row.first};
    levels.insert(levels.end(), row.higher.begin(), row.higher.end());
    std::vector<tools::atlasgen::Canvas> pictures;
    for (const std::string* id : levels) {
      ASSERT_TRUE(entries.contains(*id)) << *id;
      pictures.push_back(firstFrame(*entries.at(*id)));
    }
    const double outline = art_measure::maskDifference(art_measure::opaqueMask(pictures[0]),
                                                       art_measure::opaqueMask(pictures[1]));
    EXPECT_GE(outline, 0.125) << *levels[1] << " against " << *levels[0];
    for (std::size_t level = 2; level < levels.size(); ++level) {
      if (*levels[level] == *levels[level - 1]) continue;  // a kind whose seized levels look alike
      int changed = 0;
      for (int y = 0; y < pictures[level].height(); ++y)
        for (int x = 0; x < pictures[level].width(); ++x)
          changed += pictures[level].pixel(x, y) == pictures[level - 1].pixel(x, y) ? 0 : 1;
      EXPECT_GT(changed, pictures[level].width() * pictures[level].height() / 100)
          << *levels[level] << " against " << *levels[level - 1];
    }
    ++kinds;
  }
  EXPECT_EQ(kinds, 13);
}

// The heroes' pictures lie only in the atlases of the levels that send them
// (the mission's one object sheet cannot hold them all). Every unit a
// level's waves can bring, and every unit those bring with them (a second
// phase, a summons, what leaves a box when its bearer falls), finds every
// picture of its kind in the atlases that level loads.
TEST(ActorViewArt, EveryLevelsAtlasesHoldThePicturesOfEveryHeroItsWavesBring) {
  const auto catalogue = view_art::artCatalogue();
  std::map<std::string, std::set<std::string>> atlasesOf;
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (entry.id.starts_with("UNIT_")) atlasesOf[entry.id].insert(atlas.name);
  pugi::xml_document actors, spawners;
  ASSERT_TRUE(actors.load_file((std::string(VELTMARK_DEFS_DIR) + "/Actors.xml").c_str()));
  ASSERT_TRUE(spawners.load_file((std::string(VELTMARK_DEFS_DIR) + "/SpawnerDefs.xml").c_str()));
  std::map<std::string, std::set<std::string>> brings;
  for (const auto& actor : actors.select_nodes("//actor[@name='unit']"))
    for (const auto& reference : actor.node().select_nodes(".//actorReference[@name='unit']"))
      brings[actor.node().attribute("subName").value()].insert(reference.node().attribute("subName").value());
  // The kinds whose pictures a unit's views ask for ("UNIT_Knight_").
  const actorview::UnitViewBuilder builder;
  auto kindsOf = [&](const std::string& subName) {
    auto manager = veltmark::core::create<RecordingViewManager>();
    actorview::testing::askForEveryView(builder, manager, subName);
    std::set<std::string> kinds;
    for (const auto& request : manager->requests)
      if (request.id.starts_with("UNIT_")) kinds.insert(request.id.substr(0, request.id.find('_', 5) + 1));
    return kinds;
  };
  int levels = 0;
  std::set<std::string> bosses;
  for (const auto& definition : spawners.child("spawners").child("spawnerDefs").children("spawnerDef")) {
    const std::string name = definition.attribute("name").value();
    const int level = std::stoi(name.substr(5)) - 1;
    SCOPED_TRACE(name);
    ++levels;
    std::set<std::string> loaded{mission::actorAtlasOf(level)};
    if (const auto boss = mission::bossAtlasOf(level)) loaded.insert(*boss);
    std::set<std::string> units;
    std::vector<std::string> open;
    for (const auto& unit : definition.select_nodes(".//unit"))
      open.emplace_back(unit.node().attribute("actorSubName").value());
    while (!open.empty()) {
      const std::string unit = open.back();
      open.pop_back();
      if (!units.insert(unit).second) continue;
      for (const std::string& brought : brings[unit]) open.push_back(brought);
    }
    for (const std::string& unit : units)
      for (const std::string& kind : kindsOf(unit))
        for (auto it = atlasesOf.lower_bound(kind); it != atlasesOf.end() && it->first.starts_with(kind);
             ++it) {
          const bool held = std::any_of(it->second.begin(), it->second.end(),
                                        [&](const std::string& atlas) { return loaded.contains(atlas); });
          EXPECT_TRUE(held) << unit << ": " << it->first << " lies in none of the level's atlases";
          for (const std::string& atlas : it->second)
            if (atlas.starts_with("boss_")) bosses.insert(it->first);
        }
  }
  EXPECT_EQ(levels, 24);
  // The boss atlases are used: the bosses lie there.
  EXPECT_FALSE(bosses.empty());
}

}  // namespace
