#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/database/PropertyState.h"
#include "veltmark/actor/operation/IOperation.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::actor {

class Actor;
class IActorsManager;

// One timed effect on one actor. A passive property only waits to expire; an
// active one counts down to its triggers. Its operations, grouped by the
// name of the property they aim at ("" for the holding actor), are applied
// when it meets an actor or another property: on adding, on every trigger
// and (undone) on removal.
class Property : public core::VltBaseObject {
 public:
  using Operations = std::vector<std::shared_ptr<operation::IOperation>>;
  using OperationMap = std::map<std::string, Operations>;

  Property(std::shared_ptr<database::PropertyDef> def, const std::shared_ptr<IActorsManager>& manager);

  const std::shared_ptr<database::PropertyDef>& get_def() const { return ref_def; }
  const database::PropertyState* get_state() const { return m_state; }
  double get_triggerTime() const { return m_triggerTime; }
  double get_duration() const { return m_duration; }
  bool get_triggeredOnce() const { return m_triggeredOnce; }
  std::shared_ptr<IActorsManager> get_actorsManager() const { return actorsManager.lock(); }

  void activate();
  void deactivate();
  void refreshDuration();
  void trigger();
  void checkLifeTime();
  // Whether checkLifeTime would end the property now.
  bool lifeTimeIsOver() const { return m_lifetime > m_duration; }

  // The stored list of amount-carrying operations for a parameter, or null.
  const Operations* getParameterOperation(const std::string& parameterName) const;
  void createOperations(OperationMap& target, const database::PropertyDef::Operations& definitions);

  void resolveActorAddCollision(Actor* actor, bool skipTransform = false);
  void resolvePropertyAddCollision(Property* property);
  void resolveActorRemoveCollision(Actor* actor, bool skipTransform = false);
  void resolvePropertyRemoveCollision(Property* property);
  void resolveActorTriggerCollision(Actor* actor);
  void resolvePropertyTriggerCollision(Property* property);

  signal::VltSignal1<Property*> signalTriggered;
  signal::VltSignal2<Property*, operation::IOperation*> signalCritical;
  std::weak_ptr<IActorsManager> actorsManager;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  void applyToActor(const OperationMap& map, Actor* actor, bool inverse, bool skipTransform);
  void applyToProperty(const OperationMap& map, Property* property, bool inverse);
  void reportCritical(operation::IOperation* operation);

  std::shared_ptr<database::PropertyDef> ref_def;
  const database::PropertyState* m_state = &database::PropertyState::PASSIVE;
  double m_triggerTime = 0;
  double m_duration = 0;
  bool m_triggeredOnce = false;
  OperationMap m_addOperations;
  OperationMap m_triggerOperations;
  OperationMap m_removeOperations;
  std::map<std::string, Operations> m_paramOperations;
};

}  // namespace veltmark::actor
