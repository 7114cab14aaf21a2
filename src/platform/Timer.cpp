#include "platform/Timer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Clock.h"

namespace platform {
namespace {

// A registry that pollTimers walks in place, without a copy: a walk goes by
// index over the entries that were there when it began, and removing an
// entry moves every running walk's position and end with it, so no entry is
// skipped because another one left and an entry removed mid-walk is never
// reached. Entries added during a walk wait for the next poll.
template <class Entry>
struct Registry {
  struct Walk {
    std::size_t position = 0;
    std::size_t end = 0;
  };

  // Calls visit(entry) for each entry, in order.
  template <class Visit>
  void walk(Visit visit) {
    Walk walk{0, entries.size()};
    walks.push_back(&walk);
    struct Guard {
      std::vector<Walk*>& walks;
      Walk* walk;
      ~Guard() { walks.erase(std::find(walks.begin(), walks.end(), walk)); }
    } guard{walks, &walk};
    while (walk.position < walk.end) visit(entries[walk.position++]);
  }

  void eraseAt(std::size_t index) {
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    for (Walk* walk : walks) {
      if (walk->position > index) --walk->position;
      if (walk->end > index) --walk->end;
    }
  }

  std::vector<Entry> entries;
  // The walks under way, innermost last (a callback may poll again).
  std::vector<Walk*> walks;
};

struct PollListener {
  int id;
  std::function<void()> fn;
};

// The registries outlive every static that may hold a timer: they are never
// destroyed.
Registry<Timer*>& runningTimers() {
  static auto* timers = new Registry<Timer*>;
  return *timers;
}

// Shared, so that a poll holds the listener it calls (which may remove
// itself) for the price of a count rather than a copy of its function.
Registry<std::shared_ptr<const PollListener>>& pollListeners() {
  static auto* listeners = new Registry<std::shared_ptr<const PollListener>>;
  return *listeners;
}

}  // namespace

Timer::Timer(double delayMs, Callback onTick) : m_delayMs(delayMs), m_onTick(std::move(onTick)) {}

Timer::~Timer() { stop(); }

void Timer::start() {
  if (m_running) return;
  m_running = true;
  m_nextMs = static_cast<double>(getTimer()) + m_delayMs;
  runningTimers().entries.push_back(this);
}

void Timer::stop() {
  if (!m_running) return;
  m_running = false;
  auto& timers = runningTimers();
  const auto at = std::find(timers.entries.begin(), timers.entries.end(), this);
  if (at != timers.entries.end()) timers.eraseAt(static_cast<std::size_t>(at - timers.entries.begin()));
}

void Timer::poll(std::int64_t nowMs) {
  if (!m_running || static_cast<double>(nowMs) < m_nextMs) return;
  m_nextMs = static_cast<double>(nowMs) + m_delayMs;
  if (m_onTick) m_onTick();
}

void pollTimers() {
  const std::int64_t now = getTimer();
  // A callback may start, stop or destroy timers, its own included: the walk
  // reads each entry before the call and never touches it again.
  runningTimers().walk([now](Timer* timer) { timer->poll(now); });
  pollListeners().walk([](std::shared_ptr<const PollListener> listener) { listener->fn(); });
}

int addPollListener(std::function<void()> listener) {
  static int nextId = 0;
  const int id = ++nextId;
  pollListeners().entries.push_back(
      std::make_shared<const PollListener>(PollListener{id, std::move(listener)}));
  return id;
}

void removePollListener(int id) {
  auto& listeners = pollListeners();
  for (std::size_t i = listeners.entries.size(); i-- > 0;) {
    if (listeners.entries[i]->id == id) listeners.eraseAt(i);
  }
}

}  // namespace platform
