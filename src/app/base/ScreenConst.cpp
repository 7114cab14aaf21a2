/*
 * Answers questions about screen size, scale and device class from whichever profile object is
 * current, and scales layout values by that profile's factors. Constructing a profile makes it
 * current and destroying it withdraws it; the static getters go through current(), which falls
 * back to a default profile.
 */
#include "app/base/ScreenConst.h"

#include <cmath>
#include <limits>

namespace app {
namespace {

double applyFactor(double factor, double value, bool round) {
  const double v = factor * value;
  // Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
  return round ? std::floor(v + 0.5) : v;
}

}  // namespace

ScreenConst::ScreenConst() { m_instance = this; }

ScreenConst::~ScreenConst() {
  // A profile that has already been replaced must not clear its successor.
  if (m_instance == this) m_instance = nullptr;
}

const ScreenConst& ScreenConst::current() {
  // The Detached constructor does not register the object, so the fallback never becomes
  // m_instance itself.
  static const ScreenConst fallback{Detached{}};
  return m_instance != nullptr ? *m_instance : fallback;
}

double ScreenConst::get_scale() { return current().m_scale; }
double ScreenConst::get_screenScale() { return current().m_screenScale; }
double ScreenConst::get_width() { return current().m_width; }
double ScreenConst::get_height() { return current().m_height; }
double ScreenConst::get_deviceWidth() { return current().m_deviceWidth; }
double ScreenConst::get_deviceHeight() { return current().m_deviceHeight; }
double ScreenConst::sclX6() { return current().m_sclX6; }
double ScreenConst::sclY6() { return current().m_sclY6; }
bool ScreenConst::isIPad() { return current().getIsIPad(); }
bool ScreenConst::isIPhone() { return current().getIsIPhone(); }
bool ScreenConst::isIPhoneWide() { return current().getIsIPhoneWide(); }
bool ScreenConst::isIPhone5() { return current().getIsIPhone5(); }
bool ScreenConst::isIPhone6() { return current().getIsIPhone6(); }
bool ScreenConst::isIPhone6L() { return current().getIsIPhone6L(); }
bool ScreenConst::isHiRes() { return current().m_scale > 1; }

double ScreenConst::applyXFactor(double value, bool round) {
  return applyFactor(current().m_sclX6, value, round);
}

double ScreenConst::applyYFactor(double value, bool round) {
  return applyFactor(current().m_sclY6, value, round);
}

int ScreenConst::applyFontFactor(double size) {
  const double v = std::trunc(applyXFactor(size, true));
  // Out-of-range sizes are clamped rather than wrapped; NaN gives 0.
  if (std::isnan(v)) return 0;
  // Converting a double outside the int range is undefined behaviour, so the limits are tested
  // before the cast; infinities end here as well.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace app
