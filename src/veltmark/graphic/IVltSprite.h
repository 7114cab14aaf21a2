#pragma once

#include "veltmark/graphic/IVltViewObjectContainer.h"

namespace veltmark::graphic {

// Marks the general framework-bound group of views.
class IVltSprite : public virtual IVltViewObjectContainer {};

}  // namespace veltmark::graphic
