#pragma once

namespace veltmark::graphic {

// The pointer searches of the framework-bound views. deep: search regardless
// of the view's own touchEnable; button: 0 left, 1 right, 2 middle.
class IVltViewObjectNME {
 public:
  virtual ~IVltViewObjectNME() = default;
  virtual bool checkTouchDown(double x, double y, bool deep, int button) = 0;
  virtual bool checkTouchUp(double x, double y, bool deep, int button) = 0;
  virtual bool updateMove(double x, double y, bool deep) = 0;
};

}  // namespace veltmark::graphic
