#pragma once

#include <memory>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/core/VltDisposableReference.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace tutorial {

// A layer that a screen announced, held as a weak link: once the screen has
// disposed it, the link reads null, so no panel is built into a screen that
// is no longer shown. `isSet` is whether a layer was announced at all.
class LayerLink {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  void set(const ViewPtr& layer) {
    m_reference = layer && dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(layer.get()) != nullptr
                      ? layer->getReference()
                      : nullptr;
  }
  void reset() { m_reference.reset(); }
  bool isSet() const { return m_reference != nullptr; }
  // The layer while it lives, else null.
  ContainerPtr get() const {
    if (!m_reference) return nullptr;
    return veltmark::core::sharedAs<veltmark::graphic::VltViewObjectContainer>(m_reference->getObject());
  }

 private:
  std::shared_ptr<veltmark::core::VltDisposableReference> m_reference;
};

}  // namespace tutorial
