#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace spell {

// A power-up that fills the mana to the top of its range. A world that
// keeps no mana (no mission rules) refuses it unchanged.
class AddManaSpell : public veltmark::tdengine::spells::Spell {
 public:
  using TowerDefenseWorld = veltmark::tdengine::TowerDefenseWorld;

  bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) override;
};

}  // namespace spell
