/*
 * Keeps the race trees in one vector and uses a tree's position there as its race number. Sums,
 * resets, bonuses and the stored map all walk this vector. Saved keys are made from the position
 * too, so changing the order in which the constructor adds the trees would load saved points into
 * another race's tree.
 */
#include "metagame/SkillTreeSet.h"

#include <string>

#include "metagame/PlayerBonuses.h"
#include "veltmark/core/MapValue.h"

namespace metagame {

namespace {

std::string treeKey(std::int32_t index) { return "t" + std::to_string(index); }

// Rounds down for a positive b, where plain division rounds toward zero: for a = -1 and b = 10 the
// quotient is 0 with remainder -1, so the result is -1.
std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  const std::int32_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

SkillTreeSet::SkillTreeSet() {
  m_set.push_back(std::make_shared<SkillTree>(SkillTree::createOrcSkillTree()));
  m_set.push_back(std::make_shared<SkillTree>(SkillTree::createUndeadSkillTree()));
  m_set.push_back(std::make_shared<SkillTree>(SkillTree::createDemonsSkillTree()));
}

std::shared_ptr<SkillTree> SkillTreeSet::getSkillTree(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(m_set.size())) return nullptr;
  return m_set[static_cast<std::size_t>(index)];
}

std::int32_t SkillTreeSet::calcSkillAddedPoints() const {
  std::int32_t sum = 0;
  for (const auto& tree : m_set) sum += tree->calcSkillAddedPoints();
  return sum;
}

void SkillTreeSet::reset() {
  for (const auto& tree : m_set) tree->reset();
}

void SkillTreeSet::applyBonuses(PlayerBonuses& bonuses) const {
  for (const auto& tree : m_set) tree->applyBonuses(bonuses);
  // Seven points in tree 1 put 7 * 0.5 = 3.5 into slot 31.
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(m_set.size()); ++index) {
    bonuses.setBonus(RACE_BONUS_SLOT + index,
                     m_set[static_cast<std::size_t>(index)]->calcSkillAddedPoints() * RACE_BONUS_PER_POINT);
  }
}

nlohmann::json SkillTreeSet::serializeMap() const {
  nlohmann::json map = nlohmann::json::object();
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(m_set.size()); ++index)
    map[treeKey(index)] = m_set[static_cast<std::size_t>(index)]->serializeMap();
  return map;
}

void SkillTreeSet::deserializeMap(const nlohmann::json& map) {
  for (std::int32_t index = 0; index < static_cast<std::int32_t>(m_set.size()); ++index) {
    // A null result leaves the tree as it is, so loading a partial map does not reset the other
    // trees.
    if (const nlohmann::json* tree = veltmark::core::mapvalue::object(map, treeKey(index)))
      m_set[static_cast<std::size_t>(index)]->deserializeMap(*tree);
  }
}

std::int32_t SkillTreeSet::getRaceID(std::int32_t slot) { return floorDiv(slot, SkillTree::SKILL_IN_TREE); }

std::int32_t SkillTreeSet::getSkillID(std::int32_t slot) { return slot % SkillTree::SKILL_IN_TREE; }

}  // namespace metagame
