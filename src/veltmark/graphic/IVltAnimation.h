#pragma once

namespace veltmark::graphic {

// What the view manager asks of an animation: whether it disposes itself when
// it ends. The animation kinds extend it with their own operations.
class IVltAnimation {
 public:
  virtual ~IVltAnimation() = default;
  virtual bool get_selfDestroy() const = 0;
  virtual bool set_selfDestroy(bool value) = 0;
};

}  // namespace veltmark::graphic
