#pragma once

#include "platform/display/Geometry.h"
#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltAnimation.h"

namespace veltmark::graphic {

// An animation drawn by a render layer, scaled as a whole by its atlas's
// render scale; its touch tests walk the children from the topmost down.
class VltAnimationNME : public VltAnimation, public IVltViewObjectNME {
 public:
  explicit VltAnimationNME(double renderScale);

  void updateMatrix() override;
  bool hitTest(double x, double y) override;
  platform::display::Rectangle getBounds(VltViewObject* targetSpace) override;
  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;

  bool checkTouchDown(double x, double y, bool deep, int button) override;
  bool checkTouchUp(double x, double y, bool deep, int button) override;
  bool updateMove(double x, double y, bool deep) override;

  double renderScale;

 protected:
  platform::display::Rectangle __bounds;
};

}  // namespace veltmark::graphic
