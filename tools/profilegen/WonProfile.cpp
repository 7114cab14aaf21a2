#include "WonProfile.h"

#include <string_view>

#include "mission/stats/MissionStats.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/XPConverter.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltBaseObject.h"

namespace profilegen {

std::shared_ptr<progress::Profile> makeWonProfile(int levels, bool night) {
  auto profile = veltmark::core::create<progress::Profile>(true);
  progress::LevelsStat& stats = *profile->levelsStats;
  for (int index = 0; index < levels; ++index) {
    for (const std::string_view mode : {progress::LevelsStat::MODE_DAY, progress::LevelsStat::MODE_NIGHT}) {
      if (mode == progress::LevelsStat::MODE_NIGHT && !night) continue;
      stats.getLevelData(progress::LevelsStat::getKey(index, mode))->m_result = 3;
      stats.saveLevelMetric(index, mode, 3);
    }
  }
  stats.bestLevelIndex = levels;
  profile->set_xp(progress::XPConverter::getXpByRank(levels));
  profile->stopXPAnimation();
  for (const std::int32_t step : tutorial::TutorialManager::STEP_ORDER)
    profile->tutorialManager->addShowed(step);
  // The schedule's pages and letters up to the last wave of the last level,
  // and the helps that the first drop, the first gem lost and the first
  // night level bring.
  stats.updateShowedMessage(progress::LevelsStat::LEVEL_COUNT, mission::MissionStats::NIGHT_WAVE + 1);
  profile->markOneTimeHelpShown();
  return profile;
}

}  // namespace profilegen
