#include "veltmark/graphic/VltViewObjectContainerNME.h"

namespace veltmark::graphic {

void VltViewObjectContainerNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  if (!m_visible || m_alpha == 0) return;
  __tmpMatrix.copyMatrixFrom(get_transformMatrix());
  __tmpMatrix.concat(parentMatrix);
  for (std::size_t i = 0; i < m_childrens.size(); ++i) m_childrens[i]->render(renderData, __tmpMatrix);
}

namespace {

// The deep flag a child is searched with, or false when the child is skipped.
bool eligible(const VltViewObject& child, bool deep, bool& childDeep) {
  if (deep) {
    childDeep = true;
    return true;
  }
  if (!child.get_touchEnable()) return false;
  childDeep = child.get_deepTouchEnable();
  return true;
}

}  // namespace

bool VltViewObjectContainerNME::checkTouchDown(double x, double y, bool deep, int button) {
  if (!m_visible || (!deep && !m_touchEnable)) return false;
  bool any = false;
  for (int i = get_numChildren() - 1; i >= 0; --i) {
    // A listener may have removed children meanwhile.
    if (i >= get_numChildren()) continue;
    const ViewPtr child = m_childrens[static_cast<std::size_t>(i)];
    bool childDeep = false;
    if (!eligible(*child, deep, childDeep)) continue;
    auto* nme = dynamic_cast<IVltViewObjectNME*>(child.get());
    if (nme == nullptr || !nme->checkTouchDown(x, y, childDeep, button)) continue;
    if (!child->get_touchTransparent()) return true;
    any = true;
  }
  return any;
}

bool VltViewObjectContainerNME::checkTouchUp(double x, double y, bool deep, int button) {
  if (!m_visible || (!deep && !m_touchEnable)) return false;
  bool any = false;
  for (int i = get_numChildren() - 1; i >= 0; --i) {
    if (i >= get_numChildren()) continue;
    const ViewPtr child = m_childrens[static_cast<std::size_t>(i)];
    bool childDeep = false;
    if (!eligible(*child, deep, childDeep)) continue;
    auto* nme = dynamic_cast<IVltViewObjectNME*>(child.get());
    if (nme != nullptr && nme->checkTouchUp(x, y, childDeep, button)) any = true;
  }
  return any;
}

bool VltViewObjectContainerNME::updateMove(double x, double y, bool deep) {
  if (!m_visible || (!deep && !m_touchEnable)) return false;
  bool any = false;
  for (int i = get_numChildren() - 1; i >= 0; --i) {
    if (i >= get_numChildren()) continue;
    const ViewPtr child = m_childrens[static_cast<std::size_t>(i)];
    bool childDeep = false;
    if (!eligible(*child, deep, childDeep)) continue;
    auto* nme = dynamic_cast<IVltViewObjectNME*>(child.get());
    if (nme != nullptr && nme->updateMove(x, y, childDeep)) any = true;
  }
  return any;
}

}  // namespace veltmark::graphic
