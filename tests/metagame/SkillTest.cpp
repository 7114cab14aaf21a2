/*
 * Checks the table of skills and the behaviour of a single skill. The table tests walk
 * Skill::getLayout(), build each row through its create function and compare the result with the
 * slot arithmetic of SkillTreeSet and with the skill the tree holds. The others follow one skill
 * from its points to the level reached, and from there to its texts and the number written into
 * PlayerBonuses. Each getter call builds a new skill, so points given in one test do not reach
 * another.
 */
#include "metagame/Skill.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "metagame/PlayerBonuses.h"
#include "metagame/SkillTreeSet.h"
#include "text/ITextRes.h"
#include "text/TextRes.h"

namespace metagame {
namespace {

TEST(SkillTable, EverySlotOnceInTheTreeLineAndIndexOfItsLayout) {
  std::set<std::int32_t> slots;
  SkillTreeSet set;
  for (const Skill::Layout& row : Skill::getLayout()) {
    SCOPED_TRACE(row.identifier);
    // insert() reports false for a slot seen before, which is how two rows sharing a slot are
    // noticed.
    EXPECT_TRUE(slots.insert(row.slot).second);
    EXPECT_EQ(SkillTreeSet::getRaceID(row.slot), row.tree);
    const std::shared_ptr<Skill> built = row.create();
    ASSERT_EQ(built->getSkillData().size(), 5u);
    for (const SkillData& level : built->getSkillData()) EXPECT_EQ(level.id, row.slot);
    EXPECT_EQ(built->pointsToUnlock, Skill::getLineUnlock(row.line));
    // The tree holds it at its index and in its line.
    const std::shared_ptr<Skill> inTree = set.getSkillTree(row.tree)->getSkill(row.index);
    ASSERT_NE(inTree, nullptr);
    EXPECT_EQ(inTree->getSkillData().front().id, row.slot);
    std::int32_t index = 0;
    std::int32_t line = 0;
    // The index runs on across the lines while lines count from 1, so the line in which it meets
    // row.index has to be the one the table names.
    for (const auto& treeLine : set.getSkillTree(row.tree)->get_skillTree()) {
      ++line;
      for (std::size_t i = 0; i < treeLine.size(); ++i) {
        if (index++ == row.index) {
          EXPECT_EQ(line, row.line);
        }
      }
    }
    // Only the undead line 2 departs from slot = 10 x tree + index.
    const bool undeadLine2 = row.tree == 1 && row.line == 2;
    // In that line the two skills are crossed: index 1 writes slot 12 and index 2 writes slot 11,
    // so for both rows the comparison must come out false.
    EXPECT_EQ(SkillTreeSet::getSkillID(row.slot) == row.index, !undeadLine2);
  }
  // With the uniqueness check above, thirty slots whose largest is 29 leave no gap from 0 to 29,
  // as long as none is negative.
  EXPECT_EQ(slots.size(), 30u);
  EXPECT_EQ(*slots.rbegin(), 29);
}

TEST(SkillTable, EveryTextIsThereAndFilledIn) {
  for (const Skill::Layout& row : Skill::getLayout()) {
    SCOPED_TRACE(row.identifier);
    const std::shared_ptr<Skill> skill = row.create();
    EXPECT_FALSE(skill->name.empty());
    for (const SkillData& level : skill->getSkillData()) {
      EXPECT_FALSE(level.hint.empty());
      EXPECT_FALSE(level.hintNext.empty());
      // Finding {1} would mean that a text still has its placeholder where a value belongs.
      EXPECT_EQ(level.hint.find("{1}"), std::string::npos);
      EXPECT_EQ(level.hintNext.find("{1}"), std::string::npos);
    }
  }
}

TEST(SkillTable, IrregularRows) {
  auto params = [](const std::shared_ptr<Skill>& skill) {
    std::vector<double> values;
    for (const SkillData& level : skill->getSkillData()) values.push_back(level.param);
    return values;
  };
  // The first three rows are not multiples of their first value: one falls, one climbs by 7, 6, 7
  // and 7, one starts at 15 and climbs by 5. The vectors are compared exactly, without a tolerance
  // for rounding.
  EXPECT_EQ(params(Skill::get_ORC_HOME_FRONT()), (std::vector<double>{7, 6, 5, 4, 3}));
  EXPECT_EQ(params(Skill::get_UNDEAD_TERROR_MASTERY()), (std::vector<double>{6, 13, 19, 26, 33}));
  EXPECT_EQ(params(Skill::get_UNDEAD_BURY_ALIVE()), (std::vector<double>{15, 20, 25, 30, 35}));
  EXPECT_EQ(params(Skill::get_DEMONS_TELEKINESIS()), (std::vector<double>{0.03, 0.06, 0.09, 0.12, 0.15}));

  // Three skills carry a second number; every other one carries 0.
  const std::map<std::string, double> effects = {
      {"ORC_DIE_AND_DELIVER", 2}, {"ORC_HOME_FRONT", 1}, {"DEMONS_FRENZY", 10}};
  for (const Skill::Layout& row : Skill::getLayout()) {
    const auto effect = effects.find(row.identifier);
    const double expected = effect == effects.end() ? 0 : effect->second;
    const std::shared_ptr<Skill> skill = row.create();
    for (const SkillData& level : skill->getSkillData())
      EXPECT_EQ(level.effectVal, expected) << row.identifier;
  }
}

TEST(Skill, WholeTextsOfLevels) {
  const auto design = Skill::get_ORC_STANDARD_DESIGN();
  EXPECT_EQ(design->name, "STANDARD DESIGN");
  EXPECT_EQ(design->getSkillData()[0].hint, "Makes the next tower of the same kind 2 gold cheaper.");
  // hintNext states the amount of its own entry, not of the one after it; a skill with n points
  // shows the hintNext of entry n.
  EXPECT_EQ(design->getSkillData()[0].hintNext, "2 gold");
  EXPECT_EQ(design->getSkillData()[4].hint, "Makes the next tower of the same kind 10 gold cheaper.");
  const auto magnet = Skill::get_DEMONS_TELEKINESIS();
  EXPECT_EQ(magnet->getSkillData()[0].hint, "Dropped gems move to the cave covering 0.03 tiles per second.");
  EXPECT_EQ(magnet->getSkillData()[4].hintNext, "0.15 tiles");
  EXPECT_EQ(Skill::get_UNDEAD_BURY_ALIVE()->name, "REAPER'S TOUCH");
}

TEST(Skill, PointsSelectTheLevelAndItsTexts) {
  const auto skill = Skill::get_ORC_STANDARD_DESIGN();
  EXPECT_EQ(skill->getAddedPoints(), 0);
  EXPECT_TRUE(skill->canAddPoint());
  EXPECT_FALSE(skill->canRemovePoint());
  // With n points the current hint comes from entry n - 1, but without points it already describes
  // the first level instead of being empty.
  EXPECT_EQ(skill->getCurHint(), skill->getSkillData()[0].hint);
  EXPECT_EQ(skill->getNextHint(), "2 gold");
  skill->removePoint();
  EXPECT_EQ(skill->getAddedPoints(), 0);

  for (int i = 0; i < 5; ++i) EXPECT_TRUE(skill->addPoint());
  // The sixth point is refused and reported by the return value; the count stays at 5.
  EXPECT_FALSE(skill->addPoint());
  EXPECT_EQ(skill->getAddedPoints(), 5);
  EXPECT_FALSE(skill->canAddPoint());
  EXPECT_EQ(skill->getCurHint(), "Makes the next tower of the same kind 10 gold cheaper.");
  EXPECT_EQ(skill->getNextHint(), "");

  skill->removePoint();
  // Four points select entry 3 for the current hint, 8 gold, and entry 4 for the next one, 10
  // gold.
  EXPECT_EQ(skill->getCurHint(), "Makes the next tower of the same kind 8 gold cheaper.");
  EXPECT_EQ(skill->getNextHint(), "10 gold");
  skill->setPoints(7);
  EXPECT_EQ(skill->getAddedPoints(), 5);
  skill->setPoints(3);
  EXPECT_EQ(skill->getAddedPoints(), 3);
  skill->reset();
  EXPECT_EQ(skill->getAddedPoints(), 0);
}

TEST(Skill, AppliesTheValueOfItsReachedLevel) {
  struct Case {
    std::shared_ptr<Skill> (*get)();
    std::int32_t points;
    std::int32_t slot;
    double value;
  };
  const Case cases[] = {
      {&Skill::get_ORC_STANDARD_DESIGN, 5, 0, 10},    {&Skill::get_ORC_HOME_FRONT, 2, 6, 6},
      {&Skill::get_UNDEAD_TERROR_MASTERY, 3, 14, 19}, {&Skill::get_UNDEAD_SOUL_DISTILLATION, 1, 12, 10},
      {&Skill::get_UNDEAD_MANA_VAULT, 1, 11, 60},     {&Skill::get_DEMONS_TELEKINESIS, 4, 22, 0.12},
  };
  for (const Case& c : cases) {
    const auto skill = c.get();
    PlayerBonuses bonuses;
    // No case expects 99, so the marker tells a slot left alone from one overwritten with 0. It
    // also shows that the skill replaces the number: five points of the first case give 10, not
    // 109.
    bonuses.setBonus(c.slot, 99);
    skill->applyBonuses(bonuses);
    EXPECT_EQ(bonuses.getBonus(c.slot), 99) << "no point writes nothing";
    skill->setPoints(c.points);
    skill->applyBonuses(bonuses);
    EXPECT_DOUBLE_EQ(bonuses.getBonus(c.slot), c.value) << c.slot;
  }
}

TEST(Skill, EachReadingBuildsANewSkill) {
  const auto first = Skill::get_ORC_STANDARD_DESIGN();
  const auto second = Skill::get_ORC_STANDARD_DESIGN();
  // Comparing shared pointers compares addresses, so this asks for two objects, not for different
  // contents.
  EXPECT_NE(first, second);
  first->addPoint();
  EXPECT_EQ(second->getAddedPoints(), 0);
}

}  // namespace
}  // namespace metagame
