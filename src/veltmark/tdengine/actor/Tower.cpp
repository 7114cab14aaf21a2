/*
 * Turns the shots of a tower's guns, and an optional timed gain, into experience, and lets the
 * tower trade that experience for ranks. Guns report through signalXpGenerated, which addGun() and
 * removeGun() connect and disconnect; the amount goes into the "xp" parameter, from which the
 * potential rank is worked out. upgrade() raises the real rank by one and swaps the definition.
 * signalRankInfoUpdated goes out when a shot lifts the potential rank or an upgrade changes the
 * real one.
 */
#include "veltmark/tdengine/actor/Tower.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/Trace.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace veltmark::tdengine {
namespace {

const char* const TRACE_BAD_REGULAR_PERIOD =
    "Tower.setRegularXPGain(): ignored a period that is not above 0: ";
const char* const TRACE_NO_UPGRADE_TYPE = "Tower.upgrade(): the database has no type ";

const char* const XP = "xp";
const char* const XP_MUL = "xpMul";
const char* const RACE_ID_PARAM = "raceId";
// A std::string: read whenever the upgrade buttons are checked.
const std::string UPGRADE_TO = "upgradeTo";

// Toward zero, within int; NaN reads as 0.
int towerTruncated(double value) {
  // The range tests come before the cast because casting an out-of-range double to int is
  // undefined. 49.9 becomes 49, so a threshold counts only once it is fully reached.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

using actor::database::ActorDef;
using actor::database::ActorReference;
using actor::database::ActorsDataBase;

Tower::Tower(std::shared_ptr<ActorDef> def, const std::shared_ptr<actor::IActorsManager>& manager)
    : GunHolder(std::move(def), manager) {
  // The tower's own copy of the definition: other towers keep theirs.
  if (const std::shared_ptr<core::parameter::Parameter> xp = getParameter(XP)) {
    xp->def->maxValue = MAX_RANK_XP;
    // Written back after the bound is set, so that the value passes through set_value() under the
    // new maximum.
    xp->set_value(xp->get_value());
  }
}

void Tower::checkDefinition(const ActorDef& def, const ActorsDataBase& dataBase,
                            std::vector<std::string>& problems) {
  GunHolder::checkDefinition(def, dataBase, problems);
  requireParameter(def, XP, problems);
  requireParameter(def, XP_MUL, problems);
  requireParameter(def, RACE_ID_PARAM, problems);
  // An upgrade turns the tower into each of these types.
  if (const ActorDef::ActorRefs* upgrades = def.getActorsRefs(UPGRADE_TO)) {
    for (const std::shared_ptr<ActorReference>& reference : *upgrades) {
      if (!reference) continue;
      if (reference->name != def.name || !dataBase.getActorTypeDef(reference->name, reference->subName)) {
        problems.push_back(std::string("\"") + UPGRADE_TO + "\" names \"" + reference->name + "\" \"" +
                           reference->subName + "\", which is not a type of kind \"" + def.name + "\"");
      }
    }
  }
}

double Tower::xpValue() const {
  const core::parameter::Parameter* xp = findParameter(XP);
  return xp ? xp->get_value() : 0;
}

int Tower::getRankByXp(int xp) {
  // The first threshold above xp gives the rank: 49 is below 50 and gives 1, 50 is not but is
  // below 200 and gives 2, 1000 passes all four and gives MAX_RANK.
  for (std::size_t i = 0; i < RANKS_XP.size(); ++i) {
    if (RANKS_XP[i] > xp) return static_cast<int>(i) + 1;
  }
  return MAX_RANK;
}

int Tower::get_potentialRank() const { return getRankByXp(towerTruncated(xpValue())); }

const std::string& Tower::get_race() const {
  static const std::string none;
  const TowerDefenseWorld* world = get_tdWorld();
  return world != nullptr ? world->getRaceId(towerTruncated(parameterOr(RACE_ID_PARAM, 0))) : none;
}

double Tower::getXPFactor() const {
  if (m_rank >= MAX_RANK) return 1.0;
  const int rank = m_rank < 1 ? 1 : m_rank;
  // Rank 2 runs from 50 to 200, so 125 experience gives (125 - 50) / 150 = 0.5. Rank 1 has no
  // threshold of its own in the table and starts from 0.
  const double low = rank == 1 ? 0 : RANKS_XP[static_cast<std::size_t>(rank - 2)];
  const double high = RANKS_XP[static_cast<std::size_t>(rank - 1)];
  return (xpValue() - low) / (high - low);
}

int Tower::getUpgradeDirCount() const {
  if (m_rank >= MAX_RANK) return 0;
  const ActorDef::ActorRefs* upgrades = get_def()->getActorsRefs(UPGRADE_TO);
  return upgrades ? static_cast<int>(upgrades->size()) : 0;
}

std::shared_ptr<ActorReference> Tower::getUpgrade(int i) const {
  const ActorDef::ActorRefs* upgrades = get_def()->getActorsRefs(UPGRADE_TO);
  if (upgrades == nullptr || i < 0 || static_cast<std::size_t>(i) >= upgrades->size()) return nullptr;
  return (*upgrades)[static_cast<std::size_t>(i)];
}

bool Tower::upgrade(int i) {
  if (m_rank >= get_potentialRank()) return false;
  const std::shared_ptr<ActorReference> reference = getUpgrade(i);
  if (!reference) return false;
  const std::shared_ptr<actor::IActorsManager> manager = get_actorsManager();
  const ActorsDataBase* dataBase = manager ? manager->get_dataBase() : nullptr;
  std::shared_ptr<ActorDef> next =
      dataBase ? dataBase->getActorTypeDefCopy(reference->name, reference->subName) : nullptr;
  if (!next) {
    platform::trace(std::string(TRACE_NO_UPGRADE_TYPE) + reference->toString());
    return false;
  }
  // The experience stays with the tower even when the new type defines
  // "xp" afresh (the framework would reset such a parameter), and the cap
  // stays at the top rank's threshold.
  const double xp = xpValue();
  transformTo(next);
  if (const std::shared_ptr<core::parameter::Parameter> parameter = getParameter(XP)) {
    parameter->def->maxValue = MAX_RANK_XP;
    parameter->set_value(xp);
  }
  m_rank += 1;
  signalRankInfoUpdated.dispatch(this);
  return true;
}

void Tower::setRegularXPGain(double period, double amount) {
  if (!(period > 0)) {
    platform::trace(TRACE_BAD_REGULAR_PERIOD + std::to_string(period));
    return;
  }
  m_xpAddRegularTime = period;
  // The first gain comes one full period from now, and a call while a gain is running starts the
  // wait again.
  m_xpRegularTimer = period;
  m_xpRegular = amount;
}

void Tower::onGunXpGenerated(Gun* gun) {
  if (gun == nullptr || get_disposed()) return;
  const double span = gun->get_xpTimeSpan();
  // With 8 a shot and a span of 2 seconds, a shot 0.5 seconds after the last one earns 8 * 0.5 / 2
  // = 2. The timer starts at infinity, so the first shot earns the full amount. All the tower's
  // guns share this one timer.
  double amount = gun->get_xpPerShot();
  // Shots closer together than one span share its experience.
  if (m_xpAddedTimer < span) amount = amount * m_xpAddedTimer / span;
  const core::parameter::Parameter* multiplier = findParameter(XP_MUL);
  amount = amount * (multiplier ? multiplier->get_value() : 0);
  // Each shot earns at least 1. The negated test also catches NaN, and a missing multiplier, read
  // as 0, ends here too.
  if (!(amount >= 1)) amount = 1;
  const int potentialRank = get_potentialRank();
  if (core::parameter::Parameter* xp = findParameter(XP)) xp->set_value(xp->get_value() + amount);
  m_xpAddedTimer = 0;
  if (potentialRank != get_potentialRank()) signalRankInfoUpdated.dispatch(this);
}

void Tower::addGun(const std::shared_ptr<Gun>& gun) {
  GunHolder::addGun(gun);
  if (gun) gun->signalXpGenerated.addSlot(this, &Tower::onGunXpGenerated);
}

void Tower::removeGun(Gun* gun) {
  if (gun != nullptr) gun->signalXpGenerated.removeSlot(this, &Tower::onGunXpGenerated);
  GunHolder::removeGun(gun);
}

void Tower::customProcess(double dt) {
  GunHolder::customProcess(dt);
  if (get_disposed() || get_suspended()) return;
  m_xpAddedTimer += dt;
  if (std::isnan(m_xpRegularTimer)) return;
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !world->spawnTimerOn) return;
  m_xpRegularTimer -= dt;
  core::parameter::Parameter* xp = findParameter(XP);
  // A long step pays out each period it covers: with period 2, timer 0.5 and dt 5 the timer goes
  // to -4.5, then to -2.5, -0.5 and 1.5, which makes three gains.
  while (m_xpRegularTimer <= 0) {
    if (xp) xp->set_value(xp->get_value() + m_xpRegular);
    m_xpRegularTimer += m_xpAddRegularTime;
  }
}

void Tower::customDispose() {
  signalRankInfoUpdated.dispose();
  // The guns are disconnected before the base class clears up, since a gun may outlive the tower
  // and would otherwise keep a slot pointing at it.
  for (const std::shared_ptr<Gun>& gun : get_guns()) {
    if (gun) gun->signalXpGenerated.removeSlot(this, &Tower::onGunXpGenerated);
  }
  GunHolder::customDispose();
}

}  // namespace veltmark::tdengine
