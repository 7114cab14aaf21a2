/*
 * Keeps the guns among an actor's children in a list and passes target changes between them, so
 * that a target held by one gun is illegal for the others. Adding or removing a child that is a
 * gun leads to addGun or removeGun; in between, the gun's target signals reach the two handlers,
 * which update the rest of the list. The concentrated-fire parameter is looked up at each of these
 * steps and turns the exchange off. Range, damage and fire rate are taken from the first gun
 * alone.
 */
#include "veltmark/tdengine/actor/GunHolder.h"

#include <algorithm>
#include <utility>

#include "veltmark/tdengine/actor/Gun.h"

namespace veltmark::tdengine {
namespace {

const char* const ALLOW_CONCENTRATED_FIRE = "allowConcentratedFire";
const char* const HOLDER_TARGET_SEARCH_RADIUS = "targetSearchRadius";

actor::topdown::ITarget* targetOf(const Gun& gun) { return gun.get_target().get(); }

}  // namespace

GunHolder::GunHolder(std::shared_ptr<actor::database::ActorDef> def,
                     const std::shared_ptr<actor::IActorsManager>& manager)
    : Kx5Actor(std::move(def), manager) {}

bool GunHolder::concentratedFireAllowed() const {
  const core::parameter::Parameter* allow = findParameter(ALLOW_CONCENTRATED_FIRE);
  return allow != nullptr && allow->get_value() != 0;
}

void GunHolder::addGun(const std::shared_ptr<Gun>& gun) {
  // A gun already held is refused: with a second entry the loop below would make the gun's own
  // target illegal for it.
  if (!gun || std::find(m_guns.begin(), m_guns.end(), gun) != m_guns.end()) return;
  gun->signalTargetSet.addSlot(this, &GunHolder::onGunTargetSet);
  gun->signalTargetReleased.addSlot(this, &GunHolder::onGunTargetReleased);
  if (!concentratedFireAllowed()) {
    // The signals report later changes only, so targets already held are exchanged here, in both
    // directions. The new gun joins the list after the loop and is therefore not paired with
    // itself.
    for (const std::shared_ptr<Gun>& other : m_guns) {
      gun->addIllegalTarget(targetOf(*other));
      other->addIllegalTarget(targetOf(*gun));
    }
  }
  m_guns.push_back(gun);
}

void GunHolder::removeGun(Gun* gun) {
  const auto found = std::find_if(m_guns.begin(), m_guns.end(),
                                  [gun](const std::shared_ptr<Gun>& held) { return held.get() == gun; });
  if (found == m_guns.end()) return;
  // The list may hold the last reference, and the gun is still used after the erase.
  const std::shared_ptr<Gun> keep = *found;
  if (!concentratedFireAllowed()) {
    for (const std::shared_ptr<Gun>& other : m_guns) {
      gun->removeIllegalTarget(targetOf(*other));
      other->removeIllegalTarget(targetOf(*gun));
    }
  }
  m_guns.erase(std::find(m_guns.begin(), m_guns.end(), keep));
  gun->signalTargetSet.removeSlot(this, &GunHolder::onGunTargetSet);
  gun->signalTargetReleased.removeSlot(this, &GunHolder::onGunTargetReleased);
}

void GunHolder::addChildActor(const std::shared_ptr<actor::Actor>& child, const Attributes* attributes) {
  Kx5Actor::addChildActor(child, attributes);
  if (std::shared_ptr<Gun> gun = std::dynamic_pointer_cast<Gun>(child)) addGun(gun);
}

void GunHolder::removeChildActor(actor::Actor* child) {
  // Kept alive until both steps are done.
  const std::shared_ptr<actor::Actor> keep = core::sharedAs<actor::Actor>(child);
  Kx5Actor::removeChildActor(child);
  if (Gun* gun = dynamic_cast<Gun*>(child)) removeGun(gun);
}

void GunHolder::onGunTargetSet(actor::topdown::TopDownActor* gun, actor::topdown::ITarget* target) {
  if (concentratedFireAllowed()) return;
  for (const std::shared_ptr<Gun>& other : m_guns) {
    // The gun that chose the target is left out, or it would be barred from its own choice.
    if (other.get() != gun) other->addIllegalTarget(target);
  }
}

void GunHolder::onGunTargetReleased(actor::topdown::TopDownActor* gun, actor::topdown::ITarget* target) {
  if (concentratedFireAllowed()) return;
  for (const std::shared_ptr<Gun>& other : m_guns) {
    if (other.get() != gun) other->removeIllegalTarget(target);
  }
}

int GunHolder::set_killCount(int count) {
  const int previous = m_killCount;
  m_killCount = count;
  // The count is stored first, so slots read the new value. A rise from 3 to 5 dispatches once,
  // not twice.
  if (count > previous) signalUnitKilled.dispatch(this);
  return m_killCount;
}

double GunHolder::get_range() const {
  if (!m_guns.empty()) return m_guns.front()->get_targetSearchRadius();
  return parameterOr(HOLDER_TARGET_SEARCH_RADIUS, 0);
}

double GunHolder::get_damage() const { return m_guns.empty() ? 0 : m_guns.front()->get_damage(); }

// A duration in seconds, so a larger value means a slower gun.
double GunHolder::get_fireRate() const { return m_guns.empty() ? 0 : m_guns.front()->get_xpTimeSpan(); }

void GunHolder::checkDefinition(const actor::database::ActorDef& def,
                                const actor::database::ActorsDataBase& dataBase,
                                std::vector<std::string>& problems) {
  Kx5Actor::checkDefinition(def, dataBase, problems);
}

void GunHolder::customDispose() {
  signalUnitKilled.dispose();
  // The list is emptied before the slots go, while this local one keeps the guns alive until the
  // loop ends.
  const std::vector<std::shared_ptr<Gun>> guns = std::move(m_guns);
  m_guns.clear();
  for (const std::shared_ptr<Gun>& gun : guns) {
    gun->signalTargetSet.removeSlot(this, &GunHolder::onGunTargetSet);
    gun->signalTargetReleased.removeSlot(this, &GunHolder::onGunTargetReleased);
  }
  Kx5Actor::customDispose();
}

}  // namespace veltmark::tdengine
