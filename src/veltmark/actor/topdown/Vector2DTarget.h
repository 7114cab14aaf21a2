/*
 * Lets a plain point with a height stand wherever an ITarget is asked for.
 */
#pragma once

#include "veltmark/actor/topdown/ITarget.h"
#include "veltmark/math/Vector2D.h"

namespace veltmark::actor::topdown {

// A fixed point target: a plane vector with a height.
class Vector2DTarget : public math::Vector2D, public ITarget {
 public:
  explicit Vector2DTarget(double x = 0, double y = 0, double z = 0) : math::Vector2D(x, y), m_z(z) {}

  double get_z() const { return m_z; }
  double set_z(double z) { return m_z = z; }

  // Read from the vector at each call, so moving the vector moves the target at once.
  double get_xTarget() const override { return get_x(); }
  double get_yTarget() const override { return get_y(); }
  double get_zTarget() const override { return m_z; }

 private:
  double m_z;
};

}  // namespace veltmark::actor::topdown
