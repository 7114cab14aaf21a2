#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veltmark/graphic/VltAnimationNME.h"
#include "veltmark/graphic/VltBitmapNME.h"

namespace veltmark::graphic {

namespace atlas {
class VltAtlasData;
}

// A clip of transformed parts: each frame is a stack of atlas pictures, each
// placed by its own matrix, shown through a pool of bitmaps that only grows;
// bitmaps a frame does not use are hidden.
class VltPartsAnimationNME : public VltAnimationNME {
 public:
  // `position` is the record position after the kind code, which holds the
  // clip's position in the frame-number table.
  VltPartsAnimationNME(const std::shared_ptr<atlas::VltAtlasData>& atlas, int position);

  void updateColFrames(int frame);
  // One of the frame table's lookups; not called yet.
  int getLayersCount(int frame) const;
  VltBitmapNME::Image getFrameImage(int frame, int layer) const;
  void copyMatrixToTarget(VltBitmapNME& target, int frame, int layer) const;

  std::vector<std::shared_ptr<VltBitmapNME>> animTargets;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  // The part key of layer t of zero-based frame f.
  int partKey(int frame, int layer) const;

  std::int32_t m_frameColIndex = 0;
  std::shared_ptr<atlas::VltAtlasData> ref_atlas;
  std::int32_t startIndex = 0;
};

}  // namespace veltmark::graphic
