#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/IVltViewObjectDescriptor.h"

namespace veltmark::core {
class VltDisposableReference;
}

namespace veltmark::graphic {
class IVltViewManager;
}

namespace veltmark::graphic::res {

// One composition of the composition file: its member resource names, and
// the view manager that makes the members. Every createViewObject builds a
// new composition with new members.
//
// Each descriptor keeps its own (weak) link to its view manager, so that
// disposing one descriptor leaves the others working.
class VltAnimationCompositionDescriptor : public core::VltDisposableObject,
                                          public virtual IVltViewObjectDescriptor {
 public:
  VltAnimationCompositionDescriptor(IVltViewManager& viewManager, std::vector<std::string> animIdSet);

  // Null, traced, when the manager is gone, when no member has a frame, or
  // when the members lead back to this composition.
  std::shared_ptr<VltViewObject> createViewObject(const std::string& name) override;

  const std::vector<std::string>& get_animIdSet() const { return m_animIdSet; }

 protected:
  void customDispose() override;

 private:
  std::vector<std::string> m_animIdSet;
  std::shared_ptr<core::VltDisposableReference> ref_viewManager;
  bool m_building = false;
};

}  // namespace veltmark::graphic::res
