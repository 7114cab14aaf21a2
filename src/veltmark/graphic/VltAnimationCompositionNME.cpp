/*
 * Hands drawing to renderChildren and the pointer searches to the shared ContainerTouch functions,
 * passing the composition itself as the container. Frame commands, the choice of main member and
 * disposal stay with VltAnimationComposition.
 */
#include "veltmark/graphic/VltAnimationCompositionNME.h"

#include "veltmark/graphic/ContainerTouch.h"

namespace veltmark::graphic {

void VltAnimationCompositionNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  renderChildren(renderData, parentMatrix);
}

bool VltAnimationCompositionNME::checkTouchDown(double x, double y, bool deep, int button) {
  return containerTouchDown(*this, x, y, deep, button);
}

bool VltAnimationCompositionNME::checkTouchUp(double x, double y, bool deep, int button) {
  return containerTouchUp(*this, x, y, deep, button);
}

bool VltAnimationCompositionNME::updateMove(double x, double y, bool deep) {
  return containerMove(*this, x, y, deep);
}

}  // namespace veltmark::graphic
