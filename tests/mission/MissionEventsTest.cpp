/*
 * Puts a mission into a small world and checks how it answers events there: units created, marked
 * and killed, forests removed, attacks started and finished, items yielding resources. A test sets
 * bonuses and attaches its listeners before the start where construction already depends on them,
 * then causes the event through an actor, the map or a signal. The answer is read from gold and
 * mana, the mission's record, the badge metrics, the properties on actors or the calls recorded by
 * LockCalls. Metrics and locks belong to the fixture, so a fresh fixture separates the rows of a
 * table. Where chance matters, a scripted random source is held just around the event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MissionFixture.h"
#include "platform/Trace.h"
#include "spell/GemsReturnSpell.h"
#include "spell/MeteorSpell.h"
#include "support/TestSupport.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/operation/IParameterOperation.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/tdengine/actor/ChargeGun.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/PersistentProjectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/NumberScanner.h"

// The mission's reactions to what happens in its world: construction,
// rewards, badge metrics, unit bonuses, drops and the content locks.
namespace mission::test {
namespace {

using veltmark::actor::database::ModifyOperationDef;
using veltmark::actor::database::PropertyDef;
using veltmark::signal::VltSlot;
using veltmark::tdengine::Gem;
using veltmark::tdengine::Item;
using veltmark::tdengine::Tower;
using veltmark::tdengine::Unit;
using veltmark::tdengine::map::MapObject;
using Metrics = badges::Badges;

// The default place is the middle of tile (5, 5) at height 0. Tests of flying units, mines and
// reward messages pass their own coordinates, as those depend on the place.
std::shared_ptr<Unit> eventUnit(Mission& mission, const std::string& subName, double x = 5.5,
                                double y = 5.5) {
  auto unit = std::dynamic_pointer_cast<Unit>(mission.createActor("unit", subName));
  if (!unit) throw std::runtime_error("no unit " + subName);
  unit->setPosition(x, y, 0);
  return unit;
}

// The metric is used without a null check, so the id must be one that the badges know.
double eventMetric(const MissionFixture& fixture, std::string_view id) {
  return fixture.badges->getMetric(id)->get_value();
}

// Every (level, wave) the content locks receive.
struct LockCalls {
  // Attach this before the mission is started, or the call made during construction is missed. The
  // slot captures this, so the object must stay in place while the locks can still signal.
  explicit LockCalls(metagame::MissionRestrictions& locks) {
    locks.signalupdateRestrictions.addSlot(VltSlot<std::int32_t, std::int32_t>::closure(
        [this](std::int32_t level, std::int32_t wave) { calls.emplace_back(level, wave); }));
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
};

// The fixture's spawner definitions with every boss kind of the campaign
// counted as a boss.
std::string spawnerDefsWithAllBosses() {
  std::ifstream file(fixturePath("SpawnerDefs.xml"));
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string bosses;
  for (const char* boss : {"general", "highPriest", "archDruid", "archmage", "queen", "flagship",
                           "theDwarfKingMitril", "theDwarfKingMine", "theDwarfKingBeer"}) {
    // Nine names are added here. The king is left out because the fixture's own definitions
    // already class it as a boss.
    bosses += std::string("<boss actorName=\"unit\" actorSubName=\"") + boss + "\"/>";
  }
  const std::string marker = "<bosses>";
  // The entries go directly behind the opening tag and so become its children. This relies on the
  // file spelling the tag exactly like the marker.
  text.insert(text.find(marker) + marker.size(), bosses);
  return text;
}

TEST(MissionEventsTest, ConstructionStopsTheTimerBindsTheKindsAndTellsTheLocks) {
  struct Row {
    const char* regim;
    const char* mode;
    std::int32_t wave;
  };
  // Only the exact text "night" selects the night mode; "Night" and an empty text fall back to
  // day. The locks receive wave -1 by day, before any wave, and 1000 by night.
  for (const Row& row :
       {Row{"day", "day", -1}, Row{"night", "night", 1000}, Row{"Night", "day", -1}, Row{"", "day", -1}}) {
    SCOPED_TRACE(row.regim);
    MissionFixture fixture;
    // Has to listen before the start, because the single call expected below comes while the
    // mission is being set up.
    LockCalls locks(*fixture.restrictions);
    Mission& mission = fixture.start(row.regim);
    EXPECT_FALSE(mission.spawnTimerOn);
    EXPECT_EQ(mission.get_missionStats()->levelMode, row.mode);
    EXPECT_EQ(mission.isNightMode(), std::string(row.mode) == "night");
    ASSERT_EQ(locks.calls.size(), 1u);
    EXPECT_EQ(locks.calls[0], std::make_pair(0, row.wave));
    // Stepping before the wave timer runs pays no income.
    const double gold = mission.get_gold();
    // Time passes in the world, but no wave has been called, so neither gold nor the income timer
    // may move.
    fixture.step(90);
    EXPECT_EQ(mission.get_gold(), gold);
    EXPECT_EQ(mission.get_incomeTime(), 0);
  }

  MissionFixture fixture;
  Mission& mission = fixture.start();
  // The casts show which class is created for a name. An unbound name would give an actor of
  // another class, and the cast would return null.
  EXPECT_NE(std::dynamic_pointer_cast<veltmark::tdengine::ChargeGun>(mission.createActor("gun", "caveGun")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<veltmark::tdengine::ContinuousGun>(
                mission.createActor("gun", "poisonMineGun")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<veltmark::tdengine::PersistentProjectile>(
                mission.createActor("projectile", "poisonMineCloud")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<spell::MeteorSpell>(mission.getSpell("meteorSpell")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<spell::GemsReturnSpell>(mission.getSpell("gemsReturnSpell")), nullptr);
  EXPECT_EQ(mission.get_spells().size(), 7u);
  EXPECT_EQ(mission.get_missionStats()->gems->get_value(), 2);
}

TEST(MissionEventsTest, BadSpellDataFailsLoadingAndPutsTheRandomSourceBack) {
  // Reads the whole spell file once; both damaged texts below are copies of it.
  const std::string spells = [] {
    std::ifstream file(fixturePath("Spells.xml"));
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }();
  std::string unknownProjectile = spells;
  const std::string meteor = "subName=\"meteor\"";
  // Points the spell's reference to a projectile that does not exist. The document stays well
  // formed, so the failure comes from resolving the name and not from parsing.
  unknownProjectile.replace(unknownProjectile.find(meteor), meteor.size(), "subName=\"nowhere\"");
  std::string noGemsReturn = spells;
  for (const std::string tag : {"<gemsReturn", "</gemsReturn"}) {
    // Cuts the last six letters, "Return", and adds "Gone": "<gemsReturn" becomes "<gemsGone". The
    // opening and closing tags are both renamed, so the document still parses and merely lacks the
    // element.
    noGemsReturn.replace(noGemsReturn.find(tag), tag.size(), tag.substr(0, tag.size() - 6) + "Gone");
  }
  struct Row {
    std::string text;
    std::string error;  // empty: any message naming the spell
  };
  for (const Row& row :
       {Row{unknownProjectile, ""}, Row{noGemsReturn, "spells is missing element gemsReturn"}}) {
    MissionFixture fixture;
    // A constant that can be recognised later is put in place before the mission is created. The
    // definition also carries a seed, so the check after the failure shows whether the earlier
    // source answers again.
    veltmark::math::RandomSource::set([] { return 0.25; });
    FixtureDataManager data;
    std::shared_ptr<MissionDef> def = fixture.makeDef();
    def->randomSeed = 7;
    // Takes the message of the exception that create must throw. Without one, neither comparison
    // below could succeed.
    const std::string error = veltmark::testing::errorOf([&] {
      Mission::create(def, *data.createActorsDb(), *data.createActorsMapObjects(),
                      *veltmark::testing::parseDocument(row.text));
    });
    if (row.error.empty()) {
      // The wording for an unknown projectile is left open, but the message must name the spell so
      // that the bad entry can be found.
      EXPECT_NE(error.find("meteorSpell"), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, row.error);
    }
    EXPECT_EQ(veltmark::math::RandomSource::next(), 0.25);
    // Removes the constant before the next row and before later tests, since the source is shared
    // by all of them.
    veltmark::math::RandomSource::set(nullptr);
  }
}

TEST(MissionEventsTest, KillRewardsArePaidOnceByClass) {
  struct Row {
    const char* subName;
    bool summoned;
    double reward;
    std::int32_t kind;
    std::vector<std::string_view> metrics;
  };
  // The same peasant pays 5, or 1 when summoned. The knight pays like a common unit yet also
  // counts for a metric of its own, and the king counts both for its boss and for all bosses.
  const std::vector<Row> rows = {
      {"peasant", false, 5, MissionStats::KIND_REGULAR, {Metrics::METRIC_COMMON_ENEMIES_KILLS}},
      {"peasant", true, 1, MissionStats::KIND_REGULAR, {Metrics::METRIC_COMMON_ENEMIES_KILLS}},
      {"knight",
       false,
       5,
       MissionStats::KIND_REGULAR,
       {Metrics::METRIC_COMMON_ENEMIES_KILLS, Metrics::METRIC_ARMORED_KNIGHTS_KILLS}},
      {"paladin", false, 30, MissionStats::KIND_CHAMPION, {Metrics::METRIC_CHAMPIONS_KILLS}},
      {"king",
       false,
       100,
       MissionStats::KIND_BOSS,
       {Metrics::METRIC_BOSS_5_KILLS, Metrics::METRIC_BOSSES_KILLS}},
  };
  // Each row checks all six, so a kill that also raised a metric not listed in its row would fail.
  const std::vector<std::string_view> watched = {
      Metrics::METRIC_COMMON_ENEMIES_KILLS, Metrics::METRIC_ARMORED_KNIGHTS_KILLS,
      Metrics::METRIC_CHAMPIONS_KILLS,      Metrics::METRIC_BOSS_5_KILLS,
      Metrics::METRIC_BOSSES_KILLS,         Metrics::METRIC_ENEMIES_WITH_GEM_KILLS};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.subName) + (row.summoned ? " summoned" : ""));
    MissionFixture fixture;
    Mission& mission = fixture.start();
    // The unit is made by createActor and not by a wave, so the test enters it in the record
    // itself before the kill is counted.
    mission.get_missionStats()->addEnemy(row.kind, 1);
    std::vector<std::pair<std::string, veltmark::math::Vector2D>> messages;
    mission.signalGenerateResAtXY.addSlot(
        VltSlot<veltmark::tdengine::GameResource, std::string, veltmark::math::Vector2D>::closure(
            [&](veltmark::tdengine::GameResource resource, std::string text, veltmark::math::Vector2D point) {
              EXPECT_EQ(resource, veltmark::tdengine::GameResource::GOLD);
              messages.emplace_back(text, point);
            }));
    std::shared_ptr<Unit> unit = eventUnit(mission, row.subName, 6.25, 5.5);
    // The height matters for the message below: the point is lifted by z, which makes the map row
    // 5.5 - 0.5 = 5.0.
    unit->z = 0.5;
    unit->setPosition(6.25, 5.5, 0.5);
    // Must be set before the death, because the reward is chosen at that moment.
    if (row.summoned) unit->getParameter("summoned")->set_value(1);
    const double gold = mission.get_gold();

    unit->die();

    EXPECT_EQ(mission.get_gold(), gold + row.reward);
    // One message for one death. This is asserted because the lines below read the first entry.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "+" + veltmark::xml::NumberScanner::toText(row.reward));
    EXPECT_DOUBLE_EQ(messages[0].second.get_x(), 6.25 * MAP_TILE_SIDE);
    EXPECT_DOUBLE_EQ(messages[0].second.get_y(), 5.0 * MAP_TILE_SIDE);
    const MissionStats& stats = *mission.get_missionStats();
    // The kill raises the counter of its own kind by one and leaves the other two at zero.
    EXPECT_EQ(stats.enemies->get_value(), row.kind == MissionStats::KIND_REGULAR ? 1 : 0);
    EXPECT_EQ(stats.champions->get_value(), row.kind == MissionStats::KIND_CHAMPION ? 1 : 0);
    EXPECT_EQ(stats.bosses->get_value(), row.kind == MissionStats::KIND_BOSS ? 1 : 0);
    for (std::string_view id : watched) {
      const bool expected = std::find(row.metrics.begin(), row.metrics.end(), id) != row.metrics.end();
      EXPECT_EQ(eventMetric(fixture, id), expected ? 1 : 0) << id;
    }
  }
}

TEST(MissionEventsTest, ABossKillCountsForItsOwnBossMetric) {
  // In the order the table is looked up.
  const std::vector<std::pair<const char*, std::string_view>> bosses = {
      {"archDruid", Metrics::METRIC_BOSS_3_KILLS},
      {"archmage", Metrics::METRIC_BOSS_4_KILLS},
      {"flagship", Metrics::METRIC_BOSS_7_KILLS},
      {"general", Metrics::METRIC_BOSS_1_KILLS},
      {"highPriest", Metrics::METRIC_BOSS_2_KILLS},
      {"king", Metrics::METRIC_BOSS_5_KILLS},
      {"queen", Metrics::METRIC_BOSS_6_KILLS},
      {"theDwarfKingBeer", Metrics::METRIC_BOSS_8_3_KILLS},
      {"theDwarfKingMine", Metrics::METRIC_BOSS_8_2_KILLS},
      {"theDwarfKingMitril", Metrics::METRIC_BOSS_8_1_KILLS},
  };
  MissionFixture fixture;
  // The lambda below captures this text by reference, so it has to live until the start has
  // returned.
  const std::string spawnerDefs = spawnerDefsWithAllBosses();
  // The spawner definitions are replaced before the mission is built, so the unit classes come
  // from the longer boss list.
  Mission& mission = fixture.start("day", [&](MissionDef& def) {
    auto allBosses = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    allBosses->getData(*veltmark::testing::parseDocument(spawnerDefs));
    def.spawnerDef = allBosses;
  });
  for (std::size_t i = 0; i < bosses.size(); ++i) {
    SCOPED_TRACE(bosses[i].first);
    std::shared_ptr<Unit> unit = eventUnit(mission, "king");
    // The body stays a king; only originalSubName changes. Both the class and the boss metric are
    // looked up by that name, so ten bosses can be tested with one kind of actor.
    unit->get_def()->originalSubName = bosses[i].first;
    EXPECT_EQ(mission.determineUnitType(*unit), MissionStats::KIND_BOSS);
    unit->die();
    // After kill i the metrics up to i stand at 1 and the later ones at 0. A lookup that hit a
    // neighbouring entry would fail at once: after "flagship", the third, "general" must still be
    // 0.
    for (std::size_t j = 0; j < bosses.size(); ++j)
      EXPECT_EQ(eventMetric(fixture, bosses[j].second), j <= i ? 1 : 0);
    EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_BOSSES_KILLS), static_cast<double>(i + 1));
  }
  // A boss kind outside the table counts only among all bosses.
  std::shared_ptr<Unit> stranger = eventUnit(mission, "king");
  stranger->get_def()->originalSubName = "stranger";
  // Neither the boss list nor the champions contain this name, so a king renamed to it is classed
  // as a regular unit.
  EXPECT_EQ(mission.determineUnitType(*stranger), MissionStats::KIND_REGULAR);
}

TEST(MissionEventsTest, KillsOfParticularUnitsCountTheirMetrics) {
  MissionFixture fixture;
  Mission& mission = fixture.start();

  // A gem carrier.
  std::shared_ptr<Unit> carrier = eventUnit(mission, "king");
  std::shared_ptr<Gem> gem = std::dynamic_pointer_cast<Gem>(mission.getActors("gem").front());
  // The gem is attached before the death, since the metric depends on what the unit carries when
  // it dies.
  carrier->pickGem(gem.get());
  carrier->die();
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_ENEMIES_WITH_GEM_KILLS), 1);

  // An invisible ninja; a visible one does not count.
  for (double invisible : {1.0, 0.0}) {
    // The two ninjas differ in the invisible parameter alone, so a total of 1 shows that the
    // parameter decides and the name is not enough.
    std::shared_ptr<Unit> ninja = eventUnit(mission, "peasant");
    ninja->get_def()->originalSubName = "ninja";
    ninja->getParameter("invisible")->set_value(invisible);
    ninja->die();
  }
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_NINJA_INVISIBLE_KILL), 1);

  // Two units marked by one meteor strike in one step, then a third after
  // the statistics' step cleared the count.
  const std::shared_ptr<PropertyDef> sign = mission.get_dataBase()->getPropertyDefCopy("meteorSign");
  for (int i = 0; i < 2; ++i) {
    std::shared_ptr<Unit> marked = eventUnit(mission, "peasant");
    marked->addProperty(sign->clone());
    marked->die();
  }
  // Both deaths happen without a step between them, which is what makes them one strike.
  EXPECT_EQ(mission.get_missionStats()->meteorKillCount, 2);
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_METEOR_SIMULTANEOUS_KILLS), 2);
  // The step closes the strike by clearing the count. Without it the next kill would be the third
  // of the same strike.
  fixture.step();
  EXPECT_EQ(mission.get_missionStats()->meteorKillCount, 0);
  std::shared_ptr<Unit> late = eventUnit(mission, "peasant");
  late->addProperty(sign->clone());
  late->die();
  EXPECT_EQ(mission.get_missionStats()->meteorKillCount, 1);
  // The badge keeps the best strike.
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_METEOR_SIMULTANEOUS_KILLS), 2);
  // None of the units killed so far was in the air. This also gives the flying metric a known
  // start for the loop below.
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_FLYING_ENEMIES_KILLS), 0);

  // Units in the air; a diver has a badge of its own.
  for (const char* kind : {"bird", "diver"}) {
    // Placed over the grass, off the heroes' road, a unit starts in the air.
    std::shared_ptr<Unit> flyer = eventUnit(mission, "bird", 3.5, 2.5);
    flyer->get_def()->originalSubName = kind;
    // A condition of the test: a unit on the ground would leave both metrics at 0 for the wrong
    // reason.
    ASSERT_TRUE(flyer->get_inAir());
    flyer->die();
  }
  // Two units died in the air but the metric shows 1, because the diver goes to its own metric
  // instead of both.
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_FLYING_ENEMIES_KILLS), 1);
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_KILLED_DIVERS), 1);
}

TEST(MissionEventsTest, PropertiesAddedToUnitsCountAndFearGrowsWithTheSkill) {
  MissionFixture fixture;
  // The value is in percent and turns into the 0.4 checked on the fear property at the end.
  fixture.bonuses->setBonus(13, 40);
  Mission& mission = fixture.start();
  std::shared_ptr<Unit> unit = eventUnit(mission, "soldier");
  for (const char* name : {"entangle", "thunder", "transformToChicken", "somethingElse"})
    unit->addProperty(std::make_shared<PropertyDef>(name));
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_ENEMIES_AFFECTED_STASIS), 1);
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_ENEMIES_AFFECTED_THUNDER), 1);
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_ENEMIES_AFFECTED_POLYMORPH), 1);
  // Four properties have been added, none of them fear, so this metric must not have moved. The
  // name "somethingElse" shows that an unknown property is accepted without being counted.
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_ENEMIES_FRIGHTEN), 0);

  // The returned object is the property attached to this unit. The test examines that one, because
  // the skill's effect has to be on the live property.
  const std::shared_ptr<veltmark::actor::Property> fear =
      unit->addProperty(mission.get_dataBase()->getPropertyDefCopy("fear"));
  ASSERT_NE(fear, nullptr);
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_ENEMIES_FRIGHTEN), 1);
  // The list is null when the property has no operation on hp, so it is checked before its first
  // element is read.
  const auto* operations = fear->getParameterOperation("hp");
  ASSERT_NE(operations, nullptr);
  const auto* wound =
      dynamic_cast<const veltmark::actor::operation::IParameterOperation*>(operations->front().get());
  ASSERT_NE(wound, nullptr);
  // 40 percent in slot 13 gives 0.4 as the share of hp that fear takes.
  EXPECT_DOUBLE_EQ(wound->get_parameter()->get_percentage(), 0.4);
}

TEST(MissionEventsTest, ChampionsAndBossesAreStrengthenedWhenCreated) {
  // The run with 0 shows that without the skill no damage property is added at all, not one with a
  // factor of 1.
  for (double bonus : {0.0, 20.0}) {
    SCOPED_TRACE(bonus);
    MissionFixture fixture;
    fixture.bonuses->setBonus(5, bonus);
    Mission& mission = fixture.start();
    for (const char* subName : {"peasant", "paladin", "king"}) {
      SCOPED_TRACE(subName);
      std::shared_ptr<Unit> unit = eventUnit(mission, subName);
      const bool elite = std::string(subName) != "peasant";
      const auto* damage = unit->getPropertiesByName("raceBonusDemons");
      // A null list and an empty one both count as no property. The second half of the condition
      // holds for the paladin and the king when the bonus is above 0.
      ASSERT_EQ(damage != nullptr && !damage->empty(), elite && bonus > 0);
      if (damage != nullptr && !damage->empty()) {
        const auto operation = damage->front()->get_def()->getAddOperation("increaseDamage");
        const auto* modify = dynamic_cast<const ModifyOperationDef*>(operation.get());
        ASSERT_NE(modify, nullptr);
        // A bonus of 20 becomes the factor 1 + 20 / 100 = 1.2. It is written both as value and as
        // percentage, so both are checked.
        EXPECT_DOUBLE_EQ(modify->parameterDef->defaultValue, 1.2);
        EXPECT_DOUBLE_EQ(modify->parameterDef->defaultPercentage, 1.2);
      }
      // Protection depends on being a boss and not on the bonus: the king has it in both runs, the
      // paladin in neither.
      EXPECT_EQ(unit->getPropertiesByName("bossProtection") != nullptr, std::string(subName) == "king");
    }
  }
}

TEST(MissionEventsTest, ATowerKillMayLeaveAMineAndFrenzy) {
  struct Row {
    const char* tower;
    std::int32_t slot;
    const char* mine;
    double draw;
    bool mined;
  };
  // A bonus of 50 gives a chance of 0.5, and a draw must lie below it: 0.49 leaves a mine, 0.5
  // does not. The three skills each have their own slot, tower race and mine.
  for (const Row& row :
       {Row{"orcTower", 8, "poisonMineGun", 0.49, true}, Row{"undeadTower", 18, "energyMineGun", 0.49, true},
        Row{"demonTower", 28, "volcanicMineGun", 0.49, true},
        Row{"orcTower", 8, "poisonMineGun", 0.5, false}}) {
    SCOPED_TRACE(std::string(row.tower) + " " + std::to_string(row.draw));
    MissionFixture fixture;
    fixture.bonuses->setBonus(row.slot, 50);
    fixture.bonuses->setBonus(26, 30);
    Mission& mission = fixture.start();
    auto tower = std::dynamic_pointer_cast<Tower>(mission.createActor("tower", row.tower));
    ASSERT_NE(tower, nullptr);
    // The first child of the fixture's towers is their gun. The event names a gun, and the mission
    // finds the tower through it.
    auto gun = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(tower->get_children().front());
    ASSERT_NE(gun, nullptr);
    std::shared_ptr<Unit> unit = eventUnit(mission, "peasant", 7.5, 4.5);
    // Counted before the kill, so mines that might already exist do not disturb the comparison.
    const std::size_t guns = mission.getActors("gun", std::string(row.mine)).size();
    {
      // The scripted draw is limited to this block, so that creating the mission, the tower and
      // the unit cannot use it up.
      veltmark::testing::ScriptedRandom draws({row.draw});
      unit->signalKilledByGun.dispatch(unit.get(), gun.get());
    }
    const auto mines = mission.getActors("gun", std::string(row.mine));
    ASSERT_EQ(mines.size(), guns + (row.mined ? 1 : 0));
    EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_MINES_CREATED), row.mined ? 1 : 0);
    if (row.mined) {
      EXPECT_DOUBLE_EQ(mines.back()->x, 7.5);
      EXPECT_DOUBLE_EQ(mines.back()->y, 4.5);
      // The mine takes the unit's x and y but not its height: the unit stands at 0, the mine at
      // 0.7.
      EXPECT_DOUBLE_EQ(mines.back()->z, 0.7);
    }
    // Checked outside the condition, because frenzy does not depend on the draw: the row without a
    // mine must have it too.
    const auto* frenzy = tower->getPropertiesByName("frenzy");
    ASSERT_NE(frenzy, nullptr);
    const auto* modify = dynamic_cast<const ModifyOperationDef*>(
        frenzy->front()->get_def()->getAddOperation("modRechargeTime").get());
    ASSERT_NE(modify, nullptr);
    // 30 in slot 26 shortens the recharge time to 1 - 30 / 100 = 0.7 of its length.
    EXPECT_DOUBLE_EQ(modify->parameterDef->defaultValue, 0.7);
  }

  // A gun that no tower holds gives nothing, and a player without the skill
  // draws nothing.
  MissionFixture fixture;
  Mission& mission = fixture.start();
  auto tower = std::dynamic_pointer_cast<Tower>(mission.createActor("tower", "orcTower"));
  auto gun = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(tower->get_children().front());
  // Created on its own, so it has no tower as its parent, unlike the gun taken from the tower's
  // children.
  auto loose = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(mission.createActor("gun", "orcGun"));
  std::shared_ptr<Unit> unit = eventUnit(mission, "peasant");
  // The draw 0.0 would pass any chance above zero, so nothing missing below can be put down to bad
  // luck.
  veltmark::testing::ScriptedRandom draws({0.0});
  unit->signalKilledByGun.dispatch(unit.get(), loose.get());
  unit->signalKilledByGun.dispatch(unit.get(), gun.get());
  EXPECT_EQ(tower->getPropertiesByName("frenzy"), nullptr);
  // The scripted value is still there to be drawn, which shows that neither kill asked for a
  // random number.
  EXPECT_EQ(veltmark::math::RandomSource::next(), 0.0);
}

// The fixture's actor file without one element (from its opening text to
// the closing tag that follows).
std::string actorsWithout(std::string text,
                          const std::vector<std::pair<std::string, std::string>>& elements) {
  for (const auto& [opening, closing] : elements) {
    const std::size_t begin = text.find(opening);
    // An opening text that is not found stops the test. Otherwise nothing would be removed and the
    // test would run on complete data.
    if (begin == std::string::npos) throw std::runtime_error("no " + opening);
    // The cut ends at the first closing tag after the opening text, so it fits elements that
    // contain no other element with the same closing tag.
    const std::size_t end = text.find(closing, begin) + closing.size();
    text.erase(begin, end - begin);
  }
  return text;
}

TEST(MissionEventsTest, BonusStepsWithoutTheirDefinitionsAreTracedAndSkipped) {
  std::ifstream file(fixturePath("Actors.xml"));
  const std::string actors = actorsWithout(std::string(std::istreambuf_iterator<char>(file), {}),
                                           {{"<property name=\"raceBonusDemons\"", "</property>"},
                                            {"<property name=\"frenzy\"", "</property>"},
                                            {"<property name=\"bossProtection\"", "</property>"},
                                            {"<actor name=\"gun\" subName=\"poisonMineGun\"", "</actor>"}});
  MissionFixture fixture;
  // All three skills are switched on, so that each step is really attempted and fails for lack of
  // its definition. The 100 in slot 8 makes the mine certain.
  fixture.bonuses->setBonus(5, 20);
  fixture.bonuses->setBonus(8, 100);
  fixture.bonuses->setBonus(26, 30);
  FixtureDataManager data;
  // The mission is created by hand because it needs the shortened actor file. Storing it in the
  // fixture lets the fixture hold it as usual; settings and map then have to be loaded explicitly.
  fixture.mission = Mission::create(fixture.makeDef(), *veltmark::testing::parseDocument(actors),
                                    *data.createActorsMapObjects(), *data.createSpellsDb());
  Mission& mission = *fixture.mission;
  mission.loadSettings(*data.createMissionSettings());
  mission.loadMap(*data.createMap(1), data.createUnitSpawner(1).get());

  // Starts after loading, so lines traced while the mission was set up are not among the four
  // counted below.
  platform::TraceCapture traces;
  // Creating a boss attempts two steps, the damage bonus and the protection, and leaves two lines.
  // The unit itself must still be created.
  std::shared_ptr<Unit> king = eventUnit(mission, "king");
  EXPECT_EQ(king->getPropertiesByName("bossProtection"), nullptr);
  EXPECT_EQ(king->getPropertiesByName("raceBonusDemons"), nullptr);
  auto tower = std::dynamic_pointer_cast<Tower>(mission.createActor("tower", "orcTower"));
  auto gun = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(tower->get_children().front());
  {
    veltmark::testing::ScriptedRandom draws({0.0});
    // The kill attempts the other two steps, the mine and the frenzy. A missing definition in one
    // must not keep the other from being tried.
    king->signalKilledByGun.dispatch(king.get(), gun.get());
  }
  EXPECT_EQ(tower->getPropertiesByName("frenzy"), nullptr);
  EXPECT_TRUE(mission.getActors("gun", std::string("poisonMineGun")).empty());
  // The metric counts mines that exist, not attempts to lay one.
  EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_MINES_CREATED), 0);
  // One line each, naming the file and what it lacks.
  EXPECT_EQ(traces.lines(), 4) << traces.text();
  for (const char* missing : {"raceBonusDemons", "bossProtection", "frenzy", "gun poisonMineGun"}) {
    EXPECT_NE(traces.text().find(std::string("Actors.xml has no definition ") + missing), std::string::npos)
        << missing << " in " << traces.text();
  }
}

// Returns the first forest that matches. A plot without the parameter, or with a value other than
// 1, counts as one without a chest. It throws when there is none, so callers need no null check.
std::shared_ptr<MapObject> forestPlot(Mission& mission, bool withChest) {
  for (const std::shared_ptr<MapObject>& object : mission.get_map()->objects) {
    if (object->def->id != "forestPlot") continue;
    const auto chest = object->getParameter("treasureChest");
    if ((chest && chest->get_value() == 1) == withChest) return object;
  }
  throw std::runtime_error("no such forest");
}

TEST(MissionEventsTest, AClearedForestLeavesWhatIsUnlocked) {
  struct Row {
    const char* name;
    bool chestForest;
    double forestGold;
    bool lockChest;
    bool coinUnlocked;  // the first wave has started
    const char* drop;   // null: nothing left
  };
  // The chest needs its own lock open, but not the first wave. A coin needs both the skill in slot
  // 3 and the first wave, so the rows leave out one condition at a time.
  for (const Row& row :
       {Row{"chest", true, 7, false, false, "treasureChest"},
        Row{"chest locked", true, 7, true, false, nullptr}, Row{"no skill", false, 0, false, true, nullptr},
        Row{"coin locked", false, 7, false, false, nullptr},
        Row{"coin", false, 7, false, true, "goldCoin"}}) {
    SCOPED_TRACE(row.name);
    MissionFixture fixture;
    fixture.bonuses->setBonus(3, row.forestGold);
    Mission& mission = fixture.start();
    // Level 0 with wave 0 stands for the first attack having begun, which opens the lock on coins
    // without sending a wave.
    if (row.coinUnlocked) fixture.restrictions->updateRestrictions(0, 0);
    // Level 99 is far beyond the level played here, so the chest stays locked for this row.
    if (row.lockChest) fixture.restrictions->createLock("treasureChest", 99, 0);
    // This does more than ask: in the row with the coin unlocked it really creates one. The items
    // are therefore counted after this line.
    EXPECT_EQ(mission.createActor("item", "goldCoin") != nullptr, row.coinUnlocked);
    const std::size_t items = mission.getActors("item").size();
    const std::shared_ptr<MapObject> plot = forestPlot(mission, row.chestForest);

    // Removing the plot from the map is the event under test; the mission hears of it and decides
    // what to leave behind.
    mission.get_map()->removeObject(plot);

    // The forest is counted in all five rows, whether or not anything is left behind.
    EXPECT_EQ(eventMetric(fixture, Metrics::METRIC_FORESTS_CUT), 1);
    const auto items2 = mission.getActors("item");
    if (row.drop == nullptr) {
      EXPECT_EQ(items2.size(), items);
      continue;
    }
    std::shared_ptr<veltmark::actor::topdown::TopDownActor> dropped;
    for (const auto& item : items2) {
      // The last match is kept, because the coin created by the check above has the same name and
      // was there first.
      if (item->get_def()->subName == row.drop) dropped = item;
    }
    ASSERT_NE(dropped, nullptr);
    // The item lies one tile right of and below the plot's own column and row.
    EXPECT_DOUBLE_EQ(dropped->x, plot->col + 1);
    EXPECT_DOUBLE_EQ(dropped->y, plot->row + 1);
    if (std::string(row.drop) == "goldCoin") {
      // The value in slot 3 is the coin's gold, so 7 there makes a coin worth 7.
      EXPECT_EQ(dropped->getParameter("resourceGeneration")->get_value(), 7);
    }
  }
}

TEST(MissionEventsTest, LockedItemsAreNeverCreated) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  // Level 1 before its first wave keeps coins and potions locked.
  EXPECT_EQ(mission.createActor("item", "goldCoin"), nullptr);
  EXPECT_EQ(mission.createActor("item", "manaPotion"), nullptr);
  // The chest has no lock at this point, which shows that the two refusals above concern those
  // names and not items as such.
  EXPECT_NE(mission.createActor("item", "treasureChest"), nullptr);
  // Other kinds are never locked by name.
  fixture.restrictions->createLock("peasant", 99, 0);
  // The lock bears the unit's exact name and is still ignored, because locks are consulted for
  // items only.
  EXPECT_NE(mission.createActor("unit", "peasant"), nullptr);
}

TEST(MissionEventsTest, TheLocksFollowTheAttacksByDayAndByNight) {
  struct Row {
    const char* regim;
    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
  };
  // By day: construction gives -1, the first start 0, the forced second start reports the first
  // attack's end as 0 and then 1, its own end 1, the third start 2. By night the wave is 1000
  // throughout except for that forced end, which reports 999.
  for (const Row& row : {Row{"day", {{0, -1}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 2}}},
                         Row{"night", {{0, 1000}, {0, 1000}, {0, 999}, {0, 1000}, {0, 1000}, {0, 1000}}}}) {
    SCOPED_TRACE(row.regim);
    MissionFixture fixture;
    LockCalls locks(*fixture.restrictions);
    Mission& mission = fixture.start(row.regim);
    // A first attack, a second one forced before the first was finished
    // (the locks hear the first one finished first), its end, a third start.
    for (int i = 0; i < 2; ++i) {
      // The wave is sent before the signal because the signal carries the spawner's current index:
      // 0 in the first round, 1 in the second.
      mission.get_spawner()->spawnWave();
      mission.signalAttackStarted.dispatch(mission.get_spawner()->get_curWaveIndex(), false);
    }
    // Ends the second attack. The first one was already reported as finished when the second
    // began.
    mission.signalAttackFinished.dispatch();
    mission.get_spawner()->spawnWave();
    mission.signalAttackStarted.dispatch(mission.get_spawner()->get_curWaveIndex(), false);
    // Compares the whole list, so a missing, additional or misplaced call fails as much as a wrong
    // number.
    EXPECT_EQ(locks.calls, row.calls);
    // Many waves are left after three, so the end of an attack must not have ended the mission.
    EXPECT_FALSE(mission.get_missionIsOver());
  }
}

TEST(MissionEventsTest, BuildingsAndItemsPayWhatTheyGenerate) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  std::vector<std::string> texts;
  mission.signalGenerateResAtXY.addSlot(
      VltSlot<veltmark::tdengine::GameResource, std::string, veltmark::math::Vector2D>::closure(
          [&](veltmark::tdengine::GameResource, std::string text, veltmark::math::Vector2D) {
            texts.push_back(text);
          }));
  // Coins are locked until the first wave; without this line createActor would return null and the
  // assertion below would fail.
  fixture.restrictions->updateRestrictions(0, 10);
  auto coin = std::dynamic_pointer_cast<Item>(mission.createActor("item", "goldCoin"));
  ASSERT_NE(coin, nullptr);
  const double gold = mission.get_gold();
  const double mana = mission.get_mana();
  // The signal is sent directly, so the amounts come from its arguments and not from the coin's
  // own value.
  coin->signalResourceGenerated.dispatch(coin.get(), veltmark::tdengine::GameResource::GOLD, 5);
  coin->signalResourceGenerated.dispatch(coin.get(), veltmark::tdengine::GameResource::MANA, 2.5);
  // Without a resource the amount of 9 has nowhere to go: it changes neither balance and produces
  // no message.
  coin->signalResourceGenerated.dispatch(coin.get(), std::nullopt, 9);
  EXPECT_EQ(mission.get_gold(), gold + 5);
  EXPECT_EQ(mission.get_mana(), mana + 2.5);
  // A whole amount is written without decimals and a fraction is kept. The two entries also show
  // that the signal without a resource stayed silent.
  EXPECT_EQ(texts, (std::vector<std::string>{"+5", "+2.5"}));
}

}  // namespace
}  // namespace mission::test
