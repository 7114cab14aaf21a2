// The text table as a whole: identifiers, their order and groups, and the
// properties of the English texts that screens and lookups rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "text/TextENG.h"
#include "text/TextIndex.h"

namespace {

using text::TEXT_INDEX;
using text::TextENG;

// Builds the English texts once, on the first call, and shares them among the tests of this file.
// The address comparisons further down need one object that lives on between calls.
const TextENG& eng() {
  static const TextENG texts;
  return texts;
}

// The index stores a pointer to a member function, so the text is fetched by calling that getter
// on the shared object. The result is a copy.
std::string textOf(const text::TextIndexEntry& entry) { return (eng().*entry.getter)(); }

// Searches the index from the front and returns the position of the identifier. A miss gives the
// size of the index, one past the last valid position, so callers must compare before using the
// result.
std::size_t indexOf(const std::string& id) {
  for (std::size_t i = 0; i < TEXT_INDEX.size(); ++i)
    if (id == TEXT_INDEX[i].id) return i;
  return TEXT_INDEX.size();
}

// Looks a text up by its identifier. An unknown identifier gives a marker sentence instead of
// reading past the end, so a mistyped name in a test fails with a message that names it.
std::string textOf(const std::string& id) {
  const std::size_t i = indexOf(id);
  return i < TEXT_INDEX.size() ? textOf(TEXT_INDEX[i]) : "<no such identifier: " + id + ">";
}

// Counts occurrences that do not overlap, since the search resumes behind each match: "aa" is
// found once in "aaa". The searched string must not be empty, because the position would then
// never advance and the loop would not end.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(TextTable, HoldsNineHundredSixtyUniqueWellFormedIdentifiers) {
  // Stops the test on a mismatch instead of going on, as the checks below are only meaningful for
  // the full table.
  ASSERT_EQ(TEXT_INDEX.size(), 960u);
  std::set<std::string> seen;
  for (const auto& entry : TEXT_INDEX) {
    const std::string id = entry.id;
    // The second part of the insertion result is false when the identifier was already in the set,
    // which is how a duplicate is found.
    EXPECT_TRUE(seen.insert(id).second) << id;
    EXPECT_LE(id.size(), 43u) << id;
    for (char c : id) {
      const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      // One identifier contains a small letter and is let through by name; the rule stays strict
      // for the others.
      EXPECT_TRUE(allowed || id == "BUTTON_SPEEDx3") << id;
    }
  }
}

TEST(TextTable, GroupsStandInDeclarationOrder) {
  // A run of neighbouring rows, given by its first and last identifier and its length.
  struct Group {
    const char* first;
    const char* last;
    std::size_t count;
  };
  // The lengths must add up to the whole table, so adding a text means raising the count of its
  // group here. The badge group shows how a length comes about: numbers 1 to 50 and 60 to 62 make
  // 53 badges, and a name and a description for each make 106.
  const Group groups[] = {
      {"DEF_TEXT", "DEF_TEXT", 1},
      {"ORC_STANDARD_DESIGN", "DEMONS_THE_DEMON_LORD", 30},
      {"ORC_STANDARD_DESIGN_HINT", "DEMONS_THE_DEMON_LORD_HINT", 30},
      {"ORC_STANDARD_DESIGN_HINT_NEXT", "DEMONS_THE_DEMON_LORD_HINT_NEXT", 30},
      {"DRILLING", "FANATICISM_HINT", 6},
      {"ORC_TOWER_DEN", "DEMONS_TOWER_TEMPLE_OF_BLACK_SUN", 27},
      {"ORC_TOWER_DEN_TEXT", "DEMONS_TOWER_TEMPLE_OF_BLACK_SUN_TEXT", 27},
      {"ORC_TOWER_DEN_TEXT2", "DEMONS_TOWER_TEMPLE_OF_BLACK_SUN_TEXT2", 27},
      {"NAME_PEASANT", "NAME_DWARF_KINGS", 43},
      {"DESCR_PEASANT", "DESCR_DWARF_KINGS", 43},
      {"QUOTE_PEASANT", "QUOTE_DWARF_KINGS", 43},
      {"NAME_TOWN", "NAME_SUPPLY_DEPOT", 14},
      {"TEXT_TOWN", "TEXT_SUPPLY_DEPOT", 14},
      {"SEIZED_TEXT_TOWN", "SEIZED_SUPPLY_DEPOT", 14},
      {"QUOTE_TOWN", "QUOTE_SUPPLY_DEPOT", 14},
      {"SEIZED_QUOTE_TOWN", "SEIZED_QUOTE_SUPPLY_DEPOT", 14},
      {"ATTACK_WAVE", "BOSS", 3},
      {"ITEM_GOLD_NAME", "ITEM_SCROLL_OF_THUNDER_QUOTE", 18},
      {"SKILL", "TILE_S", 13},
      {"BADGES", "BADGE_UNLOCKED", 5},
      {"SPEED_VSLOW", "SPEED_VFAST", 5},
      {"SPELL_GREEN", "SPELL_RED_QUOTE", 9},
      {"LOCKED", "COMPLETE_MISSION", 4},
      {"BUTTON_OK", "BUTTON_RESTART", 16},
      {"TEXT_RANK", "VALUE_LEVELS_BADGES", 6},
      {"PAUSED", "BUTTON_QUIT_GAME", 13},
      {"TEXT_KILLED_ENEMIES", "TEXT_TOTAL_PERCENT", 8},
      {"BUTTON_ATTACK", "BUTTON_SPEED_HOLD", 4},
      {"LEVEL_NAME_1", "LEVEL_NAME_24", 24},
      {"LEVEL_DESCR_1", "LEVEL_DESCR_24", 24},
      {"GRIMORALIA_TAB_1", "GRIMORALIA_TAB_5", 5},
      {"NEW_BASICS", "NEW_ITEM", 8},
      {"ABIL_CRITICAL_HIT_NAME", "ABIL_SACREDGROUND_DSCR", 100},
      {"ABIL_FOREST", "ABIL_HIGHGROUND", 2},
      {"ABIL_HAST_NAME", "ABIL_THE_BREW_KING_DESCR", 84},
      {"REGULAR", "SPECIAL", 8},
      {"BASICS_TIPS_NAME_1", "BASICS_TIPS_NAME_13", 13},
      {"BASICS_TIPS_1_TEXT", "BASICS_TIPS_13_TEXT", 12},
      {"BASICS_TIPS_1_TXT_1", "BASICS_TIPS_13_TXT_2", 28},
      {"SKILLS_REQUIRED_ORCS_STARS", "DEMONS", 6},
      {"RESET_REQUEST", "SETTINGS", 13},
      {"BADGE_NAME_1", "BADGE_DSCR_62", 106},
      {"TUTORIAL_START_HERE_TITLE", "TUTORIAL_NEW_SPELL_TERROR_TITLE", 13},
      {"WIN_MASSAGE_SKULL_GIFT_TITLE", "WIN_MASSAGE_AD_SAFE_GEM_DESCRIPTION", 6},
      {"PROFILE_NOT_SAVED_TITLE", "SETTINGS_NOT_SAVED_DESCRIPTION", 18},
      {"LEVEL_NOT_LOADED_TITLE", "LEVEL_NOT_LOADED_DESCRIPTION", 2},
      {"QUIT_GAME_REQUEST", "UPGRADE_LOCKED", 6},
      {"ATTACK_EARLY_PAYS", "ATTACK_EARLY_PAYS", 1},
  };
  // Start of the current group. It moves on by each group's length, so the first group starts at
  // 0, the second at 1, the third at 31 and the fourth at 61. One wrong length makes all later
  // groups fail as well, so the first failure reported is the one to look at.
  std::size_t at = 0;
  for (const Group& g : groups) {
    EXPECT_EQ(std::string(TEXT_INDEX[at].id), g.first) << "group starting at " << at;
    EXPECT_EQ(std::string(TEXT_INDEX[at + g.count - 1].id), g.last) << "group starting at " << g.first;
    at += g.count;
  }
  // Shows that the groups cover the table without a remainder; rows added behind the last group
  // would go unnoticed otherwise.
  EXPECT_EQ(at, TEXT_INDEX.size());
}

TEST(TextTable, RowsOfAGroupFollowTheirLeadGroup) {
  // The k-th skill has the k-th hint and next-rank hint; each unit, tower and
  // building keeps one order across its groups; badge names precede their
  // descriptions, with no numbers 51 to 59.
  const std::size_t skills = indexOf("ORC_STANDARD_DESIGN");
  // The three skill groups have 30 rows each and stand back to back, so the hint is found 30 rows
  // after its name and the next-rank hint 60 rows after it.
  for (std::size_t k = 0; k < 30; ++k) {
    const std::string name = TEXT_INDEX[skills + k].id;
    EXPECT_EQ(TEXT_INDEX[skills + 30 + k].id, name + "_HINT");
    EXPECT_EQ(TEXT_INDEX[skills + 60 + k].id, name + "_HINT_NEXT");
  }
  const std::size_t towers = indexOf("ORC_TOWER_DEN");
  // The same layout with 27 towers: texts lie 27 rows behind the names and quotes 54 rows behind.
  for (std::size_t k = 0; k < 27; ++k) {
    const std::string name = TEXT_INDEX[towers + k].id;
    EXPECT_EQ(TEXT_INDEX[towers + 27 + k].id, name + "_TEXT");
    EXPECT_EQ(TEXT_INDEX[towers + 54 + k].id, name + "_TEXT2");
  }
  const std::size_t units = indexOf("NAME_PEASANT");
  for (std::size_t k = 0; k < 43; ++k) {
    // Drops the five characters of "NAME_" to get the part that a unit's three identifiers have in
    // common.
    const std::string x = std::string(TEXT_INDEX[units + k].id).substr(5);
    EXPECT_EQ(TEXT_INDEX[units + 43 + k].id, "DESCR_" + x);
    EXPECT_EQ(TEXT_INDEX[units + 86 + k].id, "QUOTE_" + x);
  }
  // Number 60 follows directly after 50, so a badge's position cannot be computed from its number
  // alone.
  EXPECT_EQ(indexOf("BADGE_NAME_60"), indexOf("BADGE_DSCR_50") + 1);
  for (int n : {1, 2, 17, 50, 60, 61, 62})
    EXPECT_EQ(indexOf("BADGE_DSCR_" + std::to_string(n)), indexOf("BADGE_NAME_" + std::to_string(n)) + 1)
        << n;
  // A position equal to the table size is the answer for "not found", which proves the gap in the
  // numbering.
  EXPECT_EQ(indexOf("BADGE_NAME_51"), TEXT_INDEX.size());
}

TEST(TextTable, QuotedTextsAreExact) {
  // Literal texts, compared character by character, including trailing blanks, line breaks and one
  // text that is empty. They also show that an identifier is no guide to its wording: PAUSED reads
  // "OPTIONS" and TAP reads "SWITCH". Rely on the identifier in code and on this list for the
  // wording.
  const std::map<std::string, std::string> expected = {
      {"DEF_TEXT", "DEFAULT TEXT"},
      {"ORC_CUT_OUT_MASTERY", "CUT DOWN MASTERY"},
      {"UNDEAD_BURY_ALIVE_HINT",
       "Undead towers have 5% chance to cause damage equal to {1}% of the target's max HP. Doesn't work on "
       "Bosses."},
      {"DEMONS_TELEKINESIS_HINT_NEXT", "{1} tiles"},
      {"FANATICISM", "BLOODLUST"},
      {"DRILLING_HINT",
       "Decreases the recharge time of all towers by 0.5% per each skill point spent on Orc skills."},
      {"ORC_TOWER_SNIPERS_DEN", "Snipers' Den"},
      {"DEMONS_TOWER_TEMPLE_OF_BLACK_SUN", "Temple of Hellfire"},
      {"NAME_SMUGLER", "Smuggler"},
      {"NAME_EAGLEDRUID", "Elder Druid"},
      {"NAME_ELEVATOR", "Underground Elevator"},
      {"SECOND_S", "second(s)"},
      {"TILES", "tile(s)"},
      {"SPEED_AVERAGE", "AVG"},
      {"COMPLETE_MISSION", "COMPLETE\nMISSION {1}\nTO UNLOCK"},
      {"BUT_INFO_HINT", "Grimoralia / Help"},
      {"BUTTON_DELETE_SLOT", "DELETE SLOT?"},
      {"VALUE_LEVELS_COMPLETED", "{1}/{2}"},
      {"PAUSED", "OPTIONS"},
      {"TAP", "SWITCH"},
      {"RESOLUTION_WINDOWED", " (WINDOWED)"},
      {"TEXT_GOLD_BONUS", "BRILLIANT BONUS"},
      {"BUTTON_SPEEDx3", "3x SPEED"},
      {"LEVEL_NAME_3", "General's Last Battle"},
      {"LEVEL_NAME_19", "Arrr, Caramba!"},
      {"GRIMORALIA_TAB_5", "SPELLS ITEMS"},
      {"RESOURCES", "ITEMS"},
      {"BASICS_TIPS_NAME_12", "Mission Stars Ratings"},
      {"ABIL_HAST_NAME", "Haste"},
      {"ABIL_TELEPORT_ENGINERS_NAME", "Teleport Engineers"},
      {"ABIL_MYTRHIL_SHIELD_NAME", "MYTHRIL SHIELD"},
      {"ABIL_IT_OVERLORD_THREAT_NAME", "IT'S OVERLORD'S THREAT"},
      {"ABIL_BUILD_MANA_EXTRACTOR_NAME", "BUILD MANA EXTRACTOR  "},
      {"ABIL_MYTRHIL_ARMOR_DESCR", "Any damage is reduced to {1}. "},
      {"ABIL_SMOKE_MISSILES_DESCR",
       "Fires smoke missiles at towers. Towers in the smoke cloud can't fire for {1} seconds. "},
      {"ABIL_FRIGHTENING_DSCR",
       "{1}% chance to frighten an enemy. The frightened enemy runs away for a short time."},
      {"ABIL_GOLD_INCOME_DSCR", "Gives {1} gold every 3 seconds."},
      {"ABIL_FOREST", "FOREST"},
      {"SKILLS_REQUIRED_UNDEAD_STARS", "Req. {1} undead points"},
      {"RESET_REQUEST", "Your skills will be reset.\nAre you sure?"},
      {"BUY_GOLD_INFO", "Adds {1} gold"},
      {"BUY_FREEZE_INFO", "Causes massive damage and freezes all the enemies"},
      {"BADGE_NAME_32", "Look After the Pence..."},
      {"BADGE_NAME_62", "Dwarven Countdown"},
      {"TUTORIAL_OR_HERE_TITLE", "... OR HERE"},
      {"WIN_MASSAGE_NIGHT_LEVEL_TITLE", "NIGHT MODE UNLOCKED!"},
      {"WIN_MASSAGE_NIGHT_LEVEL_DESCRIPTION",
       "Click any mission that you have already completed and then click Start Night Mode button to launch."},
      {"WIN_MASSAGE_SKULL_GIFT_TITLE", ""},
      {"WIN_MASSAGE_SKULL_GIFT_DESCRIPTION",
       "Suddenly, you have found some skulls in a dark corner of your evil stash.\nMuhahaha!"},
      {"WIN_MASSAGE_AD_EXTRA_XP_DESCRIPTION",
       "Watch video AD and get extra\n<font color='#FF8E00'>{1}</font> XP"},
      {"WIN_MASSAGE_AD_SAFE_GEM_DESCRIPTION", "All gems are stolen! Watch a video AD and continue playing?"},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(textOf(id), text) << id;
}

TEST(TextTable, CountsOfEmptySharedPlaceholderAndMultiLineTexts) {
  std::size_t empty = 0, withFirst = 0, withSecond = 0, withThird = 0, multiLine = 0, html = 0;
  std::set<std::string> distinct;
  std::vector<std::string> nonAscii;
  std::size_t longest = 0;
  for (const auto& entry : TEXT_INDEX) {
    const std::string t = textOf(entry);
    // The set keeps equal texts once. Its final size of 844 against 960 rows means 116 repeats; 61
    // of them come from the 62 empty texts, which count as one distinct text together.
    distinct.insert(t);
    empty += t.empty();
    // The comparison yields 0 or 1, so this counts texts that use the placeholder, not how often
    // it occurs within them.
    withFirst += count(t, "{1}") > 0;
    withSecond += count(t, "{2}") > 0;
    withThird += count(t, "{3}") > 0;
    multiLine += t.find('\n') != std::string::npos;
    html += t.find("<font") != std::string::npos;
    longest = std::max(longest, t.size());
    // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then be
    // negative and fail the comparison.
    for (unsigned char c : t)
      if (c >= 0x80) {
        nonAscii.push_back(entry.id);
        // Leaves after the first such byte, so a text is listed once however many bytes its
        // characters take.
        break;
      }
  }
  EXPECT_EQ(empty, 62u);
  EXPECT_EQ(distinct.size(), 844u);
  EXPECT_EQ(withFirst, 131u);
  EXPECT_EQ(withSecond, 15u);
  EXPECT_EQ(withThird, 7u);
  EXPECT_EQ(multiLine, 30u);
  EXPECT_EQ(html, 1u);
  // Measured in bytes, as size() does; for a text outside ASCII this is more than the number of
  // characters.
  EXPECT_EQ(longest, 247u);
  ASSERT_EQ(nonAscii, std::vector<std::string>{"TEXT_LIGHTHOUSE"});
  const std::string lighthouse = eng().TEXT_LIGHTHOUSE();
  // 177 bytes are 175 characters here, since the single en dash takes three bytes.
  EXPECT_EQ(lighthouse.size(), 177u);
  EXPECT_NE(lighthouse.find("\xE2\x80\x93"), std::string::npos);  // the en dash, 3 bytes for 1 character
}

TEST(TextTable, SharedSetsAnswerEqualTextsAndMayShareStorage) {
  // Identifiers in one set must read the same. Changing the wording of one therefore means
  // changing it for its whole set, or taking it out of the set on purpose.
  const std::vector<std::vector<std::string>> sets = {
      {"RANK", "TEXT_RANK", "TEXT_RANK_PROFILE"},
      {"SECONDS", "SECOND_S"},
      {"TILES", "TILE_S"},
      {"BADGES", "BUTTON_BADGES"},
      {"VALUE_LEVELS_COMPLETED", "VALUE_LEVELS_STARS", "VALUE_LEVELS_BADGES"},
      {"HOLD", "BUTTON_SPEED_HOLD"},
      {"TUTORIAL_NEW_SPELL_METEOR_TITLE", "TUTORIAL_NEW_SPELL_TERROR_TITLE"},
      {"ABIL_BUILD_MANA_EXTRACTOR_DESCR", "ABIL_SEND_GOBLIN_LOOTER_DESCR"},
      {"ABIL_SET_FIRE_DESCR", "ABIL_SABOTAGE_DESCR", "ABIL_EARTHQUAKE_DESCR", "ABIL_BLAST_POWDER_KEG_DESCR"},
  };
  for (const auto& set : sets)
    for (const std::string& id : set) EXPECT_EQ(textOf(id), textOf(set.front())) << id;

  // A second-level tower shares the texts of its first level but not its name.
  for (const char* base :
       {"ORC_TOWER_DEN", "ORC_TOWER_SNIPERS_DEN", "ORC_TOWER_BALLISTA_DEN", "UNDEAD_TOWER_CRYPT",
        "UNDEAD_TOWER_CHILLING_CRYPT", "UNDEAD_TOWER_DREADFUL_CRYPT", "DEMONS_TOWER_TEMPLE",
        "DEMONS_TOWER_TEMPLE_OF_MANY_EYES", "DEMONS_TOWER_TEMPLE_OF_INFERNO"}) {
    const std::string b = base;
    // The second-level name is the first-level name with " 2" added, so renaming a tower means
    // renaming both.
    EXPECT_EQ(textOf(b + "_2"), textOf(b) + " 2");
    EXPECT_EQ(textOf(b + "_2_TEXT"), textOf(b + "_TEXT")) << b;
    EXPECT_EQ(textOf(b + "_2_TEXT2"), textOf(b + "_TEXT2")) << b;
  }
  // A getter answers its constant, not a copy.
  EXPECT_EQ(&eng().SECONDS(), &eng().SECOND_S());
  // Equal addresses show that both getters return a reference to one stored string, which is a
  // stronger claim than equal content.
  EXPECT_EQ(&eng().ORC_TOWER_DEN_TEXT(), &eng().ORC_TOWER_DEN_2_TEXT());
  EXPECT_EQ(&eng().DEF_TEXT(), &eng().DEF_TEXT());
}

// ---- the texts written for this game, checked against their forms ----------

struct Authored {
  std::string id;
  std::string text;
  // The limits the text must meet, kept as JSON because the keys vary: a row gives either a target
  // length or a minimum and a maximum.
  nlohmann::json form;
};

// Reads the table file named at build time and keeps the rows that carry a form; rows without one
// are skipped. A file that cannot be read or parsed, or a row lacking its id or text, raises an
// exception, which makes the calling test fail.
std::vector<Authored> authoredTexts() {
  std::ifstream in(VELTMARK_TEXT_TABLE);
  const nlohmann::json table = nlohmann::json::parse(in);
  std::vector<Authored> out;
  for (const auto& row : table.at("texts"))
    if (row.contains("form")) out.push_back({row.at("id"), row.at("text"), row.at("form")});
  return out;
}

TEST(AuthoredTexts, MatchTheirFormsAndTheBuiltTable) {
  const std::vector<Authored> authored = authoredTexts();
  // Without a lower limit, a table whose forms had vanished would give an empty list, and the loop
  // below would pass without checking anything.
  EXPECT_GE(authored.size(), 300u);
  for (const Authored& a : authored) {
    SCOPED_TRACE(a.id);
    // Compares the table file with the compiled texts, so an edit made on just one side is
    // noticed.
    EXPECT_EQ(textOf(a.id), a.text);
    EXPECT_FALSE(a.text.empty());
    EXPECT_EQ(count(a.text, "\n"), a.form.at("breaks").get<std::size_t>());
    EXPECT_EQ(count(a.text, "{1}"), a.form.at("p1").get<std::size_t>());
    EXPECT_EQ(count(a.text, "{2}"), a.form.at("p2").get<std::size_t>());
    EXPECT_EQ(count(a.text, "{3}"), 0u);
    // Length in characters (the en dash counts once).
    std::size_t chars = 0;
    // Counts the bytes that start a character. In UTF-8 the following bytes have the form 10xxxxxx
    // and are skipped: of the en dash's E2 80 93 only E2 counts.
    for (unsigned char c : a.text) chars += (c & 0xC0) != 0x80;
    if (a.form.contains("chars")) {
      const double target = a.form.at("chars").get<double>();
      // Allows 15 % either way but at least 3 characters, which keeps short texts workable. A
      // target of 10 accepts 7 to 13, and a target of 100 accepts 85 to 115; the two rules meet at
      // 20.
      EXPECT_LE(std::abs(static_cast<double>(chars) - target), std::max(3.0, 0.15 * target)) << chars;
    } else {
      // Used when the form gives no target length. Both limits are inclusive.
      EXPECT_GE(chars, a.form.at("minChars").get<std::size_t>());
      EXPECT_LE(chars, a.form.at("maxChars").get<std::size_t>());
    }
    for (const char* standIn :
         {"TODO", "TBD", "FIXME", "lorem", "Lorem", "placeholder", "XXX", "DEFAULT TEXT"})
      EXPECT_EQ(a.text.find(standIn), std::string::npos) << standIn;
    // Blanks at the ends would shift centred text or double up where texts are joined.
    EXPECT_NE(a.text.front(), ' ');
    EXPECT_NE(a.text.back(), ' ');
  }
}

TEST(AuthoredTexts, MatchTheFormsOfTheirGroups) {
  // Totals over the whole loop, compared at the end, because the rule is how many tower texts have
  // the trait, not which ones.
  std::size_t towerTextsWithDigits = 0, towerTextsWithQuotedPhrases = 0;
  for (const Authored& a : authoredTexts()) {
    SCOPED_TRACE(a.id);
    // Quotes are recognised by their identifier, which has three patterns: units and buildings
    // start with QUOTE_, towers end in _TEXT2, items and spells end in _QUOTE.
    const bool epigraph = a.id.starts_with("QUOTE_") || a.id.ends_with("_TEXT2") || a.id.ends_with("_QUOTE");
    if (epigraph) {
      EXPECT_EQ(a.text.front(), '"');
      // Takes what follows the last line break, or the whole text when there is none.
      const std::string lastLine =
          a.text.substr(a.text.rfind('\n') == std::string::npos ? 0 : a.text.rfind('\n') + 1);
      // A quote ends either with its closing mark or with a line naming the speaker, which starts
      // with a dash and a blank.
      EXPECT_TRUE(a.text.back() == '"' || lastLine.starts_with("- "));
    }
    const bool digits = a.text.find_first_of("0123456789") != std::string::npos;
    if (a.id.starts_with("DESCR_")) {
      EXPECT_FALSE(digits);
    }
    // Selects the tower descriptions. Their quotes end in _TEXT2 and so do not match this ending.
    if (a.id.ends_with("_TEXT") && a.id.find("_TOWER_") != std::string::npos) {
      towerTextsWithDigits += digits;
      // Four quotation marks stand for two quoted phrases.
      towerTextsWithQuotedPhrases += count(a.text, "\"") == 4;
    }
    if (a.id.starts_with("BADGE_DSCR_")) {
      EXPECT_EQ(a.text.back(), '.');
    }
    if (a.id.starts_with("BASICS_TIPS_")) {
      EXPECT_EQ(a.text.find('\n'), std::string::npos);
    }
  }
  EXPECT_EQ(towerTextsWithDigits, 2u);
  EXPECT_EQ(towerTextsWithQuotedPhrases, 1u);
  // The badge names given by their form.
  EXPECT_EQ(eng().BADGE_NAME_4().size(), 13u);
  EXPECT_EQ(eng().BADGE_NAME_39().back(), '!');
  EXPECT_EQ(eng().BADGE_NAME_40().back(), '!');
  // The comma must stand directly before the first blank, so the name opens with one word and a
  // comma. A name with neither fails too, because the two sides then differ by one.
  EXPECT_EQ(eng().BADGE_NAME_41().find(','), eng().BADGE_NAME_41().find(' ') - 1);
}

}  // namespace
