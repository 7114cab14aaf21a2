#pragma once

#include "veltmark/signal/VltSlotList.h"

namespace veltmark::signal {

// A signal: a slot list that calls its listeners with the arguments Args.
// Objects hold their signals by value, as public members. The owner disposes
// them in its customDispose; a disposed signal calls nobody and ignores
// addSlot and removeSlot, so a holder never tests whether a signal exists.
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

}  // namespace veltmark::signal
