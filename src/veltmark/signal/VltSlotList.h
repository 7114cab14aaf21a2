#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "veltmark/signal/VltSlot.h"

namespace veltmark::signal {

// The ordered list of listeners of one signal. A list never holds two equal
// listeners. A dispatch walks the live list by index, so listeners added
// during it are called in it; removing an entry moves every running
// dispatch's position with it, so no listener is skipped because another one
// left. removeAllSlots and dispose during a dispatch give the list a new
// array (or none); the dispatch finishes the array it started.
template <class... Args>
class VltSlotList {
 public:
  using Slot = VltSlot<Args...>;

  VltSlotList() : m_slots(std::make_shared<Array>()) {}
  VltSlotList(const VltSlotList&) = delete;
  VltSlotList& operator=(const VltSlotList&) = delete;
  ~VltSlotList() = default;

  // Refuses a null listener at once: it could only fail later, mid-dispatch.
  void addSlot(const Slot& slot) {
    if (slot.isNull()) throw std::invalid_argument("VltSlotList.addSlot(): listener is null");
    if (!m_slots || contains(*m_slots, slot)) return;
    m_slots->slots.push_back(std::make_shared<const Slot>(slot));
  }

  void removeSlot(const Slot& slot) {
    if (!m_slots) return;
    Array& array = *m_slots;
    for (std::size_t i = array.slots.size(); i-- > 0;) {
      if (!(*array.slots[i] == slot)) continue;
      array.slots.erase(array.slots.begin() + static_cast<std::ptrdiff_t>(i));
      for (std::size_t* cursor : array.cursors) {
        if (*cursor > i) --*cursor;
      }
    }
  }

  bool hasSlot(const Slot& slot) const { return m_slots && contains(*m_slots, slot); }

  void removeAllSlots() {
    if (m_slots) m_slots = std::make_shared<Array>();
  }

  void dispose() { m_slots.reset(); }

  bool isDisposed() const { return !m_slots; }
  std::size_t numSlots() const { return m_slots ? m_slots->slots.size() : 0; }

  // Shorthands: addSlot(this, &Listener::onEvent), addSlot(&freeFunction).
  template <class... A>
  requires std::is_constructible_v<Slot, A...> &&(sizeof...(A) > 1) void addSlot(A&&... a) {
    addSlot(Slot(std::forward<A>(a)...));
  }
  template <class... A>
  requires std::is_constructible_v<Slot, A...> &&(sizeof...(A) > 1) void removeSlot(A&&... a) {
    removeSlot(Slot(std::forward<A>(a)...));
  }
  template <class... A>
  requires std::is_constructible_v<Slot, A...> &&(sizeof...(A) > 1) bool hasSlot(A&&... a) const {
    return hasSlot(Slot(std::forward<A>(a)...));
  }

 protected:
  struct Array {
    // Shared, so that a dispatch holds the listener it calls for the price of
    // a count rather than a copy of the slot's function.
    std::vector<std::shared_ptr<const Slot>> slots;
    // Positions of the dispatches walking this array, innermost last.
    std::vector<std::size_t*> cursors;
  };

  // Calls every listener of the current array. The array is shared with the
  // list, so the walk survives the list being cleared, disposed or even
  // destroyed by a listener.
  void dispatchToSlots(const Args&... args) {
    std::shared_ptr<Array> array = m_slots;
    if (!array) return;
    std::size_t position = 0;
    array->cursors.push_back(&position);
    CursorGuard guard{*array, &position};
    while (position < array->slots.size()) {
      // Held: the listener may remove itself from the array while it runs.
      const std::shared_ptr<const Slot> slot = array->slots[position];
      ++position;
      (*slot)(args...);
    }
  }

 private:
  struct CursorGuard {
    Array& array;
    std::size_t* cursor;
    ~CursorGuard() {
      auto it = std::find(array.cursors.rbegin(), array.cursors.rend(), cursor);
      if (it != array.cursors.rend()) array.cursors.erase(std::next(it).base());
    }
  };

  static bool contains(const Array& array, const Slot& slot) {
    return std::any_of(array.slots.begin(), array.slots.end(),
                       [&slot](const std::shared_ptr<const Slot>& entry) { return *entry == slot; });
  }

  std::shared_ptr<Array> m_slots;
};

}  // namespace veltmark::signal
