#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace spell {

// A meteor falls on the aimed point: the first "projectiles" entry appears
// there, waits while it falls and then hits there; what it does to the
// heroes is that projectile's own definition and the hit rules.
class MeteorSpell : public veltmark::tdengine::spells::Spell {
 public:
  using TowerDefenseWorld = veltmark::tdengine::TowerDefenseWorld;
  // Seconds the meteor falls before it hits.
  static constexpr double FALL_TIME = 0.7;

  bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) override;
  // The problems of this spell's reference lists against the database, each
  // naming the spell; the loader refuses a spell with any.
  void checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                       std::vector<std::string>& problems) const override;
};

}  // namespace spell
