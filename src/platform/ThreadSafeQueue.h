#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

// A queue shared by threads: any number of writers and readers, each message
// taken exactly once, in the order it was pushed.
template <typename T>
class ThreadSafeQueue {
 public:
  void push(T value) {
    {
      std::lock_guard lock(m_mutex);
      m_items.push_back(std::move(value));
    }
    m_ready.notify_one();
  }

  // Waits until a message is there.
  T take() {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_items.empty(); });
    T value = std::move(m_items.front());
    m_items.pop_front();
    return value;
  }

  // Answers at once: the next message, or nothing when the queue is empty.
  std::optional<T> tryTake() {
    std::lock_guard lock(m_mutex);
    if (m_items.empty()) return std::nullopt;
    std::optional<T> value(std::move(m_items.front()));
    m_items.pop_front();
    return value;
  }

  std::size_t size() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<T> m_items;
};

}  // namespace platform
