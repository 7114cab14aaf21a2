#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "metagame/SkillTree.h"
#include "veltmark/core/IVltMapSerializable.h"

namespace metagame {

class PlayerBonuses;

// The three race trees of one profile: 0 orcs, 1 undead, 2 demons. The tree
// index is also the race of the bonus slots 30 to 32 and of the stored keys.
class SkillTreeSet : public veltmark::core::IVltMapSerializable {
 public:
  static constexpr std::int32_t TREE_COUNT = 3;
  // The race bonus slot of tree 0; trees 1 and 2 follow.
  static constexpr std::int32_t RACE_BONUS_SLOT = 30;
  // A race bonus is half a point per point spent in the tree.
  static constexpr double RACE_BONUS_PER_POINT = 0.5;

  SkillTreeSet();

  // The tree of index 0, 1 or 2; null for any other.
  std::shared_ptr<SkillTree> getSkillTree(std::int32_t index) const;
  std::int32_t calcSkillAddedPoints() const;
  void reset();
  // Every skill's slot, then the three race bonuses.
  void applyBonuses(PlayerBonuses& bonuses) const;

  // "t0" to "t2", each the tree's map.
  nlohmann::json serializeMap() const override;
  // Each "t" + index that holds a map goes to its tree; missing keys, other
  // kinds and other keys leave the trees unchanged.
  void deserializeMap(const nlohmann::json& map) override;

  // A skill's bonus slot (0 to 29) split into its tree and its number
  // within the tree.
  static std::int32_t getRaceID(std::int32_t slot);
  static std::int32_t getSkillID(std::int32_t slot);

 private:
  std::vector<std::shared_ptr<SkillTree>> m_set;
};

}  // namespace metagame
