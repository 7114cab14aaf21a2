#pragma once

#include <cstdint>
#include <memory>

#include "veltmark/graphic/VltAnimationNME.h"
#include "veltmark/graphic/VltBitmapNME.h"

namespace veltmark::graphic {

namespace atlas {
class VltAtlasData;
}

// A frame-by-frame clip: one atlas picture per frame, shown through a single
// bitmap child whose picture is switched when the rounded frame changes.
class VltRasterAnimationNME : public VltAnimationNME {
 public:
  // `position` is the record position after the kind code: the frame count,
  // then one picture index per frame.
  VltRasterAnimationNME(const std::shared_ptr<atlas::VltAtlasData>& atlas, int position);

  // The picture of zero-based frame i.
  VltBitmapNME::Image getImage(int i) const;

  std::shared_ptr<VltBitmapNME> animTarget;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  std::int32_t m_imageIndex = 0;
  std::shared_ptr<atlas::VltAtlasData> ref_atlas;
  std::int32_t startImageIndex = 0;
};

}  // namespace veltmark::graphic
