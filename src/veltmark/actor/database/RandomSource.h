#pragma once

#include <functional>

namespace veltmark::actor::database {

// The unseeded uniform source in [0, 1) of the actor framework: property rule
// chances, critical rolls and random target choice. It is platform::random
// unless a test puts another function in its place.
class RandomSource {
 public:
  static double next();
  // An empty function restores platform::random.
  static void set(std::function<double()> source);

  RandomSource() = delete;
};

}  // namespace veltmark::actor::database
