#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "veltmark/signal/VltSignal.h"

namespace veltmark::signal {
namespace {

struct Listener {
  std::vector<int>* log;
  int id;
  void onEvent(int value) { log->push_back(id * 100 + value); }
  void onOther(int value) { log->push_back(-(id * 100 + value)); }
};

std::vector<int> g_freeLog;
void freeListener(int value) { g_freeLog.push_back(value); }

TEST(VltSlotList, EqualListenersAreStoredOnce) {
  std::vector<int> log;
  Listener a{&log, 1};
  Listener b{&log, 2};
  VltSignal1<int> signal;
  signal.addSlot(&a, &Listener::onEvent);
  signal.addSlot(&a, &Listener::onEvent);
  signal.addSlot(&a, &Listener::onOther);  // another method of the same object
  signal.addSlot(&b, &Listener::onEvent);  // the same method of another object
  signal.addSlot(&freeListener);
  signal.addSlot(&freeListener);
  EXPECT_EQ(signal.numSlots(), 4u);

  g_freeLog.clear();
  signal.dispatch(7);
  EXPECT_EQ(log, (std::vector<int>{107, -107, 207}));
  EXPECT_EQ(g_freeLog, std::vector<int>{7});

  signal.removeSlot(&a, &Listener::onEvent);
  EXPECT_FALSE(signal.hasSlot(&a, &Listener::onEvent));
  EXPECT_TRUE(signal.hasSlot(&a, &Listener::onOther));
  signal.removeSlot(&freeListener);
  signal.removeSlot(&freeListener);  // not there any more: nothing changes
  EXPECT_EQ(signal.numSlots(), 2u);
}

TEST(VltSlotList, ClosureSlotsAreEqualOnlyToTheirCopies) {
  int calls = 0;
  VltSignal0 signal;
  auto slot = VltSlot<>::closure([&] { ++calls; });
  auto twin = VltSlot<>::closure([&] { ++calls; });
  signal.addSlot(slot);
  signal.addSlot(slot);
  signal.addSlot(twin);
  signal.dispatch();
  EXPECT_EQ(calls, 2);
  signal.removeSlot(slot);
  EXPECT_FALSE(signal.hasSlot(slot));
  EXPECT_TRUE(signal.hasSlot(twin));
}

TEST(VltSlotList, NullListenerIsRefused) {
  VltSignal1<int> signal;
  void (*nothing)(int) = nullptr;
  EXPECT_THROW(signal.addSlot(VltSlot<int>(nothing)), std::invalid_argument);
  EXPECT_THROW(signal.addSlot(VltSlot<int>()), std::invalid_argument);
  Listener* noObject = nullptr;
  EXPECT_THROW(signal.addSlot(noObject, &Listener::onEvent), std::invalid_argument);
  EXPECT_EQ(signal.numSlots(), 0u);
}

TEST(VltSlotList, DisposedListIsEmptyForGood) {
  std::vector<int> log;
  Listener a{&log, 1};
  VltSignal1<int> signal;
  signal.addSlot(&a, &Listener::onEvent);
  signal.dispose();
  EXPECT_TRUE(signal.isDisposed());
  EXPECT_FALSE(signal.hasSlot(&a, &Listener::onEvent));
  signal.addSlot(&a, &Listener::onEvent);
  signal.removeSlot(&a, &Listener::onEvent);
  signal.removeAllSlots();
  signal.dispatch(1);
  EXPECT_EQ(signal.numSlots(), 0u);
  EXPECT_TRUE(log.empty());
}

// Re-entrant dispatch: listeners named A, B, C... that act on their own
// signal while it dispatches. Each case lists what each listener does on its
// first call, the calls expected in the first dispatch, and in the second.
enum class Act { None, RemoveSelf, RemoveSelfAndReadd, AddD, RemoveNext, RemoveAll, DisposeList };

struct ReentryCase {
  const char* name;
  std::vector<Act> acts;  // one per initial listener
  std::string first;
  std::string second;
};

void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

class ReentrantDispatch : public testing::TestWithParam<ReentryCase> {};

TEST_P(ReentrantDispatch, CallsTheRightListeners) {
  const ReentryCase& c = GetParam();
  VltSignal0 signal;
  std::string calls;
  std::vector<VltSlot<>> slots;
  std::vector<bool> acted(c.acts.size() + 1, false);
  VltSlot<> d = VltSlot<>::closure([&] { calls += 'D'; });
  for (std::size_t i = 0; i < c.acts.size(); ++i) {
    slots.push_back(VltSlot<>::closure([&, i] {
      calls += static_cast<char>('A' + i);
      if (acted[i]) return;
      acted[i] = true;
      switch (c.acts[i]) {
        case Act::None:
          break;
        case Act::RemoveSelf:
          signal.removeSlot(slots[i]);
          break;
        case Act::RemoveSelfAndReadd:
          signal.removeSlot(slots[i]);
          signal.addSlot(slots[i]);
          break;
        case Act::AddD:
          signal.addSlot(d);
          break;
        case Act::RemoveNext:
          signal.removeSlot(slots[i + 1]);
          break;
        case Act::RemoveAll:
          signal.removeAllSlots();
          break;
        case Act::DisposeList:
          signal.dispose();
          break;
      }
    }));
  }
  for (auto& s : slots) signal.addSlot(s);
  signal.dispatch();
  EXPECT_EQ(calls, c.first);
  calls.clear();
  signal.dispatch();
  EXPECT_EQ(calls, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    VltSignal, ReentrantDispatch,
    testing::Values(
        ReentryCase{"plain", {Act::None, Act::None, Act::None}, "ABC", "ABC"},
        // A leaving must not make B be passed over.
        ReentryCase{"selfRemovalDoesNotSkipNext", {Act::RemoveSelf, Act::None, Act::None}, "ABC", "BC"},
        ReentryCase{"lastRemovesItself", {Act::None, Act::None, Act::RemoveSelf}, "ABC", "AB"},
        ReentryCase{"addedDuringDispatchIsCalled", {Act::AddD, Act::None}, "ABD", "ABD"},
        // Re-added at the end, so A runs again in the same dispatch.
        ReentryCase{"removeAndReadd", {Act::RemoveSelfAndReadd, Act::None, Act::None}, "ABCA", "BCA"},
        ReentryCase{"removedBeforeReachedIsNotCalled", {Act::RemoveNext, Act::None, Act::None}, "AC", "AC"},
        // The dispatch finishes the array it started; the next one calls nobody.
        ReentryCase{"removeAllFinishesCurrentDispatch", {Act::RemoveAll, Act::None, Act::None}, "ABC", ""},
        ReentryCase{"disposeFinishesCurrentDispatch", {Act::None, Act::DisposeList, Act::None}, "ABC", ""}),
    [](const testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });

TEST(VltSignal, NestedDispatchKeepsBothPositions) {
  VltSignal0 signal;
  std::string calls;
  int depth = 0;
  VltSlot<> a, b, c;
  a = VltSlot<>::closure([&] {
    calls += 'A';
    if (depth++ == 0) {
      signal.dispatch();  // inner dispatch: A (no recursion), then B removes itself, C
    }
  });
  b = VltSlot<>::closure([&] {
    calls += 'B';
    signal.removeSlot(b);
  });
  c = VltSlot<>::closure([&] { calls += 'C'; });
  signal.addSlot(a);
  signal.addSlot(b);
  signal.addSlot(c);
  signal.dispatch();
  // Outer: A (inner: A B C), then B is gone, so the outer goes on with C.
  EXPECT_EQ(calls, "AABCC");
}

TEST(VltSignal, SignalDestroyedByItsListenerFinishesSafely) {
  auto signal = std::make_unique<VltSignal1<int>>();
  std::string calls;
  signal->addSlot(VltSlot<int>::closure([&](int) {
    calls += 'A';
    signal.reset();
  }));
  signal->addSlot(VltSlot<int>::closure([&](int) { calls += 'B'; }));
  signal->dispatch(1);
  EXPECT_EQ(calls, "AB");
}

TEST(VltSignal, PassesFourArguments) {
  VltSignal4<int, double, std::string, bool> signal;
  std::string seen;
  signal.addSlot(
      VltSlot<int, double, std::string, bool>::closure([&](int i, double d, std::string s, bool b) {
        seen = std::to_string(i) + "/" + std::to_string(d) + "/" + s + (b ? "/t" : "/f");
      }));
  signal.dispatch(3, 0.5, "x", true);
  EXPECT_EQ(seen, "3/0.500000/x/t");
}

struct Tracked : std::enable_shared_from_this<Tracked> {
  int calls = 0;
  void onEvent() { ++calls; }
};

TEST(VltSignal, DestroyedSharedListenerIsPassedOver) {
  VltSignal0 signal;
  auto listener = std::make_shared<Tracked>();
  signal.addSlot(listener, &Tracked::onEvent);
  signal.dispatch();
  EXPECT_EQ(listener->calls, 1);
  std::weak_ptr<Tracked> weak = listener;
  listener.reset();
  EXPECT_TRUE(weak.expired());  // the signal does not keep its listener alive
  signal.dispatch();            // and does not call it once it is gone
}

}  // namespace
}  // namespace veltmark::signal
