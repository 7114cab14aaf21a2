#pragma once

#include <cstdint>

namespace platform {

// The framework's millisecond timer: milliseconds since the program started.
// Tests switch to a manual clock and drive it themselves.
std::int64_t getTimer();

// While manual, getTimer answers only what advanceTimer has added; switching
// back to the real clock continues from real time.
void setManualTimer(bool manual, std::int64_t startMs = 0);
void advanceTimer(std::int64_t ms);
bool isManualTimer();

// Switches to a manual clock for one scope and back afterwards.
class ManualTimerScope {
 public:
  explicit ManualTimerScope(std::int64_t startMs = 0) { setManualTimer(true, startMs); }
  ~ManualTimerScope() { setManualTimer(false); }
  ManualTimerScope(const ManualTimerScope&) = delete;
  ManualTimerScope& operator=(const ManualTimerScope&) = delete;
};

}  // namespace platform
