/*
 * Checks how a tower gains experience and turns it into ranks. Experience comes from its guns'
 * shots, from a regular gain tied to the wave timer, or straight from a test; it sets the
 * potential rank, which is as far as upgrades may take the actual rank. An upgrade changes the
 * tower's type and guns but spends no experience. Further tests cover the check of tower
 * definitions and the mapping of race codes to names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "ids/RACE_ID.h"
#include "platform/Trace.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace veltmark::tdengine {
namespace {

using testing::makeWorld;
using testing::WorldScope;

constexpr double STEP = 1.0 / 30;

class TowerTest : public ::testing::Test {
 protected:
  // Each tower made here reports to the same counter, so a test that makes several towers sees the
  // sum of their signals. An unknown type gives null.
  std::shared_ptr<Tower> makeTower(const std::string& subName = "archer") {
    auto tower = std::dynamic_pointer_cast<Tower>(world->createActor("tower", subName));
    if (tower)
      tower->signalRankInfoUpdated.addSlot(
          signal::VltSlot<Tower*>::closure([this](Tower*) { ++rankSignals; }));
    return tower;
  }
  static double xp(const Tower& tower) { return tower.getParameter("xp")->get_value(); }
  static void setXp(Tower& tower, double value) { tower.getParameter("xp")->set_value(value); }
  // Rounds to the nearest whole number of steps; plain truncation could lose a step when a
  // quotient such as 0.5 / STEP lands just below 15.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / STEP)); ++i) world->process(STEP);
  }

  WorldScope world{makeWorld()};
  int rankSignals = 0;
};

TEST_F(TowerTest, PotentialRankFollowsTruncatedExperience) {
  struct Case {
    double xp;
    int potentialRank;
  };
  // Thresholds and the values just below them; 49.9 counts as 49.
  const std::vector<Case> cases = {{0, 1},   {49, 1},  {49.9, 1}, {50, 2},  {199.99, 2},
                                   {200, 3}, {499, 3}, {500, 4},  {999, 4}, {1000, 5}};
  const std::shared_ptr<Tower> tower = makeTower();
  ASSERT_TRUE(tower);
  for (const Case& c : cases) {
    setXp(*tower, c.xp);
    EXPECT_EQ(tower->get_potentialRank(), c.potentialRank) << c.xp;
    // The static form takes whole experience, so the cast does here what the tower does itself
    // when it reads its parameter. Both ways must agree on the rank.
    EXPECT_EQ(Tower::getRankByXp(static_cast<int>(c.xp)), c.potentialRank) << c.xp;
  }
  // The parameter carries its own upper limit, so a direct write is capped too and not only a gain
  // from a shot.
  setXp(*tower, 5000);
  EXPECT_EQ(xp(*tower), Tower::MAX_RANK_XP);
}

TEST_F(TowerTest, FullExperienceAllowsFourUpgradesOneRankEach) {
  const std::shared_ptr<Tower> tower = makeTower();
  ASSERT_TRUE(tower);
  // Enough for the top rank at once, yet the tower stays at rank 1 until it is upgraded. Each call
  // moves it one rank along the chain, and the same 1000 must serve for all four calls.
  setXp(*tower, 1000);
  const std::vector<std::string> chain = {"archer2", "archer3", "archer4", "archer5"};
  for (std::size_t i = 0; i < chain.size(); ++i) {
    ASSERT_EQ(tower->getUpgradeDirCount(), 1);
    ASSERT_TRUE(tower->upgrade()) << i;
    EXPECT_EQ(tower->get_rank(), static_cast<int>(i) + 2);
    EXPECT_EQ(tower->get_def()->subName, chain[i]);
    EXPECT_EQ(rankSignals, static_cast<int>(i) + 1);
    // Exactly one gun: the old type's gun has to go when the new one comes, or the tower would
    // fire and earn with both.
    EXPECT_EQ(tower->get_guns().size(), 1u) << "the new type's gun is registered";
  }
  EXPECT_TRUE(tower->isMaxRank());
  EXPECT_EQ(tower->getUpgradeDirCount(), 0);
  EXPECT_FALSE(tower->upgrade());
  EXPECT_EQ(tower->get_rank(), Tower::MAX_RANK);
  // archer5 defines "xp" afresh; the tower's experience and its cap stay.
  EXPECT_EQ(xp(*tower), 1000);
  setXp(*tower, 5000);
  EXPECT_EQ(xp(*tower), Tower::MAX_RANK_XP);
  // archer4 brought its race code with it.
  EXPECT_EQ(tower->get_race(), "Orcs");
}

TEST_F(TowerTest, UpgradeRefusedWithoutExperienceOrOutsideTheList) {
  const std::shared_ptr<Tower> tower = makeTower();
  ASSERT_TRUE(tower);
  setXp(*tower, 49);
  EXPECT_FALSE(tower->upgrade());
  // With 50 the experience suffices for rank 2, so the refusals that follow can only come from the
  // direction, as index 0 is the sole entry.
  setXp(*tower, 50);
  EXPECT_FALSE(tower->upgrade(1));
  EXPECT_FALSE(tower->upgrade(-1));
  EXPECT_EQ(tower->getUpgrade(1), nullptr);
  EXPECT_EQ(tower->get_rank(), 1);
  EXPECT_EQ(tower->get_def()->subName, "archer");
  EXPECT_EQ(rankSignals, 0);
  EXPECT_TRUE(tower->upgrade(0));
  EXPECT_FALSE(tower->upgrade(0)) << "rank 2 is all 50 experience allows";
  const std::shared_ptr<Tower> cannon = makeTower("cannon");
  // Experience alone is not enough: this type lists no upgrade, so even 1000 leads nowhere.
  setXp(*cannon, 1000);
  EXPECT_EQ(cannon->getUpgradeDirCount(), 0);
  EXPECT_FALSE(cannon->upgrade());
}

TEST_F(TowerTest, XPFactorMeasuresProgressWithinTheRank) {
  const std::shared_ptr<Tower> tower = makeTower();
  ASSERT_TRUE(tower);
  // Rank 1 spans 0 to 50, so 25 is half of it.
  setXp(*tower, 25);
  EXPECT_DOUBLE_EQ(tower->getXPFactor(), 0.5);
  // After the upgrade the span of rank 2 is 50 to 200, which gives (350 - 50) / (200 - 50) = 2.
  // The factor is not clamped to 1, so a display has to expect larger values.
  setXp(*tower, 350);
  ASSERT_TRUE(tower->upgrade());
  EXPECT_DOUBLE_EQ(tower->getXPFactor(), 2.0) << "past the next threshold without the upgrade";
  setXp(*tower, 1000);
  // Ends because upgrade returns false at the top rank. No next threshold exists there, and the
  // factor is fixed at 1.
  while (tower->upgrade()) {
  }
  EXPECT_DOUBLE_EQ(tower->getXPFactor(), 1.0);
}

TEST_F(TowerTest, ShotExperienceSharesTheSpanAndIsAtLeastOne) {
  struct Case {
    const char* tower;
    double xpMul;
    double pause;     // seconds between the two shots
    double fraction;  // of xpPerShot x xpMul that the second shot earns, before the minimum of 1
  };
  // The fraction is the pause divided by the tower's span, at most 1: 0.5 of 2 gives 0.25, 3 of 2
  // gives 1, 0.5 of 1 gives 0.5. In the last case the multiplier pushes a full share below 1, and
  // the minimum takes over.
  const std::vector<Case> cases = {
      {"cannon", 1, 0.5, 0.25},  // span 2
      {"cannon", 1, 3, 1},
      {"archer", 1, 0.5, 0.5},  // span 1
      {"archer", 0.01, 5, 1},   // a whole span, yet below 1
  };
  for (const Case& c : cases) {
    const std::shared_ptr<Tower> tower = makeTower(c.tower);
    ASSERT_TRUE(tower);
    tower->getParameter("xpMul")->set_value(c.xpMul);
    const std::shared_ptr<Gun> gun = tower->get_guns().front();
    const double full = gun->get_xpPerShot() * c.xpMul;
    gun->generateXp();
    EXPECT_DOUBLE_EQ(xp(*tower), std::max(full, 1.0)) << c.tower << ": the first shot earns in full";
    // Only the second shot is measured, since the first has no predecessor to share a span with
    // and earns in full.
    const double before = xp(*tower);
    run(c.pause);
    gun->generateXp();
    EXPECT_NEAR(xp(*tower) - before, std::max(full * c.fraction, 1.0), 1e-6) << c.tower << " " << c.pause;
    // Removed so that this tower takes no part in the world steps of the next case.
    tower->dispose();
  }
}

TEST_F(TowerTest, RankSignalOnlyWhenThePotentialRankChanges) {
  const std::shared_ptr<Tower> tower = makeTower("cannon");
  ASSERT_TRUE(tower);
  const std::shared_ptr<Gun> gun = tower->get_guns().front();
  setXp(*tower, 45);
  gun->generateXp();  // about 8: rank 2 becomes possible
  EXPECT_EQ(tower->get_potentialRank(), 2);
  EXPECT_EQ(rankSignals, 1);
  // No time has passed since the last shot, so this one earns just the minimum of 1. The
  // experience stays between 50 and 200, the potential rank stays 2, and no signal is sent.
  gun->generateXp();
  EXPECT_EQ(rankSignals, 1);
  // Truncated to 999 this still means rank 4. The minimum gain of 1 would make 1000.5, which the
  // cap turns into 1000 and thus rank 5. The direct write itself sends no signal, or the count
  // below would be 3.
  setXp(*tower, 999.5);
  gun->generateXp();
  EXPECT_EQ(xp(*tower), 1000);
  EXPECT_EQ(rankSignals, 2);
  // After an upgrade the new gun still earns the tower its experience.
  const std::shared_ptr<Tower> archer = makeTower();
  setXp(*archer, 60);
  ASSERT_TRUE(archer->upgrade());
  archer->get_guns().front()->generateXp();
  EXPECT_GT(xp(*archer), 60);
}

TEST_F(TowerTest, RegularGainRunsOnlyWhileWavesAreTimed) {
  const std::shared_ptr<Tower> tower = makeTower();
  ASSERT_TRUE(tower);
  // One point for every 2 seconds.
  tower->setRegularXPGain(2, 1);
  // Far longer than the ten seconds run here, so the wave timer does not run out during the test.
  world->setSpawnTimer(1000);
  run(5);
  EXPECT_EQ(xp(*tower), 0) << "the wave timer is off";
  world->spawnTimerOn = true;
  run(5);
  // Five timed seconds pay at 2 and at 4. A total of 2 also shows that the five seconds before,
  // with the timer off, were not saved up.
  EXPECT_EQ(xp(*tower), 2);
  EXPECT_EQ(rankSignals, 0);
}

TEST_F(TowerTest, RegularGainWithoutAPositivePeriodIsIgnoredAndTraced) {
  world->spawnTimerOn = true;
  world->setSpawnTimer(1000);
  // NaN is in the list because it is neither above nor below zero: a guard written as period <= 0
  // would let it through.
  for (const double period : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    const std::shared_ptr<Tower> tower = makeTower();
    ASSERT_TRUE(tower);
    // Begins after the tower is made, so the single line counted comes from the call below.
    platform::TraceCapture trace;
    tower->setRegularXPGain(period, 1);
    EXPECT_EQ(trace.lines(), 1) << period;
    EXPECT_NE(trace.text().find("setRegularXPGain"), std::string::npos);
    // NaN in the timer marks the regular gain as switched off, so the second run below adds
    // nothing.
    EXPECT_TRUE(std::isnan(tower->get_xpRegularTimer()));
    run(1);
    EXPECT_EQ(xp(*tower), 0) << period;
    tower->dispose();
  }
}

TEST_F(TowerTest, DefinitionCheckNamesMissingParametersAndForeignUpgrades) {
  const actor::database::ActorsDataBase& dataBase = *world->get_dataBase();
  struct Case {
    const char* name;
    // Damages a private copy of the definition in one way.
    std::function<void(actor::database::ActorDef&)> spoil;
    const char* problem;  // empty: none
  };
  const std::vector<Case> cases = {
      {"as in the file", [](actor::database::ActorDef&) {}, ""},
      {"no xpMul", [](actor::database::ActorDef& d) { d.removeParameterDef("xpMul"); }, "\"xpMul\""},
      {"no raceId", [](actor::database::ActorDef& d) { d.removeParameterDef("raceId"); }, "\"raceId\""},
      {"upgrade into a building",
       [](actor::database::ActorDef& d) {
         d.addActorRef("upgradeTo", std::make_shared<actor::database::ActorReference>("building", "camp"));
       },
       "\"upgradeTo\" names \"building\""},
      {"upgrade into nothing",
       [](actor::database::ActorDef& d) {
         d.addActorRef("upgradeTo", std::make_shared<actor::database::ActorReference>("tower", "nowhere"));
       },
       "\"nowhere\""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the damage of one case out of the next and out of the
    // database that checkDefinition looks upgrades up in.
    const std::shared_ptr<actor::database::ActorDef> def = dataBase.getActorTypeDefCopy("tower", "archer");
    c.spoil(*def);
    std::vector<std::string> problems;
    Tower::checkDefinition(*def, dataBase, problems);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problems.empty()) << c.name;
    } else {
      // One defect must give exactly one message. Only a part of the text is compared, so the
      // wording around the quoted names may change.
      ASSERT_EQ(problems.size(), 1u) << c.name;
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
    }
  }
}

// Codes outside 1 to 3 fall back to "NonRace" instead of failing. The neighbours 0 and 4 test the
// borders, and the integer extremes would expose arithmetic or indexing done on the code before
// its range is checked.
TEST(RaceId, GetIdByCodeMapsOnlyOneToThree) {
  const struct {
    int code;
    const char* race;
  } cases[] = {{1, "Orcs"},    {2, "Undead"},   {3, "Demons"},        {0, "NonRace"},
               {4, "NonRace"}, {-1, "NonRace"}, {INT_MIN, "NonRace"}, {INT_MAX, "NonRace"}};
  for (const auto& c : cases) EXPECT_EQ(ids::RACE_ID::getIdByCode(c.code), c.race) << c.code;
}

}  // namespace
}  // namespace veltmark::tdengine
