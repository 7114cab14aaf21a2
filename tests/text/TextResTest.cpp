// The text facade's lookups: their key tables, their fallbacks and the lines
// composed in code.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "text/TextENG.h"
#include "text/TextRes.h"

namespace {

using text::ITextRes;
using text::TextRes;
using Getter = const std::string& (ITextRes::*)() const;

// Calls a text getter on the shared object and copies the result. A null getter gives an empty
// string, which lets the tables below state "no such text" as nullptr and compare it like any
// other row.
std::string t(Getter getter) { return getter ? (TextRes::instance().*getter)() : std::string(); }

TEST(TextRes, InstanceIsTheOneEnglishTextObject) {
  // Comparing addresses shows that both calls return one object, not two equal ones.
  EXPECT_EQ(&TextRes::instance(), &TextRes::instance());
  // The pointer form of dynamic_cast gives null for a different type instead of throwing, so a
  // wrong class shows up as a failed expectation.
  EXPECT_NE(dynamic_cast<const text::TextENG*>(&TextRes::instance()), nullptr);
  EXPECT_EQ(TextRes::instance().DEF_TEXT(), "DEFAULT TEXT");
  // These constants are the keys that getStatName and getStatMeasure are asked with further down,
  // so their spelling and lower case are part of the contract.
  const std::vector<std::string> stats = {TextRes::STAT_DAMAGE, TextRes::STAT_RECHARGE,
                                          TextRes::STAT_RANGE,  TextRes::STAT_HEALTH,
                                          TextRes::STAT_SPEED,  TextRes::STAT_DURABILITY};
  EXPECT_EQ(stats,
            (std::vector<std::string>{"damage", "recharge", "range", "health", "speed", "durability"}));
}

TEST(TextRes, UnitKeysGiveTheirTexts) {
  // One lookup key with the getters for the three texts it must lead to. A null getter means the
  // lookup must answer an empty string.
  struct Row {
    const char* key;
    Getter name, descr, quote;
  };
// Builds a row from a key and the suffix shared by the three getters. Both are given because the
// suffix cannot be derived from the key: "masterThief" leads to ADVENTURER and "king" to THEKING.
#define U(key, x) \
  Row { key, &ITextRes::NAME_##x, &ITextRes::DESCR_##x, &ITextRes::QUOTE_##x }
// Rows for minions, which borrow the name of their main unit but have no description and no quote;
// the null getters make the loop expect empty strings there.
#define M(key, x) \
  Row { key, &ITextRes::NAME_##x, nullptr, nullptr }
  const Row rows[] = {
      U("amazon", AMAZON),
      U("archDruid", ARCHDRUID),
      U("archmage", ARCHMAGE),
      U("barbarian", BARBARIAN),
      U("bard", BARD),
      U("berserk", BERSERK),
      U("blacksmith", BLACKSMITH),
      U("cook", COOK),
      U("dendrologist", DENDROLOGIST),
      U("diver", DIVER),
      U("dwarfCommander", DWARF_COMMANDER),
      U("dwarfDrillMaster", DWARF_DRILL_MASTER),
      U("dwarfEngineer", DWARF_ENGINEER),
      U("dwarfMiner", DWARF_MINER),
      U("dwarfSapper", DWARF_SAPPER),
      U("dwarfSoldier", DWARF_SOLDIER),
      U("dwarfSupplier", DWARF_SUPPLIER),
      U("eagleDruid", EAGLEDRUID),
      U("engineer", ENGINEER),
      U("flagship", FLAGHSHIP),
      U("general", GENERAL),
      U("guard", GUARD),
      U("highPriest", HIGHPRIEST),
      U("ironGuard", IRONGUARD),
      U("king", THEKING),
      U("kiteDruid", KITEDRUID),
      U("knight", KNIGHT),
      U("masterThief", ADVENTURER),
      U("monk", MONK),
      U("ninja", NINJA),
      U("paladin", PALADIN),
      U("peasant", PEASANT),
      U("pirate", PIRATE),
      U("priestess", PRIESTESS),
      U("queen", THEQUEEN),
      U("rogue", ROGUE),
      U("smuggler", SMUGLER),
      U("templar", TEMPLAR),
      M("templarMinion", TEMPLAR),
      U("theDwarfKingBeer", DWARF_KINGS),
      U("theDwarfKingMine", DWARF_KINGS),
      U("theDwarfKingMitril", DWARF_KINGS),
      U("theDwarfKings", DWARF_KINGS),
      U("thunderElemental", THUNDERELEMENTAL),
      M("thunderElementalMinion", THUNDERELEMENTAL),
      U("valkyrie", VALKYRIE),
      U("waterElemental", WATERELEMENTAL),
      M("waterElementalMinion", WATERELEMENTAL),
      U("wizard", WIZARD),
  };
#undef U
#undef M
  // Guards against a row lost in editing. The 49 keys cover 43 sets of unit texts: three minion
  // keys reuse a name, and four dwarf king keys share one set, which is three more repeats.
  EXPECT_EQ(std::size(rows), 49u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // Without this check a key unknown to the lookup could pass when its getter is empty too,
    // because two empty strings compare equal.
    EXPECT_FALSE(t(row.name).empty());
    EXPECT_EQ(TextRes::getUnitName(row.key), t(row.name));
    EXPECT_EQ(TextRes::getUnitText(row.key), t(row.descr));
    EXPECT_EQ(TextRes::getUnitQuote(row.key), t(row.quote));
  }
  // Near misses: a level number at the end, another case, a trailing blank and the empty key. The
  // match must be exact, and a miss gives an empty string instead of an error.
  for (const char* unknown : {"king2", "dwarfSoldier2", "chicken", "Knight", "knight ", ""}) {
    EXPECT_EQ(TextRes::getUnitName(unknown), "") << unknown;
    EXPECT_EQ(TextRes::getUnitText(unknown), "") << unknown;
    EXPECT_EQ(TextRes::getUnitQuote(unknown), "") << unknown;
  }
}

TEST(TextRes, TowerKeysGiveTheirTextsAndUnknownTowersEchoTheirId) {
  // For towers the third getter is the quote, which the table stores under the ending _TEXT2.
  struct Row {
    const char* key;
    Getter name, text, text2;
  };
// Pastes the endings onto one base name, so a row cannot mix the texts of two towers.
#define T(key, b) \
  Row { key, &ITextRes::b, &ITextRes::b##_TEXT, &ITextRes::b##_TEXT2 }
  // The second-level keys come in two shapes, "denTower2" with the number at the end and
  // "ballistaDen2Tower" with it inside. They must be written exactly so, since nothing here
  // normalizes them.
  const Row rows[] = {
      T("ballistaDen2Tower", ORC_TOWER_BALLISTA_DEN_2),
      T("ballistaDenTower", ORC_TOWER_BALLISTA_DEN),
      T("bunkerDenTower", ORC_TOWER_BUNKER_DEN),
      T("catapultDenTower", ORC_TOWER_CATAPULT_DEN),
      T("chillingCrypt2Tower", UNDEAD_TOWER_CHILLING_CRYPT_2),
      T("chillingCryptTower", UNDEAD_TOWER_CHILLING_CRYPT),
      T("cryptOfSplittingSoulsTower", UNDEAD_TOWER_CRYPT_OF_SPLITTING_SOULS),
      T("cryptTower", UNDEAD_TOWER_CRYPT),
      T("cryptTower2", UNDEAD_TOWER_CRYPT_2),
      T("denTower", ORC_TOWER_DEN),
      T("denTower2", ORC_TOWER_DEN_2),
      T("dreadfulCrypt2Tower", UNDEAD_TOWER_DREADFUL_CRYPT_2),
      T("dreadfulCryptTower", UNDEAD_TOWER_DREADFUL_CRYPT),
      T("energyCryptTower", UNDEAD_TOWER_ENERGY_CRYPT),
      T("iceCryptTower", UNDEAD_TOWER_ICE_CRYPT),
      T("rocketDenTower", ORC_TOWER_ROCKET_DEN),
      T("snipersDen2Tower", ORC_TOWER_SNIPERS_DEN_2),
      T("snipersDenTower", ORC_TOWER_SNIPERS_DEN),
      T("templeOfBeholderTower", DEMONS_TOWER_TEMPLE_OF_BEHOLDER),
      T("templeOfBlackSunTower", DEMONS_TOWER_TEMPLE_OF_BLACK_SUN),
      T("templeOfIfritTower", DEMONS_TOWER_TEMPLE_OF_IFRIT),
      T("templeOfInferno2Tower", DEMONS_TOWER_TEMPLE_OF_INFERNO_2),
      T("templeOfInfernoTower", DEMONS_TOWER_TEMPLE_OF_INFERNO),
      T("templeOfManyEyes2Tower", DEMONS_TOWER_TEMPLE_OF_MANY_EYES_2),
      T("templeOfManyEyesTower", DEMONS_TOWER_TEMPLE_OF_MANY_EYES),
      T("templeTower", DEMONS_TOWER_TEMPLE),
      T("templeTower2", DEMONS_TOWER_TEMPLE_2),
  };
#undef T
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(TextRes::getTowerName(row.key), t(row.name));
    EXPECT_EQ(TextRes::getTowerText(row.key), t(row.text));
    EXPECT_EQ(TextRes::getTowerQuote(row.key), t(row.text2));
  }
  // A miss is handled differently per lookup: the name is empty, while text and quote return the
  // key itself. Code that tests for a missing tower should therefore look at the name, not at the
  // text.
  for (const char* unknown : {"denTower3", "DenTower", ""}) {
    EXPECT_EQ(TextRes::getTowerName(unknown), "");
    EXPECT_EQ(TextRes::getTowerText(unknown), unknown);
    EXPECT_EQ(TextRes::getTowerQuote(unknown), unknown);
  }
}

TEST(TextRes, SpeedBandsIncludeTheirUpperBound) {
  const auto& e = TextRes::instance();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The bands end at 0.5, 1, 2 and 3, each including its bound: 0.5 is still very slow, while
  // 0.5000001 is already slow. Anything above 3 is very fast. NaN is expected there as well, which
  // fits a chain of "speed <= bound" checks, since NaN fails every comparison and drops through to
  // the last answer.
  const std::pair<double, std::string> cases[] = {
      {-inf, e.SPEED_VSLOW()},     {-1, e.SPEED_VSLOW()}, {0, e.SPEED_VSLOW()},      {0.5, e.SPEED_VSLOW()},
      {0.5000001, e.SPEED_SLOW()}, {1, e.SPEED_SLOW()},   {1.25, e.SPEED_AVERAGE()}, {2, e.SPEED_AVERAGE()},
      {2.5, e.SPEED_FAST()},       {3, e.SPEED_FAST()},   {3.01, e.SPEED_VFAST()},   {inf, e.SPEED_VFAST()},
      {nan, e.SPEED_VFAST()},
  };
  for (const auto& [speed, word] : cases) EXPECT_EQ(TextRes::getSpeedText(speed), word) << speed;
}

TEST(TextRes, TipsGiveTheirTitleAndParagraphsInOrder) {
  const auto& e = TextRes::instance();
  // The title comes first and the paragraphs follow in the order shown on screen. Two tips are
  // irregular: 11 has a title but no paragraph, and 12 starts directly with its paragraphs because
  // it has no title text.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"1",
       {e.BASICS_TIPS_1_TEXT(), e.BASICS_TIPS_1_TXT_1(), e.BASICS_TIPS_1_TXT_2(), e.BASICS_TIPS_1_TXT_3()}},
      {"2", {e.BASICS_TIPS_2_TEXT(), e.BASICS_TIPS_2_TXT_1(), e.BASICS_TIPS_2_TXT_2()}},
      {"3",
       {e.BASICS_TIPS_3_TEXT(), e.BASICS_TIPS_3_TXT_1(), e.BASICS_TIPS_3_TXT_2(), e.BASICS_TIPS_3_TXT_3()}},
      {"4", {e.BASICS_TIPS_4_TEXT(), e.BASICS_TIPS_4_TXT_1(), e.BASICS_TIPS_4_TXT_2()}},
      {"5", {e.BASICS_TIPS_5_TEXT(), e.BASICS_TIPS_5_TXT_1(), e.BASICS_TIPS_5_TXT_2()}},
      {"6",
       {e.BASICS_TIPS_6_TEXT(), e.BASICS_TIPS_6_TXT_1(), e.BASICS_TIPS_6_TXT_2(), e.BASICS_TIPS_6_TXT_3()}},
      {"7", {e.BASICS_TIPS_7_TEXT(), e.BASICS_TIPS_7_TXT_1(), e.BASICS_TIPS_7_TXT_2()}},
      {"8", {e.BASICS_TIPS_8_TEXT(), e.BASICS_TIPS_8_TXT_1()}},
      {"9", {e.BASICS_TIPS_9_TEXT(), e.BASICS_TIPS_9_TXT_1()}},
      {"10", {e.BASICS_TIPS_10_TEXT(), e.BASICS_TIPS_10_TXT_1(), e.BASICS_TIPS_10_TXT_2()}},
      {"11", {e.BASICS_TIPS_11_TEXT()}},
      {"12",
       {e.BASICS_TIPS_12_TXT_1(), e.BASICS_TIPS_12_TXT_2(), e.BASICS_TIPS_12_TXT_3(),
        e.BASICS_TIPS_12_TXT_4(), e.BASICS_TIPS_12_TXT_5()}},
      {"13", {e.BASICS_TIPS_13_TEXT(), e.BASICS_TIPS_13_TXT_1(), e.BASICS_TIPS_13_TXT_2()}},
  };
  // Sums up the texts so that the whole set is checked, not just row by row.
  std::size_t paragraphs = 0;
  for (const auto& [key, texts] : cases) {
    EXPECT_EQ(TextRes::getTipTexts(key), texts) << key;
    paragraphs += texts.size();
  }
  // The 40 texts are the 12 titles, one for each tip except 12, plus 28 paragraphs. The text table
  // has groups of the same two sizes.
  EXPECT_EQ(paragraphs, 40u);
  EXPECT_EQ(TextRes::getTipName("1"), e.BASICS_TIPS_NAME_1());
  EXPECT_EQ(TextRes::getTipName("13"), e.BASICS_TIPS_NAME_13());
  // Keys are compared as strings, not as numbers, so "01" and " 1" are unknown although they would
  // parse to 1.
  for (const char* unknown : {"14", "01", "0", " 1", ""}) {
    EXPECT_EQ(TextRes::getTipName(unknown), "") << unknown;
    EXPECT_TRUE(TextRes::getTipTexts(unknown).empty()) << unknown;
  }
  // The caller gets a vector of its own. Adding to it must not change what the next call returns,
  // so tip 1 still has its four texts afterwards.
  std::vector<std::string> first = TextRes::getTipTexts("1");
  first.push_back("changed");
  EXPECT_EQ(TextRes::getTipTexts("1").size(), 4u);
}

TEST(TextRes, StatisticsHaveCaptionsAndOnlyRangeAndRechargeAMeasure) {
  const auto& e = TextRes::instance();
  // Each row holds key, caption and measure. The measure is the bare unit word without a leading
  // blank, unlike the ability measures tested further down. A known statistic without a unit and
  // an unknown key both give an empty measure, so only the caption tells them apart.
  const std::tuple<const char*, std::string, std::string> cases[] = {
      {"damage", e.DAMAGE(), ""},
      {"durability", e.DURABILITY(), ""},
      {"health", e.HEALTH(), ""},
      {"range", e.RANGE(), e.TILES()},
      {"recharge", e.RECHARGE(), e.SECONDS()},
      {"speed", e.SPEED(), ""},
      {"Damage", "", ""},
      {"armor", "", ""},
      {"", "", ""},
  };
  for (const auto& [key, name, measure] : cases) {
    EXPECT_EQ(TextRes::getStatName(key), name) << key;
    EXPECT_EQ(TextRes::getStatMeasure(key), measure) << key;
  }
}

TEST(TextRes, LevelsAreIndexedFromZeroAndOthersAreNotAvailable) {
  const auto& e = TextRes::instance();
  // The index is one less than the number in the text's identifier: index 6 gives LEVEL_NAME_7.
  // The valid range is 0 to 23 for 24 missions.
  EXPECT_EQ(TextRes::getLevelName(0), e.LEVEL_NAME_1());
  EXPECT_EQ(TextRes::getLevelName(6), e.LEVEL_NAME_7());
  EXPECT_EQ(TextRes::getLevelName(23), e.LEVEL_NAME_24());
  EXPECT_EQ(TextRes::getLevelDescription(0), e.LEVEL_DESCR_1());
  EXPECT_EQ(TextRes::getLevelDescription(23), e.LEVEL_DESCR_24());
  // The first index past the end, the first below zero and both ends of the integer range. The
  // extremes matter because a lookup that computed index + 1 before checking its range would
  // overflow at INT_MAX.
  for (std::int32_t index : {24, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(TextRes::getLevelName(index), "N/A") << index;
    EXPECT_EQ(TextRes::getLevelDescription(index), "N/A") << index;
  }
}

TEST(TextRes, DropKeysGiveItemAndSpellTexts) {
  // Items and spells share the three drop lookups, so one row type serves both.
  struct Row {
    const char* key;
    Getter name, text, quote;
  };
  // Several keys do not resemble the texts they lead to: "cutOutSpell" uses the green spell's
  // texts, "scrollNova" those of the scroll of thunder and "scrollRoots" those of the scroll of
  // stasis. Pairing them by resemblance would break the lookup.
  const Row rows[] = {
      {"cutOutSpell", &ITextRes::SPELL_GREEN, &ITextRes::SPELL_GREEN_INFO, &ITextRes::SPELL_GREEN_QUOTE},
      {"goldCoin", &ITextRes::ITEM_GOLD_NAME, &ITextRes::ITEM_GOLD_TEXT, &ITextRes::ITEM_GOLD_QUOTE},
      {"manaPotion", &ITextRes::ITEM_MANA_NAME, &ITextRes::ITEM_MANA_TEXT, &ITextRes::ITEM_MANA_QUOTE},
      {"meteorSpell", &ITextRes::SPELL_RED, &ITextRes::SPELL_RED_INFO, &ITextRes::SPELL_RED_QUOTE},
      {"scrollNova", &ITextRes::ITEM_SCROLL_OF_THUNDER_NAME, &ITextRes::ITEM_SCROLL_OF_THUNDER_TEXT,
       &ITextRes::ITEM_SCROLL_OF_THUNDER_QUOTE},
      {"scrollPolymorph", &ITextRes::ITEM_SCROLL_OF_POLYMORPH_NAME, &ITextRes::ITEM_SCROLL_OF_POLYMORPH_TEXT,
       &ITextRes::ITEM_SCROLL_OF_POLYMORPH_QUOTE},
      {"scrollRoots", &ITextRes::ITEM_SCROLL_OF_STASIS_NAME, &ITextRes::ITEM_SCROLL_OF_STASIS_TEXT,
       &ITextRes::ITEM_SCROLL_OF_STASIS_QUOTE},
      {"skull", &ITextRes::ITEM_SKULL_NAME, &ITextRes::ITEM_SKULL_TEXT, &ITextRes::ITEM_SKULL_QUOTE},
      {"terrorSpell", &ITextRes::SPELL_BLUE, &ITextRes::SPELL_BLUE_INFO, &ITextRes::SPELL_BLUE_QUOTE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(TextRes::getDropName(row.key), t(row.name));
    EXPECT_EQ(TextRes::getDropText(row.key), t(row.text));
    EXPECT_EQ(TextRes::getDropQuote(row.key), t(row.quote));
  }
  // A literal pins one real text. The loop above compares two routes to the same string and would
  // not notice if that string itself changed.
  EXPECT_EQ(TextRes::getDropName("skull"), "Skull");
  for (const char* unknown : {"Skull", "gold", ""}) {
    EXPECT_EQ(TextRes::getDropName(unknown), "");
    EXPECT_EQ(TextRes::getDropText(unknown), "");
    EXPECT_EQ(TextRes::getDropQuote(unknown), "");
  }
}

TEST(TextRes, BuildingKeysGiveTheirFiveTexts) {
  // A building has a text and a quote for its normal state and another pair for after it has been
  // seized; the name serves both states.
  struct Row {
    const char* key;
    Getter name, text, seized, quote, seizedQuote;
  };
// Works for buildings whose seized text getter is called SEIZED_TEXT_ plus the suffix. The
// elevator and the supply depot lack the TEXT_ part in that getter, so their rows are written out
// by hand.
#define B(key, x)                                                                                    \
  Row {                                                                                              \
    key, &ITextRes::NAME_##x, &ITextRes::TEXT_##x, &ITextRes::SEIZED_TEXT_##x, &ITextRes::QUOTE_##x, \
        &ITextRes::SEIZED_QUOTE_##x                                                                  \
  }
  const Row rows[] = {
      B("academy", ARCANEACADEMY),
      B("castle", CASTLE),
      {"elevator", &ITextRes::NAME_ELEVATOR, &ITextRes::TEXT_ELEVATOR, &ITextRes::SEIZED_ELEVATOR,
       &ITextRes::QUOTE_ELEVATOR, &ITextRes::SEIZED_QUOTE_ELEVATOR},
      B("fort", FORT),
      B("goldMineBuilding", GOLDMINE),
      B("graveyard", GRAVEYARD),
      B("hiddenVillage", HIDDENVILLAGE),
      B("lighthouse", LIGHTHOUSE),
      B("manaPoolBuilding", MANAPOOL),
      B("sacredStoneBuilding", SACREDSTONE),
      B("ship", SHIP),
      {"supplyDepot", &ITextRes::NAME_SUPPLY_DEPOT, &ITextRes::TEXT_SUPPLY_DEPOT,
       &ITextRes::SEIZED_SUPPLY_DEPOT, &ITextRes::QUOTE_SUPPLY_DEPOT, &ITextRes::SEIZED_QUOTE_SUPPLY_DEPOT},
      B("tavern", TAVERN),
      B("town", TOWN),
  };
#undef B
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(TextRes::getBuildingName(row.key), t(row.name));
    EXPECT_EQ(TextRes::getBuildingText(row.key), t(row.text));
    EXPECT_EQ(TextRes::getBuildingTextSeized(row.key), t(row.seized));
    EXPECT_EQ(TextRes::getBuildingQuote(row.key), t(row.quote));
    EXPECT_EQ(TextRes::getBuildingQuoteSeized(row.key), t(row.seizedQuote));
  }
  // The shown name can differ from the key altogether, so a key is not fit to be shown to a
  // player.
  EXPECT_EQ(TextRes::getBuildingName("fort"), "Stronghold");
  EXPECT_FALSE(TextRes::getBuildingQuote("goldMineBuilding").empty());
  for (const char* unknown : {"Academy", "academy ", "town2", ""}) {
    EXPECT_EQ(TextRes::getBuildingName(unknown), "");
    EXPECT_EQ(TextRes::getBuildingText(unknown), "");
    EXPECT_EQ(TextRes::getBuildingTextSeized(unknown), "");
    EXPECT_EQ(TextRes::getBuildingQuote(unknown), "");
    EXPECT_EQ(TextRes::getBuildingQuoteSeized(unknown), "");
    // An unknown building has no seizure action either, even at step 0, where every known building
    // in the next test's style of lookup starts counting.
    EXPECT_EQ(TextRes::getBuildingSiezeName(unknown, 0), "");
    EXPECT_EQ(TextRes::getBuildingSeizeDesc(unknown, 0), "");
  }
}

TEST(TextRes, SeizureActionsChangeAtTheirThresholdStep) {
  // The same building may appear twice here, once on each side of the step at which its action
  // changes.
  struct Row {
    const char* key;
    std::int32_t step;
    Getter name, desc;
  };
  // Four buildings switch to a second action: the graveyard at step 1, and the lighthouse, the
  // supply depot and the tavern at step 3. The rows for these sit directly on both sides of the
  // change. Steps are not limited to a range in this lookup: the tavern at -5 still gives its
  // first action, and the town gives the same one at both integer extremes.
  const Row rows[] = {
      {"academy", 0, &ITextRes::ABIL_SABOTAGE_NAME, &ITextRes::ABIL_SABOTAGE_DESCR},
      {"castle", 9, &ITextRes::ABIL_BLAST_TOWER_NAME, &ITextRes::ABIL_BLAST_TOWER_DESCR},
      {"elevator", 1, &ITextRes::ABIL_CUT_THE_ROPE_NAME, &ITextRes::ABIL_CUT_THE_ROPE_DESCR},
      {"fort", 2, &ITextRes::ABIL_EARTHQUAKE_NAME, &ITextRes::ABIL_EARTHQUAKE_DESCR},
      {"goldMineBuilding", 0, &ITextRes::ABIL_SEND_UNDEAD_MINER_NAME,
       &ITextRes::ABIL_SEND_UNDEAD_MINER_DESCR},
      {"graveyard", 0, &ITextRes::ABIL_INSTALL_CHARGE_GENERATOR_NAME,
       &ITextRes::ABIL_INSTALL_CHARGE_GENERATOR_DESCR},
      {"graveyard", 1, &ITextRes::ABIL_BOOST_GENERATOR_NAME, &ITextRes::ABIL_BOOST_GENERATOR_DESCR},
      {"hiddenVillage", 3, &ITextRes::ABIL_SET_FIRE_NAME, &ITextRes::ABIL_SET_FIRE_DESCR},
      {"lighthouse", 2, &ITextRes::ABIL_BREAK_LAMP_NAME, &ITextRes::ABIL_BREAK_LAMP_DESCR},
      {"lighthouse", 3, &ITextRes::ABIL_INSTALL_FIRE_LAMP_NAME, &ITextRes::ABIL_INSTALL_FIRE_LAMP_DESCR},
      {"manaPoolBuilding", 1, &ITextRes::ABIL_BUILD_MANA_EXTRACTOR_NAME,
       &ITextRes::ABIL_BUILD_MANA_EXTRACTOR_DESCR},
      {"sacredStoneBuilding", 0, &ITextRes::ABIL_BREAK_STONE_NAME, &ITextRes::ABIL_BREAK_STONE_DESCR},
      {"ship", 0, &ITextRes::ABIL_BLAST_POWDER_KEG_NAME, &ITextRes::ABIL_BLAST_POWDER_KEG_DESCR},
      {"supplyDepot", 2, &ITextRes::ABIL_FRIGHTEN_THE_STAFF_NAME, &ITextRes::ABIL_FRIGHTEN_THE_STAFF_DESCR},
      {"supplyDepot", 3, &ITextRes::ABIL_SEND_GOBLIN_LOOTER_NAME, &ITextRes::ABIL_SEND_GOBLIN_LOOTER_DESCR},
      {"tavern", -5, &ITextRes::ABIL_STEAL_ALE_NAME, &ITextRes::ABIL_STEAL_ALE_DESCR},
      {"tavern", 2, &ITextRes::ABIL_STEAL_ALE_NAME, &ITextRes::ABIL_STEAL_ALE_DESCR},
      {"tavern", 3, &ITextRes::ABIL_IT_OVERLORD_THREAT_NAME, &ITextRes::ABIL_IT_OVERLORD_THREAT_DESCR},
      {"town", INT_MIN, &ITextRes::ABIL_CURSE_QUARTER_NAME, &ITextRes::ABIL_CURSE_QUARTER_DESCR},
      {"town", INT_MAX, &ITextRes::ABIL_CURSE_QUARTER_NAME, &ITextRes::ABIL_CURSE_QUARTER_DESCR},
  };
  for (const Row& row : rows) {
    // Names the step along with the building, since the key alone would not tell which of two rows
    // failed.
    SCOPED_TRACE(std::string(row.key) + " at step " + std::to_string(row.step));
    EXPECT_EQ(TextRes::getBuildingSiezeName(row.key, row.step), t(row.name));
    EXPECT_EQ(TextRes::getBuildingSeizeDesc(row.key, row.step), t(row.desc));
  }
}

TEST(TextRes, SeizureStepLinesFollowTheBuildingsFormula) {
  // The lines count from 1, so the lighthouse's scorching rays start at step 4 here, while its
  // action above changes at step 3. Formulas by example: the academy takes 25 % per step, the
  // graveyard shows step + 2 charges (5 gives 7), and the lighthouse shows 3 - step haste rays up
  // to step 3, then step - 3 scorching rays. Castle and town pay more at step 4. An unknown key
  // gives a generic line with the number as passed, negative ones included.
  const std::tuple<const char*, std::int32_t, std::string> cases[] = {
      {"academy", 1, "-25% of attackers. +100 gold"},
      {"fort", 2, "-50% of attackers. +100 gold"},
      {"hiddenVillage", 3, "-75% of attackers. +100 gold"},
      {"ship", 1, "-25% of attackers. +100 gold"},
      {"castle", 4, "-100% of attackers. +200 gold"},
      {"town", 4, "-100% of attackers. +150 gold"},
      {"elevator", 1, "-33% of attackers. +100 gold"},
      {"elevator", 2, "-66% of attackers. +100 gold"},
      {"elevator", 3, "-100% of attackers. +100 gold"},
      {"goldMineBuilding", 1, "+1 gold"},
      {"goldMineBuilding", 3, "+3 gold"},
      {"manaPoolBuilding", 2, "+2 mana"},
      {"graveyard", 1, "3 max. charges"},
      {"graveyard", 5, "7 max. charges"},
      {"lighthouse", 1, "2 haste ray(s)"},
      {"lighthouse", 3, "0 haste ray(s)"},
      {"lighthouse", 4, "1 scorching ray(s)"},
      {"lighthouse", 6, "3 scorching ray(s)"},
      {"tavern", 3, "0 refreshing drink(s)"},
      {"tavern", 4, "1 empty bottle(s)"},
      {"sacredStoneBuilding", 1, "Sacred Stone is removed"},
      {"supplyDepot", 1, "Fire rate: 4"},
      {"supplyDepot", 2, "Fire rate: 5"},
      {"supplyDepot", 3, "Stop throwing the barrels"},
      {"supplyDepot", 4, "+1 mana"},
      {"supplyDepot", 6, "+3 mana"},
      {"Academy", 2, "ability number 2"},
      {"nowhere", 7, "ability number 7"},
      {"", -3, "ability number -3"},
  };
  for (const auto& [key, step, line] : cases)
    EXPECT_EQ(TextRes::getBuildingSeizeStepsText(key, step), line) << key;
}

TEST(TextRes, SeizureStepOutsideTheBuildingsRangeGivesAnEmptyLine) {
  // Steps are counted from 1 to the building's number of steps; the formulas
  // read nonsense outside ("--25%", "-0%", "-132%", "+-1 gold").
  const std::pair<const char*, std::int32_t> cases[] = {
      {"castle", 0},
      {"castle", -1},
      {"castle", 5},
      {"town", 5},
      {"elevator", 4},
      {"goldMineBuilding", -1},
      {"goldMineBuilding", 4},
      {"manaPoolBuilding", 0},
      {"graveyard", 6},
      {"lighthouse", 7},
      {"tavern", 7},
      {"supplyDepot", 0},
      {"sacredStoneBuilding", 2},
      {"academy", INT_MAX},
      {"fort", INT_MIN},
  };
  for (const auto& [key, step] : cases)
    EXPECT_EQ(TextRes::getBuildingSeizeStepsText(key, step), "") << key << step;
}

TEST(TextRes, AbilityDisplayNamesAreWrittenInCode) {
  // The names that are not their key split into words, and keys that are not names.
  const std::pair<const char*, const char*> cases[] = {
      {"AntiMagic", "Anti-Magic"},
      {"CallToArms", "Call to Arms"},
      {"ChargedWater", "Water Transformation"},
      {"SOS", "S.O.S."},
      {"TeleportEnginers", "Teleport Enginers"},
      {"TidesOfThunder", "Thunder Transformation"},
      {"Vanish", "Vanish"},
      {"vanish", ""},
      {"Hast", ""},
      {"", ""},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(TextRes::getAbilityName(key), name) << key;
}

TEST(TextRes, AbilityMeasuresArePercentOrABlankAndAUnitWord) {
  const auto& e = TextRes::instance();
  // The measure is appended directly to a figure, so the blank is part of it where one is wanted:
  // 5 with "%" reads "5%", and 5 with the seconds measure reads "5 second(s)". The unit words are
  // taken from the text table, so the expectation follows a change of wording there. Keys without
  // a measure give an empty string, which can be appended without effect.
  const std::pair<const char*, std::string> cases[] = {
      {"CriticalHit", "%"},
      {"FinalRush", "%"},
      {"Frightening", "%"},
      {"FrostyOrb", " " + e.SECONDS()},
      {"IcyOrb", " " + e.SECONDS()},
      {"InvigoratingSong", " " + e.SECONDS()},
      {"SOS", "%"},
      {"SmokeBomb", " " + e.SECONDS()},
      {"SplashDamage", " " + e.TILES()},
      {"Sprint", " " + e.SECONDS()},
      {"Stun", "%"},
      {"Vanish", " " + e.SECONDS()},
      {"Armor", ""},
      {"stun", ""},
      {"", ""},
  };
  for (const auto& [key, measure] : cases) EXPECT_EQ(TextRes::getAbilityMeasure(key), measure) << key;
}

}  // namespace

namespace {

// Badge names run 8 to 24 characters; descriptions are one sentence of 16 to
// 66 characters ending in a full stop, like every other badge's.
TEST(TextRes, HiddenBadgesHaveRealNamesAndDescriptions) {
  // Declaring the loop variable as std::string turns each literal into a string object, so the
  // comparison with the name below is by content and not by pointer.
  for (const std::string badge : {"BADGE_CHPT7_STARS_18", "BADGE_CHPT7_STARS_14"}) {
    SCOPED_TRACE(badge);
    const std::string name = text::TextRes::getHiddenBadgeName(badge);
    const std::string description = text::TextRes::getHiddenBadgeDescription(badge);
    // A lookup that echoed its key, as the tower texts do for unknown towers, would otherwise pass
    // the length limits: the keys have 20 characters.
    EXPECT_NE(name, badge);
    EXPECT_GE(name.size(), 8u);
    EXPECT_LE(name.size(), 24u);
    EXPECT_GE(description.size(), 16u);
    EXPECT_LE(description.size(), 66u);
    EXPECT_EQ(description.back(), '.');
  }
  // A badge that is not one of the hidden ones gets empty strings from both lookups, so a caller
  // can tell it apart and use another source for its texts.
  EXPECT_EQ(text::TextRes::getHiddenBadgeName("BADGE_BOSS_1_KILL"), "");
  EXPECT_EQ(text::TextRes::getHiddenBadgeDescription("BADGE_BOSS_1_KILL"), "");
  // The two hidden badges must be distinguishable to the player, which the length limits alone
  // would not ensure.
  EXPECT_NE(text::TextRes::getHiddenBadgeName("BADGE_CHPT7_STARS_18"),
            text::TextRes::getHiddenBadgeName("BADGE_CHPT7_STARS_14"));
}

}  // namespace
