/*
 * Connects a container to a render layer purely by forwarding: drawing goes to the inherited
 * renderChildren, while presses, releases and moves go to the free functions of ContainerTouch.h,
 * which get this container and the unchanged arguments.
 */
#include "veltmark/graphic/VltViewObjectContainerNME.h"

#include "veltmark/graphic/ContainerTouch.h"

namespace veltmark::graphic {

void VltViewObjectContainerNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  renderChildren(renderData, parentMatrix);
}

bool VltViewObjectContainerNME::checkTouchDown(double x, double y, bool deep, int button) {
  return containerTouchDown(*this, x, y, deep, button);
}

bool VltViewObjectContainerNME::checkTouchUp(double x, double y, bool deep, int button) {
  return containerTouchUp(*this, x, y, deep, button);
}

bool VltViewObjectContainerNME::updateMove(double x, double y, bool deep) {
  return containerMove(*this, x, y, deep);
}

}  // namespace veltmark::graphic
