/*
 * Checks the easing curves and the Transition that wraps one of them. A curve takes the time, the
 * start value, the change and the duration, in that order, so its end is start plus change.
 * Transition is built from a start value, an end value and seconds instead; it stores the change
 * and milliseconds, and calc evaluates the curve with them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "veltmark/tween/Transition.h"

namespace veltmark::tween {
namespace {

using Easing = Transition::EasingFunction;

TEST(Transition, EveryCurveAtStartMiddleAndEnd) {
  struct Case {
    const char* name;
    Easing f;
    double middle;  // value at t = d/2 for b = 0, c = 1
  };
  const Case cases[] = {
      {"linear", &Transition::linear, 0.5},
      {"sineIn", &Transition::sineIn, 1 - std::sqrt(0.5)},
      {"sineOut", &Transition::sineOut, std::sqrt(0.5)},
      {"sineInAndOut", &Transition::sineInAndOut, 0.5},
      {"quadIn", &Transition::quadIn, 0.25},
      {"quadOut", &Transition::quadOut, 0.75},
      {"quadInAndOut", &Transition::quadInAndOut, 0.5},
      {"cubicIn", &Transition::cubicIn, 0.125},
      {"cubicOut", &Transition::cubicOut, 0.875},
      {"cubicInAndOut", &Transition::cubicInAndOut, 0.5},
      {"quartIn", &Transition::quartIn, 0.0625},
      {"quartOut", &Transition::quartOut, 0.9375},
      {"quartInAndOut", &Transition::quartInAndOut, 0.5},
      {"quintIn", &Transition::quintIn, 0.03125},
      {"quintOut", &Transition::quintOut, 0.96875},
      {"quintInAndOut", &Transition::quintInAndOut, 0.5},
      {"expoIn", &Transition::expoIn, 0.03125},
      {"expoOut", &Transition::expoOut, 0.96875},
      {"expoInAndOut", &Transition::expoInAndOut, 0.5},
      {"backIn", &Transition::backIn, -0.0876975},
      {"backOut", &Transition::backOut, 1.0876975},
      {"backInAndOut", &Transition::backInAndOut, 0.5},
      {"bounce", &Transition::bounce, 0.765625},
      {"elasticIn", &Transition::elasticIn, 0},  // 2^-5 sin(-3 pi)
      {"elasticOut", &Transition::elasticOut, 1},
      {"elasticInAndOut", &Transition::elasticInAndOut, 0.5},
  };
  ASSERT_EQ(std::size(cases), 26u);
  // Start and change are non-zero so that a curve that drops either is caught: quadIn must give 10
  // + 100 * 0.25 = 35. The duration matters to the elastic curves, whose period is fixed at 400,
  // so their middle values in the table belong to 1000 and not to every duration.
  const double b = 10, c = 100, d = 1000;
  for (const Case& e : cases) {
    EXPECT_NEAR(e.f(0, b, c, d), b, 1e-9) << e.name;
    EXPECT_NEAR(e.f(d / 2, b, c, d), b + c * e.middle, 1e-9) << e.name;
    EXPECT_NEAR(e.f(d, b, c, d), b + c, 1e-9) << e.name;
    // An empty duration is already at its end.
    EXPECT_EQ(e.f(0, b, c, 0), b + c) << e.name;
    EXPECT_EQ(e.f(5, b, c, 0), b + c) << e.name;
  }
}

TEST(Transition, WorkedValuesAndExactEnds) {
  EXPECT_EQ(Transition::linear(250, 10, 20, 1000), 15);
  EXPECT_EQ(Transition::quadIn(500, 0, 100, 1000), 25);
  EXPECT_EQ(Transition::quadOut(500, 0, 100, 1000), 75);
  // The power alone would give 3 + 7 * 2^-10 at time 0, so the exact 3 needs a case of its own.
  // The next line shows the jump: just after 0 the curve is already at 1024 * 2^-10 = 1.
  EXPECT_EQ(Transition::expoIn(0, 3, 7, 1000), 3);
  EXPECT_NEAR(Transition::expoIn(1e-9, 0, 1024, 1000), 1, 1e-9);
  EXPECT_EQ(Transition::expoOut(1000, 3, 7, 1000), 10);
  EXPECT_EQ(Transition::expoInAndOut(0, 3, 7, 1000), 3);
  EXPECT_EQ(Transition::expoInAndOut(1000, 3, 7, 1000), 10);
  EXPECT_EQ(Transition::bounce(1000, 3, 7, 1000), 10);
  // The swing crosses the end value at 100, a quarter of the period, and again after each half
  // period, hence also at 500 and 900 below.
  EXPECT_EQ(Transition::elasticOut(100, 0, 100, 1000), 100);
  EXPECT_GT(Transition::backOut(800, 0, 100, 1000), 100);  // overshoots before settling
  // The elastic curves swing with a period of 400 whatever the duration.
  EXPECT_NEAR(Transition::elasticOut(500, 0, 100, 3000), 100, 1e-9);
  EXPECT_NEAR(Transition::elasticOut(900, 0, 100, 7000), 100, 1e-9);
}

TEST(Transition, ConstructionCalcAndCopies) {
  const Transition empty;
  EXPECT_EQ(empty.calc(0), 0);
  EXPECT_EQ(empty.calc(1234), 0);
  const Transition noEasing(nullptr, 5, 9, 2);
  // Without a curve calc gives 0, not the start value 5.
  EXPECT_EQ(noEasing.calc(1000), 0);

  const Transition t(&Transition::linear, 5, 2, 1.5);
  EXPECT_EQ(t.x0, 5);
  EXPECT_EQ(t.dx, -3);
  EXPECT_EQ(t.mscDuration, 1500);
  EXPECT_EQ(t.calc(750), 3.5);
  // A transition of duration 0 answers its end value.
  EXPECT_EQ(Transition(&Transition::linear, 5, 9, 0).calc(0), 9);

  Transition copy(&Transition::quadIn, 1, 1, 1);
  t.copyTo(copy);
  EXPECT_EQ(copy.calc(300), t.calc(300));
  EXPECT_EQ(copy.mscDuration, 1500);
  copy.copyFrom(noEasing);
  // copyFrom takes the missing curve along, so calc falls back to 0 although dx is 9 - 5 = 4.
  EXPECT_EQ(copy.calc(1000), 0);
  EXPECT_EQ(copy.dx, 4);

  EXPECT_EQ(Transition::BACK_OVERSHOOT, 1.70158);
  EXPECT_EQ(Transition::ELASTIC_PERIOD, 400);
  // NaN is unequal to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(Transition::ELASTIC_AMPLITUDE));
}

}  // namespace
}  // namespace veltmark::tween
