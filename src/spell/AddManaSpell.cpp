/*
 * Activation looks up the world's mana parameter and sets it to its defined maximum; without a
 * world or that parameter it traces the spell's name and returns false.
 */
#include "spell/AddManaSpell.h"

#include <memory>

#include "platform/Trace.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"

namespace spell {
namespace {

const char* const NO_MANA = "Spell refused, the world keeps no mana: ";

}  // namespace

bool AddManaSpell::customActivate(TowerDefenseWorld* world, double /*x*/, std::optional<double> /*y*/) {
  const std::shared_ptr<veltmark::core::parameter::Parameter> mana =
      world != nullptr ? world->getGameResParamter(veltmark::tdengine::GameResource::MANA) : nullptr;
  if (!mana) {
    platform::trace(NO_MANA + m_name);
    return false;
  }
  // The current amount plays no part, so casting at full mana still succeeds.
  mana->set_value(mana->def->maxValue);
  return true;
}

}  // namespace spell
