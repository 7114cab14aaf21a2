#pragma once

#include <memory>

#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltViewObject.h"

namespace veltmark::graphic::test {

// A view with fixed local bounds (0, 0, 10, 10).
class BoxView : public VltViewObject {
 public:
  platform::display::Rectangle getBounds(VltViewObject* target) override {
    if (target == nullptr || target == this) return {0, 0, 10, 10};
    const auto a = target->globalToLocal(localToGlobal({0, 0}));
    const auto b = target->globalToLocal(localToGlobal({10, 10}));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  bool invalidated() const { return m_invalidate; }
};

// A bitmap of a w x h picture of atlas `key`, tile `tile`, anchored at its top-left.
inline std::shared_ptr<VltBitmapNME> bitmap(int key, int tile = 0, int w = 10, int h = 10) {
  return core::create<VltBitmapNME>(std::make_shared<atlas::VltImageTT>(key, tile, 0, 0, w, h, false));
}

}  // namespace veltmark::graphic::test
