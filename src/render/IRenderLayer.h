/*
 * Abstract contract for a view tree that can also carry a coloured backdrop and a darkness mask
 * with light holes, where holes are plain values passed back as a list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/HoleData.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"

namespace render {

// A root of one view tree drawn as atlas tile batches.
class IRenderLayer : public virtual veltmark::graphic::IVltViewObjectContainer {
 public:
  // KX5VisualManager reads zero or more as a backdrop that holds back pointer events, and a
  // negative value as none.
  virtual double get_backAlpha() const = 0;
  virtual double set_backAlpha(double value) = 0;
  virtual const std::vector<std::string>& get_atlasNames() const = 0;
  virtual void initSpotLayer(int width, int height, std::uint32_t argb) = 0;
  virtual void updateSpotLayerView(double x, double y, double scaleX, double scaleY) = 0;
  virtual HoleData ctreateHole(double x, double y, double radius) = 0;
  virtual void updateHoles(const std::vector<HoleData>& holes) = 0;
  virtual void enableBack(bool enable, std::uint32_t color, double alpha) = 0;
};

}  // namespace render
