#pragma once

#include <cstdint>
#include <vector>

namespace metagame {

class SkillData;

// The bonus values a mission reads, filled from the skill trees: slot n
// (0 to 29) holds the reached level's value of the skill whose id is n,
// slots 30 to 32 the orc, undead and demon race bonuses. 0 means no bonus.
class PlayerBonuses {
 public:
  static constexpr std::int32_t SLOT_COUNT = 33;
  // The highest slot setBonus grows the list to; a larger id is refused, so
  // that one bad call cannot ask for an unbounded list.
  static constexpr std::int32_t MAX_BONUS_ID = 1023;

  PlayerBonuses();

  // Appends SLOT_COUNT slots of 0.
  void resetAllBonuses();
  // 0 for an id outside the list.
  double getBonus(std::int32_t id) const;
  // (bonus x k + 100) / 100: with k = 1 a bonus of 15 gives 1.15, with
  // k = -1 it gives 0.85.
  double getBonusAsFactor(std::int32_t id, std::int32_t k = 1) const;
  // Grows the list up to id when needed; a negative id or one above
  // MAX_BONUS_ID stores nothing (the latter is traced).
  void setBonus(std::int32_t id, double value);
  // Slot data.id takes data.param (it replaces, it does not add).
  void applySkill(const SkillData& data);

  std::size_t size() const { return m_bonuses.size(); }

 private:
  std::vector<double> m_bonuses;
};

}  // namespace metagame
