// The supply depot's firing runs and the elevator's door: the state machines
// with their frames, stops and sounds, the reset a seize step brings, the
// elevator's lasting effect, and both views without a picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BuildingWorld.h"
#include "actorview/ElevatorView.h"
#include "actorview/SupplyDepotView.h"
#include "actorview/ViewConstruction.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace actorview {
namespace {

using veltmark::graphic::IVltAnimation;

// Drives the depot and elevator views by dispatching the signals of their guns and buildings and
// stepping frames by hand, then checks state, current frame and sounds together. A signal starts a
// run, the frames reached by the picture end it, and a seize step replaces the picture and puts
// the view back to rest. The picture has to be stepped before the view, because the view's state
// depends on the frame just reached.
class SupplyDepotAndElevatorViewTest : public testing::BuildingWorldTest {
 protected:
  // The manager reads these counts when it creates an animation, so they must be set before a test
  // builds its view. The elevator needs its 96 frames because the manager's default of 4 would
  // never reach the door's open frame.
  SupplyDepotAndElevatorViewTest() {
    for (const char* id : {"BuildingElevator", "BuildingElevator2", "BuildingElevator3"})
      manager->frames[id] = 96;
    for (const char* id : {"BuildingSupplyDepot", "BuildingSupplyDepot2"}) manager->frames[id] = 4;
  }

  // The view must have a picture, since the result is dereferenced unchecked. Fetch it again after
  // a seize step, because the view then holds another image.
  static IVltAnimation& picture(const BuildingView& view) {
    return *asAnimation(view.get_imageBuilding().get());
  }

  // One frame of the game: the render layer steps the picture, the
  // controller steps the view.
  static void frame(BuildingView& view) {
    // Stepping the view first would make it react one frame late: the door would already show its
    // open frame while the state was still open.
    if (view.get_imageBuilding()) picture(view).process(STEP);
    view.process(STEP);
  }
  static void framesUntil(BuildingView& view, int currentFrame, int limit = 200) {
    // The limit turns a picture that never reaches the frame into a failed assertion instead of an
    // endless loop. A failure only leaves this helper, so the calling test runs on.
    for (int i = 0; i < limit && picture(view).get_currentFrame() != currentFrame; ++i) frame(view);
    ASSERT_EQ(picture(view).get_currentFrame(), currentFrame);
  }

  // The sounds played since the last call, interface and game alike.
  std::vector<int> sounds() {
    // Interface sounds come before game sounds whatever order they were played in. Clearing the
    // list means that each check sees just what happened since the one before.
    std::vector<int> ids = gui->ids();
    for (int id : takeSounds()) ids.push_back(id);
    gui->plays.clear();
    return ids;
  }
};

TEST_F(SupplyDepotAndElevatorViewTest, ASecondShotRestartsTheDepotsRunWhichEndsOnlyAfterOneFullRun) {
  auto depot = makeBuilding("supplyDepot");
  // Asserted first because calling front() on an empty list is undefined.
  ASSERT_EQ(depot->get_guns().size(), 1u);
  auto view = createView<SupplyDepotView>(manager, depot);
  IVltAnimation& run = picture(*view);
  EXPECT_EQ(run.get_currentFrame(), 1);
  EXPECT_FALSE(run.get_playing()) << "at rest";
  EXPECT_EQ(view->state, SupplyDepotState::wait);

  veltmark::tdengine::Gun& gun = *depot->get_guns().front();
  // A run begins on frame 2, which leaves the return to frame 1 as the sign that it is over.
  gun.signalShotStarted.dispatch(&gun);
  EXPECT_EQ(view->state, SupplyDepotState::fire);
  EXPECT_EQ(run.get_currentFrame(), 2);
  frame(*view);
  EXPECT_EQ(run.get_currentFrame(), 3);
  // Without the restart the run would need only two more steps, 4 and 1; from frame 2 it needs
  // three.
  gun.signalShotStarted.dispatch(&gun);
  EXPECT_EQ(run.get_currentFrame(), 2) << "restarted";
  // 2, 3, 4, then back on 1: a full run.
  for (int step = 0; step < 2; ++step) {
    frame(*view);
    EXPECT_EQ(view->state, SupplyDepotState::fire) << step;
  }
  // The third step after the restart wraps from 4 to 1, which ends the run and stops the picture.
  frame(*view);
  EXPECT_EQ(run.get_currentFrame(), 1);
  EXPECT_EQ(view->state, SupplyDepotState::wait);
  EXPECT_FALSE(run.get_playing());
  frame(*view);
  EXPECT_EQ(run.get_currentFrame(), 1) << "stays at rest";
  view->dispose();
}

TEST_F(SupplyDepotAndElevatorViewTest, ASeizedDepotRestsOnItsNewPicture) {
  auto depot = makeBuilding("supplyDepot");
  auto view = createView<SupplyDepotView>(manager, depot);
  veltmark::tdengine::Gun& gun = *depot->get_guns().front();
  // The seizure comes in the middle of a run, so both the state and the new picture have something
  // to be reset from.
  gun.signalShotStarted.dispatch(&gun);
  seize(*depot);
  ASSERT_EQ(view->get_imageBuilding()->get_name(), "BuildingSupplyDepot2");
  EXPECT_EQ(view->state, SupplyDepotState::wait);
  EXPECT_EQ(picture(*view).get_currentFrame(), 1);
  EXPECT_FALSE(picture(*view).get_playing());
  view->dispose();
}

TEST_F(SupplyDepotAndElevatorViewTest, TheElevatorOpensWaitsOpenAndClosesWithItsSounds) {
  auto building = makeBuilding("elevator");
  auto view = createView<ElevatorView>(manager, building);
  IVltAnimation& door = picture(*view);
  EXPECT_EQ(view->state, ElevatorState::wait);
  EXPECT_FALSE(door.get_playing());
  EXPECT_EQ(view->get_fireEffect(), nullptr) << "the first level has none";

  // A finish signal on a closed door must be ignored, or the closing sound would play with nothing
  // to close.
  building->signalFinishSpawn.dispatch(building.get());
  EXPECT_TRUE(sounds().empty()) << "closed already";
  EXPECT_EQ(view->state, ElevatorState::wait);

  building->signalStartSpawn.dispatch(building.get());
  EXPECT_EQ(view->state, ElevatorState::open);
  EXPECT_EQ(sounds(), std::vector<int>{2106});
  // The view itself stops the picture on the open frame, 90, and the extra step that follows shows
  // that it holds there.
  framesUntil(*view, ElevatorView::OPEN_FRAME);
  EXPECT_EQ(view->state, ElevatorState::openWait);
  EXPECT_FALSE(door.get_playing());
  frame(*view);
  EXPECT_EQ(door.get_currentFrame(), 90) << "open while the units come out";

  building->signalStartSpawn.dispatch(building.get());
  EXPECT_TRUE(sounds().empty()) << "already open";
  EXPECT_EQ(door.get_currentFrame(), 90);

  building->signalFinishSpawn.dispatch(building.get());
  EXPECT_EQ(view->state, ElevatorState::close);
  EXPECT_EQ(sounds(), std::vector<int>{2105});
  // While closing, a new start is dropped: no sound is played and the run goes on to its end.
  building->signalStartSpawn.dispatch(building.get());
  EXPECT_TRUE(sounds().empty()) << "no restart while closing";
  // The door stops on 96, its last frame, instead of wrapping round to 1.
  framesUntil(*view, 96);
  EXPECT_EQ(view->state, ElevatorState::wait);
  EXPECT_FALSE(door.get_playing()) << "rests on its last frame";
  view->dispose();
}

TEST_F(SupplyDepotAndElevatorViewTest, ASpawnEndingWhileTheDoorOpensClosesItWithoutStopping) {
  auto building = makeBuilding("elevator");
  auto view = createView<ElevatorView>(manager, building);
  building->signalStartSpawn.dispatch(building.get());
  framesUntil(*view, 40);
  // Called only to discard the opening sound, so that the next check sees the closing one alone.
  sounds();
  building->signalFinishSpawn.dispatch(building.get());
  EXPECT_EQ(sounds(), std::vector<int>{2105});
  EXPECT_EQ(view->state, ElevatorState::close);
  // Frame 91 can be reached only if the door did not stop at 90; had it stopped, the step limit
  // would run out and the helper's assertion would fail.
  framesUntil(*view, 91);
  EXPECT_EQ(view->state, ElevatorState::close) << "passed 90 without stopping";
  framesUntil(*view, 96);
  EXPECT_EQ(view->state, ElevatorState::wait);
  view->dispose();
}

TEST_F(SupplyDepotAndElevatorViewTest, ASeizedElevatorRestsClosedAndShowsANewEffectAtEachStep) {
  auto building = makeBuilding("elevator");
  auto view = createView<ElevatorView>(manager, building);
  // The door is set opening first, so that the seizure has a state and a frame to reset.
  building->signalStartSpawn.dispatch(building.get());
  seize(*building);
  ASSERT_EQ(view->get_imageBuilding()->get_name(), "BuildingElevator2");
  EXPECT_EQ(view->state, ElevatorState::wait);
  EXPECT_EQ(picture(*view).get_currentFrame(), 1);
  EXPECT_FALSE(picture(*view).get_playing());
  // Holding the first effect keeps the object alive after the view drops it, so its disposal can
  // be checked and its address cannot be reused by the second.
  const ViewPtr first = view->get_fireEffect();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get_name(), "BuildingElevatorEffect");
  EXPECT_EQ(first->get_parent(), view->get_image().get());

  seize(*building);
  ASSERT_EQ(view->get_imageBuilding()->get_name(), "BuildingElevator3");
  const ViewPtr second = view->get_fireEffect();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->get_disposed());
  EXPECT_EQ(second->get_parent(), view->get_image().get());
  view->dispose();
  // The view owns the effect it shows last and disposes it along with itself.
  EXPECT_TRUE(second->get_disposed());
}

TEST_F(SupplyDepotAndElevatorViewTest, WithoutAPictureBothViewsStillFollowTheirEvents) {
  // "hut" has no art.
  auto depotBuilding = makeBuilding("hut");
  auto depot = createView<SupplyDepotView>(manager, depotBuilding);
  ASSERT_EQ(depot->get_imageBuilding(), nullptr);
  // The handler is called directly and without a gun, so it must not rely on its argument.
  depot->onShotStarted(nullptr);
  EXPECT_EQ(depot->state, SupplyDepotState::fire);
  // With no picture there are no frames to wait for, so a single step finishes the run.
  frame(*depot);
  EXPECT_EQ(depot->state, SupplyDepotState::wait);
  depot->dispose();

  auto elevatorBuilding = makeBuilding("hut");
  auto elevator = createView<ElevatorView>(manager, elevatorBuilding);
  ASSERT_EQ(elevator->get_imageBuilding(), nullptr);
  elevatorBuilding->signalStartSpawn.dispatch(elevatorBuilding.get());
  EXPECT_EQ(sounds(), std::vector<int>{2106});
  // The door's states still advance, one step for opening and one for closing, and the sounds
  // still play, so spawning goes on without art.
  frame(*elevator);
  EXPECT_EQ(elevator->state, ElevatorState::openWait);
  elevatorBuilding->signalFinishSpawn.dispatch(elevatorBuilding.get());
  EXPECT_EQ(sounds(), std::vector<int>{2105});
  frame(*elevator);
  EXPECT_EQ(elevator->state, ElevatorState::wait);
  elevator->dispose();
}

}  // namespace
}  // namespace actorview
