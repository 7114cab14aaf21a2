#pragma once

#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltAnimationComposition.h"

namespace veltmark::graphic {

// The composition drawn by a render layer: its members in set order with the
// composition's transform, touch tests from the topmost member down. Each
// member scales itself.
class VltAnimationCompositionNME : public VltAnimationComposition, public IVltViewObjectNME {
 public:
  using VltAnimationComposition::VltAnimationComposition;

  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;
  bool checkTouchDown(double x, double y, bool deep, int button) override;
  bool checkTouchUp(double x, double y, bool deep, int button) override;
  bool updateMove(double x, double y, bool deep) override;
};

}  // namespace veltmark::graphic
