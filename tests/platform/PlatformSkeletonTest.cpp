#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "platform/Trace.h"

namespace platform {
namespace {

TEST(Trace, CaptureTakesOneLinePerMessageAndRestores) {
  {
    TraceCapture outer;
    {
      TraceCapture inner;
      trace("first");
      trace("second");
      EXPECT_EQ(inner.text(), "first\nsecond\n");
      EXPECT_EQ(inner.lines(), 2);
    }
    trace("back to outer");
    EXPECT_EQ(outer.text(), "back to outer\n");
  }
}

TEST(Clock, ManualTimerIsDrivenByTheTest) {
  {
    ManualTimerScope scope(1000);
    EXPECT_TRUE(isManualTimer());
    EXPECT_EQ(getTimer(), 1000);
    advanceTimer(33);
    EXPECT_EQ(getTimer(), 1033);
  }
  EXPECT_FALSE(isManualTimer());
  EXPECT_GE(getTimer(), 0);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  seedRandom(42);
  double first[5];
  for (double& v : first) v = random();
  seedRandom(42);
  std::set<double> seen;
  for (double v : first) {
    EXPECT_EQ(random(), v);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST(Storage, OverrideFolderIsCreatedOnDemand) {
  const auto folder = std::filesystem::temp_directory_path() / "veltmark-storage-test" / "nested";
  std::filesystem::remove_all(folder.parent_path());
  setUserStorageFolder(folder);
  EXPECT_EQ(userStorageFolder(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  setUserStorageFolder({});
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace platform
