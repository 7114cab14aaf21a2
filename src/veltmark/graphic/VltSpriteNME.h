#pragma once

#include "veltmark/graphic/IVltSprite.h"
#include "veltmark/graphic/VltViewObjectContainerNME.h"

namespace veltmark::graphic {

// The general group of views that the view manager's createSprite hands out,
// and the base of the render layer.
class VltSpriteNME : public VltViewObjectContainerNME, public virtual IVltSprite {
 public:
  VltSpriteNME() = default;
};

}  // namespace veltmark::graphic
