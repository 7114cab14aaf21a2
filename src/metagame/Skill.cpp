/*
 * Builds the skills from the rows of VELTMARK_SKILL_TABLE and keeps the points spent on each one.
 * The table is expanded twice here, once into the static getters and once into the layout list
 * that SkillTree reads to create its skills. Each getter goes through buildSkill, which makes one
 * SkillData per level value. From then on m_points alone selects which level gives the hints and
 * the bonus.
 */
#include "metagame/Skill.h"

#include <algorithm>
#include <utility>

#include "metagame/PlayerBonuses.h"
#include "text/ITextRes.h"
#include "text/TextRes.h"

namespace metagame {

namespace {

using TextGetter = const std::string& (text::ITextRes::*)() const;

std::shared_ptr<Skill> buildSkill(TextGetter nameText, TextGetter hintText, TextGetter nextText,
                                  std::int32_t slot, std::int32_t line,
                                  const std::array<double, Skill::LEVEL_COUNT>& values, double effectVal) {
  const text::ITextRes& texts = text::TextRes::instance();
  const std::string& hintTemplate = (texts.*hintText)();
  const std::string& nextTemplate = (texts.*nextText)();
  std::vector<SkillData> levels;
  levels.reserve(values.size());
  for (const double value : values) levels.emplace_back(slot, value, hintTemplate, nextTemplate, effectVal);
  return std::make_shared<Skill>((texts.*nameText)(), std::move(levels), Skill::getLineUnlock(line));
}

}  // namespace

#define VELTMARK_DEFINE_SKILL_GETTER(ID, SLOT, TREE, LINE, INDEX, L1, L2, L3, L4, L5, EFFECT)           \
  std::shared_ptr<Skill> Skill::get_##ID() {                                                            \
    return buildSkill(&text::ITextRes::ID, &text::ITextRes::ID##_HINT, &text::ITextRes::ID##_HINT_NEXT, \
                      SLOT, LINE, {L1, L2, L3, L4, L5}, EFFECT);                                        \
  }
VELTMARK_SKILL_TABLE(VELTMARK_DEFINE_SKILL_GETTER)
#undef VELTMARK_DEFINE_SKILL_GETTER

const std::array<Skill::Layout, Skill::SKILL_COUNT>& Skill::getLayout() {
#define VELTMARK_SKILL_LAYOUT(ID, SLOT, TREE, LINE, INDEX, ...) \
  {#ID, SLOT, TREE, LINE, INDEX, &Skill::get_##ID},
  // The outer braces belong to std::array and the inner ones to its built-in array, which the rows
  // need to initialise as aggregates. The rows keep the table's order.
  static const std::array<Layout, SKILL_COUNT> layout = {{VELTMARK_SKILL_TABLE(VELTMARK_SKILL_LAYOUT)}};
#undef VELTMARK_SKILL_LAYOUT
  return layout;
}

std::int32_t Skill::getLineUnlock(std::int32_t line) {
  static constexpr std::array<std::int32_t, 6> unlocks = {LINE_1_UNLOCK, LINE_2_UNLOCK, LINE_3_UNLOCK,
                                                          LINE_4_UNLOCK, LINE_5_UNLOCK, LINE_6_UNLOCK};
  if (line < 1 || line > static_cast<std::int32_t>(unlocks.size())) return 0;
  return unlocks[static_cast<std::size_t>(line - 1)];
}

Skill::Skill(std::string skillName, std::vector<SkillData> skillData, std::int32_t unlockPoints)
    : name(std::move(skillName)), pointsToUnlock(unlockPoints), m_skillData(std::move(skillData)) {}

bool Skill::addPoint() {
  if (!canAddPoint()) return false;
  ++m_points;
  return true;
}

void Skill::removePoint() {
  if (canRemovePoint()) --m_points;
}

// Caps only the upper end, so 9 becomes 5 while a negative count is stored as given;
// SkillTree::deserializeMap raises negatives to 0 before calling.
void Skill::setPoints(std::int32_t points) { m_points = std::min(points, LEVEL_COUNT); }

std::string Skill::getCurHint() const {
  const std::size_t level = m_points <= 0 ? 0 : static_cast<std::size_t>(m_points - 1);
  return level < m_skillData.size() ? m_skillData[level].hint : std::string();
}

std::string Skill::getNextHint() const {
  if (m_points >= LEVEL_COUNT) return {};
  // Levels count from 1 and the vector from 0, so the points spent are already the index of the
  // next level: with 2 points, entry 2 is level 3.
  const std::size_t next = m_points < 0 ? 0 : static_cast<std::size_t>(m_points);
  return next < m_skillData.size() ? m_skillData[next].hintNext : std::string();
}

void Skill::applyBonuses(PlayerBonuses& bonuses) const {
  const auto reached = std::min(static_cast<std::size_t>(std::max(m_points, 0)), m_skillData.size());
  // Ascending order matters because each write replaces the slot and values may fall as levels
  // rise. ORC_HOME_FRONT with 3 points writes 7, 6, then 5, and the slot keeps 5.
  for (std::size_t level = 0; level < reached; ++level) bonuses.applySkill(m_skillData[level]);
}

}  // namespace metagame
