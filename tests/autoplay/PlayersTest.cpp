// The auto-player's two players on the data tests' field (the shipped
// definition files with a 30 x 20 test level), played through the headless
// runner as the campaign cases play the real levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "app/IDataManager.h"
#include "autoplay/Autoplay.h"
#include "autoplay/CampaignSkills.h"
#include "autoplay/Players.h"
#include "ids/RACE_ID.h"
#include "metagame/PlayerBonuses.h"
#include "metagame/Skill.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "platform/display/BitmapData.h"
#include "support/JoinPath.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

using autoplay::CasualPlayer;
using autoplay::IdlePlayer;
using autoplay::Outcome;
using autoplay::RandomPlayer;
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
  Document createMap(int) override {
    return loadFile(test_support::joinPath(VELTMARK_DEFS_FIELD, "/Map.xml"));
  }
  Document createUnitSpawner(int) override {
    return loadFile(test_support::joinPath(VELTMARK_DEFS_FIELD, "/Enemies.xml"));
  }
  Document createSpawnerDefs() override {
    pugi::xml_document shipped;
    pugi::xml_document field;
    if (!shipped.load_file(test_support::joinPath(VELTMARK_DEFS_DIR, "/SpawnerDefs.xml").c_str()) ||
        !field.load_file(test_support::joinPath(VELTMARK_DEFS_FIELD, "/Spawner.xml").c_str()))
      throw std::runtime_error("the spawner definitions do not load");
    shipped.document_element().child("spawnerDefs").append_copy(field.document_element());
    std::ostringstream text;
    shipped.save(text);
    return veltmark::xml::XmlDocument::parse(text.str());
  }

 private:
  static Document defs(const char* name) {
    return loadFile(test_support::joinPath(VELTMARK_DEFS_DIR, "/", name));
  }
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
      mission.addGameResource(veltmark::tdengine::GameResource::GOLD, 100000);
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

TEST(SimplePlayer, WithoutUpgradesOnlyBuildsAndCountsTheGoldItSpent) {
  MissionRunner runner(fieldLevel(5));
  SimplePlayer player(false);
  int actsCounted = 0;
  int miscounted = 0;
  runner.beforeFrame = [&](MissionRunner& played) {
    Mission& mission = played.mission();
    mission.addGameResource(veltmark::tdengine::GameResource::GOLD, 50);
    for (const auto& tower : player.towers())
      if (const auto xp = tower->getParameter("xp")) xp->set_value(Tower::MAX_RANK_XP);
    const double gold = mission.get_gold();
    const double spent = player.goldSpent;
    const int picked = player.itemsPicked;
    player(played);
    // An act that picked nothing up changed the gold by what it spent.
    if (player.itemsPicked != picked) return;
    ++actsCounted;
    if (std::abs((gold - mission.get_gold()) - (player.goldSpent - spent)) > 1e-9) ++miscounted;
  };
  runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS * 4);
  ASSERT_GE(player.towersBuilt, 2);
  EXPECT_EQ(player.upgrades, 0);
  for (const auto& tower : player.towers()) EXPECT_EQ(tower->get_rank(), 1);
  EXPECT_GT(actsCounted, 0);
  EXPECT_EQ(miscounted, 0);
  EXPECT_GT(player.goldSpent, 0);
}

// Kept to some races, the simple player and the random one build the towers
// of those races only, each of them when there are two; kept to none, the
// simple player builds all three in turn.
TEST(SimplePlayer, BuildsOnlyTheRacesItIsKeptTo) {
  struct Case {
    std::vector<std::string> races;
    // The towers' races, as the definitions name them.
    std::vector<std::string> built;
  };
  const std::vector<Case> cases = {
      {{"undead"}, {"Undead"}},
      {{"demon", "orc"}, {"Demons", "Orcs"}},
      {{}, {"Demons", "Orcs", "Undead"}},
  };
  const auto builtKinds = [](MissionRunner& runner, auto& player) {
    runner.beforeFrame = [&player](MissionRunner& played) {
      played.mission().addGameResource(veltmark::tdengine::GameResource::GOLD, 200);
      player(played);
    };
    runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS * 6);
    std::vector<std::string> kinds;
    int towers = 0;
    for (const auto& actor : runner.mission().get_actors()) {
      auto* tower = dynamic_cast<Tower*>(actor.get());
      if (tower == nullptr || tower->get_disposed()) continue;
      ++towers;
      if (std::find(kinds.begin(), kinds.end(), tower->get_race()) == kinds.end())
        kinds.push_back(tower->get_race());
    }
    std::sort(kinds.begin(), kinds.end());
    return std::make_pair(kinds, towers);
  };
  for (const Case& test : cases) {
    std::string name;
    for (const std::string& race : test.races) name += race + " ";
    SCOPED_TRACE("races: " + name);
    const std::vector<std::string> towers = SimplePlayer::towersOfRaces(test.races);
    ASSERT_EQ(towers.size(), test.races.size());
    const std::vector<std::string>& expected = test.built;
    {
      MissionRunner runner(fieldLevel(5));
      SimplePlayer::Style style;
      style.towers = towers;
      SimplePlayer player(style);
      const auto [kinds, built] = builtKinds(runner, player);
      EXPECT_GE(built, 4) << "the gold buys towers";
      EXPECT_EQ(built, player.towersBuilt);
      EXPECT_EQ(kinds, expected);
    }
    {
      MissionRunnerOptions options = fieldLevel(5);
      options.seed = 11;
      MissionRunner runner(options);
      RandomPlayer player(towers);
      const auto [kinds, built] = builtKinds(runner, player);
      EXPECT_GE(built, 4);
      for (const std::string& kind : kinds)
        EXPECT_NE(std::find(expected.begin(), expected.end(), kind), expected.end()) << kind;
    }
  }
  EXPECT_TRUE(SimplePlayer::towersOfRaces({"orc", "elf"}).empty());
}

// A player with no gold builds nothing, so the heroes carry gems off: the
// trace names each one who leaves with gems, the tile he came in by and the
// tile he left by, and its lines add up to the gems the mission lost.
TEST(SimplePlayer, TracesTheHeroesWhoLeaveWithGems) {
  MissionRunner runner(fieldLevel(0));
  std::vector<std::string> lines;
  SimplePlayer player;
  player.trace.trace = [&lines](const std::string& line) { lines.push_back(line); };
  runner.beforeFrame = [&player](MissionRunner& played) {
    Mission& mission = played.mission();
    mission.addGameResource(veltmark::tdengine::GameResource::GOLD, -mission.get_gold());
    player(played);
  };
  runner.runUntilOver(30 * 60 * 30);
  const auto& gems = runner.mission().get_missionStats()->gems;
  const int lost = static_cast<int>(std::lround(gems->def->maxValue - gems->get_value()));
  ASSERT_GT(lost, 0);
  int traced = 0;
  for (const std::string& line : lines) {
    const auto at = line.find("escaped with ");
    if (at == std::string::npos) continue;
    traced += std::stoi(line.substr(at + 13));
    EXPECT_NE(line.find(" gem(s): "), std::string::npos) << line;
    EXPECT_NE(line.find(", in at ("), std::string::npos) << line;
    EXPECT_NE(line.find(", out at ("), std::string::npos) << line;
  }
  EXPECT_EQ(traced, lost);
}

// The steady player with gold to spare: it stops at ten towers, its every
// act takes the upgrades strongest tower first, and it calls the next wave
// at every act that finds the field clear.
TEST(SteadyPlayer, KeepsToTenTowersUpgradesTheStrongestFirstAndCallsTheWaveOnAClearField) {
  MissionRunner runner(fieldLevel(5));
  std::vector<std::string> lines;
  SimplePlayer player(SimplePlayer::steadyStyle());
  player.trace.trace = [&lines](const std::string& line) { lines.push_back(line); };
  bool raised = false;
  int calls = 0;
  int missedCalls = 0;
  int actsWithUpgrades = 0;
  int unordered = 0;
  runner.beforeFrame = [&](MissionRunner& played) {
    Mission& mission = played.mission();
    mission.addGameResource(veltmark::tdengine::GameResource::GOLD, 500);
    for (const auto& tower : player.towers())
      if (const auto xp = tower->getParameter("xp")) xp->set_value(Tower::MAX_RANK_XP);
    // One tower raised ahead of the rest, built neither first nor last.
    if (!raised && player.towers().size() >= 4) {
      Tower* tower = player.towers()[3].get();
      raised = mission.upgradeTower(tower, 0) && mission.upgradeTower(tower, 0);
    }
    const bool clear = played.app().canNextAttack();
    const int acts = player.acts;
    lines.clear();
    player(played);
    if (player.acts == acts) return;
    if (clear) (played.app().canNextAttack() ? ++missedCalls : ++calls);
    // The ranks reached, in the order of the act's upgrades, never rise.
    int previous = Tower::MAX_RANK + 1;
    bool upgraded = false;
    for (const std::string& line : lines) {
      const auto at = line.find(" rank ");
      if (line.find("upgrade to") == std::string::npos || at == std::string::npos) continue;
      const int rank = std::stoi(line.substr(at + 6));
      if (rank > previous) ++unordered;
      previous = rank;
      upgraded = true;
    }
    actsWithUpgrades += upgraded ? 1 : 0;
  };
  runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS * 40);
  ASSERT_TRUE(raised);
  EXPECT_EQ(player.towersBuilt, SimplePlayer::STEADY_MAX_TOWERS);
  EXPECT_GT(actsWithUpgrades, 0);
  EXPECT_EQ(unordered, 0);
  EXPECT_GE(calls, 2) << "the first wave and at least one called early";
  EXPECT_EQ(missedCalls, 0);
  for (const auto& tower : player.towers()) EXPECT_LE(tower->get_rank(), player.towers()[3]->get_rank());
}

// While the upgrade offered to its strongest tower does not pay, the steady
// player saves for it: no weaker upgrade that the gold would pay.
TEST(SteadyPlayer, SavesForTheStrongestTowersUpgrade) {
  MissionRunner runner(fieldLevel(5));
  Mission& mission = runner.mission();
  SimplePlayer player(SimplePlayer::steadyStyle());
  mission.addGameResource(veltmark::tdengine::GameResource::GOLD, 100000);
  player(runner);
  ASSERT_EQ(player.towersBuilt, SimplePlayer::STEADY_MAX_TOWERS);
  const auto& towers = player.towers();
  for (const auto& tower : towers)
    if (const auto xp = tower->getParameter("xp")) xp->set_value(Tower::MAX_RANK_XP);
  Tower& strongest = *towers[1];
  ASSERT_TRUE(mission.upgradeTower(&strongest, 0));
  if (const auto xp = strongest.getParameter("xp")) xp->set_value(Tower::MAX_RANK_XP);
  ASSERT_TRUE(mission.checkTowerHasUpgrade(strongest) && mission.checkTowerBranchCanUpgrade(strongest, 0));
  const double saving = mission.getTowerUpgradeCost(strongest.get_rank() + 1, strongest);
  const double weaker = mission.getTowerUpgradeCost(towers[0]->get_rank() + 1, *towers[0]);
  ASSERT_GT(saving - 1, weaker) << "the strongest tower's upgrade costs more";
  // The gold held at a sum in every frame, kills and income or not.
  double gold = saving - 1;
  runner.beforeFrame = [&](MissionRunner& played) {
    mission.addGameResource(veltmark::tdengine::GameResource::GOLD, gold - mission.get_gold());
    for (const auto& tower : towers)
      if (const auto xp = tower->getParameter("xp")) xp->set_value(Tower::MAX_RANK_XP);
    player(played);
  };
  runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS + 1);
  EXPECT_EQ(player.upgrades, 0);
  EXPECT_EQ(towers[0]->get_rank(), 1);
  gold = saving;
  runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS);
  EXPECT_EQ(strongest.get_rank(), 3);
  EXPECT_GE(player.upgrades, 1);
}

// What a seeded player did on the field: where its towers stand and what
// it counted.
struct SeededPlay {
  std::vector<std::pair<double, double>> places;
  std::vector<std::string> kinds;
  int towers = 0;
  int upgrades = 0;
  double goldLeft = 0;
  bool firstWave = false;
};

// Plays the field with the seed for the seconds, each frame given the gold
// first.
template <class Player>
SeededPlay playSeeded(std::uint64_t seed, int seconds, double goldEachFrame) {
  MissionRunnerOptions options = fieldLevel(5);
  options.seed = seed;
  MissionRunner runner(options);
  Player player;
  runner.beforeFrame = [&player, goldEachFrame](MissionRunner& played) {
    if (goldEachFrame > 0)
      played.mission().addGameResource(veltmark::tdengine::GameResource::GOLD, goldEachFrame);
    player(played);
  };
  runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS * seconds);
  SeededPlay result;
  for (const auto& actor : runner.mission().get_actors()) {
    auto* tower = dynamic_cast<Tower*>(actor.get());
    if (tower == nullptr) continue;
    result.places.emplace_back(tower->x, tower->y);
    if (tower->get_rank() == 1) result.kinds.push_back(tower->get_def()->subName);
  }
  result.towers = player.towersBuilt;
  result.upgrades = player.upgrades;
  result.goldLeft = runner.mission().get_gold();
  result.firstWave = player.firstWaveStarted;
  return result;
}

// The random player's draws come from the mission's source: one seed plays
// the same game twice, another seed another one; it builds first-tier towers
// only and starts the first wave once the gold no longer pays.
TEST(RandomPlayer, ReplaysItsSeedAndStartsTheWaveWhenTheGoldRunsOut) {
  const SeededPlay first = playSeeded<RandomPlayer>(7, 20, 0);
  const SeededPlay again = playSeeded<RandomPlayer>(7, 20, 0);
  const SeededPlay other = playSeeded<RandomPlayer>(8, 20, 0);
  for (const std::string& kind : first.kinds)
    EXPECT_TRUE(kind == "denTower" || kind == "cryptTower" || kind == "templeTower") << kind;
  ASSERT_GE(first.towers, 2) << "the starting gold buys towers";
  EXPECT_TRUE(first.firstWave);
  EXPECT_EQ(first.places, again.places);
  EXPECT_EQ(first.upgrades, again.upgrades);
  EXPECT_EQ(first.goldLeft, again.goldLeft);
  EXPECT_NE(first.places, other.places) << "another seed draws other cells";
}

// The casual player's draws come from the mission's source too; with gold
// to spare it builds past its first twelve towers, but only where a tower
// reaches the road to the gems.
TEST(CasualPlayer, ReplaysItsSeedAndBuildsPastTwelveOnlyOnTheRoad) {
  const SeededPlay first = playSeeded<CasualPlayer>(7, 40, 1000);
  const SeededPlay again = playSeeded<CasualPlayer>(7, 40, 1000);
  const SeededPlay other = playSeeded<CasualPlayer>(8, 40, 1000);
  EXPECT_GT(first.towers, CasualPlayer::FIRST_TOWERS);
  EXPECT_EQ(first.places.size(), static_cast<std::size_t>(first.towers));
  EXPECT_TRUE(first.firstWave);
  EXPECT_EQ(first.places, again.places);
  EXPECT_EQ(first.upgrades, again.upgrades);
  EXPECT_NE(first.places, other.places) << "another seed draws other cells";

  MissionRunnerOptions options = fieldLevel(5);
  options.seed = 7;
  MissionRunner runner(options);
  CasualPlayer player;
  std::vector<int> reach;  // the gem-path tiles in range of each build, in order
  player.trace.trace = [&reach](const std::string& line) {
    const std::size_t tiles = line.find(" gem-path tiles");
    if (line.find("build ") == std::string::npos || tiles == std::string::npos) return;
    reach.push_back(std::stoi(line.substr(line.rfind(' ', tiles - 1) + 1)));
  };
  runner.beforeFrame = [&player](MissionRunner& played) {
    played.mission().addGameResource(veltmark::tdengine::GameResource::GOLD, 1000);
    player(played);
  };
  runner.runTicks(SimplePlayer::ACT_PERIOD_TICKS * 40);
  ASSERT_EQ(reach.size(), static_cast<std::size_t>(player.towersBuilt));
  for (std::size_t i = CasualPlayer::FIRST_TOWERS; i < reach.size(); ++i)
    EXPECT_GT(reach[i], 0) << "build " << i + 1 << " stands off the road";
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

// The runner hands the mission the bonuses it is given, as the mission
// screen hands it the profile's: the skills a person holds by level 12 bring
// their gold to the start and their room to the mana.
TEST(Autoplay, PlaysWithTheSkillsBonusesItIsGiven) {
  const auto startOf = [](std::shared_ptr<metagame::PlayerBonuses> bonuses) {
    MissionRunnerOptions options = fieldLevel(11);
    options.playerBonuses = std::move(bonuses);
    MissionRunner runner(options);
    return std::make_pair(runner.mission().get_gold(), runner.mission().get_manaMax());
  };
  const std::shared_ptr<metagame::PlayerBonuses> skills = autoplay::bonusesOf(*autoplay::campaignProfile(12));
  const auto slotOf = [](std::string_view skill) {
    for (const metagame::Skill::Layout& row : metagame::Skill::getLayout())
      if (row.identifier == skill) return row.slot;
    return -1;
  };
  const double gold = skills->getBonus(slotOf("DEMONS_CONTRIBUTION"));
  const double mana = skills->getBonus(slotOf("UNDEAD_MANA_VAULT"));
  ASSERT_GT(gold, 0);
  ASSERT_GT(mana, 0);
  const auto [plainGold, plainMana] = startOf(nullptr);
  const auto [skilledGold, skilledMana] = startOf(skills);
  EXPECT_DOUBLE_EQ(skilledGold, plainGold + gold);
  EXPECT_DOUBLE_EQ(skilledMana, plainMana + mana);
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

Outcome row(const std::string& player, int level, const std::string& mode, const std::string& result) {
  Outcome outcome;
  outcome.level = level;
  outcome.mode = mode;
  outcome.player = player;
  outcome.seed = 1;
  outcome.result = result;
  outcome.wavesReached = outcome.wavesTotal = 10;
  outcome.gemsKept = outcome.gemsTotal = 4;
  outcome.towersBuilt = 20;
  outcome.goldReceived = 1000;
  outcome.goldAtEnd = 100;
  return outcome;
}

TEST(Autoplay, ReadsBackTheRowsItWritesAndSkipsTheRest) {
  Outcome written = row("random", 7, "night", "lost");
  written.seed = 3;
  written.goldScale = 0.8;
  written.gemsKept = 1;
  written.upgrades = 5;
  written.goldReceived = 2345;
  written.goldAtEnd = 17;
  written.goldAtWaveMedian = 140;
  written.goldAtWaveMax = 612;
  const auto read = Outcome::parse(written.row());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->row(), written.row());
  EXPECT_EQ(read->goldAtWaveMedian, 140);
  EXPECT_EQ(read->goldAtWaveMax, 612);
  EXPECT_DOUBLE_EQ(read->unspentShare(), 17.0 / 2345.0);
  EXPECT_DOUBLE_EQ(read->gemsShare(), 0.25);
  EXPECT_EQ(autoplay::readOutcomeTable(Outcome::header() + "\n" + written.row() + "\nbroken\trow\n").size(),
            1U);
}

// The wait after the last hero who could be stopped follows the times; a
// row of a table written before it reads with no wait, and so does one
// written before gold_income.
TEST(Autoplay, ReadsTheEndWaitColumnAndTheRowsWrittenBeforeIt) {
  const std::string header = Outcome::header();
  EXPECT_EQ(header.substr(header.rfind("\tmission_s")), "\tmission_s\twall_s\tend_wait_s\tgems_at_boss");
  Outcome written = row("undead", 24, "day", "lost");
  written.goldIncome = 7740;
  written.missionSeconds = 2274.2;
  written.wallSeconds = 1.36;
  written.endWaitSeconds = 61.5;
  const std::optional<Outcome> read = Outcome::parse(written.row());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->row(), written.row());
  EXPECT_DOUBLE_EQ(read->endWaitSeconds, 61.5);
  EXPECT_DOUBLE_EQ(read->wallSeconds, 1.36);

  const std::string withIncome =
      "24\tday\tsimple:undead\t101\t1.00\tlost\t25/25\t85/99\t0/0\t0/3\t0/9\t14\t55\t8995\t365\t224\t493"
      "\t7740\t1547.4\t0.77";
  const std::string beforeIncome =
      "9\tnight\tsteady:orc\t4\t1.00\twon\t10/10\t50/50\t2/2\t0/0\t8/8\t20\t7\t1000\t100\t140\t612"
      "\t401.5\t0.93";
  const std::vector<Outcome> rows = autoplay::readOutcomeTable(withIncome + "\n" + beforeIncome + "\n");
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].goldIncome, 7740);
  EXPECT_DOUBLE_EQ(rows[0].missionSeconds, 1547.4);
  EXPECT_DOUBLE_EQ(rows[0].wallSeconds, 0.77);
  EXPECT_EQ(rows[0].endWaitSeconds, 0);
  EXPECT_DOUBLE_EQ(rows[1].missionSeconds, 401.5);
  EXPECT_EQ(rows[1].endWaitSeconds, 0);
  EXPECT_FALSE(Outcome::parse(written.row() + "\t3").has_value()) << "a column too many";
}

// The gems held when the first boss comes: a hero of the kind the mission's
// spawner definition counts as a boss ("general" on the field), not a
// regular hero nor a champion; later bosses change nothing.
TEST(Autoplay, CountsTheGemsHeldWhenTheFirstBossComes) {
  MissionRunner runner(fieldLevel(0));
  Mission& mission = runner.mission();
  const std::shared_ptr<mission::MissionStats>& stats = mission.get_missionStats();
  ASSERT_TRUE(stats && stats->gems);
  const int held = static_cast<int>(stats->gems->get_value());
  ASSERT_GE(held, 2) << "the field holds gems";
  autoplay::GemsAtBoss atBoss(mission);
  for (const char* hero : {"peasant", "blacksmith"}) {
    ASSERT_TRUE(mission.createActor("unit", hero)) << hero;
    EXPECT_EQ(atBoss.gems(), -1) << hero << " is no boss";
  }
  stats->enemyEscaped(1);
  ASSERT_TRUE(mission.createActor("unit", "general"));
  EXPECT_EQ(atBoss.gems(), held - 1);
  stats->enemyEscaped(1);
  ASSERT_TRUE(mission.createActor("unit", "general"));
  EXPECT_EQ(atBoss.gems(), held - 1) << "the first boss's";
}

// A hero counts while a tower's gun could fire at him: in its reach, on the
// map, alive. The wait runs from the last frame that held one (from the
// start when none did) to the end.
TEST(Autoplay, WaitsFromTheLastHeroATowerCouldStop) {
  MissionRunner runner(fieldLevel(0));
  Mission& mission = runner.mission();
  auto tower = std::dynamic_pointer_cast<Tower>(mission.createActor("tower", "denTower"));
  ASSERT_TRUE(tower);
  tower->setPosition(5.5, 5.5, 0);
  ASSERT_FALSE(tower->get_guns().empty());
  const double reach = tower->get_guns().front()->get_targetSearchRadius();
  ASSERT_LT(5.5 + reach + 1, 30.0) << "the field holds a point beyond the reach";
  EXPECT_FALSE(autoplay::heroStoppable(mission)) << "no hero";

  auto hero = std::dynamic_pointer_cast<veltmark::tdengine::Unit>(mission.createActor("unit", "peasant"));
  ASSERT_TRUE(hero);
  struct Place {
    const char* name;
    double x;
    double y;
    bool stoppable;
  };
  const std::vector<Place> places = {
      {"beside the tower", 6.5, 5.5, true},
      {"at the edge of the reach", 5.5 + reach, 5.5, true},
      {"beyond the reach", 5.5 + reach + 1, 5.5, false},
      {"off the map", -0.5, 5.5, false},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    hero->setPosition(place.x, place.y, 0);
    EXPECT_EQ(autoplay::heroStoppable(mission), place.stoppable);
  }
  hero->setPosition(6.5, 5.5, 0);
  hero->die();
  EXPECT_FALSE(autoplay::heroStoppable(mission)) << "a dead hero";

  struct Frame {
    double seconds;
    bool stoppable;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    double end;
    double wait;
  };
  const std::vector<Case> cases = {
      {"none ever could be stopped", {{1, false}, {2, false}}, 3, 3},
      {"the last one gone before the end", {{10, true}, {40, true}, {41, false}, {100, false}}, 102, 62},
      {"one in the last frame", {{10, false}, {50, true}}, 50, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    autoplay::EndWait wait;
    for (const Frame& frame : test.frames) wait.observe(frame.seconds, frame.stoppable);
    EXPECT_DOUBLE_EQ(wait.until(test.end), test.wait);
  }
}

// A campaign that meets every target, and each target missed on its own.
TEST(Autoplay, ChecksTheCampaignsTargets) {
  const std::vector<int> casualLevels = {1, 2, 3, 4, 5, 6, 9, 12, 15, 18, 21, 24};
  const auto bossLevel = [](int level) { return level == 15 || level == 18 || level == 24; };
  const auto campaign = [&] {
    std::vector<Outcome> rows;
    for (int level = 1; level <= 24; ++level) {
      for (const char* mode : {"day", "night"}) rows.push_back(row("simple", level, mode, "won"));
      rows.push_back(row("noupgrade", level, "day", level <= 12 ? "won" : "lost"));
      rows.push_back(row("random", level, "day", level <= 8 ? "won" : "lost"));
      rows.push_back(row("nothing", level, "day", "lost"));
      // Other seeds and scaled gold do not count towards the targets.
      Outcome margin = row("simple", level, "day", "lost");
      margin.goldScale = 0.8;
      margin.towersBuilt = 40;
      rows.push_back(margin);
      Outcome later = row("simple", level, "day", "won");
      later.seed = 2;
      later.goldAtEnd = 900;
      rows.push_back(later);
    }
    // The casual player on a seed of its own: 300 gold at a wave's start,
    // 35 % of its gold unspent on a level without a boss and 45 % on a boss
    // level.
    for (int level : casualLevels) {
      Outcome casual = row("casual", level, "day", "won");
      casual.seed = 7;
      casual.goldAtWaveMedian = 300;
      casual.goldAtEnd = bossLevel(level) ? 450 : 350;
      rows.push_back(casual);
    }
    // Every play of a boss level meets its boss.
    for (Outcome& r : rows) r.bossesTotal = bossLevel(r.level) ? 1 : 0;
    return rows;
  };
  EXPECT_TRUE(autoplay::checkCampaignTargets(campaign()).empty());

  struct Case {
    const char* name;
    std::function<void(std::vector<Outcome>&)> spoil;
    // None: every target still holds.
    const char* missed;
  };
  const auto simpleRow = [](std::vector<Outcome>& rows, int level, const char* mode) -> Outcome& {
    return *std::find_if(rows.begin(), rows.end(), [&](const Outcome& r) {
      return r.player == "simple" && r.level == level && r.mode == mode && r.seed == 1 && r.goldScale == 1.0;
    });
  };
  // The first `count` casual rows of boss levels or of levels without a boss.
  const auto casualRows = [&](std::vector<Outcome>& rows, bool boss, std::size_t count,
                              const std::function<void(Outcome&)>& spoil) {
    for (Outcome& r : rows)
      if (r.player == "casual" && bossLevel(r.level) == boss && count > 0) {
        spoil(r);
        --count;
      }
  };
  const auto simpleNight = [&](std::vector<Outcome>& rows, int levels) {
    for (int level = 1; level <= levels; ++level) simpleRow(rows, level, "day").gemsKept = 3;
  };
  const std::vector<Case> cases = {
      {"too many towers", [&](auto& rows) { simpleRow(rows, 5, "night").towersBuilt = 31; },
       "31 towers on level 5"},
      {"gold left over on 11 of the 23 levels: the median holds",
       [&](auto& rows) {
         for (int level = 2; level <= 12; ++level) simpleRow(rows, level, "day").goldAtEnd = 310;
       },
       nullptr},
      {"gold left over on 12 of the 23 levels",
       [&](auto& rows) {
         for (int level = 2; level <= 13; ++level) simpleRow(rows, level, "night").goldAtEnd = 310;
       },
       "simple leaves a median 31 % of its gold unspent over levels 2-24 by night"},
      {"the casual player holds gold on 5 of its 12 levels: the median holds",
       [&](auto& rows) { casualRows(rows, false, 5, [](Outcome& r) { r.goldAtWaveMedian = 400; }); },
       nullptr},
      {"the casual player holds gold on 7 of its 12 levels",
       [&](auto& rows) { casualRows(rows, false, 7, [](Outcome& r) { r.goldAtWaveMedian = 301; }); },
       "casual holds a median 301 gold at a wave's start over levels 1-24 by day (at most 300)"},
      {"the casual player leaves 36 % on the levels without a boss",
       [&](auto& rows) { casualRows(rows, false, 5, [](Outcome& r) { r.goldAtEnd = 360; }); },
       "casual leaves a median 36 % of its gold unspent on the levels without a boss over levels 1-24 by day "
       "(at most 35 %)"},
      {"the casual player leaves 44 % on its boss levels",
       [&](auto& rows) { casualRows(rows, true, 3, [](Outcome& r) { r.goldAtEnd = 440; }); }, nullptr},
      {"the casual player leaves 46 % on its boss levels",
       [&](auto& rows) { casualRows(rows, true, 2, [](Outcome& r) { r.goldAtEnd = 460; }); },
       "casual leaves a median 46 % of its gold unspent on the boss levels over levels 1-24 by day (at most "
       "45 %)"},
      {"no casual player",
       [](auto& rows) { std::erase_if(rows, [](const Outcome& r) { return r.player == "casual"; }); },
       "casual, by day: no row over levels 1-24"},
      // By day a gem lost on 4 or 5 levels of 24.
      {"the night a little easier", [&](auto& rows) { simpleNight(rows, 4); }, nullptr},
      {"the night too easy", [&](auto& rows) { simpleNight(rows, 5); },
       "simple keeps 0.21 gems a level more by night than by day"},
      {"noupgrade too strong",
       [](auto& rows) {
         for (Outcome& r : rows)
           if (r.player == "noupgrade" && r.level == 13) r.result = "won";
       },
       "noupgrade loses 11 of 24"},
      {"random too strong",
       [](auto& rows) {
         for (Outcome& r : rows)
           if (r.player == "random" && r.level == 9) r.result = "won";
       },
       "random loses 15 of 24"},
      {"a row missing",
       [](auto& rows) {
         rows.erase(std::find_if(rows.begin(), rows.end(),
                                 [](const Outcome& r) { return r.player == "noupgrade"; }));
       },
       "noupgrade, by day: 23 rows of 24"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<Outcome> rows = campaign();
    test.spoil(rows);
    const std::vector<std::string> missed = autoplay::checkCampaignTargets(rows);
    if (!test.missed) {
      EXPECT_TRUE(missed.empty()) << missed.front();
      continue;
    }
    ASSERT_EQ(missed.size(), 1U) << missed.front();
    EXPECT_NE(missed.front().find(test.missed), std::string::npos) << missed.front();
  }
  // Without the casual player's gold, its rows may hold any.
  std::vector<Outcome> spent = campaign();
  casualRows(spent, true, 3, [](Outcome& r) { r.goldAtEnd = 900; });
  EXPECT_FALSE(autoplay::checkCampaignTargets(spent).empty());
  EXPECT_TRUE(autoplay::checkCampaignTargets(spent, false).empty());
}

// The chart: a panel per player, top to bottom, each level's bars where
// its shares put them, of the lowest seed played.
TEST(Autoplay, DrawsTheOutcomeChart) {
  std::vector<Outcome> rows;
  Outcome kept = row("simple", 1, "day", "won");
  kept.goldAtEnd = 0;
  rows.push_back(kept);
  Outcome lost = row("random", 24, "day", "lost");
  lost.gemsKept = 0;
  lost.goldAtEnd = 500;  // half of it unspent
  rows.push_back(lost);
  rows.push_back(row("steady", 2, "day", "won"));
  // The casual player's level 3 on seeds 9 (every gem) and 5 (none): seed 5 shows.
  Outcome casual = row("casual", 3, "day", "won");
  casual.seed = 9;
  rows.push_back(casual);
  casual.seed = 5;
  casual.gemsKept = 0;
  rows.push_back(casual);
  // Level 15 meets a boss: the casual player's unspent target is higher there.
  Outcome boss = row("casual", 15, "day", "won");
  boss.bossesTotal = 1;
  rows.push_back(boss);
  const auto file = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / "campaign_outcome_chart.png";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(autoplay::drawOutcomeChart(rows, file.string()));
  const auto chart = platform::display::BitmapData::loadFile(file.string());
  ASSERT_NE(chart, nullptr);
  chart->setPixelRetention(platform::display::PixelRetention::KEEP);
  // The geometry of the chart: panels of 206 pixels from y 40, the plot's
  // floor 174 pixels into a panel and 150 high, levels 36 pixels apart from
  // x 56, four bars of 7 pixels from 3 pixels into a level. The panels:
  // simple, casual, noupgrade, random, nothing, then steady.
  const auto floorOf = [](int panel) { return 40 + panel * 206 + 24 + 150; };
  const auto barX = [](int level, int bar) { return 56 + (level - 1) * 36 + 3 + bar * 8 + 3; };
  // Simple, level 1: every gem kept (the bar's top at full height), nothing unspent.
  EXPECT_EQ(chart->getPixel32(barX(1, 0), floorOf(0) - 148), 0xFF3A7BD5U);
  EXPECT_EQ(chart->getPixel32(barX(1, 2), floorOf(0) - 3), 0xFFFFFFFFU);
  // Casual, level 3: seed 5's no gem (the one-pixel floor bar), not seed 9's every gem.
  EXPECT_EQ(chart->getPixel32(barX(3, 0), floorOf(1) - 1), 0xFF3A7BD5U);
  EXPECT_EQ(chart->getPixel32(barX(3, 0), floorOf(1) - 3), 0xFFFFFFFFU);
  // Random, level 24: no gem, half the gold unspent, lost.
  EXPECT_EQ(chart->getPixel32(barX(24, 0), floorOf(3) - 3), 0xFFFFFFFFU);
  EXPECT_EQ(chart->getPixel32(barX(24, 2), floorOf(3) - 70), 0xFFF0A830U);
  EXPECT_EQ(chart->getPixel32(barX(24, 2), floorOf(3) - 80), 0xFFFFFFFFU);
  EXPECT_EQ(chart->getPixel32(barX(24, 0), floorOf(3) + 5), 0xFFD03030U);
  // The casual player's unspent target, dashed from x 56 every 8 pixels:
  // at 35 % over level 14, at 45 % over level 15, the boss level.
  const int dash14 = 56 + 59 * 8 + 1;
  const int dash15 = 56 + 63 * 8 + 1;
  EXPECT_EQ(chart->getPixel32(dash14, floorOf(1) - 52), 0xFFD03030U);
  EXPECT_EQ(chart->getPixel32(dash14, floorOf(1) - 67), 0xFFFFFFFFU);
  EXPECT_EQ(chart->getPixel32(dash15, floorOf(1) - 67), 0xFFD03030U);
  EXPECT_EQ(chart->getPixel32(dash15, floorOf(1) - 52), 0xFFFFFFFFU);
  // No night rows: no night bars.
  EXPECT_EQ(chart->getPixel32(barX(1, 1), floorOf(0) - 100), 0xFFFFFFFFU);
  // A player beyond the five gets a panel of its own under them.
  ASSERT_EQ(chart->height(), 40 + 6 * 206);
  EXPECT_EQ(chart->getPixel32(barX(2, 0), floorOf(5) - 148), 0xFF3A7BD5U);
}

}  // namespace
