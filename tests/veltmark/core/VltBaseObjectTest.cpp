/*
 * Checks how process() turns uneven elapsed times into fixed steps. Elapsed time is added to an
 * accumulator, and customProcess() runs once for each whole period taken out of it, while the
 * lifetime grows by the steps run. Stepper records the steps and can run a hook inside them, which
 * lets the tests dispose, pause, retime or release the object in the middle of a call. A period of
 * 0 means one step that takes all the pending time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "veltmark/core/VltBaseObject.h"

namespace veltmark::core {
namespace {

class Stepper : public VltBaseObject {
 public:
  std::vector<double> steps;
  std::function<void(Stepper&)> onStep;

 protected:
  // The step is recorded before the hook runs, so a step whose hook disposes the object still
  // counts.
  void customProcess(double dt) override {
    steps.push_back(dt);
    if (onStep) onStep(*this);
  }
};

// Tests that leave processPeriod alone expect steps of this size too, so it must match the default
// period of the class.
constexpr double STEP = 1.0 / 30.0;

struct AccumulatorCase {
  const char* name;
  double period;
  std::vector<double> calls;
  std::size_t expectedSteps;
  double expectedAccumulator;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AccumulatorCase& c, std::ostream* os) { *os << c.name; }

class FixedStep : public testing::TestWithParam<AccumulatorCase> {};

TEST_P(FixedStep, AccumulatesAndSteps) {
  const AccumulatorCase& c = GetParam();
  auto object = create<Stepper>();
  object->processPeriod = c.period;
  for (double dt : c.calls) object->process(dt);
  EXPECT_EQ(object->steps.size(), c.expectedSteps);
  EXPECT_NEAR(object->get_accumulator(), c.expectedAccumulator, 1e-12);
  double sum = 0;
  for (double s : object->steps) sum += s;
  EXPECT_DOUBLE_EQ(object->get_lifetime(), sum);  // lifetime grows by exactly the steps run
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation. For the fourth small call, 4 * 0.01 = 0.04 passes 0.0333, which runs one step and
// leaves about 0.0067.
INSTANTIATE_TEST_SUITE_P(
    VltBaseObject, FixedStep,
    testing::Values(
        AccumulatorCase{"threeSmallCallsRunNoStep", STEP, {0.01, 0.01, 0.01}, 0, 0.03},
        AccumulatorCase{"fourthSmallCallRunsOne", STEP, {0.01, 0.01, 0.01, 0.01}, 1, 0.04 - STEP},
        AccumulatorCase{"oneTenthRunsThree", STEP, {0.1}, 3, 0.0},
        AccumulatorCase{"periodZeroRunsOneWhole", 0.0, {0.05}, 1, 0.0},
        AccumulatorCase{"zeroTimeRunsNothing", STEP, {0.0}, 0, 0.0},
        // A negative period would never drain the accumulator: it acts as 0.
        AccumulatorCase{"negativePeriodActsAsZero", -1.0, {0.05}, 1, 0.0},
        AccumulatorCase{"nanPeriodActsAsZero", std::numeric_limits<double>::quiet_NaN(), {0.05}, 1, 0.0},
        // Bad elapsed times are ignored, good ones around them still count.
        AccumulatorCase{"negativeDtIgnored", STEP, {-5.0, 0.02, 0.02}, 1, 0.04 - STEP},
        AccumulatorCase{
            "nanDtIgnored", STEP, {std::numeric_limits<double>::quiet_NaN(), 0.05}, 1, 0.05 - STEP},
        AccumulatorCase{"infiniteDtIgnored", STEP, {std::numeric_limits<double>::infinity()}, 0, 0.0}),
    [](const testing::TestParamInfo<AccumulatorCase>& info) { return std::string(info.param.name); });

// 0.1 is not exactly three times 1/30 in binary, so a rounding remainder is allowed, but it may
// not be negative.
TEST(VltBaseObject, OneTenthLeavesTinyRemainder) {
  auto object = create<Stepper>();
  object->process(0.1);
  ASSERT_EQ(object->steps.size(), 3u);
  EXPECT_EQ(object->steps[0], STEP);
  EXPECT_GE(object->get_accumulator(), 0.0);
  EXPECT_LT(object->get_accumulator(), 1e-15);
  EXPECT_EQ(object->get_lifetime(), 3 * STEP);
}

TEST(VltBaseObject, DisposeInAStepEndsTheCall) {
  auto object = create<Stepper>();
  object->onStep = [](Stepper& s) { s.dispose(); };
  object->process(0.1);
  EXPECT_EQ(object->steps.size(), 1u);
  EXPECT_NEAR(object->get_accumulator(), 0.1 - STEP, 1e-12);  // the rest stays pending
}

// Unlike disposal, a pause is not looked at between steps: all three steps of the running call
// happen, and the next call does nothing.
TEST(VltBaseObject, PauseInAStepLetsTheCallFinish) {
  auto object = create<Stepper>();
  object->onStep = [](Stepper& s) { s.set_paused(true); };
  object->process(0.1);
  EXPECT_EQ(object->steps.size(), 3u);
  const double lifetime = object->get_lifetime();
  const double pending = object->get_accumulator();
  object->process(0.1);  // paused: nothing, and the time is lost
  EXPECT_EQ(object->steps.size(), 3u);
  EXPECT_EQ(object->get_lifetime(), lifetime);
  EXPECT_EQ(object->get_accumulator(), pending);
}

TEST(VltBaseObject, DisposedObjectDoesNothing) {
  auto object = create<Stepper>();
  object->process(0.02);
  object->dispose();
  object->process(0.1);
  EXPECT_TRUE(object->steps.empty());
  EXPECT_NEAR(object->get_accumulator(), 0.02, 1e-15);
  EXPECT_EQ(object->get_lifetime(), 0.0);
}

// 0.06 - 0.0333 leaves 0.0267, which holds two steps of 0.01, so three steps run in all. The loop
// must read the period anew for each step.
TEST(VltBaseObject, PeriodChangedInAStepAppliesToTheNextSteps) {
  auto object = create<Stepper>();
  object->onStep = [](Stepper& s) { s.processPeriod = 0.01; };
  object->process(0.06);
  ASSERT_EQ(object->steps.size(), 3u);
  EXPECT_EQ(object->steps[0], STEP);
  EXPECT_EQ(object->steps[1], 0.01);
}

TEST(VltBaseObject, SwitchingToWholeTimeInAStepStopsTheLoop) {
  auto object = create<Stepper>();
  object->onStep = [](Stepper& s) { s.processPeriod = 0; };
  object->process(0.1);
  EXPECT_EQ(object->steps.size(), 1u);
  object->process(0.0);  // the next call hands over the rest at once
  ASSERT_EQ(object->steps.size(), 2u);
  EXPECT_NEAR(object->steps[1], 0.1 - STEP, 1e-12);
}

// The hook empties the last shared_ptr, so the call has to go through the raw pointer, which
// dangles once process() has returned.
TEST(VltBaseObject, StepDroppingLastOwnerIsSafe) {
  auto object = create<Stepper>();
  Stepper* raw = object.get();
  object->onStep = [&object](Stepper&) { object.reset(); };
  raw->process(0.1);  // the call keeps the object alive until it returns
  EXPECT_EQ(object, nullptr);
}

}  // namespace
}  // namespace veltmark::core
