// The fixture level played whole through the controller, headless, as the
// mission screen and the frame loop would step it: won with scripted
// towers and every wave called early, lost without towers; the same ticks
// give the same game whatever the frame length and whether sounds play.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ids/Flag.h"
#include "media/SoundConst.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "veltmark/sound/ISoundManager.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace mission::test::runner {
namespace {

using veltmark::signal::VltSlot;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The game's state in one line: the controller's step state, the economy,
// the statistics, the wave timer and every unit's position.
std::string snapshot(MissionRunner& runner) {
  MissionApp& app = runner.app();
  Mission& mission = runner.mission();
  const MissionStats& stats = *mission.get_missionStats();
  std::string line =
      "ticks=" + std::to_string(runner.ticks()) + " speed=" + std::to_string(app.m_gameSpeed) +
      " calls=" + std::to_string(app.processCallNum) +
      " modifier=" + std::to_string(app.m_processTimeModifer) +
      " forced=" + std::to_string(app.m_isNextAttackOn) + " final=" + number(app.finalTime) +
      " messages=" + std::to_string(app.m_messages.size()) + " t=" + number(mission.get_lifetime()) +
      " gold=" + number(mission.get_gold()) + " mana=" + number(mission.get_mana()) +
      " skull=" + number(mission.get_skull()) +
      " wave=" + std::to_string(mission.get_spawner()->get_curWaveIndex()) +
      " timer=" + number(mission.get_spawnTimer()) +
      " attack=" + std::to_string(mission.get_attackInProgress()) +
      " enemies=" + number(stats.enemies->get_value()) +
      " champions=" + number(stats.champions->get_value()) + " bosses=" + number(stats.bosses->get_value()) +
      " gems=" + number(stats.gems->get_value()) + " result=" + std::to_string(stats.missionResult) +
      " towers=" + std::to_string(stats.towerCounter) + " units:";
  for (const auto& actor : mission.get_actors()) {
    if (actor->get_disposed() || dynamic_cast<veltmark::tdengine::Unit*>(actor.get()) == nullptr) continue;
    line += " " + actor->get_def()->subName + "(" + number(actor->x) + "," + number(actor->y) + ")";
  }
  return line;
}

MissionRunnerOptions headless(std::uint64_t seed = 1) {
  MissionRunnerOptions options;
  options.seed = seed;
  playFixture(options, VELTMARK_ART_DIR);
  return options;
}

TEST(MissionRunnerTest, TheScriptedTowersWinTheLevelWithEveryWaveCalledEarly) {
  MissionRunnerOptions options = headless();
  options.speedUpType = 1;
  MissionRunner runner(options);
  EXPECT_EQ(runner.app().get_speedUpType(), 1) << "the stored setting reaches the HUD";
  std::int64_t modelOverTick = -1;
  int modelOvers = 0;
  runner.mission().signalMissionOver.addSlot(VltSlot<MissionStats*>::closure([&](MissionStats*) {
    ++modelOvers;
    modelOverTick = runner.ticks();
  }));
  ScriptedPlayer player(true);
  runner.beforeFrame = [&player](MissionRunner& played) { player(played); };

  const std::int64_t ticks = runner.runUntilOver(FORCED_LEVEL_TICK_LIMIT);

  ASSERT_EQ(runner.missionOverCount, 1);
  const MissionStats& stats = *runner.mission().get_missionStats();
  EXPECT_EQ(runner.missionOverStats, &stats);
  EXPECT_FALSE(stats.isFail());
  EXPECT_GT(stats.missionResult, 0);
  EXPECT_EQ(runner.mission().get_spawner()->get_curWaveIndex(), 24) << "won after the last wave";
  EXPECT_EQ(player.towersBuilt, towerPlan().size());
  EXPECT_GT(player.upgrades, 0u);
  EXPECT_GE(player.forcedAttacks, 10) << "the waves were called early, not waited for";
  EXPECT_LT(ticks, 25LL * 60 * 30) << "calling every wave early is quicker than waiting for them";
  EXPECT_EQ(modelOvers, 1);
  EXPECT_EQ(runner.missionOverTick - modelOverTick, 60) << "two seconds of countdown";

  // The screen keeps stepping the controller until it leaves: nothing more comes.
  runner.beforeFrame = nullptr;
  runner.runTicks(90);
  EXPECT_EQ(runner.missionOverCount, 1);
  EXPECT_EQ(runner.menuCount + runner.powerUpMenuCount + runner.grimoraliaCount, 0);
}

TEST(MissionRunnerTest, WithoutTowersTheHeroesTakeTheGems) {
  MissionRunner runner(headless());
  ScriptedPlayer player(false);
  runner.beforeFrame = [&player](MissionRunner& played) { player(played); };

  runner.runUntilOver(FORCED_LEVEL_TICK_LIMIT);

  ASSERT_EQ(runner.missionOverCount, 1);
  const MissionStats& stats = *runner.mission().get_missionStats();
  EXPECT_TRUE(stats.isFail());
  EXPECT_EQ(stats.gems->get_value(), 0);
  EXPECT_EQ(stats.enemies->get_value(), 0) << "nothing killed them";
  EXPECT_LT(runner.mission().get_spawner()->get_curWaveIndex(), 24);
  EXPECT_GE(player.forcedAttacks, 1) << "the first wave comes only when called";
}

TEST(MissionRunnerTest, ALevelWithoutFilesFailsTheBuildNamingTheFile) {
  MissionRunnerOptions options = headless();
  options.levelIndex = 24;  // the files of the 25th level do not exist
  try {
    MissionRunner runner(options);
    FAIL() << "the build did not fail";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("maps/Map_25.xml"), std::string::npos) << error.what();
  }
  // The runner let go of what it had built: the next one starts clean.
  MissionRunner next(headless());
  next.runTicks(3);
  EXPECT_EQ(next.ticks(), 3);
}

// The same operations at the same ticks: builds and the first wave called
// at once, high speed from the fourth stretch on, builds and the next waves
// called at the start of every stretch. Answers a snapshot after each.
std::vector<std::string> playInStretches(double frameLength) {
  MissionRunner runner(headless(7));
  ScriptedPlayer player(true);
  std::vector<std::string> log;
  for (int stretch = 0; stretch < 8; ++stretch) {
    player(runner);
    if (stretch == 3) runner.app().enableFastSpeed(true);
    // Not a whole number of tenths: the last frame of a stretch is short.
    runner.runTicks(10 * 30 + 1, frameLength);
    log.push_back(snapshot(runner));
  }
  EXPECT_GE(player.forcedAttacks, 2);
  return log;
}

TEST(MissionRunnerTest, FramesOfATickAndOfATenthOfASecondGiveTheSameGame) {
  const std::vector<std::string> byTicks = playInStretches(MissionRunner::TICK);
  const std::vector<std::string> byTenths = playInStretches(0.1);
  ASSERT_EQ(byTenths.size(), byTicks.size());
  for (std::size_t i = 0; i < byTicks.size(); ++i) EXPECT_EQ(byTenths[i], byTicks[i]) << "stretch " << i;
  EXPECT_NE(byTicks.front(), byTicks.back());
}

// A sound manager that plays nothing and counts what it was asked to play.
class CountingSoundManager : public veltmark::sound::ISoundManager {
 public:
  double get_masterVolume() const override { return m_volume; }
  double set_masterVolume(double volume) override { return m_volume = volume; }
  int play(int, int) override { return ++plays; }
  void stopAll() override {}
  void clear() override {}
  bool hasSound(int) const override { return true; }
  void stopInstance(int) override {}
  bool get_paused() const override { return false; }
  void set_paused(bool) override {}
  void process(double) override {}

  int plays = 0;

 private:
  double m_volume = 1;
};

TEST(MissionRunnerTest, SoundsOnOrLockedTheStatisticsAreTheSame) {
  struct Run {
    std::string state;
    int plays = 0;
  };
  auto play = [](bool lockMedia) {
    auto gui = std::make_shared<CountingSoundManager>();
    auto game = std::make_shared<CountingSoundManager>();
    media::SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
    ids::Flag::LOCK_MEDIA = lockMedia;
    Run run;
    {
      MissionRunnerOptions options = headless(11);
      options.stepViews = false;
      options.mediaLock = [] { return ids::Flag::LOCK_MEDIA; };
      MissionRunner runner(options);
      ScriptedPlayer player(true);
      runner.beforeFrame = [&player](MissionRunner& played) { player(played); };
      runner.runTicks(30LL * 60 * 2);
      run.state = snapshot(runner);
    }
    run.plays = gui->plays + game->plays;
    ids::Flag::LOCK_MEDIA = false;
    media::SoundConst::destroy();
    return run;
  };

  const Run withSounds = play(false);
  const Run locked = play(true);
  EXPECT_GT(withSounds.plays, 0) << "the battle made sounds";
  EXPECT_EQ(locked.plays, 0);
  EXPECT_EQ(locked.state, withSounds.state);
}

}  // namespace
}  // namespace mission::test::runner
