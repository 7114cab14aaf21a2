#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace spell {

// Terror breaks out at the aimed point: the first "projectiles" entry
// appears there and hits there in its first step.
class TerrorSpell : public veltmark::tdengine::spells::Spell {
 public:
  using TowerDefenseWorld = veltmark::tdengine::TowerDefenseWorld;

  bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) override;
  // The problems of this spell's reference lists against the database, each
  // naming the spell; the loader refuses a spell with any.
  void checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                       std::vector<std::string>& problems) const override;
};

}  // namespace spell
