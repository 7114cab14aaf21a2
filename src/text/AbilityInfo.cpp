/*
 * Turns an ability reference into the texts of its card. parse splits the reference into name and
 * value, takes the costs from the JSON table, finds the name in a fixed table and fetches title
 * and description through the getters stored there. The value then goes into the description
 * through text::formatStr. A name the table lacks leaves title and description absent but keeps
 * name, value and costs.
 */
#include "text/AbilityInfo.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "text/FormatStr.h"
#include "text/TextRes.h"

namespace {

using text::ITextRes;
using Getter = const std::string& (ITextRes::*)() const;

// The unit of an ability's value, from which parse sets measureChar; NONE leaves that empty.
enum class Measure { NONE, PERCENT, SECONDS, TILES };

// One row per ability name, in the order parse compares them. The text
// identifiers are "ABIL_", the name cut before each capital and written in
// capitals ("CriticalHit" gives ABIL_CRITICAL_HIT), then "_NAME" and "_DSCR"
// or "_DESCR"; nine names have stems of their own.
struct AbilityRow {
  // Compared exactly, case included, with the part of the reference before the underscore.
  std::string_view name;
  // A pointer to a member function, called on the text resource during parse, so the table holds
  // no texts itself and can be constexpr.
  Getter title;
  // Null in the Mobilization row alone; parse must not call it there.
  Getter description;
  Measure measure;
};
// The stem is pasted into both getter names. The two macros differ only in the ending of the
// description getter, _DSCR or _DESCR, so a new row must use the one whose getter exists or it
// won't compile.
#define VELTMARK_DSCR(name, stem, measure) \
  AbilityRow { name, &ITextRes::ABIL_##stem##_NAME, &ITextRes::ABIL_##stem##_DSCR, Measure::measure }
#define VELTMARK_DESCR(name, stem, measure) \
  AbilityRow { name, &ITextRes::ABIL_##stem##_NAME, &ITextRes::ABIL_##stem##_DESCR, Measure::measure }
// Shared by the table row and the special case in parse, so that both match the same name.
constexpr std::string_view MOBILIZATION = "Mobilization";
// The size must equal the number of rows. Too many rows fail to compile; too few leave empty rows
// at the end, whose empty name would match a reference such as "_5" and lead to a call through a
// null getter. Names are unique, so the order does not affect the result.
constexpr std::array<AbilityRow, 89> ABILITIES = {{
    VELTMARK_DSCR("AntiMagic", ANTI_MAGIC, NONE),
    VELTMARK_DSCR("AreaDamage", AREA_DAMAGE, NONE),
    VELTMARK_DSCR("Armor", ARMOR, NONE),
    VELTMARK_DSCR("AttractiveAria", ATTRACTIVEARIA, SECONDS),
    VELTMARK_DESCR("BeerSplash", BEER_SPLASH, NONE),
    VELTMARK_DSCR("BerserkFury", BERSERKFURY, PERCENT),
    VELTMARK_DESCR("BlastPowderKeg", BLAST_POWDER_KEG, NONE),
    VELTMARK_DESCR("BlastTower", BLAST_TOWER, NONE),
    VELTMARK_DESCR("BoostGenerator", BOOST_GENERATOR, NONE),
    VELTMARK_DESCR("BottleOfRum", BOTTLE_OF_RUM, NONE),
    VELTMARK_DESCR("BreakLamp", BREAK_LAMP, NONE),
    VELTMARK_DESCR("BreakStone", BREAK_STONE, NONE),
    VELTMARK_DESCR("BuildManaExtractor", BUILD_MANA_EXTRACTOR, NONE),
    VELTMARK_DSCR("CallTemplars", CALL_TEMPLARS, NONE),
    VELTMARK_DSCR("CallToArms", CALLTOARMS, NONE),
    VELTMARK_DESCR("Cannonade", CANNONADE, NONE),
    VELTMARK_DSCR("Chaining", CHAINING, NONE),
    VELTMARK_DSCR("Charge", CHARGE, NONE),
    VELTMARK_DSCR("ChargedWater", WATER_TRANSFORMATION, NONE),
    VELTMARK_DSCR("Charges", CHARGES, NONE),
    VELTMARK_DSCR("Charm", CHARM, SECONDS),
    VELTMARK_DESCR("CommanderAura", COMMANDER_AURA, NONE),
    VELTMARK_DSCR("Consecration", CONSECRATION, NONE),
    VELTMARK_DSCR("ContinuousFire", CONTINUOUS_FIRE, NONE),
    VELTMARK_DESCR("CornedBeef", CORNED_BEEF, NONE),
    VELTMARK_DSCR("CriticalHit", CRITICAL_HIT, PERCENT),
    VELTMARK_DSCR("CrystalRift", CRYSTALRIFT, NONE),
    VELTMARK_DESCR("CurseQuarter", CURSE_QUARTER, NONE),
    VELTMARK_DESCR("CutTheRope", CUT_THE_ROPE, NONE),
    VELTMARK_DSCR("Discharge", DISCHARGE, NONE),
    VELTMARK_DESCR("Diving", DIVING, NONE),
    VELTMARK_DESCR("DurablePick", DURABLE_PICK, NONE),
    VELTMARK_DESCR("Dynamite", DYNAMITE, NONE),
    VELTMARK_DESCR("Earthquake", EARTHQUAKE, NONE),
    VELTMARK_DSCR("EggDelivery", EGG_DELIVERY, NONE),
    VELTMARK_DESCR("ElevatorGoesUp", ELEVATOR_GOES_UP, NONE),
    VELTMARK_DSCR("EmeraldStorm", EMERALD_STORM, NONE),
    VELTMARK_DSCR("ExplosiveScraps", EXPLOSIVE_SCRAPS, NONE),
    VELTMARK_DSCR("Fearless", FEARLESS, NONE),
    VELTMARK_DSCR("FinalRush", FINAL_RUSH, PERCENT),
    VELTMARK_DSCR("Flying", FLYING, NONE),
    VELTMARK_DESCR("FrightenTheStaff", FRIGHTEN_THE_STAFF, NONE),
    VELTMARK_DSCR("Frightening", FRIGHTENING, PERCENT),
    VELTMARK_DSCR("FrostyOrb", FROSTY_ORB, SECONDS),
    VELTMARK_DESCR("GigaDrillBreak", GIGA_DRILL_BREAK, NONE),
    VELTMARK_DSCR("GoldIncome", GOLD_INCOME, NONE),
    VELTMARK_DESCR("GreedForGems", GREED_FOR_GEMS, NONE),
    VELTMARK_DESCR("HandfulOfGold", HANDFUL_OF_GOLD, NONE),
    VELTMARK_DESCR("Hast", HAST, NONE),
    VELTMARK_DSCR("Heal", HEAL, NONE),
    VELTMARK_DSCR("HealingWave", HEALINGWAVE, NONE),
    VELTMARK_DESCR("HydraulicStilts", HYDRAULIC_STILTS, NONE),
    VELTMARK_DSCR("IcyOrb", ICY_ORB, SECONDS),
    VELTMARK_DESCR("InstallChargeGenerator", INSTALL_CHARGE_GENERATOR, NONE),
    VELTMARK_DESCR("InstallFireLamp", INSTALL_FIRE_LAMP, NONE),
    VELTMARK_DSCR("InvigoratingSong", INVIGORATING_SONG, SECONDS),
    VELTMARK_DESCR("ItOverlordThreat", IT_OVERLORD_THREAT, NONE),
    VELTMARK_DESCR("LiveCargo", LIVE_CARGO, NONE),
    VELTMARK_DSCR("ManaIncome", MANA_INCOME, NONE),
    VELTMARK_DSCR("MassMagicArmor", MASS_MAGIC_ARMOR, NONE),
    // The description depends on the value; see parse.
    AbilityRow{MOBILIZATION, &ITextRes::ABIL_MOBILIZATION_NAME, nullptr, Measure::NONE},
    VELTMARK_DSCR("Multiocular", MULTIOCULAR, NONE),
    VELTMARK_DESCR("MytrhilArmor", MYTRHIL_ARMOR, NONE),
    VELTMARK_DESCR("MytrhilShield", MYTRHIL_SHIELD, NONE),
    VELTMARK_DSCR("Regeneration", REGENERATION, NONE),
    VELTMARK_DESCR("ReleaseTheParrot", RELEASE_THE_PARROT, NONE),
    VELTMARK_DSCR("SOS", SOS, PERCENT),
    VELTMARK_DESCR("Sabotage", SABOTAGE, NONE),
    VELTMARK_DSCR("SacredGround", SACREDGROUND, NONE),
    VELTMARK_DSCR("Sanctuary", SANCTUARY, NONE),
    VELTMARK_DESCR("SendGoblinLooter", SEND_GOBLIN_LOOTER, NONE),
    VELTMARK_DESCR("SendUndeadMiner", SEND_UNDEAD_MINER, NONE),
    VELTMARK_DESCR("SetFire", SET_FIRE, NONE),
    VELTMARK_DSCR("Shrapnel", SHRAPNEL, NONE),
    VELTMARK_DSCR("SmokeBomb", SMOKE_BOMB, SECONDS),
    VELTMARK_DESCR("SmokeMissiles", SMOKE_MISSILES, SECONDS),
    VELTMARK_DSCR("SplashDamage", SPLASH_DAMAGE, TILES),
    VELTMARK_DSCR("Sprint", SPRINT, SECONDS),
    VELTMARK_DESCR("StealAle", STEAL_ALE, NONE),
    VELTMARK_DSCR("Stun", STUN, PERCENT),
    VELTMARK_DSCR("SummonDendroid", SUMMON_DENDROID, NONE),
    VELTMARK_DSCR("TeleportEnginers", TELEPORT_ENGINERS, NONE),
    VELTMARK_DESCR("TheBrewKing", THE_BREW_KING, NONE),
    VELTMARK_DESCR("TheMineKing", THE_MINE_KING, SECONDS),
    VELTMARK_DESCR("TheMytrhilKing", THE_MYTRHIL_KING, NONE),
    VELTMARK_DSCR("TidesOfThunder", THUNDER_TRANSFORMATION, NONE),
    VELTMARK_DESCR("Underwater", UNDERWATER, NONE),
    VELTMARK_DESCR("UrgentBeerDelivery", URGENT_BEER_DELIVERY, NONE),
    VELTMARK_DSCR("Vanish", VANISH, SECONDS),
}};
#undef VELTMARK_DSCR
#undef VELTMARK_DESCR

// The mobilization descriptions by the entry's value ("7000" has a text but
// no value chooses it).
struct MobilizationRow {
  // Compared as text, not as a number: "3000" matches, "3000.0" does not.
  std::string_view value;
  Getter description;
};
// A value outside this table, as in "Mobilization_7000", gives a title but no description.
constexpr std::array<MobilizationRow, 6> MOBILIZATION_DESCRIPTIONS = {{
    {"1000", &ITextRes::ABIL_MOBILIZATION_1000_DSCR},
    {"2000", &ITextRes::ABIL_MOBILIZATION_2000_DSCR},
    {"3000", &ITextRes::ABIL_MOBILIZATION_3000_DSCR},
    {"4000", &ITextRes::ABIL_MOBILIZATION_4000_DSCR},
    {"5000", &ITextRes::ABIL_MOBILIZATION_5000_DSCR},
    {"6000", &ITextRes::ABIL_MOBILIZATION_6000_DSCR},
}};

// A cost as the card writes it: a whole number without a decimal point.
std::optional<std::string> costText(const nlohmann::json& field) {
  if (field.is_number_integer()) return field.dump();
  if (field.is_number_float()) {
    const double v = field.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    // FormatValue writes 50.0 as "50", where dump() would keep the decimal point and give "50.0".
    return text::FormatValue(v).toString();
  }
  // A string is taken unchanged; null, booleans, arrays and objects give no cost.
  if (field.is_string()) return field.get<std::string>();
  return std::nullopt;
}

}  // namespace

// Assigning a fresh object covers every field, so one added later is reset as well.
void AbilityInfo::reset() { *this = AbilityInfo(); }

// The name must not refer to a field of this same object, because the reset clears those before
// the name is read.
void AbilityInfo::parse(const std::string& name, const nlohmann::json* data) {
  reset();
  // Only the first underscore splits: "SplashDamage_1.5" gives "SplashDamage" and "1.5", and
  // further underscores stay in the value. Without one the value stays empty.
  const std::string::size_type underscore = name.find('_');
  if (underscore == std::string::npos) {
    subName = name;
  } else {
    subName = name.substr(0, underscore);
    value = name.substr(underscore + 1);
  }
  // Done before the table lookup and independent of it, so an ability without a row still gets its
  // costs. The key is the bare name, without the value.
  fillCosts(*subName, data);

  const ITextRes& texts = text::TextRes::instance();
  for (const AbilityRow& row : ABILITIES) {
    if (row.name != *subName) continue;
    title = (texts.*row.title)();
    // This case has to be split off before the general one, since its row has no description
    // getter to call. The value picks the description and so must be cleared only after the loop.
    if (row.name == MOBILIZATION) {
      for (const MobilizationRow& m : MOBILIZATION_DESCRIPTIONS)
        if (m.value == value) description = (texts.*m.description)();
      value.clear();  // the head count is told by the text, never shown
    } else {
      description = (texts.*row.description)();
    }
    // The percent sign stands alone because getPropertyTextValue compares with exactly "%"; the
    // unit words start with a space so that they can follow a number directly.
    if (row.measure == Measure::PERCENT) measureChar.assign(1, '%');
    if (row.measure == Measure::SECONDS) measureChar = " " + texts.SECOND_S();
    if (row.measure == Measure::TILES) measureChar = " " + texts.TILE_S();
    break;
  }
  // With the built-in formatter "CriticalHit_10" puts 10 in place of "{1}". Without a value the
  // description keeps its placeholder, and Mobilization never gets here with one.
  if (!value.empty() && description) description = text::formatStr(*description, value);
}

// Does not reset anything: a missing table, member or cost leaves the field as it was. With
// {"Charge": {"manaCost": 50}} and the name "Charge", manaCost becomes "50" and goldCost is
// untouched.
void AbilityInfo::fillCosts(const std::string& name, const nlohmann::json* data) {
  if (!data || !data->is_object()) return;
  auto member = data->find(name);
  if (member == data->end() || !member->is_object()) return;
  // A cost of a type costText can't write is treated like a missing one.
  if (auto mana = member->find("manaCost"); mana != member->end())
    if (auto cost = costText(*mana)) manaCost = cost;
  if (auto gold = member->find("goldCost"); gold != member->end())
    if (auto cost = costText(*gold)) goldCost = cost;
}

// "10" with "%" gives "10%", while a value in seconds or tiles comes back bare, its unit remaining
// in measureChar.
std::string AbilityInfo::getPropertyTextValue() const {
  return measureChar == "%" ? value + measureChar : value;
}
