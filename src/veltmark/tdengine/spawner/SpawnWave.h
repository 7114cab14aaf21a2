#pragma once

#include <memory>
#include <vector>

#include "veltmark/tdengine/spawner/SpawnSquad.h"

namespace veltmark::tdengine::spawner {

// One wave: its squads in the order the world places them.
class SpawnWave {
 public:
  SpawnWave() = default;

  int get_squadsNumber() const { return static_cast<int>(m_squads.size()); }
  // A null squad is ignored.
  void addSquad(const std::shared_ptr<SpawnSquad>& squad);
  // Null outside the list.
  std::shared_ptr<SpawnSquad> getSquadAt(int index) const;

  std::vector<std::shared_ptr<SpawnSquad>> m_squads;
  // The difficulty the wave was generated with (also kept for a wave read from the file).
  double difficulty = 0;
};

}  // namespace veltmark::tdengine::spawner
