#pragma once
// The looks of the attacking heroes, one row per kind: its build, headgear
// and gear, and its livery. Every kind wears two heraldic tinctures, one
// light (white, gold or sky blue) and one dark (royal red, royal blue,
// green, purple or black), and divides its tunic (or a beast's vest, a
// bird's plumage, a sail) in its own pattern, so that the invaders read as
// one bright army on any ground and each kind by its colours.
//
// How large a kind is drawn follows its rank in the game's wave
// definitions (a champion or a boss), looked up by the sub-name each row
// gives; the painter reads those definitions.
#include <array>
#include <cstdint>
#include <string_view>

namespace tools::atlasgen::hero {

enum class Tincture { White, Gold, Sky, Red, Blue, Green, Purple, Black };

// The colours of the tinctures: the light ones as light as they can be and
// still read as their colour, the dark ones as dark, so that one of the two
// stands apart from every ground between snow and dark earth.
constexpr std::uint32_t colourOf(Tincture tincture) {
  switch (tincture) {
    case Tincture::White:
      return 0xF6F4EC;
    case Tincture::Gold:
      return 0xFFD447;
    case Tincture::Sky:
      return 0xA6DCFF;
    case Tincture::Red:
      return 0x6E0A16;
    case Tincture::Blue:
      return 0x0C2488;
    case Tincture::Green:
      return 0x063E1A;
    case Tincture::Purple:
      return 0x46126A;
    case Tincture::Black:
      return 0x16161C;
  }
  return 0;
}

constexpr bool isLight(Tincture tincture) {
  return tincture == Tincture::White || tincture == Tincture::Gold || tincture == Tincture::Sky;
}

// How the field is divided: the partitions halve it (per pale: down the
// middle; per fess: across; per bend: corner to corner), the stripes repeat
// (paly, barry, bendy, chequy, lozengy), and the ordinaries lay a band of
// the second tincture on a field of the first (pale, fess, bend, cross,
// saltire, chevron, chief, bordure, pile, canton).
enum class Division {
  PerPale,
  PerFess,
  PerBend,
  PerBendSinister,
  Quarterly,
  PerSaltire,
  PerChevron,
  Gyronny,
  Paly,
  Barry,
  Bendy,
  Chequy,
  Lozengy,
  Pale,
  Fess,
  Bend,
  Cross,
  Saltire,
  Chevron,
  Chief,
  Bordure,
  Pile,
  Canton,
};

enum class Body { Human, Dwarf, Beast, Bird, Fowl, Elemental, Tree, Ship };
// How a person is built: most share one frame; the three dwarf kings each
// stand in a body of their own, so that they tell apart by shape before
// colour: the brewer round as his kegs, the miner hunched under his sack of
// ore with a lamp on his crown, the smith-king tall in plate of mithril.
enum class Build { Common, Stout, Hunched, Armoured };
enum class Head {
  Hair,
  Hood,
  Helmet,
  GreatHelm,
  Crown,
  PointHat,
  Mitre,
  Horned,
  Straw,
  Bandana,
  Chef,
  Mask,
  Feather,
  Wreath,
  Cap
};
enum class Gear {
  None,
  Sword,
  Bow,
  Staff,
  Hammer,
  Pick,
  Spear,
  Axe,
  Lute,
  Ladle,
  Fork,
  Dagger,
  Banner,
  Book,
  Keg,
  Bomb,
  Wrench
};

struct Look {
  std::string_view key;      // the kind's name in its art ids
  std::string_view subName;  // the unit's sub-name in the game's definitions
  Body body;
  Tincture field, charge;  // the division's first and second tincture
  Division division;
  Head head;
  Gear gear;
  bool shield = false;
  bool cape = false;
  std::uint32_t skin = 0xF0C8A0;
  // A raging berserk burns red about him.
  bool raging = false;
  Build build = Build::Common;
};

// Longer keys first where one kind's name begins another's.
// clang-format off
constexpr std::array LOOKS = {
    Look{"DwarfFootmanShield", "dwarfSoldier2", Body::Dwarf, Tincture::Gold, Tincture::Red, Division::Chevron, Head::Helmet, Gear::Spear, true},
    Look{"DwarfFootman", "dwarfSoldier", Body::Dwarf, Tincture::Red, Tincture::Gold, Division::PerPale, Head::Helmet, Gear::Axe},
    Look{"DwarfCommande", "dwarfCommander", Body::Dwarf, Tincture::Red, Tincture::Gold, Division::Quarterly, Head::Horned, Gear::Hammer, true, true},
    Look{"DwarfDrillMaster", "dwarfDrillMaster", Body::Dwarf, Tincture::Black, Tincture::Gold, Division::Barry, Head::Helmet, Gear::Bomb},
    Look{"DwarfEngineer", "dwarfEngineer", Body::Dwarf, Tincture::Blue, Tincture::Gold, Division::Bend, Head::Cap, Gear::Wrench},
    Look{"DwarfSapper", "dwarfSapper", Body::Dwarf, Tincture::Black, Tincture::White, Division::Saltire, Head::Hood, Gear::Bomb},
    Look{"DwarfSupplier", "dwarfSupplier", Body::Dwarf, Tincture::Green, Tincture::Gold, Division::PerFess, Head::Cap, Gear::Keg},
    Look{"DwarfMiner", "dwarfMiner", Body::Dwarf, Tincture::Purple, Tincture::White, Division::Chief, Head::Cap, Gear::Pick},
    Look{"DwarfKingBeer", "theDwarfKingBeer", Body::Dwarf, Tincture::Gold, Tincture::Green, Division::Chequy, Head::Crown, Gear::Keg, false, true, 0xF0B090, false, Build::Stout},
    Look{"DwarfKingMine", "theDwarfKingMine", Body::Dwarf, Tincture::Purple, Tincture::White, Division::Gyronny, Head::Crown, Gear::Pick, false, false, 0xE0B890, false, Build::Hunched},
    Look{"DwarfKingMitril", "theDwarfKingMitril", Body::Dwarf, Tincture::Sky, Tincture::Blue, Division::Lozengy, Head::Crown, Gear::Hammer, true, true, 0xF0C8A0, false, Build::Armoured},
    Look{"King", "king", Body::Human, Tincture::Red, Tincture::Gold, Division::Cross, Head::Crown, Gear::Sword, false, true},
    Look{"Queen", "queen", Body::Human, Tincture::White, Tincture::Purple, Division::PerSaltire, Head::Crown, Gear::Staff, false, true},
    Look{"General", "general", Body::Human, Tincture::Sky, Tincture::Blue, Division::Quarterly, Head::GreatHelm, Gear::Banner, true, true},
    Look{"HighPriest", "highPriest", Body::Human, Tincture::White, Tincture::Red, Division::Cross, Head::Mitre, Gear::Staff, false, true},
    Look{"ArchDruid", "archDruid", Body::Human, Tincture::Green, Tincture::White, Division::Pile, Head::Wreath, Gear::Staff, false, true},
    Look{"Archmage", "archmage", Body::Human, Tincture::Purple, Tincture::Gold, Division::PerBend, Head::PointHat, Gear::Staff, false, true},
    Look{"Flagship", "flagship", Body::Ship, Tincture::White, Tincture::Red, Division::PerPale, Head::Hair, Gear::None},
    // The peasants: white and blue.
    Look{"Peasant", "peasant", Body::Human, Tincture::White, Tincture::Blue, Division::PerFess, Head::Straw, Gear::Fork},
    Look{"Guard", "guard", Body::Human, Tincture::Sky, Tincture::Blue, Division::Pale, Head::Helmet, Gear::Spear, true},
    Look{"Rogue", "rogue", Body::Human, Tincture::Black, Tincture::Sky, Division::Bend, Head::Hood, Gear::Dagger},
    Look{"Knight", "knight", Body::Human, Tincture::White, Tincture::Blue, Division::Cross, Head::GreatHelm, Gear::Sword, true},
    Look{"Valkyrie", "valkyrie", Body::Human, Tincture::White, Tincture::Blue, Division::Chevron, Head::Horned, Gear::Spear, true, true},
    Look{"Bard", "bard", Body::Human, Tincture::Gold, Tincture::Purple, Division::Chequy, Head::Feather, Gear::Lute},
    Look{"Monkey", "monkey", Body::Beast, Tincture::Red, Tincture::Gold, Division::Bordure, Head::Hair, Gear::None},
    Look{"Monk", "monk", Body::Human, Tincture::Gold, Tincture::Black, Division::Fess, Head::Hair, Gear::Staff},
    Look{"Paladin", "paladin", Body::Human, Tincture::Blue, Tincture::Gold, Division::Saltire, Head::GreatHelm, Gear::Hammer, true, true},
    Look{"KiteDruid", "kiteDruid", Body::Human, Tincture::Green, Tincture::White, Division::PerChevron, Head::Wreath, Gear::None},
    Look{"Ninja", "ninja", Body::Human, Tincture::Black, Tincture::White, Division::PerBendSinister, Head::Mask, Gear::Sword},
    Look{"Dendrologist", "dendrologist", Body::Human, Tincture::Green, Tincture::Gold, Division::Paly, Head::Hood, Gear::Axe},
    Look{"Wizard", "wizard", Body::Human, Tincture::Blue, Tincture::White, Division::Lozengy, Head::PointHat, Gear::Staff},
    Look{"Engineer", "engineer", Body::Human, Tincture::Blue, Tincture::Gold, Division::Canton, Head::Cap, Gear::Wrench},
    Look{"Barbarian", "barbarian", Body::Human, Tincture::Red, Tincture::White, Division::Bendy, Head::Horned, Gear::Axe, false, false, 0xE0A878},
    Look{"Amazon", "amazon", Body::Human, Tincture::Gold, Tincture::Green, Division::PerBend, Head::Feather, Gear::Bow, false, false, 0xD09A70},
    Look{"Priestess", "priestess", Body::Human, Tincture::White, Tincture::Purple, Division::Pale, Head::Hood, Gear::Book},
    Look{"Pirate", "pirate", Body::Human, Tincture::Red, Tincture::White, Division::Barry, Head::Bandana, Gear::Sword},
    Look{"Diver", "diver", Body::Human, Tincture::Sky, Tincture::Black, Division::Barry, Head::Helmet, Gear::Spear},
    Look{"Cook", "cook", Body::Human, Tincture::White, Tincture::Red, Division::Chequy, Head::Chef, Gear::Ladle},
    Look{"Blacksmith", "blacksmith", Body::Human, Tincture::Black, Tincture::Gold, Division::Chief, Head::Hair, Gear::Hammer},
    Look{"MasterThief", "masterThief", Body::Human, Tincture::Purple, Tincture::Gold, Division::Bendy, Head::Hood, Gear::Dagger, false, true},
    Look{"Templar", "templar", Body::Human, Tincture::Red, Tincture::White, Division::Bordure, Head::GreatHelm, Gear::Sword, true, true},
    Look{"EagleDruid", "eagleDruid", Body::Bird, Tincture::Gold, Tincture::Black, Division::PerFess, Head::Hair, Gear::None},
    Look{"ThunderElemental", "thunderElemental", Body::Elemental, Tincture::Purple, Tincture::Gold, Division::Chevron, Head::Hair, Gear::None},
    Look{"WaterElemental", "waterElemental", Body::Elemental, Tincture::Sky, Tincture::Blue, Division::Barry, Head::Hair, Gear::None},
    Look{"IronGuard", "ironGuard", Body::Human, Tincture::Sky, Tincture::Black, Division::Quarterly, Head::GreatHelm, Gear::Spear, true},
    Look{"BerserkN", "berserkPhase2", Body::Human, Tincture::Gold, Tincture::Red, Division::Bendy, Head::Horned, Gear::Axe, false, false, 0xF07050, true},
    Look{"Berserk", "berserk", Body::Human, Tincture::Gold, Tincture::Red, Division::PerBendSinister, Head::Horned, Gear::Axe, false, false, 0xE0A878},
    Look{"Smuggler", "smuggler", Body::Human, Tincture::Green, Tincture::White, Division::Barry, Head::Bandana, Gear::Keg},
    Look{"Parrot", "parrot", Body::Bird, Tincture::Red, Tincture::Sky, Division::PerPale, Head::Hair, Gear::None},
    // What a hero is turned into: a white hen with a red comb.
    Look{"Chicken", "chicken", Body::Fowl, Tincture::White, Tincture::Red, Division::Fess, Head::Hair, Gear::None},
    Look{"Tree", "tree", Body::Tree, Tincture::Green, Tincture::Gold, Division::Gyronny, Head::Hair, Gear::None},
};
// clang-format on

// Other names of a kind in the art ids (old spellings, the icons' names).
struct Alias {
  std::string_view key, kind;
};
constexpr std::array ALIASES = {
    Alias{"DwarfSoldier", "DwarfFootman"}, Alias{"DwarfEngeneer", "DwarfEngineer"},
    Alias{"DwarfWorker", "DwarfMiner"},    Alias{"KingBeer", "DwarfKingBeer"},
    Alias{"KingMine", "DwarfKingMine"},    Alias{"KingMithril", "DwarfKingMitril"},
};

// The kind an art id shows ("UNIT_Templar_WalkingN", "UnitDwarfDrillMaster_shot_N"),
// or null for a name of no kind.
constexpr const Look* findLook(std::string_view id) {
  for (std::string_view prefix : {"UNIT_", "Unit"})
    if (id.starts_with(prefix)) id.remove_prefix(prefix.size());
  for (const Alias& alias : ALIASES)
    if (id.starts_with(alias.key)) {
      id = alias.kind;
      break;
    }
  for (const Look& look : LOOKS)
    if (id.starts_with(look.key)) return &look;
  return nullptr;
}

enum class Rank { Plain, Champion, Boss };

// How much taller than a plain hero a champion and a boss stand: a
// champion about 1.7 times a plain hero's area, a boss about 1.75 times and
// its ring. Larger would buy little: a plain hero is already big enough to
// read, and the heroes fill a large part of the mission's sheet.
constexpr double scaleOf(Rank rank) { return rank == Rank::Boss ? 1.32 : rank == Rank::Champion ? 1.3 : 1.0; }

// The size a kind's figure is drawn at in its pictures, units of its
// drawing (a plain human's is 34.5, about 34 units from sole to crown),
// after its build and its rank: for pictures that show a hero at another
// scale.
double figureSize(std::string_view id);
// How many times a plain hero's size the kind stands for its rank.
double rankScale(std::string_view id);

// The design size of every hero's picture but the ship's and the hen's, and
// the point of it that stands on the unit's place: a boss with the ring at
// its feet fits in it. The foot stands FOOT_LIFT units above that point.
constexpr int STAGE_WIDTH = 72, STAGE_HEIGHT = 88;
constexpr double STAGE_ANCHOR_X = 36, STAGE_ANCHOR_Y = 80;
constexpr double FOOT_LIFT = 2;

}  // namespace tools::atlasgen::hero
