/*
 * Serves a millisecond time from one shared state, read either from the steady clock or from a
 * hand-driven counter.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct TimerState {
  SteadyClock::time_point start = SteadyClock::now();
  bool manual = false;
  std::int64_t manualMs = 0;
};

TimerState& state() {
  static TimerState s;
  return s;
}

}  // namespace

std::int64_t getTimer() {
  TimerState& s = state();
  if (s.manual) return s.manualMs;
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - s.start).count();
}

void setManualTimer(bool manual, std::int64_t startMs) {
  TimerState& s = state();
  // start stays untouched, so real time keeps running meanwhile: after 5000 ms in manual mode, the
  // next real reading includes them.
  s.manual = manual;
  s.manualMs = startMs;
}

void advanceTimer(std::int64_t ms) { state().manualMs += ms; }

bool isManualTimer() { return state().manual; }

}  // namespace platform
