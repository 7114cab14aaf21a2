/*
 * Fills a manager's own definition database from one XML fixture and lets a test create actors
 * from it, fetch property definitions and advance time in fixed steps. World ties these together:
 * its constructor creates the manager and then loads the fixture, so make() and property() work at
 * once, and a type added through db() can be made too. The readers below World treat absence
 * differently: a missing parameter throws, a missing property list counts as zero.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/RandomSource.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::actor::testing {

using veltmark::testing::parseDocument;
using veltmark::testing::ScriptedRandom;

// Throws on failure instead of returning null, so callers may dereference the result unchecked.
inline std::shared_ptr<xml::XmlDocument> loadFixture() {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::load(VELTMARK_ACTORS_FIXTURE, &error);
  if (!document) throw std::runtime_error("fixture does not load: " + error);
  return document;
}

inline void loadFixtureInto(database::ActorsDataBase& db) { db.parseXml(*loadFixture()); }

}  // namespace veltmark::actor::testing

#include "veltmark/actor/ActorsManager.h"

namespace veltmark::actor::testing {

// A manager of plain actors over the fixture file, stepped in game periods.
// Disposes every actor it made, then itself.
class World {
 public:
  static constexpr double STEP = 1.0 / 30.0;

  World() : manager(core::create<ActorsManager<Actor>>()) { loadFixtureInto(*manager->get_dataBase()); }
  ~World() {
    // Taken by value: the copy keeps the loop valid and the actors alive even if disposing one
    // changes the manager's list.
    const std::vector<std::shared_ptr<Actor>> actors = manager->get_actors();
    for (const std::shared_ptr<Actor>& actor : actors) actor->dispose();
    manager->dispose();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  std::shared_ptr<Actor> make(const std::string& name, const std::string& subName = "") {
    return manager->createActor(name, subName);
  }
  database::ActorsDataBase& db() { return *manager->get_dataBase(); }
  std::shared_ptr<database::PropertyDef> property(const std::string& name) {
    return db().getPropertyDefCopy(name);
  }
  // Makes count separate process calls, so step(3) is three passes of 1/30 s and not one pass of
  // 0.1 s.
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) manager->process(STEP);
  }

  std::shared_ptr<ActorsManager<Actor>> manager;
};

inline double value(const Actor& actor, const std::string& parameterName) {
  const std::shared_ptr<core::parameter::Parameter> parameter = actor.getParameter(parameterName);
  if (!parameter) throw std::runtime_error("no parameter " + parameterName);
  return parameter->get_value();
}

inline std::size_t countOf(const Actor& actor, const std::string& propertyName) {
  const Actor::PropertyList* list = actor.getPropertiesByName(propertyName);
  return list == nullptr ? 0 : list->size();
}

}  // namespace veltmark::actor::testing
