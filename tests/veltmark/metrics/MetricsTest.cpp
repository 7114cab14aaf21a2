/*
 * Drives values through chains of metrics and conditions and checks what each link stores and
 * announces. Setting a metric passes the value through its update mode; if the stored value
 * changed, signalUpdated reaches the MetricConditions listening to it, and a condition whose
 * answer flips tells the LogicalConditions and UnlockConditions built on it. This runs inside
 * set_value, so tests read the result right after the call. Watchers are disposed before what they
 * watch, and two tests check that neither disposal nor plain destruction leaves a slot behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/math/ComparisionOperator.h"
#include "veltmark/math/LogicalOperator.h"
#include "veltmark/metrics/ICondition.h"
#include "veltmark/metrics/LogicalCondition.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/metrics/MetricCondition.h"
#include "veltmark/metrics/UnlockCondition.h"
#include "veltmark/metrics/UpdateMode.h"

namespace veltmark::metrics {
namespace {

using core::create;
using math::ComparisionOperator;
using math::LogicalOperator;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Counts the dispatches of a signal with one argument.
template <class Arg>
struct Counter {
  int count = 0;
  // The closure captures this, so the slot of a copied Counter would still count in the original,
  // and a Counter has to outlive the dispatches it listens to.
  signal::VltSlot<Arg> slot = signal::VltSlot<Arg>::closure([this](Arg) { ++count; });
};

// NaN is tried on both sides because a plain "a > b ? a : b" would keep it only as the second
// operand.
TEST(UpdateMode, ChooseValueTable) {
  const UpdateMode other("Max");  // not the shared instance: acts as LAST
  struct Case {
    const UpdateMode* mode;
    double current, candidate, expected;
  };
  const Case cases[] = {
      {UpdateMode::get_LAST(), 5, 3, 3},
      {UpdateMode::get_LAST(), 5, NaN, NaN},
      {UpdateMode::get_MAX(), 5, 3, 5},
      {UpdateMode::get_MAX(), 3, 5, 5},
      {UpdateMode::get_MAX(), NaN, 5, NaN},
      {UpdateMode::get_MAX(), 5, NaN, NaN},
      {UpdateMode::get_MIN(), 5, 3, 3},
      {UpdateMode::get_MIN(), 3, 5, 3},
      {UpdateMode::get_MIN(), NaN, 1, NaN},
      {UpdateMode::get_MIN(), 1, NaN, NaN},
      {&other, 5, 3, 3},
  };
  for (const Case& c : cases) {
    const double got = c.mode->chooseValue(c.current, c.candidate);
    // NaN equals nothing, itself included, so EXPECT_EQ could not confirm an expected NaN.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.mode->name << ' ' << c.current << ' ' << c.candidate;
    } else {
      EXPECT_EQ(got, c.expected) << c.mode->name << ' ' << c.current << ' ' << c.candidate;
    }
  }
  // Modes are told apart by address rather than by name, so the getter has to hand out the same
  // instance again.
  EXPECT_EQ(UpdateMode::get_MAX(), UpdateMode::get_MAX());
  EXPECT_EQ(UpdateMode::get_MIN()->name, "Min");
}

// Gives its tests metrics whose updates are logged as text, so one comparison checks both how many
// updates went out and which value each carried.
class MetricFixture : public testing::Test {
 protected:
  // The listener reads the value back from the source instead of receiving it, which shows that
  // the new value is stored before the signal goes out. It writes to the fixture's log, so the
  // fixture has to outlive the dispatches.
  std::shared_ptr<Metric> metric(const UpdateMode* mode) {
    auto m = create<Metric>("kills", mode);
    m->signalUpdated.addSlot(signal::VltSlot<Metric*, std::string>::closure([this](Metric* source,
                                                                                   std::string k) {
      const double value = source->get_value();
      // Converting NaN to int is undefined behaviour, so NaN is caught before the cast.
      dispatches.push_back(k + "=" + (std::isnan(value) ? "nan" : std::to_string(static_cast<int>(value))));
    }));
    return m;
  }
  // Shared by the metrics of one test. They are all named "kills", so entries can be told apart
  // only by value and order.
  std::vector<std::string> dispatches;
};

TEST_F(MetricFixture, UpdateModesDecideWhatIsKept) {
  auto max = metric(UpdateMode::get_MAX());
  EXPECT_EQ(max->set_value(5), 5);
  EXPECT_EQ(max->prevValue, 0);
  // The answer is what is stored, not what was offered: 3 loses to 5, and since nothing changed
  // there is no dispatch.
  EXPECT_EQ(max->set_value(3), 5);
  EXPECT_EQ(dispatches, std::vector<std::string>{"kills=5"});

  auto min = metric(UpdateMode::get_MIN());
  EXPECT_EQ(min->set_value(4), 0);  // starts at 0: positives never win
  EXPECT_EQ(min->set_value(-2), -2);
  EXPECT_EQ(min->prevValue, 0);

  // A null mode falls back to LAST.
  auto last = metric(nullptr);
  EXPECT_EQ(last->get_updateMode(), UpdateMode::get_LAST());
  last->set_value(7);
  last->set_value(7);
  // Six calls gave three dispatches: the refused 3 and 4 and the repeated 7 left no entry.
  EXPECT_EQ(dispatches, (std::vector<std::string>{"kills=5", "kills=-2", "kills=7"}));
  for (const auto& m : {max, min, last}) m->dispose();
}

// A change is found by comparing old and new for inequality, and NaN is unequal even to itself, so
// storing NaN over NaN announces again.
TEST_F(MetricFixture, NaNIsAChangeEveryTime) {
  auto last = metric(UpdateMode::get_LAST());
  last->set_value(7);
  EXPECT_TRUE(std::isnan(last->set_value(NaN)));
  EXPECT_EQ(last->prevValue, 7);
  last->set_value(NaN);
  EXPECT_TRUE(std::isnan(last->prevValue));
  // One for 7, one for the first NaN and one for the second.
  EXPECT_EQ(dispatches.size(), 3u);

  // A MAX metric holding NaN keeps it, and keeping NaN is a change too.
  auto max = metric(UpdateMode::get_MAX());
  max->set_value(NaN);
  max->set_value(10);
  EXPECT_TRUE(std::isnan(max->get_value()));
  // Two more: NaN replacing 0, then the offer of 10, which leaves NaN in place.
  EXPECT_EQ(dispatches.size(), 5u);
  last->dispose();
  max->dispose();
}

TEST_F(MetricFixture, ForceUpdateAndReset) {
  auto m = metric(UpdateMode::get_LAST());
  m->set_value(3);
  // Announces the unchanged value and also moves it into prevValue, which set_value(3) had left at
  // 0.
  m->forceUpdate();
  EXPECT_EQ(m->prevValue, 3);
  EXPECT_EQ(dispatches.size(), 2u);
  m->reset();
  EXPECT_EQ(m->get_value(), 0);
  EXPECT_EQ(m->prevValue, 0);
  // The reset cleared both values without telling listeners; the change of mode below is silent
  // too.
  EXPECT_EQ(dispatches.size(), 2u);
  EXPECT_EQ(m->set_updateMode(UpdateMode::get_MIN()), UpdateMode::get_MIN());
  EXPECT_EQ(dispatches.size(), 2u);
  m->dispose();
  EXPECT_TRUE(m->signalUpdated.isDisposed());
  EXPECT_EQ(m->set_value(9), 0);  // MIN at 0 keeps 0; nothing to tell
}

TEST(MetricCondition, FlipsOnceAtTheConstant) {
  auto metric = create<Metric>("kills");
  auto condition = create<MetricCondition>(metric, ComparisionOperator::get_GREATER_OR_EQUAL(), 10);
  Counter<ICondition*> updates;
  condition->signalUpdated.addSlot(updates.slot);
  std::vector<bool> seen;
  // 10 meets the constant and 12 stays above it, so four updates of the metric cause a single flip
  // and one dispatch.
  for (double v : {4.0, 9.0, 10.0, 12.0}) {
    metric->set_value(v);
    seen.push_back(condition->fulfilled);
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(updates.count, 1);

  // A silent reset of the metric leaves the condition as it was.
  metric->reset();
  EXPECT_TRUE(condition->fulfilled);
  // The next real update makes the condition look again: 1 >= 10 fails, which is the second flip.
  metric->set_value(1);
  EXPECT_FALSE(condition->fulfilled);
  EXPECT_EQ(updates.count, 2);
  // NaN fails every comparison but "not equal".
  auto notEqual = create<MetricCondition>(metric, ComparisionOperator::get_NOT_EQUAL(), 1);
  // The metric stood at 1, so notEqual started out false and NaN is what makes it true.
  metric->set_value(NaN);
  EXPECT_TRUE(notEqual->fulfilled);
  EXPECT_FALSE(condition->fulfilled);
  notEqual->dispose();
  condition->dispose();
  metric->dispose();
}

TEST(MetricCondition, EvaluatesAtConstruction) {
  auto metric = create<Metric>("rank");
  // Set before the condition exists, so no signal can bring it the value; a true answer has to
  // come from its constructor.
  metric->set_value(3);
  auto condition = create<MetricCondition>(metric, ComparisionOperator::get_EQUAL(), 3);
  EXPECT_TRUE(condition->fulfilled);
  metric->forceUpdate();  // re-evaluates, still true: no dispatch
  condition->dispose();
  metric->dispose();
}

TEST(LogicalCondition, EmptyFoldsAndOrOverTwo) {
  auto emptyAnd =
      create<LogicalCondition>(LogicalOperator::get_AND(), std::vector<std::shared_ptr<ICondition>>{});
  auto emptyOr =
      create<LogicalCondition>(LogicalOperator::get_OR(), std::vector<std::shared_ptr<ICondition>>{});
  // With no operands the fold answers its neutral value: true for AND, false for OR.
  EXPECT_TRUE(emptyAnd->fulfilled);
  EXPECT_FALSE(emptyOr->fulfilled);

  auto a = create<Metric>("a");
  auto b = create<Metric>("b");
  auto aBig = create<MetricCondition>(a, ComparisionOperator::get_GREATER(), 5);
  auto bBig = create<MetricCondition>(b, ComparisionOperator::get_GREATER(), 5);
  auto either = create<LogicalCondition>(LogicalOperator::get_OR(),
                                         std::vector<std::shared_ptr<ICondition>>{aBig, bBig});
  auto both = create<LogicalCondition>(LogicalOperator::get_AND(),
                                       std::vector<std::shared_ptr<ICondition>>{aBig, bBig});
  Counter<ICondition*> eitherUpdates;
  either->signalUpdated.addSlot(eitherUpdates.slot);
  a->set_value(6);
  EXPECT_TRUE(either->fulfilled);
  EXPECT_FALSE(both->fulfilled);
  b->set_value(6);
  EXPECT_TRUE(both->fulfilled);
  // b alone still carries the OR, so either does not flip and stays silent, while both falls back
  // to false.
  a->set_value(0);
  EXPECT_TRUE(either->fulfilled);
  EXPECT_FALSE(both->fulfilled);
  b->set_value(0);
  EXPECT_FALSE(either->fulfilled);
  // One flip up when a became 6 and one down when b became 0; the two steps between left the
  // answer of either alone.
  EXPECT_EQ(eitherUpdates.count, 2);
  for (const std::shared_ptr<core::VltDisposableObject>& o :
       std::vector<std::shared_ptr<core::VltDisposableObject>>{emptyAnd, emptyOr, both, either, bBig, aBig, b,
                                                               a}) {
    o->dispose();
  }
}

TEST(UnlockCondition, UnlocksOnceAndAnnouncesUnlockedFirst) {
  auto metric = create<Metric>("trees");
  metric->set_value(50);
  auto holds = create<MetricCondition>(metric, ComparisionOperator::get_GREATER_OR_EQUAL(), 50);
  auto latch = create<UnlockCondition>(holds);
  std::vector<std::string> order;
  latch->signalUnlocked.addSlot(
      signal::VltSlot<UnlockCondition*>::closure([&](UnlockCondition*) { order.push_back("unlocked"); }));
  latch->signalUpdated.addSlot(
      signal::VltSlot<ICondition*>::closure([&](ICondition*) { order.push_back("updated"); }));
  EXPECT_FALSE(latch->fulfilled);  // construction does not evaluate
  latch->verify();
  EXPECT_TRUE(latch->fulfilled);
  // Verifying or unlocking an open latch does nothing, so the log keeps its first two entries.
  latch->verify();
  latch->unlock();
  EXPECT_EQ(order, (std::vector<std::string>{"unlocked", "updated"}));

  // Stays unlocked when the condition stops holding.
  metric->set_value(0);
  EXPECT_TRUE(latch->fulfilled);
  latch->reset();
  // Locking announces "updated" but not "unlocked", which makes the third entry.
  EXPECT_EQ(order.back(), "updated");
  EXPECT_EQ(order.size(), 3u);
  latch->reset();  // already locked: nothing
  EXPECT_EQ(order.size(), 3u);
  metric->set_value(60);  // the watched condition flips: unlocks again
  EXPECT_TRUE(latch->fulfilled);
  // Unlocking again adds the pair "unlocked", "updated" to the three entries before it.
  EXPECT_EQ(order.size(), 5u);
  latch->dispose();
  holds->dispose();
  metric->dispose();
}

TEST(UnlockCondition, ManualVerifyAndSilentUnlock) {
  auto metric = create<Metric>("chapters");
  auto holds = create<MetricCondition>(metric, ComparisionOperator::get_GREATER(), 0);
  // With true as the second argument the latch does not react when holds flips; the test has to
  // call verify itself.
  auto manual = create<UnlockCondition>(holds, true);
  Counter<UnlockCondition*> unlocks;
  manual->signalUnlocked.addSlot(unlocks.slot);
  metric->set_value(1);
  EXPECT_FALSE(manual->fulfilled);
  manual->verify();
  EXPECT_TRUE(manual->fulfilled);
  EXPECT_EQ(unlocks.count, 1);

  auto silent = create<UnlockCondition>(holds);
  Counter<ICondition*> silentUpdates;
  silent->signalUpdated.addSlot(silentUpdates.slot);
  // Opens the latch without a dispatch, and the later unlock does not make up for it because the
  // latch is already open.
  silent->unlockSilent();
  EXPECT_TRUE(silent->fulfilled);
  silent->unlock();  // already unlocked
  EXPECT_EQ(silentUpdates.count, 0);
  silent->dispose();
  manual->dispose();
  holds->dispose();
  metric->dispose();
}

TEST(Conditions, DisposedConditionsAreNeverCalled) {
  auto metric = create<Metric>("kills");
  auto condition = create<MetricCondition>(metric, ComparisionOperator::get_GREATER(), 1);
  auto logical = create<LogicalCondition>(LogicalOperator::get_AND(),
                                          std::vector<std::shared_ptr<ICondition>>{condition});
  auto latch = create<UnlockCondition>(condition);
  logical->dispose();
  latch->dispose();
  // Both logical and latch listened here, so each has to have removed its own slot.
  EXPECT_EQ(condition->signalUpdated.numSlots(), 0u);
  // The condition flips; the disposed ones, having dropped their operands,
  // would otherwise fold nothing into "true" or unlock.
  metric->set_value(5);
  EXPECT_TRUE(condition->fulfilled);
  EXPECT_FALSE(logical->fulfilled);
  EXPECT_FALSE(latch->fulfilled);
  condition->dispose();
  EXPECT_EQ(metric->signalUpdated.numSlots(), 0u);
  metric->set_value(0);
  // The metric is now 0, which fails "> 1", yet the condition keeps its last answer because
  // nothing calls it any more.
  EXPECT_TRUE(condition->fulfilled);
  metric->dispose();
}

TEST(Conditions, DroppedWithoutDisposeTheyUnsubscribe) {
  auto metric = create<Metric>("kills");
  {
    auto condition = create<MetricCondition>(metric, ComparisionOperator::get_GREATER(), 1);
    auto latch = create<UnlockCondition>(condition);
    auto logical = create<LogicalCondition>(LogicalOperator::get_OR(),
                                            std::vector<std::shared_ptr<ICondition>>{condition});
  }
  // Leaving the block dropped the last owners of all three conditions. A slot that outlived them
  // would still be counted here and be met by the next set_value.
  EXPECT_EQ(metric->signalUpdated.numSlots(), 0u);
  metric->set_value(5);
  metric->dispose();
}

TEST(Conditions, ChainPropagatesDepthFirstBeforeSetValueReturns) {
  auto kills = create<Metric>("kills");
  auto trees = create<Metric>("trees");
  auto killsDone = create<MetricCondition>(kills, ComparisionOperator::get_GREATER_OR_EQUAL(), 10);
  auto treesDone = create<MetricCondition>(trees, ComparisionOperator::get_GREATER_OR_EQUAL(), 3);
  auto all = create<LogicalCondition>(LogicalOperator::get_AND(),
                                      std::vector<std::shared_ptr<ICondition>>{killsDone, treesDone});
  auto badge = create<UnlockCondition>(all);
  Counter<UnlockCondition*> unlocked;
  badge->signalUnlocked.addSlot(unlocked.slot);
  trees->set_value(3);
  // The AND still waits for kills, which stands at 0.
  EXPECT_EQ(unlocked.count, 0);
  kills->set_value(10);
  // Nothing runs between the call and this check, so the whole path from kills through killsDone
  // and all to badge has finished inside set_value.
  EXPECT_EQ(unlocked.count, 1);
  kills->set_value(0);
  kills->set_value(20);
  // The AND fell at 0 and rose again at 20, but a latch that is already open does not announce a
  // second unlock.
  EXPECT_EQ(unlocked.count, 1);
  for (const std::shared_ptr<core::VltDisposableObject>& o :
       std::vector<std::shared_ptr<core::VltDisposableObject>>{badge, all, treesDone, killsDone, trees,
                                                               kills}) {
    o->dispose();
  }
}

}  // namespace
}  // namespace veltmark::metrics
