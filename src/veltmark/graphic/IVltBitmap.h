#pragma once

#include "veltmark/graphic/IVltViewObject.h"

namespace veltmark::graphic {

// Marks a view that shows one atlas picture.
class IVltBitmap : public virtual IVltViewObject {};

}  // namespace veltmark::graphic
