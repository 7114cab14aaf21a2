#pragma once

#include <memory>

#include "veltmark/core/VltBaseObject.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui::item {

// A value from 0 to 1 shown as a fill picture stretched horizontally between
// a back and a front picture; any of the three may be missing.
class ProgressBar : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  ProgressBar(const ViewPtr& front, const ViewPtr& progress, const ViewPtr& back,
              veltmark::graphic::IVltViewManager& viewManager);

  // Clamped to 0..1; the fill's horizontal scale follows.
  double set_value(double value);
  double get_value() const { return m_value; }

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;

 protected:
  void customDispose() override;

 private:
  ViewPtr m_progress;
  double m_value = 0;
};

}  // namespace gui::item
