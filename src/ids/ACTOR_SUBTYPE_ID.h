#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ids/ActorSubNames.h"
#include "ids/IdEntry.h"

// Which actor of its kind an actor is. Every sub-name of the actor file is a
// constant named as the file writes it (ActorSubNames.h, generated from the
// file: a name the file does not hold fails to compile); the tables of the
// game key on those. The list below gives the subtypes the game's art and
// code know by a name of their own, each as the sub-name it stands for, which
// may differ from its name by more than case (CutOut is capture, Stronghold
// is fort). Building states are subtypes of their own with a digit appended
// (town, town5).
// clang-format off
#define VELTMARK_ACTOR_SUBTYPE_ID_LIST(X) \
  X(Chicken, chicken) \
  X(Peasant, peasant) \
  X(Guard, guard) \
  X(Rogue, rogue) \
  X(Knight, knight) \
  X(Valkyrie, valkyrie) \
  X(Bard, bard) \
  X(Monk, monk) \
  X(Paladin, paladin) \
  X(KiteDruid, kiteDruid) \
  X(Ninja, ninja) \
  X(Dendrologist, dendrologist) \
  X(Tree, tree) \
  X(Wizard, wizard) \
  X(Engineer, engineer) \
  X(Blacksmith, blacksmith) \
  X(MasterThief, masterThief) \
  X(Templar, templar) \
  X(TemplarMinion, templarMinion) \
  X(EagleDruid, eagleDruid) \
  X(WaterElemental, waterElemental) \
  X(WaterElementalMinion, waterElementalMinion) \
  X(ThunderElemental, thunderElemental) \
  X(ThunderElementalMinion, thunderElementalMinion) \
  X(IronGuard, ironGuard) \
  X(Berserk, berserk) \
  X(Smuggler, smuggler) \
  X(Monkey, monkey) \
  X(General, general) \
  X(HighPriest, highPriest) \
  X(ArchDruid, archDruid) \
  X(Archmage, archmage) \
  X(TheKing, king) \
  X(TheKing2, king2) \
  X(TheQueen, queen) \
  X(Flaghship, flagship) \
  X(DwarfMiner, dwarfMiner) \
  X(DwarfSapper, dwarfSapper) \
  X(DwarfSapper2, dwarfSapper2) \
  X(DwarfSupplier, dwarfSupplier) \
  X(DwarfEngineer, dwarfEngineer) \
  X(DwarfEngineer2, dwarfEngineer2) \
  X(DwarfDrillMaster, dwarfDrillMaster) \
  X(DwarfCommander, dwarfCommander) \
  X(TheDwarfKings, theDwarfKings) \
  X(TheDwarfKingKingMitril, theDwarfKingMitril) \
  X(TheDwarfKingKingBeer, theDwarfKingBeer) \
  X(TheDwarfKingKingMine, theDwarfKingMine) \
  X(DwarfSoldier, dwarfSoldier) \
  X(DwarfSoldier2, dwarfSoldier2) \
  X(DwarfSoldier3, dwarfSoldier3) \
  X(Barbarian, barbarian) \
  X(Amazon, amazon) \
  X(Priestess, priestess) \
  X(Pirate, pirate) \
  X(Parrot, parrot) \
  X(Diver, diver) \
  X(Cook, cook) \
  X(GoldMine, goldMineBuilding) \
  X(GoldMineSeized, goldMineBuilding4) \
  X(ManaPool, manaPoolBuilding) \
  X(ManaPoolSeized, manaPoolBuilding4) \
  X(Town, town) \
  X(TownSeized, town5) \
  X(Castle, castle) \
  X(CastleSeized, castle5) \
  X(Tavern, tavern) \
  X(TavernNeutral, tavern4) \
  X(TavernSeized1, tavern5) \
  X(TavernSeized2, tavern6) \
  X(TavernSeized3, tavern7) \
  X(Graveyard, graveyard) \
  X(HiddenVillage, hiddenVillage) \
  X(HiddenVillageSeized, hiddenVillage5) \
  X(ArcaneAcademy, academy) \
  X(ArcaneAcademySeized, academy5) \
  X(SacredStone, sacredStoneBuilding) \
  X(SacredStone2, sacredStoneBuilding2) \
  X(Stronghold, fort) \
  X(StrongholdSeized, fort5) \
  X(Lighthouse, lighthouse) \
  X(LighthouseNeutral, lighthouse4) \
  X(LighthouseSeized1, lighthouse5) \
  X(LighthouseSeized2, lighthouse6) \
  X(LighthouseSeized3, lighthouse7) \
  X(PirateShip, ship) \
  X(Elevator, elevator) \
  X(SupplyDepot, supplyDepot) \
  X(Den, denTower) \
  X(Den2, denTower2) \
  X(SnipersDen, snipersDenTower) \
  X(BallistaDen, ballistaDenTower) \
  X(SnipersDen2, snipersDen2Tower) \
  X(BallistaDen2, ballistaDen2Tower) \
  X(BunkerDen, bunkerDenTower) \
  X(CatapultDen, catapultDenTower) \
  X(RocketDen, rocketDenTower) \
  X(Crypt, cryptTower) \
  X(Crypt2, cryptTower2) \
  X(ChillingCrypt, chillingCryptTower) \
  X(DreadfulCrypt, dreadfulCryptTower) \
  X(ChillingCrypt2, chillingCrypt2Tower) \
  X(DreadfulCrypt2, dreadfulCrypt2Tower) \
  X(IceCrypt, iceCryptTower) \
  X(EnergyCrypt, energyCryptTower) \
  X(CryptOfSplittingSouls, cryptOfSplittingSoulsTower) \
  X(Temple, templeTower) \
  X(Temple2, templeTower2) \
  X(TempleOfManyEyes, templeOfManyEyesTower) \
  X(TempleOfInferno, templeOfInfernoTower) \
  X(TempleOfManyEyes2, templeOfManyEyes2Tower) \
  X(TempleOfInferno2, templeOfInferno2Tower) \
  X(TempleOfBeholder, templeOfBeholderTower) \
  X(TempleOfIfrit, templeOfIfritTower) \
  X(TempleOfBlackSun, templeOfBlackSunTower) \
  X(TempleOfManyEyesGun, templeOfManyEyesGun) \
  X(TempleOfManyEyes2Gun, templeOfManyEyes2Gun) \
  X(TempleOfBeholderGun, templeOfBeholderGun) \
  X(TempleOfIfritGun, templeOfIfritGun) \
  X(BallistaDenGun, ballistaDenGun) \
  X(BallistaDen2Gun, ballistaDen2Gun) \
  X(Meteor, meteor) \
  X(Lava, lavaGun) \
  X(CutOut, capture) \
  X(Terror, terror) \
  X(EnergyMine, energyMineGun) \
  X(VolcanicMine, volcanicMineGun) \
  X(PoisonMine, poisonMineGun) \
  X(SmokeCloud, smokeBombGun) \
  X(GoldCoin, goldCoin) \
  X(ManaPotion, manaPotion) \
  X(Skull, skull) \
  X(TreasureChest, treasureChest) \
  X(ScrollPolymorph, scrollPolymorph) \
  X(ScrollStasis, scrollRoots) \
  X(ScrollThunder, scrollNova) \
  X(ArchDruidEgg1, archDruidEgg1) \
  X(ArchDruidEgg2, archDruidEgg2) \
  X(ArchDruidEgg3, archDruidEgg3)
// clang-format on

namespace ids {

class ACTOR_SUBTYPE_ID {
 public:
  ACTOR_SUBTYPE_ID() = delete;

#define VELTMARK_DECLARE_SUB_NAME(name) static constexpr const char* name = #name;
  VELTMARK_ACTOR_SUB_NAME_LIST(VELTMARK_DECLARE_SUB_NAME)
#undef VELTMARK_DECLARE_SUB_NAME

#define VELTMARK_DECLARE_ID(name, value) static inline const std::string name{value};
  VELTMARK_ACTOR_SUBTYPE_ID_LIST(VELTMARK_DECLARE_ID)
#undef VELTMARK_DECLARE_ID

  // Every named constant as (name, value), in declaration order.
  static constexpr auto ALL = std::to_array<IdEntry>({VELTMARK_ACTOR_SUBTYPE_ID_LIST(VELTMARK_ID_ENTRY)});

#define VELTMARK_SUB_NAME_ENTRY(name) std::string_view{#name},
  // Every sub-name of the actor file, sorted.
  static constexpr auto SUB_NAMES =
      std::to_array<std::string_view>({VELTMARK_ACTOR_SUB_NAME_LIST(VELTMARK_SUB_NAME_ENTRY)});
#undef VELTMARK_SUB_NAME_ENTRY
};

}  // namespace ids
