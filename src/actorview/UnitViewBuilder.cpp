/*
 * Turns the sub-name of a unit or gun into fresh pictures: sets that change with the heading,
 * one-shot effects and the ground shadow. Constant tables and two naming rules decide which art a
 * name gets; a lookup that finds no row gives null, which tells the caller that the name has no
 * such picture. The walking and dying creators try the name rules first and the tables second,
 * while the other set creators go straight to one table. A matched row passes through buildRow,
 * which picks one of three set builders by the row's shape. The builder methods are const and keep
 * no record of what they made, so two calls with one name give two independent pictures.
 */
#include "actorview/UnitViewBuilder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numbers>
#include <set>
#include <span>
#include <string_view>

#include "actorview/NameLists.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "veltmark/core/VltDisposableObject.h"

namespace actorview {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using ids::IMG_ID;
using Shape = UnitViewBuilder::Shape;

// A set of a table: the kind it belongs to, its shape and its art (for a
// four-image set, the north-facing id, from which the others are formed).
struct SetRow {
  // Matched by its text against a std::string, and must not be null, since that comparison reads
  // the characters.
  const char* name;
  Shape shape;
  // Holds the address of the id instead of a copy, which lets the tables be constexpr; the text is
  // read only when a row is built. For a four-image row the id must contain the capital N that
  // directionId replaces.
  const std::string* art;
  // The walking sets whose current picture the builder plays once.
  bool playedOnce = false;
};

// Has no shape because an effect is one animation without a heading. The field called name is what
// lets findRow serve both row types.
struct EffectRow {
  const char* name;
  const std::string* art;
};

// Walking sets named by rule: "UNIT_", the capitalised name, "_Walking" and
// the direction.
// clang-format off
constexpr std::array<const char*, 37> WALKING_RULE_NAMES{
    Sub::amazon, Sub::archDruid, Sub::archmage, Sub::barbarian, Sub::bard, Sub::berserk, Sub::blacksmith, Sub::cook, Sub::dendrologist,
    Sub::diver, Sub::dwarfDrillMaster, Sub::dwarfSupplier, Sub::eagleDruid, Sub::engineer, Sub::general, Sub::guard, Sub::highPriest,
    Sub::ironGuard, Sub::kiteDruid, Sub::knight, Sub::masterThief, Sub::monk, Sub::monkey, Sub::ninja, Sub::paladin, Sub::peasant, Sub::pirate,
    Sub::priestess, Sub::queen, Sub::rogue, Sub::smuggler, Sub::templar, Sub::thunderElemental, Sub::tree, Sub::valkyrie, Sub::waterElemental,
    Sub::wizard};
// clang-format on

// Dying sets named by rule: "UNIT_", the capitalised name and "_Death" ...
// clang-format off
constexpr std::array<const char*, 31> DEATH_RULE_NAMES{
    Sub::archDruid, Sub::archmage, Sub::barbarian, Sub::bard, Sub::berserk, Sub::blacksmith, Sub::cook, Sub::dendrologist,
    Sub::dwarfDrillMaster, Sub::dwarfSupplier, Sub::engineer, Sub::general, Sub::guard, Sub::highPriest, Sub::ironGuard, Sub::king,
    Sub::masterThief, Sub::monk, Sub::monkey, Sub::ninja, Sub::paladin, Sub::peasant, Sub::pirate, Sub::queen, Sub::rogue, Sub::smuggler,
    Sub::templar, Sub::thunderElemental, Sub::tree, Sub::waterElemental, Sub::wizard};
// clang-format on
// ... or "_WalkingDeath".
// clang-format off
constexpr std::array<const char*, 7> WALKING_DEATH_RULE_NAMES{
    Sub::amazon, Sub::diver, Sub::eagleDruid, Sub::kiteDruid, Sub::knight, Sub::priestess, Sub::valkyrie};
// clang-format on

constexpr std::array<SetRow, 39> WALKING_ROWS{{
    {Sub::amazonPhase2, Shape::FOUR_IMAGE, &IMG_ID::UnitAmazonWalking2N, false},
    {Sub::amazonPhase3, Shape::FOUR_IMAGE, &IMG_ID::UnitAmazonWalking2N, false},
    {Sub::archDruidStorm, Shape::SINGLE, &IMG_ID::UnitArchDruidStorm, false},
    {Sub::archmageThunder, Shape::FOUR_IMAGE, &IMG_ID::UnitThunderElementalWalkingN, false},
    {Sub::archmageWater, Shape::FOUR_IMAGE, &IMG_ID::UnitWaterElementalWalkingN, false},
    {Sub::berserkPhase2, Shape::FOUR_IMAGE, &IMG_ID::UnitBerserkWalking2N, false},
    {Sub::dwarfCommander, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfCommanderWalkingN, false},
    {Sub::dwarfEngineer, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfEngineerWalkingN_1, false},
    {Sub::dwarfEngineer2, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfEngineerWalkingN, false},
    {Sub::dwarfMiner, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfMinerWalkingN, false},
    {Sub::dwarfSapper, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfSapperWalkingN, false},
    {Sub::dwarfSapper2, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfSapperWalkingN2, false},
    {Sub::dwarfSoldier, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfFootmanWalkingN, false},
    {Sub::dwarfSoldier2, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfFootmanShieldWalkingN, false},
    {Sub::dwarfSoldier3, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfFootmanWalkingN2, false},
    {Sub::flagship, Shape::SINGLE, &IMG_ID::UnitFlaghshipEmergence, true},
    {Sub::flagshipBottom, Shape::SINGLE, &IMG_ID::UnitFlaghshipBottom, false},
    {Sub::flagshipBottomEmergence, Shape::SINGLE, &IMG_ID::UnitFlaghshipBottomEmergence, true},
    {Sub::flagshipDive, Shape::SINGLE, &IMG_ID::UnitFlaghshipDiving, true},
    {Sub::flagshipNormal, Shape::SINGLE, &IMG_ID::UnitFlaghship, false},
    {Sub::generalDefeated, Shape::FOUR_IMAGE, &IMG_ID::UnitGeneralDefeatedWalkingN, false},
    {Sub::highPriest2, Shape::TWO_SIDED, &IMG_ID::UnitHighPriestPraying, true},
    {Sub::highPriest4, Shape::TWO_SIDED, &IMG_ID::UnitHighPriestPraying, true},
    {Sub::ironGuardInvisible, Shape::FOUR_IMAGE, &IMG_ID::UnitIronGuardWalkingInvisibleN, false},
    {Sub::king, Shape::FOUR_IMAGE, &IMG_ID::UnitKing1WalkingN, false},
    {Sub::king2, Shape::FOUR_IMAGE, &IMG_ID::UnitKing2WalkingN, false},
    {Sub::king3, Shape::FOUR_IMAGE, &IMG_ID::UnitKing3WalkingN, false},
    {Sub::knightPhase2, Shape::FOUR_IMAGE, &IMG_ID::UnitKnightWalking2N, false},
    {Sub::ninjaInvisible, Shape::FOUR_IMAGE, &IMG_ID::UnitNinjaWalkingInvisibleN, false},
    {Sub::parrot, Shape::FOUR_IMAGE, &IMG_ID::UnitParrotFlyingN, false},
    {Sub::queenSing, Shape::TWO_SIDED, &IMG_ID::UnitQueenSing, false},
    {Sub::queenSmash, Shape::TWO_SIDED, &IMG_ID::UnitQueenSmash, true},
    {Sub::templarMinion, Shape::FOUR_IMAGE, &IMG_ID::UnitTemplarWalkingN, false},
    {Sub::theDwarfKingBeer, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfKingBeerWalkingN, false},
    {Sub::theDwarfKingMine, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfKingMineWalkingN, false},
    {Sub::theDwarfKingMitril, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfKingMitrilWalkingN, false},
    {Sub::thunderElementalMinion, Shape::FOUR_IMAGE, &IMG_ID::UnitThunderElementalWalkingN, false},
    {Sub::waterElementalMinion, Shape::FOUR_IMAGE, &IMG_ID::UnitWaterElementalWalkingN, false},
    {Sub::wizardCharged, Shape::FOUR_IMAGE, &IMG_ID::UnitWizardWalkingChargedN, false},
}};
// Read only after both dying-name lists have missed. These rows and those of the tables below
// leave playedOnce at false, and setting it here would change nothing, as createWalkingView alone
// reads it. Several names may share one art, as the three dwarfSoldier forms do.
constexpr std::array<SetRow, 21> WALKING_DEATH_ROWS{{
    {Sub::amazonPhase2, Shape::TWO_SIDED, &IMG_ID::UnitAmazonWalking2Death},
    {Sub::amazonPhase3, Shape::TWO_SIDED, &IMG_ID::UnitAmazonWalking2Death},
    {Sub::berserkPhase2, Shape::TWO_SIDED, &IMG_ID::UnitBerserk2Death},
    {Sub::dwarfCommander, Shape::TWO_SIDED, &IMG_ID::UnitDwarfCommanderDeath},
    {Sub::dwarfEngineer, Shape::TWO_SIDED, &IMG_ID::UnitDwarfEngineerFlyingDeath},
    {Sub::dwarfEngineer2, Shape::TWO_SIDED, &IMG_ID::UnitDwarfEngineerWalkingDeath},
    {Sub::dwarfMiner, Shape::TWO_SIDED, &IMG_ID::UnitDwarfMinerDeath},
    {Sub::dwarfSapper, Shape::TWO_SIDED, &IMG_ID::UnitDwarfSapperDeath},
    {Sub::dwarfSapper2, Shape::TWO_SIDED, &IMG_ID::UnitDwarfSapperDeath2},
    {Sub::dwarfSoldier, Shape::TWO_SIDED, &IMG_ID::UnitDwarfFootmanDeath},
    {Sub::dwarfSoldier2, Shape::TWO_SIDED, &IMG_ID::UnitDwarfFootmanDeath},
    {Sub::dwarfSoldier3, Shape::TWO_SIDED, &IMG_ID::UnitDwarfFootmanDeath},
    {Sub::flagship, Shape::SINGLE, &IMG_ID::UnitFlaghshipDeath},
    {Sub::knightPhase2, Shape::TWO_SIDED, &IMG_ID::UnitKnightWalking2Death},
    {Sub::parrot, Shape::TWO_SIDED, &IMG_ID::UnitParrotFlyingDeath},
    {Sub::templarMinion, Shape::TWO_SIDED, &IMG_ID::UnitTemplarDeath},
    {Sub::theDwarfKingBeer, Shape::TWO_SIDED, &IMG_ID::UnitDwarfKingBeerDeath},
    {Sub::theDwarfKingMine, Shape::TWO_SIDED, &IMG_ID::UnitDwarfKingMineDeath},
    {Sub::theDwarfKingMitril, Shape::TWO_SIDED, &IMG_ID::UnitDwarfKingMitrilDeath},
    {Sub::thunderElementalMinion, Shape::TWO_SIDED, &IMG_ID::UnitThunderElementalDeath},
    {Sub::waterElementalMinion, Shape::TWO_SIDED, &IMG_ID::UnitWaterElementalDeath},
}};
// Holds only names with flying art of their own; for any other name createFlyingView gives null
// and the view has to find a substitute. The two druids share one art.
constexpr std::array<SetRow, 7> FLYING_ROWS{{
    {Sub::diver, Shape::FOUR_IMAGE, &IMG_ID::UnitDiverSwimmingN},
    {Sub::dwarfEngineer, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfEngineerFlyingN},
    {Sub::eagleDruid, Shape::FOUR_IMAGE, &IMG_ID::UnitKiteDruidFlyingN},
    {Sub::ironGuard, Shape::FOUR_IMAGE, &IMG_ID::UnitIronGuardFlyingN},
    {Sub::ironGuardInvisible, Shape::FOUR_IMAGE, &IMG_ID::UnitIronGuardFlyingInvisibleN},
    {Sub::kiteDruid, Shape::FOUR_IMAGE, &IMG_ID::UnitKiteDruidFlyingN},
    {Sub::valkyrie, Shape::FOUR_IMAGE, &IMG_ID::UnitValkyrieFlyingN},
}};
// Shape and art have to be changed together: the two druids have art for each direction and so
// give a north id, while the TWO_SIDED rows give the id of the one picture that is mirrored.
constexpr std::array<SetRow, 6> FLYING_DEATH_ROWS{{
    {Sub::diver, Shape::TWO_SIDED, &IMG_ID::UnitDiverSwimmingDeath},
    {Sub::dwarfEngineer, Shape::TWO_SIDED, &IMG_ID::UnitDwarfEngineerFlyingDeath},
    {Sub::eagleDruid, Shape::FOUR_IMAGE, &IMG_ID::UnitKiteDruidFlyingDeathN},
    {Sub::ironGuard, Shape::TWO_SIDED, &IMG_ID::UnitIronGuardFlyingDeath},
    {Sub::kiteDruid, Shape::FOUR_IMAGE, &IMG_ID::UnitKiteDruidFlyingDeathN},
    {Sub::valkyrie, Shape::TWO_SIDED, &IMG_ID::UnitValkyrieFlyingDeath},
}};
// Keyed by the sub-name of the gun, not of the unit that carries it. No gun stands both here and
// in the continuous table below, so at most one of the two gun creators gives a set for a given
// gun.
constexpr std::array<SetRow, 11> GUN_ABILITY_ROWS{{
    {Sub::bardSprintGun, Shape::TWO_SIDED, &IMG_ID::UnitBardSong},
    {Sub::cookBottleGun, Shape::TWO_SIDED, &IMG_ID::UnitCookThrowing},
    {Sub::cookMeatGun, Shape::TWO_SIDED, &IMG_ID::UnitCookThrowing},
    {Sub::dendrologistSummonGun, Shape::TWO_SIDED, &IMG_ID::UnitDendrologistSummon},
    {Sub::generalCallGun, Shape::TWO_SIDED, &IMG_ID::UnitGeneralCall},
    {Sub::generalProtectGun, Shape::TWO_SIDED, &IMG_ID::UnitGeneralProtect},
    {Sub::kingSmokeMissilesGun, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfKingMineShootN},
    {Sub::kingTeleportGun, Shape::FOUR_IMAGE, &IMG_ID::UnitKing1SummonN},
    {Sub::monkHealGun, Shape::TWO_SIDED, &IMG_ID::UnitMonkHealing},
    {Sub::smokeMissilesGun, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfDrillMasterWalkingN_1},
    {Sub::templarHolyGun, Shape::TWO_SIDED, &IMG_ID::UnitTemplarShield},
}};
// Kept apart from the table above so that a caller can tell from which creator answers whether a
// gun's set is a continuous one.
constexpr std::array<SetRow, 3> CONTINUOUS_GUN_ABILITY_ROWS{{
    {Sub::dwarfGigaDrillGun, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfDrillMaster_shot_N},
    {Sub::dwarfMinerGun, Shape::FOUR_IMAGE, &IMG_ID::UnitDwarfMinerAttackN},
    {Sub::priestessGun, Shape::TWO_SIDED, &IMG_ID::UnitPriestessWalkingSpell},
}};
// None of these names has a row in TRANSFORM_EFFECT_ROWS, so a transformation gets either a set or
// a one-shot effect from this builder, or neither, but not both.
constexpr std::array<SetRow, 5> TRANSFORM_ROWS{{
    {Sub::archDruidStorm, Shape::TWO_SIDED, &IMG_ID::UnitArchDruidTransformation},
    {Sub::archmageThunder, Shape::TWO_SIDED, &IMG_ID::UnitArchmageTransformation},
    {Sub::archmageWater, Shape::TWO_SIDED, &IMG_ID::UnitArchmageTransformation},
    {Sub::berserkPhase2, Shape::TWO_SIDED, &IMG_ID::UnitBerserkAmok},
    {Sub::generalDefeated, Shape::TWO_SIDED, &IMG_ID::UnitGeneralDefeat},
}};
// The two rows differ in shape: the engineer's picture is the same for every heading, the tree's
// is mirrored between left and right.
constexpr std::array<SetRow, 2> START_ROWS{{
    {Sub::engineer, Shape::SINGLE, &IMG_ID::GfxKingTeleport},
    {Sub::tree, Shape::TWO_SIDED, &IMG_ID::UnitTreeSummonning},
}};
// The art is played through effectOf, which asks for an animation that disposes itself, so it
// suits only pictures that are finished after one pass.
constexpr std::array<EffectRow, 7> TRANSFORM_EFFECT_ROWS{{
    {Sub::amazonPhase2, &IMG_ID::UnitAmazonStrip},
    {Sub::flagshipBottomEmergence, &IMG_ID::GfxFlagshipExplosion},
    {Sub::king2, &IMG_ID::GfxKingChairExplosion},
    {Sub::king3, &IMG_ID::GfxKingChairExplosion},
    {Sub::knightPhase2, &IMG_ID::UnitKnightStrip},
    {Sub::ninjaInvisible, &IMG_ID::GfxNinjaGoInvisible},
    {Sub::wizard, &IMG_ID::GfxWizardDischarge},
}};
// The diver has the same splash for going up and for landing, while the druids have an effect here
// only and land without one.
constexpr std::array<EffectRow, 3> FLY_UP_EFFECT_ROWS{{
    {Sub::diver, &IMG_ID::GfxDiverWaterSplash},
    {Sub::eagleDruid, &IMG_ID::GfxKiteDruidTransformation},
    {Sub::kiteDruid, &IMG_ID::GfxKiteDruidTransformation},
}};
// A table of one row, kept in the same form as the others so that effectOf and knownSubNames can
// treat it alike.
constexpr std::array<EffectRow, 1> LANDING_EFFECT_ROWS{{
    {Sub::diver, &IMG_ID::GfxDiverWaterSplash},
}};

// The flagship sails under these two and casts no shadow.
constexpr std::array<const char*, 2> NO_SHADOW_NAMES{Sub::flagship, Sub::flagshipDive};

// Gives the first row with this name, so a second row of the same name in one table would never be
// reached. The pointer leads into the array passed in; it stays valid because the tables live as
// long as the program, and would dangle for a temporary array.
template <class Row, std::size_t N>
const Row* findRow(const std::array<Row, N>& rows, const std::string& name) {
  for (const Row& row : rows) {
    // One side is a std::string, so this compares characters and not addresses; a name built at
    // run time matches as well as the constant.
    if (name == row.name) return &row;
  }
  return nullptr;
}

// "UNIT_", the name with its first letter in upper case, then the tail.
std::string ruleId(const std::string& name, std::string_view tail) {
  // The prefix is five characters long, so the name's first letter lands at index 5, which the
  // next step relies on. A change of prefix must change both numbers there.
  std::string id = "UNIT_" + name;
  // An empty name leaves the id at five characters and is skipped. Only the first letter changes:
  // "cook" with the tail "_WalkingN" gives "UNIT_Cook_WalkingN", and "ironGuard" keeps its inner
  // capital. The cast to unsigned char is needed because toupper is undefined for negative values.
  if (id.size() > 5) id[5] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[5])));
  id += tail;
  return id;
}

// The id of another direction: the north id with its last capital N
// replaced ("UNIT_BerserkN_WalkingN" gives "UNIT_BerserkN_WalkingS").
std::string directionId(const std::string& north, std::string_view direction) {
  std::string id = north;
  // Searching from the end passes over a capital N inside the unit's name. Text behind the
  // direction survives: "UNIT_X_WalkingN_1" with "SE" gives "UNIT_X_WalkingSE_1". A capital N in
  // such a tail would be replaced in place of the direction.
  const std::size_t at = id.rfind('N');
  // An id without a capital N comes back unchanged, and a four-image set built from it would show
  // the same art in all directions.
  if (at != std::string::npos) id.replace(at, 1, direction);
  return id;
}

}  // namespace

// With a single phase there is nothing to choose between, so the picture stays the same whatever
// the heading.
std::shared_ptr<PhaseView> UnitViewBuilder::createSinglePhaseView(const ViewManagerPtr& viewManager,
                                                                  const std::string& artId,
                                                                  bool selfDestroy) const {
  auto set = veltmark::core::create<PhaseView>(viewManager);
  set->addPhaseImage(viewManager->createAnimation(artId, selfDestroy));
  return set;
}

// Makes a left and a right side out of one picture. Both phases hold the same animation object, so
// whatever is done to it, such as starting it, holds for both sides.
std::shared_ptr<PhaseView> UnitViewBuilder::create2SidedPhaseView(const ViewManagerPtr& viewManager,
                                                                  const std::string& artId,
                                                                  bool selfDestroy) const {
  auto set = veltmark::core::create<PhaseView>(viewManager);
  // Two phases cover half a turn each. Counted from straight right they would split the circle
  // into a lower and an upper half; the quarter turn moves the split to the vertical, giving a
  // left and a right half.
  set->set_phaseShift(0.5 * std::numbers::pi);
  const ViewPtr animation = viewManager->createAnimation(artId, selfDestroy);
  // The mirrored phase has to come first: with the shift above, the first half-turn is the left
  // one, and the art faces right. Swapping the two calls would make units walk backwards.
  set->addPhaseImage(animation, true);
  set->addPhaseImage(animation, false);
  return set;
}

// The four ids are all strings, so a swapped pair compiles without complaint; the order is
// south-east, north-west, south, north. Four animations are created and shared among twelve
// phases.
std::shared_ptr<PhaseView> UnitViewBuilder::create4ImagePhaseView(const ViewManagerPtr& viewManager,
                                                                  const std::string& se,
                                                                  const std::string& nw, const std::string& s,
                                                                  const std::string& n,
                                                                  bool selfDestroy) const {
  auto set = veltmark::core::create<PhaseView>(viewManager);
  const ViewPtr southEast = viewManager->createAnimation(se, selfDestroy);
  const ViewPtr northWest = viewManager->createAnimation(nw, selfDestroy);
  const ViewPtr south = viewManager->createAnimation(s, selfDestroy);
  const ViewPtr north = viewManager->createAnimation(n, selfDestroy);
  // Points at the local pictures above instead of copying their shared pointers, which is fine as
  // the array is not used beyond this function.
  struct Phase {
    const ViewPtr* image;
    bool mirrored;
  };
  // Sectors of 30 degrees from straight right towards straight down: the
  // side views take the wide horizontal bands, the upward diagonals a narrow
  // band each.
  const std::array<Phase, 12> phases{{{&southEast, false},
                                      {&southEast, false},
                                      {&south, false},
                                      {&south, false},
                                      {&southEast, true},
                                      {&southEast, true},
                                      {&southEast, true},
                                      {&northWest, false},
                                      {&north, false},
                                      {&north, false},
                                      {&northWest, true},
                                      {&southEast, false}}};
  // The position in the array is the sector, so the order must be kept. A heading of 75 degrees
  // falls in sector 75 / 30 = 2, south; 225 degrees, up and to the left, falls in sector 7,
  // north-west; 315 degrees falls in sector 10, the same picture mirrored. South and north take 60
  // degrees each, centred on 90 and 270.
  for (const Phase& phase : phases) set->addPhaseImage(*phase.image, phase.mirrored);
  return set;
}

namespace {

// The one place where a row's shape chooses a builder. It ignores playedOnce, which is left to the
// caller.
std::shared_ptr<PhaseView> buildRow(const UnitViewBuilder& builder, const ViewManagerPtr& viewManager,
                                    const SetRow& row, bool selfDestroy) {
  switch (row.shape) {
    case Shape::SINGLE:
      return builder.createSinglePhaseView(viewManager, *row.art, selfDestroy);
    case Shape::TWO_SIDED:
      return builder.create2SidedPhaseView(viewManager, *row.art, selfDestroy);
    // Leaves the switch for the return below, so that every path ends in a return. A new shape
    // added without a case of its own would also end there and be built as a four-image set.
    case Shape::FOUR_IMAGE:
      break;
  }
  // The row stores the north id, which is used as it is; the other three are derived from it and
  // must exist as art under those names.
  return builder.create4ImagePhaseView(viewManager, directionId(*row.art, "SE"), directionId(*row.art, "NW"),
                                       directionId(*row.art, "S"), *row.art, selfDestroy);
}

// A missing row is an ordinary result and gives null, not an error. The size is a template
// parameter, so tables of different lengths share this code.
template <std::size_t N>
std::shared_ptr<PhaseView> lookUp(const UnitViewBuilder& builder, const ViewManagerPtr& viewManager,
                                  const std::array<SetRow, N>& rows, const std::string& name,
                                  bool selfDestroy) {
  const SetRow* row = findRow(rows, name);
  return row == nullptr ? nullptr : buildRow(builder, viewManager, *row, selfDestroy);
}

// The true asks for an animation that disposes itself, so the receiver has only to place it and
// let it play.
template <std::size_t N>
ViewPtr effectOf(const ViewManagerPtr& viewManager, const std::array<EffectRow, N>& rows,
                 const std::string& name) {
  const EffectRow* row = findRow(rows, name);
  return row == nullptr ? nullptr : viewManager->createAnimation(*row->art, true);
}

}  // namespace

// The pictures are made without self-disposal, so the set outlasts its one pass and the view can
// switch to the walking set itself. Names without a row give null and have no opening picture.
std::shared_ptr<PhaseView> UnitViewBuilder::createStartView(const ViewManagerPtr& viewManager,
                                                            const std::string& subName) const {
  return lookUp(*this, viewManager, START_ROWS, subName, false);
}

std::shared_ptr<PhaseView> UnitViewBuilder::createWalkingView(const ViewManagerPtr& viewManager,
                                                              const std::string& subName) const {
  // The rule comes before the table, so a row added to WALKING_ROWS for a name in this list would
  // have no effect; take the name off the list first.
  if (contains(WALKING_RULE_NAMES, subName)) {
    // For "cook" this forms "UNIT_Cook_WalkingN", from which the calls below derive the ids ending
    // in SE, NW and S.
    const std::string north = ruleId(subName, "_WalkingN");
    return create4ImagePhaseView(viewManager, directionId(north, "SE"), directionId(north, "NW"),
                                 directionId(north, "S"), north);
  }
  const SetRow* row = findRow(WALKING_ROWS, subName);
  if (row == nullptr) return nullptr;
  std::shared_ptr<PhaseView> set = buildRow(*this, viewManager, *row, false);
  // Starts only the picture that is current now. That is enough for the rows marked so, which are
  // single or two-sided and thus have one animation for all their phases; in a four-image set the
  // other three pictures would be left as they were.
  if (row->playedOnce) {
    // Holding the picture in a local pointer keeps it alive while the raw animation pointer taken
    // from it is in use.
    const ViewPtr image = set->get_curPhaseImage();
    if (veltmark::graphic::IVltAnimation* animation = asAnimation(image.get())) animation->start(0, 1);
  }
  return set;
}

// Tries "_Death", then "_WalkingDeath", then the table, and all three paths ask for pictures that
// dispose themselves. A unit's sets need not come from the same source: the king walks by a table
// row but dies by the rule.
std::shared_ptr<PhaseView> UnitViewBuilder::createWalkingDeathView(const ViewManagerPtr& viewManager,
                                                                   const std::string& subName) const {
  if (contains(DEATH_RULE_NAMES, subName))
    return create2SidedPhaseView(viewManager, ruleId(subName, "_Death"), true);
  if (contains(WALKING_DEATH_RULE_NAMES, subName)) {
    return create2SidedPhaseView(viewManager, ruleId(subName, "_WalkingDeath"), true);
  }
  return lookUp(*this, viewManager, WALKING_DEATH_ROWS, subName, true);
}

// Made without self-disposal, since a unit may stay in the air for any length of time and needs
// its picture throughout.
std::shared_ptr<PhaseView> UnitViewBuilder::createFlyingView(const ViewManagerPtr& viewManager,
                                                             const std::string& subName) const {
  return lookUp(*this, viewManager, FLYING_ROWS, subName, false);
}

// Disposes itself like the dying set on the ground. No name rule applies here, so a new unit that
// dies in the air needs a row.
std::shared_ptr<PhaseView> UnitViewBuilder::createFlyingDeathView(const ViewManagerPtr& viewManager,
                                                                  const std::string& subName) const {
  return lookUp(*this, viewManager, FLYING_DEATH_ROWS, subName, true);
}

// Expects the gun's sub-name; a unit's name is simply not found and gives null.
std::shared_ptr<PhaseView> UnitViewBuilder::createGunAbilityView(const ViewManagerPtr& viewManager,
                                                                 const std::string& gunSubName) const {
  return lookUp(*this, viewManager, GUN_ABILITY_ROWS, gunSubName, false);
}

// Differs from createGunAbilityView only in the table it reads, so a gun is moved from one kind to
// the other by moving its row.
std::shared_ptr<PhaseView> UnitViewBuilder::createContinuousGunAbilityView(
    const ViewManagerPtr& viewManager, const std::string& gunSubName) const {
  return lookUp(*this, viewManager, CONTINUOUS_GUN_ABILITY_ROWS, gunSubName, false);
}

// Null means there is no transformation picture to play, and the caller has to go on without
// waiting for one.
std::shared_ptr<PhaseView> UnitViewBuilder::createTransformView(const ViewManagerPtr& viewManager,
                                                                const std::string& subName) const {
  return lookUp(*this, viewManager, TRANSFORM_ROWS, subName, false);
}

// Gives a plain view and not a set, as the effect does not turn with the unit. Most names have
// none, so the result must be checked for null before it is placed.
ViewPtr UnitViewBuilder::createTransformSingleGfx(const ViewManagerPtr& viewManager,
                                                  const std::string& subName) const {
  return effectOf(viewManager, TRANSFORM_EFFECT_ROWS, subName);
}

// Independent of the flying set: the valkyrie and the ironGuard have flying art but no effect
// here, and get null.
ViewPtr UnitViewBuilder::createFlyinUpSingleGfx(const ViewManagerPtr& viewManager,
                                                const std::string& subName) const {
  return effectOf(viewManager, FLY_UP_EFFECT_ROWS, subName);
}

ViewPtr UnitViewBuilder::createLandingSingleGfx(const ViewManagerPtr& viewManager,
                                                const std::string& subName) const {
  return effectOf(viewManager, LANDING_EFFECT_ROWS, subName);
}

ViewPtr UnitViewBuilder::createShadow(const ViewManagerPtr& viewManager, const std::string& subName) const {
  // Null here means that the unit casts no shadow, so users of the shadow must allow for it. Only
  // two of the flagship's forms are listed; others, such as flagshipNormal, get the common shadow,
  // and so does a name that no table knows.
  if (contains(NO_SHADOW_NAMES, subName)) return nullptr;
  return viewManager->createBitmap(IMG_ID::GfxUnitShadow);
}

// Gathers the names from every list and table above, gun names included, so the result is not a
// list of units alone. The set drops names that occur in several tables and leaves the result
// sorted. A new table has to be added here by hand.
std::vector<std::string> UnitViewBuilder::knownSubNames() {
  std::set<std::string> names;
  // A span hides the length of the array, so lists of different sizes go through one lambda; the
  // insertion makes a std::string of each name.
  const auto addNames = [&](std::span<const char* const> list) { names.insert(list.begin(), list.end()); };
  const auto addSets = [&](std::span<const SetRow> rows) {
    for (const SetRow& row : rows) names.insert(row.name);
  };
  const auto addEffects = [&](std::span<const EffectRow> rows) {
    for (const EffectRow& row : rows) names.insert(row.name);
  };
  addNames(WALKING_RULE_NAMES);
  addNames(DEATH_RULE_NAMES);
  addNames(WALKING_DEATH_RULE_NAMES);
  addNames(NO_SHADOW_NAMES);
  // Arrays of different lengths are different types, so each is turned into a span explicitly to
  // give the braced list one element type.
  for (std::span<const SetRow> rows :
       {std::span<const SetRow>(WALKING_ROWS), std::span<const SetRow>(WALKING_DEATH_ROWS),
        std::span<const SetRow>(FLYING_ROWS), std::span<const SetRow>(FLYING_DEATH_ROWS),
        std::span<const SetRow>(GUN_ABILITY_ROWS), std::span<const SetRow>(CONTINUOUS_GUN_ABILITY_ROWS),
        std::span<const SetRow>(TRANSFORM_ROWS), std::span<const SetRow>(START_ROWS)}) {
    addSets(rows);
  }
  addEffects(TRANSFORM_EFFECT_ROWS);
  addEffects(FLY_UP_EFFECT_ROWS);
  addEffects(LANDING_EFFECT_ROWS);
  // Two set iterators cannot be turned into strings, so the braces choose the constructor that
  // copies the range and not a list of two elements.
  return {names.begin(), names.end()};
}

}  // namespace actorview
