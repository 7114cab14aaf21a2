#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace spell {

// A power-up that fills the purse: the world's gold rises by GOLD_BONUS.
// A world that keeps no gold (no mission rules) refuses it unchanged.
class AddGoldSpell : public veltmark::tdengine::spells::Spell {
 public:
  using TowerDefenseWorld = veltmark::tdengine::TowerDefenseWorld;
  static constexpr double GOLD_BONUS = 1000;

  bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) override;
};

}  // namespace spell
