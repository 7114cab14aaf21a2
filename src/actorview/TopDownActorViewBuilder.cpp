/*
 * Chooses by an actor's subtype name which view or picture stands for it. Towers, units, buildings
 * and guns get view objects; projectiles, their hits and items get plain graphics. Projectile and
 * hit art sits in constant tables that share one path: subNameOf reads the name, findRow looks up
 * its row, and createFromTable makes the picture by the row's kind, then scales or turns it if the
 * row asks for that. Where a name decides, a missing definition or an unlisted name gives null or
 * an empty list, so callers have to expect both. No state is kept between calls.
 */
#include "actorview/TopDownActorViewBuilder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "actorview/BuildingView.h"
#include "actorview/IGunView.h"
#include "actorview/InvisibleShootGunView.h"
#include "actorview/NameLists.h"
#include "actorview/PhaseGunView.h"
#include "actorview/SingleImageGunView.h"
#include "actorview/TowerView.h"
#include "actorview/TypicalGunView.h"
#include "actorview/UnitView.h"
#include "actorview/ViewConstruction.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace actorview {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using ids::IMG_ID;
using Builder = TopDownActorViewBuilder;
using Kind = Builder::Kind;
using Row = Builder::ArtRow;
using Names = std::span<const char* const>;

// The projectile parameter that scaleEffect reads to size a splash.
constexpr const char* SPLASH_RADIUS = "splashRadius";

template <std::size_t N>
using NameList = std::array<const char*, N>;

// ---- Towers and guns -------------------------------------------------------------

// A tower is always built as one of these; upgrades transform the same actor.
constexpr NameList<3> BUILT_TOWERS{Sub::cryptTower, Sub::denTower, Sub::templeTower};

// The names createGunViewOf can build a view for: the eight of SINGLE_GUNS and the four temple
// guns of its later branches. Nothing ties this list to that code, so a new gun has to be entered
// in both places.
constexpr NameList<12> GUN_SUB_NAMES{
    Sub::ballistaDen2Gun,  Sub::ballistaDenGun,       Sub::energyMineGun,       Sub::flagshipMortar,
    Sub::lavaGun,          Sub::poisonMineGun,        Sub::smokeBombGun,        Sub::templeOfBeholderGun,
    Sub::templeOfIfritGun, Sub::templeOfManyEyes2Gun, Sub::templeOfManyEyesGun, Sub::volcanicMineGun};

// A single-image gun: its art, whether its idle picture plays, whether it turns.
struct SingleGun {
  std::string_view subName;
  // The address of the id, not a copy, which lets the table be constexpr; the string itself is
  // read when a view is built.
  const std::string* art;
  bool playIdleAnime;
  // Not a constructor argument: createGunViewOf sets it on the finished view.
  bool rotating;
};
// The two ballista guns turn and keep a still idle picture, the mortar keeps still and does not
// turn, and the other five play their idle picture without turning.
constexpr std::array<SingleGun, 8> SINGLE_GUNS{{
    {Sub::ballistaDen2Gun, &IMG_ID::GunBallistaDen2, false, true},
    {Sub::ballistaDenGun, &IMG_ID::GunBallistaDen, false, true},
    {Sub::energyMineGun, &IMG_ID::GunEnergyMine, true, false},
    {Sub::flagshipMortar, &IMG_ID::GunFlaghshipMortar, false, false},
    {Sub::lavaGun, &IMG_ID::GunMeteorLava, true, false},
    {Sub::poisonMineGun, &IMG_ID::GunPoisonMine, true, false},
    {Sub::smokeBombGun, &IMG_ID::GunSmokeCloud, true, false},
    {Sub::volcanicMineGun, &IMG_ID::GunVolcanicMine, true, false},
}};

// ---- Projectiles -----------------------------------------------------------------

constexpr NameList<1> BALLISTA_BOLT{Sub::ballistaDenBolt};
// The shots that streak through the air, leaving a trail that fades.
constexpr NameList<5> TRAILED_SHOTS{Sub::ballistaDenBolt, Sub::bunkerDenBullet, Sub::denArrow, Sub::denArrow2,
                                    Sub::snipersDenArrow};
// The count in each NameList has to equal the names given: a surplus slot would hold a null
// pointer, which findRow would then compare as a string. The lists are named constants because the
// rows refer to them, so they have to live as long as the tables.
constexpr NameList<2> DEN_ARROW{Sub::bunkerDenBullet, Sub::denArrow};
constexpr NameList<1> DEN_2_ARROW{Sub::denArrow2};
constexpr NameList<1> CATAPULT_SHELL{Sub::catapultDenShell};
constexpr NameList<1> CATAPULT_SHRAPNEL{Sub::catapultDenShrapnel};
constexpr NameList<1> ROCKET_MISSILE{Sub::rocketDenMissile};
constexpr NameList<1> SNIPERS_ARROW{Sub::snipersDenArrow};
constexpr NameList<1> TAVERN_BOTTLE{Sub::tavernBottleMissile};
constexpr NameList<1> BARD_SPRINT{Sub::bardSprintMissile};
// All three fly with the same picture, but only the two beer barrels have hit art, hence the
// shorter BEER_BARRELS list further down.
constexpr NameList<3> BARRELS{Sub::beerBarrel, Sub::beerBarrel2, Sub::dwarfSupplierMissile};
// Grouped by flight picture, which is not the grouping of the hits: CRYPT_CHARGES leaves out
// capture and takes in cryptCharge2.
constexpr NameList<3> CRYPT_WISPS{Sub::capture, Sub::cryptCharge, Sub::graveyardCharge};
constexpr NameList<1> CRYPT_2_WISP{Sub::cryptCharge2};
constexpr NameList<1> CHILLING_WISP{Sub::chillingCryptCharge};
constexpr NameList<1> CHILLING_ORB{Sub::chillingCryptOrb};
constexpr NameList<1> ICE_ORB{Sub::iceCryptOrb};
// Both fly alike, yet only dreadfulCryptCharge has a hit picture; the splitting souls charge gets
// null from createBlastGfx.
constexpr NameList<2> DREADFUL_WISPS{Sub::cryptOfSplittingSoulsCharge, Sub::dreadfulCryptCharge};
constexpr NameList<1> SPLINTER{Sub::cryptOfSplittingSoulsSplinter};
// One flight picture serves both charges. Their hits differ, so BLAST_ART lists each of them in a
// row of its own.
constexpr NameList<2> ENERGY_CHARGES{Sub::energyCryptCharge, Sub::energyMineCharge};
constexpr NameList<1> COOK_BOTTLE{Sub::cookBottleMissile};
constexpr NameList<1> COOK_MEAT{Sub::cookMeatMissile};
constexpr NameList<1> SAPPER{Sub::dwarfSapperMissile};
// Only flagshipReturnBomb has a hit picture, through RETURN_BOMB; flagshipMortarBomb has none.
constexpr NameList<2> MORTAR_BOMBS{Sub::flagshipMortarBomb, Sub::flagshipReturnBomb};
constexpr NameList<1> GEM_RETURN{Sub::gemReturn};
constexpr NameList<2> PROTECTION{Sub::generalProtectMissile, Sub::templarHolyMissile};
// The lighthouse fire beam borrows the flight picture of the ray but not its scorching hit, which
// IFRIT_RAY limits to templeOfIfritRay.
constexpr NameList<2> IFRIT_RAYS{Sub::lighthouseFireBeam, Sub::templeOfIfritRay};
constexpr NameList<1> LIGHT_BEAM{Sub::lighthouseLightBeam};
constexpr NameList<1> MONK_HEAL{Sub::monkHealMissile};
constexpr NameList<1> MYTHRIL_BEAM{Sub::mythrilKingBeam};
constexpr NameList<1> SMOKE_BOMB{Sub::smokeBomb};
constexpr NameList<1> SMOKE_ROCKET{Sub::smokeMissilesRocket};
constexpr NameList<1> TAVERN_FOOD{Sub::tavernFoodMissile};
constexpr NameList<1> TEMPLAR_SWORD{Sub::templarSword};
constexpr NameList<2> TEMPLE_BEAMS{Sub::templeBeam, Sub::templeBeam2};
constexpr NameList<1> BEHOLDER_EYE{Sub::templeOfBeholderEye};
constexpr NameList<1> MANY_EYES_BEAM{Sub::templeOfManyEyesBeam};
constexpr NameList<1> COMMANDER{Sub::dwarfCommanderMissile};
constexpr NameList<1> PRIESTESS{Sub::priestessMissile};

// Pictures for projectiles in flight. A name should stand in one row only, since the first match
// wins. The number is the radius the art covers and counts only for the scaled kinds, so the other
// rows leave it at 0. The last flag asks for a turn to the projectile's angle; no row here sets
// it.
constexpr std::array<Row, 37> PROJECTILE_ART{{
    {BALLISTA_BOLT, &IMG_ID::ProjBallistaDenBolt, Kind::bitmap, 0, false},
    {DEN_ARROW, &IMG_ID::ProjDenArrow, Kind::bitmap, 0, false},
    {DEN_2_ARROW, &IMG_ID::ProjDen2Arrow, Kind::bitmap, 0, false},
    {CATAPULT_SHELL, &IMG_ID::ProjCatapultDenShell, Kind::bitmap, 0, false},
    {CATAPULT_SHRAPNEL, &IMG_ID::ProjCatapultDenShrapnel, Kind::bitmap, 0, false},
    {ROCKET_MISSILE, &IMG_ID::ProjRocketDenMissile, Kind::bitmap, 0, false},
    {SNIPERS_ARROW, &IMG_ID::ProjSnipersDenArrow, Kind::bitmap, 0, false},
    {TAVERN_BOTTLE, &IMG_ID::ProjTavernBottleMissile, Kind::bitmap, 0, false},
    {BARD_SPRINT, &IMG_ID::ProjBardSprint, Kind::animation, 0, false},
    {BARRELS, &IMG_ID::ProjBarrel, Kind::animation, 0, false},
    {CRYPT_WISPS, &IMG_ID::ProjCryptWisp, Kind::animation, 0, false},
    {CRYPT_2_WISP, &IMG_ID::ProjCrypt2Wisp, Kind::animation, 0, false},
    {CHILLING_WISP, &IMG_ID::ProjChillingCryptWisp, Kind::animation, 0, false},
    {CHILLING_ORB, &IMG_ID::ProjChillingCryptFrozenOrb, Kind::animation, 0, false},
    {ICE_ORB, &IMG_ID::ProjIceCryptOrb, Kind::animation, 0, false},
    {DREADFUL_WISPS, &IMG_ID::ProjDreadfulCryptWisp, Kind::animation, 0, false},
    {SPLINTER, &IMG_ID::ProjCryptOfSplittingSoulsSplinter, Kind::animation, 0, false},
    {ENERGY_CHARGES, &IMG_ID::ProjEnergyCryptCharge, Kind::animation, 0, false},
    {COOK_BOTTLE, &IMG_ID::ProjCookBottle, Kind::animation, 0, false},
    {COOK_MEAT, &IMG_ID::ProjCookMeat, Kind::animation, 0, false},
    {SAPPER, &IMG_ID::ProjDwarfSapper, Kind::animation, 0, false},
    {MORTAR_BOMBS, &IMG_ID::ProjFlagshipMortarBomb, Kind::animation, 0, false},
    {GEM_RETURN, &IMG_ID::ProjReturnGem, Kind::animation, 0, false},
    {PROTECTION, &IMG_ID::ProjGeneralProtection, Kind::animation, 0, false},
    {IFRIT_RAYS, &IMG_ID::ProjTempleOfIfritRay, Kind::animation, 0, false},
    {LIGHT_BEAM, &IMG_ID::ProjLighthouseLightBeam, Kind::animation, 0, false},
    {MONK_HEAL, &IMG_ID::ProjMonkHeal, Kind::animation, 0, false},
    {MYTHRIL_BEAM, &IMG_ID::GfxDwarfMythrilAura, Kind::animation, 0, false},
    {SMOKE_BOMB, &IMG_ID::ProjSmokeBomb, Kind::animation, 0, false},
    {SMOKE_ROCKET, &IMG_ID::ProjSmokeMissilesRocket, Kind::animation, 0, false},
    {TAVERN_FOOD, &IMG_ID::ProjTavernFoodMissile, Kind::animation, 0, false},
    {TEMPLAR_SWORD, &IMG_ID::ProjTemplarSword, Kind::animation, 0, false},
    {TEMPLE_BEAMS, &IMG_ID::ProjTempleBeam, Kind::animation, 0, false},
    {BEHOLDER_EYE, &IMG_ID::ProjTempleOfBeholderEye, Kind::animation, 0, false},
    {MANY_EYES_BEAM, &IMG_ID::ProjTempleOfManyEyesBeam, Kind::animation, 0, false},
    {COMMANDER, &IMG_ID::GfxDwarfCommanderAura, Kind::scaledAnimation, Builder::DWARF_COMMANDER_AURA_RADIUS,
     false},
    {PRIESTESS, &IMG_ID::GfxPriestessSplash, Kind::scaledAnimation, Builder::HEALING_WAVE_BLAST_RADIUS,
     false},
}};

// ---- Hit blasts ------------------------------------------------------------------

constexpr NameList<1> AMAZON_CHARM{Sub::amazonCharmMissile};
// This list serves BLAST_ART and GROUND_BLAST_ART alike, so each of these hits gets a splash and a
// crater. kingPartMissile and meteor have no row in PROJECTILE_ART: they show a hit but no flight
// picture.
constexpr NameList<6> POWDER_HITS{Sub::ballistaDenBolt, Sub::catapultDenShell, Sub::catapultDenShrapnel,
                                  Sub::kingPartMissile, Sub::meteor,           Sub::rocketDenMissile};
constexpr NameList<2> BEER_BARRELS{Sub::beerBarrel, Sub::beerBarrel2};
// The two orbs fly with art of their own but share one hit picture, sized by each orb's splash
// radius.
constexpr NameList<2> FROZEN_ORBS{Sub::chillingCryptOrb, Sub::iceCryptOrb};
constexpr NameList<3> CRYPT_CHARGES{Sub::cryptCharge, Sub::cryptCharge2, Sub::graveyardCharge};
constexpr NameList<1> DREADFUL_CHARGE{Sub::dreadfulCryptCharge};
constexpr NameList<1> ENERGY_CRYPT_CHARGE{Sub::energyCryptCharge};
constexpr NameList<1> ENERGY_MINE_CHARGE{Sub::energyMineCharge};
constexpr NameList<1> RETURN_BOMB{Sub::flagshipReturnBomb};
constexpr NameList<1> SCROLL_NOVA_MISSILE{Sub::scrollNovaMissile};
constexpr NameList<1> SCROLL_POLYMORPH_MISSILE{Sub::scrollPolymorphMissile};
constexpr NameList<1> SCROLL_ROOTS_MISSILE{Sub::scrollRootsMissile};
// templeOfManyEyesBeam has its own flight picture and joins the temple beams only for the hit.
constexpr NameList<3> TEMPLE_BEAM_HITS{Sub::templeBeam, Sub::templeBeam2, Sub::templeOfManyEyesBeam};
constexpr NameList<1> BLACK_SUN_WAVE{Sub::templeOfBlackSunWave};
constexpr NameList<1> IFRIT_RAY{Sub::templeOfIfritRay};
constexpr NameList<1> INFERNO_MISSILE{Sub::templeOfInfernoMissile};
constexpr NameList<1> TERROR{Sub::terror};
// Has no row in BLAST_ART: its splash comes from the ground and water top tables alone.
constexpr NameList<1> WIZARD_CHARGE{Sub::wizardChargeMissile};

// The two energy charges take each other's hit art by name.
constexpr std::array<Row, 22> BLAST_ART{{
    {AMAZON_CHARM, &IMG_ID::GfxAmazonCharmSplash, Kind::scaledEffect, Builder::CHARM_BLAST_RADIUS, false},
    {POWDER_HITS, &IMG_ID::GfxBallistaDenBoltSplash, Kind::scaledEffect, Builder::POWDER_BLAST_RADIUS, false},
    {BEER_BARRELS, &IMG_ID::ExplBarrel, Kind::effect, 0, false},
    {CHILLING_WISP, &IMG_ID::GfxChillingCryptWispHit, Kind::effect, 0, false},
    {FROZEN_ORBS, &IMG_ID::GfxChillingCryptFrozenOrbHit, Kind::scaledEffect, Builder::SNOW_BLAST_RADIUS,
     false},
    {CRYPT_CHARGES, &IMG_ID::GfxCryptWispHit, Kind::effect, 0, false},
    {DREADFUL_CHARGE, &IMG_ID::GfxDreadfulCryptWispHit, Kind::effect, 0, false},
    {SAPPER, &IMG_ID::ExplDwarfSapper, Kind::effect, 0, false},
    {ENERGY_CRYPT_CHARGE, &IMG_ID::GfxEnergyMineChargeHit, Kind::effect, 0, true},
    {ENERGY_MINE_CHARGE, &IMG_ID::GfxEnergyCryptChargeHit, Kind::effect, 0, true},
    {RETURN_BOMB, &IMG_ID::GfxFlagshipBombBlast, Kind::effect, 0, false},
    {GEM_RETURN, &IMG_ID::GfxReturnGemEnd, Kind::effect, 0, false},
    {SCROLL_NOVA_MISSILE, &IMG_ID::GfxScrollThunderBolt, Kind::effect, 0, false},
    {SCROLL_POLYMORPH_MISSILE, &IMG_ID::GfxScrollPolymorphSplash, Kind::scaledEffect,
     Builder::SCROLL_BLAST_RADIUS, false},
    {SCROLL_ROOTS_MISSILE, &IMG_ID::GfxScrollStasisSplash, Kind::scaledEffect, Builder::SCROLL_BLAST_RADIUS,
     false},
    {SMOKE_BOMB, &IMG_ID::GfxSmokeBombBlast, Kind::effect, 0, false},
    // Its art covers eight tiles.
    {SMOKE_ROCKET, &IMG_ID::ExplDwarfSmoke, Kind::scaledEffect, 8, false},
    {TEMPLE_BEAM_HITS, &IMG_ID::GfxTempleBeamHit, Kind::effect, 0, false},
    {BLACK_SUN_WAVE, &IMG_ID::GfxTempleOfBlackSunSplash, Kind::scaledEffect, Builder::INFERNO_BLAST_RADIUS,
     false},
    {IFRIT_RAY, &IMG_ID::GfxTempleOfIfritScorchingFire, Kind::scaledEffect, Builder::IFRIT_BLAST_RADIUS,
     false},
    {INFERNO_MISSILE, &IMG_ID::GfxTempleOfInfernoSplash, Kind::scaledEffect, Builder::INFERNO_BLAST_RADIUS,
     false},
    {TERROR, &IMG_ID::GfxTerrorSplash, Kind::scaledEffect, Builder::TERROR_BLAST_RADIUS, false},
}};

// A second layer next to BLAST_ART, looked up on its own, so one projectile may get a picture from
// both. All rows are scaled, which ties the size of the mark to the projectile's splash radius.
constexpr std::array<Row, 3> GROUND_BLAST_ART{{
    {POWDER_HITS, &IMG_ID::GfxExplosionCrater, Kind::scaledEffect, Builder::EXPLOSION_CRATER_RADIUS, false},
    {BEER_BARRELS, &IMG_ID::ExplDwarfSupplier, Kind::scaledEffect, Builder::BEER_EXPLOSION_RADIUS, false},
    {WIZARD_CHARGE, &IMG_ID::GfxWizardDischargeSplash, Kind::scaledEffect, Builder::WIZARD_DISCHARGE_RADIUS,
     false},
}};

// A wizard's charge also splashes on the water top.
constexpr std::array<Row, 1> WATER_TOP_BLAST_ART{{
    {WIZARD_CHARGE, &IMG_ID::GfxWizardDischargeSplash, Kind::scaledEffect, Builder::WIZARD_DISCHARGE_RADIUS,
     false},
}};

// About 0.83. createItemGfxsOf is given only a name, so there is no splash radius to work a scale
// out from.
constexpr double SCROLL_NOVA_SPLASH_SCALE = 5.0 / 6.0;

// Searches row by row and gives the first one that lists the name, compared by content and not by
// address. The result points into the table, so it is valid as long as the table is; the tables in
// this code are constants that last for the whole run.
const Row* findRow(std::span<const Row> table, const std::string& subName) {
  for (const Row& row : table) {
    for (const char* name : row.subNames) {
      if (subName == name) return &row;
    }
  }
  return nullptr;
}

// Serves towers, guns, projectiles and items through their common actor base. The pointer leads
// into the actor's definition, so use it only while the actor keeps that definition.
const std::string* subNameOf(const veltmark::actor::Actor* actor) {
  if (actor == nullptr || !actor->get_def()) return nullptr;
  return &actor->get_def()->subName;
}

// The picture of a row for a projectile, or null when no row names it.
ViewPtr createFromTable(std::span<const Row> table, const Builder::Projectile* projectile,
                        Builder::ViewManager& viewManager) {
  const std::string* subName = subNameOf(projectile);
  // This also covers a null projectile, which is why the angle can be read further down without
  // another check.
  if (subName == nullptr) return nullptr;
  const Row* row = findRow(table, *subName);
  if (row == nullptr) return nullptr;
  ViewPtr view;
  // There is no default case: a kind added without a branch leaves view empty, and the caller gets
  // null as if no row had matched. animation and effect differ only in the flag passed to
  // createAnimation, false for the first and true for the second.
  switch (row->kind) {
    case Kind::bitmap:
      view = viewManager.createBitmap(*row->art);
      break;
    case Kind::animation:
      view = viewManager.createAnimation(*row->art, false);
      break;
    case Kind::effect:
      view = viewManager.createAnimation(*row->art, true);
      break;
    case Kind::scaledAnimation:
      view = viewManager.createAnimation(*row->art, false);
      // Same sizing as for scaledEffect, but the animation is made with the flag false, so the
      // splash helper cannot be used here.
      Builder::scaleEffect(*view, projectile, row->artRadius);
      break;
    case Kind::scaledEffect:
      view = Builder::__createGfxSplashEffect(*row->art, row->artRadius, projectile, viewManager);
      break;
  }
  // In these tables only the two energy charge hits ask for it. The angle is read once, when the
  // picture is made; a later turn of the projectile does not reach it.
  if (row->rotated && view) view->set_rotation(projectile->get_angle());
  return view;
}

}  // namespace

// The span refers to the constant table itself, so it may be kept, and the order of its rows is
// the order findRow searches in.
std::span<const Row> TopDownActorViewBuilder::projectileArt() { return PROJECTILE_ART; }

std::span<const Row> TopDownActorViewBuilder::blastArt() { return BLAST_ART; }

std::span<const Row> TopDownActorViewBuilder::groundBlastArt() { return GROUND_BLAST_ART; }

std::span<const char* const> TopDownActorViewBuilder::gunSubNames() { return GUN_SUB_NAMES; }

std::shared_ptr<TowerView> TopDownActorViewBuilder::createTowerView(const std::shared_ptr<Tower>& tower,
                                                                    const ViewManagerPtr& viewManager) {
  const std::string* subName = subNameOf(tower.get());
  // The name is checked as it stands at the time of the call. A tower whose name is no longer one
  // of the three built ones gets null here, so the view has to be made while the tower still has
  // its built name.
  if (subName == nullptr || !contains(BUILT_TOWERS, *subName)) return nullptr;
  return createView<TowerView>(viewManager, tower);
}

std::shared_ptr<UnitView> TopDownActorViewBuilder::createUnitView(const std::shared_ptr<Unit>& unit,
                                                                  const ViewManagerPtr& viewManager) {
  // Neither units nor buildings are sorted by name: each kind has one view class, and a missing
  // definition is not filtered out as it is for towers and guns.
  return createView<UnitView>(viewManager, unit);
}

std::shared_ptr<BuildingView> TopDownActorViewBuilder::createBuildingView(
    const std::shared_ptr<Building>& building, const ViewManagerPtr& viewManager) {
  return createView<BuildingView>(viewManager, building);
}

std::shared_ptr<IGunView> TopDownActorViewBuilder::createGunView(const std::shared_ptr<Gun>& gun,
                                                                 const ViewManagerPtr& viewManager) {
  const std::string* subName = subNameOf(gun.get());
  // A null gun or one without a definition ends here, so createGunViewOf always gets a real name
  // from this call.
  return subName == nullptr ? nullptr : createGunViewOf(*subName, gun, viewManager);
}

// The name alone picks the view and the gun is merely passed on to it, so the two need not agree.
// SINGLE_GUNS is tried first, then the temple guns; a name found in neither gives null.
std::shared_ptr<IGunView> TopDownActorViewBuilder::createGunViewOf(const std::string& subName,
                                                                   const std::shared_ptr<Gun>& gun,
                                                                   const ViewManagerPtr& viewManager) {
  for (const SingleGun& row : SINGLE_GUNS) {
    if (subName != row.subName) continue;
    auto view = createView<SingleImageGunView>(viewManager, gun, *row.art, row.playIdleAnime);
    // Set after createView has returned, so nothing done during construction can depend on it.
    view->rotating = row.rotating;
    return view;
  }
  if (subName == Sub::templeOfBeholderGun) {
    return createView<InvisibleShootGunView>(viewManager, gun, IMG_ID::GunTempleOfBeholder);
  }
  if (subName == Sub::templeOfIfritGun) return createView<PhaseGunView>(viewManager, gun);
  // Both names share one pair of pictures. The idle and the shot art differ, so the typical view
  // is used directly and not the single-image one.
  if (subName == Sub::templeOfManyEyes2Gun || subName == Sub::templeOfManyEyesGun) {
    return createView<TypicalGunView>(viewManager, gun, IMG_ID::GunTempleOfManyEyes,
                                      IMG_ID::GunTempleOfManyEyesShoot, "", -1);
  }
  return nullptr;
}

ViewPtr TopDownActorViewBuilder::createGunFireView(const Gun* gun, ViewManager& viewManager) {
  const std::string* subName = subNameOf(gun);
  // Only the volcanic mine has a separate fire effect, in addition to the view that SINGLE_GUNS
  // gives it. For the other guns null is the normal answer.
  if (subName == nullptr || *subName != Sub::volcanicMineGun) return nullptr;
  return viewManager.createAnimation(IMG_ID::GfxVolcanicMineBlast, true);
}

ViewPtr TopDownActorViewBuilder::createProjectileView(const Projectile* projectile,
                                                      ViewManager& viewManager) {
  // Null does not mean the projectile is unknown: wizardChargeMissile has no flight picture, yet
  // its ground hit is drawn.
  return createFromTable(PROJECTILE_ART, projectile, viewManager);
}

ViewPtr TopDownActorViewBuilder::createProjectileStartGfx(const Projectile* projectile,
                                                          ViewManager& viewManager) {
  const std::string* subName = subNameOf(projectile);
  // A returning gem gets three pictures in turn: this one at the start, the ProjReturnGem row in
  // flight and the GfxReturnGemEnd row at the end.
  if (subName == nullptr || *subName != Sub::gemReturn) return nullptr;
  return viewManager.createAnimation(IMG_ID::GfxReturnGemStart, true);
}

ViewPtr TopDownActorViewBuilder::createProjectileTrailGfx(const Projectile* projectile,
                                                          ViewManager& viewManager) {
  const std::string* subName = subNameOf(projectile);
  if (subName == nullptr ||
      std::find(TRAILED_SHOTS.begin(), TRAILED_SHOTS.end(), *subName) == TRAILED_SHOTS.end())
    return nullptr;
  // One picture serves all five shots, and it is neither turned nor scaled here.
  return viewManager.createAnimation(IMG_ID::GfxShotTrail, true);
}

ViewPtr TopDownActorViewBuilder::createBlastGfx(const Projectile* projectile, ViewManager& viewManager) {
  // For iceCryptOrb, for example, findRow stops at the FROZEN_ORBS row, and the scaledEffect
  // branch sizes the splash by the orb's own radius against SNOW_BLAST_RADIUS.
  return createFromTable(BLAST_ART, projectile, viewManager);
}

ViewPtr TopDownActorViewBuilder::createGroundBlastGfx(const Projectile* projectile,
                                                      ViewManager& viewManager) {
  // Adds to createBlastGfx and does not replace it: a beerBarrel gets ExplBarrel at its own size
  // from there and a scaled ExplDwarfSupplier from here.
  return createFromTable(GROUND_BLAST_ART, projectile, viewManager);
}

ViewPtr TopDownActorViewBuilder::createWaterTopBlastGfx(const Projectile* projectile,
                                                        ViewManager& viewManager) {
  // Gives a picture for wizardChargeMissile alone, with the same art and radius as its ground
  // splash, so both come out equally large.
  return createFromTable(WATER_TOP_BLAST_ART, projectile, viewManager);
}

std::vector<ViewPtr> TopDownActorViewBuilder::createItemGfxs(const Item* item, ViewManager& viewManager) {
  const std::string* subName = subNameOf(item);
  // An empty list stands for no effects, so a caller can loop over the result without a null
  // check.
  return subName == nullptr ? std::vector<ViewPtr>{} : createItemGfxsOf(*subName, viewManager);
}

std::vector<ViewPtr> TopDownActorViewBuilder::createItemGfxsOf(const std::string& subName,
                                                               ViewManager& viewManager) {
  std::vector<ViewPtr> effects;
  // The only item with two effects. The splash goes into the list before the collect picture, and
  // a caller that adds them in list order keeps that order.
  if (subName == Sub::scrollNova) {
    ViewPtr splash = viewManager.createAnimation(IMG_ID::GfxScrollThunderSplash, true);
    splash->set_scaleX(SCROLL_NOVA_SPLASH_SCALE);
    splash->set_scaleY(SCROLL_NOVA_SPLASH_SCALE);
    effects.push_back(std::move(splash));
    effects.push_back(viewManager.createAnimation(IMG_ID::GfxScrollThunderCollect, true));
  } else if (subName == Sub::scrollPolymorph) {
    effects.push_back(viewManager.createAnimation(IMG_ID::GfxScrollPolymorphCollect, true));
  } else if (subName == Sub::scrollRoots) {
    effects.push_back(viewManager.createAnimation(IMG_ID::GfxScrollStasisCollect, true));
  } else if (subName == Sub::treasureChest) {
    effects.push_back(viewManager.createAnimation(IMG_ID::GfxTreasureChestCollect, true));
  }
  return effects;
}

// The answer is null for every item, so callers have to cope with an item that has no ground
// picture.
ViewPtr TopDownActorViewBuilder::createGroundItemGfx(const Item* /*item*/) { return nullptr; }

// createFromTable, a free function, calls this and scaleEffect through the class name, so both
// have to stay reachable from outside the class.
ViewPtr TopDownActorViewBuilder::__createGfxSplashEffect(const std::string& id, double artRadius,
                                                         const Projectile* projectile,
                                                         ViewManager& viewManager) {
  ViewPtr effect = viewManager.createAnimation(id, true);
  scaleEffect(*effect, projectile, artRadius);
  return effect;
}

// Sizes a picture so that the radius its art covers matches the projectile's splash radius. With
// an art radius of 8, a splash radius of 4 gives scale 0.5 and one of 16 gives 2.
void TopDownActorViewBuilder::scaleEffect(veltmark::graphic::VltViewObject& effect,
                                          const Projectile* projectile, double artRadius) {
  // An art radius of 0 would make the division below meaningless, so the picture keeps the size it
  // has, as it does without a projectile.
  if (projectile == nullptr || artRadius == 0) return;
  const auto splashRadius = projectile->getParameter(SPLASH_RADIUS);
  // A projectile that lacks the parameter still gets its picture, just unscaled.
  if (!splashRadius) return;
  // The value is read once, so a later change of the parameter does not resize a picture already
  // made. Both radii have to be in the same unit for the ratio to hold.
  const double scale = splashRadius->get_value() / artRadius;
  // This sets the scale outright and does not multiply it, so a scale given to the effect earlier
  // is lost. Equal factors on both axes keep its proportions.
  effect.set_scaleX(scale);
  effect.set_scaleY(scale);
}

}  // namespace actorview
