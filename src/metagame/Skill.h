#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "metagame/SkillData.h"
#include "metagame/SkillTable.h"

namespace metagame {

class PlayerBonuses;

// One node of a race skill tree: five levels, and the points spent on it,
// which select the level reached (0 to 5).
class Skill {
 public:
  // Points spent in a tree that open each of its six lines.
  static constexpr std::int32_t LINE_1_UNLOCK = 0;
  static constexpr std::int32_t LINE_2_UNLOCK = 3;
  static constexpr std::int32_t LINE_3_UNLOCK = 7;
  static constexpr std::int32_t LINE_4_UNLOCK = 15;
  static constexpr std::int32_t LINE_5_UNLOCK = 20;
  static constexpr std::int32_t LINE_6_UNLOCK = 25;
  static constexpr std::int32_t LEVEL_COUNT = 5;

  // Where a skill stands: its bonus slot, its tree (0 orcs, 1 undead,
  // 2 demons), its line (1 to 6) and its index in the tree (0 to 9), with
  // the getter that builds it.
  struct Layout {
    const char* identifier;
    std::int32_t slot;
    std::int32_t tree;
    std::int32_t line;
    std::int32_t index;
    std::shared_ptr<Skill> (*create)();
  };
  static constexpr std::size_t SKILL_COUNT = 30;
  // The 30 skills in slot order.
  static const std::array<Layout, SKILL_COUNT>& getLayout();
  // The points that open a line (1 to 6); 0 for any other line.
  static std::int32_t getLineUnlock(std::int32_t line);

  Skill(std::string skillName, std::vector<SkillData> skillData, std::int32_t unlockPoints);

  // Each getter builds a new skill with its texts looked up again in the
  // text table in use; nothing is cached.
#define VELTMARK_DECLARE_SKILL_GETTER(ID, ...) static std::shared_ptr<Skill> get_##ID();
  VELTMARK_SKILL_TABLE(VELTMARK_DECLARE_SKILL_GETTER)
#undef VELTMARK_DECLARE_SKILL_GETTER

  std::int32_t getAddedPoints() const { return m_points; }
  bool canAddPoint() const { return m_points < LEVEL_COUNT; }
  // Tests only the level count; free points and open lines are the
  // caller's to check.
  bool addPoint();
  bool canRemovePoint() const { return m_points > 0; }
  void removePoint();
  // The smaller of points and the level count.
  void setPoints(std::int32_t points);
  void reset() { m_points = 0; }

  // The hint of the current level; of level 1 while no point is spent.
  std::string getCurHint() const;
  // The next-level text of the next level; empty at the top level.
  std::string getNextHint() const;
  // Writes the levels 1 to the current one in order, so the slot ends with
  // the current level's value; with no point nothing is written.
  void applyBonuses(PlayerBonuses& bonuses) const;

  const std::vector<SkillData>& getSkillData() const { return m_skillData; }

  std::string name;
  std::int32_t pointsToUnlock = 0;

 private:
  std::vector<SkillData> m_skillData;
  std::int32_t m_points = 0;
};

}  // namespace metagame
