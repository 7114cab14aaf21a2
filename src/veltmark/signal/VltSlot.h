#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace veltmark::signal {

// What makes two listeners equal: the same free function, the same method of
// the same object, or copies of the same closure slot.
struct VltSlotKey {
  const void* object = nullptr;
  std::type_index type = typeid(void);
  std::array<unsigned char, 16> bits{};

  bool operator==(const VltSlotKey&) const = default;
};

// A listener of a signal with the argument types Args. Bound methods of
// objects managed by std::shared_ptr are held weakly: the signal never keeps
// its listeners alive, a listener whose object is gone is passed over, and a
// listener's object stays alive while its handler runs.
template <class... Args>
class VltSlot {
 public:
  using Function = std::function<void(Args...)>;

  VltSlot() = default;

  // A free function (or a captureless lambda converted to one).
  template <class R, class... P>
  VltSlot(R (*fn)(P...)) {  // NOLINT(google-explicit-constructor): slots read like functions
    static_assert(sizeof(fn) <= sizeof(VltSlotKey::bits));
    if (fn == nullptr) return;
    m_key.type = typeid(fn);
    std::memcpy(m_key.bits.data(), &fn, sizeof(fn));
    m_call = [fn](Args... args) { fn(args...); };
  }

  // A method of an object, by raw pointer. The object must outlive its
  // subscription unless it is managed by std::shared_ptr (see above).
  template <class T, class M>
  requires std::is_function_v<M> VltSlot(T* object, M T::*method) { bindMethod(object, method); }

  template <class T, class M>
  requires std::is_function_v<M> VltSlot(const std::shared_ptr<T>& object, M T::*method) {
    bindMethod(object.get(), method);
  }

  // Any callable; equal only to copies of the slot made here, so keep the
  // slot to remove it later.
  static VltSlot closure(Function fn) {
    VltSlot slot;
    if (!fn) return slot;
    static std::atomic<std::uint64_t> nextId{1};
    const std::uint64_t id = nextId.fetch_add(1, std::memory_order_relaxed);
    slot.m_key.type = typeid(VltSlot);
    std::memcpy(slot.m_key.bits.data(), &id, sizeof(id));
    slot.m_call = std::move(fn);
    return slot;
  }

  bool isNull() const { return !m_call; }
  const VltSlotKey& key() const { return m_key; }
  bool operator==(const VltSlot& other) const { return m_key == other.m_key; }

  // Calls the listener; a method whose object has already been destroyed is
  // not called.
  void operator()(Args... args) const {
    std::shared_ptr<const void> alive;
    if (m_tracked && !(alive = m_life.lock())) return;
    m_call(args...);
  }

 private:
  template <class T, class M>
  void bindMethod(T* object, M T::*method) {
    using Pointer = M T::*;
    static_assert(sizeof(Pointer) <= sizeof(VltSlotKey::bits));
    if (object == nullptr || method == nullptr) return;
    m_key.object = static_cast<const void*>(object);
    m_key.type = typeid(Pointer);
    std::memcpy(m_key.bits.data(), &method, sizeof(Pointer));
    if constexpr (requires { object->weak_from_this(); }) {
      auto weak = object->weak_from_this();
      if (!weak.expired()) {
        m_life = std::weak_ptr<const void>(weak);
        m_tracked = true;
      }
    }
    m_call = [object, method](Args... args) { std::invoke(method, object, args...); };
  }

  VltSlotKey m_key;
  Function m_call;
  std::weak_ptr<const void> m_life;
  bool m_tracked = false;
};

}  // namespace veltmark::signal
