#pragma once

#include <limits>
#include <memory>

namespace veltmark::tween {

// One run of a tween's curve: start value, change, duration in milliseconds
// and the easing function, with the family of easing functions callers pick
// from. An easing function is f(t, b, c, d): elapsed time, start value,
// change and duration, t and d in the same unit. Every curve answers b + c
// for a duration of 0 rather than dividing by it.
class Transition {
 public:
  using EasingFunction = double (*)(double t, double b, double c, double d);

  static constexpr double BACK_OVERSHOOT = 1.70158;
  static constexpr double ELASTIC_PERIOD = 400;
  // NaN: the amplitude of the elastic curves is the change c.
  static constexpr double ELASTIC_AMPLITUDE = std::numeric_limits<double>::quiet_NaN();

  // Duration in seconds. Without an easing function the transition gives 0
  // at every time.
  explicit Transition(EasingFunction easing = nullptr, double x0 = 0, double x1 = 0, double duration = 0);

  // t in milliseconds.
  double calc(double t) const { return m_calc(t, x0, dx, mscDuration); }
  static double defCalc(double t, double b, double c, double d);

  void copyTo(Transition& other) const;
  void copyFrom(const Transition& other) { other.copyTo(*this); }

  // The whole family stays, though the game's tweens pick only some; the tests hold every curve.
  static double linear(double t, double b, double c, double d);
  static double sineIn(double t, double b, double c, double d);
  static double sineOut(double t, double b, double c, double d);
  static double sineInAndOut(double t, double b, double c, double d);
  static double quadIn(double t, double b, double c, double d);
  static double quadOut(double t, double b, double c, double d);
  static double quadInAndOut(double t, double b, double c, double d);
  static double cubicIn(double t, double b, double c, double d);
  static double cubicOut(double t, double b, double c, double d);
  static double cubicInAndOut(double t, double b, double c, double d);
  static double quartIn(double t, double b, double c, double d);
  static double quartOut(double t, double b, double c, double d);
  static double quartInAndOut(double t, double b, double c, double d);
  static double quintIn(double t, double b, double c, double d);
  static double quintOut(double t, double b, double c, double d);
  static double quintInAndOut(double t, double b, double c, double d);
  static double expoIn(double t, double b, double c, double d);
  static double expoOut(double t, double b, double c, double d);
  static double expoInAndOut(double t, double b, double c, double d);
  static double backIn(double t, double b, double c, double d);
  static double backOut(double t, double b, double c, double d);
  static double backInAndOut(double t, double b, double c, double d);
  static double bounce(double t, double b, double c, double d);
  static double elasticIn(double t, double b, double c, double d);
  static double elasticOut(double t, double b, double c, double d);
  static double elasticInAndOut(double t, double b, double c, double d);

  double x0;
  double dx;
  double mscDuration;

 private:
  EasingFunction m_calc;
};

}  // namespace veltmark::tween
