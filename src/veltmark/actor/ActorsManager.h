#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/Actor.h"
#include "veltmark/actor/IActorsManager.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/VltBaseObject.h"

namespace veltmark::actor {

// Owns the living actors of one world and the database they are made from.
// It builds actors of the class bound to their type (or subtype), creates
// their properties, and steps both in a fixed order: properties, actors,
// property lifetimes, actor lifetimes, dropping what was disposed.
template <class T>
class ActorsManager : public core::VltBaseObject, public IActorsManager {
 public:
  // Builds a complete actor (constructed and initialised) from its own
  // definition copy and the manager.
  using ActorClass = std::function<std::shared_ptr<T>(const std::shared_ptr<database::ActorDef>&,
                                                      const std::shared_ptr<IActorsManager>&)>;

  // The factory of an actor class C derived from T.
  template <class C>
  static ActorClass classOf() {
    return
        [](const std::shared_ptr<database::ActorDef>& def, const std::shared_ptr<IActorsManager>& manager) {
          std::shared_ptr<C> actor = core::create<C>(def, manager);
          actor->init();
          return std::shared_ptr<T>(actor);
        };
  }

  ActorsManager() : m_dataBase(std::make_unique<database::ActorsDataBase>()) {}

  database::ActorsDataBase* get_dataBase() const override { return m_dataBase.get(); }

  void setActorClass(ActorClass actorClass, const std::string& name,
                     const std::optional<std::string>& subName = std::nullopt) {
    if (subName) {
      m_subTypeClasses[name][*subName] = std::move(actorClass);
    } else {
      m_typeClasses[name] = std::move(actorClass);
    }
  }

  // The subtype's binding, else the type's, else an empty function.
  ActorClass getActorClass(const std::string& name,
                           const std::optional<std::string>& subName = std::nullopt) const {
    if (subName) {
      const auto byName = m_subTypeClasses.find(name);
      if (byName != m_subTypeClasses.end()) {
        const auto bySub = byName->second.find(*subName);
        if (bySub != byName->second.end()) return bySub->second;
      }
    }
    const auto found = m_typeClasses.find(name);
    return found == m_typeClasses.end() ? ActorClass() : found->second;
  }

  std::shared_ptr<Actor> createActor(const std::string& name, const std::string& subName) override {
    return buildActor(name, subName);
  }

  std::shared_ptr<Property> createPropertyByDef(const std::shared_ptr<database::PropertyDef>& def) override {
    std::shared_ptr<Property> property = core::create<Property>(def, self());
    m_properties.push_back(property);
    return property;
  }

  const std::vector<std::shared_ptr<T>>& get_actors() const { return m_actors; }
  const std::vector<std::shared_ptr<Property>>& get_propertiesList() const { return m_properties; }

 protected:
  // A new actor of the bound class (or T), listed; null for a type that the
  // database does not hold.
  std::shared_ptr<T> buildActor(const std::string& name, const std::string& subName) {
    if (!m_dataBase) return nullptr;
    std::shared_ptr<database::ActorDef> def = m_dataBase->getActorTypeDefCopy(name, subName);
    if (!def) return nullptr;
    ActorClass actorClass = getActorClass(name, subName);
    if (!actorClass) actorClass = classOf<T>();
    std::shared_ptr<T> actor = actorClass(def, self());
    if (actor) m_actors.push_back(actor);
    return actor;
  }

  std::shared_ptr<IActorsManager> self() {
    return std::dynamic_pointer_cast<IActorsManager>(weak_from_this().lock());
  }

  void customProcess(double dt) override {
    // The loops read the lists through plain pointers, and the lists are the
    // owners process needs: an entry leaves them only in these loops, or,
    // when the manager is disposed mid-step, at the end of the step. So no
    // shared pointer is copied per entry and step.
    const StepGuard guard(*this);
    const std::size_t propertyCount = m_properties.size();
    for (std::size_t i = 0; i < propertyCount && i < m_properties.size(); ++i) {
      Property* property = m_properties[i].get();
      if (property->get_disposed()) continue;
      markOwnerHeld(property);
      property->process(dt);
      markOwnerHeld(nullptr);
    }
    for (std::size_t i = 0; i < m_actors.size();) {
      T* actor = m_actors[i].get();
      if (actor->get_disposed()) {
        onActorDropped(*actor);
        m_actors.erase(m_actors.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      markOwnerHeld(actor);
      actor->process(dt);
      markOwnerHeld(nullptr);
      ++i;
    }
    for (std::size_t i = 0; i < m_properties.size();) {
      Property* property = m_properties[i].get();
      if (!property->get_disposed() && property->lifeTimeIsOver()) {
        // Read after its disposal: held, whatever the listeners drop.
        const std::shared_ptr<Property> held = m_properties[i];
        property->checkLifeTime();
        if (i >= m_properties.size()) break;
      }
      if (property->get_disposed()) {
        m_properties.erase(m_properties.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
    }
    const std::size_t actorCount = m_actors.size();
    for (std::size_t i = 0; i < actorCount && i < m_actors.size(); ++i) {
      m_actors[i]->checkLifeTime();
    }
  }

  // Called for a disposed actor just before the list lets it go.
  virtual void onActorDropped(T& /*actor*/) {}

  void customDispose() override {
    m_dataBase.reset();
    if (m_stepDepth > 0) {
      // Disposed in a step of one of its objects: the lists keep owning
      // their objects until the step is over.
      m_retiredActors.insert(m_retiredActors.end(), m_actors.begin(), m_actors.end());
      m_retiredProperties.insert(m_retiredProperties.end(), m_properties.begin(), m_properties.end());
    }
    m_actors.clear();
    m_properties.clear();
    core::VltBaseObject::customDispose();
  }

  std::vector<std::shared_ptr<T>> m_actors;
  std::vector<std::shared_ptr<Property>> m_properties;
  // Counts a step while it runs; the last one to end lets go of what a
  // disposal during the steps took out of the lists.
  struct StepGuard {
    explicit StepGuard(ActorsManager& manager) : owner(manager) { ++owner.m_stepDepth; }
    ~StepGuard() {
      if (--owner.m_stepDepth > 0) return;
      owner.m_retiredActors.clear();
      owner.m_retiredProperties.clear();
    }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;
    ActorsManager& owner;
  };

  // Nested steps running now, and what a disposal during one of them took
  // out of the lists.
  int m_stepDepth = 0;
  std::vector<std::shared_ptr<T>> m_retiredActors;
  std::vector<std::shared_ptr<Property>> m_retiredProperties;
  std::map<std::string, ActorClass> m_typeClasses;
  std::map<std::string, std::map<std::string, ActorClass>> m_subTypeClasses;
  std::unique_ptr<database::ActorsDataBase> m_dataBase;
};

}  // namespace veltmark::actor
