/*
 * Checks how the shared flight profiles turn a start, a current point and a target into a height
 * and a climb angle. Codes are compared by address, so the lookup has to return the shared objects
 * themselves, not copies. A code without a profile of its own, such as 0 or 7, gives DISABLED.
 */
#include "veltmark/actor/topdown/ZChangeMode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "veltmark/actor/topdown/Vector2DTarget.h"

namespace veltmark::actor::topdown {
namespace {

TEST(ZChangeMode, CodesChooseTheSharedModes) {
  EXPECT_EQ(ZChangeMode::getZChangeModeByCode(1), &ZChangeMode::LINEAR);
  EXPECT_EQ(ZChangeMode::getZChangeModeByCode(2), &ZChangeMode::BALLISTIC);
  EXPECT_EQ(ZChangeMode::getZChangeModeByCode(0), &ZChangeMode::DISABLED);
  EXPECT_EQ(ZChangeMode::getZChangeModeByCode(7), &ZChangeMode::DISABLED);
}

TEST(ZChangeMode, BallisticArcRisesToItsHeightHalfWay) {
  const Vector2DTarget start(0, 0, 0);
  const Vector2DTarget target(10, 0, 0);
  struct Case {
    double x, z;
  };
  // The points at x = -2 and x = 12 lie outside the flight, where the arc must give 0 and not a
  // negative height.
  for (const Case c : {Case{5, 3}, Case{0, 0}, Case{10, 0}, Case{-2, 0}, Case{12, 0}}) {
    EXPECT_NEAR(ZChangeMode::BALLISTIC.calculateZ(start, Vector2DTarget(c.x, 0, 0), target), c.z, 1e-12)
        << c.x;
  }
  EXPECT_NEAR(ZChangeMode::BALLISTIC.calculateZAngle(start, start, target), 1.249, 1e-3);
  EXPECT_NEAR(ZChangeMode::BALLISTIC.calculateZAngle(start, target, target), -1.249, 1e-3);
}

TEST(ZChangeMode, LinearAndDisabledProfiles) {
  const Vector2DTarget start(0, 0, 0);
  const Vector2DTarget target(4, 0, 2);
  // The height 7 is off the line on purpose: LINEAR ignores it and gives 2 * 2 / 4 = 1, while
  // DISABLED hands it back.
  const Vector2DTarget half(2, 0, 7);
  EXPECT_DOUBLE_EQ(ZChangeMode::LINEAR.calculateZ(start, half, target), 1);
  EXPECT_DOUBLE_EQ(ZChangeMode::DISABLED.calculateZ(start, half, target), 7);
  EXPECT_EQ(ZChangeMode::DISABLED.calculateZAngle(start, half, target), 0);
}

TEST(ZChangeMode, AFlightOfLengthZeroTakesTheTargetsHeight) {
  const Vector2DTarget start(1, 1, 0);
  const Vector2DTarget target(1, 1, 4);
  // Start and target share x and y, so the share of the way flown would be 0 / 0 without a case of
  // its own.
  for (const ZChangeMode* mode : {&ZChangeMode::LINEAR, &ZChangeMode::BALLISTIC}) {
    EXPECT_EQ(mode->calculateZ(start, Vector2DTarget(1, 1, 0), target), 4) << mode->m_name;
    EXPECT_FALSE(std::isnan(mode->calculateZAngle(start, Vector2DTarget(2, 1, 0), target))) << mode->m_name;
  }
}

}  // namespace
}  // namespace veltmark::actor::topdown
