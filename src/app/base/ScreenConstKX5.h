#pragma once

#include <cstdint>

#include "app/base/ScreenConst.h"

namespace app {

// The game's device profile. This build is always device type 2: the tablet
// class at double resolution (design area 1024 x 768, art scale 2, layout
// factors 1).
class ScreenConstKX5 : public ScreenConst {
 public:
  ScreenConstKX5() = default;

  // Makes the program's profile (which becomes current) for a window area of
  // the given size, and keeps it for the rest of the run.
  static ScreenConstKX5& create(double deviceWidth, double deviceHeight);

  void initScreenParam(double deviceWidth, double deviceHeight);

  static int getDeviceType() { return m_devType; }
  static int getResourcesType() { return m_resType; }

  bool getIsIPad() const override;
  bool getIsIPhone() const override;
  bool getIsIPhoneWide() const override;
  bool getIsIPhone5() const override;
  bool getIsIPhone6() const override;
  bool getIsIPhone6L() const override;

  static inline std::int32_t m_devType = 0;
  static inline std::int32_t m_resType = 0;
};

}  // namespace app
