#include "platform/Timer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Clock.h"

namespace platform {
namespace {

// The registries outlive every static that may hold a timer: they are never
// destroyed.
std::vector<Timer*>& runningTimers() {
  static auto* timers = new std::vector<Timer*>;
  return *timers;
}

struct PollListener {
  int id;
  std::function<void()> fn;
};

std::vector<PollListener>& pollListeners() {
  static auto* listeners = new std::vector<PollListener>;
  return *listeners;
}

}  // namespace

Timer::Timer(double delayMs, Callback onTick) : m_delayMs(delayMs), m_onTick(std::move(onTick)) {}

Timer::~Timer() { stop(); }

void Timer::start() {
  if (m_running) return;
  m_running = true;
  m_nextMs = static_cast<double>(getTimer()) + m_delayMs;
  runningTimers().push_back(this);
}

void Timer::stop() {
  if (!m_running) return;
  m_running = false;
  auto& timers = runningTimers();
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::poll(std::int64_t nowMs) {
  if (!m_running || static_cast<double>(nowMs) < m_nextMs) return;
  m_nextMs = static_cast<double>(nowMs) + m_delayMs;
  if (m_onTick) m_onTick();
}

void pollTimers() {
  const std::int64_t now = getTimer();
  // A callback may start or stop timers: walk a copy, skipping the stopped.
  const std::vector<Timer*> timers = runningTimers();
  for (Timer* timer : timers) {
    const auto& live = runningTimers();
    if (std::find(live.begin(), live.end(), timer) != live.end()) timer->poll(now);
  }
  const std::vector<PollListener> listeners = pollListeners();
  for (const PollListener& listener : listeners) {
    const auto& live = pollListeners();
    const bool present =
        std::any_of(live.begin(), live.end(), [&](const PollListener& l) { return l.id == listener.id; });
    if (present) listener.fn();
  }
}

int addPollListener(std::function<void()> listener) {
  static int nextId = 0;
  const int id = ++nextId;
  pollListeners().push_back({id, std::move(listener)});
  return id;
}

void removePollListener(int id) {
  auto& listeners = pollListeners();
  listeners.erase(
      std::remove_if(listeners.begin(), listeners.end(), [id](const PollListener& l) { return l.id == id; }),
      listeners.end());
}

}  // namespace platform
