#pragma once

#include <memory>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::tdengine::spawner {

using ActorRefs = std::vector<std::shared_ptr<actor::database::ActorReference>>;

// The units one kind of squad (main, support, champion or boss) may consist
// of, in tiers that give way to the next as the waves grow harder.
class SpawnerFamily {
 public:
  SpawnerFamily() = default;

  // Reads one family element, appending its tiers.
  void getData(const xml::XmlElement& element);

  // The first tier whose threshold lies above the difficulty; the walk stops
  // there, so tiers are meant in rising order of their thresholds. Null when
  // every tier is obsolete (always for a NaN difficulty) or there is none.
  const ActorRefs* getGeneration(double difficulty) const;

  // Tiers in file order, each the units of that tier in file order.
  std::vector<ActorRefs> m_generations;
  // Per tier, the difficulty from which it is no longer used (infinity: never).
  std::vector<double> m_obsoleteTiers;
};

}  // namespace veltmark::tdengine::spawner
