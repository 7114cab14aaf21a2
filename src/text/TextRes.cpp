/*
 * Finds display texts for units, towers, tips, statistics, drops, buildings, abilities and hidden
 * badges by identifier. Most tables pair a key with pointers to ITextRes member functions instead
 * of strings, so they can be compile-time constants while the words are read from the single
 * English text object at the moment of the call. A query finds its row, picks one pointer from it
 * and hands that to fetch, which turns a null pointer into an empty string. Levels are indexed by
 * number, speeds are sorted into bands, and ability names and seizure effect lines are composed
 * from literals written here.
 */
#include "text/TextRes.h"

#include <array>
#include <climits>
#include <string_view>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "text/HiddenBadgeTexts.h"
#include "text/TextENG.h"

namespace text {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using Getter = const std::string& (ITextRes::*)() const;

// Created during static initialisation, before the first screen; the
// function-local object also serves callers from other units' initialisers.
const TextENG& english() {
  // A function-local static is built by whichever call comes first, even one made while another
  // unit is still initialising, and the language guarantees a single construction.
  static const TextENG texts;
  return texts;
}
// Nobody reads this reference; its initialiser matters, because it calls english() while this
// unit's statics are set up. Without it the texts would be built at the first lookup instead.
[[maybe_unused]] const ITextRes& g_startUp = english();

// A null getter stands for "this object has no such text" and gives an empty string, so rows may
// leave fields out. The parentheses around the member access are required, since a call binds
// tighter than the pointer-to-member operator. The result is a copy the caller owns.
std::string fetch(Getter getter) { return getter ? (TextRes::instance().*getter)() : std::string(); }

// Scans from the front and answers the first row whose key equals the identifier in length and
// bytes, so "1" does not match "10". Row order therefore has no meaning, but a second row with the
// same key could never be reached. The returned pointer leads into a constant table and stays
// valid for the whole run; null means no match, and callers test for it.
template <typename Row, std::size_t N>
const Row* findRow(const std::array<Row, N>& table, const std::string& key) {
  for (const Row& row : table)
    if (row.key == key) return &row;
  return nullptr;
}

// ---- units: name, description, quote; minions have a name only ----------
struct UnitRow {
  // Views the characters of a constant without copying them, which lets the table be constexpr;
  // the characters must live as long as the program.
  std::string_view key;
  Getter name;
  Getter descr;
  Getter quote;
};
// Pastes the suffix onto the three accessor prefixes, so a suffix without a matching accessor
// stops the build instead of giving a blank text at run time.
#define VELTMARK_UNIT(key, x) \
  UnitRow { key, &ITextRes::NAME_##x, &ITextRes::DESCR_##x, &ITextRes::QUOTE_##x }
// Leaves description and quote null, which fetch later answers with empty strings.
#define VELTMARK_MINION(key, x) \
  UnitRow { key, &ITextRes::NAME_##x, nullptr, nullptr }
// The size must equal the number of rows. Too many rows fail to compile, but too few leave
// trailing rows with an empty key and null getters, and an empty identifier would then match one.
// Key and suffix may differ on purpose-neutral grounds of spelling: masterThief reads the
// ADVENTURER texts, and the four dwarf king identifiers share DWARF_KINGS.
constexpr std::array<UnitRow, 49> UNITS = {{
    VELTMARK_UNIT(Sub::amazon, AMAZON),
    VELTMARK_UNIT(Sub::archDruid, ARCHDRUID),
    VELTMARK_UNIT(Sub::archmage, ARCHMAGE),
    VELTMARK_UNIT(Sub::barbarian, BARBARIAN),
    VELTMARK_UNIT(Sub::bard, BARD),
    VELTMARK_UNIT(Sub::berserk, BERSERK),
    VELTMARK_UNIT(Sub::blacksmith, BLACKSMITH),
    VELTMARK_UNIT(Sub::cook, COOK),
    VELTMARK_UNIT(Sub::dendrologist, DENDROLOGIST),
    VELTMARK_UNIT(Sub::diver, DIVER),
    VELTMARK_UNIT(Sub::dwarfCommander, DWARF_COMMANDER),
    VELTMARK_UNIT(Sub::dwarfDrillMaster, DWARF_DRILL_MASTER),
    VELTMARK_UNIT(Sub::dwarfEngineer, DWARF_ENGINEER),
    VELTMARK_UNIT(Sub::dwarfMiner, DWARF_MINER),
    VELTMARK_UNIT(Sub::dwarfSapper, DWARF_SAPPER),
    VELTMARK_UNIT(Sub::dwarfSoldier, DWARF_SOLDIER),
    VELTMARK_UNIT(Sub::dwarfSupplier, DWARF_SUPPLIER),
    VELTMARK_UNIT(Sub::eagleDruid, EAGLEDRUID),
    VELTMARK_UNIT(Sub::engineer, ENGINEER),
    VELTMARK_UNIT(Sub::flagship, FLAGHSHIP),
    VELTMARK_UNIT(Sub::general, GENERAL),
    VELTMARK_UNIT(Sub::guard, GUARD),
    VELTMARK_UNIT(Sub::highPriest, HIGHPRIEST),
    VELTMARK_UNIT(Sub::ironGuard, IRONGUARD),
    VELTMARK_UNIT(Sub::king, THEKING),
    VELTMARK_UNIT(Sub::kiteDruid, KITEDRUID),
    VELTMARK_UNIT(Sub::knight, KNIGHT),
    VELTMARK_UNIT(Sub::masterThief, ADVENTURER),
    VELTMARK_UNIT(Sub::monk, MONK),
    VELTMARK_UNIT(Sub::ninja, NINJA),
    VELTMARK_UNIT(Sub::paladin, PALADIN),
    VELTMARK_UNIT(Sub::peasant, PEASANT),
    VELTMARK_UNIT(Sub::pirate, PIRATE),
    VELTMARK_UNIT(Sub::priestess, PRIESTESS),
    VELTMARK_UNIT(Sub::queen, THEQUEEN),
    VELTMARK_UNIT(Sub::rogue, ROGUE),
    VELTMARK_UNIT(Sub::smuggler, SMUGLER),
    VELTMARK_UNIT(Sub::templar, TEMPLAR),
    VELTMARK_MINION(Sub::templarMinion, TEMPLAR),
    VELTMARK_UNIT(Sub::theDwarfKingBeer, DWARF_KINGS),
    VELTMARK_UNIT(Sub::theDwarfKingMine, DWARF_KINGS),
    VELTMARK_UNIT(Sub::theDwarfKingMitril, DWARF_KINGS),
    VELTMARK_UNIT(Sub::theDwarfKings, DWARF_KINGS),
    VELTMARK_UNIT(Sub::thunderElemental, THUNDERELEMENTAL),
    VELTMARK_MINION(Sub::thunderElementalMinion, THUNDERELEMENTAL),
    VELTMARK_UNIT(Sub::valkyrie, VALKYRIE),
    VELTMARK_UNIT(Sub::waterElemental, WATERELEMENTAL),
    VELTMARK_MINION(Sub::waterElementalMinion, WATERELEMENTAL),
    VELTMARK_UNIT(Sub::wizard, WIZARD),
}};
#undef VELTMARK_UNIT
#undef VELTMARK_MINION

// ---- towers: name, description, quote line -------------------------------
struct TowerRow {
  // The three getters that follow are all set by the macro below, so a tower found in the table
  // has a name, a text and a second text to call.
  std::string_view key;
  Getter name;
  Getter text;
  Getter text2;
};
// The bare suffix is itself the accessor of the name; the other two accessors add _TEXT and _TEXT2
// to it. For cryptTower these are UNDEAD_TOWER_CRYPT, UNDEAD_TOWER_CRYPT_TEXT and
// UNDEAD_TOWER_CRYPT_TEXT2.
#define VELTMARK_TOWER(key, b) \
  TowerRow { key, &ITextRes::b, &ITextRes::b##_TEXT, &ITextRes::b##_TEXT2 }
constexpr std::array<TowerRow, 27> TOWERS = {{
    VELTMARK_TOWER(Sub::ballistaDen2Tower, ORC_TOWER_BALLISTA_DEN_2),
    VELTMARK_TOWER(Sub::ballistaDenTower, ORC_TOWER_BALLISTA_DEN),
    VELTMARK_TOWER(Sub::bunkerDenTower, ORC_TOWER_BUNKER_DEN),
    VELTMARK_TOWER(Sub::catapultDenTower, ORC_TOWER_CATAPULT_DEN),
    VELTMARK_TOWER(Sub::chillingCrypt2Tower, UNDEAD_TOWER_CHILLING_CRYPT_2),
    VELTMARK_TOWER(Sub::chillingCryptTower, UNDEAD_TOWER_CHILLING_CRYPT),
    VELTMARK_TOWER(Sub::cryptOfSplittingSoulsTower, UNDEAD_TOWER_CRYPT_OF_SPLITTING_SOULS),
    VELTMARK_TOWER(Sub::cryptTower, UNDEAD_TOWER_CRYPT),
    VELTMARK_TOWER(Sub::cryptTower2, UNDEAD_TOWER_CRYPT_2),
    VELTMARK_TOWER(Sub::denTower, ORC_TOWER_DEN),
    VELTMARK_TOWER(Sub::denTower2, ORC_TOWER_DEN_2),
    VELTMARK_TOWER(Sub::dreadfulCrypt2Tower, UNDEAD_TOWER_DREADFUL_CRYPT_2),
    VELTMARK_TOWER(Sub::dreadfulCryptTower, UNDEAD_TOWER_DREADFUL_CRYPT),
    VELTMARK_TOWER(Sub::energyCryptTower, UNDEAD_TOWER_ENERGY_CRYPT),
    VELTMARK_TOWER(Sub::iceCryptTower, UNDEAD_TOWER_ICE_CRYPT),
    VELTMARK_TOWER(Sub::rocketDenTower, ORC_TOWER_ROCKET_DEN),
    VELTMARK_TOWER(Sub::snipersDen2Tower, ORC_TOWER_SNIPERS_DEN_2),
    VELTMARK_TOWER(Sub::snipersDenTower, ORC_TOWER_SNIPERS_DEN),
    VELTMARK_TOWER(Sub::templeOfBeholderTower, DEMONS_TOWER_TEMPLE_OF_BEHOLDER),
    VELTMARK_TOWER(Sub::templeOfBlackSunTower, DEMONS_TOWER_TEMPLE_OF_BLACK_SUN),
    VELTMARK_TOWER(Sub::templeOfIfritTower, DEMONS_TOWER_TEMPLE_OF_IFRIT),
    VELTMARK_TOWER(Sub::templeOfInferno2Tower, DEMONS_TOWER_TEMPLE_OF_INFERNO_2),
    VELTMARK_TOWER(Sub::templeOfInfernoTower, DEMONS_TOWER_TEMPLE_OF_INFERNO),
    VELTMARK_TOWER(Sub::templeOfManyEyes2Tower, DEMONS_TOWER_TEMPLE_OF_MANY_EYES_2),
    VELTMARK_TOWER(Sub::templeOfManyEyesTower, DEMONS_TOWER_TEMPLE_OF_MANY_EYES),
    VELTMARK_TOWER(Sub::templeTower, DEMONS_TOWER_TEMPLE),
    VELTMARK_TOWER(Sub::templeTower2, DEMONS_TOWER_TEMPLE_2),
}};
#undef VELTMARK_TOWER

// ---- tips: the title and the paragraphs in the order the page shows them --
struct TipRow {
  std::string_view key;
  Getter name;
  // Five places fit the longest tip, "12". A tip with more paragraphs needs a larger array here,
  // and the other rows may then leave the added place out, since missing elements become null.
  std::array<Getter, 5> paragraphs;  // unused places are null
};
// The keys stand in string order, "10" before "2", though the lookup does not depend on it. Tip
// "12" is the one without a _TEXT accessor: its page starts directly with TXT_1.
constexpr std::array<TipRow, 13> TIPS = {{
    {"1",
     &ITextRes::BASICS_TIPS_NAME_1,
     {&ITextRes::BASICS_TIPS_1_TEXT, &ITextRes::BASICS_TIPS_1_TXT_1, &ITextRes::BASICS_TIPS_1_TXT_2,
      &ITextRes::BASICS_TIPS_1_TXT_3, nullptr}},
    {"10",
     &ITextRes::BASICS_TIPS_NAME_10,
     {&ITextRes::BASICS_TIPS_10_TEXT, &ITextRes::BASICS_TIPS_10_TXT_1, &ITextRes::BASICS_TIPS_10_TXT_2,
      nullptr, nullptr}},
    {"11",
     &ITextRes::BASICS_TIPS_NAME_11,
     {&ITextRes::BASICS_TIPS_11_TEXT, nullptr, nullptr, nullptr, nullptr}},
    {"12",
     &ITextRes::BASICS_TIPS_NAME_12,
     {&ITextRes::BASICS_TIPS_12_TXT_1, &ITextRes::BASICS_TIPS_12_TXT_2, &ITextRes::BASICS_TIPS_12_TXT_3,
      &ITextRes::BASICS_TIPS_12_TXT_4, &ITextRes::BASICS_TIPS_12_TXT_5}},
    {"13",
     &ITextRes::BASICS_TIPS_NAME_13,
     {&ITextRes::BASICS_TIPS_13_TEXT, &ITextRes::BASICS_TIPS_13_TXT_1, &ITextRes::BASICS_TIPS_13_TXT_2,
      nullptr, nullptr}},
    {"2",
     &ITextRes::BASICS_TIPS_NAME_2,
     {&ITextRes::BASICS_TIPS_2_TEXT, &ITextRes::BASICS_TIPS_2_TXT_1, &ITextRes::BASICS_TIPS_2_TXT_2, nullptr,
      nullptr}},
    {"3",
     &ITextRes::BASICS_TIPS_NAME_3,
     {&ITextRes::BASICS_TIPS_3_TEXT, &ITextRes::BASICS_TIPS_3_TXT_1, &ITextRes::BASICS_TIPS_3_TXT_2,
      &ITextRes::BASICS_TIPS_3_TXT_3, nullptr}},
    {"4",
     &ITextRes::BASICS_TIPS_NAME_4,
     {&ITextRes::BASICS_TIPS_4_TEXT, &ITextRes::BASICS_TIPS_4_TXT_1, &ITextRes::BASICS_TIPS_4_TXT_2, nullptr,
      nullptr}},
    {"5",
     &ITextRes::BASICS_TIPS_NAME_5,
     {&ITextRes::BASICS_TIPS_5_TEXT, &ITextRes::BASICS_TIPS_5_TXT_1, &ITextRes::BASICS_TIPS_5_TXT_2, nullptr,
      nullptr}},
    {"6",
     &ITextRes::BASICS_TIPS_NAME_6,
     {&ITextRes::BASICS_TIPS_6_TEXT, &ITextRes::BASICS_TIPS_6_TXT_1, &ITextRes::BASICS_TIPS_6_TXT_2,
      &ITextRes::BASICS_TIPS_6_TXT_3, nullptr}},
    {"7",
     &ITextRes::BASICS_TIPS_NAME_7,
     {&ITextRes::BASICS_TIPS_7_TEXT, &ITextRes::BASICS_TIPS_7_TXT_1, &ITextRes::BASICS_TIPS_7_TXT_2, nullptr,
      nullptr}},
    {"8",
     &ITextRes::BASICS_TIPS_NAME_8,
     {&ITextRes::BASICS_TIPS_8_TEXT, &ITextRes::BASICS_TIPS_8_TXT_1, nullptr, nullptr, nullptr}},
    {"9",
     &ITextRes::BASICS_TIPS_NAME_9,
     {&ITextRes::BASICS_TIPS_9_TEXT, &ITextRes::BASICS_TIPS_9_TXT_1, nullptr, nullptr, nullptr}},
}};

// ---- statistics: caption and unit of measure -------------------------------
struct StatRow {
  std::string_view key;
  Getter name;
  // Null for a statistic shown as a bare number, which getStatMeasure answers with an empty
  // string.
  Getter measure;
};
// The keys repeat the values of the STAT_ constants in the class, so a changed identifier has to
// be changed in both places or its lookup comes back empty.
constexpr std::array<StatRow, 6> STATS = {{
    {"damage", &ITextRes::DAMAGE, nullptr},
    {"durability", &ITextRes::DURABILITY, nullptr},
    {"health", &ITextRes::HEALTH, nullptr},
    {"range", &ITextRes::RANGE, &ITextRes::TILES},
    {"recharge", &ITextRes::RECHARGE, &ITextRes::SECONDS},
    {"speed", &ITextRes::SPEED, nullptr},
}};

// ---- levels -----------------------------------------------------------------
constexpr std::array<Getter, 24> LEVEL_NAMES = {
    &ITextRes::LEVEL_NAME_1,  &ITextRes::LEVEL_NAME_2,  &ITextRes::LEVEL_NAME_3,  &ITextRes::LEVEL_NAME_4,
    &ITextRes::LEVEL_NAME_5,  &ITextRes::LEVEL_NAME_6,  &ITextRes::LEVEL_NAME_7,  &ITextRes::LEVEL_NAME_8,
    &ITextRes::LEVEL_NAME_9,  &ITextRes::LEVEL_NAME_10, &ITextRes::LEVEL_NAME_11, &ITextRes::LEVEL_NAME_12,
    &ITextRes::LEVEL_NAME_13, &ITextRes::LEVEL_NAME_14, &ITextRes::LEVEL_NAME_15, &ITextRes::LEVEL_NAME_16,
    &ITextRes::LEVEL_NAME_17, &ITextRes::LEVEL_NAME_18, &ITextRes::LEVEL_NAME_19, &ITextRes::LEVEL_NAME_20,
    &ITextRes::LEVEL_NAME_21, &ITextRes::LEVEL_NAME_22, &ITextRes::LEVEL_NAME_23, &ITextRes::LEVEL_NAME_24,
};
// Runs parallel to LEVEL_NAMES: the same index must mean the same level in both. levelText accepts
// arrays of exactly 24 getters, so a new level means changing both sizes and that parameter
// together.
constexpr std::array<Getter, 24> LEVEL_DESCRIPTIONS = {
    &ITextRes::LEVEL_DESCR_1,  &ITextRes::LEVEL_DESCR_2,  &ITextRes::LEVEL_DESCR_3,
    &ITextRes::LEVEL_DESCR_4,  &ITextRes::LEVEL_DESCR_5,  &ITextRes::LEVEL_DESCR_6,
    &ITextRes::LEVEL_DESCR_7,  &ITextRes::LEVEL_DESCR_8,  &ITextRes::LEVEL_DESCR_9,
    &ITextRes::LEVEL_DESCR_10, &ITextRes::LEVEL_DESCR_11, &ITextRes::LEVEL_DESCR_12,
    &ITextRes::LEVEL_DESCR_13, &ITextRes::LEVEL_DESCR_14, &ITextRes::LEVEL_DESCR_15,
    &ITextRes::LEVEL_DESCR_16, &ITextRes::LEVEL_DESCR_17, &ITextRes::LEVEL_DESCR_18,
    &ITextRes::LEVEL_DESCR_19, &ITextRes::LEVEL_DESCR_20, &ITextRes::LEVEL_DESCR_21,
    &ITextRes::LEVEL_DESCR_22, &ITextRes::LEVEL_DESCR_23, &ITextRes::LEVEL_DESCR_24,
};
// A fixed literal, not taken from the text object; it marks an index out of range, whereas an
// unknown identifier elsewhere mostly gives an empty string.
const char* const NOT_AVAILABLE = "N/A";

// Shared by names and descriptions, which differ just in the table passed. Index 0 gives the first
// entry and 23 the last; -1 and 24 both give "N/A".
std::string levelText(const std::array<Getter, 24>& table, std::int32_t levelIndex) {
  // The size is cast to a signed type so that a negative index compares as negative. Compared
  // unsigned, -1 would turn into a huge number. The test must also come before the conversion to
  // size_t in the next step.
  if (levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(table.size())) return NOT_AVAILABLE;
  return fetch(table[static_cast<std::size_t>(levelIndex)]);
}

// ---- drops: the items and the grand spells ---------------------------------
struct DropRow {
  // Items use the shared subtype constants as keys, while the three spells are keyed by literals,
  // so a renamed spell identifier has to be followed here by hand.
  std::string_view key;
  Getter name;
  Getter text;
  Getter quote;
};
// Some keys and accessors are named differently: scrollNova reads the SCROLL_OF_THUNDER texts and
// scrollRoots the SCROLL_OF_STASIS texts. Match rows by key when editing, not by the accessor's
// name.
constexpr std::array<DropRow, 9> DROPS = {{
    {"cutOutSpell", &ITextRes::SPELL_GREEN, &ITextRes::SPELL_GREEN_INFO, &ITextRes::SPELL_GREEN_QUOTE},
    {Sub::goldCoin, &ITextRes::ITEM_GOLD_NAME, &ITextRes::ITEM_GOLD_TEXT, &ITextRes::ITEM_GOLD_QUOTE},
    {Sub::manaPotion, &ITextRes::ITEM_MANA_NAME, &ITextRes::ITEM_MANA_TEXT, &ITextRes::ITEM_MANA_QUOTE},
    {"meteorSpell", &ITextRes::SPELL_RED, &ITextRes::SPELL_RED_INFO, &ITextRes::SPELL_RED_QUOTE},
    {Sub::scrollNova, &ITextRes::ITEM_SCROLL_OF_THUNDER_NAME, &ITextRes::ITEM_SCROLL_OF_THUNDER_TEXT,
     &ITextRes::ITEM_SCROLL_OF_THUNDER_QUOTE},
    {Sub::scrollPolymorph, &ITextRes::ITEM_SCROLL_OF_POLYMORPH_NAME, &ITextRes::ITEM_SCROLL_OF_POLYMORPH_TEXT,
     &ITextRes::ITEM_SCROLL_OF_POLYMORPH_QUOTE},
    {Sub::scrollRoots, &ITextRes::ITEM_SCROLL_OF_STASIS_NAME, &ITextRes::ITEM_SCROLL_OF_STASIS_TEXT,
     &ITextRes::ITEM_SCROLL_OF_STASIS_QUOTE},
    {Sub::skull, &ITextRes::ITEM_SKULL_NAME, &ITextRes::ITEM_SKULL_TEXT, &ITextRes::ITEM_SKULL_QUOTE},
    {"terrorSpell", &ITextRes::SPELL_BLUE, &ITextRes::SPELL_BLUE_INFO, &ITextRes::SPELL_BLUE_QUOTE},
}};

// ---- buildings: five texts, the seizure actions and the steps' range --------
struct BuildingRow {
  // The field order is fixed by the macros below, which fill this struct by position: five texts,
  // then five action fields, then lastStep. Nine of the fields have the same type, so swapping two
  // of them would still compile and show the wrong text.
  std::string_view key;
  Getter name;
  Getter text;
  Getter textSeized;
  Getter quote;
  Getter quoteSeized;
  // The first action serves steps below `secondFrom`, the second the rest.
  Getter firstActionName;
  Getter firstActionDesc;
  // Compared with the steps already taken, counted from 0, while lastStep limits a step number
  // counted from 1. For the lighthouse the value 3 means that the second action is offered once
  // three steps are done, that is for step 4.
  std::int32_t secondFrom;
  Getter secondActionName;
  Getter secondActionDesc;
  // The seizure steps a building has, as its statistics list them.
  std::int32_t lastStep;
};
// Yields the first five getters in the order the struct declares them. It fits buildings whose
// seized text is named SEIZED_TEXT_ plus the suffix; the elevator and the supply depot name it
// differently and so list their getters in full.
#define VELTMARK_TEXTS(x)                                                                     \
  &ITextRes::NAME_##x, &ITextRes::TEXT_##x, &ITextRes::SEIZED_TEXT_##x, &ITextRes::QUOTE_##x, \
      &ITextRes::SEIZED_QUOTE_##x
// The null second action is what switches the second branch off in seizeAction; INT_MAX just fills
// the threshold with a value no ordinary step reaches.
#define VELTMARK_ONE_ACTION(a) \
  &ITextRes::ABIL_##a##_NAME, &ITextRes::ABIL_##a##_DESCR, INT_MAX, nullptr, nullptr
// The first action serves the steps below the threshold, the second those from it onwards. For the
// graveyard the threshold is 1, so the first action is offered a single time, at step 0.
#define VELTMARK_TWO_ACTIONS(a, from, b)                                                     \
  &ITextRes::ABIL_##a##_NAME, &ITextRes::ABIL_##a##_DESCR, from, &ITextRes::ABIL_##b##_NAME, \
      &ITextRes::ABIL_##b##_DESCR
// The last number in each row is the highest step that getBuildingSeizeStepsText describes.
// Raising it needs a check of the matching formula in seizeStepLine: at 25 percent a step, a fifth
// step would read "-125%".
constexpr std::array<BuildingRow, 14> BUILDINGS = {{
    {Sub::academy, VELTMARK_TEXTS(ARCANEACADEMY), VELTMARK_ONE_ACTION(SABOTAGE), 4},
    {Sub::castle, VELTMARK_TEXTS(CASTLE), VELTMARK_ONE_ACTION(BLAST_TOWER), 4},
    {Sub::elevator, &ITextRes::NAME_ELEVATOR, &ITextRes::TEXT_ELEVATOR, &ITextRes::SEIZED_ELEVATOR,
     &ITextRes::QUOTE_ELEVATOR, &ITextRes::SEIZED_QUOTE_ELEVATOR, VELTMARK_ONE_ACTION(CUT_THE_ROPE), 3},
    {Sub::fort, VELTMARK_TEXTS(FORT), VELTMARK_ONE_ACTION(EARTHQUAKE), 4},
    {Sub::goldMineBuilding, VELTMARK_TEXTS(GOLDMINE), VELTMARK_ONE_ACTION(SEND_UNDEAD_MINER), 3},
    {Sub::graveyard, VELTMARK_TEXTS(GRAVEYARD),
     VELTMARK_TWO_ACTIONS(INSTALL_CHARGE_GENERATOR, 1, BOOST_GENERATOR), 5},
    {Sub::hiddenVillage, VELTMARK_TEXTS(HIDDENVILLAGE), VELTMARK_ONE_ACTION(SET_FIRE), 4},
    {Sub::lighthouse, VELTMARK_TEXTS(LIGHTHOUSE), VELTMARK_TWO_ACTIONS(BREAK_LAMP, 3, INSTALL_FIRE_LAMP), 6},
    {Sub::manaPoolBuilding, VELTMARK_TEXTS(MANAPOOL), VELTMARK_ONE_ACTION(BUILD_MANA_EXTRACTOR), 3},
    {Sub::sacredStoneBuilding, VELTMARK_TEXTS(SACREDSTONE), VELTMARK_ONE_ACTION(BREAK_STONE), 1},
    {Sub::ship, VELTMARK_TEXTS(SHIP), VELTMARK_ONE_ACTION(BLAST_POWDER_KEG), 4},
    {Sub::supplyDepot, &ITextRes::NAME_SUPPLY_DEPOT, &ITextRes::TEXT_SUPPLY_DEPOT,
     &ITextRes::SEIZED_SUPPLY_DEPOT, &ITextRes::QUOTE_SUPPLY_DEPOT, &ITextRes::SEIZED_QUOTE_SUPPLY_DEPOT,
     VELTMARK_TWO_ACTIONS(FRIGHTEN_THE_STAFF, 3, SEND_GOBLIN_LOOTER), 6},
    {Sub::tavern, VELTMARK_TEXTS(TAVERN), VELTMARK_TWO_ACTIONS(STEAL_ALE, 3, IT_OVERLORD_THREAT), 6},
    {Sub::town, VELTMARK_TEXTS(TOWN), VELTMARK_ONE_ACTION(CURSE_QUARTER), 4},
}};
#undef VELTMARK_TEXTS
#undef VELTMARK_ONE_ACTION
#undef VELTMARK_TWO_ACTIONS

// The caller names a field of the row by pointer to member, which lets five public lookups share
// one search. Applying it to the row gives a getter, and fetch then calls that getter.
std::string buildingText(const std::string& buildingId, Getter BuildingRow::*field) {
  const BuildingRow* row = findRow(BUILDINGS, buildingId);
  return row ? fetch(row->*field) : std::string();
}

// The flag picks the action's name when true and its description when false. A step below the
// threshold, negative ones included, gives the first action. lastStep plays no part here, so steps
// past the end keep answering with the action of the last range.
std::string seizeAction(const std::string& buildingId, std::int32_t seizeStep, bool name) {
  const BuildingRow* row = findRow(BUILDINGS, buildingId);
  if (!row) return {};
  // The pointer is tested first, so a building with one action stays with it whatever the step.
  if (row->secondActionName && seizeStep >= row->secondFrom)
    return fetch(name ? row->secondActionName : row->secondActionDesc);
  return fetch(name ? row->firstActionName : row->firstActionDesc);
}

// The minus sign is part of the text, so percent must be passed as a positive number. With 75 and
// "100" the line reads "-75% of attackers. +100 gold".
std::string attackersLine(std::int32_t percent, const char* gold) {
  return "-" + std::to_string(percent) + "% of attackers. +" + gold + " gold";
}

// The effect of step s (within the building's range) of the building `key`.
std::string seizeStepLine(std::string_view key, std::int32_t s) {
  // Four equal steps: step 1 gives 25 percent and step 4 the full 100, which agrees with the
  // lastStep of 4 in these rows. The same holds for the castle and the town, which differ in the
  // gold alone.
  if (key == Sub::academy || key == Sub::fort || key == Sub::hiddenVillage || key == Sub::ship)
    return attackersLine(25 * s, "100");
  if (key == Sub::castle) return attackersLine(25 * s, "200");
  if (key == Sub::town) return attackersLine(25 * s, "150");
  // A third of the crew per step; the last step takes them all.
  if (key == Sub::elevator) return attackersLine(s == 3 ? 100 : 33 * s, "100");
  // The step number is itself the amount, so steps 1 to 3 read +1 to +3, and likewise for the mana
  // pool.
  if (key == Sub::goldMineBuilding) return "+" + std::to_string(s) + " gold";
  if (key == Sub::manaPoolBuilding) return "+" + std::to_string(s) + " mana";
  // Step 1 reads 3 charges and step 5, the last, reads 7.
  if (key == Sub::graveyard) return std::to_string(s + 2) + " max. charges";
  // Lamps and drinks go first, new ones come from the step after the last.
  if (key == Sub::lighthouse)
    return s < 4 ? std::to_string(3 - s) + " haste ray(s)" : std::to_string(s - 3) + " scorching ray(s)";
  // Counts down and then up, just as for the lighthouse: steps 1, 2 and 3 leave 2, 1 and 0 drinks,
  // and steps 4, 5 and 6 give 1, 2 and 3 bottles. The change after step 3 matches the threshold of
  // 3 in the building's row, so the two must move together.
  if (key == Sub::tavern)
    return s < 4 ? std::to_string(3 - s) + " refreshing drink(s)"
                 : std::to_string(s - 3) + " empty bottle(s)";
  if (key == Sub::sacredStoneBuilding) return "Sacred Stone is removed";
  // Three phases over six steps: steps 1 and 2 show fire rates 4 and 5, step 3 stops the barrels,
  // and steps 4 to 6 show +1 to +3 mana. The second action starts after three steps, which is
  // where the mana lines begin.
  if (key == Sub::supplyDepot) {
    if (s < 3) return "Fire rate: " + std::to_string(s + 3);
    if (s == 3) return "Stop throwing the barrels";
    return "+" + std::to_string(s - 3) + " mana";
  }
  // Reached by a key without a branch above. The 14 rows of BUILDINGS each have one, so a new
  // building needs a branch here or its steps show an empty line.
  return {};
}

// ---- abilities: display names and units of measure -----------------------
struct AbilityNameRow {
  std::string_view key;
  // Must not be null, because getAbilityName builds a string from it without a test.
  const char* name;
};
// The names cannot be derived by splitting the key: "ChargedWater" shows as "Water Transformation"
// and "TidesOfThunder" as "Thunder Transformation". "Charge" and "Charges" are separate keys. Keep
// the size equal to the row count, since a spare row would carry an empty key and a null name.
constexpr std::array<AbilityNameRow, 41> ABILITY_NAMES = {{
    {"AntiMagic", "Anti-Magic"},
    {"AreaDamage", "Area Damage"},
    {"Armor", "Armor"},
    {"CallTemplars", "Call Templars"},
    {"CallToArms", "Call to Arms"},
    {"Chaining", "Chaining"},
    {"Charge", "Charge"},
    {"ChargedWater", "Water Transformation"},
    {"Charges", "Charges"},
    {"Consecration", "Consecration"},
    {"ContinuousFire", "Continuous Fire"},
    {"CriticalHit", "Critical Hit"},
    {"Discharge", "Discharge"},
    {"EggDelivery", "Egg Delivery"},
    {"EmeraldStorm", "Emerald Storm"},
    {"ExplosiveScraps", "Explosive Scraps"},
    {"Fearless", "Fearless"},
    {"FinalRush", "Final Rush"},
    {"Flying", "Flying"},
    {"Frightening", "Frightening"},
    {"FrostyOrb", "Frosty Orb"},
    {"GoldIncome", "Gold Income"},
    {"Heal", "Heal"},
    {"IcyOrb", "Icy Orb"},
    {"InvigoratingSong", "Invigorating Song"},
    {"ManaIncome", "Mana Income"},
    {"MassMagicArmor", "Mass Magic Armor"},
    {"Mobilization", "Mobilization"},
    {"Multiocular", "Multiocular"},
    {"Regeneration", "Regeneration"},
    {"SOS", "S.O.S."},
    {"Sanctuary", "Sanctuary"},
    {"Shrapnel", "Shrapnel"},
    {"SmokeBomb", "Smoke Bomb"},
    {"SplashDamage", "Splash Damage"},
    {"Sprint", "Sprint"},
    {"Stun", "Stun"},
    {"SummonDendroid", "Summon Dendroid"},
    {"TeleportEnginers", "Teleport Enginers"},
    {"TidesOfThunder", "Thunder Transformation"},
    {"Vanish", "Vanish"},
}};

// A kind is stored instead of a getter because the percent sign is a literal written without a
// blank, while the other two units are words from the text object.
enum class Measure { PERCENT, SECONDS, TILES };
struct AbilityMeasureRow {
  std::string_view key;
  Measure measure;
};
// Lists just the abilities whose value has a unit; for others, such as "Armor", getAbilityMeasure
// gives an empty string.
constexpr std::array<AbilityMeasureRow, 12> ABILITY_MEASURES = {{
    {"CriticalHit", Measure::PERCENT},
    {"FinalRush", Measure::PERCENT},
    {"Frightening", Measure::PERCENT},
    {"FrostyOrb", Measure::SECONDS},
    {"IcyOrb", Measure::SECONDS},
    {"InvigoratingSong", Measure::SECONDS},
    {"SOS", Measure::PERCENT},
    {"SmokeBomb", Measure::SECONDS},
    {"SplashDamage", Measure::TILES},
    {"Sprint", Measure::SECONDS},
    {"Stun", Measure::PERCENT},
    {"Vanish", Measure::SECONDS},
}};

}  // namespace

// Goes through english() instead of the start-up reference, so it also works before that reference
// has been initialised.
const ITextRes& TextRes::instance() { return english(); }

std::string TextRes::getUnitName(const std::string& unitId) {
  const UnitRow* row = findRow(UNITS, unitId);
  return row ? fetch(row->name) : std::string();
}

// An unknown identifier and a known minion both give an empty string, so the result cannot tell a
// caller whether the unit exists.
std::string TextRes::getUnitText(const std::string& unitId) {
  const UnitRow* row = findRow(UNITS, unitId);
  return row ? fetch(row->descr) : std::string();
}

std::string TextRes::getUnitQuote(const std::string& unitId) {
  const UnitRow* row = findRow(UNITS, unitId);
  return row ? fetch(row->quote) : std::string();
}

// The tests run from the slowest band upwards, and each relies on the earlier ones having failed.
// A speed of 1.5 fails the first two and is average; 3 is still fast and 3.1 very fast. Zero and
// negative speeds land in the slowest band.
std::string TextRes::getSpeedText(double speed) {
  // Each bound belongs to the lower band; NaN passes every test and is fast.
  if (speed <= 0.5) return instance().SPEED_VSLOW();
  if (speed <= 1) return instance().SPEED_SLOW();
  if (speed <= 2) return instance().SPEED_AVERAGE();
  if (speed <= 3) return instance().SPEED_FAST();
  return instance().SPEED_VFAST();
}

// Unlike the text and the quote, the name of an unknown tower is empty and not the identifier.
std::string TextRes::getTowerName(const std::string& towerId) {
  const TowerRow* row = findRow(TOWERS, towerId);
  return row ? fetch(row->name) : std::string();
}

std::string TextRes::getTowerText(const std::string& towerId) {
  const TowerRow* row = findRow(TOWERS, towerId);
  return row ? fetch(row->text) : towerId;
}

// The quote is the row's second text, the _TEXT2 accessor. An unknown identifier comes back
// unchanged, so a non-empty result does not prove that the tower exists.
std::string TextRes::getTowerQuote(const std::string& towerId) {
  const TowerRow* row = findRow(TOWERS, towerId);
  return row ? fetch(row->text2) : towerId;
}

std::string TextRes::getTipName(const std::string& tipId) {
  const TipRow* row = findRow(TIPS, tipId);
  return row ? fetch(row->name) : std::string();
}

// Null places are skipped instead of being passed to fetch, which would add blank paragraphs. Tip
// "11" thus gives one entry, "8" two and "12" five, in table order.
std::vector<std::string> TextRes::getTipTexts(const std::string& tipId) {
  std::vector<std::string> paragraphs;
  if (const TipRow* row = findRow(TIPS, tipId)) {
    for (Getter getter : row->paragraphs)
      if (getter) paragraphs.push_back(fetch(getter));
  }
  return paragraphs;
}

std::string TextRes::getStatName(const std::string& statId) {
  const StatRow* row = findRow(STATS, statId);
  return row ? fetch(row->name) : std::string();
}

// Gives the bare word without a leading blank, whereas getAbilityMeasure puts one in front; a
// caller joining value and unit has to allow for that.
std::string TextRes::getStatMeasure(const std::string& statId) {
  const StatRow* row = findRow(STATS, statId);
  return row ? fetch(row->measure) : std::string();
}

std::string TextRes::getLevelName(std::int32_t levelIndex) { return levelText(LEVEL_NAMES, levelIndex); }

std::string TextRes::getLevelDescription(std::int32_t levelIndex) {
  return levelText(LEVEL_DESCRIPTIONS, levelIndex);
}

// Items and spells go through the same table, so a caller need not know which kind the identifier
// names.
std::string TextRes::getDropName(const std::string& dropId) {
  const DropRow* row = findRow(DROPS, dropId);
  return row ? fetch(row->name) : std::string();
}

std::string TextRes::getDropText(const std::string& dropId) {
  const DropRow* row = findRow(DROPS, dropId);
  return row ? fetch(row->text) : std::string();
}

std::string TextRes::getDropQuote(const std::string& dropId) {
  const DropRow* row = findRow(DROPS, dropId);
  return row ? fetch(row->quote) : std::string();
}

std::string TextRes::getBuildingName(const std::string& buildingId) {
  return buildingText(buildingId, &BuildingRow::name);
}

std::string TextRes::getBuildingText(const std::string& buildingId) {
  return buildingText(buildingId, &BuildingRow::text);
}

std::string TextRes::getBuildingTextSeized(const std::string& buildingId) {
  return buildingText(buildingId, &BuildingRow::textSeized);
}

std::string TextRes::getBuildingQuote(const std::string& buildingId) {
  return buildingText(buildingId, &BuildingRow::quote);
}

std::string TextRes::getBuildingQuoteSeized(const std::string& buildingId) {
  return buildingText(buildingId, &BuildingRow::quoteSeized);
}

// The step is the number already taken: for the tavern, 0 to 2 give the STEAL_ALE name and 3
// onwards the IT_OVERLORD_THREAT name.
std::string TextRes::getBuildingSiezeName(const std::string& buildingId, std::int32_t seizeStep) {
  return seizeAction(buildingId, seizeStep, true);
}

std::string TextRes::getBuildingSeizeDesc(const std::string& buildingId, std::int32_t seizeStep) {
  return seizeAction(buildingId, seizeStep, false);
}

// The identifier is checked before the step, so an unknown building with step 7 gives "ability
// number 7", and even a negative step is echoed. For the graveyard, step 5 gives "7 max. charges"
// and step 6 an empty string.
std::string TextRes::getBuildingSeizeStepsText(const std::string& buildingId, std::int32_t step) {
  const BuildingRow* row = findRow(BUILDINGS, buildingId);
  if (!row) return "ability number " + std::to_string(step);
  // Steps are counted from 1; a step the building does not have has no effect
  // to show (and the formulas would read "--25%" or a fourth third).
  if (step < 1 || step > row->lastStep) return {};
  // seizeStepLine has no range check of its own and relies on the one just made.
  return seizeStepLine(row->key, step);
}

std::string TextRes::getAbilityName(const std::string& abilityId) {
  const AbilityNameRow* row = findRow(ABILITY_NAMES, abilityId);
  return row ? std::string(row->name) : std::string();
}

std::string TextRes::getAbilityMeasure(const std::string& abilityId) {
  const AbilityMeasureRow* row = findRow(ABILITY_MEASURES, abilityId);
  if (!row) return {};
  // Without a default case, compilers that check enum switches can warn when a new unit is added
  // but not handled; the return after the switch covers a value outside the enumerators.
  switch (row->measure) {
    case Measure::PERCENT:
      return "%";
    case Measure::SECONDS:
      return " " + instance().SECONDS();
    case Measure::TILES:
      return " " + instance().TILES();
  }
  return {};
}

namespace {

// Does the work of findRow for rows whose key field is called badge, a name that template does not
// accept. The loop variable must stay a reference, or the returned address would belong to a local
// copy.
const HiddenBadgeText* findHiddenBadge(const std::string& badgeId) {
  for (const HiddenBadgeText& row : HIDDEN_BADGE_TEXTS)
    if (row.badge == badgeId) return &row;
  return nullptr;
}

}  // namespace

std::string TextRes::getHiddenBadgeName(const std::string& badgeId) {
  const HiddenBadgeText* row = findHiddenBadge(badgeId);
  return row ? std::string(row->name) : std::string();
}

// Copies the text out of the badge table directly, without going through a getter or the text
// object.
std::string TextRes::getHiddenBadgeDescription(const std::string& badgeId) {
  const HiddenBadgeText* row = findHiddenBadge(badgeId);
  return row ? std::string(row->description) : std::string();
}

}  // namespace text
