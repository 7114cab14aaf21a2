/*
 * Runs the inherited step of a map actor and then disposes the actor once its durability parameter
 * has fallen to 0 or below. The other overrides forward to the base class unchanged, so the
 * durability test in process is the one behaviour added here.
 */
#include "veltmark/tdengine/actor/Obstacle.h"

#include <string_view>

namespace veltmark::tdengine {
namespace {

constexpr std::string_view DURABILITY = "durability";

}  // namespace

Obstacle::Obstacle(std::shared_ptr<actor::database::ActorDef> def,
                   const std::shared_ptr<actor::IActorsManager>& manager)
    : Kx5Actor(std::move(def), manager) {}

void Obstacle::checkDefinition(const actor::database::ActorDef& def,
                               const actor::database::ActorsDataBase& dataBase,
                               std::vector<std::string>& problems) {
  Kx5Actor::checkDefinition(def, dataBase, problems);
}

void Obstacle::process(double dt) {
  Kx5Actor::process(dt);
  // The inherited step may already have disposed the actor; returning here keeps dispose from
  // being called a second time.
  if (get_disposed()) return;
  // A durability that is not a number never counts as worn out.
  const core::parameter::Parameter* durability = findParameter(DURABILITY);
  if (durability != nullptr && durability->get_value() <= 0) dispose();
}

void Obstacle::onPropertyAdded(actor::Property* property) { Kx5Actor::onPropertyAdded(property); }

void Obstacle::onPropertyTriggered(actor::Property* property) { Kx5Actor::onPropertyTriggered(property); }

void Obstacle::customDispose() { Kx5Actor::customDispose(); }

}  // namespace veltmark::tdengine
