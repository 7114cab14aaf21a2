/*
 * Checks how a raised invalidate flag becomes a time stamp: check(now) lowers the flag and stores
 * the time, and a later check without a new event leaves that stamp alone. Clearing returns the
 * time to -1, while x and y keep their values.
 */
#include "app/FlagTime.h"

#include <gtest/gtest.h>

namespace {

TEST(FlagTime, CheckWithoutAnEventLeavesTheStampUnset) {
  app::FlagTime flag;
  flag.check(5.0);
  EXPECT_FALSE(flag.invalidate);
  EXPECT_EQ(flag.time, -1.0);
  EXPECT_EQ(flag.x, -100.0);
  EXPECT_EQ(flag.y, -100.0);
}

TEST(FlagTime, ARaisedFlagIsStampedOnceByTheFirstCheck) {
  app::FlagTime flag;
  flag.invalidate = true;
  flag.check(2.5);
  EXPECT_FALSE(flag.invalidate);
  EXPECT_EQ(flag.time, 2.5);
  flag.check(2.6);
  EXPECT_EQ(flag.time, 2.5);
  EXPECT_FALSE(flag.invalidate);
}

TEST(FlagTime, ResetClearsTheStampAndKeepsTheLastPosition) {
  app::FlagTime flag;
  flag.invalidate = true;
  flag.x = 120;
  flag.y = 48;
  flag.check(1.0);
  flag.invalidate = true;  // an event seen after the stamp is forgotten too
  flag.reset();
  EXPECT_FALSE(flag.invalidate);
  EXPECT_EQ(flag.time, -1.0);
  EXPECT_EQ(flag.x, 120.0);
  EXPECT_EQ(flag.y, 48.0);
}

}  // namespace
