#pragma once

#include <memory>

#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {
class VltViewObject;
}

namespace hud::win {

// A tower's search radius as a circle picture scaled to it, centred on its
// window's origin. A second radius can be stored with it and is not drawn.
class RadiusView : public veltmark::core::VltDisposableObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  static constexpr double DEFAULT_WINDOW_RAD = 2.8;
  static constexpr const char* ZERO_WIDTH_TRACE =
      "RadiusView: the range picture has no width; it keeps scale 1";

  explicit RadiusView(ViewPtr picture);

  const ViewPtr& get_image() const { return m_image; }
  double get_radius() const { return m_radius; }
  double set_radius(double radius);
  double get_radiusNext() const { return m_radiusNext; }
  double set_radiusNext(double radius);
  // Back to the scale of the current radius.
  void resetScale();

  ViewPtr m_image;
  double m_radius = 0;
  double m_radiusNext = -1;
  double m_savedScale = 1;
  double radiusWidth = 0;

 protected:
  void customDispose() override;

 private:
  bool m_traced = false;
};

}  // namespace hud::win
