/*
 * Checks how SpawnerDef turns an XML document into families of unit tiers, unit kinds and unit
 * costs, and how it answers lookups in them. The first tests share a fixture that reads
 * SpawnerDefs.xml, so the numbers they expect live in that file and must change with it. The later
 * ones build a small document from text with definitions() and families(), run getData on a fresh
 * SpawnerDef, and compare the whole error text or look at what the def holds afterwards.
 */
#include "veltmark/tdengine/spawner/SpawnerDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "veltmark/tdengine/spawner/SpawnerTestSupport.h"

namespace veltmark::tdengine::spawner {
namespace {

using testing::errorOf;
using testing::loadFixture;
using testing::parse;

// gtest builds a new fixture object for each test, so no test sees a def changed by another.
class SpawnerDefFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    document = loadFixture("SpawnerDefs.xml");
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use def without
    // checking the document again.
    ASSERT_TRUE(document);
    def.getData(*document);
  }
  std::shared_ptr<xml::XmlDocument> document;
  SpawnerDef def;
};

// Which tier of a family a generation is: its index, -1 for null.
int tierOf(const SpawnerFamily& family, const ActorRefs* generation) {
  // Addresses are compared, not contents, so two tiers that list the same units are still told
  // apart. This works because getGeneration returns a pointer to the element of m_generations
  // itself.
  for (std::size_t i = 0; i < family.m_generations.size(); ++i) {
    if (&family.m_generations[i] == generation) return static_cast<int>(i);
  }
  // -2 marks a pointer from outside this family. No case expects it, so such a result fails the
  // test instead of passing for "no tier".
  return generation == nullptr ? -1 : -2;
}

// The bound is strict: at 20 with thresholds 10 and 20, neither lies above the difficulty, so the
// tier without a threshold is taken, or null where there is none. A missing threshold is held as
// infinity, and even that does not match NaN, because an ordering comparison with NaN is false.
TEST_F(SpawnerDefFixture, GenerationIsTheFirstTierWhoseThresholdLiesAboveTheDifficulty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* family;
    double difficulty;
    int tier;
  } cases[] = {
      // Thresholds 10, 20 and none.
      {"plains main", 9.5, 0},
      {"plains main", 10, 1},
      {"plains main", 20, 2},
      {"plains main", 25, 2},
      {"plains main", nan, -1},
      // Thresholds 10 and 20 only.
      {"swamp support", 19.9, 1},
      {"swamp support", 20, -1},
      // No tiers at all.
      {"swamp champion", 0, -1},
      {"swamp champion", -std::numeric_limits<double>::infinity(), -1},
  };
  for (const auto& c : cases) {
    const std::string name(c.family);
    // A name other than the first two ends at the swamp champion family, so a row for another
    // family needs a branch of its own here.
    const std::shared_ptr<SpawnerFamily> family = name == "plains main"     ? def.getMainFamily("plains")
                                                  : name == "swamp support" ? def.getSupportFamily("swamp")
                                                                            : def.getChampionFamily("swamp");
    // A family without tiers must still be found here; it is getGeneration that gives null for it.
    ASSERT_TRUE(family) << name;
    EXPECT_EQ(tierOf(*family, family->getGeneration(c.difficulty)), c.tier) << name << " at " << c.difficulty;
  }
}

TEST_F(SpawnerDefFixture, TiersKeepTheirUnitsInFileOrder) {
  const std::shared_ptr<SpawnerFamily> main = def.getMainFamily("plains");
  ASSERT_TRUE(main);
  ASSERT_EQ(main->m_generations.size(), 3u);
  const ActorRefs& second = main->m_generations[1];
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0]->name, "unit");
  EXPECT_EQ(second[0]->subName, "archer");
  EXPECT_EQ(second[2]->subName, "ghost");
  // m_obsoleteTiers runs parallel to m_generations: index 2 belongs to the third tier, which has
  // no threshold.
  EXPECT_EQ(main->m_obsoleteTiers[2], std::numeric_limits<double>::infinity());
  EXPECT_EQ(def.getMainFamily("nowhere"), nullptr);
  EXPECT_EQ(def.getBossFamily(""), nullptr);
}

// Regular is what remains: a name that is neither a champion nor a boss of type "unit" counts as
// kind 0.
TEST_F(SpawnerDefFixture, UnitKindsCountOnlyEntriesOfTheUnitType) {
  const struct {
    const char* subName;
    bool kinds[4];  // regular, champion, boss, kind 3
  } cases[] = {
      {"peasant", {true, false, false, false}},
      {"paladin", {false, true, false, false}},
      {"dragon", {false, false, true, false}},
      // Listed as a champion under "tower", not "unit".
      {"shade", {true, false, false, false}},
      {"nobody", {true, false, false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(def.isChampion(c.subName), c.kinds[1]) << c.subName;
    EXPECT_EQ(def.isBoss(c.subName), c.kinds[2]) << c.subName;
    // Kind 3, and -1 below, stand for no kind and must give false for each name, not fall back to
    // regular.
    for (int kind = 0; kind < 4; ++kind)
      EXPECT_EQ(def.isUnitType(c.subName, kind), c.kinds[kind]) << c.subName << kind;
    EXPECT_FALSE(def.isUnitType(c.subName, -1)) << c.subName;
  }
}

TEST_F(SpawnerDefFixture, UnitCostIsTheLastLineOfItsKeyAndZeroWhenUnlisted) {
  using actor::database::ActorReference;
  EXPECT_EQ(def.getUnitDifficulty(ActorReference("unit", "archer")), 2);
  EXPECT_EQ(def.getUnitDifficulty(ActorReference("unit", "priest")), 2.5);
  EXPECT_EQ(def.getUnitDifficulty(ActorReference("unit", "ghost")), 0);
  // The key joins type and subtype with "_": no other split matches it.
  EXPECT_EQ(def.getUnitDifficulty(ActorReference("unit_", "archer")), 0);
}

// A definitions file with nothing but the given spawnerDefs.
std::string definitions(const std::string& spawnerDefs) {
  // The three lists are empty but present: a root without bosses, for example, is refused, and
  // that error would hide the one under test.
  return "<root><units/><champions/><bosses/><spawnerDefs>" + spawnerDefs + "</spawnerDefs></root>";
}

std::string families(const std::string& names) {
  std::string text = "<families>";
  for (const char* name : {"main", "support", "champion", "boss"}) {
    // A plain substring search is enough because none of the four names contains another. "main
    // boss" gives an empty main and an empty boss element; the order is that of the loop, not of
    // the argument.
    if (names.find(name) != std::string::npos) text += "<" + std::string(name) + "/>";
  }
  return text + "</families>";
}

TEST(SpawnerDefReading, BadFilesFailWithTheirOwnText) {
  // The last row also lacks the support, champion and boss families, yet the error is about the
  // unit: the tiers of main are read before the next family is looked for.
  const struct {
    std::string xml;
    std::string error;
  } cases[] = {
      {"<root><units/><champions/><spawnerDefs/></root>", "root is missing element bosses"},
      {"<root><units><unit actorName='unit' "
       "actorSubName='a'/></units><champions/><bosses/><spawnerDefs/></root>",
       "unit is missing attribute difficulty"},
      {"<root><units/><champions><champion actorName='unit'/></champions><bosses/><spawnerDefs/></root>",
       "champion is missing attribute actorSubName"},
      {definitions("<spawnerDef>" + families("main support champion boss") + "</spawnerDef>"),
       "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'name' attribute"},
      {definitions("<spawnerDef name='a'/>"), "spawnerDef is missing element families"},
      {definitions("<spawnerDef name='a'>" + families("support champion boss") + "</spawnerDef>"),
       "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'families.main' node"},
      {definitions("<spawnerDef name='a'>" + families("main champion boss") + "</spawnerDef>"),
       "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'families.support' node"},
      {definitions("<spawnerDef name='a'>" + families("main support boss") + "</spawnerDef>"),
       "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'families.champion' node"},
      {definitions("<spawnerDef name='a'>" + families("main support champion") + "</spawnerDef>"),
       "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'families.boss' node"},
      {definitions(
           "<spawnerDef name='a'><families><main><tier><unit actorName='unit'/></tier></main></families>"
           "</spawnerDef>"),
       "unit is missing attribute actorSubName"},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<xml::XmlDocument> document = parse(c.xml);
    ASSERT_TRUE(document);
    // A new def for each row, as a failed read can leave families behind.
    SpawnerDef def;
    EXPECT_EQ(errorOf([&] { def.getData(*document); }), c.error) << c.xml;
  }
}

// Reading is not all or nothing. Families are stored one after the other, so an error in support
// leaves main in the def, and whoever catches it holds a partly filled one.
TEST(SpawnerDefReading, FailureKeepsWhatWasReadBeforeIt) {
  const std::shared_ptr<xml::XmlDocument> document =
      parse(definitions("<spawnerDef name='a'>" + families("main champion boss") + "</spawnerDef>"));
  ASSERT_TRUE(document);
  SpawnerDef def;
  EXPECT_EQ(errorOf([&] { def.getData(*document); }),
            "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'families.support' node");
  EXPECT_TRUE(def.getMainFamily("a"));
  EXPECT_FALSE(def.getSupportFamily("a"));
  // The boss family is in the text, but reading stopped at support before it got there.
  EXPECT_FALSE(def.getBossFamily("a"));
}

TEST(SpawnerDefReading, LaterDefinitionOfTheSameNameReplacesTheFamilies) {
  const std::string first =
      "<spawnerDef name='a'><families><main><tier><unit actorName='unit' actorSubName='old'/></tier></main>"
      "<support/><champion/><boss/></families></spawnerDef>";
  const std::string second =
      "<spawnerDef name='a'><families><main><tier><unit actorName='unit' actorSubName='new'/></tier></main>"
      "<support/><champion/><boss/></families></spawnerDef>";
  const std::shared_ptr<xml::XmlDocument> document = parse(definitions(first + second));
  ASSERT_TRUE(document);
  SpawnerDef def;
  def.getData(*document);
  // Each def has one tier without a threshold, so difficulty 0 finds it. The pointer leads into
  // the family, which def must keep alive once the temporary shared_ptr is gone.
  const ActorRefs* generation = def.getMainFamily("a")->getGeneration(0);
  ASSERT_TRUE(generation);
  // Size 1 shows that the second definition replaces the first; appending would leave two tiers,
  // with "old" found first.
  ASSERT_EQ(generation->size(), 1u);
  EXPECT_EQ((*generation)[0]->subName, "new");
}

TEST(SpawnerDefReading, AThresholdThatIsNotANumberIsRefused) {
  const std::shared_ptr<xml::XmlDocument> document = parse(
      definitions("<spawnerDef name='a'><families><main><tier obsoleteAfterDifficulty='soon'/><tier/></main>"
                  "<support/><champion/><boss/></families></spawnerDef>"));
  ASSERT_TRUE(document);
  SpawnerDef def;
  // Caught by hand and not through errorOf, so that the exception's type is tested too: one not
  // derived from std::runtime_error leaves the test body and fails it.
  try {
    def.getData(*document);
    ADD_FAILURE() << "a threshold that is not a number passed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "tier attribute obsoleteAfterDifficulty is not a number: \"soon\"");
  }
}

}  // namespace
}  // namespace veltmark::tdengine::spawner
