// The auto-player's two players on the data tests' field (the shipped
// definition files with a 30 x 20 test level), played through the headless
// runner as the campaign cases play the real levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "app/IDataManager.h"
#include "app/base/GameResources.h"
#include "autoplay/Autoplay.h"
#include "autoplay/Players.h"
#include "mission/Mission.h"
#include "mission/controller/MissionRunner.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

using autoplay::IdlePlayer;
using autoplay::SimplePlayer;
using mission::Mission;
using mission::test::MissionRunner;
using mission::test::MissionRunnerOptions;
using veltmark::tdengine::Tower;

std::shared_ptr<veltmark::xml::XmlDocument> loadFile(const std::string& path) {
  std::string error;
  auto document = veltmark::xml::XmlDocument::load(path, &error);
  if (!document) throw std::runtime_error(path + " does not load: " + error);
  return document;
}

// The shipped files, the field as every level, and its spawner definition
// among the shipped ones, as a level's own is.
class FieldDataManager : public app::IDataManager {
 public:
  using Document = std::shared_ptr<veltmark::xml::XmlDocument>;
  Document createMapDefinition() override { return defs("MapDefinition.xml"); }
  Document createActorsMapObjects() override { return defs("ActorsMapObjects.xml"); }
  Document createActorsDb() override { return defs("Actors.xml"); }
  Document createSpellsDb() override { return defs("Spells.xml"); }
  Document createMissionSettings() override { return defs("MissionSettings.xml"); }
  Document createMapViewSettings() override { return defs("MapViewSettings.xml"); }
  Document createMap(int) override { return loadFile(std::string(VELTMARK_DEFS_FIELD) + "/Map.xml"); }
  Document createUnitSpawner(int) override {
    return loadFile(std::string(VELTMARK_DEFS_FIELD) + "/Enemies.xml");
  }
  Document createSpawnerDefs() override {
    pugi::xml_document shipped;
    pugi::xml_document field;
    if (!shipped.load_file((std::string(VELTMARK_DEFS_DIR) + "/SpawnerDefs.xml").c_str()) ||
        !field.load_file((std::string(VELTMARK_DEFS_FIELD) + "/Spawner.xml").c_str()))
      throw std::runtime_error("the spawner definitions do not load");
    shipped.document_element().child("spawnerDefs").append_copy(field.document_element());
    std::ostringstream text;
    shipped.save(text);
    return veltmark::xml::XmlDocument::parse(text.str());
  }

 private:
  static Document defs(const char* name) { return loadFile(std::string(VELTMARK_DEFS_DIR) + "/" + name); }
};

MissionRunnerOptions fieldLevel(std::int32_t levelIndex) {
  MissionRunnerOptions options;
  options.levelIndex = levelIndex;
  options.stepViews = false;
  options.dataManager = std::make_shared<FieldDataManager>();
  // The controller's build reads the art's layout tables.
  options.assets = std::make_shared<render::test::FolderAssetLibrary>(VELTMARK_ART_DIR);
  return options;
}

TEST(SimplePlayer, BuildsOnTheBestRankedCellFirstAndThenStartsTheFirstWave) {
  MissionRunner runner(fieldLevel(0));
  SimplePlayer player;
  player(runner);  // the first act comes with the first frame

  const auto& cells = player.rankedCells();
  ASSERT_FALSE(cells.empty());
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const auto& before = cells[i - 1];
    const auto& after = cells[i];
    const bool ordered = before.gemTiles > after.gemTiles ||
                         (before.gemTiles == after.gemTiles &&
                          (before.row < after.row || (before.row == after.row && before.col < after.col)));
    ASSERT_TRUE(ordered) << "cells " << i - 1 << " and " << i << " out of order";
  }
  EXPECT_GT(cells.front().gemTiles, 0) << "the field's road passes the upland";
  ASSERT_GE(player.towersBuilt, 1) << "the starting gold buys a tower";
  EXPECT_EQ(player.builtCells().front(), std::make_pair(cells.front().col, cells.front().row));
  EXPECT_TRUE(player.firstWaveStarted);
}

// In each of its acts the player upgrades by one rank exactly the towers
// that the tower window offers an upgrade along branch 0 that the gold pays;
// in mission 1 no tower passes the second tier, which the locks keep closed
// there. Every tower holds all the experience there is and the gold is
// plenty, so that only the locks decide.
TEST(SimplePlayer, UpgradesWhateverTheTowerWindowOffersAndKeepsMissionOnesLocks) {
  struct Case {
    std::int32_t levelIndex;
    int highestRankAllowed;
  };
  for (const Case& level : {Case{0, 2}, Case{5, Tower::MAX_RANK}}) {
    SCOPED_TRACE("level index " + std::to_string(level.levelIndex));
    MissionRunner runner(fieldLevel(level.levelIndex));
    SimplePlayer player;
    player(runner);
    ASSERT_GE(player.towersBuilt, 2);

    int acts = player.acts;
    int upgradesSeen = 0;
    int wrongRanks = 0;
    runner.beforeFrame = [&](MissionRunner& played) {
      Mission& mission = played.mission();
      mission.addGameResource(app::GameResource::GOLD, 100000);
      std::vector<std::pair<int, bool>> before;  // rank, offered
      for (const auto& tower : player.towers()) {
        if (const auto xp = tower->getParameter("xp")) xp->set_value(Tower::MAX_RANK_XP);
        before.emplace_back(tower->get_rank(), mission.checkTowerHasUpgrade(*tower) &&
                                                   mission.checkTowerBranchCanUpgrade(*tower, 0));
      }
      player(played);
      if (player.acts == acts) return;
      acts = player.acts;
      for (std::size_t i = 0; i < before.size(); ++i) {
        const int expected = before[i].first + (before[i].second ? 1 : 0);
        if (player.towers()[i]->get_rank() != expected) ++wrongRanks;
        if (before[i].second) ++upgradesSeen;
      }
    };
    runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS * 4);
    EXPECT_EQ(wrongRanks, 0);
    EXPECT_GT(upgradesSeen, 0);
    EXPECT_EQ(player.upgrades, upgradesSeen);
    int highest = 0;
    for (const auto& tower : player.towers()) highest = std::max(highest, tower->get_rank());
    EXPECT_LE(highest, level.highestRankAllowed);
    if (level.highestRankAllowed > 2) {
      EXPECT_GT(highest, 2) << "later missions open the third tier";
    }
  }
}

TEST(IdlePlayer, StartsTheFirstWaveAndNothingMore) {
  MissionRunner runner(fieldLevel(0));
  IdlePlayer player;
  runner.beforeFrame = [&player](MissionRunner& played) { player(played); };
  runner.runTicks(30 * 5);
  EXPECT_TRUE(player.firstWaveStarted);
  EXPECT_EQ(runner.mission().get_spawner()->get_curWaveIndex(), 0) << "one wave and no call of the next";
  EXPECT_EQ(runner.mission().get_missionStats()->towerCounter, 0);
}

TEST(Autoplay, ScalesTheGoldEconomyOfTheSettingsOnly) {
  const std::string settings =
      "<missionSettings><initial><gold defaultValue=\"400\"/><mana defaultValue=\"50\"/></initial>"
      "<unitKillRewards><spawn gold=\"1\"/><common gold=\"3\"/><champion gold=\"25\"/><boss gold=\"100\"/>"
      "</unitKillRewards><resourcesIncome><gold value=\"1\"/><mana value=\"1\"/></resourcesIncome>"
      "<towerCosts><tower raceId=\"1\" cost=\"100\"/></towerCosts></missionSettings>";
  const std::string scaled = autoplay::ScaledEconomyDataManager::scaleSettings(settings, 0.8);
  for (const char* expected :
       {"defaultValue=\"320\"", "gold=\"0.8\"", "gold=\"2.4\"", "gold=\"20\"", "gold=\"80\"",
        "<gold value=\"0.8\"", "<mana defaultValue=\"50\"", "<mana value=\"1\"", "cost=\"100\""})
    EXPECT_NE(scaled.find(expected), std::string::npos) << expected << " in " << scaled;
  EXPECT_EQ(autoplay::ScaledEconomyDataManager::scaleSettings("<broken", 0.8), "");
}

}  // namespace
