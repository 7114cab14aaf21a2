// The player's bonuses on the fixture database: the definitions they change
// at load, the properties a built tower receives, the cave guns of the map,
// and the steps skipped when the database lacks what they name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MissionFixture.h"
#include "ids/RACE_ID.h"
#include "metagame/PlayerBonuses.h"
#include "mission/Mission.h"
#include "platform/Trace.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/operation/ModifyOperation.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace mission::bonuses_test {
namespace {

using veltmark::actor::database::ActorDef;
using veltmark::actor::database::ModifyOperationDef;
using veltmark::tdengine::Tower;

using Bonuses = std::vector<std::pair<std::int32_t, double>>;

// GoogleTest creates a new object of this class for each test, so every test has its own fixture
// and its own bonus list.
class MissionBonusesTest : public ::testing::Test {
 protected:
  // The bonuses are written before the mission starts because the definitions are changed during
  // loading; a number set later would not reach them by itself.
  Mission& start(const Bonuses& bonuses) {
    for (const auto& [slot, value] : bonuses) fixture.bonuses->setBonus(slot, value);
    return fixture.start();
  }

  // Makes a tower as the database describes it, without the player's bonuses; tests add those
  // through applyTowerBonusses. The cast also yields null for an actor that is not a tower, and
  // the exception then names the missing type instead of letting a null pointer be used.
  std::shared_ptr<Tower> tower(const std::string& subName) {
    auto created = std::dynamic_pointer_cast<Tower>(fixture.mission->createActor("tower", subName));
    if (!created) throw std::logic_error("no fixture tower " + subName);
    return created;
  }

  veltmark::actor::database::ActorsDataBase& dataBase() { return *fixture.mission->get_dataBase(); }

  test::MissionFixture fixture;
};

// The definition of a modify operation of the tower's only property of that name.
const ModifyOperationDef* operation(const Tower& tower, const std::string& property, const std::string& name,
                                    bool onTrigger = false) {
  // Null covers a missing property, one present more than once and an operation of another kind,
  // so a bonus added twice to a tower fails the tests as well. The pointer returned is borrowed
  // from the property's definition and must not be kept beyond it.
  const auto* list = tower.getPropertiesByName(property);
  if (list == nullptr || list->size() != 1) return nullptr;
  const auto& def = list->front()->get_def();
  return dynamic_cast<const ModifyOperationDef*>(
      (onTrigger ? def->getTriggerOperation(name) : def->getAddOperation(name)).get());
}

double chanceOf(const Tower& tower, const std::string& property) {
  // -1 means that the tower lacks the property or has it more than once. It has to differ from 0,
  // which a definition can really hold, as lichKingFreeze does in the database.
  const auto* list = tower.getPropertiesByName(property);
  return list == nullptr || list->size() != 1 ? -1 : list->front()->get_def()->chancePassiveToActive;
}

// The critical-hit chance of the "hp" operation of the tower's first gun's damage.
double critChanceOf(const Tower& tower) {
  // Reads the operation in use on the gun rather than a definition looked up in the database, so
  // it shows what this one tower received. at() throws for a tower without guns; the damage
  // property itself is taken for granted.
  const auto& gun = tower.get_guns().at(0);
  const auto* operations = gun->getPropertiesByName("damage")->front()->getParameterOperation("hp");
  const auto* modify =
      dynamic_cast<const veltmark::actor::operation::ModifyOperation*>(operations->at(0).get());
  return modify->get_def()->critChance;
}

// A missing attribute gives a visible mark, so it cannot be mistaken for one that is present but
// empty.
std::string attribute(const veltmark::actor::database::ActorReference& reference, const std::string& name) {
  const auto found = reference.attributes.find(name);
  return found == reference.attributes.end() ? "(none)" : found->second;
}

TEST_F(MissionBonusesTest, DropChancesReachEveryUnitType) {
  start({{1, 5}, {12, 10}});
  // The general unit definition and a concrete type are both checked, because a change to the
  // first alone could leave the type's own references as they were.
  for (const ActorDef* unit :
       {dataBase().getActorDef("unit").get(), dataBase().getActorTypeDef("unit", "knight").get()}) {
    const ActorDef::ActorRefs& drops = *unit->getActorsRefs("drop");
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0]->subName, "goldCoin");
    // Percentages become fractions written as text: 5 in slot 1 gives 0.05 for the first drop and
    // 10 in slot 12 gives 0.1 for the second. The comparison is between strings, so 0.10 would
    // fail.
    EXPECT_EQ(attribute(*drops[0], "addItemsChance"), "0.05");
    EXPECT_EQ(attribute(*drops[0], "addItems"), "1");
    EXPECT_EQ(attribute(*drops[1], "addItemsChance"), "0.1");
    EXPECT_EQ(attribute(*drops[1], "addItems"), "1");
    // What the file says stays.
    EXPECT_EQ(attribute(*drops[0], "dropChance"), "0.2");
  }
}

TEST_F(MissionBonusesTest, NoDropBonusLeavesTheReferences) {
  start({});
  const ActorDef::ActorRefs& drops = *dataBase().getActorDef("unit")->getActorsRefs("drop");
  // Without a bonus the attribute is absent altogether, not present with a chance of 0.
  EXPECT_EQ(attribute(*drops[0], "addItemsChance"), "(none)");
  EXPECT_EQ(attribute(*drops[1], "addItems"), "(none)");
}

TEST_F(MissionBonusesTest, MeteorLeavesNothingWithoutTheSkill) {
  start({});
  EXPECT_TRUE(dataBase().getActorTypeDef("projectile", "meteor")->getActorsRefs("spawns")->empty());
}

TEST_F(MissionBonusesTest, MeteorAftermathLastsTheSkillsSeconds) {
  Mission& mission = start({{23, 4}});
  const auto& spawns =
      *mission.get_dataBase()->getActorTypeDef("projectile", "meteor")->getActorsRefs("spawns");
  ASSERT_EQ(spawns.size(), 1u);
  // The skill's number becomes the default of the definition, and an actor created afterwards
  // takes its time from there, as the last check shows.
  EXPECT_EQ(mission.get_dataBase()
                ->getActorTypeDef("projectile", "meteorFire")
                ->getParameterDef("selfDisposeTime")
                ->defaultValue,
            4);
  const auto fire = mission.createActor("projectile", "meteorFire");
  EXPECT_EQ(fire->get_selfDisposeTime(), 4);
}

TEST_F(MissionBonusesTest, GemSpeed) {
  Mission& mission = start({{22, 3.5}});
  // The skill's number replaces the speed instead of adding to it: the fixture's default is 2, and
  // 3.5 gives 3.5, not 5.5.
  EXPECT_EQ(dataBase().getActorTypeDef("gem", "gem")->getParameterDef("speed")->defaultValue, 3.5);
  // The map's gems are made after the settings, so they run at the new speed.
  const auto gems = mission.getActors("gem", std::string("gem"));
  // front() on an empty vector is undefined, so the test has to stop here if the map has no gems.
  ASSERT_FALSE(gems.empty());
  EXPECT_EQ(gems.front()->getParameter("speed")->get_value(), 3.5);
}

TEST_F(MissionBonusesTest, GemSpeedWithoutTheSkill) {
  start({});
  EXPECT_EQ(dataBase().getActorTypeDef("gem", "gem")->getParameterDef("speed")->defaultValue, 2);
}

// Damage 10, fire rate 20, search radius 20, high-ground damage 30 and each
// race's skill.
const Bonuses RACE_SKILLS = {{32, 10}, {30, 20}, {31, 20}, {2, 30}, {9, 10},
                             {19, 30}, {15, 5},  {29, 40}, {6, 2}};

TEST_F(MissionBonusesTest, TowerBonusesByRace) {
  start(RACE_SKILLS);
  const auto orc = tower("orcTower");
  const auto undead = tower("undeadTower");
  const auto demon = tower("demonTower");
  // The flag tells whether the tower stands on high ground. With false, the 30 in slot 2 stays out
  // of the damage.
  for (const auto& built : {orc, undead, demon}) fixture.mission->applyTowerBonusses(*built, false);

  // The three race bonuses reach towers of all three races, despite the property names; the skills
  // checked after this loop depend on the race of the tower.
  for (const auto& built : {orc, undead, demon}) {
    const std::string race = built->get_race();
    const ModifyOperationDef* damage = operation(*built, "raceBonusDemons", "increaseDamage");
    ASSERT_NE(damage, nullptr) << race;
    EXPECT_DOUBLE_EQ(damage->parameterDef->defaultValue, 1.1) << race;
    EXPECT_DOUBLE_EQ(damage->parameterDef->defaultPercentage, 1.1) << race;
    const ModifyOperationDef* recharge = operation(*built, "raceBonusOrcs", "increaseRechargeTime");
    ASSERT_NE(recharge, nullptr) << race;
    // Firing faster means a shorter recharge, so this bonus is subtracted: 20 gives 1 - 0.2 = 0.8,
    // while the radius with the same 20 gives 1.2.
    EXPECT_DOUBLE_EQ(recharge->parameterDef->defaultValue, 0.8) << race;
    for (const char* name : {"increaseSearchRadius", "increasePursueRadius"}) {
      const ModifyOperationDef* radius = operation(*built, "raceBonusUndead", name);
      ASSERT_NE(radius, nullptr) << race << name;
      EXPECT_DOUBLE_EQ(radius->parameterDef->defaultValue, 1.2) << race << name;
    }
    EXPECT_EQ(built->get_xpRegularTimer(), 1) << race;
  }

  // 10 in slot 9 gives an orc gun a chance of 0.1. The -1 below says that the other races'
  // properties were not added at all, not that their chance is 0.
  EXPECT_DOUBLE_EQ(critChanceOf(*orc), 0.1);
  EXPECT_EQ(chanceOf(*orc, "lichKingFreeze"), -1);
  EXPECT_EQ(chanceOf(*orc, "demonLordInflame"), -1);

  EXPECT_DOUBLE_EQ(chanceOf(*undead, "lichKingFreeze"), 0.3);
  // This operation hangs on the property's trigger, not on its adding, hence the last argument. 5
  // in slot 15 becomes 0.05.
  const ModifyOperationDef* kill = operation(*undead, "instantKill", "subActorHp", true);
  ASSERT_NE(kill, nullptr);
  EXPECT_DOUBLE_EQ(kill->parameterDef->defaultPercentage, 0.05);
  EXPECT_EQ(critChanceOf(*undead), 0);
  EXPECT_EQ(chanceOf(*undead, "demonLordInflame"), -1);

  EXPECT_DOUBLE_EQ(chanceOf(*demon, "demonLordInflame"), 0.4);
  EXPECT_EQ(critChanceOf(*demon), 0);
  EXPECT_EQ(chanceOf(*demon, "lichKingFreeze"), -1);

  // The copies are the tower's own: the database keeps its definitions.
  EXPECT_EQ(dataBase().getPropertyDef("lichKingFreeze")->chancePassiveToActive, 0);
  // A tower made after the bonuses were applied would show a raised chance if it had been written
  // into a definition that the guns share.
  const auto freshOrc = tower("orcTower");
  EXPECT_EQ(critChanceOf(*freshOrc), 0);
}

TEST_F(MissionBonusesTest, HighGroundRaisesDamageAndRadius) {
  start(RACE_SKILLS);
  const auto orc = tower("orcTower");
  fixture.mission->applyTowerBonusses(*orc, true);
  // Percentages are summed before they become a factor: 10 and 30 give 1.4, where multiplying 1.1
  // by 1.3 would give 1.43. The radius gets 20 from slot 31 and 50 from the high ground itself,
  // together 1.7.
  EXPECT_DOUBLE_EQ(operation(*orc, "raceBonusDemons", "increaseDamage")->parameterDef->defaultValue, 1.4);
  EXPECT_DOUBLE_EQ(operation(*orc, "raceBonusUndead", "increaseSearchRadius")->parameterDef->defaultValue,
                   1.7);
}

TEST_F(MissionBonusesTest, NoBonusesGiveNoProperties) {
  start({});
  for (const char* subName : {"orcTower", "undeadTower", "demonTower"}) {
    const auto built = tower(subName);
    fixture.mission->applyTowerBonusses(*built, false);
    for (const char* bonus : {"raceBonusDemons", "raceBonusOrcs", "raceBonusUndead"}) {
      EXPECT_EQ(built->getPropertiesByName(bonus), nullptr) << subName << bonus;
    }
    EXPECT_EQ(chanceOf(*built, "lichKingFreeze"), -1);
    EXPECT_EQ(chanceOf(*built, "demonLordInflame"), -1);
    // Compare TowerBonusesByRace, where the timer is 1 on all three towers.
    EXPECT_NE(built->get_xpRegularTimer(), 1);
  }
  // Even on high ground the damage stays: only the radius grows there.
  const auto orc = tower("orcTower");
  fixture.mission->applyTowerBonusses(*orc, true);
  EXPECT_EQ(orc->getPropertiesByName("raceBonusDemons"), nullptr);
  // High ground adds its 50 percent to the radius even with an empty bonus list, so this property
  // exists here while the damage one does not.
  EXPECT_DOUBLE_EQ(operation(*orc, "raceBonusUndead", "increaseSearchRadius")->parameterDef->defaultValue,
                   1.5);
}

TEST_F(MissionBonusesTest, CritChanceOnlyWithTheSkill) {
  start({{9, 10}});
  // Applied directly it reaches any tower's guns; at build time only orcs get it.
  const auto undead = tower("undeadTower");
  // The method does not look at the race; that choice is made by applyTowerBonusses, which leaves
  // the undead tower's chance at 0 in TowerBonusesByRace.
  fixture.mission->applyCritChanceSkill(*undead);
  EXPECT_DOUBLE_EQ(critChanceOf(*undead), 0.1);
}

TEST_F(MissionBonusesTest, NoCritChanceWithoutTheSkill) {
  start({});
  const auto orc = tower("orcTower");
  fixture.mission->applyCritChanceSkill(*orc);
  EXPECT_EQ(critChanceOf(*orc), 0);
}

TEST_F(MissionBonusesTest, CaveGunsTakeTheCharges) {
  Mission& mission = start({{16, 3}});
  const auto guns = mission.getActors("gun", std::string("caveGun"));
  ASSERT_EQ(guns.size(), 1u);
  // The fixture's cave covers (18, 10) to (19, 11).
  EXPECT_EQ(guns[0]->x, 19);
  EXPECT_EQ(guns[0]->y, 11);
  EXPECT_EQ(guns[0]->z, 1);
  // This bonus is a plain count, not a percentage: 3 in slot 16 gives 3 charges.
  EXPECT_EQ(guns[0]->getParameter("maxCharges")->get_value(), 3);
}

TEST_F(MissionBonusesTest, NoCaveGunsWithoutTheSkill) {
  EXPECT_TRUE(start({}).getActors("gun", std::string("caveGun")).empty());
}

// A definition a bonus step names is missing: the step is skipped with a
// trace naming the file and the definition, and nothing breaks.
TEST_F(MissionBonusesTest, MissingDefinitionsSkipTheirStep) {
  // Every step tried below gets a bonus to work with: slot 1 for the unit drops, 22 for the gem,
  // 23 for the meteor, 32 for the damage, 16 for the cave guns and 19 for the freeze.
  Mission& mission = start({{1, 5}, {22, 3}, {23, 4}, {32, 10}, {16, 3}, {19, 30}});
  struct Row {
    const char* definition;
    std::function<void()> remove;
    std::function<void()> apply;
  };
  // Both towers are made while the database is still complete, so the removals affect just the
  // bonuses applied to them later.
  const auto orc = tower("orcTower");
  const auto undead = tower("undeadTower");
  // Loading has already placed cave guns for slot 16, so the final check compares with this count
  // rather than with zero.
  const std::size_t cavesBefore = mission.getActors("gun", std::string("caveGun")).size();
  // Removals add up from row to row. The later calls of applyBonusses run with the unit definition
  // already gone and must still report their own name, so one skipped step may not end the whole
  // method. The quotes belong to the search: without them, meteor would also be found inside
  // meteorFire.
  const std::vector<Row> rows = {
      {"\"unit\"", [&] { dataBase().removeActorDef("unit"); }, [&] { mission.applyBonusses(); }},
      {"\"meteorFire\"", [&] { dataBase().removeActorTypeDef("projectile", "meteorFire"); },
       [&] { mission.applyBonusses(); }},
      {"\"meteor\"", [&] { dataBase().removeActorTypeDef("projectile", "meteor"); },
       [&] { mission.applyBonusses(); }},
      {"\"gem\"", [&] { dataBase().removeActorTypeDef("gem", "gem"); }, [&] { mission.applyBonusses(); }},
      {"\"raceBonusDemons\"", [&] { dataBase().removePropertyDef("raceBonusDemons"); },
       [&] { mission.applyTowerBonusses(*orc, false); }},
      {"\"lichKingFreeze\"", [&] { dataBase().removePropertyDef("lichKingFreeze"); },
       [&] { mission.applyTowerBonusses(*undead, false); }},
      {"\"caveGun\"", [&] { dataBase().removeActorTypeDef("gun", "caveGun"); },
       [&] { mission.applyMapBonus(); }},
  };
  for (const Row& row : rows) {
    row.remove();
    // The capture starts after the removal and lasts for one row, so the text searched below comes
    // from that row's step.
    platform::TraceCapture capture;
    row.apply();
    EXPECT_GT(capture.lines(), 0) << row.definition;
    EXPECT_NE(capture.text().find("Actors.xml"), std::string::npos) << row.definition << capture.text();
    EXPECT_NE(capture.text().find(row.definition), std::string::npos) << row.definition << capture.text();
  }
  // A skipped step must leave no trace on the actors either: no property on the towers and no
  // further gun on the map.
  EXPECT_EQ(orc->getPropertiesByName("raceBonusDemons"), nullptr);
  EXPECT_EQ(chanceOf(*undead, "lichKingFreeze"), -1);
  EXPECT_EQ(mission.getActors("gun", std::string("caveGun")).size(), cavesBefore);
}

}  // namespace
}  // namespace mission::bonuses_test
