/*
 * Creates the one device profile the program keeps and fills it with fixed tablet values; the
 * window size passed in is recorded but does not change them. The device queries compare the
 * static device type, which is 0 until initScreenParam has run.
 */
#include "app/base/ScreenConstKX5.h"

#include <memory>

#include "platform/Trace.h"

namespace app {

ScreenConstKX5& ScreenConstKX5::create(double deviceWidth, double deviceHeight) {
  static std::unique_ptr<ScreenConstKX5> profile;
  auto created = std::make_unique<ScreenConstKX5>();
  created->initScreenParam(deviceWidth, deviceHeight);
  // The new profile became current in its constructor, so destroying the old one here leaves
  // m_instance alone. References from an earlier create end now.
  profile = std::move(created);
  return *profile;
}

void ScreenConstKX5::initScreenParam(double deviceWidth, double deviceHeight) {
  m_sclX6 = 1;
  m_sclY6 = 1;
  m_deviceWidth = deviceWidth;
  m_deviceHeight = deviceHeight;
  m_resType = 2;
  m_devType = 2;
  m_width = 1024;
  m_height = 768;
  m_scale = 2;
  platform::trace("");
}

bool ScreenConstKX5::getIsIPad() const { return m_devType == 1 || m_devType == 2; }
bool ScreenConstKX5::getIsIPhone() const { return m_devType == 3 || m_devType == 4; }
bool ScreenConstKX5::getIsIPhoneWide() const { return m_devType >= 5 && m_devType <= 7; }
bool ScreenConstKX5::getIsIPhone5() const { return m_devType == 5; }
bool ScreenConstKX5::getIsIPhone6() const { return m_devType == 6; }
bool ScreenConstKX5::getIsIPhone6L() const { return m_devType == 7; }

}  // namespace app
