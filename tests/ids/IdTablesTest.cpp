/*
 * Pins the id tables and constants that the rest of the program looks up by value. The ALL tables
 * are checked for size, duplicates and the entries at both ends, and single constants for their
 * exact text. The two helpers reduce a table to a set of its values or names, so a set smaller
 * than its table means duplicates. Adding, removing or respelling an id therefore needs the
 * matching number or text changed here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/Flag.h"
#include "ids/IMG_ID.h"
#include "ids/SPEED_UP_ID.h"
#include "ids/SPELL_ID.h"

namespace {

// The set keeps one copy of equal values, so its size is the number of distinct ones. It holds
// views into the table, which must outlive it.
template <typename Table>
std::set<std::string_view> valuesOf(const Table& table) {
  std::set<std::string_view> values;
  for (const auto& entry : table) values.insert(entry.value);
  return values;
}

// Does the same for the names, again without copying the text.
template <typename Table>
std::set<std::string_view> namesOf(const Table& table) {
  std::set<std::string_view> names;
  for (const auto& entry : table) names.insert(entry.name);
  return names;
}

TEST(IdTables, CountsAndDistinctness) {
  EXPECT_EQ(ids::ACTOR_TYPE_ID::ALL.size(), 7u);
  EXPECT_EQ(valuesOf(ids::ACTOR_TYPE_ID::ALL).size(), 7u);

  EXPECT_EQ(ids::ACTOR_SUBTYPE_ID::ALL.size(), 139u);
  EXPECT_EQ(valuesOf(ids::ACTOR_SUBTYPE_ID::ALL).size(), 139u);
  EXPECT_EQ(namesOf(ids::ACTOR_SUBTYPE_ID::ALL).size(), 139u);

  // Image names are unique but values are not: 682 entries share 666 values, so 16 entries repeat
  // a value that another one already has.
  EXPECT_EQ(ids::IMG_ID::ALL.size(), 682u);
  EXPECT_EQ(namesOf(ids::IMG_ID::ALL).size(), 682u);
  EXPECT_EQ(valuesOf(ids::IMG_ID::ALL).size(), 666u);
}

TEST(IdTables, SubtypeValueNeverEqualsATypeValue) {
  // A value found in both tables could not tell a type from a subtype, so each subtype is looked
  // up among the types.
  const auto types = valuesOf(ids::ACTOR_TYPE_ID::ALL);
  for (const auto& entry : ids::ACTOR_SUBTYPE_ID::ALL) {
    EXPECT_EQ(types.count(entry.value), 0u) << entry.name;
  }
  EXPECT_EQ(ids::ACTOR_TYPE_ID::Tower, "tower");
  EXPECT_EQ(ids::ACTOR_SUBTYPE_ID::Den, "denTower");
}

TEST(IdTables, TablesKeepDeclarationOrder) {
  // Only the first and last entries are pinned; a swap in the middle of a table would pass.
  EXPECT_EQ(ids::ACTOR_TYPE_ID::ALL.front().value, "unit");
  EXPECT_EQ(ids::ACTOR_TYPE_ID::ALL.back().value, "obstacle");
  EXPECT_EQ(ids::ACTOR_SUBTYPE_ID::ALL.front().value, "chicken");
  EXPECT_EQ(ids::ACTOR_SUBTYPE_ID::ALL.back().value, "archDruidEgg3");
  EXPECT_EQ(ids::IMG_ID::ALL.front().name, "GfxFrenzyFront");
  EXPECT_EQ(ids::IMG_ID::ALL.front().value, "GFX_Frenzy_Front");
  EXPECT_EQ(ids::IMG_ID::ALL.back().name, "WallExploted");
  EXPECT_EQ(ids::IMG_ID::ALL.back().value, "WallExplotedClass");
}

// Pairs a constant, held by reference, with the text it must contain.
struct Spelling {
  const std::string& constant;
  const char* value;
};

TEST(IdTables, OddSpellingsAreKeptLetterForLetter) {
  // Name and value often differ, as with CutOut, which holds "capture", so a value cannot be
  // derived from its constant's name. Correcting a spelling on either side breaks this list.
  const Spelling cases[] = {
      {ids::ACTOR_SUBTYPE_ID::Flaghship, "flagship"},
      {ids::ACTOR_SUBTYPE_ID::TheDwarfKingKingMitril, "theDwarfKingMitril"},
      {ids::ACTOR_SUBTYPE_ID::TheDwarfKings, "theDwarfKings"},
      {ids::ACTOR_SUBTYPE_ID::TheKing, "king"},
      {ids::ACTOR_SUBTYPE_ID::TheKing2, "king2"},
      {ids::ACTOR_SUBTYPE_ID::CutOut, "capture"},
      {ids::ACTOR_SUBTYPE_ID::ScrollStasis, "scrollRoots"},
      {ids::ACTOR_SUBTYPE_ID::Stronghold, "fort"},
      {ids::ACTOR_SUBTYPE_ID::TavernSeized3, "tavern7"},
      {ids::IMG_ID::UnitDwarfDrillMaster_shot_SE, "UnitDwarfDrillMaster_shot_SE"},
      {ids::IMG_ID::UnitDwarfEngineerWalkingN_1, "UNIT_DwarfEngeneer_WalkingN_1"},
      {ids::IMG_ID::UnitDwarfEngineerWalkingDeath, "UNIT_DwarfEngeneerr_Death"},
      {ids::IMG_ID::ExplDwarfSapper, "TntExplotedClass"},
      {ids::IMG_ID::GunTempleOfManyEyesShoot, "GUN_TempleOfManyEyesSoot"},
      {ids::IMG_ID::UnitFlaghship, "UNIT_Flagship"},
      {ids::IMG_ID::buildingDwarfElevator, "BuildingElevator"},
      {ids::IMG_ID::BuildingTransformEffect, "ManapoolEffect_P"},
      {ids::IMG_ID::BuildingTransformEffect2, "BUILDING_Transform_P"},
      {ids::IMG_ID::TowerDen2, "TOWER_Den_2"},
      {ids::IMG_ID::TowerCatapultDen, "TOWER_CatapultDenBase"},
      {ids::IMG_ID::GfxSpeedUpAura, "GFX_SpeedUp_Aura"},
      {ids::IMG_ID::UnitKing2WalkingSE, "UNIT_King_2_WalkingSE"},
      {ids::IMG_ID::UnitDwarfSapperWalkingSE2, "UNIT_DwarfSapper_WalkingSE_2"},
      {ids::IMG_ID::HolyTile, "HolyTile"},
      {ids::IMG_ID::BuildingSupplyDepot2, "BuildingSupplyDepot2"},
  };
  // The constant is a std::string, so this compares the text and not two pointers.
  for (const auto& c : cases) EXPECT_EQ(c.constant, c.value);
}

TEST(IdTables, SharedImageValuesNameTheSameArt) {
  // Each line covers one repeated value. GfxTempleBeamHit is shared by three names, so it takes
  // two lines.
  EXPECT_EQ(ids::IMG_ID::ProjGraveyardCharge, ids::IMG_ID::ProjCryptWisp);
  EXPECT_EQ(ids::IMG_ID::GfxGraveyardChargeHit, ids::IMG_ID::GfxCryptWispHit);
  EXPECT_EQ(ids::IMG_ID::ProjCryptOfSplittingSoulsCharge, ids::IMG_ID::ProjDreadfulCryptWisp);
  EXPECT_EQ(ids::IMG_ID::GfxTemple2BeamHit, ids::IMG_ID::GfxTempleBeamHit);
  EXPECT_EQ(ids::IMG_ID::GfxTempleOfManyEyesBeamHit, ids::IMG_ID::GfxTempleBeamHit);
  EXPECT_EQ(ids::IMG_ID::ProjHolyMissile, ids::IMG_ID::ProjGeneralProtection);
  EXPECT_EQ(ids::IMG_ID::UnitDwarfFootmanDeath, ids::IMG_ID::UnitDwarfFootmanDeath2);
  EXPECT_EQ(ids::IMG_ID::UnitEagleDruidFlyingSE, ids::IMG_ID::UnitKiteDruidFlyingSE);
  EXPECT_EQ(ids::IMG_ID::GfxEagleDruidTransformation, ids::IMG_ID::GfxKiteDruidTransformation);
}

TEST(IdTables, GemPrefixesEndInAnUnderscore) {
  // The underscore is part of the value, so an id built on one of these prefixes must not add
  // another.
  EXPECT_EQ(ids::IMG_ID::GEM_NAME_X, "Clip_Gem_");
  EXPECT_EQ(ids::IMG_ID::GEM_DROPPED_NAME_X, "Clip_Gem_Dropped_");
  EXPECT_EQ(ids::IMG_ID::GEM_INDICATOR_NAME_X, "Gem_Indicator_");
}

TEST(SpellAndSpeedUpIds, ValuesAsTheGameUsesThem) {
  EXPECT_EQ(ids::SPELL_ID::Meteor, "meteorSpell");
  // The same name in the subtype table holds "capture", so the two CutOut constants are not
  // interchangeable.
  EXPECT_EQ(ids::SPELL_ID::CutOut, "cutOutSpell");
  EXPECT_EQ(ids::SPELL_ID::Terror, "terrorSpell");
  EXPECT_EQ(ids::SPEED_UP_ID::SPEED_UP_HOLD, 0);
  EXPECT_EQ(ids::SPEED_UP_ID::SPEED_UP_TAP, 1);
}

TEST(Flag, EverySwitchStartsOff) {
  // A switch left on after local use makes this test fail.
  EXPECT_FALSE(ids::Flag::LOCK_MEDIA);
  EXPECT_FALSE(ids::Flag::LOCK_SAVES);
  EXPECT_FALSE(ids::Flag::DISABLE_IN_GAME_GRIMORALIA);
  EXPECT_FALSE(ids::Flag::ENABLE_RADIUS_BY_GRAPHICS);
  EXPECT_FALSE(ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN);
}

}  // namespace
