#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contentcheck/ContentCheck.h"

namespace veltmark::actor::database {
class ActorsDataBase;
}
namespace veltmark::tdengine::map {
class MapDefinition;
}
namespace veltmark::tdengine::spawner {
class SpawnerDef;
}
namespace veltmark::xml {
class XmlDocument;
}

namespace contentcheck {

// The campaign's levels: how many there are and how many waves each has.
inline constexpr int LEVEL_COUNT = 24;
int levelWaveCount(int level);

// The definition files a level is checked against, already read and valid.
struct LevelInputs {
  std::string folder;
  const veltmark::actor::database::ActorsDataBase& db;
  std::shared_ptr<veltmark::tdengine::map::MapDefinition> mapDef;
  std::shared_ptr<veltmark::tdengine::spawner::SpawnerDef> spawnerDef;
  const veltmark::xml::XmlDocument& actors;
  const veltmark::xml::XmlDocument& actorsMapObjects;
  const veltmark::xml::XmlDocument& spells;
  const veltmark::xml::XmlDocument& settings;
  // Every level from 1 to LEVEL_COUNT must have its two files.
  bool allLevels = false;
};

// The maps and enemies files of the folder's "maps/" (each level whose map
// or enemies file is there): the maps' shape (their size, and no pond or
// field laid as a plain rectangle), ways and tower room, the waves the real
// spawner makes from each enemies file against the campaign's schedule, and
// the difficulty rising level by level.
std::vector<Fault> checkLevels(const LevelInputs& inputs);

}  // namespace contentcheck
