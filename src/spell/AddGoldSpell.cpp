/*
 * Activation looks up the world's gold parameter and raises its value; without a world or that
 * parameter it traces the spell's name and returns false.
 */
#include "spell/AddGoldSpell.h"

#include <memory>

#include "platform/Trace.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"

namespace spell {
namespace {

const char* const NO_GOLD = "Spell refused, the world keeps no gold: ";

}  // namespace

bool AddGoldSpell::customActivate(TowerDefenseWorld* world, double /*x*/, std::optional<double> /*y*/) {
  const std::shared_ptr<veltmark::core::parameter::Parameter> gold =
      world != nullptr ? world->getGameResParamter(veltmark::tdengine::GameResource::GOLD) : nullptr;
  if (!gold) {
    platform::trace(NO_GOLD + m_name);
    return false;
  }
  // With 250 gold, set_value receives 1250.
  gold->set_value(gold->get_value() + GOLD_BONUS);
  return true;
}

}  // namespace spell
