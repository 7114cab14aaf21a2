// The last wave of the last level played to the game's own end: the dwarf
// kings, held to a crawl in the ice crypts' fire, walk on long after the
// waves' minutes, and the play must not be cut off while the towers still
// reach them.
#include <gtest/gtest.h>

#include <filesystem>

#include "autoplay/Autoplay.h"
#include "autoplay/Sweep.h"

namespace {

using autoplay::Outcome;
using autoplay::PlayerSpec;

// The undead alone on level 24 by day, without skills: on this seed the
// kings carry the gems out some 14 minutes after they come. A retuned
// campaign plays the seed otherwise: then pick one whose play runs past the
// old limit.
TEST(EndWait, TheKingsWaveEndsByTheGameNotByTheTimeLimit) {
#ifdef VELTMARK_SANITIZED
  GTEST_SKIP() << "a whole level played out: the optimised build plays it";
#endif
  autoplay::SweepOptions options;
  options.levels = {24};
  options.modes = {"day"};
  options.players = {*PlayerSpec::parse("undead@none")};
  options.seeds = {180};
  options.jobs = 1;
  options.program = AUTOPLAY_PROGRAM;
  options.assetDir = VELTMARK_ASSET_DIR;
  options.outDir = (std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / "end_wait").string();
  std::filesystem::remove_all(options.outDir);
  const autoplay::SweepResult result = autoplay::runSweep(options);

  ASSERT_TRUE(result.failed.empty());
  ASSERT_EQ(result.rows.size(), 1U);
  const Outcome& play = result.rows[0];
  EXPECT_NE(play.result, "timeout") << play.row();
  EXPECT_GT(play.missionSeconds, play.wavesTotal * 60.0 + 600) << "the kings' walk outlasts the old limit";
  EXPECT_LE(play.endWaitSeconds, 60) << play.row();
}

}  // namespace
