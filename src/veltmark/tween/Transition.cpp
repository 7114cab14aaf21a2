/*
 * Maps elapsed time to a value along a chosen easing curve. The constructor turns start, end and
 * seconds into start, change and milliseconds, and calc later hands those to the stored function
 * pointer. The curves are pure functions of their four arguments, so transitions can share them
 * freely. None of them clamps t; Tween::customProcess asks for a point on the curve while its
 * clock is below the duration and takes x0 + dx from then on.
 */
#include "veltmark/tween/Transition.h"

#include <cmath>

namespace veltmark::tween {
namespace {

constexpr double PI = 3.141592653589793;
// The back curves' overshoot s and the values derived from it, as literals
// so that every curve computes with exactly these doubles.
constexpr double BACK_OVERSHOOT_PLUS_ONE = 2.70158;
constexpr double BACK_IN_OUT = 2.5949095;  // s x 1.525
constexpr double BACK_IN_OUT_PLUS_ONE = 3.5949095;

double pow2(double x) { return std::pow(2.0, x); }

// The curves divide by the duration; an empty one is already at its end.
bool emptyDuration(double d) { return d == 0; }

struct ElasticShape {
  double p;
  double a;
  double s;
};

// The period is the constant 400, in the unit of d, so through calc one wave lasts 400 ms whatever
// the duration; d and nanPeriodFactor count only for a NaN period.
ElasticShape elasticShape(double c, double d, double nanPeriodFactor) {
  ElasticShape shape{Transition::ELASTIC_PERIOD, 0, 0};
  if (std::isnan(shape.p)) shape.p = d * nanPeriodFactor;
  const double amplitude = Transition::ELASTIC_AMPLITUDE;
  // Comparisons with NaN are false, so isnan must be asked separately. Here a is c and s is 400 /
  // 4 = 100, a quarter wave: at v = 0 elasticIn has a sine of -1 and so lands on b + c.
  if (std::isnan(amplitude) || amplitude < std::abs(c)) {
    shape.a = c;
    shape.s = shape.p / 4;
  } else {
    shape.a = amplitude;
    // asin needs a ratio within -1 to 1, which the test above ensures by sending amplitudes below
    // |c| the other way.
    shape.s = shape.p / (2 * PI) * std::asin(c / shape.a);
  }
  return shape;
}

}  // namespace

// The change is stored instead of the end value because the curves take a change. A null easing
// becomes defCalc, so calc can call m_calc without a test.
Transition::Transition(EasingFunction easing, double startValue, double endValue, double duration)
    : x0(startValue),
      dx(endValue - startValue),
      mscDuration(duration * 1000),
      m_calc(easing != nullptr ? easing : &Transition::defCalc) {}

double Transition::defCalc(double, double, double, double) { return 0; }

void Transition::copyTo(Transition& other) const {
  other.x0 = x0;
  other.dx = dx;
  other.mscDuration = mscDuration;
  other.m_calc = m_calc;
}

// Time past the end extrapolates: t = 2d gives b + 2c.
double Transition::linear(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  return c * t / d + b;
}

double Transition::sineIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  return -c * std::cos(t / d * (PI / 2)) + c + b;
}

double Transition::sineOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  return c * std::sin(t / d * (PI / 2)) + b;
}

// The cosine falls from 1 to -1 over the run, so halfway, where it is 0, the value is b + c / 2.
double Transition::sineInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  return -c / 2 * (std::cos(PI * (t / d)) - 1) + b;
}

double Transition::quadIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  return c * u * u + b;
}

double Transition::quadOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  return -c * u * (u - 2) + b;
}

double Transition::quadInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  // h runs from 0 to 2, one unit for each half. Both formulas give b + c / 2 at h = 1, so the
  // halves join without a jump.
  const double h = t / (d / 2);
  if (h < 1) return c / 2 * h * h + b;
  return -c / 2 * ((h - 1) * (h - 3) - 1) + b;
}

double Transition::cubicIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  return c * u * u * u + b;
}

double Transition::cubicOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  // v runs from -1 to 0, which mirrors the ease-in: at half time v is -0.5 and the value is b +
  // 0.875c.
  const double v = t / d - 1;
  return c * (v * v * v + 1) + b;
}

double Transition::cubicInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double h = t / (d / 2);
  if (h < 1) return c / 2 * h * h * h + b;
  const double w = h - 2;
  return c / 2 * (w * w * w + 2) + b;
}

double Transition::quartIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  return c * u * u * u * u + b;
}

double Transition::quartOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double v = t / d - 1;
  // An even power loses the sign of v, hence the negated form, unlike in cubicOut and quintOut: at
  // half time -(0.0625 - 1) gives 0.9375c.
  return -c * (v * v * v * v - 1) + b;
}

double Transition::quartInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double h = t / (d / 2);
  if (h < 1) return c / 2 * h * h * h * h + b;
  const double w = h - 2;
  return -c / 2 * (w * w * w * w - 2) + b;
}

double Transition::quintIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  return c * u * u * u * u * u + b;
}

double Transition::quintOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double v = t / d - 1;
  return c * (v * v * v * v * v + 1) + b;
}

double Transition::quintInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double h = t / (d / 2);
  if (h < 1) return c / 2 * h * h * h * h * h + b;
  const double w = h - 2;
  return c / 2 * (w * w * w * w * w + 2) + b;
}

double Transition::expoIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  // The power never reaches 0: at t = 0 it is 2^-10, which would start the curve about 0.001c away
  // from b.
  if (t == 0) return b;
  return c * pow2(10 * (t / d - 1)) + b;
}

double Transition::expoOut(double t, double b, double c, double d) {
  // Without the test for t == d the curve would stop at 1 - 2^-10, about 0.999c, short of the end
  // value.
  if (t == d || emptyDuration(d)) return b + c;
  return c * (1 - pow2(-10 * (t / d))) + b;
}

double Transition::expoInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  // Both ends need their own answer, as the formulas miss them by c / 2 x 2^-10.
  if (t == 0) return b;
  if (t == d) return b + c;
  const double h = t / (d / 2);
  if (h < 1) return c / 2 * pow2(10 * (h - 1)) + b;
  return c / 2 * (2 - pow2(-10 * (h - 1))) + b;
}

double Transition::backIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  // The bracket is negative until u is about 0.63, so the value first moves away from the target:
  // at u = 0.5 it is b - 0.088c.
  return c * u * u * (BACK_OVERSHOOT_PLUS_ONE * u - Transition::BACK_OVERSHOOT) + b;
}

double Transition::backOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double v = t / d - 1;
  // The mirror of backIn, passing the target before it settles: at u = 0.5 the value is b +
  // 1.088c.
  return c * (v * v * (BACK_OVERSHOOT_PLUS_ONE * v + Transition::BACK_OVERSHOOT) + 1) + b;
}

double Transition::backInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double h = t / (d / 2);
  if (h < 1) return c / 2 * (h * h * (BACK_IN_OUT_PLUS_ONE * h - BACK_IN_OUT)) + b;
  const double w = h - 2;
  return c / 2 * (w * w * (BACK_IN_OUT_PLUS_ONE * w + BACK_IN_OUT) + 2) + b;
}

// Four parabolas, with 7.5625 = 2.75 squared, so the first reaches c exactly at u = 1 / 2.75. Each
// later one dips to its added constant and is back at c where the next begins: at u = 2 / 2.75 the
// second gives 0.25 + 0.75 = 1. Changing one number breaks these joins.
double Transition::bounce(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  const double u = t / d;
  if (u < 1 / 2.75) return c * (7.5625 * u * u) + b;
  if (u < 2 / 2.75) {
    const double v = u - 1.5 / 2.75;
    return c * (7.5625 * v * v + 0.75) + b;
  }
  if (u < 2.5 / 2.75) {
    const double v = u - 2.25 / 2.75;
    return c * (7.5625 * v * v + 0.9375) + b;
  }
  const double v = u - 2.625 / 2.75;
  return c * (7.5625 * v * v + 0.984375) + b;
}

double Transition::elasticIn(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  if (t == 0) return b;
  const double u = t / d;
  // Both ends are answered directly because the decaying wave leaves a remainder of up to 2^-10 of
  // c at its far end.
  if (u == 1) return b + c;
  const ElasticShape e = elasticShape(c, d, 0.3);
  const double v = u - 1;
  return b - e.a * pow2(10 * v) * std::sin((v * d - e.s) * (2 * PI) / e.p);
}

double Transition::elasticOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  if (t == 0) return b;
  const double u = t / d;
  if (u == 1) return b + c;
  const ElasticShape e = elasticShape(c, d, 0.3);
  return b + c + e.a * pow2(-10 * u) * std::sin((u * d - e.s) * (2 * PI) / e.p);
}

double Transition::elasticInAndOut(double t, double b, double c, double d) {
  if (emptyDuration(d)) return b + c;
  if (t == 0) return b;
  const double h = t / (d / 2);
  if (h == 2) return b + c;
  const ElasticShape e = elasticShape(c, d, 0.3 * 1.5);
  const double v = h - 1;
  // At h = 1 the sine is -1 in both formulas, and both give b + c / 2.
  if (h < 1) return b - 0.5 * e.a * pow2(10 * v) * std::sin((v * d - e.s) * (2 * PI) / e.p);
  return b + c + 0.5 * e.a * pow2(-10 * v) * std::sin((v * d - e.s) * (2 * PI) / e.p);
}

}  // namespace veltmark::tween
