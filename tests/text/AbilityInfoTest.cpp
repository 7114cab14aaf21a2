// Ability cards: the split of a reference, the texts of each ability name,
// the mobilization descriptions, the units of measure and the costs.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "text/AbilityInfo.h"
#include "text/TextENG.h"
#include "text/TextIndex.h"
#include "text/TextRes.h"

namespace {

const text::ITextRes& texts() { return text::TextRes::instance(); }

// Looks an identifier up in the index and calls its getter on the shared texts. An unknown
// identifier gives no value instead of an empty text, so a caller can tell the two apart.
std::optional<std::string> tableText(const std::string& id) {
  for (const auto& entry : text::TEXT_INDEX)
    if (id == entry.id) return (texts().*entry.getter)();
  return std::nullopt;
}

// The reference splits at the underscore: "CriticalHit" chooses the texts and the measure, while
// "10" goes into the description and, with the percent sign, into the property text.
TEST(AbilityInfo, CriticalHitCardShowsItsPercentValue) {
  AbilityInfo info;
  info.parse("CriticalHit_10");
  EXPECT_EQ(info.subName, "CriticalHit");
  EXPECT_EQ(info.value, "10");
  EXPECT_EQ(info.measureChar, "%");
  EXPECT_EQ(info.title, texts().ABIL_CRITICAL_HIT_NAME());
  EXPECT_EQ(info.description, "Has 10% chance to cause double damage.");
  EXPECT_EQ(info.getPropertyTextValue(), "10%");
}

// Values are never read as numbers: "1.5", the range "0-3" and even "2_x" reach the description as
// written. One object serves all the references, so each parse must also replace what the one
// before it left.
TEST(AbilityInfo, ValuesGoVerbatimIntoThePlaceholder) {
  AbilityInfo info;
  info.parse("SplashDamage_1.5");
  EXPECT_EQ(info.measureChar, " " + texts().TILE_S());
  // Only the percent sign is joined to the value; a measure in words, which starts with a space,
  // stays in measureChar.
  EXPECT_EQ(info.getPropertyTextValue(), "1.5");
  EXPECT_EQ(info.description,
            "Causes damage to all the enemies within 1.5 tiles of the point where the missile hits.");

  info.parse("GoldIncome_0-3");
  EXPECT_EQ(info.description, "Gives 0-3 gold every 3 seconds.");
  info.parse("Vanish_7");
  EXPECT_EQ(info.measureChar, " " + texts().SECOND_S());
  EXPECT_EQ(info.getPropertyTextValue(), "7");
  info.parse("Frightening_20");
  EXPECT_EQ(info.description,
            "20% chance to frighten an enemy. The frightened enemy runs away for a short time.");
  // Only the first underscore separates; later ones belong to the value.
  info.parse("Armor_2_x");
  EXPECT_EQ(info.subName, "Armor");
  EXPECT_EQ(info.value, "2_x");
  EXPECT_EQ(info.description, "Blocks 2_x damage points from each hit. Can't reduce damage below 1.");
}

// Without a value there is nothing to put in, so the description equals the raw text, "{1}"
// included. The value is then an empty string, not an absent one.
TEST(AbilityInfo, ReferenceWithoutValueLeavesThePlaceholder) {
  AbilityInfo info;
  info.parse("TheBrewKing");
  EXPECT_EQ(info.subName, "TheBrewKing");
  EXPECT_EQ(info.value, "");
  EXPECT_EQ(info.description, texts().ABIL_THE_BREW_KING_DESCR());
  info.parse("Charges");
  EXPECT_EQ(info.description, texts().ABIL_CHARGES_DSCR());
  EXPECT_NE(info.description->find("{1}"), std::string::npos);
  // A trailing underscore with nothing after it counts the same as no underscore.
  info.parse("Charges_");
  EXPECT_EQ(info.value, "");
  EXPECT_EQ(info.description, texts().ABIL_CHARGES_DSCR());
}

// Here the value is a key that picks one of six descriptions, not a number to show.
// "Mobilization_3000" gives the text for 3000 and then an empty value, so the card prints no
// number.
TEST(AbilityInfo, MobilizationChoosesItsDescriptionByValueAndHidesIt) {
  const std::pair<const char*, std::string> cases[] = {
      {"1000", texts().ABIL_MOBILIZATION_1000_DSCR()}, {"2000", texts().ABIL_MOBILIZATION_2000_DSCR()},
      {"3000", texts().ABIL_MOBILIZATION_3000_DSCR()}, {"4000", texts().ABIL_MOBILIZATION_4000_DSCR()},
      {"5000", texts().ABIL_MOBILIZATION_5000_DSCR()}, {"6000", texts().ABIL_MOBILIZATION_6000_DSCR()},
  };
  AbilityInfo info;
  for (const auto& [value, description] : cases) {
    info.parse(std::string("Mobilization_") + value);
    EXPECT_EQ(info.title, texts().ABIL_MOBILIZATION_NAME());
    EXPECT_EQ(info.description, description) << value;
    EXPECT_EQ(info.value, "");
    EXPECT_EQ(info.getPropertyTextValue(), "");
  }
  // The key is compared as text: "03000" finds nothing although it equals 3000 as a number. The
  // title doesn't depend on the key and stays, while the description is absent.
  for (const char* reference : {"Mobilization_7000", "Mobilization", "Mobilization_03000"}) {
    info.parse(reference);
    EXPECT_EQ(info.title, texts().ABIL_MOBILIZATION_NAME()) << reference;
    EXPECT_EQ(info.description, std::nullopt) << reference;
    EXPECT_EQ(info.value, "");
  }
}

// Names must match exactly, including case: "armor_2" is as unknown as "Armour_2". An unknown name
// is no error; it leaves the title and description without a value and the measure empty.
TEST(AbilityInfo, UnknownNameLeavesTitleAndDescriptionAbsent) {
  AbilityInfo info;
  for (const char* reference : {"armor_2", "Armour_2", "", "_5"}) {
    info.parse(reference);
    EXPECT_EQ(info.title, std::nullopt) << reference;
    EXPECT_EQ(info.description, std::nullopt) << reference;
    EXPECT_EQ(info.measureChar, "");
  }
  // State left by the last reference, "_5": the split still happens with nothing before the
  // underscore, giving an empty name and the value "5".
  EXPECT_EQ(info.subName, "");
  EXPECT_EQ(info.value, "5");
}

// Every ability name reaches the texts whose identifiers the stem rule forms:
// "ABIL_", the name cut before each capital in capitals, "_NAME" and "_DSCR"
// or "_DESCR"; nine names have stems of their own.
TEST(AbilityInfo, EveryNameFindsTheTextsOfItsStem) {
  const std::string names[] = {
      "AntiMagic",
      "AreaDamage",
      "Armor",
      "AttractiveAria",
      "BeerSplash",
      "BerserkFury",
      "BlastPowderKeg",
      "BlastTower",
      "BoostGenerator",
      "BottleOfRum",
      "BreakLamp",
      "BreakStone",
      "BuildManaExtractor",
      "CallTemplars",
      "CallToArms",
      "Cannonade",
      "Chaining",
      "Charge",
      "ChargedWater",
      "Charges",
      "Charm",
      "CommanderAura",
      "Consecration",
      "ContinuousFire",
      "CornedBeef",
      "CriticalHit",
      "CrystalRift",
      "CurseQuarter",
      "CutTheRope",
      "Discharge",
      "Diving",
      "DurablePick",
      "Dynamite",
      "Earthquake",
      "EggDelivery",
      "ElevatorGoesUp",
      "EmeraldStorm",
      "ExplosiveScraps",
      "Fearless",
      "FinalRush",
      "Flying",
      "FrightenTheStaff",
      "Frightening",
      "FrostyOrb",
      "GigaDrillBreak",
      "GoldIncome",
      "GreedForGems",
      "HandfulOfGold",
      "Hast",
      "Heal",
      "HealingWave",
      "HydraulicStilts",
      "IcyOrb",
      "InstallChargeGenerator",
      "InstallFireLamp",
      "InvigoratingSong",
      "ItOverlordThreat",
      "LiveCargo",
      "ManaIncome",
      "MassMagicArmor",
      "Multiocular",
      "MytrhilArmor",
      "MytrhilShield",
      "Regeneration",
      "ReleaseTheParrot",
      "SOS",
      "Sabotage",
      "SacredGround",
      "Sanctuary",
      "SendGoblinLooter",
      "SendUndeadMiner",
      "SetFire",
      "Shrapnel",
      "SmokeBomb",
      "SmokeMissiles",
      "SplashDamage",
      "Sprint",
      "StealAle",
      "Stun",
      "SummonDendroid",
      "TeleportEnginers",
      "TheBrewKing",
      "TheMineKing",
      "TheMytrhilKing",
      "TidesOfThunder",
      "Underwater",
      "UrgentBeerDelivery",
      "Vanish",
  };
  // Names whose description identifier ends in "_DSCR"; for the others it ends in "_DESCR". The
  // text table uses both spellings, so a new ability has to be entered here according to its
  // identifier.
  const std::set<std::string> dscr = {
      "AntiMagic",    "AreaDamage",     "Armor",          "AttractiveAria",   "BerserkFury",
      "CallTemplars", "CallToArms",     "Chaining",       "Charge",           "ChargedWater",
      "Charges",      "Charm",          "Consecration",   "ContinuousFire",   "CriticalHit",
      "CrystalRift",  "Discharge",      "EggDelivery",    "EmeraldStorm",     "ExplosiveScraps",
      "Fearless",     "FinalRush",      "Flying",         "Frightening",      "FrostyOrb",
      "GoldIncome",   "Heal",           "HealingWave",    "IcyOrb",           "InvigoratingSong",
      "ManaIncome",   "MassMagicArmor", "Multiocular",    "Regeneration",     "SOS",
      "SacredGround", "Sanctuary",      "Shrapnel",       "SmokeBomb",        "SplashDamage",
      "Sprint",       "Stun",           "SummonDendroid", "TeleportEnginers", "TidesOfThunder",
      "Vanish",
  };
  // Stems that the rule would get wrong. "SOS" would become "ABIL_S_O_S", and "ChargedWater" would
  // become "ABIL_CHARGED_WATER", but their texts are filed under the stems given here.
  const std::map<std::string, std::string> ownStems = {
      {"AttractiveAria", "ABIL_ATTRACTIVEARIA"},
      {"BerserkFury", "ABIL_BERSERKFURY"},
      {"CallToArms", "ABIL_CALLTOARMS"},
      {"ChargedWater", "ABIL_WATER_TRANSFORMATION"},
      {"CrystalRift", "ABIL_CRYSTALRIFT"},
      {"HealingWave", "ABIL_HEALINGWAVE"},
      {"SOS", "ABIL_SOS"},
      {"SacredGround", "ABIL_SACREDGROUND"},
      {"TidesOfThunder", "ABIL_THUNDER_TRANSFORMATION"},
  };
  // The two sizes guard the lists against a lost or doubled entry; adding an ability means raising
  // them too.
  EXPECT_EQ(std::size(names), 88u);  // and Mobilization, checked on its own
  EXPECT_EQ(dscr.size(), 46u);
  AbilityInfo info;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string stem = "ABIL";
    // Puts an underscore before each capital and turns every letter into a capital: "CriticalHit"
    // becomes "ABIL_CRITICAL_HIT". The casts to unsigned char are needed because the character
    // functions are undefined for negative values.
    for (char c : name) {
      if (std::isupper(static_cast<unsigned char>(c))) stem += '_';
      stem += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (auto own = ownStems.find(name); own != ownStems.end()) stem = own->second;
    const auto title = tableText(stem + "_NAME");
    // For example, "CriticalHit" is in the set and gives "ABIL_CRITICAL_HIT_DSCR", while
    // "TheBrewKing" is not and gives "ABIL_THE_BREW_KING_DESCR".
    const auto description = tableText(stem + (dscr.count(name) ? "_DSCR" : "_DESCR"));
    // Must stop the test here: a name unknown to both the table and the card would give two absent
    // values, and the comparisons below would pass.
    ASSERT_TRUE(title && description) << stem;
    // Parsed without a value, so placeholders stay in place and the description can be compared
    // with the raw table text.
    info.parse(name);
    EXPECT_EQ(info.title, title);
    EXPECT_EQ(info.description, description);
    EXPECT_EQ(info.value, "");
  }
}

// Sorts names by measure: percent, seconds or none. Every reference carries the same value 5, so
// any difference in the result comes from the name alone.
TEST(AbilityInfo, MeasuresOfTheCard) {
  AbilityInfo info;
  for (const char* name : {"BerserkFury", "CriticalHit", "FinalRush", "Frightening", "SOS", "Stun"}) {
    info.parse(std::string(name) + "_5");
    EXPECT_EQ(info.measureChar, "%") << name;
    EXPECT_EQ(info.getPropertyTextValue(), "5%") << name;
  }
  for (const char* name : {"AttractiveAria", "Charm", "FrostyOrb", "IcyOrb", "InvigoratingSong", "SmokeBomb",
                           "SmokeMissiles", "Sprint", "TheMineKing", "Vanish"}) {
    info.parse(std::string(name) + "_5");
    EXPECT_EQ(info.measureChar, " second(s)") << name;
    // The unit of time is left out of the property text, unlike the percent sign above.
    EXPECT_EQ(info.getPropertyTextValue(), "5") << name;
  }
  // "SOSX" begins with the name of a percent ability but is not one, so the measure must depend on
  // the whole name.
  for (const char* name : {"Armor", "Heal", "Charges", "Multiocular", "SOSX"}) {
    info.parse(std::string(name) + "_5");
    EXPECT_EQ(info.measureChar, "") << name;
  }
}

TEST(AbilityInfo, CostsComeFromTheCostTableAndResetWithEachParse) {
  // Costs are keyed by ability name, each record holding gold, mana or both. The last two entries
  // are odd on purpose: a fraction, a text in place of a number, and a value that is no record at
  // all.
  const nlohmann::json costs = {{"StealAle", {{"goldCost", 75}}},
                                {"BoostGenerator", {{"manaCost", 50}}},
                                {"Odd", {{"manaCost", 1.5}, {"goldCost", "x"}}},
                                {"NotARecord", 3}};
  AbilityInfo info;
  // The lookup uses the name before the underscore: "StealAle_1-3" finds the record "StealAle".
  // The cost becomes text, and a cost the record lacks stays absent.
  info.parse("StealAle_1-3", &costs);
  EXPECT_EQ(info.goldCost, "75");
  EXPECT_EQ(info.manaCost, std::nullopt);
  EXPECT_EQ(info.description, texts().ABIL_STEAL_ALE_DESCR());  // a range never shows in this text
  info.parse("BoostGenerator_2-5", &costs);
  EXPECT_EQ(info.manaCost, "50");
  EXPECT_EQ(info.goldCost, std::nullopt);
  // The same ability parsed without a table: the 50 mana from the parse before must not survive.
  info.parse("BoostGenerator_2-5");
  EXPECT_EQ(info.manaCost, std::nullopt);
  // A fraction keeps its digits and a text passes through unchanged.
  info.parse("Odd_1", &costs);
  EXPECT_EQ(info.manaCost, "1.5");
  EXPECT_EQ(info.goldCost, "x");
  // This parse only has to get through without an error; the checks below see the state after the
  // next one, whose name is not in the table.
  info.parse("NotARecord", &costs);
  info.parse("Heal_10", &costs);
  EXPECT_EQ(info.manaCost, std::nullopt);
  EXPECT_EQ(info.goldCost, std::nullopt);

  // Called on its own, fillCosts takes a bare name and sets only what the table gives.
  info.fillCosts("StealAle", &costs);
  EXPECT_EQ(info.goldCost, "75");
  // Without a table fillCosts leaves earlier costs standing, whereas parse without one clears
  // them.
  info.fillCosts("StealAle", nullptr);
  EXPECT_EQ(info.goldCost, "75");
  info.reset();
  EXPECT_EQ(info.goldCost, std::nullopt);
  // After a reset the name is absent, which differs from the empty name that parsing "_5" gives.
  EXPECT_EQ(info.subName, std::nullopt);
}

}  // namespace
