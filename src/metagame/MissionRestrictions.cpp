/*
 * Works out which identifiers are locked at a point of the campaign and which windows and letters
 * are due there. An update turns the caller's mission and wave indexes into numbers counted from
 * 1, rebuilds the lock list from the opening table and the restriction table, then sends the
 * messages for that point and last the update signal. Availability is read from that list, while
 * the search for the next opening asks the same rules about later points without touching it. The
 * saved mission and wave link the two, so an update must come before either question means
 * anything.
 */
#include "metagame/MissionRestrictions.h"
#include "ids/ACTOR_SUBTYPE_ID.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace metagame {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

// The campaign point from which an identifier is available: mission number
// and wave number (0: from the mission's start).
struct Opening {
  std::string_view id;
  std::int32_t mission;
  std::int32_t wave;
};

// The stated size must match the rows: too few rows would compile and leave blank ones at the end.
// Row order does not affect what is locked, and an identifier without a row is not held back by
// this table.
constexpr std::array<Opening, 57> OPENING_TABLE = {{
    {Sub::town, 3, 0},
    {Sub::castle, 6, 0},
    {Sub::hiddenVillage, 9, 0},
    {Sub::goldMineBuilding, 2, 0},
    {Sub::manaPoolBuilding, 3, 0},
    {Sub::tavern, 4, 0},
    {Sub::graveyard, 5, 0},
    {Sub::academy, 13, 0},
    {Sub::sacredStoneBuilding, 16, 0},
    {Sub::fort, 17, 0},
    {Sub::ship, 19, 0},
    {Sub::lighthouse, 20, 0},
    {Sub::peasant, 1, 1},
    {Sub::guard, 1, 4},
    {Sub::rogue, 2, 4},
    {Sub::knight, 2, 6},
    {Sub::valkyrie, 3, 6},
    {Sub::bard, 4, 6},
    {Sub::monk, 4, 11},
    {Sub::paladin, 6, 7},
    {Sub::kiteDruid, 7, 5},
    {Sub::ninja, 8, 9},
    {Sub::dendrologist, 8, 12},
    {Sub::wizard, 10, 7},
    {Sub::engineer, 13, 8},
    {Sub::ironGuard, 14, 15},
    {Sub::blacksmith, 1, 5},
    {Sub::masterThief, 2, 10},
    {Sub::templar, 5, 10},
    {Sub::eagleDruid, 7, 15},
    {Sub::thunderElemental, 10, 15},
    {Sub::waterElemental, 11, 15},
    {Sub::general, 3, 15},
    {Sub::highPriest, 6, 25},
    {Sub::archDruid, 9, 25},
    {Sub::archmage, 12, 25},
    {Sub::king, 15, 35},
    {Sub::barbarian, 16, 1},
    {Sub::amazon, 16, 5},
    {Sub::priestess, 17, 6},
    {Sub::berserk, 17, 10},
    {Sub::queen, 18, 30},
    {Sub::pirate, 19, 1},
    {Sub::smuggler, 19, 10},
    {Sub::diver, 19, 6},
    {Sub::cook, 20, 8},
    {Sub::flagship, 21, 25},
    {Sub::elevator, 22, 0},
    {Sub::dwarfMiner, 22, 1},
    {Sub::dwarfSapper, 22, 3},
    {Sub::dwarfEngineer, 22, 5},
    {Sub::dwarfDrillMaster, 22, 10},
    {Sub::supplyDepot, 23, 0},
    {Sub::dwarfSoldier, 23, 6},
    {Sub::dwarfCommander, 23, 10},
    {Sub::dwarfSupplier, 23, 11},
    {Sub::theDwarfKings, 24, 25},
}};

constexpr std::int32_t ANY_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t ANY_HIGH = std::numeric_limits<std::int32_t>::max();

// What a mission locks besides the opening table, while its wave number w
// lies in [fromWave, belowWave): an identifier, or (id empty) the tower
// upgrade tiers from `tier` upward.
struct Restriction {
  std::int32_t mission;
  std::string_view id;
  // Read only when id is empty. Tier 4 locks tiers 4 and 5; a value below 1 counts as 1.
  std::int32_t tier;
  std::int32_t fromWave;
  std::int32_t belowWave;
};

// A row holds for its own mission only, so an identifier kept back over several missions needs a
// row in each, as scrollPolymorph has in missions 1 to 5.
constexpr std::array<Restriction, 44> RESTRICTION_TABLE = {{
    {1, "cutOutSpell", 0, ANY_LOW, ANY_HIGH},
    {1, "terrorSpell", 0, ANY_LOW, ANY_HIGH},
    {1, Sub::scrollPolymorph, 0, ANY_LOW, ANY_HIGH},
    {1, Sub::scrollRoots, 0, ANY_LOW, ANY_HIGH},
    {1, Sub::scrollNova, 0, ANY_LOW, ANY_HIGH},
    {1, "", 1, ANY_LOW, 0},
    {1, "", 3, 0, ANY_HIGH},
    {1, Sub::goldCoin, 0, ANY_LOW, 1},
    {1, "meteorSpell", 0, ANY_LOW, 5},
    {1, Sub::manaPotion, 0, ANY_LOW, 5},
    {1, Sub::skull, 0, ANY_LOW, ANY_HIGH},
    {2, "terrorSpell", 0, ANY_LOW, ANY_HIGH},
    {2, "", 4, ANY_LOW, ANY_HIGH},
    {2, Sub::ballistaDenTower, 0, ANY_LOW, ANY_HIGH},
    {2, Sub::dreadfulCryptTower, 0, ANY_LOW, ANY_HIGH},
    {2, Sub::templeOfInfernoTower, 0, ANY_LOW, ANY_HIGH},
    {2, Sub::scrollPolymorph, 0, ANY_LOW, ANY_HIGH},
    {2, Sub::scrollRoots, 0, ANY_LOW, ANY_HIGH},
    {2, Sub::scrollNova, 0, ANY_LOW, ANY_HIGH},
    {3, "terrorSpell", 0, ANY_LOW, ANY_HIGH},
    {3, "", 4, ANY_LOW, ANY_HIGH},
    {3, Sub::scrollPolymorph, 0, ANY_LOW, ANY_HIGH},
    {3, Sub::scrollNova, 0, ANY_LOW, ANY_HIGH},
    {3, Sub::scrollRoots, 0, ANY_LOW, 3},
    {4, "", 5, ANY_LOW, ANY_HIGH},
    {4, Sub::scrollPolymorph, 0, ANY_LOW, ANY_HIGH},
    {4, Sub::scrollNova, 0, ANY_LOW, ANY_HIGH},
    {4, "terrorSpell", 0, ANY_LOW, 2},
    {5, "", 5, ANY_LOW, ANY_HIGH},
    {5, Sub::scrollNova, 0, ANY_LOW, ANY_HIGH},
    {5, Sub::scrollPolymorph, 0, ANY_LOW, 2},
    {6, Sub::bunkerDenTower, 0, ANY_LOW, ANY_HIGH},
    {6, Sub::catapultDenTower, 0, ANY_LOW, ANY_HIGH},
    {6, Sub::iceCryptTower, 0, ANY_LOW, ANY_HIGH},
    {6, Sub::cryptOfSplittingSoulsTower, 0, ANY_LOW, ANY_HIGH},
    {6, Sub::templeOfBeholderTower, 0, ANY_LOW, ANY_HIGH},
    {6, Sub::templeOfBlackSunTower, 0, ANY_LOW, ANY_HIGH},
    {6, Sub::scrollNova, 0, ANY_LOW, 2},
    {7, Sub::iceCryptTower, 0, ANY_LOW, ANY_HIGH},
    {7, Sub::cryptOfSplittingSoulsTower, 0, ANY_LOW, ANY_HIGH},
    {7, Sub::templeOfBeholderTower, 0, ANY_LOW, ANY_HIGH},
    {7, Sub::templeOfBlackSunTower, 0, ANY_LOW, ANY_HIGH},
    {8, Sub::templeOfBeholderTower, 0, ANY_LOW, ANY_HIGH},
    {8, Sub::templeOfBlackSunTower, 0, ANY_LOW, ANY_HIGH},
}};

// The towers of each upgrade tier, tier 1 first.
constexpr std::array<std::array<std::string_view, 9>, 5> TOWER_TIERS = {{
    {Sub::denTower, Sub::cryptTower, Sub::templeTower},
    {Sub::denTower2, Sub::cryptTower2, Sub::templeTower2},
    {Sub::snipersDenTower, Sub::ballistaDenTower, Sub::chillingCryptTower, Sub::dreadfulCryptTower,
     Sub::templeOfManyEyesTower, Sub::templeOfInfernoTower},
    {Sub::snipersDen2Tower, Sub::ballistaDen2Tower, Sub::chillingCrypt2Tower, Sub::dreadfulCrypt2Tower,
     Sub::templeOfManyEyes2Tower, Sub::templeOfInferno2Tower},
    {Sub::bunkerDenTower, Sub::catapultDenTower, Sub::rocketDenTower, Sub::iceCryptTower,
     Sub::energyCryptTower, Sub::cryptOfSplittingSoulsTower, Sub::templeOfBeholderTower,
     Sub::templeOfIfritTower, Sub::templeOfBlackSunTower},
}};

enum class MessageKind { WINDOW, LETTER };

// The campaign's windows and letters: mission number, wave mark, kind and
// encyclopedia entry code, in the order they are shown within a mark.
struct Message {
  std::int32_t mission;
  // Whole marks belong to the wave number itself, halves to the moment that wave is finished: 2.5
  // is the end of wave 2.
  double mark;
  MessageKind kind;
  std::string_view code;
};

constexpr MessageKind W = MessageKind::WINDOW;
constexpr MessageKind L = MessageKind::LETTER;

constexpr std::array<Message, 78> MESSAGE_TABLE = {{
    {1, 0, W, "aa1"},    {1, 0, W, "ab0"},     {1, 1, L, "ca1"},    {1, 2.5, W, "aa2"}, {1, 4, L, "ca2"},
    {1, 5, W, "aa3"},    {1, 5, L, "ea3"},     {1, 5, L, "cb1"},    {2, 0, W, "aa4"},   {2, 1.5, W, "aa6"},
    {2, 1.5, L, "db1"},  {2, 2.5, W, "aa5"},   {2, 4, L, "ca3"},    {2, 4.5, W, "ab1"}, {2, 6, L, "ca4"},
    {2, 10, L, "cb2"},   {3, 0, L, "db2"},     {3, 0, L, "da1"},    {3, 2, W, "ab2"},   {3, 6, W, "aa8"},
    {3, 6, L, "ca5"},    {3, 10.5, W, "aa13"}, {3, 15, W, "aa9"},   {3, 15, W, "cc1"},  {4, 0, W, "dc1"},
    {4, 2, W, "ea2"},    {4, 6, L, "ca6"},     {4, 11, L, "ca7"},   {5, 0, W, "dc2"},   {5, 10, L, "cb3"},
    {6, 0, W, "da2"},    {6, 0, W, "ab4"},     {6, 7, L, "ca8"},    {6, 25, W, "cc2"},  {7, 0, W, "ba7"},
    {7, 0, W, "ba9"},    {7, 5, L, "ca9"},     {7, 15, L, "cb4"},   {8, 0, W, "bb7"},   {8, 0, W, "bb9"},
    {8, 9, L, "ca10"},   {8, 12, L, "ca11"},   {9, 0, W, "bc7"},    {9, 0, W, "bc9"},   {9, 0, L, "da3"},
    {9, 25, W, "cc3"},   {10, 7, L, "ca12"},   {10, 15, L, "cb5"},  {11, 15, L, "cb6"}, {12, 25, W, "cc4"},
    {13, 0, L, "da4"},   {13, 8, L, "ca13"},   {14, 15, L, "cb7"},  {15, 35, W, "cc5"}, {16, 0, W, "dc3"},
    {16, 1, L, "ca14"},  {16, 5, L, "ca15"},   {17, 0, W, "da5"},   {17, 6, L, "ca16"}, {17, 10, L, "cb8"},
    {18, 30, W, "cc6"},  {19, 0, W, "da6"},    {19, 1, L, "ca17"},  {19, 6, L, "ca18"}, {19, 10, L, "cb9"},
    {20, 0, W, "dc4"},   {20, 8, L, "ca19"},   {21, 25, W, "cc7"},  {22, 0, L, "da7"},  {22, 1, L, "ca20"},
    {22, 3, L, "ca21"},  {22, 5, L, "ca22"},   {22, 10, L, "cb10"}, {23, 0, L, "dc5"},  {23, 6, L, "ca23"},
    {23, 10, L, "cb11"}, {23, 11, L, "ca24"},  {24, 25, L, "cc8"},
}};

// index + 1 without overflow at the top of the range.
std::int32_t nextNumber(std::int32_t index) {
  return index == std::numeric_limits<std::int32_t>::max() ? index : index + 1;
}

// The last mission of the campaign and the waves looked through for an
// opening within one mission.
constexpr std::int32_t LAST_MISSION = 24;
// Must stay above the largest wave number in the tables, now 35, or an opening late in the current
// mission would be missed.
constexpr std::int32_t WAVES_LOOKED_AHEAD = 100;

// Gives the tier counted from 1, so ballistaDenTower gives 3, and 0 for an identifier that is no
// tower.
std::int32_t towerTierOf(std::string_view id) {
  for (std::size_t tier = 0; tier < TOWER_TIERS.size(); ++tier) {
    const auto& ids = TOWER_TIERS[tier];
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return static_cast<std::int32_t>(tier) + 1;
  }
  return 0;
}

// The lock rules of an update at (m, w), asked for one identifier.
bool lockedAt(std::string_view id, std::int32_t m, std::int32_t w) {
  // The same test as createLock, but against the point passed in instead of the saved one. The two
  // must change together, or findOpening would promise points at which an update still locks the
  // identifier.
  for (const Opening& row : OPENING_TABLE)
    if (row.id == id && (m < row.mission || (m == row.mission && w < row.wave))) return true;
  const std::int32_t tier = towerTierOf(id);
  for (const Restriction& row : RESTRICTION_TABLE) {
    if (row.mission != m || w < row.fromWave || w >= row.belowWave) continue;
    // A row without an id locks by tier, with the same lower bound of 1 as addLockTowerUpgrades:
    // iceCryptTower is tier 5, so the tier 5 row of mission 4 locks it. Identifiers that are no
    // towers have tier 0 and pass such rows.
    if (row.id.empty() ? tier > 0 && tier >= std::max(row.tier, 1) : row.id == id) return true;
  }
  return false;
}

}  // namespace

std::optional<MissionRestrictions::OpenPoint> MissionRestrictions::findOpening(const std::string& id) const {
  // An empty result stands both for "already available" and for "no opening found";
  // checkIDAvailable tells the two apart.
  if (checkIDAvailable(id)) return std::nullopt;
  const std::int32_t m = __saveCurMission;
  // The current wave is known to be locked, so the search starts one later. For meteorSpell in
  // mission 1 at wave 1, waves 2 to 4 are still locked and the result is mission 1, wave 5.
  for (std::int32_t w = __saveCurWave + 1; w <= __saveCurWave + WAVES_LOOKED_AHEAD; ++w)
    if (!lockedAt(id, m, w)) return OpenPoint{m, w};
  // Later missions are tested at wave 0, their start: castle asked for in mission 4 is still
  // locked in 5 and gives mission 6, wave 0.
  for (std::int32_t later = m + 1; later <= LAST_MISSION; ++later)
    if (!lockedAt(id, later, 0)) return OpenPoint{later, 0};
  return std::nullopt;
}

void MissionRestrictions::updateRestrictions(std::int32_t mission, std::int32_t wave, std::int32_t flag) {
  // Starting from an empty list lets an update also go back to an earlier point, where identifiers
  // become locked again.
  m_lockList = {};
  const std::int32_t m = nextNumber(mission);
  // A wave index of -1 becomes wave 0, the mission's start, which is where the messages marked 0
  // are due.
  const std::int32_t w = nextNumber(wave);
  // Has to run first, because it saves the point that createLock compares with. The messages come
  // after both lock steps, so whoever receives them finds the lock list complete.
  makeManualLock(m, w, flag);
  makeRestrictions(m, w, flag);
  makeMessages(m, w, flag);
  // Listeners get the caller's own indexes, not the numbers raised by one that the message signals
  // carry.
  signalupdateRestrictions.dispatch(mission, wave);
}

bool MissionRestrictions::checkIDAvailable(const std::string& id) const {
  // Only exact names in the list count as locked, so an identifier that no table mentions is
  // available.
  return std::find(m_lockList.begin(), m_lockList.end(), id) == m_lockList.end();
}

void MissionRestrictions::makeManualLock(std::int32_t m, std::int32_t w, std::int32_t /*flag*/) {
  __saveCurMission = m;
  __saveCurWave = w;
  for (const Opening& row : OPENING_TABLE) createLock(std::string(row.id), row.mission, row.wave);
}

void MissionRestrictions::makeRestrictions(std::int32_t m, std::int32_t w, std::int32_t /*flag*/) {
  for (const Restriction& row : RESTRICTION_TABLE) {
    // The wave range includes its start and excludes its end: meteorSpell, with an end of 5 in
    // mission 1, is locked at wave 4 and free at wave 5. lockedAt repeats this test and has to
    // stay in step with it.
    if (row.mission != m || w < row.fromWave || w >= row.belowWave) continue;
    if (row.id.empty()) {
      addLockTowerUpgrades(m_lockList, row.tier);
    } else {
      m_lockList.emplace_back(row.id);
    }
  }
}

void MissionRestrictions::makeMessages(std::int32_t m, std::int32_t w, std::int32_t flag) {
  // With FINISH_WAVE, wave 2 gives the mark 2.5, which in mission 1 shows the window "aa2"; any
  // other flag gives 2. Only this step uses the flag.
  const double mark = flag == FINISH_WAVE ? w + 0.5 : static_cast<double>(w);
  for (const Message& row : MESSAGE_TABLE) {
    // Comparing doubles for equality works here because whole and half numbers of this size are
    // stored exactly. A mark such as 2.3 in the table would never match. Nothing records what was
    // shown, so repeating an update sends its messages again.
    if (row.mission != m || row.mark != mark) continue;
    if (row.kind == MessageKind::WINDOW) {
      signalShowWindow.dispatch(m, mark, std::string(row.code));
    } else {
      signalShowLetter.dispatch(m, mark, std::string(row.code));
    }
  }
}

void MissionRestrictions::createLock(const std::string& id, std::int32_t mission, std::int32_t wave) {
  // The mission decides first, and the wave counts only within the same mission. Knight opens at
  // mission 2, wave 6: it is locked at wave 5 of mission 2, but free at wave 0 of mission 3.
  if (__saveCurMission < mission || (__saveCurMission == mission && __saveCurWave < wave))
    m_lockList.push_back(id);
}

void MissionRestrictions::addLockTowerUpgrades(std::vector<std::string>& list, std::int32_t tier) {
  const auto tiers = static_cast<std::int32_t>(TOWER_TIERS.size());
  // Goes from the top tier down to the given one. The bound of 1 keeps the index t - 1 from
  // falling below zero, and a tier above the last adds nothing. Tier 4 adds the nine towers of
  // tier 5, then the six of tier 4.
  for (std::int32_t t = tiers; t >= std::max(tier, 1); --t) {
    // Tiers with fewer than nine towers are filled up with empty names, which must not get into
    // the lock list.
    for (const std::string_view id : TOWER_TIERS[static_cast<std::size_t>(t - 1)])
      if (!id.empty()) list.emplace_back(id);
  }
}

void MissionRestrictions::customDispose() {
  // Listeners are dropped before the base class disposes itself, so a later dispatch reaches none
  // of them.
  signalShowWindow.removeAllSlots();
  signalShowLetter.removeAllSlots();
  signalupdateRestrictions.removeAllSlots();
  VltBaseObject::customDispose();
}

}  // namespace metagame
