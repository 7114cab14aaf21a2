#pragma once

#include "actorview/ViewTypes.h"
#include "veltmark/core/IVltBaseObject.h"

namespace veltmark::tdengine {
class Gun;
}

namespace actorview {

// What the holder views and the mission's gun block know of a gun's picture:
// they place its sprite, step and synchronise it every frame and dispose it.
class IGunView : public virtual veltmark::core::IVltBaseObject {
 public:
  // The root sprite, which the owner puts into its picture or a layer.
  virtual const SpritePtr& get_image() const = 0;
  // Places and turns the picture after the gun; a null gun changes nothing.
  virtual void synchronizeView(veltmark::tdengine::Gun* gun) = 0;
  virtual void playIdleAnim() = 0;
  virtual void playChargeAnim() = 0;
  virtual void playShootAnim() = 0;
};

}  // namespace actorview
