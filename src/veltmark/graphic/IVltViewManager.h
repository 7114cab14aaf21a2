#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Geometry.h"
#include "platform/display/GlowFilter.h"
#include "veltmark/core/IVltDisposable.h"

namespace veltmark::graphic {

class VltViewObject;

// The factory through which every view that shows art is made, by resource name.
class IVltViewManager : public virtual core::IVltDisposable {
 public:
  using ViewPtr = std::shared_ptr<VltViewObject>;

  virtual ViewPtr createBitmap(const std::string& name) = 0;
  virtual ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) = 0;
  virtual ViewPtr createSprite() = 0;
  virtual ViewPtr createTextField() = 0;
  virtual ViewPtr createGraphics() = 0;
  virtual ViewPtr createButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over,
                               const ViewPtr& disabled, const ViewPtr& hit) = 0;
  virtual platform::display::GlowFilter createGlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1.0,
                                                         double blurX = 6.0, double blurY = 6.0,
                                                         double strength = 2.0, int quality = 1,
                                                         bool inner = false, bool knockout = false) = 0;
  // Where the pointer is, in the space the views' global coordinates use
  // (the space their hit tests take); none without a stage to ask.
  virtual std::optional<platform::display::Point> pointer() const { return std::nullopt; }
};

}  // namespace veltmark::graphic
