#pragma once

#include <memory>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::tdengine::spawner {

// A group of equal units of one wave.
class SpawnSquad {
 public:
  SpawnSquad() = default;

  // Reads a mainSquad or supportSquad element of an enemies file: quantity,
  // actorName and actorSubName are required; the entry tile counts only when
  // both entranceCol and entranceRow are given. The quantity is kept as read:
  // one of 0 or less places no unit.
  void parseSquadXml(const xml::XmlElement& element);

  int number = 0;
  std::shared_ptr<actor::database::ActorReference> unit;
  // 1 for generated squads, 0 for squads read from the file.
  int level = 0;
  bool hasSpecificEntrance = false;
  double entranceCol = 0;
  double entranceRow = 0;
};

}  // namespace veltmark::tdengine::spawner
