#pragma once

#include <memory>

#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace actorview {

using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
using SpritePtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
using ViewManagerPtr = std::shared_ptr<veltmark::graphic::IVltViewManager>;

// A new empty sprite of the view manager, as a container.
inline SpritePtr createSpriteOf(veltmark::graphic::IVltViewManager& viewManager) {
  return std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
}

// The view's animation interface, or null for a view that is not an animation.
inline veltmark::graphic::IVltAnimation* asAnimation(veltmark::graphic::VltViewObject* view) {
  return dynamic_cast<veltmark::graphic::IVltAnimation*>(view);
}

}  // namespace actorview
