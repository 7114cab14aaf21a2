#pragma once

namespace app {

// Marks when an input event was last taken into account: the listener sets
// `invalidate`, and the next step stamps the record with its own time.
struct FlagTime {
  FlagTime() { reset(); }

  // x and y stay: they are the point of the last event, not of the step.
  void reset() {
    invalidate = false;
    time = -1.0;
  }

  void check(double t) {
    if (!invalidate) return;
    time = t;
    invalidate = false;
  }

  bool invalidate = false;
  double time = -1.0;
  double x = -100.0;
  double y = -100.0;
};

}  // namespace app
