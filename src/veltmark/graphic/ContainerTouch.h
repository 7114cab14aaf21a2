#pragma once

#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::graphic {

// The pointer searches of every framework-drawn container (plain
// containers, animations and compositions): children from the topmost down; without `deep` a child
// whose touchEnable is off is skipped and the others are searched with their
// own deepTouchEnable.
namespace container_touch {

inline bool eligible(const VltViewObject& child, bool deep, bool& childDeep) {
  if (deep) {
    childDeep = true;
    return true;
  }
  if (!child.get_touchEnable()) return false;
  childDeep = child.get_deepTouchEnable();
  return true;
}

template <typename Ask>
bool walk(VltViewObjectContainer& container, bool deep, bool stopOnOpaque, Ask ask) {
  if (!container.get_visible() || (!deep && !container.get_touchEnable())) return false;
  bool any = false;
  for (int i = container.get_numChildren() - 1; i >= 0; --i) {
    // A listener may have removed children meanwhile.
    if (i >= container.get_numChildren()) continue;
    const auto child = container.getChildAt(i);
    bool childDeep = false;
    if (!child || !eligible(*child, deep, childDeep)) continue;
    auto* nme = dynamic_cast<IVltViewObjectNME*>(child.get());
    if (nme == nullptr || !ask(*nme, childDeep)) continue;
    if (stopOnOpaque && !child->get_touchTransparent()) return true;
    any = true;
  }
  return any;
}

}  // namespace container_touch

inline bool containerTouchDown(VltViewObjectContainer& container, double x, double y, bool deep, int button) {
  return container_touch::walk(container, deep, true, [&](IVltViewObjectNME& child, bool childDeep) {
    return child.checkTouchDown(x, y, childDeep, button);
  });
}

inline bool containerTouchUp(VltViewObjectContainer& container, double x, double y, bool deep, int button) {
  return container_touch::walk(container, deep, false, [&](IVltViewObjectNME& child, bool childDeep) {
    return child.checkTouchUp(x, y, childDeep, button);
  });
}

inline bool containerMove(VltViewObjectContainer& container, double x, double y, bool deep) {
  return container_touch::walk(container, deep, false, [&](IVltViewObjectNME& child, bool childDeep) {
    return child.updateMove(x, y, childDeep);
  });
}

}  // namespace veltmark::graphic
