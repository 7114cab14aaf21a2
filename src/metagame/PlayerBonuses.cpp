/*
 * Stores bonus values in a list indexed by id: applySkill passes one skill level's id and value to
 * setBonus, and getBonus reads a slot back raw, while getBonusAsFactor turns it into a multiplier.
 */
#include "metagame/PlayerBonuses.h"

#include <string>

#include "metagame/SkillData.h"
#include "platform/Trace.h"

namespace metagame {

namespace {

const char* const ERROR_ID_TOO_LARGE = "PlayerBonuses.setBonus(): bonus id is too large: ";

}  // namespace

PlayerBonuses::PlayerBonuses() { resetAllBonuses(); }

void PlayerBonuses::resetAllBonuses() { m_bonuses.insert(m_bonuses.end(), SLOT_COUNT, 0.0); }

double PlayerBonuses::getBonus(std::int32_t id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= m_bonuses.size()) return 0.0;
  return m_bonuses[static_cast<std::size_t>(id)];
}

double PlayerBonuses::getBonusAsFactor(std::int32_t id, std::int32_t k) const {
  return (getBonus(id) * k + 100.0) / 100.0;
}

void PlayerBonuses::setBonus(std::int32_t id, double value) {
  if (id < 0) return;
  if (id > MAX_BONUS_ID) {
    platform::trace(ERROR_ID_TOO_LARGE + std::to_string(id));
    return;
  }
  const auto slot = static_cast<std::size_t>(id);
  // Slots skipped by the growth read 0: id 40 on a 33-slot list makes it 41 long, with 33 to 39 at
  // 0.
  if (slot >= m_bonuses.size()) m_bonuses.resize(slot + 1, 0.0);
  m_bonuses[slot] = value;
}

void PlayerBonuses::applySkill(const SkillData& data) { setBonus(data.id, data.param); }

}  // namespace metagame
