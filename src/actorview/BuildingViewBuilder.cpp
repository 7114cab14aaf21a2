/*
 * Translates a building's sub-name into its picture, its seize effect and its capture icon number.
 * A sub-name is a kind, optionally followed by a level number; levelOf splits the two, and artOf
 * uses the level to pick from a constant table. The effect lookup is stricter and accepts only the
 * bare kind. Nothing here keeps state: the tables hold addresses of the id strings, which are read
 * only when a lookup runs, and names that match nothing end in an empty id, a null view or icon 1.
 */
#include "actorview/BuildingViewBuilder.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ICON_ID.h"
#include "ids/IMG_ID.h"

namespace actorview {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using ids::IMG_ID;

// In this array and those below, entry 0 is the art of level 2, so a kind with four entries
// reaches level 5. The order is the level order and must not be changed.
constexpr std::array<const std::string*, 4> ACADEMY{&IMG_ID::BuildingAcademy2, &IMG_ID::BuildingAcademy3,
                                                    &IMG_ID::BuildingAcademy4, &IMG_ID::BuildingAcademy5};
constexpr std::array<const std::string*, 4> CASTLE{&IMG_ID::BuildingCastle2, &IMG_ID::BuildingCastle3,
                                                   &IMG_ID::BuildingCastle4, &IMG_ID::BuildingCastle5};
constexpr std::array<const std::string*, 3> ELEVATOR{
    &IMG_ID::buildingDwarfElevator2, &IMG_ID::buildingDwarfElevator3, &IMG_ID::buildingDwarfElevator4};
constexpr std::array<const std::string*, 4> FORT{&IMG_ID::BuildingFort2, &IMG_ID::BuildingFort3,
                                                 &IMG_ID::BuildingFort4, &IMG_ID::BuildingFort5};
constexpr std::array<const std::string*, 3> GOLD_MINE{&IMG_ID::BuildingGoldMine2, &IMG_ID::BuildingGoldMine3,
                                                      &IMG_ID::BuildingGoldMine4};
// Every seized level of the graveyard looks the same.
constexpr std::array<const std::string*, 5> GRAVEYARD{
    &IMG_ID::BuildingGraveyardSeized, &IMG_ID::BuildingGraveyardSeized, &IMG_ID::BuildingGraveyardSeized,
    &IMG_ID::BuildingGraveyardSeized, &IMG_ID::BuildingGraveyardSeized};
constexpr std::array<const std::string*, 4> HIDDEN_VILLAGE{
    &IMG_ID::BuildingHiddenVillage2, &IMG_ID::BuildingHiddenVillage3, &IMG_ID::BuildingHiddenVillage4,
    &IMG_ID::BuildingHiddenVillage5};
constexpr std::array<const std::string*, 6> LIGHTHOUSE{
    &IMG_ID::BuildingLighthouse2, &IMG_ID::BuildingLighthouse3, &IMG_ID::BuildingLighthouse4,
    &IMG_ID::BuildingLighthouse5, &IMG_ID::BuildingLighthouse6, &IMG_ID::BuildingLighthouse7};
constexpr std::array<const std::string*, 3> MANA_POOL{&IMG_ID::BuildingManaPool2, &IMG_ID::BuildingManaPool3,
                                                      &IMG_ID::BuildingManaPool4};
// A single entry: this kind has art for levels 1 and 2 only.
constexpr std::array<const std::string*, 1> SACRED_STONE{&IMG_ID::BuildingSacredStone2};
constexpr std::array<const std::string*, 4> SHIP{&IMG_ID::BuildingShip2, &IMG_ID::BuildingShip3,
                                                 &IMG_ID::BuildingShip4, &IMG_ID::BuildingShip5};
constexpr std::array<const std::string*, 6> SUPPLY_DEPOT{
    &IMG_ID::BuildingSupplyDepot2, &IMG_ID::BuildingSupplyDepot3, &IMG_ID::BuildingSupplyDepot4,
    &IMG_ID::BuildingSupplyDepot5, &IMG_ID::BuildingSupplyDepot6, &IMG_ID::BuildingSupplyDepot7};
constexpr std::array<const std::string*, 6> TAVERN{&IMG_ID::BuildingTavern2, &IMG_ID::BuildingTavern3,
                                                   &IMG_ID::BuildingTavern4, &IMG_ID::BuildingTavern5,
                                                   &IMG_ID::BuildingTavern6, &IMG_ID::BuildingTavern7};
constexpr std::array<const std::string*, 4> TOWN{&IMG_ID::BuildingTown2, &IMG_ID::BuildingTown3,
                                                 &IMG_ID::BuildingTown4, &IMG_ID::BuildingTown5};

// Joins each kind with its level 1 art and its array of higher levels. The size must equal the
// number of rows: a spare row would have a null kind, which levelOf cannot read. The spans point
// into the constant arrays above and stay valid for the whole run.
constexpr std::array<BuildingViewBuilder::BuildingArt, 14> BUILDING_ART{{
    {Sub::academy, &IMG_ID::BuildingAcademy, ACADEMY},
    {Sub::castle, &IMG_ID::BuildingCastle, CASTLE},
    {Sub::elevator, &IMG_ID::buildingDwarfElevator, ELEVATOR},
    {Sub::fort, &IMG_ID::BuildingFort, FORT},
    {Sub::goldMineBuilding, &IMG_ID::BuildingGoldMine, GOLD_MINE},
    {Sub::graveyard, &IMG_ID::BuildingGraveyard, GRAVEYARD},
    {Sub::hiddenVillage, &IMG_ID::BuildingHiddenVillage, HIDDEN_VILLAGE},
    {Sub::lighthouse, &IMG_ID::BuildingLighthouse, LIGHTHOUSE},
    {Sub::manaPoolBuilding, &IMG_ID::BuildingManaPool, MANA_POOL},
    {Sub::sacredStoneBuilding, &IMG_ID::BuildingSacredStone, SACRED_STONE},
    {Sub::ship, &IMG_ID::BuildingShip, SHIP},
    {Sub::supplyDepot, &IMG_ID::BuildingSupplyDepot, SUPPLY_DEPOT},
    {Sub::tavern, &IMG_ID::BuildingTavern, TAVERN},
    {Sub::town, &IMG_ID::BuildingTown, TOWN},
}};

// The seize effects: the settlements transform, the others flare.
constexpr std::array<const char*, 6> TRANSFORM_KINDS{Sub::academy,       Sub::castle,      Sub::fort,
                                                     Sub::hiddenVillage, Sub::supplyDepot, Sub::town};
// Together the two lists cover the kinds of BUILDING_ART, each kind once. A new kind must be added
// to one of them, or it will be seized without an effect.
constexpr std::array<const char*, 8> FLARE_KINDS{
    Sub::elevator,         Sub::goldMineBuilding,    Sub::graveyard, Sub::lighthouse,
    Sub::manaPoolBuilding, Sub::sacredStoneBuilding, Sub::ship,      Sub::tavern};

// The level a sub-name names of a kind: 1 for the kind itself, k for the
// kind followed by the decimal k (k >= 2, no leading zero); 0 otherwise.
int levelOf(std::string_view subName, std::string_view kind) {
  if (!subName.starts_with(kind)) return 0;
  const std::string_view digits = subName.substr(kind.size());
  if (digits.empty()) return 1;
  // Refusing a leading zero leaves one spelling per level: "town3" is level 3, while "town03" is
  // no level at all.
  if (digits.front() == '0') return 0;
  int level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // The whole rest must be a number. "town3x" stops before the end, "townhall" has no digits, a
  // number too large for int reports an error, and "town1" and "town-3" fall below 2, so each of
  // them gives 0. This also keeps a kind from claiming a longer name that merely begins with it.
  if (error != std::errc() || end != digits.data() + digits.size() || level < 2) return 0;
  return level;
}

// Returns a pointer to the shared id string, or null when no row fits.
const std::string* artOf(const std::string& subName) {
  for (const BuildingViewBuilder::BuildingArt& row : BUILDING_ART) {
    const int level = levelOf(subName, row.kind);
    if (level == 1) return row.first;
    // Level k sits at index k - 2, so level 3 reads higher[1]. A level past the end, such as 6
    // with four entries, is not clamped to the last picture; the search goes on and ends in null.
    if (level >= 2 && static_cast<std::size_t>(level - 2) < row.higher.size()) {
      return row.higher[static_cast<std::size_t>(level - 2)];
    }
  }
  return nullptr;
}

}  // namespace

std::span<const BuildingViewBuilder::BuildingArt> BuildingViewBuilder::buildingArt() { return BUILDING_ART; }

std::string BuildingViewBuilder::getViewId(const std::string& subName) {
  const std::string* art = artOf(subName);
  return art == nullptr ? std::string() : *art;
}

// Compares the full name, so a numbered sub-name such as "castle2" gets no effect; callers pass
// the kind itself.
std::string BuildingViewBuilder::getSeizeGfxId(const std::string& subName) {
  for (const char* kind : TRANSFORM_KINDS) {
    if (subName == kind) return IMG_ID::BuildingTransformEffect2;
  }
  for (const char* kind : FLARE_KINDS) {
    if (subName == kind) return IMG_ID::BuildingTransformEffect;
  }
  return {};
}

ViewPtr BuildingViewBuilder::createView(veltmark::graphic::IVltViewManager& viewManager,
                                        const std::string& subName) const {
  const std::string* art = artOf(subName);
  // The false asks for an animation that stays until its owner disposes it, unlike the seize
  // effect below, which is created with true and removes itself.
  return art == nullptr ? nullptr : viewManager.createAnimation(*art, false);
}

ViewPtr BuildingViewBuilder::createSeizeSingleGfx(veltmark::graphic::IVltViewManager& viewManager,
                                                  const std::string& subName) const {
  const std::string id = getSeizeGfxId(subName);
  return id.empty() ? nullptr : viewManager.createAnimation(id, true);
}

// Both ends of a range count: one from 2 to 4 covers levels 2, 3 and 4. The first range that fits
// wins. levelOf gives 0 for a foreign name, so ranges must start at 1 or higher, or they would
// match any name.
int BuildingViewBuilder::getCaptureIconNum(const std::string& subName) {
  for (const ids::ICON_ID::CaptureIconRange& range : ids::ICON_ID::CAPTURE_ICONS) {
    const int level = levelOf(subName, range.kind);
    if (level >= range.from && level <= range.to) return range.icon;
  }
  return 1;
}

}  // namespace actorview
