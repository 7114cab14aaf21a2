#pragma once

#include <memory>
#include <utility>

#include "veltmark/core/VltDisposableObject.h"

namespace actorview {

// Views are built in two phases, as the actor framework builds actors.
//
// A C++ constructor runs its bases' constructors first, and a virtual call
// made from a base constructor reaches the base's own version, never an
// override. Yet a view's base must call hooks that the concrete class
// overrides while it builds itself (the property graphics of the carried
// properties, initView, the first playIdleAnim). So every view class splits
// its construction:
//
// 1. The constructor only stores its arguments and the fields that must hold
//    from the start (all of them, bases included, are set before phase 2).
// 2. init() runs the construction bodies. Each class's init() first calls its
//    base's init(), then does its own part, so the bodies run from the base
//    down, and every virtual call made in them reaches the concrete class.
//    Listeners added in init() are held weakly by the signals (the view is
//    already owned by a shared_ptr then), so a signal that fires after the
//    view's memory is gone passes it over.
//
// createView does both phases; a view class with an init() is made only
// through it, and init() runs once. A subclass overrides init(), calls its
// base's init() first and then does its own part; fields that must hold
// while a base's part runs (the hooks read them) are set by its constructor.
// Classes whose construction calls no hook (PhaseView, UnitHpBar) are made
// with core::create alone.
template <class T, class... A>
std::shared_ptr<T> createView(A&&... args) {
  std::shared_ptr<T> view = veltmark::core::create<T>(std::forward<A>(args)...);
  view->init();
  return view;
}

}  // namespace actorview
