/*
 * Implements a property that ages, fires triggers and applies its operations to actors and other
 * properties. The constructor sorts operations by moment (add, trigger, remove) and by target
 * name, and the resolve methods pick the matching list. The property does not seek out its
 * targets: an actor calls the resolve methods when it adds, triggers or removes it. A passive
 * property applies nothing.
 */
#include "veltmark/actor/Property.h"

#include "veltmark/actor/Actor.h"
#include "veltmark/actor/database/OperationDef.h"
#include "veltmark/actor/operation/IParameterOperation.h"
#include "veltmark/actor/operation/TransformOperation.h"

namespace veltmark::actor {

using database::PropertyState;

// The definition must not be null. States are compared by address, so initialState has to point to
// the shared PropertyState objects themselves.
Property::Property(std::shared_ptr<database::PropertyDef> def, const std::shared_ptr<IActorsManager>& manager)
    : actorsManager(manager), ref_def(std::move(def)) {
  if (ref_def->initialState == &PropertyState::ACTIVE) {
    activate();
  } else if (ref_def->initialState == &PropertyState::PASSIVE) {
    deactivate();
  }
  createOperations(m_addOperations, ref_def->get_addOperations());
  createOperations(m_triggerOperations, ref_def->get_triggerOperations());
  createOperations(m_removeOperations, ref_def->get_removeOperations());
}

void Property::activate() {
  m_state = &PropertyState::ACTIVE;
  m_duration = ref_def->durationActive;
  resetLifetime();
  // The first trigger waits for triggerDelay; triggerPeriod spaces the later ones.
  m_triggerTime = ref_def->triggerDelay;
  m_triggeredOnce = false;
}

void Property::deactivate() {
  m_state = &PropertyState::PASSIVE;
  // Follows the change of state, which decides the duration that is read.
  refreshDuration();
  resetLifetime();
}

void Property::refreshDuration() {
  if (m_state == &PropertyState::ACTIVE) {
    m_duration = ref_def->durationActive;
  } else if (m_state == &PropertyState::PASSIVE) {
    m_duration = ref_def->durationPassive;
  }
}

void Property::trigger() {
  // Set before the dispatch, so listeners already see it. Calling trigger directly leaves the
  // countdown untouched.
  m_triggeredOnce = true;
  signalTriggered.dispatch(this);
}

void Property::checkLifeTime() {
  if (lifeTimeIsOver()) dispose();
}

const Property::Operations* Property::getParameterOperation(const std::string& parameterName) const {
  const auto it = m_paramOperations.find(parameterName);
  return it == m_paramOperations.end() ? nullptr : &it->second;
}

void Property::createOperations(OperationMap& target, const database::PropertyDef::Operations& definitions) {
  for (const auto& entry : definitions) {
    const std::shared_ptr<database::IOperationDef>& def = entry.second;
    if (!def) continue;
    Operations& list = target[def->get_targetPropertyName()];
    std::shared_ptr<operation::IOperation> created = def->createOperation(this);
    list.push_back(created);
    // Parameter operations are also listed under their parameter's name, whichever of the three
    // maps they belong to. Both lists share one operation object.
    if (auto* parameterOperation = dynamic_cast<operation::IParameterOperation*>(created.get())) {
      m_paramOperations[parameterOperation->get_parameter()->def->name].push_back(created);
    }
  }
}

void Property::customProcess(double dt) {
  if (m_state != &PropertyState::ACTIVE) return;
  m_triggerTime -= dt;
  // Written as a negation so that a NaN countdown returns here instead of triggering.
  if (!(m_triggerTime <= 0)) return;
  // Catches up on triggers missed in a long step. With 1 left, a period of 0.5 and dt 2, the
  // countdown goes -1, -0.5, 0, 0.5 and fires three times. A period of 0 fires once per step.
  do {
    trigger();
    // A listener may have disposed the property.
    if (get_disposed()) return;
    m_triggerTime += ref_def->triggerPeriod;
  } while (ref_def->triggerPeriod > 0 && m_triggerTime <= 0);
}

void Property::customDispose() {
  VltBaseObject::customDispose();
  signalTriggered.dispose();
  signalCritical.dispose();
}

void Property::reportCritical(operation::IOperation* operation) {
  // Asked after the operation has run, so the flag can reflect that run.
  if (operation->get_critical()) signalCritical.dispatch(this, operation);
}

void Property::applyToActor(const OperationMap& map, Actor* actor, bool inverse, bool skipTransform) {
  // Operations aimed at the actor itself are stored under NO_PROPERTY.
  const auto it = map.find(database::OperationDef::NO_PROPERTY);
  if (it == map.end()) return;
  const Operations operations = it->second;
  for (const std::shared_ptr<operation::IOperation>& op : operations) {
    if (skipTransform && dynamic_cast<operation::TransformOperation*>(op.get()) != nullptr) continue;
    op->performOnActor(actor, inverse);
    reportCritical(op.get());
  }
}

void Property::applyToProperty(const OperationMap& map, Property* property, bool inverse) {
  // Only operations whose target name equals the other property's definition name apply.
  const auto it = map.find(property->ref_def->name);
  if (it == map.end()) return;
  const Operations operations = it->second;
  for (const std::shared_ptr<operation::IOperation>& op : operations) {
    op->performOnProperty(property, inverse);
    reportCritical(op.get());
  }
}

namespace {

bool acceptsActor(const Actor* actor) {
  return actor != nullptr && actor->get_def() && !actor->get_disposed();
}
bool acceptsProperty(const Property* property) {
  return property != nullptr && property->get_def() && !property->get_disposed();
}

}  // namespace

void Property::resolveActorAddCollision(Actor* actor, bool skipTransform) {
  if (m_state == &PropertyState::PASSIVE || get_disposed() || !acceptsActor(actor)) return;
  applyToActor(m_addOperations, actor, false, skipTransform);
}

// Works in one direction only; addProperty calls it both ways, existing properties on the newcomer
// first.
void Property::resolvePropertyAddCollision(Property* property) {
  if (m_state == &PropertyState::PASSIVE || get_disposed() || !acceptsProperty(property)) return;
  applyToProperty(m_addOperations, property, false);
}

void Property::resolveActorTriggerCollision(Actor* actor) {
  if (m_state == &PropertyState::PASSIVE || get_disposed() || !acceptsActor(actor)) return;
  applyToActor(m_triggerOperations, actor, false, false);
}

void Property::resolvePropertyTriggerCollision(Property* property) {
  if (m_state == &PropertyState::PASSIVE || get_disposed() || !acceptsProperty(property)) return;
  applyToProperty(m_triggerOperations, property, false);
}

// Unlike the add and trigger methods, this does not turn away a disposed property, because removal
// is also reached from its disposal and its effects must still be undone.
void Property::resolveActorRemoveCollision(Actor* actor, bool skipTransform) {
  if (m_state == &PropertyState::PASSIVE || !acceptsActor(actor)) return;
  // Add operations are reversed before remove operations run. With an add of 20 and a removal cost
  // of 5, 120 becomes 100, then 95. Trigger operations are not reversed.
  applyToActor(m_addOperations, actor, true, skipTransform);
  applyToActor(m_removeOperations, actor, false, skipTransform);
}

void Property::resolvePropertyRemoveCollision(Property* property) {
  if (m_state == &PropertyState::PASSIVE || !acceptsProperty(property)) return;
  applyToProperty(m_addOperations, property, true);
  applyToProperty(m_removeOperations, property, false);
}

}  // namespace veltmark::actor
