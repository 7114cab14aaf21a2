/*
 * Checks the three skill trees together: which skills need points before them, when a point may be
 * taken back, what bonuses the points yield and how they are stored. Points enter through
 * givePoints, setPoints or deserializeMap; they leave through applyBonuses into a PlayerBonuses
 * list, or through serializeMap as a JSON map keyed by tree and then by skill. Each test works on
 * sets of its own.
 */
#include "metagame/SkillTreeSet.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "metagame/PlayerBonuses.h"
#include "text/ITextRes.h"
#include "text/TextRes.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"

namespace metagame {
namespace {

using nlohmann::json;

// The first digit counts the lines of a tree from 0 and the second the place within the line, so
// the lines hold 1, 2, 2, 2, 2 and 1 skills.
const char* const SKILL_KEYS[] = {"o00", "o10", "o11", "o20", "o21", "o30", "o31", "o40", "o41", "o50"};

// Points per skill of one tree, by index in the tree.
void givePoints(SkillTree& tree, const std::vector<std::int32_t>& points) {
  // A list shorter than the tree leaves the remaining skills as they are. It must not be longer,
  // since getSkill answers null from index 10 on.
  for (std::size_t i = 0; i < points.size(); ++i)
    tree.getSkill(static_cast<std::int32_t>(i))->setPoints(points[i]);
}

TEST(SkillTreeSet, FreshSetHasNoPointsSavesZerosAndGivesNoBonus) {
  SkillTreeSet set;
  EXPECT_EQ(set.calcSkillAddedPoints(), 0);
  EXPECT_EQ(set.getSkillTree(-1), nullptr);
  EXPECT_EQ(set.getSkillTree(3), nullptr);
  const json map = set.serializeMap();
  ASSERT_EQ(map.size(), 3u);
  for (const char* tree : {"t0", "t1", "t2"}) {
    // Reading a missing key of a const json through [] is undefined, so the tree must be known to
    // exist before the lookups below.
    ASSERT_TRUE(map.contains(tree));
    ASSERT_EQ(map[tree].size(), 10u) << tree;
    for (const char* key : SKILL_KEYS) EXPECT_EQ(map[tree][key], 0) << tree << key;
  }
  PlayerBonuses bonuses;
  set.applyBonuses(bonuses);
  for (std::int32_t slot = 0; slot < 33; ++slot) EXPECT_EQ(bonuses.getBonus(slot), 0.0) << slot;
}

TEST(SkillTree, OnlyTheFirstLineIsOpenInAFreshTree) {
  SkillTreeSet set;
  for (std::int32_t t = 0; t < 3; ++t) {
    const auto tree = set.getSkillTree(t);
    EXPECT_EQ(tree->getSkill(0)->pointsToUnlock, 0);
    for (std::int32_t i = 1; i < SkillTree::SKILL_IN_TREE; ++i)
      EXPECT_GE(tree->getSkill(i)->pointsToUnlock, 3) << i;
    EXPECT_EQ(tree->getSkill(10), nullptr);
    EXPECT_EQ(tree->getSkill(-1), nullptr);
  }
}

TEST(SkillTree, APointComesBackOnlyIfLaterSkillsKeepTheirLines) {
  struct Case {
    std::vector<std::int32_t> points;
    std::int32_t index;
    bool allowed;
  };
  // Two rows about index 1 differ by a single point. Taking one from 3, 2, 2 leaves 6 before the
  // skill at index 3, which is too few; taking one from 3, 2, 3 leaves 7, which is enough.
  const Case cases[] = {
      {{3, 1}, 0, false},  // the line-2 skill would have 2 points before it, needs 3
      {{3, 1}, 1, true},
      {{3, 1}, 2, false},  // no point to take
      {{4, 1}, 0, true},
      {{3, 0, 0}, 0, true},  // later skills without points are not tested
      // Every skill before a later one counts, the other skill of its line too.
      {{3, 4, 1, 1}, 2, true},
      {{3, 2, 2, 1}, 1, false},
      {{3, 2, 3, 1}, 1, true},
      {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 9, false},
  };
  for (const Case& c : cases) {
    SkillTreeSet set;
    const auto tree = set.getSkillTree(0);
    givePoints(*tree, c.points);
    EXPECT_EQ(tree->checkCanDegradeSkill(c.index), c.allowed)
        << "index " << c.index << " of case with " << c.points.size() << " skills";
  }
}

TEST(SkillTree, MaxSkillRankAndRaceBonuses) {
  SkillTreeSet set;
  givePoints(*set.getSkillTree(0), {5, 5, 1, 2});
  givePoints(*set.getSkillTree(1), {4});
  // The rank is the highest number of points in one skill, not the sum over the tree.
  EXPECT_EQ(set.getSkillTree(0)->getMaxSkillRank(), 5);
  EXPECT_EQ(set.getSkillTree(1)->getMaxSkillRank(), 4);
  EXPECT_EQ(set.getSkillTree(2)->getMaxSkillRank(), 0);
  EXPECT_EQ(set.calcSkillAddedPoints(), 17);
  PlayerBonuses bonuses;
  set.applyBonuses(bonuses);
  // Slot 30 + tree receives half a unit per point of that tree: 5 + 5 + 1 + 2 = 13 points give
  // 6.5, and 4 points give 2.
  EXPECT_EQ(bonuses.getBonus(30), 6.5);
  EXPECT_EQ(bonuses.getBonus(31), 2.0);
  EXPECT_EQ(bonuses.getBonus(32), 0.0);
  EXPECT_EQ(bonuses.getBonus(0), 10.0);
  EXPECT_EQ(bonuses.getBonus(10), 160.0);
  set.reset();
  EXPECT_EQ(set.calcSkillAddedPoints(), 0);

  // The skills screen names and describes the three race bonuses.
  const text::ITextRes& texts = text::TextRes::instance();
  for (const std::string* label :
       {&texts.DRILLING(), &texts.LONG_ARM_OF_DEATH(), &texts.FANATICISM(), &texts.DRILLING_HINT(),
        &texts.LONG_ARM_OF_DEATH_HINT(), &texts.FANATICISM_HINT()})
    EXPECT_FALSE(label->empty());
}

TEST(SkillTree, UndeadLineTwoIsStoredInTreeOrder) {
  SkillTreeSet set;
  const auto undead = set.getSkillTree(1);
  // setPoints does not ask whether the line is open: the first skill of this tree has no points,
  // yet both skills take theirs.
  undead->getSkill(1)->setPoints(2);  // soul distillation
  undead->getSkill(2)->setPoints(4);  // mana vault
  const json map = set.serializeMap();
  // The stored key follows the place in the tree while the bonus follows the skill's own slot, so
  // index 1 is saved as o10 but writes slot 12. Confusing the two would swap these skills in a
  // saved game.
  EXPECT_EQ(map["t1"]["o10"], 2);
  EXPECT_EQ(map["t1"]["o11"], 4);
  PlayerBonuses bonuses;
  set.applyBonuses(bonuses);
  EXPECT_EQ(bonuses.getBonus(12), 20.0);
  EXPECT_EQ(bonuses.getBonus(11), 240.0);
}

TEST(SkillTreeSet, ReadsKnownKeysOverTheTreesAsTheyAre) {
  SkillTreeSet set;
  set.getSkillTree(1)->getSkill(0)->setPoints(2);
  // Unknown trees and skills are passed over, a count above the maximum is cut to 5, and a tree
  // absent from the map keeps its points. That leaves 5 + 1 + 2 = 8.
  set.deserializeMap(json{{"t0", {{"o00", 9}, {"o10", 1}, {"o60", 4}, {"x", 1}}}, {"t3", {{"o00", 5}}}});
  EXPECT_EQ(set.getSkillTree(0)->getSkill(0)->getAddedPoints(), 5);
  EXPECT_EQ(set.getSkillTree(0)->getSkill(1)->getAddedPoints(), 1);
  EXPECT_EQ(set.getSkillTree(1)->getSkill(0)->getAddedPoints(), 2);
  EXPECT_EQ(set.calcSkillAddedPoints(), 8);
}

TEST(SkillTreeSet, BadStoredValuesHandOutNoPoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    json stored;
    std::int32_t points;  // of the orc tree's first skill, which held 2
  };
  // Numbers are brought into 0 to 5 and lose their fraction, with NaN counting as 0. Converting a
  // double outside the integer range is undefined in C++, so the limits have to be applied before
  // the conversion. Any other kind of value leaves the skill untouched.
  const Case cases[] = {
      {json{{"t0", {{"o00", -3}}}}, 0},
      {json{{"t0", {{"o00", -1e300}}}}, 0},
      {json{{"t0", {{"o00", 1e300}}}}, 5},
      {json{{"t0", {{"o00", nan}}}}, 0},
      {json{{"t0", {{"o00", 3.7}}}}, 3},
      {json{{"t0", {{"o00", "4"}}}}, 2},
      {json{{"t0", {{"o00", true}}}}, 2},
      {json{{"t0", {{"o00", nullptr}}}}, 2},
      {json{{"t0", 5}}, 2},
      {json{{"t0", "o00"}}, 2},
      {json{{"t0", json::array({4, 4})}}, 2},
      {json(7), 2},
      {json::array(), 2},
  };
  for (const Case& c : cases) {
    SkillTreeSet set;
    // Starting from 2 separates a value that was ignored, which leaves 2, from one that was read
    // as 0.
    set.getSkillTree(0)->getSkill(0)->setPoints(2);
    set.deserializeMap(c.stored);
    EXPECT_EQ(set.getSkillTree(0)->getSkill(0)->getAddedPoints(), c.points) << c.stored.dump();
  }
}

TEST(SkillTreeSet, SurvivesTheTaggedValueStream) {
  SkillTreeSet set;
  givePoints(*set.getSkillTree(2), {5, 3, 0, 4});
  veltmark::stream::VltStreamMemoryOutput output;
  veltmark::stream::VltStreamHelper::serialize(set.serializeMap(), output);
  output.flush();
  veltmark::stream::VltStreamMemoryInput input(output.getBytes());
  SkillTreeSet restored;
  restored.deserializeMap(veltmark::stream::VltStreamHelper::deserialize(input));
  // Comparing whole maps also covers the zeros and the two trees without points.
  EXPECT_EQ(restored.serializeMap(), set.serializeMap());
  EXPECT_EQ(restored.getSkillTree(2)->getSkill(3)->getAddedPoints(), 4);
}

}  // namespace
}  // namespace metagame
