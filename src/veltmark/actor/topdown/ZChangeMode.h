#pragma once

#include <string>

#include "veltmark/actor/topdown/ITarget.h"

namespace veltmark::actor::topdown {

// How the height of a moving actor follows its way from the point where its
// target last changed to the target: not at all, along a straight line, or
// along an arc. Shared instances, compared by identity.
class ZChangeMode {
 public:
  static const ZChangeMode DISABLED;
  static const ZChangeMode LINEAR;
  static const ZChangeMode BALLISTIC;
  // atan(3): the slope of the default arc at its ends.
  static constexpr double START_ANGLE = 1.2490457723982544;

  // LINEAR for 1, BALLISTIC for 2, DISABLED for any other code.
  static const ZChangeMode* getZChangeModeByCode(int code);

  // A start point on the target in the plane has no way to follow: the
  // height is the target's.
  double calculateZ(const ITarget& start, const ITarget& current, const ITarget& target,
                    double height = 3.0) const;
  double calculateZAngle(const ITarget& start, const ITarget& current, const ITarget& target) const;

  const std::string m_name;
  const int m_code;

  ZChangeMode(const ZChangeMode&) = delete;
  ZChangeMode& operator=(const ZChangeMode&) = delete;

 private:
  ZChangeMode(std::string name, int code) : m_name(std::move(name)), m_code(code) {}
};

}  // namespace veltmark::actor::topdown
