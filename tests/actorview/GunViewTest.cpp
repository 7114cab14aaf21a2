// Gun views: the shot, charge and idle pictures on the gun's signals, the
// still idle picture of a single-image gun, the gun that hides while it
// shoots, and the picture's place and heading.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewFixture.h"
#include "actorview/InvisibleShootGunView.h"
#include "actorview/SingleImageGunView.h"
#include "actorview/TypicalGunView.h"
#include "actorview/ViewConstruction.h"
#include "mission/mapview/MapView.h"

namespace actorview {
namespace {

using veltmark::graphic::IVltAnimation;
// Checks which picture a gun view shows as its gun reports charges and shots, and where that
// picture stands. The tests dispatch the gun's signals by hand, so no real shooting is involved,
// and then step the view's image frame by frame. The view answers by swapping the single child of
// its image between idle, charge and shot art. A view must exist before a signal is sent, and is
// disposed at the end, because it listens to a gun shared by the whole test.
constexpr double FRAME = 1.0 / 30;

class GunViewTest : public testing::ViewTest {
 protected:
  // Steps the picture's animations one frame each.
  static void step(const IGunView& view, int frames = 1) {
    // Each call advances by exactly one frame, so the tests can name the frame on which a run
    // ends.
    for (int i = 0; i < frames; ++i) view.get_image()->process(FRAME);
  }
  // The one picture shown, or null.
  static IVltAnimation* shownOf(const IGunView& view) {
    // A swap must remove the old picture before the new one counts; two children at once are a
    // failure.
    const SpritePtr& image = view.get_image();
    EXPECT_LE(image->get_numChildren(), 1);
    return image->get_numChildren() == 0 ? nullptr : asAnimation(image->getChildAt(0).get());
  }
  static std::string nameOf(IVltAnimation* animation) {
    // A word in place of null lets a comparison fail with a readable message instead of crashing.
    return animation == nullptr ? "nothing" : animation->get_name();
  }

  std::shared_ptr<veltmark::tdengine::Gun> gun = makeGun();
};

TEST_F(GunViewTest, AShotOfThreeRunsReturnsToIdleAtTheEndOfTheThird) {
  auto view = createView<TypicalGunView>(manager, gun, "idle", "shot", "", 3);
  EXPECT_EQ(nameOf(shownOf(*view)), "idle");
  gun->signalShotStarted.dispatch(gun.get());
  IVltAnimation* shot = shownOf(*view);
  ASSERT_EQ(nameOf(shot), "shot");
  EXPECT_EQ(shot->get_currentFrame(), 1);
  // Four frames a run: the runs restart at frame 1 until the third ends.
  step(*view, 4);
  EXPECT_EQ(shot->get_currentFrame(), 1);
  // Three runs of four frames take 12 steps. After 4 + 7 = 11 the third run is on its last frame,
  // and the next step brings idle back.
  step(*view, 7);
  EXPECT_EQ(nameOf(shownOf(*view)), "shot");
  step(*view);
  EXPECT_EQ(nameOf(shownOf(*view)), "idle");
  view->dispose();
}

TEST_F(GunViewTest, AnEndlessShotLastsUntilTheShotEndsAndIdleResumesWhereItStood) {
  auto view = createView<TypicalGunView>(manager, gun, "idle", "shot", "", -1);
  IVltAnimation* idle = shownOf(*view);
  // Two steps take idle from frame 1 to 3, a frame that a restarted animation would not show.
  step(*view, 2);
  ASSERT_EQ(idle->get_currentFrame(), 3);
  gun->signalShotStarted.dispatch(gun.get());
  // Forty steps are ten full runs, so a count of -1 sets no limit and only the signal ends the
  // shot.
  step(*view, 40);
  EXPECT_EQ(nameOf(shownOf(*view)), "shot");
  gun->signalShotEnded.dispatch(gun.get());
  // The same object returns, on the frame where it was taken off: it does not advance while it is
  // out of the picture.
  EXPECT_EQ(shownOf(*view), idle);
  EXPECT_EQ(idle->get_currentFrame(), 3);
  EXPECT_TRUE(idle->get_playing());
  view->dispose();
}

TEST_F(GunViewTest, AShotCutsAChargeAndASecondShotRestartsFromFrameOne) {
  auto view = createView<TypicalGunView>(manager, gun, "idle", "shot", "charge");
  gun->signalChargeStarted.dispatch(gun.get());
  EXPECT_EQ(nameOf(shownOf(*view)), "charge");
  step(*view, 2);
  gun->signalShotStarted.dispatch(gun.get());
  IVltAnimation* shot = shownOf(*view);
  EXPECT_EQ(nameOf(shot), "shot");
  EXPECT_EQ(shot->get_currentFrame(), 1);
  step(*view, 2);
  // The shot stands on frame 3 here, so the return to 1 shows a real restart of the same object.
  gun->signalShotStarted.dispatch(gun.get());
  EXPECT_EQ(shot->get_currentFrame(), 1);
  view->dispose();
}

TEST_F(GunViewTest, WithoutArtAnEventKeepsOrEmptiesThePicture) {
  // No idle art: empty while idle, also after a shot's run.
  auto noIdle = createView<TypicalGunView>(manager, gun, "", "shot");
  EXPECT_EQ(shownOf(*noIdle), nullptr);
  gun->signalShotStarted.dispatch(gun.get());
  // Without a run count the shot lasts one run, which is four frames.
  step(*noIdle, 4);
  EXPECT_EQ(shownOf(*noIdle), nullptr);
  // Both views listen to the one gun, so the first goes before the second is made.
  noIdle->dispose();
  // No shot or charge art: the idle picture stays.
  auto idleOnly = createView<TypicalGunView>(manager, gun, "idle");
  gun->signalShotStarted.dispatch(gun.get());
  gun->signalChargeStarted.dispatch(gun.get());
  EXPECT_EQ(nameOf(shownOf(*idleOnly)), "idle");
  idleOnly->dispose();
}

TEST_F(GunViewTest, ASingleImageGunPlaysOrStandsStillFromConstructionOn) {
  for (const bool plays : {true, false}) {
    SCOPED_TRACE(plays);
    auto view = createView<SingleImageGunView>(manager, gun, "GUN_One", plays);
    IVltAnimation* idle = shownOf(*view);
    ASSERT_EQ(nameOf(idle), "GUN_One");
    EXPECT_EQ(idle->get_playing(), plays);
    gun->signalShotStarted.dispatch(gun.get());
    IVltAnimation* shot = shownOf(*view);
    // Idle and shot carry the same name here, so only the pointers tell them apart.
    EXPECT_NE(shot, idle) << "two objects of one art";
    EXPECT_EQ(nameOf(shot), "GUN_One");
    step(*view, 4);
    EXPECT_EQ(shownOf(*view), idle);
    // Coming back from a shot must not start an idle picture that was made to stand still.
    EXPECT_EQ(idle->get_playing(), plays);
    view->dispose();
  }
}

TEST_F(GunViewTest, AnInvisibleShootGunHidesWhileItsShotLasts) {
  auto view = createView<InvisibleShootGunView>(manager, gun, "idle");
  gun->signalShotStarted.dispatch(gun.get());
  EXPECT_EQ(shownOf(*view), nullptr);
  // Two seconds of frames show that no timer brings the gun back, only the end of the shot.
  step(*view, 60);
  EXPECT_EQ(shownOf(*view), nullptr);
  gun->signalShotEnded.dispatch(gun.get());
  EXPECT_EQ(nameOf(shownOf(*view)), "idle");
  view->dispose();
}

TEST_F(GunViewTest, ThePictureStandsAtTheGunsMapPointAndTurnsWhileRotating) {
  // The pixel values below hold only for tiles of 32.
  ASSERT_EQ(mission::MapView::MAP_TILE_SIDE, 32);
  // Height lifts the picture: x is 2.5 x 32 = 80 and y is (4 - 0.65) x 32 = 107.2.
  gun->setPosition(2.5, 4, 0.65);
  gun->set_angle(2);
  auto view = createView<TypicalGunView>(manager, gun, "idle");
  view->synchronizeView(gun.get());
  EXPECT_DOUBLE_EQ(view->get_image()->get_x(), 80);
  EXPECT_DOUBLE_EQ(view->get_image()->get_y(), 107.2);
  EXPECT_NEAR(view->get_image()->get_rotation(), 2, 1e-12);
  // Only the heading freezes at 2; the place still follows the gun to 1 x 32 = 32.
  view->rotating = false;
  gun->set_angle(3);
  gun->setPosition(1, 1, 0);
  view->synchronizeView(gun.get());
  EXPECT_DOUBLE_EQ(view->get_image()->get_x(), 32);
  EXPECT_NEAR(view->get_image()->get_rotation(), 2, 1e-12);
  // A null actor must be accepted.
  view->synchronizeView(nullptr);
  view->dispose();
  // Signals after the disposal find nothing to show.
  gun->signalShotStarted.dispatch(gun.get());
  gun->signalShotEnded.dispatch(gun.get());
}

}  // namespace
}  // namespace actorview
