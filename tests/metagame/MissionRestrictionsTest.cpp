/*
 * Checks what is locked at each point of the campaign and which windows and letters are announced
 * there. The caller gives level and wave counted from 0, whereas messages and openings count from
 * 1: wave 4 of level 0 is mark 5 of mission 1. A finished wave lies half a step further on, wave
 * -1 is the point before the first wave, and wave 1000 stands for a mission played by night. The
 * fixture's listeners turn the signals into text lines that the tests compare in order.
 */
#include "metagame/MissionRestrictions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"

namespace metagame {
namespace {

using veltmark::signal::VltSlot;

// A schedule whose windows and letters are written down as
// "window 1 0 aa1" (kind, mission, mark, code).
class MissionRestrictionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Windows and letters are recorded in one shared list, so their order relative to each other
    // can be checked.
    restrictions->signalShowWindow.addSlot(VltSlot<std::int32_t, double, std::string>::closure(
        [this](std::int32_t m, double mark, const std::string& code) { record("window", m, mark, code); }));
    restrictions->signalShowLetter.addSlot(VltSlot<std::int32_t, double, std::string>::closure(
        [this](std::int32_t m, double mark, const std::string& code) { record("letter", m, mark, code); }));
    restrictions->signalupdateRestrictions.addSlot(VltSlot<std::int32_t, std::int32_t>::closure(
        [this](std::int32_t mission, std::int32_t wave) { updates.emplace_back(mission, wave); }));
  }
  // Also runs after the test that disposes the object itself, so a second dispose has to be
  // harmless.
  void TearDown() override { restrictions->dispose(); }

  void record(const char* kind, std::int32_t m, double mark, const std::string& code) {
    std::ostringstream line;
    // The stream prints a whole mark without decimals, so 1.0 becomes "1" and 10.5 stays "10.5";
    // the expected lines rely on this.
    line << kind << ' ' << m << ' ' << mark << ' ' << code;
    messages.push_back(line.str());
    codes.push_back(code);
  }

  bool available(const std::string& id) const { return restrictions->checkIDAvailable(id); }

  std::shared_ptr<MissionRestrictions> restrictions = veltmark::core::create<MissionRestrictions>();
  std::vector<std::string> messages;
  std::vector<std::string> codes;
  std::vector<std::pair<std::int32_t, std::int32_t>> updates;
};

// Nothing is locked until a point has been set.
TEST_F(MissionRestrictionsTest, EverythingIsAvailableBeforeTheFirstUpdate) {
  EXPECT_TRUE(available("peasant"));
  EXPECT_TRUE(available("bunkerDenTower"));
}

TEST_F(MissionRestrictionsTest, FirstMissionOpensStepByStep) {
  restrictions->updateRestrictions(0, -1);
  EXPECT_EQ(messages, (std::vector<std::string>{"window 1 0 aa1", "window 1 0 ab0"}));
  for (const char* id : {"peasant", "goldMineBuilding", "snipersDenTower", "goldCoin", "meteorSpell",
                         "manaPotion", "skull", "cutOutSpell", "blacksmith"})
    EXPECT_FALSE(available(id)) << id;
  for (const char* id : {"denTower", "denTower2", "templeTower2"}) EXPECT_TRUE(available(id)) << id;

  messages.clear();
  // Wave 0 is the first wave, hence mark 1 in the letter.
  restrictions->updateRestrictions(0, 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"letter 1 1 ca1"}));
  EXPECT_TRUE(available("peasant"));
  EXPECT_TRUE(available("goldCoin"));
  EXPECT_FALSE(available("meteorSpell"));

  messages.clear();
  restrictions->updateRestrictions(0, 4);
  EXPECT_EQ(messages, (std::vector<std::string>{"window 1 5 aa3", "letter 1 5 ea3", "letter 1 5 cb1"}));
  for (const char* id : {"meteorSpell", "manaPotion", "blacksmith"}) EXPECT_TRUE(available(id)) << id;
  EXPECT_FALSE(available("skull"));
  // The update signal repeats the caller's own numbers, 0 and 4, not the mission 1 and mark 5 used
  // in the messages.
  EXPECT_EQ(updates.back(), std::make_pair(0, 4));
}

TEST_F(MissionRestrictionsTest, ALockedIdentifierTellsWhereItOpens) {
  restrictions->updateRestrictions(0, -1);  // level 1 before its first wave
  struct Case {
    const char* id;
    std::int32_t mission;
    std::int32_t wave;
  };
  // A later wave of this level; else the first later level that has it open
  // from its start, past levels that lock it by name.
  const Case cases[] = {{"peasant", 1, 1},          {"meteorSpell", 1, 5},          {"snipersDenTower", 2, 0},
                        {"ballistaDenTower", 3, 0}, {"templeOfInfernoTower", 3, 0}, {"skull", 2, 0},
                        {"bunkerDenTower", 7, 0},   {"goldMineBuilding", 2, 0}};
  for (const Case& c : cases) {
    const auto opening = restrictions->findOpening(c.id);
    ASSERT_TRUE(opening) << c.id;
    EXPECT_EQ(opening->mission, c.mission) << c.id;
    EXPECT_EQ(opening->wave, c.wave) << c.id;
  }
  // An identifier that is already open has no opening to report, so the result is empty.
  EXPECT_FALSE(restrictions->findOpening("denTower2")) << "open now";

  restrictions->updateRestrictions(5, 1000);  // level 6 by night: no later wave opens anything
  const auto bunker = restrictions->findOpening("bunkerDenTower");
  ASSERT_TRUE(bunker);
  EXPECT_EQ(bunker->mission, 7);
}

TEST_F(MissionRestrictionsTest, FinishedWaveMarksFallBetweenWaves) {
  restrictions->updateRestrictions(2, 9);
  EXPECT_TRUE(messages.empty());
  // The same wave is silent at mark 10 and speaks at 10.5, once it is finished. The update signal
  // carries no finish flag, so both calls give the pair 2, 9.
  restrictions->updateRestrictions(2, 9, MissionRestrictions::FINISH_WAVE);
  EXPECT_EQ(messages, (std::vector<std::string>{"window 3 10.5 aa13"}));
  EXPECT_EQ(updates, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 9}, {2, 9}}));
}

TEST_F(MissionRestrictionsTest, NightMissionsOpenTheirOwnMissionAndSayNothing) {
  for (std::int32_t level = 0; level < 24; ++level) {
    restrictions->updateRestrictions(level, 1000);
    // Level 14 is mission 15. Night play opens the king there but does not lift every lock: the
    // barbarian stays closed.
    if (level == 14) {
      EXPECT_TRUE(available("king"));
      EXPECT_FALSE(available("barbarian"));
    }
  }
  EXPECT_TRUE(messages.empty());
  restrictions->updateRestrictions(23, 1000);
  for (const char* id :
       {"theDwarfKings", "dwarfSupplier", "supplyDepot", "bunkerDenTower", "templeOfBlackSunTower"})
    EXPECT_TRUE(available(id)) << id;
}

TEST_F(MissionRestrictionsTest, EncyclopediaFreshPointLocksEveryTowerTier) {
  // Wave -2 is a point of its own, stricter than -1: at -1 denTower is open, here the towers of
  // all tiers are locked.
  restrictions->updateRestrictions(0, -2);
  std::vector<std::string> towers;
  MissionRestrictions::addLockTowerUpgrades(towers, 1);
  EXPECT_EQ(towers.size(), 27u);
  for (const std::string& tower : towers) EXPECT_FALSE(available(tower)) << tower;
}

TEST_F(MissionRestrictionsTest, TowerTiersComeHighestFirst) {
  std::vector<std::string> towers;
  // The number is the lowest tier to list. Tier 1 gives all 27 towers, tier 4 gives 15, and 6 lies
  // above the highest, so nothing is added.
  MissionRestrictions::addLockTowerUpgrades(towers, 6);
  EXPECT_TRUE(towers.empty());
  MissionRestrictions::addLockTowerUpgrades(towers, 4);
  EXPECT_EQ(towers.size(), 15u);
  EXPECT_EQ(towers.front(), "bunkerDenTower");
  EXPECT_EQ(towers.back(), "templeOfInferno2Tower");
}

TEST_F(MissionRestrictionsTest, LaterMissionsLockOnlyByTheOpeningTable) {
  restrictions->updateRestrictions(8, -1);
  for (const char* id :
       {"denTower", "bunkerDenTower", "templeOfBlackSunTower", "terrorSpell", "scrollNova", "skull"})
    EXPECT_TRUE(available(id)) << id;
  EXPECT_FALSE(available("archDruid"));
  EXPECT_FALSE(available("wizard"));
  EXPECT_TRUE(available("hiddenVillage"));
  EXPECT_EQ(messages, (std::vector<std::string>{"window 9 0 bc7", "window 9 0 bc9", "letter 9 0 da3"}));

  // Going back a level is an ordinary update, and the locks must fit level 7 afterwards.
  restrictions->updateRestrictions(7, -1);
  EXPECT_FALSE(available("templeOfBeholderTower"));
  EXPECT_TRUE(available("iceCryptTower"));
}

TEST_F(MissionRestrictionsTest, WalkingTheCampaignShowsEveryMessageOnce) {
  for (std::int32_t level = 0; level < 24; ++level) {
    restrictions->updateRestrictions(level, -1);
    // Visits marks 0, 1, 1.5, 2 and so on up to 40.5 in each of the 24 levels, as a player would
    // pass them.
    for (std::int32_t wave = 0; wave < 40; ++wave) {
      restrictions->updateRestrictions(level, wave);
      restrictions->updateRestrictions(level, wave, MissionRestrictions::FINISH_WAVE);
    }
  }
  EXPECT_EQ(codes.size(), 78u);
  const std::set<std::string> unique(codes.begin(), codes.end());
  // As many distinct codes as messages, so no message came twice.
  EXPECT_EQ(unique.size(), 78u);
  for (const std::string& code : codes)
    EXPECT_NE(std::string("abcdef").find(code.front()), std::string::npos) << code;
  // Within a mark the listed order holds.
  const auto at = [this](const std::string& line) {
    // Gives the position of a line, or the list's size if it is absent. The expectations below
    // want the first line directly after the second.
    return std::find(messages.begin(), messages.end(), line) - messages.begin();
  };
  EXPECT_EQ(at("letter 3 6 ca5"), at("window 3 6 aa8") + 1);
  EXPECT_EQ(at("letter 2 1.5 db1"), at("window 2 1.5 aa6") + 1);
  EXPECT_EQ(at("window 3 15 cc1"), at("window 3 15 aa9") + 1);
}

TEST_F(MissionRestrictionsTest, DisposeDropsTheListeners) {
  restrictions->dispose();
  // The object is still held by the fixture, so updating it after disposal is a valid call; it
  // just reaches no listener.
  restrictions->updateRestrictions(0, -1);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(updates.empty());
}

TEST_F(MissionRestrictionsTest, ExtremePointsDoNotOverflow) {
  // Adding 1 to either number would overflow a 32-bit integer, so the conversion to missions and
  // marks has to be done in a wider type.
  restrictions->updateRestrictions(INT32_MAX, INT32_MAX, MissionRestrictions::FINISH_WAVE);
  restrictions->updateRestrictions(INT32_MIN, INT32_MIN);
  EXPECT_TRUE(messages.empty());
  // The smallest values count as a point before the campaign's first wave, where peasant is still
  // locked.
  EXPECT_FALSE(available("peasant"));
}

}  // namespace
}  // namespace metagame
