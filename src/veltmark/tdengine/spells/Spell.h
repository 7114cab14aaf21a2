#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::tdengine {
class TowerDefenseWorld;
}

namespace veltmark::tdengine::spells {

// An action the player triggers on the world at a map point (in tiles). A
// spell is read from one element of the spells file: its name, an area and
// named lists of actor references; which elements the file holds is the
// game's to say. The game's spells override canBeUsedAt
// and customActivate; every activation, successful or not, is announced on
// signalActivated.
class Spell : public core::VltBaseObject {
 public:
  using ActorRefs = actor::database::ActorDef::ActorRefs;
  // (spell, x, y); y stays absent when the caller gave none.
  using SignalActivated = signal::VltSignal3<Spell*, double, std::optional<double>>;

  // Area kinds, as the file writes them.
  static inline const std::string NO_AREA = "no area";
  static inline const std::string RADIUS = "radius";
  static inline const std::string POINT = "point";
  static inline const std::string CELLS = "cells";

  Spell();

  // Reads one spell element: the name attribute, the area element and the
  // actorReferences element are required.
  void parseXml(const xml::XmlElement& element);
  // The stored list itself, or null when the spell has no list of that name.
  ActorRefs* getActorsRefs(const std::string& listName);

  // Appends one text per problem of the spell's reference lists against the
  // actor database (a missing entry, an unknown type, a type of the wrong
  // kind), so that a loader refuses bad data before any cast; a spell that
  // uses no list finds none.
  virtual void checkActorsRefs(const actor::database::ActorsDataBase& /*dataBase*/,
                               std::vector<std::string>& /*problems*/) const {}

  virtual bool canBeUsedAt(TowerDefenseWorld* world, double x, double y);
  // The spell's effect; the base does nothing and succeeds.
  virtual bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y);

  // An absent x counts as 0; an absent y stays absent. Answers what
  // customActivate answers, after dispatching signalActivated either way.
  bool activate(TowerDefenseWorld* world, std::optional<double> x = std::nullopt,
                std::optional<double> y = std::nullopt);

  // For spells held over time.
  bool moveActivate(TowerDefenseWorld* world, double x, double y);
  bool deactivate(TowerDefenseWorld* world);
  // costPerSecond once the lifetime has passed the next pay time (which then
  // moves one second on), else nothing: one charge per whole second after the first.
  std::optional<int> getAdditionalCost();
  void reset();

  const std::string& get_name() const { return m_name; }
  double get_duration() const { return m_duration; }
  const std::string& get_area() const { return m_area; }
  double get_radius() const { return m_radius; }
  int get_width() const { return m_width; }
  int get_height() const { return m_height; }

  SignalActivated signalActivated;
  int costPerSecond = 0;

 protected:
  void customDispose() override;

  std::string m_name;
  double m_duration = 0;
  std::string m_area = NO_AREA;
  double m_radius = 0;
  int m_width = 0;
  int m_height = 0;
  std::map<std::string, ActorRefs> m_actorsRefs;
  double m_payTime = 1.0;
};

}  // namespace veltmark::tdengine::spells
