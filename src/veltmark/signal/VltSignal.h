#pragma once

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

}  // namespace veltmark::signal
