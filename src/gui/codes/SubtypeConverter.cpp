/*
 * Answers all lookups from constant lists and from two tables that tables() builds once, on first
 * use. One table leads from a code group to its subtype names in order and serves getSubType; the
 * other leads from a subtype name to its category and serves getTypeFromSubtype. The groups come
 * partly from the encyclopedia's content table and partly from ownGroups, and the categories are
 * derived from some of these groups and from ownCategories. getTypeFromCode and createIconName do
 * without the tables.
 */
#include "gui/codes/SubtypeConverter.h"

#include <array>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "data/grimoralia/GrimoraliaData.h"
#include "ids/ACTOR_SUBTYPE_ID.h"

namespace gui {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

constexpr std::string_view THE_DWARF_KINGS = Sub::theDwarfKings;
// The subtypes that createIconName folds into THE_DWARF_KINGS. A form missing here would keep an
// icon name of its own.
constexpr std::array<std::string_view, 3> DWARF_KING_FORMS = {Sub::theDwarfKingBeer, Sub::theDwarfKingMine,
                                                              Sub::theDwarfKingMitril};

// The category letters, in the order the codes are matched.
const std::array<std::pair<char, const std::string*>, 6> CATEGORY_LETTERS = {
    {{'a', &SubtypeConverter::BASICS_AND_TIPS},
     {'b', &SubtypeConverter::TOWERS},
     {'c', &SubtypeConverter::ENEMIES},
     {'d', &SubtypeConverter::BUILDINGS},
     {'e', &SubtypeConverter::SPELLS},
     {'f', &SubtypeConverter::DROPS}}};

// The code groups whose order is the encyclopedia's own lists: the tips,
// the three races' towers and the three ranks of enemies follow the content
// table's tablet variant entry for entry, so they are read from it.
struct ContentGroup {
  // The two letters a code starts with; they are the key in Tables::groups.
  std::string_view code;
  // Key of the list in the content table; it must exist there, since it is read with at(), which
  // throws on a missing key.
  std::string_view list;
  std::string_view group;  // empty: the list itself is the array
};
// The place of an entry in the content array gives its index: the first of the regular enemies is
// "ca1", the second "ca2". An entry inserted in the middle therefore moves the codes of those
// after it.
constexpr std::array<ContentGroup, 7> CONTENT_GROUPS = {{{"aa", "tips", ""},
                                                         {"ba", "towers", "orcs"},
                                                         {"bb", "towers", "undead"},
                                                         {"bc", "towers", "demons"},
                                                         {"ca", "enemies", "regular"},
                                                         {"cb", "enemies", "champions"},
                                                         {"cc", "enemies", "bosses"}}};

// The groups that have an order of their own.
struct OwnGroup {
  std::string_view code;
  // The position gives the index, so new names belong at the end if existing codes are to keep
  // their meaning. The views own no text: they must point to constants that live as long as the
  // program.
  std::vector<std::string_view> names;
};
// Examples: "db2" is the second name of "db", manaPoolBuilding, while "ab0" is "g0", since "ab"
// counts from 0.
const std::array<OwnGroup, 7>& ownGroups() {
  static const std::array<OwnGroup, 7> GROUPS = {{
      {"ab", {"g0", "g1", "g2", "g3", "g4"}},
      {"da", {Sub::town, Sub::castle, Sub::hiddenVillage, Sub::academy, Sub::fort, Sub::ship, Sub::elevator}},
      {"db", {Sub::goldMineBuilding, Sub::manaPoolBuilding}},
      {"dc", {Sub::tavern, Sub::graveyard, Sub::sacredStoneBuilding, Sub::lighthouse, Sub::supplyDepot}},
      {"ea", {"cutOutSpell", "terrorSpell", "meteorSpell"}},
      {"fa", {Sub::goldCoin, Sub::manaPotion, Sub::skull}},
      {"fb", {Sub::scrollRoots, Sub::scrollPolymorph, Sub::scrollNova}},
  }};
  return GROUPS;
}

// The in-mission tips count from 0, every other group from 1.
constexpr std::string_view ZERO_BASED_GROUP = "ab";

// The categories of the mission's actor subtypes that are not a code group
// of their own: the enemies with their unit variants and the dwarf king's
// forms (but no "paladin" or "theDwarfKings"), the spell actors and the drops.
const std::vector<std::pair<std::string_view, const std::string*>>& ownCategories() {
  // Built on the first call and then reused; the rows hold pointers to the class's category
  // strings, not copies.
  static const std::vector<std::pair<std::string_view, const std::string*>> ROWS = [] {
    std::vector<std::pair<std::string_view, const std::string*>> rows;
    for (std::string_view name : {Sub::amazon,
                                  Sub::archDruid,
                                  Sub::archmage,
                                  Sub::barbarian,
                                  Sub::bard,
                                  Sub::berserk,
                                  Sub::blacksmith,
                                  Sub::cook,
                                  Sub::dendrologist,
                                  Sub::diver,
                                  Sub::dwarfCommander,
                                  Sub::dwarfDrillMaster,
                                  Sub::dwarfEngineer,
                                  Sub::dwarfEngineer2,
                                  Sub::dwarfMiner,
                                  Sub::dwarfSapper,
                                  Sub::dwarfSapper2,
                                  Sub::dwarfSoldier,
                                  Sub::dwarfSoldier2,
                                  Sub::dwarfSoldier3,
                                  Sub::dwarfSupplier,
                                  Sub::eagleDruid,
                                  Sub::engineer,
                                  Sub::flagship,
                                  Sub::general,
                                  Sub::guard,
                                  Sub::highPriest,
                                  Sub::ironGuard,
                                  Sub::king,
                                  Sub::kiteDruid,
                                  Sub::knight,
                                  Sub::masterThief,
                                  Sub::monk,
                                  Sub::ninja,
                                  Sub::peasant,
                                  Sub::pirate,
                                  Sub::priestess,
                                  Sub::queen,
                                  Sub::rogue,
                                  Sub::smuggler,
                                  Sub::templar,
                                  Sub::theDwarfKingBeer,
                                  Sub::theDwarfKingMine,
                                  Sub::theDwarfKingMitril,
                                  Sub::thunderElemental,
                                  Sub::valkyrie,
                                  Sub::waterElemental,
                                  Sub::wizard})
      rows.emplace_back(name, &SubtypeConverter::ENEMIES);
    for (std::string_view name : {Sub::capture, Sub::meteor, Sub::terror})
      rows.emplace_back(name, &SubtypeConverter::SPELLS);
    for (std::string_view name :
         {Sub::goldCoin, Sub::manaPotion, Sub::scrollNova, Sub::scrollPolymorph, Sub::scrollRoots})
      rows.emplace_back(name, &SubtypeConverter::DROPS);
    return rows;
  }();
  return ROWS;
}

// The comparator std::less<> lets find take a string_view, so that getSubType can look up the
// first two letters without making another string.
struct Tables {
  // Code group ("ca") -> the subtype names by index.
  std::map<std::string, std::vector<std::string>, std::less<>> groups;
  // Subtype name -> category.
  std::map<std::string, const std::string*, std::less<>> categories;
};

// Expects a lower-case letter: 'c' gives ENEMIES, while 'C' or 'z' gives UNKNOWN. The result is
// never null, so callers may dereference it unchecked.
const std::string* categoryOfLetter(char letter) {
  for (const auto& [candidate, category] : CATEGORY_LETTERS) {
    if (candidate == letter) return category;
  }
  return &SubtypeConverter::UNKNOWN;
}

// The groups are filled first because the categories are partly derived from them. After the build
// the tables do not change.
const Tables& tables() {
  static const Tables TABLES = [] {
    Tables built;
    // Held by value, so that the references taken in the loop stay valid whatever getData()
    // returns.
    const nlohmann::json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
    for (const ContentGroup& group : CONTENT_GROUPS) {
      const nlohmann::json& list = content.at(std::string(group.list));
      // For "aa" the group is empty and "tips" itself is the array; for "ba" the array is "orcs"
      // inside "towers".
      const nlohmann::json& entries = group.group.empty() ? list : list.at(std::string(group.group));
      std::vector<std::string>& names = built.groups[std::string(group.code)];
      for (const nlohmann::json& entry : entries) names.push_back(entry.at("name").get<std::string>());
    }
    for (const OwnGroup& group : ownGroups())
      built.groups[std::string(group.code)].assign(group.names.begin(), group.names.end());
    // Tips, towers and buildings take their category from their code groups.
    // Tip "13" is among them: it stands on the tips shelf like tips 1 to 12.
    for (std::string_view code : {"aa", "ab", "ba", "bb", "bc", "da", "db", "dc"}) {
      // The first letter of the group code decides the category: names in "ba" get TOWERS through
      // 'b'. emplace keeps an existing entry, so a name that occurs twice stays with the category
      // it got first.
      for (const std::string& name : built.groups.at(std::string(code)))
        built.categories.emplace(name, categoryOfLetter(code[0]));
    }
    // Names that stand only in the enemy, spell or drop groups get a category solely from these
    // rows. A new enemy in the content table thus needs a row in ownCategories too, or
    // getTypeFromSubtype gives UNKNOWN for it. A name already entered above keeps its category.
    for (const auto& [name, category] : ownCategories())
      built.categories.emplace(std::string(name), category);
    return built;
  }();
  return TABLES;
}

std::string lowered(const std::string& text) {
  std::string lower = text;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string SubtypeConverter::getTypeFromCode(const std::string& code) {
  if (code.empty()) return UNKNOWN;
  return *categoryOfLetter(static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))));
}

std::string SubtypeConverter::getSubType(const std::string& code) {
  const std::string lower = lowered(code);
  // Two letters and at least one index character are needed; this also keeps both substr calls
  // within the text.
  if (lower.size() < 3) return {};
  const auto group = tables().groups.find(std::string_view(lower).substr(0, 2));
  if (group == tables().groups.end()) return {};
  const std::string_view index = std::string_view(lower).substr(2);
  const int base = group->first == ZERO_BASED_GROUP ? 0 : 1;
  // Traced for "CA2": the group is "ca", the index "2" and the base 1, so i = 0 is compared as "1"
  // and i = 1 as "2", which returns the second name. Comparing text instead of parsing numbers
  // also turns away "2x" and cannot overflow on a long row of digits.
  for (std::size_t i = 0; i < group->second.size(); ++i) {
    if (index == std::to_string(base + static_cast<int>(i))) return group->second[i];
  }
  return {};
}

std::string SubtypeConverter::getTypeFromSubtype(const std::string& subtype) {
  // The name is looked up as given, without lowering it as getSubType does with codes, because
  // subtype names contain capitals.
  const auto found = tables().categories.find(subtype);
  return found != tables().categories.end() ? *found->second : UNKNOWN;
}

std::string SubtypeConverter::createIconName(const std::string& subtype, const std::string& pictureSet,
                                             bool fold) {
  bool dwarfKing = false;
  for (std::string_view form : DWARF_KING_FORMS) dwarfKing = dwarfKing || subtype == form;
  // With the picture set "small", "peasant" gives "icons_small_peasant". Each dwarf king form
  // gives the common name with fold on and its own with fold off. Unknown subtypes are put in
  // unchanged, without a check.
  const std::string name = fold && dwarfKing ? std::string(THE_DWARF_KINGS) : subtype;
  return "icons_" + pictureSet + "_" + name;
}

}  // namespace gui
