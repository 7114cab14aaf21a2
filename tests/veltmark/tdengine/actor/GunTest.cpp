/*
 * Exercises a gun from the choice of a target to the targets of one shot, along with its locks,
 * recharge timer, kill count and damage. targetIsLegal judges a single candidate, process lets go
 * of a target that has turned illegal and takes another, and getShotTargets turns the current
 * target, or a search when multiTarget asks for several, into the list a shot is aimed at. Most
 * tests change parameters directly on a gun and query it at once; the ones about retargeting and
 * locks advance time with process. The last test runs the static definition checks of three gun
 * classes on altered copies of definitions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShotFixture.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/ChargeGun.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/SimpleGun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine {
namespace {

using actor::topdown::ITarget;
using actor::topdown::Vector2DTarget;

constexpr double STEP = testing::SHOT_STEP;

using GunTest = testing::ShotTest;

// --- which targets a gun may take ---

TEST_F(GunTest, UnitLegalityFollowsVisibilityLifeAndState) {
  // One row is judged by three observers: a plain gun, a gun with seeInvisible set, and a
  // projectile.
  struct Case {
    const char* name;
    double x, y;  // the grass tile (8, 3) is no ground: a unit put there first is in the air
    // Runs once the unit has been placed, so the change meets a unit that already stands on the
    // ground or is in the air.
    std::function<void(Unit&)> prepare;
    bool legalForGun;
    bool legalForSeeingGun;
    bool legalForProjectile;  // a projectile ignores invulnerability and escapes
  };
  // seeInvisible gets past invisibility, smoke and being underwater in the air, but not past
  // invulnerability, escape or death. For the projectile only death, invisibility, smoke and being
  // underwater in the air count.
  const std::vector<Case> cases = {
      {"plain", 6.5, 2.5, [](Unit&) {}, true, true, true},
      {"invisible", 6.5, 2.5, [](Unit& u) { setValue(u, "invisible", 1); }, false, true, false},
      {"invisible 0.5 is visible", 6.5, 2.5, [](Unit& u) { setValue(u, "invisible", 0.5); }, true, true,
       true},
      {"smoke screen", 6.5, 2.5, [](Unit& u) { addProperty(u, "smokeScreen"); }, false, true, false},
      {"invulnerable", 6.5, 2.5, [](Unit& u) { setValue(u, "invulnerable", 1); }, false, false, true},
      {"escaped", 6.5, 2.5, [](Unit& u) { u.escaped = true; }, false, false, true},
      {"dead", 6.5, 2.5, [](Unit& u) { u.die(); }, false, false, false},
      {"underwater on the ground", 6.5, 2.5, [](Unit& u) { setValue(u, "underwater", 1); }, true, true, true},
      {"underwater in the air", 8.5, 3.5, [](Unit& u) { setValue(u, "underwater", 1); }, false, true, false},
      {"in the air", 8.5, 3.5, [](Unit&) {}, true, true, true},
  };
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  const std::shared_ptr<Gun> seeing = makeGun("gun", "arrow");
  setValue(*seeing, "seeInvisible", 1);
  const auto projectile = make<Projectile>("projectile", "arrow", 6.5, 4.5);
  ASSERT_TRUE(projectile);
  for (const Case& c : cases) {
    // A new unit for each row keeps lasting states such as death or escape out of the next one.
    const std::shared_ptr<Unit> unit = makeUnit(c.x, c.y);
    ASSERT_TRUE(unit);
    c.prepare(*unit);
    EXPECT_EQ(gun->targetIsLegal(unit.get()), c.legalForGun) << c.name;
    EXPECT_EQ(seeing->targetIsLegal(unit.get()), c.legalForSeeingGun) << c.name;
    EXPECT_EQ(projectile->targetIsLegal(unit.get()), c.legalForProjectile) << c.name;
  }
}

TEST_F(GunTest, InvisibleBuildingIsNeverLegalAndIllegalSetStillCounts) {
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  // This lets a gun take an invisible unit, as the table above shows, yet it does not help with a
  // building.
  setValue(*gun, "seeInvisible", 1);
  auto building = std::dynamic_pointer_cast<Building>(world->createActor("building", "camp"));
  ASSERT_TRUE(building);
  EXPECT_TRUE(gun->targetIsLegal(building.get()));
  setValue(*building, "invisible", 1);
  EXPECT_FALSE(gun->targetIsLegal(building.get()));

  // Placed like the "plain" row above, so the refusal can only come from the illegal set.
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  gun->addIllegalTarget(unit.get());
  EXPECT_FALSE(gun->targetIsLegal(unit.get()));
}

TEST_F(GunTest, TargetThatTurnsIllegalIsReleasedAndAnotherTaken) {
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  const std::shared_ptr<Unit> first = makeUnit(6.5, 2.5);
  const std::shared_ptr<Unit> second = makeUnit(7.5, 4.5);
  gun->process(STEP);
  ASSERT_EQ(gun->get_target().get(), first.get());
  setValue(*first, "invisible", 1);
  // A single step both lets the first unit go and takes the second; the gun does not idle for a
  // step in between.
  gun->process(STEP);
  EXPECT_EQ(gun->get_target().get(), second.get());
}

// --- the targets of one shot ---

TEST_F(GunTest, MultiTargetTakesTheFirstFoundInCreationOrder) {
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  // Created before the others, so it would lead the list if range were not checked.
  const std::shared_ptr<Unit> far = makeUnit(14.5, 9.5);  // out of range
  std::vector<std::shared_ptr<Unit>> near;
  // The x values are deliberately unsorted: expecting the first three entries pins creation order
  // and not position.
  for (double x : {5.5, 7.5, 6.5, 4.5, 8.5}) near.push_back(makeUnit(x, 5.5));

  setValue(*gun, "multiTarget", 3);
  Gun::ShotTargets targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(targets[i].get(), near[i].get()) << i;

  setValue(*gun, "multiTarget", 3.9);  // the whole part counts
  EXPECT_EQ(gun->getShotTargets().size(), 3U);

  // With fewer legal units than multiTarget allows, the list is simply shorter.
  for (std::size_t i = 1; i < near.size(); ++i) near[i]->escaped = true;
  targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 1U);
  EXPECT_EQ(targets[0].get(), near[0].get());

  near[0]->escaped = true;
  // In a search for several targets, finding none gives an empty list, not one null entry as in
  // the single-target case below.
  EXPECT_TRUE(gun->getShotTargets().empty());
}

TEST_F(GunTest, BelowOneTargetTheCurrentTargetOnlyAndTargetsGunWins) {
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  // First in creation order, so a search would find this unit; it must not replace the target
  // already chosen.
  makeUnit(5.5, 5.5);
  const std::shared_ptr<Unit> chosen = makeUnit(7.5, 5.5);
  gun->setTarget(chosen);

  Gun::ShotTargets targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 1U);
  EXPECT_EQ(targets[0].get(), chosen.get());

  // Without a target the shot still has its one (empty) target: a
  // projectile sent at nothing looks for a target of its own.
  gun->releaseTarget();
  targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 1U);
  EXPECT_EQ(targets[0], nullptr);

  // Both are set at once: the result is the gun itself as the one target, not the two units a
  // search could find.
  setValue(*gun, "multiTarget", 3);
  setValue(*gun, "targetsGun", 1);
  targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 1U);
  EXPECT_EQ(targets[0].get(), gun.get());
}

TEST_F(GunTest, GroundTargetsArePointsUnderTheTargets) {
  const std::shared_ptr<Gun> gun = makeGun("gun2", "cannon");
  // The rest of the test relies on the cannon's definition switching this on.
  ASSERT_EQ(gun->getParameter("targetsGround")->get_value(), 1);
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  // Off the tile's middle and above the ground, so the point shows that x and y are copied while z
  // becomes 0.
  unit->setPosition(6.25, 2.75, 0.75);
  gun->setTarget(unit);

  Gun::ShotTargets targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 1U);
  ASSERT_NE(targets[0].get(), unit.get());
  EXPECT_NE(dynamic_cast<Vector2DTarget*>(targets[0].get()), nullptr);
  EXPECT_DOUBLE_EQ(targets[0]->get_xTarget(), 6.25);
  EXPECT_DOUBLE_EQ(targets[0]->get_yTarget(), 2.75);
  EXPECT_DOUBLE_EQ(targets[0]->get_zTarget(), 0);

  // The point stays when the unit walks on.
  unit->setPosition(7.5, 3.5, 0);
  EXPECT_DOUBLE_EQ(targets[0]->get_xTarget(), 6.25);

  // No ground point can be made under no target: the shot has none.
  gun->releaseTarget();
  EXPECT_TRUE(gun->getShotTargets().empty());

  // The search does not need a current target: it finds the unit where it now stands, at x 7.5,
  // and gives one point although two are allowed.
  setValue(*gun, "multiTarget", 2);
  targets = gun->getShotTargets();
  ASSERT_EQ(targets.size(), 1U);
  EXPECT_DOUBLE_EQ(targets[0]->get_xTarget(), 7.5);
  EXPECT_DOUBLE_EQ(targets[0]->get_zTarget(), 0);
}

// --- locks, recharge, kills and damage ---

TEST_F(GunTest, LockPropertiesHoldTheGunUntilTheLastLockGoes) {
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  gun->process(STEP);
  ASSERT_EQ(gun->get_target().get(), unit.get());

  const std::shared_ptr<actor::Property> lock = addProperty(*gun, "lockGun");
  ASSERT_TRUE(lock);
  // The lock acts as soon as the property is added; no step is needed to drop the target or
  // suspend the gun.
  EXPECT_EQ(gun->get_target(), nullptr);
  EXPECT_TRUE(gun->get_suspended());
  const std::shared_ptr<actor::Property> smoke = addProperty(*gun, "dwarfSmoke");
  // Read under lock, then compared after 60 steps: a suspended gun must not recharge, or it could
  // fire the moment it is freed.
  const double timer = gun->get_rechargeTimer();
  for (int i = 0; i < 60; ++i) gun->process(STEP);
  EXPECT_EQ(gun->get_target(), nullptr);
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), timer);

  gun->removeProperty(lock.get());
  // The second property, of a different name, still holds the gun, so removing one lock must not
  // simply clear the suspension.
  EXPECT_TRUE(gun->get_suspended());
  gun->removeProperty(smoke.get());
  EXPECT_FALSE(gun->get_suspended());
  // One step after the last lock has gone is enough for the gun to have the unit as its target
  // again.
  gun->process(STEP);
  EXPECT_EQ(gun->get_target().get(), unit.get());
}

TEST_F(GunTest, FirstRechargeIsSpreadByTheSimulationSource) {
  // Has to be in place before the guns are made, because the first recharge is settled at
  // creation.
  const veltmark::testing::ScriptedRandom random({0.25});
  const std::size_t before = random.draws();
  const std::shared_ptr<Gun> plain = makeGun("gun", "arrow");
  EXPECT_DOUBLE_EQ(plain->get_rechargeTimer(), 1);
  // A gun without the spread must leave the source alone, since an extra draw would shift the
  // values that later draws receive.
  EXPECT_EQ(random.draws(), before);
  const std::shared_ptr<Gun> spread = makeGun("gun", "spread");
  // The single draw of 0.25 comes off the full time of 1, leaving 0.75.
  EXPECT_DOUBLE_EQ(spread->get_rechargeTimer(), 1 - 0.25);
  EXPECT_EQ(random.draws(), before + 1);
}

TEST_F(GunTest, KillCountRisesReachTheHolderFallsDoNot) {
  auto tower = std::dynamic_pointer_cast<Tower>(world->createActor("tower", "archer"));
  ASSERT_TRUE(tower);
  ASSERT_EQ(tower->get_guns().size(), 1U);
  const std::shared_ptr<Gun> gun = tower->get_guns().front();
  int killedSignals = 0;
  // Kept in a variable because removeSlot needs the same slot again.
  auto counter = signal::VltSlot<GunHolder*>::closure([&](GunHolder*) { ++killedSignals; });
  tower->signalUnitKilled.addSlot(counter);

  struct Step {
    int gunCount;
    int holderCount;
    int signals;
  };
  // The holder adds only rises. 0 to 2 gives it 2; the fall to 1 leaves 2; 1 to 3 adds 2 and gives
  // 4; the repeated 3 changes nothing. Hence the holder can stand above its gun, and two signals
  // are sent in all.
  const std::vector<Step> steps = {{2, 2, 1}, {1, 2, 1}, {3, 4, 2}, {3, 4, 2}};
  for (const Step& s : steps) {
    gun->set_killCount(s.gunCount);
    EXPECT_EQ(gun->get_killCount(), s.gunCount);
    EXPECT_EQ(tower->get_killCount(), s.holderCount) << s.gunCount;
    EXPECT_EQ(killedSignals, s.signals) << s.gunCount;
  }
  // The slot writes to a local of this test, so it is taken off before that local goes out of
  // scope.
  tower->signalUnitKilled.removeSlot(counter);
}

TEST_F(GunTest, DamageSumsTheHitPointAmountsOfDamageProperties) {
  const std::shared_ptr<Gun> gun = makeGun("gun", "arrow");
  EXPECT_DOUBLE_EQ(gun->get_damage(), 10);
  const std::shared_ptr<Gun> bare = makeGun("gun", "arrow");
  const actor::Actor::PropertyList* damage = bare->getPropertiesByName("damage");
  // The lookup returns a pointer, so both a null list and an empty one are ruled out before
  // front() is used.
  ASSERT_TRUE(damage != nullptr && !damage->empty());
  bare->removeProperty(damage->front().get());
  // With no damage property to add up, the sum is 0 and not an error.
  EXPECT_DOUBLE_EQ(bare->get_damage(), 0);
}

TEST_F(GunTest, HolderIsNoTargetUnlessTheGunMayTargetIt) {
  auto tower = std::dynamic_pointer_cast<Tower>(world->createActor("tower", "archer"));
  ASSERT_TRUE(tower);
  const std::shared_ptr<Gun> gun = tower->get_guns().front();
  // A gun's own holder is refused by default.
  EXPECT_FALSE(gun->targetIsLegal(tower.get()));
  setValue(*gun, "canTargetParent", 1);
  gun->transformTo(world->get_dataBase()->getActorTypeDefCopy("gun", "spread"));
  // A gun created as "spread" starts below 1 by a random draw, as tested above; one transformed
  // into that kind stands at the full 1.
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), 1);
  EXPECT_EQ(gun->get_def()->subName, "spread");
  EXPECT_TRUE(gun->targetIsLegal(tower.get()));
}

TEST_F(GunTest, DefinitionCheckNamesWhatAGunKindLacks) {
  using actor::database::ActorDef;
  using actor::database::ActorReference;
  using Check = void (*)(const ActorDef&, const actor::database::ActorsDataBase&, std::vector<std::string>&);
  struct Case {
    const char* name;
    const char* subName;
    // A plain function pointer is enough because the checks are static; they append what they find
    // to the vector.
    Check check;
    std::function<void(ActorDef&)> change;
    std::string firstProblem;  // empty: none
  };
  // Builds a change that points the first projectile reference at another type. The returned
  // lambda captures by value, so it stays usable after this call has ended.
  const auto renamed = [](const char* name, const char* subName) {
    return [=](ActorDef& def) {
      def.getActorsRefs("projectiles")->front() = std::make_shared<ActorReference>(name, subName);
    };
  };
  // The three unchanged definitions give no problem. A ContinuousGun does without maxShotTime,
  // while a missing multiTarget, preShotTime or maxCharges is reported. A reference with an empty
  // subtype is named by its type alone in the message.
  const std::vector<Case> cases = {
      {"gun", "arrow", &SimpleGun::checkDefinition, [](ActorDef&) {}, ""},
      {"gun3", "beam", &ContinuousGun::checkDefinition, [](ActorDef&) {}, ""},
      {"gun5", "orb", &ChargeGun::checkDefinition, [](ActorDef&) {}, ""},
      {"gun", "arrow", &SimpleGun::checkDefinition, [](ActorDef& d) { d.removeParameterDef("multiTarget"); },
       "missing parameter \"multiTarget\""},
      {"gun", "arrow", &SimpleGun::checkDefinition, [](ActorDef& d) { d.removeParameterDef("preShotTime"); },
       "missing parameter \"preShotTime\""},
      {"gun3", "beam", &ContinuousGun::checkDefinition,
       [](ActorDef& d) { d.removeParameterDef("maxShotTime"); }, ""},
      {"gun5", "orb", &ChargeGun::checkDefinition, [](ActorDef& d) { d.removeParameterDef("maxCharges"); },
       "missing parameter \"maxCharges\""},
      {"gun", "arrow", &SimpleGun::checkDefinition,
       [](ActorDef& d) { d.getActorsRefs("projectiles")->clear(); },
       "reference list \"projectiles\" is empty"},
      {"gun", "arrow", &SimpleGun::checkDefinition, renamed("unit", "walker"),
       "\"projectiles\" names \"unit\" / \"walker\", which is not a projectile kind"},
      {"gun", "arrow", &SimpleGun::checkDefinition, renamed("projectile9", ""),
       "\"projectiles\" names \"projectile9\", which is not a projectile kind"},
  };
  const actor::database::ActorsDataBase& dataBase = *world->get_dataBase();
  for (const Case& c : cases) {
    // Rows reuse the same type, so each one alters its own copy; otherwise a parameter removed in
    // one row would be missing in the next.
    const std::shared_ptr<ActorDef> def = dataBase.getActorTypeDefCopy(c.name, c.subName);
    ASSERT_TRUE(def) << c.name;
    c.change(*def);
    std::vector<std::string> problems;
    c.check(*def, dataBase, problems);
    // front() must not be called on an empty vector, so no problems is mapped to the empty string
    // of the table.
    EXPECT_EQ(problems.empty() ? std::string() : problems.front(), c.firstProblem)
        << c.name << " " << c.firstProblem;
  }
}

}  // namespace
}  // namespace veltmark::tdengine
