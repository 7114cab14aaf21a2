#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace spell {

// Clears the forest of one tile: every forest plot covering the tile of the
// aimed point leaves the map. Usable only where such a plot stands.
class CutOutSpell : public veltmark::tdengine::spells::Spell {
 public:
  using TowerDefenseWorld = veltmark::tdengine::TowerDefenseWorld;
  static constexpr const char* FOREST_PLOT = "forestPlot";

  bool canBeUsedAt(TowerDefenseWorld* world, double x, double y) override;
  bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) override;
};

}  // namespace spell
