#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// A repeating timer of the framework, on the millisecond clock (getTimer).
// Timers do not run by themselves: the stage polls them once per frame
// (pollTimers), so their callbacks run on the main thread between frames.
class Timer {
 public:
  using Callback = std::function<void()>;

  Timer(double delayMs, Callback onTick);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  bool running() const { return m_running; }
  double delay() const { return m_delayMs; }

  // Called by pollTimers: fires once when the period has passed. A poll that
  // comes late fires once, not once per missed period.
  void poll(std::int64_t nowMs);

 private:
  double m_delayMs;
  Callback m_onTick;
  bool m_running = false;
  double m_nextMs = 0;
};

// Fires every due timer, then runs every poll listener (things that must run
// each time the framework polls its timers, such as asset delivery).
void pollTimers();

// Answers an id for removePollListener.
int addPollListener(std::function<void()> listener);
// The game's one listener stays for the run; tests remove theirs to stay apart.
void removePollListener(int id);

}  // namespace platform
