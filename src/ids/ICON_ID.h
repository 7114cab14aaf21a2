#pragma once

#include <array>
#include <string_view>
#include <utility>

// Which picture of the HUD's icon families stands for which actor: the tower
// pictures of the tile windows (one frame per tower kind), the unit pictures
// of the attack line and the seize pictures of the building window. The HUD
// picks its icons from these tables and the art generator draws each icon
// from them, so that a picture always shows the actor that asks for it.
namespace ids::ICON_ID {

// The frames of "TowerIconsClass", counted from 1, by tower kind.
inline constexpr std::array<std::pair<std::string_view, int>, 27> TOWER_ICON_FRAMES{{
    {"denTower", 1},
    {"denTower2", 2},
    {"snipersDenTower", 3},
    {"ballistaDenTower", 4},
    {"snipersDen2Tower", 5},
    {"ballistaDen2Tower", 6},
    {"bunkerDenTower", 7},
    {"catapultDenTower", 8},
    {"rocketDenTower", 9},
    {"cryptTower", 10},
    {"cryptTower2", 11},
    {"chillingCryptTower", 12},
    {"dreadfulCryptTower", 13},
    {"chillingCrypt2Tower", 14},
    {"dreadfulCrypt2Tower", 15},
    {"iceCryptTower", 16},
    {"energyCryptTower", 17},
    {"cryptOfSplittingSoulsTower", 18},
    {"templeTower", 19},
    {"templeTower2", 20},
    {"templeOfManyEyesTower", 21},
    {"templeOfInfernoTower", 22},
    {"templeOfManyEyes2Tower", 23},
    {"templeOfInferno2Tower", 24},
    {"templeOfBeholderTower", 25},
    {"templeOfIfritTower", 26},
    {"templeOfBlackSunTower", 27},
}};

// The attack line's unit pictures by unit subtype; a subtype not in the
// table shows DEFAULT_UNIT_ICON.
inline constexpr std::string_view DEFAULT_UNIT_ICON = "UnitIcon2Class";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 49> UNIT_ICONS{{
    {"amazon", "UnitIcon34Class"},
    {"archDruid", "UnitIcon25Class"},
    {"archmage", "UnitIcon26Class"},
    {"barbarian", "UnitIcon36Class"},
    {"bard", "UnitIcon0Class"},
    {"berserk", "UnitIcon32Class"},
    {"blacksmith", "UnitIcon11Class"},
    {"cook", "UnitIcon39Class"},
    {"dendrologist", "UnitIcon16Class"},
    {"diver", "UnitIcon38Class"},
    {"dwarfCommander", "UnitIconDwarfCommanderClass"},
    {"dwarfDrillMaster", "UnitIconDwarfDrillMasterClass"},
    {"dwarfEngineer", "UnitIconDwarfEngineerClass"},
    {"dwarfMiner", "UnitIconDwarfMinerClass"},
    {"dwarfSapper", "UnitIconDwarfSapperClass"},
    {"dwarfSoldier", "UnitIconDwarfSoldierClass"},
    {"dwarfSupplier", "UnitIconDwarfSupplierClass"},
    {"eagleDruid", "UnitIcon21Class"},
    {"engineer", "UnitIcon19Class"},
    {"flagship", "UnitIcon43Class"},
    {"general", "UnitIcon14Class"},
    {"guard", "UnitIcon6Class"},
    {"highPriest", "UnitIcon3Class"},
    {"ironGuard", "UnitIcon24Class"},
    {"king", "UnitIcon31Class"},
    {"king2", "UnitIcon31Class"},
    {"kiteDruid", "UnitIcon4Class"},
    {"knight", "UnitIcon1Class"},
    {"masterThief", "UnitIcon12Class"},
    {"monk", "UnitIcon8Class"},
    {"monkey", "UnitIcon41Class"},
    {"ninja", "UnitIcon15Class"},
    {"paladin", "UnitIcon9Class"},
    {"parrot", "UnitIcon40Class"},
    {"peasant", "UnitIcon5Class"},
    {"pirate", "UnitIcon37Class"},
    {"priestess", "UnitIcon35Class"},
    {"queen", "UnitIcon33Class"},
    {"rogue", "UnitIcon7Class"},
    {"smuggler", "UnitIcon42Class"},
    {"templar", "UnitIcon20Class"},
    {"theDwarfKingBeer", "UnitIconDwarfKingsClass"},
    {"theDwarfKingMine", "UnitIconDwarfKingsClass"},
    {"theDwarfKingMitril", "UnitIconDwarfKingsClass"},
    {"theDwarfKings", "UnitIconDwarfKingsClass"},
    {"thunderElemental", "UnitIcon23Class"},
    {"valkyrie", "UnitIcon10Class"},
    {"waterElemental", "UnitIcon22Class"},
    {"wizard", "UnitIcon18Class"},
}};

// The frames of "CaptureIconsClass", counted from 1: the picture of the
// building window's seize button for the levels from..to of a building kind
// (level 1 is the kind itself, level k its subtype with k appended).
struct CaptureIconRange {
  std::string_view kind;
  int from;
  int to;
  int icon;
};
inline constexpr std::array<CaptureIconRange, 17> CAPTURE_ICONS{{
    {"manaPoolBuilding", 1, 4, 1},
    {"graveyard", 1, 6, 2},
    {"academy", 1, 5, 3},
    {"lighthouse", 1, 3, 4},
    {"goldMineBuilding", 1, 4, 5},
    {"sacredStoneBuilding", 1, 2, 6},
    {"lighthouse", 4, 7, 7},
    {"tavern", 1, 3, 8},
    {"tavern", 4, 7, 9},
    {"ship", 1, 5, 10},
    {"hiddenVillage", 1, 5, 11},
    {"castle", 1, 5, 12},
    {"town", 1, 5, 13},
    {"fort", 1, 5, 14},
    {"elevator", 1, 4, 15},
    {"supplyDepot", 1, 3, 16},
    {"supplyDepot", 4, 7, 17},
}};

}  // namespace ids::ICON_ID
