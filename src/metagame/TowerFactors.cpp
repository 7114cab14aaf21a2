/*
 * Turns the percentage points of the bonus slots into multipliers around 1. Without bonuses the
 * skills add nothing, but high ground still widens the range to 1.5.
 */
#include "metagame/TowerFactors.h"

#include <cstdint>

#include "metagame/PlayerBonuses.h"

namespace metagame {

namespace {

constexpr std::int32_t SLOT_HIGH_GROUND_DAMAGE = 2;
constexpr std::int32_t SLOT_FIRE_RATE = 30;
constexpr std::int32_t SLOT_SEARCH_RADIUS = 31;
constexpr std::int32_t SLOT_DAMAGE = 32;
constexpr double HIGH_GROUND_RADIUS_POINTS = 50;

}  // namespace

TowerFactors TowerFactors::of(const PlayerBonuses* bonuses, bool onHighGround) {
  const auto bonus = [bonuses](std::int32_t slot) { return bonuses ? bonuses->getBonus(slot) : 0.0; };
  TowerFactors factors;
  // A shorter recharge: the skill's points come off.
  factors.fireRate = bonuses ? bonuses->getBonusAsFactor(SLOT_FIRE_RATE, -1) : 1;
  // Points are added before dividing, not multiplied: 10 for damage and 5 for high ground give
  // 1.15.
  factors.damage = (bonus(SLOT_DAMAGE) + (onHighGround ? bonus(SLOT_HIGH_GROUND_DAMAGE) : 0) + 100) / 100;
  factors.range = (bonus(SLOT_SEARCH_RADIUS) + (onHighGround ? HIGH_GROUND_RADIUS_POINTS : 0) + 100) / 100;
  return factors;
}

}  // namespace metagame
