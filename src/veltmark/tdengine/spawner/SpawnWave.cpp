/*
 * Keeps a wave's squads in the order added; addSquad drops nulls, so callers may pass a squad that
 * could not be made.
 */
#include "veltmark/tdengine/spawner/SpawnWave.h"

namespace veltmark::tdengine::spawner {

void SpawnWave::addSquad(const std::shared_ptr<SpawnSquad>& squad) {
  if (squad) m_squads.push_back(squad);
}

std::shared_ptr<SpawnSquad> SpawnWave::getSquadAt(int index) const {
  if (index < 0 || index >= get_squadsNumber()) return nullptr;
  return m_squads[static_cast<std::size_t>(index)];
}

}  // namespace veltmark::tdengine::spawner
