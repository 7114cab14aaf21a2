/*
 * Runs an actor from its definition to its disposal: it builds children and properties, lets
 * properties change the actor and each other, and swaps one subtype for another. Properties and
 * children report back through signals. A trigger is only queued when it fires and takes effect in
 * the actor's own step, while a disposal leads straight to removal from the lists. Construction
 * must be followed by init, and a shared_ptr must own the actor before it takes children. Where
 * operations or listeners can run, children and attached properties are walked through copies of
 * their lists.
 */
#include "veltmark/actor/Actor.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Trace.h"
#include "veltmark/actor/database/ActorsDataBase.h"

namespace veltmark::actor {
namespace {

const char* const ERROR_TRANSFORM_PREFIX = "Can't transform an actor (";

const char* const SELF_DISPOSE_TIME = "selfDisposeTime";
const char* const CHILD_ACTORS = "childActors";
const char* const ATTACH_CHILD_ACTOR = "attachChildActor";

// Actors being initialised inside one another's initialisation right now.
int g_initDepth = 0;

}  // namespace

using core::parameter::Parameter;
using database::ActorDef;
using database::PropertyDef;

Actor::Actor(std::shared_ptr<ActorDef> def, const std::shared_ptr<IActorsManager>& manager)
    : m_actorsManager(manager), ref_def(std::move(def)) {
  if (!ref_def) throw std::invalid_argument("Actor(): definition is null");
  forgetParameterLookups();
  m_parameters.clear();
  for (const auto& entry : ref_def->get_parameters()) {
    if (entry.second) addParameter(entry.second);
  }
  readSelfDisposeTime();
}

void Actor::init() {
  // An actor file whose types make each other as children (or through an
  // initial property) would recurse until the stack runs out: stop nesting.
  if (g_initDepth >= MAX_INIT_DEPTH) {
    platform::trace("Actor.init(): actors nested deeper than " + std::to_string(MAX_INIT_DEPTH) + " at " +
                    toString() + "; its children and initial properties are left out");
    // With a limit of 32, the 33rd actor in a nest ends here. It is still returned to its maker
    // and keeps the self-dispose time that its constructor read.
    return;
  }
  ++g_initDepth;
  try {
    createChildActors(*ref_def);
    addInitialProperties(*ref_def);
  } catch (...) {
    // The count is shared by all actors, so a failed init that left it raised would reduce the
    // depth allowed to later ones.
    --g_initDepth;
    throw;
  }
  --g_initDepth;
  // Initial properties may have changed the parameter since the constructor read it.
  readSelfDisposeTime();
}

void Actor::createChildActors(const ActorDef& def) {
  const ActorDef::ActorRefs* refs = def.getActorsRefs(CHILD_ACTORS);
  const std::shared_ptr<IActorsManager> manager = get_actorsManager();
  if (refs == nullptr || !manager) return;
  const ActorDef::ActorRefs references = *refs;
  for (const std::shared_ptr<database::ActorReference>& reference : references) {
    // The manager initialises the child before returning it, which is the nesting that init
    // counts. A type unknown to the database gives null and is passed over.
    std::shared_ptr<Actor> child = manager->createActor(reference->name, reference->subName);
    if (child) addChildActor(child, &reference->attributes);
  }
}

void Actor::addInitialProperties(const ActorDef& def) {
  const ActorDef::PropertyDefs definitions = def.get_properties();
  for (const std::shared_ptr<PropertyDef>& definition : definitions) {
    if (!definition) continue;
    // The definition itself is passed on, not a clone, so the property holds this same object.
    // transformTo later asks the old definition about that pointer to tell initial properties from
    // acquired ones.
    definition->initialActor = getReference();
    addProperty(definition);
  }
}

// The time is cached: a later change of the parameter does not move the actor's end until init or
// transformTo reads it again.
void Actor::readSelfDisposeTime() {
  const std::shared_ptr<Parameter> parameter = getParameter(SELF_DISPOSE_TIME);
  m_selfDisposeTime = parameter ? parameter->get_value() : DEFAULT_SELF_DISPOSE_TIME;
}

std::shared_ptr<IActorsManager> Actor::set_actorsManager(const std::shared_ptr<IActorsManager>& manager) {
  m_actorsManager = manager;
  return manager;
}

const Actor::PropertyList* Actor::getPropertiesByName(const std::string& name) const {
  const auto it = m_properties.find(name);
  return it == m_properties.end() ? nullptr : &it->second;
}

Actor::PropertyList Actor::allProperties() const {
  PropertyList all;
  for (const auto& entry : m_properties) all.insert(all.end(), entry.second.begin(), entry.second.end());
  return all;
}

std::shared_ptr<Property> Actor::addProperty(const std::shared_ptr<PropertyDef>& def) {
  if (!def) return nullptr;
  std::shared_ptr<Property> result;
  const auto existing = m_properties.find(def->name);
  // Extending replaces durations instead of summing them. If an active property has durationActive
  // 5 and the new definition has 8, its lifetime restarts with a duration of 8, not 13. No
  // property is created and no add operations run.
  if (def->timeCumulative && existing != m_properties.end()) {
    const PropertyList list = existing->second;
    for (const std::shared_ptr<Property>& property : list) {
      // The definition is written first, because refreshDuration takes the new value from it.
      property->get_def()->durationActive = def->durationActive;
      property->get_def()->durationPassive = def->durationPassive;
      property->resetLifetime();
      property->refreshDuration();
    }
    result = list.empty() ? nullptr : list.back();
    signalPropertyAdded.dispatch(this, result.get());
  } else {
    const std::shared_ptr<IActorsManager> manager = get_actorsManager();
    if (!manager) return nullptr;
    std::shared_ptr<Property> added = manager->createPropertyByDef(def);
    const PropertyList before = allProperties();
    // Properties already present act on the newcomer first and may dispose it. The method then
    // stops before the signal, the newcomer's own effects and the children.
    for (const std::shared_ptr<Property>& other : before) other->resolvePropertyAddCollision(added.get());
    if (added->get_disposed()) return nullptr;
    // The key exists before listeners and operations run, so a time-cumulative definition of the
    // same name added from within them takes the branch above and creates no second property.
    m_properties[def->name];
    // Listeners run before the property has taken effect or joined its list. They must use the
    // argument, as getPropertiesByName does not return it yet.
    signalPropertyAdded.dispatch(this, added.get());
    added->resolveActorAddCollision(this);
    for (const std::shared_ptr<Property>& other : before) added->resolvePropertyAddCollision(other.get());
    m_properties[def->name].push_back(added);
    added->signalTriggered.addSlot(this, &Actor::onPropertyTriggered);
    added->signalDisposed.addSlot(this, &Actor::onPropertyDisposed);
    onPropertyAdded(added.get());
    result = added;
  }
  const Children children = m_childActors;
  // Each child gets its own property built on the same definition object, so a duration written to
  // that definition is seen by parent and children alike.
  for (const std::shared_ptr<Actor>& child : children) child->addProperty(def);
  return result;
}

// Undoes the property's effects on the actor and on the other properties, then unlists it.
// Disposal comes through here too, by way of onPropertyDisposed.
void Actor::removeProperty(Property* property, bool notify) {
  if (property == nullptr) return;
  // Hold the property for the whole removal: the lists may drop it.
  const std::shared_ptr<Property> keep = core::sharedAs<Property>(property);
  property->resolveActorRemoveCollision(this);
  const PropertyList all = allProperties();
  for (const std::shared_ptr<Property>& other : all) property->resolvePropertyRemoveCollision(other.get());
  // Searched only now, because the operations above may have changed the map. A list left empty
  // stays until customProcess erases it.
  const auto it = m_properties.find(property->get_def()->name);
  if (it != m_properties.end()) {
    PropertyList& list = it->second;
    const auto found =
        std::find_if(list.begin(), list.end(),
                     [property](const std::shared_ptr<Property>& held) { return held.get() == property; });
    if (found != list.end()) list.erase(found);
  }
  // A property that outlives its removal must stop calling this actor when it later triggers or is
  // disposed.
  if (!property->get_disposed()) {
    property->signalDisposed.removeSlot(this, &Actor::onPropertyDisposed);
  }
  if (!property->get_disposed()) {
    property->signalTriggered.removeSlot(this, &Actor::onPropertyTriggered);
  }
  if (notify) {
    onPropertyRemoved(property);
    signalPropertyRemoved.dispatch(this, property);
  }
}

// Tries every property of this actor against every property rule of each matching rule: 3
// properties and 2 property rules make 6 attempts. The properties are collected anew for each
// rule, so an actor that acts on itself offers the next rule what the last one added.
void Actor::act(const std::string& actionName, Actor* target) {
  const std::shared_ptr<IActorsManager> manager = get_actorsManager();
  database::ActorsDataBase* db = manager ? manager->get_dataBase() : nullptr;
  if (db == nullptr || target == nullptr || !target->get_def()) return;
  const std::vector<const database::Rule*> rules =
      db->getRulesFor(ref_def->name, actionName, target->get_def()->name);
  for (const database::Rule* rule : rules) {
    const PropertyList properties = allProperties();
    for (const std::shared_ptr<Property>& property : properties) {
      for (const database::PropertyRule& propertyRule : rule->properties) {
        std::shared_ptr<PropertyDef> handed = propertyRule.clonePropertyDef(*property);
        if (handed) target->addProperty(handed);
      }
    }
  }
}

void Actor::transformTo(const std::shared_ptr<ActorDef>& def) {
  if (!def) return;
  // Checked before anything changes, so a refused transformation leaves the actor as it was.
  if (def->name != ref_def->name) {
    throw std::runtime_error(ERROR_TRANSFORM_PREFIX + ref_def->name + ") to (" + def->name + ")");
  }
  if (def->subName == ref_def->subName) return;

  PropertyList kept;
  const PropertyList all = allProperties();
  for (const std::shared_ptr<Property>& property : all) {
    if (property->get_disposed()) continue;
    if (ref_def->hasPropertyDef(property->get_def().get())) {
      property->dispose();
    } else {
      kept.push_back(property);
      // Acquired properties are lifted off and put back once the parameters are replaced. If one
      // adds 20 to a base of 100 and the new base is 150, the value goes 120, 100, 150, 170.
      // Transform operations are skipped both times, so they do not run again inside a
      // transformation.
      property->resolveActorRemoveCollision(this, true);
    }
  }

  const Children children = m_childActors;
  // Each disposal calls back into removeChildActor, which shrinks m_childActors.
  for (const std::shared_ptr<Actor>& child : children) child->dispose();

  for (const auto& [parameterName, parameterDef] : def->get_parameters()) {
    // Inherited parameters keep the actor's present value, and parameters absent from the new
    // definition are not removed.
    if (!parameterDef || def->parameterIsInheritted(parameterName)) continue;
    auto fresh = std::make_shared<Parameter>(parameterDef);
    if (const std::shared_ptr<Parameter> existing = getParameter(parameterDef->name)) {
      // copyTo writes into the existing parameter's definition object, which
      // may be shared with the database or other actors: take a copy first.
      existing->def = existing->def->clone();
      fresh->copyTo(*existing);
    } else {
      forgetParameterLookups();
      m_parameters[parameterDef->name] = fresh;
    }
  }

  m_childActors.clear();
  createChildActors(*def);

  for (const std::shared_ptr<Property>& property : kept) {
    if (!property->get_disposed()) property->resolveActorAddCollision(this, true);
  }

  // Added after the acquired properties are back in force, so those can act on the new ones and
  // even dispose them on arrival.
  addInitialProperties(*def);
  readSelfDisposeTime();
  // Must come before ref_def is replaced. Through a chain of transformations from A to B to C, the
  // value held by A's definition reaches C.
  def->originalSubName = ref_def->originalSubName;
  ref_def = def;
  resetLifetime();
  signalTransformed.dispatch(this);
}

void Actor::addChildActor(const std::shared_ptr<Actor>& child, const Attributes* /*attributes*/) {
  if (!child) return;
  // A child has one parent at most. Adding it again to the same parent moves it to the end of the
  // list.
  if (const std::shared_ptr<Actor> former = child->get_parent()) former->removeChildActor(child.get());
  m_childActors.push_back(child);
  child->signalDisposed.addSlot(this, &Actor::onChildActorDisposed);
  child->m_parent = std::static_pointer_cast<Actor>(shared_from_this());
  child->onAddedToParentActor();
  // The parent is already set here, so the hook and the attach rules see a fully linked child.
  act(ATTACH_CHILD_ACTOR, child.get());
  signalChildAdded.dispatch(child.get());
}

void Actor::removeChildActor(Actor* child) {
  if (child == nullptr) return;
  const auto found =
      std::find_if(m_childActors.begin(), m_childActors.end(),
                   [child](const std::shared_ptr<Actor>& held) { return held.get() == child; });
  if (found == m_childActors.end()) return;
  // The list may hold the last owner, and the child is still used after the erase.
  const std::shared_ptr<Actor> keep = *found;
  m_childActors.erase(found);
  if (!child->get_disposed()) {
    child->signalDisposed.removeSlot(this, &Actor::onChildActorDisposed);
  }
  // The former parent is forgotten, so that it is never called for this
  // child again.
  if (child->m_parent.lock().get() == this) child->m_parent.reset();
  child->onRemovedFromParentActor();
  signalChildRemoved.dispatch(child);
}

void Actor::onChildActorDisposed(core::VltDisposableObject* child) {
  removeChildActor(dynamic_cast<Actor*>(child));
}

void Actor::onPropertyDisposed(core::VltDisposableObject* property) {
  removeProperty(dynamic_cast<Property*>(property));
}

// Only queues the trigger; customProcess applies it. A property that fires twice in a step is
// queued twice and resolved twice.
void Actor::onPropertyTriggered(Property* property) {
  if (const std::shared_ptr<Property> held = core::sharedAs<Property>(property))
    m_triggeredProperties.push_back(held);
}

void Actor::selfDispose() {
  // Sent first, because disposal also disposes this signal.
  signalSelfDisposed.dispatch(this);
  dispose();
}

void Actor::checkLifeTime() {
  if (m_lifetime > m_selfDisposeTime) selfDispose();
}

std::string Actor::toString() const { return "Actor: " + ref_def->name + " subName: " + ref_def->subName; }

void Actor::customProcess(double /*dt*/) {
  // The count is fixed up front, so triggers queued by the operations cannot prolong the loop. The
  // second bound covers a disposal that empties the queue midway.
  const std::size_t count = m_triggeredProperties.size();
  for (std::size_t i = 0; i < count && i < m_triggeredProperties.size(); ++i) {
    const std::shared_ptr<Property> property = m_triggeredProperties[i];
    property->resolveActorTriggerCollision(this);
    const PropertyList all = allProperties();
    for (const std::shared_ptr<Property>& other : all) property->resolvePropertyTriggerCollision(other.get());
    signalPropertyTriggered.dispatch(this, property.get());
    if (get_disposed()) break;
  }
  m_triggeredProperties.clear();
  for (auto it = m_properties.begin(); it != m_properties.end();) {
    PropertyList& list = it->second;
    std::erase_if(list, [](const std::shared_ptr<Property>& property) { return property->get_disposed(); });
    it = list.empty() ? m_properties.erase(it) : std::next(it);
  }
}

void Actor::customDispose() {
  // Children and properties go before the signals, so that listeners can still hear of their
  // removal.
  const Children children = m_childActors;
  for (const std::shared_ptr<Actor>& child : children) child->dispose();
  const PropertyList all = allProperties();
  for (const std::shared_ptr<Property>& property : all) property->dispose();
  m_triggeredProperties.clear();
  m_parent.reset();
  signalPropertyAdded.dispose();
  signalPropertyTriggered.dispose();
  signalPropertyRemoved.dispose();
  signalTransformed.dispose();
  signalChildAdded.dispose();
  signalChildRemoved.dispose();
  signalSelfDisposed.dispose();
  set_actorsManager(nullptr);
  ParameterizedBaseObject::customDispose();
}

}  // namespace veltmark::actor
