/*
 * Steps a TopDownActorsManager through simulated time and checks how its actors turn, move, pick
 * targets and carry their children. Within a step an actor drops a target that is too far or
 * illegal, asks for another when it has none, turns, moves, and reports through the hooks that
 * Probe counts. Map builds a new manager with fixture types for each test and disposes of the
 * actors before the manager. Speeds are per second, so the distance per step is the speed over 30.
 */
#include "veltmark/actor/topdown/TopDownActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "veltmark/actor/ActorTestSupport.h"
#include "veltmark/actor/topdown/TopDownActorsManager.h"

namespace veltmark::actor::topdown {
namespace {

using testing::ScriptedRandom;
constexpr double STEP = 1.0 / 30.0;
constexpr double PI = std::numbers::pi;

// Counts the movement hooks.
class Probe : public TopDownActor {
 public:
  using TopDownActor::TopDownActor;
  int locked = 0;
  int lost = 0;
  int reached = 0;
  int chainBroken = 0;

 protected:
  void onTargetLocked() override { ++locked; }
  void onTargetLost() override { ++lost; }
  void onTargetReached(ITarget* /*target*/) override { ++reached; }
  void onTargetsChainBroken() override { ++chainBroken; }
};

class Map : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = core::create<TopDownActorsManager>();
    testing::loadFixtureInto(*manager->get_dataBase());
    // Units are built as Probe from here on, which the cast in unit() relies on, so the class has
    // to be set before the first unit is created.
    manager->setActorClass(TopDownActorsManager::classOf<Probe>(), "unit");
  }
  void TearDown() override {
    // The list is copied so that disposing of actors cannot disturb the loop, and the copies keep
    // the actors alive until the manager is disposed of too.
    const std::vector<std::shared_ptr<TopDownActor>> actors = manager->get_actors();
    for (const std::shared_ptr<TopDownActor>& actor : actors) actor->dispose();
    manager->dispose();
  }
  std::shared_ptr<Probe> unit(const std::string& subName = "orc") {
    return std::dynamic_pointer_cast<Probe>(manager->createActor("unit", subName));
  }
  std::shared_ptr<TopDownActor> make(const std::string& name, const std::string& subName = "") {
    return std::dynamic_pointer_cast<TopDownActor>(manager->createActor(name, subName));
  }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) manager->process(STEP);
  }
  static void set(TopDownActor& actor, const char* name, double value) {
    actor.getParameter(name)->set_value(value);
  }

  std::shared_ptr<TopDownActorsManager> manager;
};

TEST_F(Map, AFreshActorRestsAtTheOriginFacingZero) {
  const std::shared_ptr<Probe> orc = unit();
  EXPECT_EQ(orc->get_angle(), 0);
  EXPECT_EQ(orc->xGlobal, 0);
  EXPECT_EQ(orc->zGlobal, 0);
  EXPECT_EQ(orc->get_target(), nullptr);
  EXPECT_EQ(orc->zChangeMode, &ZChangeMode::LINEAR);
  EXPECT_EQ(make("bullet")->zChangeMode, &ZChangeMode::BALLISTIC);
  // Without speeds of its own an actor never moves nor asks for a target.
  const std::shared_ptr<TopDownActor> tower = make("tower", "base");
  EXPECT_LT(tower->getParameter("speed")->get_value(), 0);
  step(3);
  EXPECT_FALSE(tower->get_targetsChainBroken());
  EXPECT_EQ(manager->createActor("unit", "elf"), nullptr);
}

TEST_F(Map, TurnsTowardTheTargetAtItsTurnSpeedOnTheSideOfTheSignRule) {
  struct Case {
    double tx, ty, expectedAngle;
  };
  // One step turns by PI / 30. A target just above the opposite direction makes the angle grow,
  // one just below makes it shrink, and it is then wrapped to just under 2 * PI instead of going
  // negative. Directly behind, at ty 0, both ways are equally long and the angle shrinks.
  const Case cases[] = {{-5, 0.5, PI / 30}, {-5, -0.5, 2 * PI - PI / 30}, {-5, 0, 2 * PI - PI / 30}};
  for (const Case& c : cases) {
    const std::shared_ptr<Probe> orc = unit();
    set(*orc, "speed", 0);
    orc->setTarget(std::make_shared<Vector2DTarget>(c.tx, c.ty));
    step();
    EXPECT_NEAR(orc->get_angle(), c.expectedAngle, 1e-9) << c.ty;
    EXPECT_EQ(orc->xGlobal, 0);
    orc->dispose();
  }
}

TEST_F(Map, MovesAlongItsHeadingWhileTurningAndStopsExactlyOnTheTarget) {
  const std::shared_ptr<Probe> turning = unit();
  turning->setTarget(std::make_shared<Vector2DTarget>(0, 3));
  step();
  EXPECT_GT(turning->xGlobal, 0);  // it went on along its old heading

  const std::shared_ptr<Probe> orc = unit();  // speed 2: 1/15 per step
  orc->setTarget(std::make_shared<Vector2DTarget>(1, 0));
  step();
  EXPECT_EQ(orc->locked, 1);
  // At 1/15 per step, one step plus 14 covers the distance of 1. The actor has to end on the
  // target itself, neither short of it nor past it.
  step(14);
  EXPECT_DOUBLE_EQ(orc->xGlobal, 1);
  EXPECT_EQ(orc->reached, 1);
  step(5);
  EXPECT_EQ(orc->reached, 1);  // not again while it stays there
  EXPECT_DOUBLE_EQ(orc->xGlobal, 1);
}

TEST_F(Map, LockIsLostWhenTheTargetMovesOutOfTheTurnTolerance) {
  const std::shared_ptr<Probe> orc = unit();
  set(*orc, "speed", 0);
  set(*orc, "turnSpeed", 0.0001);
  auto point = std::make_shared<Vector2DTarget>(5, 0);
  orc->setTarget(point);
  step();
  // The target lies dead ahead, so the lock comes at once; the tiny turnSpeed then keeps the actor
  // from following when the point moves to 45 degrees.
  EXPECT_EQ(orc->locked, 1);
  point->set_y(5);
  step(2);
  EXPECT_EQ(orc->lost, 1);
  EXPECT_FALSE(orc->get_targetLocked());
}

TEST_F(Map, TargetBeyondThePursueDistanceIsReleasedAndTheChainBreaksOnce) {
  const std::shared_ptr<Probe> orc = unit();
  orc->setTarget(std::make_shared<Vector2DTarget>(100, 0));
  step();
  EXPECT_EQ(orc->get_target(), nullptr);
  // The release is followed by a search that finds nothing, and that breaks the chain. The flag
  // stays set, so later steps do not report it again; setting a new target clears it.
  EXPECT_EQ(orc->chainBroken, 1);
  step(3);
  EXPECT_EQ(orc->chainBroken, 1);
  orc->setTarget(std::make_shared<Vector2DTarget>(1, 0));
  EXPECT_FALSE(orc->get_targetsChainBroken());
}

TEST_F(Map, AQueryThatKeepsHandingOutTooFarTargetsCannotHangTheStep) {
  const std::shared_ptr<Probe> orc = unit();
  const std::shared_ptr<TopDownActor> tower = make("tower", "base");
  tower->setPosition(20, 0, 0);
  set(*orc, "targetSearchRadius", 100);
  set(*orc, "targetPursueDistance", 1);
  // At distance 20 the tower is inside the search radius of 100 but outside the pursue distance of
  // 1, so it is found, released and found again. Without a cap on passes the step would not end;
  // with it, the target is set MAX_PASSES_PER_STEP times.
  int targetsSet = 0;
  orc->signalTargetSet.addSlot(signal::VltSlot<TopDownActor*, ITarget*>::closure(
      [&targetsSet](TopDownActor*, ITarget*) { ++targetsSet; }));
  step();
  EXPECT_EQ(targetsSet, TopDownActor::MAX_PASSES_PER_STEP);
}

TEST_F(Map, HeightFollowsTheLinearProfileFromWhereTheTargetWasSet) {
  const std::shared_ptr<Probe> orc = unit();
  set(*orc, "speed", 10);  // a third of a unit per step
  orc->setTarget(std::make_shared<Vector2DTarget>(2, 0, 2));
  step(3);
  // Three steps of a third cover 1 of the 2 units, so the height has also gone halfway from 0 to
  // 2.
  EXPECT_DOUBLE_EQ(orc->xGlobal, 1);
  EXPECT_DOUBLE_EQ(orc->zGlobal, 1);
  // The angle is taken from the height before this move (2/3).
  EXPECT_NEAR(orc->get_zAngle(), std::atan2(2 - 2.0 / 3, 1), 1e-12);
}

TEST_F(Map, DisposedOrIllegalTargetsAreNotKept) {
  const std::shared_ptr<Probe> orc = unit();
  const std::shared_ptr<TopDownActor> tower = make("tower", "base");
  tower->setPosition(3, 0, 0);
  int released = 0;
  orc->signalTargetReleased.addSlot(signal::VltSlot<TopDownActor*, ITarget*>::closure(
      [&released](TopDownActor*, ITarget*) { ++released; }));
  orc->setTarget(tower);
  int set = 0;
  orc->signalTargetSet.addSlot(
      signal::VltSlot<TopDownActor*, ITarget*>::closure([&set](TopDownActor*, ITarget*) { ++set; }));
  orc->setTarget(tower);
  EXPECT_EQ(set, 0);  // the same target again changes nothing
  orc->addIllegalTarget(tower.get());
  step();
  EXPECT_EQ(released, 1);
  EXPECT_NE(orc->get_target(), tower);  // neither kept nor found again
  orc->removeIllegalTarget(tower.get());
  orc->setTarget(tower);
  tower->dispose();
  // No step is run here: disposing of the tower clears the target at once, and setting the
  // disposed tower again is refused.
  EXPECT_EQ(orc->get_target(), nullptr);
  orc->setTarget(tower);
  EXPECT_EQ(orc->get_target(), nullptr);
}

TEST_F(Map, ChildrenSitAtTheirParentsPositionPlusTheirOffset) {
  const std::shared_ptr<TopDownActor> tower = make("tower", "rank1");
  tower->set_angle(1);
  tower->setPosition(3, 4, 1);
  auto gun = std::dynamic_pointer_cast<TopDownActor>(tower->get_children().front());
  ASSERT_TRUE(gun);
  // The gun's offset of 0.5 and -0.25 is added as it is: the tower's angle of 1 does not rotate
  // it. Angles do add up, 1 from the tower and 1.5 of the gun's own.
  EXPECT_DOUBLE_EQ(gun->xGlobal, 3.5);
  EXPECT_DOUBLE_EQ(gun->yGlobal, 3.75);
  EXPECT_DOUBLE_EQ(gun->zGlobal, 1);
  EXPECT_NEAR(gun->get_globalAngle(), 2.5, 1e-12);
  const std::shared_ptr<TopDownActor> plain = make("gun", "heavy");
  tower->addChildActor(plain);
  EXPECT_DOUBLE_EQ(plain->xGlobal, 3);
  EXPECT_DOUBLE_EQ(plain->get_angle(), 0);
  tower->removeChildActor(plain.get());
  EXPECT_DOUBLE_EQ(plain->xGlobal, 0);
}

TEST_F(Map, SuspensionAndStopsHoldTheActor) {
  const std::shared_ptr<Probe> orc = unit();
  const std::shared_ptr<Probe> rider = unit();
  orc->addChildActor(rider);
  orc->setSuspended();
  EXPECT_TRUE(rider->get_suspended());
  orc->setTarget(std::make_shared<Vector2DTarget>(5, 0));
  step(10);
  EXPECT_EQ(orc->xGlobal, 0);
  orc->removeSuspended();
  // Half a second is 15 steps, so the actor is still held after 14 and moves within the next two.
  orc->setSuspended(0.5);
  step(14);
  EXPECT_EQ(orc->xGlobal, 0);
  step(2);
  EXPECT_GT(orc->xGlobal, 0);

  orc->stopMoving(2);
  // The shorter stop must not cut the longer one: 45 steps are 1.5 s, past the 1 s stop but within
  // the 2 s one, and 61 steps pass both.
  orc->stopMoving(1);
  const double x = orc->xGlobal;
  step(45);
  EXPECT_EQ(orc->xGlobal, x);
  step(16);
  EXPECT_GT(orc->xGlobal, x);
}

TEST_F(Map, SearchesFindEligibleLegalActorsInRadiusBoundaryIncluded) {
  const std::shared_ptr<Probe> orc = unit();
  const std::shared_ptr<TopDownActor> near = make("tower", "base");
  const std::shared_ptr<TopDownActor> edge = make("tower", "rank2");
  const std::shared_ptr<TopDownActor> far = make("tower", "base");
  const std::shared_ptr<Probe> other = unit();
  near->setPosition(1, 0, 0);
  edge->setPosition(0, 5, 0);
  far->setPosition(6, 0, 0);
  other->setPosition(1, 1, 0);
  // The tower at distance 5 is in, the one at 6 is out. The other unit is near enough but not an
  // eligible target for orc, and orc itself is not listed.
  std::vector<std::shared_ptr<TopDownActor>> found = manager->getActorsInRadius(orc.get(), 5);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], near);
  EXPECT_EQ(found[1], edge);
  orc->addIllegalTarget(near.get());
  found = manager->getActorsInRadius(orc.get(), 5);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], edge);
  EXPECT_EQ(manager->getActors("tower").size(), 3u);
  EXPECT_EQ(manager->getActors("tower", "base").size(), 2u);
}

TEST_F(Map, SearchesKeepCreationOrderAcrossDropsAndTransforms) {
  const std::shared_ptr<Probe> orc = unit();
  const std::shared_ptr<TopDownActor> first = make("tower", "base");
  const std::shared_ptr<TopDownActor> second = make("tower", "base");
  const std::shared_ptr<TopDownActor> third = make("tower", "base");
  second->dispose();
  step();
  const std::shared_ptr<TopDownActor> fourth = make("tower", "base");
  // The transform moves first to another subtype, yet it must keep its place ahead of the younger
  // towers. All four towers share one position, so distance cannot explain the order.
  first->transformTo(manager->get_dataBase()->getActorTypeDefCopy("tower", "rank2"));
  const std::shared_ptr<TopDownActor> fifth = make("tower", "rank2");
  for (const auto& tower : {first, third, fourth, fifth}) tower->setPosition(1, 0, 0);
  const std::vector<std::shared_ptr<TopDownActor>> found = manager->getActorsInRadius(orc.get(), 5);
  EXPECT_EQ(found, (std::vector<std::shared_ptr<TopDownActor>>{first, third, fourth, fifth}));
}

TEST_F(Map, TargetQueryTakesTheOldestOrARandomOne) {
  const std::shared_ptr<TopDownActor> first = make("tower", "base");
  const std::shared_ptr<TopDownActor> second = make("tower", "base");
  const std::shared_ptr<TopDownActor> third = make("tower", "base");
  for (const auto& tower : {first, second, third}) tower->setPosition(2, 0, 0);
  const std::shared_ptr<Probe> oldest = unit();
  oldest->targetSearchMode = 0;
  manager->onActorQueryTarget(oldest.get());
  EXPECT_EQ(oldest->get_target(), first);
  const std::shared_ptr<Probe> random = unit();
  random->targetSearchMode = 1;
  // With three candidates, a draw of 0.7 gives 0.7 times 3, or 2.1, cut to index 2: the third
  // tower.
  ScriptedRandom draw({0.7});
  manager->onActorQueryTarget(random.get());
  EXPECT_EQ(random->get_target(), third);
  set(*random, "targetSearchRadius", 1);
  const std::shared_ptr<Probe> lonely = unit();
  set(*lonely, "targetSearchRadius", 1);
  // The towers stand 2 away, outside the radius of 1, and the other units at the origin do not
  // count as targets.
  manager->onActorQueryTarget(lonely.get());
  EXPECT_EQ(lonely->get_target(), nullptr);
}

}  // namespace
}  // namespace veltmark::actor::topdown
