#pragma once

namespace veltmark::graphic {

// A view that takes part in pointer searches: its touch flags and its hit
// check. The touch and roll signals are members of VltViewObject.
class IVltTouchable {
 public:
  virtual ~IVltTouchable() = default;
  virtual bool get_rollEnable() const = 0;
  virtual bool set_rollEnable(bool value) = 0;
  virtual bool get_touchEnable() const = 0;
  virtual bool set_touchEnable(bool value) = 0;
  virtual bool get_deepTouchEnable() const = 0;
  virtual bool set_deepTouchEnable(bool value) = 0;
  virtual bool get_touchTransparent() const = 0;
  virtual bool set_touchTransparent(bool value) = 0;
  virtual bool checkHit(double x, double y) = 0;
};

}  // namespace veltmark::graphic
