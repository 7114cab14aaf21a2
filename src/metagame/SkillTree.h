#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "metagame/Skill.h"
#include "veltmark/core/IVltMapSerializable.h"

namespace metagame {

class PlayerBonuses;

// One race tree: ten skills in six lines of 1, 2, 2, 2, 2 and 1. A skill is
// addressed by its index in the tree, counted line by line from 0 to 9.
class SkillTree : public veltmark::core::IVltMapSerializable {
 public:
  using Line = std::vector<std::shared_ptr<Skill>>;
  using Lines = std::vector<Line>;

  static constexpr std::int32_t SKILL_IN_TREE = 10;

  explicit SkillTree(Lines lines);

  // The six lines of each tree, every skill built new.
  static Lines createOrcSkillTree();
  static Lines createUndeadSkillTree();
  static Lines createDemonsSkillTree();

  // Null when no skill has that index.
  std::shared_ptr<Skill> getSkill(std::int32_t index) const;
  std::int32_t calcSkillAddedPoints() const;
  // The most points any one skill holds; 0 when none has points.
  std::int32_t getMaxSkillRank() const;
  // Whether one point may be taken from the skill at index: it must hold
  // one, and after the removal every later skill with points must still
  // have its line's points in the skills before it.
  bool checkCanDegradeSkill(std::int32_t index) const;
  void reset();
  void applyBonuses(PlayerBonuses& bonuses) const;

  // "o" + line + position in the line, both from 0 (o00 to o50), every
  // skill's points, zeros included.
  nlohmann::json serializeMap() const override;
  // Known keys holding a number set their skill's points; a count below 0
  // reads as 0. Missing keys and other kinds keep the skill as it is.
  void deserializeMap(const nlohmann::json& map) override;

  const Lines& get_skillTree() const { return m_skillTree; }

 private:
  static Lines createTree(std::int32_t tree);

  Lines m_skillTree;
};

}  // namespace metagame
