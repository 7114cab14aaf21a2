/*
 * Groups the skills of one race into lines and runs the operations that span the whole tree.
 * createTree turns the layout rows into lines, which the constructor takes over. Point totals,
 * bonuses and saved state all come from walking the lines in order, and that same order defines a
 * skill's index. The walks dereference every pointer, so the lines passed in must hold no null
 * skill.
 */
#include "metagame/SkillTree.h"

#include <algorithm>

#include "metagame/PlayerBonuses.h"
#include "veltmark/core/MapValue.h"

namespace metagame {

namespace {

constexpr std::int32_t LINE_COUNT = 6;

// Saved points are tied to a skill's place, not its identifier: "o21" is the second skill of the
// third line. Moving skills within the table changes which one a stored count reaches.
std::string skillKey(std::size_t line, std::size_t position) {
  return "o" + std::to_string(line) + std::to_string(position);
}

}  // namespace

SkillTree::SkillTree(Lines lines) : m_skillTree(std::move(lines)) {}

SkillTree::Lines SkillTree::createTree(std::int32_t tree) {
  std::vector<const Skill::Layout*> rows;
  for (const Skill::Layout& row : Skill::getLayout())
    if (row.tree == tree) rows.push_back(&row);
  // The layout comes in slot order, which can differ from index order: UNDEAD_MANA_VAULT has slot
  // 11 but index 2, UNDEAD_SOUL_DISTILLATION slot 12 but index 1. Without the sort these two would
  // swap places in their line.
  std::sort(rows.begin(), rows.end(),
            [](const Skill::Layout* a, const Skill::Layout* b) { return a->index < b->index; });
  Lines lines(LINE_COUNT);
  for (const Skill::Layout* row : rows)
    lines[static_cast<std::size_t>(row->line - 1)].push_back(row->create());
  return lines;
}

SkillTree::Lines SkillTree::createOrcSkillTree() { return createTree(0); }
SkillTree::Lines SkillTree::createUndeadSkillTree() { return createTree(1); }
SkillTree::Lines SkillTree::createDemonsSkillTree() { return createTree(2); }

std::shared_ptr<Skill> SkillTree::getSkill(std::int32_t index) const {
  if (index < 0) return nullptr;
  std::int32_t remaining = index;
  for (const Line& line : m_skillTree) {
    if (remaining < static_cast<std::int32_t>(line.size())) return line[static_cast<std::size_t>(remaining)];
    // Index 3 passes the line of 1 (2 remain) and the first line of 2 (0 remain), ending at the
    // third line's first skill.
    remaining -= static_cast<std::int32_t>(line.size());
  }
  return nullptr;
}

std::int32_t SkillTree::calcSkillAddedPoints() const {
  std::int32_t sum = 0;
  for (const Line& line : m_skillTree)
    for (const auto& skill : line) sum += skill->getAddedPoints();
  return sum;
}

std::int32_t SkillTree::getMaxSkillRank() const {
  std::int32_t best = 0;
  for (const Line& line : m_skillTree)
    for (const auto& skill : line) best = std::max(best, skill->getAddedPoints());
  return best;
}

bool SkillTree::checkCanDegradeSkill(std::int32_t index) const {
  std::int32_t sum = 0;
  std::int32_t current = 0;
  for (const Line& line : m_skillTree) {
    for (const auto& skill : line) {
      if (current == index) {
        if (!skill->canRemovePoint()) return false;
        // Counts the removal without changing the skill, so sum holds the points before each later
        // skill as they would be afterwards. With 3 points in skill 0 and 1 in skill 1, testing
        // index 0 leaves a sum of 2, below the 3 that skill 1 needs, and the answer is false.
        --sum;
      } else if (current > index && skill->getAddedPoints() > 0 && skill->pointsToUnlock > sum) {
        return false;
      }
      sum += skill->getAddedPoints();
      ++current;
    }
  }
  return true;
}

void SkillTree::reset() {
  for (const Line& line : m_skillTree)
    for (const auto& skill : line) skill->reset();
}

void SkillTree::applyBonuses(PlayerBonuses& bonuses) const {
  for (const Line& line : m_skillTree)
    for (const auto& skill : line) skill->applyBonuses(bonuses);
}

nlohmann::json SkillTree::serializeMap() const {
  nlohmann::json map = nlohmann::json::object();
  for (std::size_t line = 0; line < m_skillTree.size(); ++line)
    for (std::size_t position = 0; position < m_skillTree[line].size(); ++position)
      map[skillKey(line, position)] = m_skillTree[line][position]->getAddedPoints();
  return map;
}

void SkillTree::deserializeMap(const nlohmann::json& map) {
  // Walks the tree's own skills instead of the map's entries, so unknown keys are ignored.
  for (std::size_t line = 0; line < m_skillTree.size(); ++line) {
    for (std::size_t position = 0; position < m_skillTree[line].size(); ++position) {
      const auto points = veltmark::core::mapvalue::int32(map, skillKey(line, position));
      // A negative count would hand out free skill points.
      if (points) m_skillTree[line][position]->setPoints(std::max(*points, 0));
    }
  }
}

}  // namespace metagame
