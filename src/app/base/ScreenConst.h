#pragma once

#include <cstdint>

#include "platform/display/Geometry.h"

namespace app {

// The screen geometry and device profile of the running program. The current
// profile (m_instance) answers the class operations; each construction makes
// the new object current. The class operations must follow the start-up's
// ScreenConstKX5::create; before it they answer a default profile.
class ScreenConst {
 public:
  ScreenConst();
  virtual ~ScreenConst();
  ScreenConst(const ScreenConst&) = delete;
  ScreenConst& operator=(const ScreenConst&) = delete;

  virtual bool getIsIPad() const { return true; }
  virtual bool getIsIPhone() const { return false; }
  virtual bool getIsIPhoneWide() const { return false; }
  virtual bool getIsIPhone5() const { return false; }
  virtual bool getIsIPhone6() const { return false; }
  virtual bool getIsIPhone6L() const { return false; }

  static double get_scale();
  static double get_screenScale();
  static double get_width();
  static double get_height();
  static double get_deviceWidth();
  static double get_deviceHeight();
  static double sclX6();
  static double sclY6();
  static bool isIPad();
  static bool isIPhone();
  static bool isIPhoneWide();
  static bool isIPhone5();
  static bool isIPhone6();
  static bool isIPhone6L();
  static bool isHiRes();
  static double applyXFactor(double value, bool round = true);
  static double applyYFactor(double value, bool round = true);
  static int applyFontFactor(double size);

  double m_scale = 1;
  double m_screenScale = 1;
  double m_width = 1024;
  double m_height = 768;
  double m_deviceWidth = 0;
  double m_deviceHeight = 0;
  double m_sclX6 = 1;
  double m_sclY6 = 1;

  // Not owned: the profile's owner keeps it; a destroyed profile stops
  // being current.
  static inline ScreenConst* m_instance = nullptr;
  static inline platform::display::Rectangle screen_window{0, 0, 1024, 768};
  static inline platform::display::Rectangle level_window{0, 0, 1024, 768};
  static inline platform::display::Rectangle hint_window{0, 0, 1024, 768};
  static inline double screen_window_scale = 1;
  static inline double level_scale = 1;
  static inline std::int32_t max_width_side_bar = 400;

 private:
  struct Detached {};
  explicit ScreenConst(Detached) {}
  static const ScreenConst& current();
};

}  // namespace app
