#pragma once

#include <map>
#include <memory>
#include <string>

#include "actorview/ViewTypes.h"
#include "veltmark/core/VltBaseObject.h"

namespace veltmark::actor {
class Actor;
class Property;
}  // namespace veltmark::actor
namespace veltmark::actor::topdown {
class TopDownActor;
}

namespace actorview {

// The base of every view that follows one actor of a running mission: a root
// sprite that stands for the actor on the map, the placement of that sprite
// at the actor's map point and heading, and the graphics shown while the
// actor carries properties of a name (one front and one back graphic per
// name, however many properties of the name the actor carries).
//
// Built in two phases (see ViewConstruction.h): init() makes the sprite,
// calls initView, and replays the properties the actor already carries
// through the subclass's hooks.
//
// The view does not take its listeners off the actor when it is disposed:
// the actor's own disposal removes its properties one by one, and the
// removal path, which uses only its arguments and the two maps, still takes
// the last graphics away.
class TopDownActorView : public veltmark::core::VltBaseObject {
 public:
  using Actor = veltmark::actor::Actor;
  using Property = veltmark::actor::Property;
  using TopDownActor = veltmark::actor::topdown::TopDownActor;

  // The actor may be null: such a view has no listeners, no property
  // graphics and is never synchronised.
  TopDownActorView(ViewManagerPtr viewManager, std::shared_ptr<TopDownActor> actor);

  virtual void init();

  // customSyncPosition, then customSyncAngle while rotationEnabled.
  void synchronizePosition();
  const SpritePtr& get_image() const { return m_image; }

  // ---- Hooks -----------------------------------------------------------------
  // Called once by init, right after the root sprite exists.
  virtual void initView() {}
  // The root sprite at the actor's map point (x side, (y - z) side), unrounded.
  virtual void customSyncPosition();
  // The root sprite turned to the actor's heading.
  virtual void customSyncAngle();
  // A graphic for the property, already put where it belongs in the view's
  // own tree, or null. The base records and later disposes it.
  virtual ViewPtr createPropertyFrontGfx(Property* property);
  virtual ViewPtr createPropertyBackGfx(Property* property);
  // Records the graphics of the property's name that do not exist yet. A null
  // property or one without a definition is ignored.
  virtual void onActorPropertyAdded(Actor* actor, Property* property);
  virtual void onActorPropertyTriggered(Actor* actor, Property* property);

  // Disposes the name's graphics once no live property of that name is left
  // on the actor; works after the view's disposal too.
  void onActorPropertyRemoved(Actor* actor, Property* property);

  // The graphics shown now, by property name (for the owners' tests).
  const std::map<std::string, ViewPtr>& get_propertiesFrontGfxs() const { return m_propertiesFrontGfxs; }
  const std::map<std::string, ViewPtr>& get_propertiesBackGfxs() const { return m_propertiesBackGfxs; }
  const std::shared_ptr<TopDownActor>& get_actor() const { return ref_actor; }

  // When false, synchronizePosition leaves the rotation alone.
  bool rotationEnabled = true;

 protected:
  // Subclasses run their own clean-up first and call this last.
  void customDispose() override;

  std::shared_ptr<TopDownActor> ref_actor;
  ViewManagerPtr ref_viewManager;
  // They live as long as the view object: a removal delivered after the
  // disposal still finds its graphics.
  std::map<std::string, ViewPtr> m_propertiesFrontGfxs;
  std::map<std::string, ViewPtr> m_propertiesBackGfxs;
  SpritePtr m_image;
};

}  // namespace actorview
