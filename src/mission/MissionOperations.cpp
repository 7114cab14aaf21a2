// The player's operations on a running mission: build, upgrade, sell,
// seize, cast, power-ups, the tests the HUD asks before it offers them, and
// the debug commands. An operation whose checks fail changes nothing.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "ids/ACTOR_TYPE_ID.h"
#include "ids/RACE_ID.h"
#include "media/SoundConst.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "mission/stats/MissionStats.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission {

namespace {

const char* const OPS_TOWER_TYPE = ids::ACTOR_TYPE_ID::Tower.c_str();
constexpr const char* OPS_RACE_ID_PARAMETER = "raceId";
constexpr const char* OPS_HIGH_GROUND_PLOT = "highGroundPlot";
constexpr const char* OPS_METRIC_TOWER_RANK = "METRIC_TOWER_RANK";

constexpr const char* OPS_COMMAND_GOLD = "gold";
constexpr const char* OPS_COMMAND_MANA = "mana";
constexpr const char* OPS_COMMAND_SKULLS = "skulls";
constexpr const char* OPS_COMMAND_POWERUP = "powerup";

// A whole number written in decimal (or in hexadecimal after "0x"); a text
// that does not begin with a number reads 0.
long long opsReadWholeNumber(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  const char* digits = start;
  if (*digits == '+' || *digits == '-') ++digits;
  const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  errno = 0;
  const long long value = std::strtoll(start, nullptr, hex ? 16 : 10);
  return errno == 0 ? value : 0;
}

bool opsFitsInt(double value) {
  return value >= static_cast<double>(std::numeric_limits<int>::min()) &&
         value <= static_cast<double>(std::numeric_limits<int>::max());
}

}  // namespace

// ---- Build ------------------------------------------------------------------

bool Mission::checkCanBuildTowerAt(const std::string& subName, int col, int row) const {
  if (!canPlaceActorOnMap(col, row, OPS_TOWER_TYPE, subName)) return false;
  if (!isNightMode()) return true;
  const std::shared_ptr<const veltmark::tdengine::map::MapObjectDefinition> footprint =
      getActorMapObjectDef(OPS_TOWER_TYPE, subName);
  if (!footprint) return false;
  return checkLightPlace(col, row, footprint->width, footprint->height);
}

// The cell is the floor of the pointer position on both sides of the test:
// truncation would test column 0 for a pointer left of the map and then
// report column -1.
//
// A plot or a shown site is taken whole: the four cells around a pointer on
// its right or lower half would put the tower a tile off it, half on the
// ground beside it, where the player clicked the plot's middle.
bool Mission::checkNearCellForBuildTower(double x, double y, const std::string& subName,
                                         std::pair<int, int>* out) const {
  const double tileCol = std::floor(x);
  const double tileRow = std::floor(y);
  const std::shared_ptr<const veltmark::tdengine::map::MapObjectDefinition> footprint =
      getActorMapObjectDef(OPS_TOWER_TYPE, subName);
  if (footprint && opsFitsInt(tileCol) && opsFitsInt(tileRow)) {
    if (const std::optional<std::pair<int, int>> site = siteCellAt(
            static_cast<int>(tileCol), static_cast<int>(tileRow), footprint->width, footprint->height)) {
      if (!checkCanBuildTowerAt(subName, site->first, site->second)) return false;
      if (out != nullptr) *out = *site;
      return true;
    }
  }
  for (int i = 0; i <= 1; ++i) {
    for (int j = 0; j <= 1; ++j) {
      const double colValue = std::floor(x - i);
      const double rowValue = std::floor(y - j);
      if (!opsFitsInt(colValue) || !opsFitsInt(rowValue)) continue;
      const int col = static_cast<int>(colValue);
      const int row = static_cast<int>(rowValue);
      if (!checkCanBuildTowerAt(subName, col, row)) continue;
      if (out != nullptr) *out = {col, row};
      return true;
    }
  }
  return false;
}

std::optional<std::pair<int, int>> Mission::siteCellAt(int col, int row, int width, int height) const {
  const std::shared_ptr<veltmark::tdengine::map::TDMap>& map = get_map();
  if (map && !map->get_bounds().isOutOfBounds(col, row)) {
    for (const auto& object : map->getObjectsInTile(col, row)) {
      if (!object->def || object->def->id != OPS_HIGH_GROUND_PLOT) continue;
      // The tower's footprint in the middle of the plot's.
      return std::pair{object->col + (object->def->width - width) / 2,
                       object->row + (object->def->height - height) / 2};
    }
  }
  for (const auto& [x, y] : m_markedSites) {
    const auto siteCol = static_cast<int>(std::lround(x - width / 2.0));
    const auto siteRow = static_cast<int>(std::lround(y - height / 2.0));
    if (col >= siteCol && col < siteCol + width && row >= siteRow && row < siteRow + height)
      return std::pair{siteCol, siteRow};
  }
  return std::nullopt;
}

void Mission::markBuildSite(double x, double y, bool marked) {
  std::erase(m_markedSites, std::pair{x, y});
  if (marked) m_markedSites.emplace_back(x, y);
}

std::string Mission::getTowerRace(const std::string& subName) const {
  const std::shared_ptr<veltmark::actor::database::ActorDef> typeDef = getTowerDef(subName);
  if (!typeDef) return {};
  const std::shared_ptr<veltmark::core::parameter::ParameterDef> raceDef =
      typeDef->getParameterDef(OPS_RACE_ID_PARAMETER);
  if (!raceDef || !std::isfinite(raceDef->defaultValue)) return {};
  return ids::RACE_ID::getIdByCode(static_cast<int>(std::trunc(raceDef->defaultValue)));
}

std::shared_ptr<Mission::Tower> Mission::buildTower(const std::string& subName, int col, int row) {
  if (!checkCanBuildTowerAt(subName, col, row)) return nullptr;
  const std::string race = getTowerRace(subName);
  if (race.empty()) return nullptr;

  const std::int32_t cost = getTowerCost(race);
  if (cost < 0 || get_gold() < cost) return nullptr;
  addGameResource(GameResource::GOLD, -cost);
  ++m_towerCounters[race];

  // Paid before the actor exists: when no tower comes out of it, or the map
  // refuses it, the payment and the counter go back.
  const std::shared_ptr<veltmark::actor::Actor> actor = createActor(OPS_TOWER_TYPE, subName);
  std::shared_ptr<Tower> tower = std::dynamic_pointer_cast<Tower>(actor);
  if (tower && !addActorOnMap(col, row, tower)) {
    tower->dispose();
    tower = nullptr;
  } else if (!tower && actor) {
    actor->dispose();
  }
  if (!tower) {
    addGameResource(GameResource::GOLD, cost);
    --m_towerCounters[race];
    return nullptr;
  }

  const bool onHighGround = tileIsHighGround(col, row);
  if (onHighGround) tower->setPosition(tower->x, tower->y, tower->z + HIGH_GROUND_LIFT);
  applyTowerBonusses(*tower, onHighGround);
  if (missionStats) missionStats->towerCounter += 1;
  media::SoundConst::playBuildSound(race);
  signalTowerPlacedOnMap.dispatch(tower.get());
  tower->signalPropertyAdded.addSlot(this, &Mission::onTowerPropertyAdded);
  addTowerLights(*tower);
  tower->signalTransformed.addSlot(this, &Mission::onTowerTransformed);
  return tower;
}

// ---- Upgrade ----------------------------------------------------------------

bool Mission::upgradeTower(Tower* tower, int branch) {
  if (tower == nullptr || tower->get_disposed()) return false;
  const std::int32_t cost = getTowerUpgradeCost(tower->get_rank() + 1, *tower);
  if (cost < 0 || get_gold() < cost) return false;
  if (!tower->upgrade(branch)) return false;
  addGameResource(GameResource::GOLD, -cost);
  addTowerLights(*tower);
  setMetric(OPS_METRIC_TOWER_RANK, tower->get_rank());
  return true;
}

bool Mission::checkTowerHasUpgrade(const Tower& tower) const {
  if (tower.getXPFactor() < 1) return false;
  return checkUnlockTowerUpgrade(tower, 0) || checkUnlockTowerUpgrade(tower, 1);
}

// A tower at its highest priced rank cannot be upgraded whatever its
// branches say, so a missing price fails here as it does in upgradeTower.
bool Mission::checkTowerBranchCanUpgrade(const Tower& tower, int branch) const {
  const std::int32_t cost = getTowerUpgradeCost(tower.get_rank() + 1, tower);
  if (cost < 0 || get_gold() < cost) return false;
  return checkUnlockTowerUpgrade(tower, branch);
}

bool Mission::checkTowerCanUpgrade(const Tower& tower) const {
  return checkTowerBranchCanUpgrade(tower, 0) || checkTowerBranchCanUpgrade(tower, 1);
}

bool Mission::checkUnlockTowerUpgrade(const Tower& tower, int branch) const {
  const std::shared_ptr<veltmark::actor::database::ActorReference> upgrade = tower.getUpgrade(branch);
  if (!upgrade) return false;
  return !def || !def->missionRestrictions || def->missionRestrictions->checkIDAvailable(upgrade->subName);
}

// ---- Sell -------------------------------------------------------------------

bool Mission::sellTower(Tower* tower) {
  // A tower already sold is gone from the map: selling it again would pay twice.
  if (tower == nullptr || tower->get_disposed()) return false;
  const std::shared_ptr<Tower> keep = veltmark::core::sharedAs<Tower>(tower);
  const std::int32_t price = getTowerSellPrice(*tower);
  addGameResource(GameResource::GOLD, price);
  const auto counter = m_towerCounters.find(tower->get_race());
  if (counter != m_towerCounters.end()) --counter->second;
  const veltmark::math::Vector2D point = pixelPointOf(*tower);
  signalSellTower.dispatch(tower);
  tower->dispose();
  signalGenerateResAtXY.dispatch(GameResource::GOLD, "+" + std::to_string(price), point);
  return true;
}

// ---- Seize ------------------------------------------------------------------

// The seize pays skulls from the player's wallet, so the test compares with
// the wallet too (and mana and gold as the seize reads them).
bool Mission::checkBuildingCanCapture(const Building& building) const {
  if (building.get_disposed() || !building.get_canBeSeized()) return false;
  const std::optional<GameResource> resource = building.get_seizeResource();
  const std::int32_t amount = resource ? getGameResourceValue(*resource).value_or(0) : 0;
  return amount >= building.get_seizeCost();
}

bool Mission::seizeBuilding(Building* building) {
  if (building == nullptr || building->get_disposed() || !building->get_canBeSeized()) return false;
  const std::optional<GameResource> resource = building->get_seizeResource();
  const std::int32_t cost = building->get_seizeCost();
  const std::int32_t amount = resource ? getGameResourceValue(*resource).value_or(0) : 0;
  if (amount < cost) return false;
  building->seize();
  if (resource) addGameResource(*resource, -cost);
  return true;
}

// ---- Spells and power-ups ----------------------------------------------------

bool Mission::activateSpell(const std::string& name, double x, double y) {
  const std::shared_ptr<Spell> spell = getSpell(name);
  if (!spell) return false;
  const std::int32_t cost = getSpellCost(name);
  if (cost < 0 || get_mana() < cost) return false;
  const bool result = spell->activate(this, x, y);
  if (result) {
    addGameResource(GameResource::MANA, -cost);
    if (missionStats) missionStats->spellCounter += 1;
  }
  return result;
}

bool Mission::activatePowerUp(const std::string& name) {
  const std::shared_ptr<Spell> spell = getSpell(name);
  if (!spell) return false;
  return spell->activate(this, 0.0, 0.0);
}

// ---- Debug commands -----------------------------------------------------------

bool Mission::processCommand(const std::string& command, const std::string& argument) {
  std::shared_ptr<Parameter> parameter;
  if (command == OPS_COMMAND_GOLD) {
    parameter = m_gold;
  } else if (command == OPS_COMMAND_MANA) {
    parameter = m_mana;
  } else if (command == OPS_COMMAND_SKULLS) {
    parameter = m_premiumCurrency;
  } else if (command == OPS_COMMAND_POWERUP) {
    activatePowerUp(argument);
    return true;
  } else {
    return false;
  }
  if (parameter) parameter->set_value(static_cast<double>(opsReadWholeNumber(argument)));
  return true;
}

}  // namespace mission
