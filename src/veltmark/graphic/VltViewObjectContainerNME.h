#pragma once

#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::graphic {

// The container drawn by a render layer: it hands its combined matrix down
// to its children in painter's order, and routes pointer searches from the
// topmost child down.
class VltViewObjectContainerNME : public VltViewObjectContainer, public IVltViewObjectNME {
 public:
  VltViewObjectContainerNME() = default;

  // Nothing when invisible or alpha is exactly 0; any other alpha draws the
  // children fully.
  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;

  // Stops at the first child that takes the press unless that child is
  // touch-transparent.
  bool checkTouchDown(double x, double y, bool deep, int button) override;
  // Every eligible child gets the release / the move.
  bool checkTouchUp(double x, double y, bool deep, int button) override;
  bool updateMove(double x, double y, bool deep) override;
};

}  // namespace veltmark::graphic
