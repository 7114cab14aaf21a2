#pragma once

namespace light {

// A layer that would show the night's light sources itself. Nothing
// implements it: the controller cuts the lit holes through the render
// layer's darkness instead. Kept as the declared extension point.
class ILightLayer {
 public:
  virtual ~ILightLayer() = default;
};

}  // namespace light
