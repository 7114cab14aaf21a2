#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/IActorsManager.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/ParameterizedBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::actor {

// The base of every simulated thing: parameters from its own copy of an
// actor type, live properties grouped by name, child actors and a
// self-dispose time. It can act on another actor (the database's rules pass
// properties on) and be transformed into another subtype of its kind.
//
// Made in two steps: the constructor, then init, which creates the child
// actors and the initial properties once the most derived class is complete
// (so that its addChildActor and hooks take part). Managers do both.
class Actor : public core::parameter::ParameterizedBaseObject {
 public:
  using Attributes = std::map<std::string, std::string>;
  using PropertyList = std::vector<std::shared_ptr<Property>>;
  using PropertyLists = std::map<std::string, PropertyList>;
  using Children = std::vector<std::shared_ptr<Actor>>;

  static constexpr double DEFAULT_SELF_DISPOSE_TIME = 4000000;
  // How deep actors may be made inside one another's init.
  static constexpr int MAX_INIT_DEPTH = 32;

  Actor(std::shared_ptr<database::ActorDef> def, const std::shared_ptr<IActorsManager>& manager);

  // Children of "childActors" and the initial properties. Call once, right
  // after construction, with the actor already owned by a shared_ptr.
  void init();

  const std::shared_ptr<database::ActorDef>& get_def() const { return ref_def; }
  std::shared_ptr<IActorsManager> get_actorsManager() const { return m_actorsManager.lock(); }
  virtual std::shared_ptr<IActorsManager> set_actorsManager(const std::shared_ptr<IActorsManager>& manager);
  std::shared_ptr<Actor> get_parent() const { return m_parent.lock(); }
  const Children& get_children() const { return m_childActors; }
  const PropertyLists& get_properties() const { return m_properties; }
  double get_selfDisposeTime() const { return m_selfDisposeTime; }

  // The stored list itself, or null.
  const PropertyList* getPropertiesByName(const std::string& name) const;

  // The new or extended property, or null when it was removed on arrival.
  std::shared_ptr<Property> addProperty(const std::shared_ptr<database::PropertyDef>& def);
  // Detaches without disposing.
  void removeProperty(Property* property, bool notify = true);
  void act(const std::string& actionName, Actor* target);
  // Throws when the definition is of another actor kind.
  virtual void transformTo(const std::shared_ptr<database::ActorDef>& def);
  virtual void addChildActor(const std::shared_ptr<Actor>& child, const Attributes* attributes = nullptr);
  virtual void removeChildActor(Actor* child);

  void onChildActorDisposed(core::VltDisposableObject* child);
  void onPropertyDisposed(core::VltDisposableObject* property);
  virtual void onPropertyTriggered(Property* property);
  virtual void onAddedToParentActor() {}
  virtual void onRemovedFromParentActor() {}
  virtual void onPropertyAdded(Property* /*property*/) {}
  virtual void onPropertyRemoved(Property* /*property*/) {}

  void selfDispose();
  void checkLifeTime();
  virtual std::string toString() const;

  signal::VltSignal2<Actor*, Property*> signalPropertyAdded;
  signal::VltSignal2<Actor*, Property*> signalPropertyTriggered;
  signal::VltSignal2<Actor*, Property*> signalPropertyRemoved;
  signal::VltSignal1<Actor*> signalTransformed;
  signal::VltSignal1<Actor*> signalChildAdded;
  signal::VltSignal1<Actor*> signalChildRemoved;
  signal::VltSignal1<Actor*> signalSelfDisposed;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  // Every property on the actor, every list in order, as it is now.
  PropertyList allProperties() const;

 private:
  void createChildActors(const database::ActorDef& def);
  void addInitialProperties(const database::ActorDef& def);
  void readSelfDisposeTime();

  std::weak_ptr<IActorsManager> m_actorsManager;
  std::shared_ptr<database::ActorDef> ref_def;
  PropertyLists m_properties;
  PropertyList m_triggeredProperties;
  Children m_childActors;
  std::weak_ptr<Actor> m_parent;
  double m_selfDisposeTime = DEFAULT_SELF_DISPOSE_TIME;
};

}  // namespace veltmark::actor
