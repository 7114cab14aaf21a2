#pragma once

namespace platform {

// While one lives, a child this process makes by fork without exec (SDL
// shows its message box from such a child on X11) is bound to this process:
// - it starts with every caught signal back at its default action and no
//   signal blocked: the handlers it would inherit turn SIGTERM into an event
//   for a loop the child never runs, and so it would ignore SIGTERM;
// - it is sent SIGTERM as soon as the process that made it ends, even by
//   SIGKILL, so that nothing of a game outlives it;
// and this process itself ends at once on SIGTERM, SIGINT or SIGHUP: it is
// only waiting for such a child (a refusal box) before it ends anyway, and a
// handler that merely posts a quit event would leave both up.
// Scopes may nest, on one thread; the dispositions and that thread's signal
// mask in force before the outermost one come back when it ends. Children
// forked outside any scope are left as they are.
class BoundChildren {
 public:
  BoundChildren();
  ~BoundChildren();
  BoundChildren(const BoundChildren&) = delete;
  BoundChildren& operator=(const BoundChildren&) = delete;
};

}  // namespace platform
