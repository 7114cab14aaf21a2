/*
 * Works out the height and pitch of a mover from three points: start s, current c and target t.
 * Progress is measured as distance in the plane, so heights do not affect it.
 */
#include "veltmark/actor/topdown/ZChangeMode.h"

#include <cmath>
#include <numbers>

namespace veltmark::actor::topdown {
namespace {

double planeDistance(const ITarget& a, const ITarget& b) {
  return std::hypot(b.get_xTarget() - a.get_xTarget(), b.get_yTarget() - a.get_yTarget());
}

}  // namespace

const ZChangeMode ZChangeMode::DISABLED("disabled", 0);
const ZChangeMode ZChangeMode::LINEAR("linear", 1);
const ZChangeMode ZChangeMode::BALLISTIC("ballistic", 2);

const ZChangeMode* ZChangeMode::getZChangeModeByCode(int code) {
  if (code == 1) return &LINEAR;
  if (code == 2) return &BALLISTIC;
  return &DISABLED;
}

double ZChangeMode::calculateZ(const ITarget& s, const ITarget& c, const ITarget& t, double height) const {
  if (this == &DISABLED) return c.get_zTarget();
  const double l = planeDistance(s, t);
  if (l == 0) return t.get_zTarget();
  const double along = planeDistance(s, c);
  // The distance is not capped here, so a mover past the target continues along the same slope.
  if (this == &LINEAR) return s.get_zTarget() + (t.get_zTarget() - s.get_zTarget()) * along / l;
  double d = along;
  if (along > l) {
    d = l;
  } else {
    const double projection = (c.get_xTarget() - s.get_xTarget()) * (t.get_xTarget() - s.get_xTarget()) +
                              (c.get_yTarget() - s.get_yTarget()) * (t.get_yTarget() - s.get_yTarget());
    // A negative projection means the mover is behind the start, which counts as no progress.
    if (projection < 0) d = 0;
  }
  // u runs from 1 at the start through 0 halfway to -1 at the target, so the arc adds nothing at
  // the ends and the full height in the middle. From height 0 to 4 with height 3, halfway gives 2
  // + 3 = 5.
  const double u = 1 - 2 * d / l;
  return s.get_zTarget() + d * (t.get_zTarget() - s.get_zTarget()) / l + height * (1 - u * u);
}

double ZChangeMode::calculateZAngle(const ITarget& s, const ITarget& c, const ITarget& t) const {
  if (this == &DISABLED) return 0;
  if (this == &LINEAR)
    return std::atan2(t.get_zTarget() - c.get_zTarget(), std::fabs(t.get_xTarget() - c.get_xTarget()));
  const double l = planeDistance(s, t);
  if (l == 0) return 0;
  // The pitch goes from START_ANGLE at the start through 0 halfway to -START_ANGLE at the target.
  return START_ANGLE * std::cos(std::numbers::pi * planeDistance(s, c) / l);
}

}  // namespace veltmark::actor::topdown
