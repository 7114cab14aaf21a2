// The reader of "MissionSettings.xml": every element and attribute it needs,
// the messages of a missing one, and the values it stores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MissionFixture.h"
#include "ids/RACE_ID.h"
#include "mission/Mission.h"
#include "support/TestSupport.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace mission::settings_test {
namespace {

using veltmark::testing::errorOf;
using veltmark::testing::parseDocument;

// The valid document from which the altered texts in these tests are cut. Edits are found by exact
// text, so a change of spacing, attribute order or line breaks here can break a row of
// missingCases() or the two-line spell search in EmptyListsAreAllowed. The odd values are
// deliberate inputs: a hexadecimal cost, race 3 listed twice, race 9, and ranks that don't follow
// the list's order.
const char* const SETTINGS = R"(<missionSettings>
  <initial>
    <gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="200"/>
    <mana parameterName="mana" minValue="0" maxValue="100" defaultValue="50"/>
    <premium parameterName="premium" minValue="0" maxValue="1000" defaultValue="7"/>
  </initial>
  <towerCosts>
    <tower raceId="1" cost="100"/>
    <tower raceId="2" cost="0x78"/>
    <tower raceId="3" cost="90"/>
    <tower raceId="3" cost="140"/>
    <tower raceId="9" cost="0"/>
  </towerCosts>
  <upgradeCosts>
    <upgrade rank="2" cost="60"/>
    <upgrade rank="7" cost="80"/>
    <upgrade rank="x" cost="120"/>
  </upgradeCosts>
  <towerCostIncrement value="15"/>
  <towerDestroyRefund value="0.5"/>
  <spellCosts>
    <spell name="meteorSpell" cost="50"/>
    <spell name="terrorSpell" cost="40"/>
  </spellCosts>
  <unitKillRewards>
    <spawn gold="1"/>
    <common gold="5"/>
    <champion gold="20"/>
    <boss gold="100"/>
  </unitKillRewards>
  <resIncomeTimer value="5"/>
  <resourcesIncome>
    <gold value="10"/>
    <mana value="2.5"/>
  </resourcesIncome>
</missionSettings>)";

// The settings text with the first `from` replaced by `to`; fails when `from` is not there.
std::string settingsWith(const std::string& from, const std::string& to) {
  // A fresh copy for each call, so edits never add up: a text made here differs from SETTINGS in
  // one place.
  std::string text = SETTINGS;
  const std::size_t at = text.find(from);
  // Without this a row whose `from` no longer matches would load the unchanged document. The
  // exception leaves the test body instead, and GoogleTest reports it as a failure with the
  // missing text.
  if (at == std::string::npos) throw std::logic_error("not in the settings text: " + from);
  return text.replace(at, from.size(), to);
}

// Opens the protected economy fields to the tests without reaching past the class.
struct EconomyAccess : Mission {
  // C++ lets a derived class form a pointer to a protected base member only when it is named
  // through the derived class, hence &EconomyAccess:: and not &Mission::. The result converts to a
  // plain Mission member pointer, so a test applies it to its own Mission with .* and no
  // EconomyAccess object or cast is needed.
  static double Mission::*spawnReward() { return &EconomyAccess::m_spawnUnitReward; }
  static double Mission::*commonReward() { return &EconomyAccess::m_commonUnitReward; }
  static double Mission::*championReward() { return &EconomyAccess::m_championUnitReward; }
  static double Mission::*bossReward() { return &EconomyAccess::m_bossUnitReward; }
  static double Mission::*destroyRefund() { return &EconomyAccess::m_towerDestroyRefund; }
  static double Mission::*incomePeriod() { return &EconomyAccess::m_resIncomeSpawn; }
  static double Mission::*goldIncome() { return &EconomyAccess::m_goldIncome; }
  static double Mission::*manaIncome() { return &EconomyAccess::m_manaIncome; }
  static double Mission::*costIncrement() { return &EconomyAccess::m_towerCostIncrement; }
  // Hands out the whole list, so a test can compare its length and order in one go.
  static std::vector<std::int32_t> Mission::*upgradeCosts() { return &EconomyAccess::m_upgradeCosts; }
};

class MissionSettingsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each TEST_F, so a mission started in one test
  // leaves nothing behind in this member for the next.
  test::MissionFixture fixture;
};

TEST_F(MissionSettingsTest, StoresEveryValue) {
  // The settings go in through start(), the way a mission gets them at its beginning; the tests
  // below also call loadSettings directly to load again.
  Mission& mission = fixture.start("day", {}, "maps/Map_1.xml", parseDocument(SETTINGS));

  // Gold and mana begin at defaultValue, while the mana limit comes from maxValue: 50 of 100.
  EXPECT_EQ(mission.get_gold(), 200);
  EXPECT_EQ(mission.get_mana(), 50);
  EXPECT_EQ(mission.get_manaMax(), 100);
  EXPECT_EQ(mission.getGameResParamter(veltmark::tdengine::GameResource::PREMIUM)->get_value(), 7);
  EXPECT_EQ(mission.getGameResParamter(veltmark::tdengine::GameResource::GOLD)->def->name, "gold");

  // Hexadecimal costs, a later row of a race replacing the earlier one, and
  // an unknown race code keyed as "NonRace".
  EXPECT_EQ(mission.getTowerCost(ids::RACE_ID::Orcs), 100);
  // 0x78 is 7 * 16 + 8 = 120, so the cost reader has to accept the hexadecimal prefix.
  EXPECT_EQ(mission.getTowerCost(ids::RACE_ID::Undead), 120);
  // Race 3 has rows with 90 and then 140; a reader that kept the first one would answer 90.
  EXPECT_EQ(mission.getTowerCost(ids::RACE_ID::Demons), 140);
  // The row with raceId 9 costs 0. That is a stored cost, distinct from the -1 that getTowerCost
  // gives for a race without a row.
  EXPECT_EQ(mission.getTowerCost(ids::RACE_ID::NonRace), 0);
  for (const std::string* race :
       {&ids::RACE_ID::Orcs, &ids::RACE_ID::Undead, &ids::RACE_ID::Demons, &ids::RACE_ID::NonRace}) {
    // Loading costs must not count as building: the counters stand at 0 for the listed races and
    // for "NonRace" too. The race is streamed so that a failure names it.
    EXPECT_EQ(mission.getTowerCounter(*race), 0) << *race;
  }

  // The list's order decides the rank, whatever "rank" says.
  EXPECT_EQ(mission.*EconomyAccess::upgradeCosts(), (std::vector<std::int32_t>{60, 80, 120}));
  EXPECT_EQ(mission.*EconomyAccess::costIncrement(), 15);
  // 0.5 here, like 2.5 for the mana income, has an exact binary form, so comparing doubles with
  // EXPECT_EQ is sound. A value such as 0.1 would better be compared with EXPECT_DOUBLE_EQ.
  EXPECT_EQ(mission.*EconomyAccess::destroyRefund(), 0.5);

  EXPECT_EQ(mission.getSpellCost("meteorSpell"), 50);
  EXPECT_EQ(mission.getSpellCost("terrorSpell"), 40);

  // Four different rewards, so two fields swapped by the reader would show up.
  EXPECT_EQ(mission.*EconomyAccess::spawnReward(), 1);
  EXPECT_EQ(mission.*EconomyAccess::commonReward(), 5);
  EXPECT_EQ(mission.*EconomyAccess::championReward(), 20);
  EXPECT_EQ(mission.*EconomyAccess::bossReward(), 100);
  EXPECT_EQ(mission.*EconomyAccess::incomePeriod(), 5);
  EXPECT_EQ(mission.*EconomyAccess::goldIncome(), 10);
  EXPECT_EQ(mission.*EconomyAccess::manaIncome(), 2.5);
}

// The first half takes out just the row of race 1 and leaves the other tower rows in place; the
// second half removes both spells, which leaves spellCosts with no children. Neither may stop the
// loading.
TEST_F(MissionSettingsTest, EmptyListsAreAllowed) {
  std::string text = settingsWith(R"(<tower raceId="1" cost="100"/>)", "");
  Mission& mission = fixture.start("day", {}, "maps/Map_1.xml", parseDocument(text));
  // -1 marks a race without a cost. Callers have to tell it from 0, which is a valid cost.
  EXPECT_EQ(mission.getTowerCost(ids::RACE_ID::Orcs), -1);
  // The counter still answers 0 for a race that has no cost row.
  EXPECT_EQ(mission.getTowerCounter(ids::RACE_ID::Orcs), 0);

  // A second load on the same mission. The first one stored meteorSpell at 50, so the -1 below
  // also proves that loading drops the spell costs of the load before it instead of merging into
  // them. The searched text spans two lines and must match the line break and the indent in
  // SETTINGS.
  mission.loadSettings(*parseDocument(settingsWith(
      "<spell name=\"meteorSpell\" cost=\"50\"/>\n    <spell name=\"terrorSpell\" cost=\"40\"/>", "")));
  EXPECT_EQ(mission.getSpellCost("meteorSpell"), -1);
}

// Each row takes one item out of (or changes one value of) a valid file.
struct MissingCase {
  // Looked up as the first match in SETTINGS, so a fragment has to be long enough to hit the
  // intended element: the gold of the income is found by value="10", not by "<gold" alone.
  const char* from;
  // An empty string deletes the fragment. For a bare opening tag it must be another opening tag,
  // because the test derives the new closing tag from it.
  const char* to;
  // The whole message, compared for equality, so rewording an error in the loader means changing
  // its rows here.
  const char* message;
};

const std::vector<MissingCase>& missingCases() {
  // Containers are renamed, not deleted, so that their children stay in a well-formed document;
  // single elements and attributes are cut out or replaced.
  static const std::vector<MissingCase> cases = {
      {"<initial>", "<initialX>", "missionSettings is missing element initial"},
      {R"(<gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="200"/>)", "",
       "initial is missing element gold"},
      {R"(<mana parameterName="mana" minValue="0" maxValue="100" defaultValue="50"/>)", "",
       "initial is missing element mana"},
      {R"(<premium parameterName="premium" minValue="0" maxValue="1000" defaultValue="7"/>)", "",
       "initial is missing element premium"},
      {R"(parameterName="mana")", "",
       "VeltFramework. ParameterDef.parseXml(): can't parse parameter XML node without a 'parameterName' "
       "attribute"},
      {"<towerCosts>", "<towerCostsX>", "missionSettings is missing element towerCosts"},
      {R"(raceId="2" )", "", "tower is missing attribute raceId"},
      {R"(cost="0x78")", "", "tower is missing attribute cost"},
      {"<upgradeCosts>", "<upgradeCostsX>", "missionSettings is missing element upgradeCosts"},
      {R"(rank="7" )", "", "upgrade is missing attribute rank"},
      {R"(cost="80")", "", "upgrade is missing attribute cost"},
      {R"(<towerCostIncrement value="15"/>)", "", "missionSettings is missing element towerCostIncrement"},
      {R"(<towerCostIncrement value="15"/>)", "<towerCostIncrement/>",
       "towerCostIncrement is missing attribute value"},
      {R"(<towerDestroyRefund value="0.5"/>)", "", "missionSettings is missing element towerDestroyRefund"},
      {R"(<towerDestroyRefund value="0.5"/>)", "<towerDestroyRefund/>",
       "towerDestroyRefund is missing attribute value"},
      {"<spellCosts>", "<spellCostsX>", "missionSettings is missing element spellCosts"},
      {R"(name="terrorSpell" )", "", "spell is missing attribute name"},
      {R"(cost="40")", "", "spell is missing attribute cost"},
      {"<unitKillRewards>", "<unitKillRewardsX>", "missionSettings is missing element unitKillRewards"},
      {R"(<spawn gold="1"/>)", "", "unitKillRewards is missing element spawn"},
      {R"(<common gold="5"/>)", "", "unitKillRewards is missing element common"},
      {R"(<champion gold="20"/>)", "", "unitKillRewards is missing element champion"},
      {R"(<boss gold="100"/>)", "", "unitKillRewards is missing element boss"},
      {R"(<spawn gold="1"/>)", "<spawn/>", "spawn is missing attribute gold"},
      {R"(<common gold="5"/>)", "<common/>", "common is missing attribute gold"},
      {R"(<champion gold="20"/>)", "<champion/>", "champion is missing attribute gold"},
      {R"(<boss gold="100"/>)", "<boss/>", "boss is missing attribute gold"},
      {R"(<resIncomeTimer value="5"/>)", "", "missionSettings is missing element resIncomeTimer"},
      {R"(<resIncomeTimer value="5"/>)", "<resIncomeTimer/>", "resIncomeTimer is missing attribute value"},
      {"<resourcesIncome>", "<resourcesIncomeX>", "missionSettings is missing element resourcesIncome"},
      {R"(<gold value="10"/>)", "", "resourcesIncome is missing element gold"},
      {R"(<mana value="2.5"/>)", "", "resourcesIncome is missing element mana"},
      {R"(<gold value="10"/>)", "<gold/>", "gold is missing attribute value"},
      {R"(<mana value="2.5"/>)", "<mana/>", "mana is missing attribute value"},
      // A cost is a whole number or the file is refused, naming the attribute.
      {R"(cost="140")", R"(cost="1e2")", "tower attribute cost is not an integer: \"1e2\""},
      {R"(cost="60")", R"(cost="60 gold")", "upgrade attribute cost is not an integer: \"60 gold\""},
      // A period of 0 or less (or no number) would never end the income's catch-up loop.
      {R"(<resIncomeTimer value="5"/>)", R"(<resIncomeTimer value="0"/>)",
       "resIncomeTimer attribute value must be greater than 0"},
      {R"(<resIncomeTimer value="5"/>)", R"(<resIncomeTimer value="-2"/>)",
       "resIncomeTimer attribute value must be greater than 0"},
      // A number is the attribute's whole text; the starting gold "42x0" is not 42.
      {R"(<resIncomeTimer value="5"/>)", R"(<resIncomeTimer value="soon"/>)",
       "resIncomeTimer attribute value is not a number: \"soon\""},
      {R"(<gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="200"/>)",
       R"(<gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="42x0"/>)",
       "gold attribute defaultValue is not a number: \"42x0\""},
      // A starting value beyond its declared range is refused, not cut to it.
      {R"(<gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="200"/>)",
       R"(<gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="99999999999999999999"/>)",
       "gold attribute defaultValue is not from 0 to 100000: \"99999999999999999999\""},
  };
  return cases;
}

// One mission serves all rows and is loaded again after each failure, so a row must reach its
// error whatever a load that stopped halfway has left behind.
TEST_F(MissionSettingsTest, MissingItemsStopLoadingWithTheirMessage) {
  Mission& mission = fixture.start();
  for (const MissingCase& row : missingCases()) {
    // The closing tag goes with a renamed opening tag.
    std::string text = settingsWith(row.from, row.to);
    const std::string opening = row.from;
    // Picks out bare opening tags such as "<initial>". "<spawn gold=\"1\"/>" fails on the slash,
    // and attribute fragments fail because they end in a quote or a space. back() needs a
    // non-empty `from`.
    if (opening.back() == '>' && opening.find('/') == std::string::npos &&
        opening.find(' ') == std::string::npos) {
      // For "<initial>" replaced by "<initialX>", substr(1) drops the "<" and gives "</initial>"
      // and "</initialX>". An empty `to` would make substr(1) throw.
      const std::string closing = "</" + opening.substr(1);
      const std::string renamed = "</" + std::string(row.to).substr(1);
      // Without this step the tags would not match, and the row would test the XML parser instead
      // of the loader's check.
      text.replace(text.find(closing), closing.size(), renamed);
    }
    // Parsing happens inside the lambda, so an error from the parser also ends up in this
    // comparison. EXPECT lets the remaining rows run, and row.from tells which one failed.
    EXPECT_EQ(errorOf([&] { mission.loadSettings(*parseDocument(text)); }), row.message) << row.from;
  }
}

TEST_F(MissionSettingsTest, RootNameIsFree) {
  std::string text = SETTINGS;
  // 17 and 18 are the lengths of the opening and the closing tag; both must be renamed to keep the
  // document well-formed.
  text.replace(text.find("<missionSettings>"), 17, "<anything>");
  text.replace(text.find("</missionSettings>"), 18, "</anything>");
  Mission& mission = fixture.start("day", {}, "maps/Map_1.xml", parseDocument(text));
  EXPECT_EQ(mission.get_gold(), 200);
  // The message takes the parent's name from the document, not from a fixed "missionSettings", and
  // `initial` is the first element found missing in an empty root.
  EXPECT_EQ(errorOf([&] { mission.loadSettings(*parseDocument("<anything/>")); }),
            "anything is missing element initial");
}

}  // namespace
}  // namespace mission::settings_test
