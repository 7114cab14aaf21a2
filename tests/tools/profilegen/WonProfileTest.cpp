#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include "WonProfile.h"

#include "mission/stats/MissionStats.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltBaseObject.h"

namespace profilegen {
namespace {

// A profile as the game reads it back from the slot profilegen wrote.
std::shared_ptr<progress::Profile> savedAndRead(int levels, bool night) {
  const auto written = makeWonProfile(levels, night);
  auto read = veltmark::core::create<progress::Profile>(true);
  read->deserializeMap(written->serializeMap());
  written->dispose();
  return read;
}

// Whatever level is played next, nothing opens over the play: no tutorial
// step, no page or letter of the schedule (at any wave, by day or night), no
// help for a first drop, a first gem lost or the night levels.
TEST(WonProfile, EveryCardTheGameOpensByItselfIsSeen) {
  const struct {
    int levels;
    bool night;
  } cases[] = {{0, false}, {3, false}, {5, true}, {24, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    const auto profile = savedAndRead(c.levels, c.night);
    for (const std::int32_t step : tutorial::TutorialManager::STEP_ORDER)
      EXPECT_TRUE(profile->tutorialManager->isShowed(step)) << "tutorial step " << step;
    for (std::int32_t mission = 1; mission <= progress::LevelsStat::LEVEL_COUNT; ++mission) {
      for (const double wave : {0.0, 2.5, 35.5, double(mission::MissionStats::NIGHT_WAVE)})
        EXPECT_FALSE(profile->levelsStats->checkIsNewMessage(mission, wave)) << mission << " at " << wave;
    }
    EXPECT_FALSE(profile->checkPickUpHelp()) << "the lost gem's page";
    for (const char* drop : {"scrollRoots", "scrollPolymorph", "scrollNova", "skull"}) {
      EXPECT_EQ(profile->checkWindowItem(drop), "") << drop;
      EXPECT_EQ(profile->checkLetterItem(drop), "") << drop;
    }
    EXPECT_FALSE(profile->checkNightLevelAppeared());
    profile->dispose();
  }
}

TEST(WonProfile, TheFirstLevelsAreWonWithThreeMarks) {
  const auto profile = savedAndRead(4, false);
  for (int level = 0; level < 4; ++level)
    EXPECT_EQ(profile->levelsStats->getLevelData(progress::LevelsStat::getKey(level, "day"))->m_result, 3);
  EXPECT_FALSE(profile->levelsStats->getLevelData(progress::LevelsStat::getKey(4, "day"))->hasResult());
  EXPECT_FALSE(profile->levelsStats->getLevelData(progress::LevelsStat::getKey(0, "night"))->hasResult());
  EXPECT_TRUE(profile->levelsStats->checkLevelIsAvailable(4, progress::LevelsStat::MODE_DAY));
  profile->dispose();
}

}  // namespace
}  // namespace profilegen
