#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/RandomSource.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::actor::testing {

inline std::shared_ptr<xml::XmlDocument> parseDocument(std::string_view text) {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::parse(text, &error);
  if (!document) throw std::runtime_error("test document does not parse: " + error);
  return document;
}

inline std::shared_ptr<xml::XmlDocument> loadFixture() {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::load(VELTMARK_ACTORS_FIXTURE, &error);
  if (!document) throw std::runtime_error("fixture does not load: " + error);
  return document;
}

inline void loadFixtureInto(database::ActorsDataBase& db) { db.parseXml(*loadFixture()); }

// Replaces the framework's random source with a fixed sequence (repeated)
// for the life of the scope, and counts the draws.
class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<double> values) : m_values(std::move(values)) {
    database::RandomSource::set([this] {
      const double value = m_values[m_draws % m_values.size()];
      ++m_draws;
      return value;
    });
  }
  ~ScriptedRandom() { database::RandomSource::set(nullptr); }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  std::size_t draws() const { return m_draws; }

 private:
  std::vector<double> m_values;
  std::size_t m_draws = 0;
};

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
