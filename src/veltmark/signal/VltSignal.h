#pragma once

#include <memory>

#include "veltmark/signal/VltSlotList.h"

namespace veltmark::signal {

// A signal: a slot list that calls its listeners with the arguments Args.
// A dispatch on a disposed signal calls nobody.
template <class... Args>
class VltSignal : public VltSlotList<Args...> {
 public:
  void dispatch(const Args&... args) { this->dispatchToSlots(args...); }
};

using VltSignal0 = VltSignal<>;
template <class A>
using VltSignal1 = VltSignal<A>;
template <class A, class B>
using VltSignal2 = VltSignal<A, B>;
template <class A, class B, class C>
using VltSignal3 = VltSignal<A, B, C>;
template <class A, class B, class C, class D>
using VltSignal4 = VltSignal<A, B, C, D>;

// Objects hold their signals as std::unique_ptr members that are null once
// the object is disposed: these two are the only ways the owner touches them.
template <class Signal, class... A>
void dispatchIfAny(const std::unique_ptr<Signal>& signal, const A&... args) {
  if (signal) signal->dispatch(args...);
}

template <class Signal>
void disposeSignal(std::unique_ptr<Signal>& signal) {
  if (signal) signal->dispose();
  signal.reset();
}

}  // namespace veltmark::signal
