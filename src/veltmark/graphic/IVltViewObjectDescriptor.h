#pragma once

#include <memory>
#include <string>

#include "veltmark/core/IVltDisposable.h"

namespace veltmark::graphic {

class VltViewObject;

// A source of views by resource name: atlases and composition descriptors.
class IVltViewObjectDescriptor : public virtual core::IVltDisposable {
 public:
  virtual std::shared_ptr<VltViewObject> createViewObject(const std::string& name) = 0;
};

}  // namespace veltmark::graphic
