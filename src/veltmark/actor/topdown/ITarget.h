#pragma once

namespace veltmark::actor::topdown {

// A point in world coordinates that a top-down actor can aim at.
class ITarget {
 public:
  virtual ~ITarget() = default;
  virtual double get_xTarget() const = 0;
  virtual double get_yTarget() const = 0;
  virtual double get_zTarget() const = 0;
};

}  // namespace veltmark::actor::topdown
