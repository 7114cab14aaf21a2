#include "veltmark/graphic/VltViewObjectContainerNME.h"

#include "veltmark/graphic/ContainerTouch.h"

namespace veltmark::graphic {

void VltViewObjectContainerNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  if (!m_visible || m_alpha == 0) return;
  __tmpMatrix.copyMatrixFrom(get_transformMatrix());
  __tmpMatrix.concat(parentMatrix);
  for (std::size_t i = 0; i < m_childrens.size(); ++i) m_childrens[i]->render(renderData, __tmpMatrix);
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
