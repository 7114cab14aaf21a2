// Direction phases: the sector rule with its shift, mirrored phases, the
// union of the phase images, and the temple of Ifrit's gun drawn by two
// six-phase sets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "actorview/PhaseGunView.h"
#include "actorview/PhaseView.h"
#include "actorview/ViewConstruction.h"

namespace actorview {
namespace {

using testing::TestAnimation;
constexpr double PI = std::numbers::pi;

// Builds phase sets from the recording manager's images and turns them by angle, then reads back
// which image is attached, how it is scaled and how often a change is signalled. An image's name
// equals its index in the set, so a wrong picture shows up as a wrong name even when the phase
// number is right. The gun tests go through PhaseGunView instead, where the gun's angle and
// signals choose the direction and the set.
class PhaseViewTest : public testing::ViewTest {
 protected:
  // A set of n distinct images named "0" .. "n-1".
  std::shared_ptr<PhaseView> makeSet(int n) {
    // The order of the calls fixes the numbering: the image added i-th from zero becomes phase i.
    auto set = veltmark::core::create<PhaseView>(manager);
    for (int i = 0; i < n; ++i) set->addPhaseImage(manager->createAnimation(std::to_string(i)));
    return set;
  }

  // Gives null both when no phase is current and when the image is not a TestAnimation, so callers
  // assert on it before reading the name. The pointer does not own the image.
  static TestAnimation* shown(const PhaseView& set) {
    return dynamic_cast<TestAnimation*>(set.get_curPhaseImage().get());
  }
};

TEST_F(PhaseViewTest, TheAngleSectorNamesThePhase) {
  struct Case {
    int phases;
    double shift;
    double angle;
    int phase;
  };
  // With six phases a sector is 2π/6, about 1.047 wide, and the index is the whole number of
  // sectors in the angle less the shift. So 1.0 stays in 0 while 1.1 is in 1. With shift π/6,
  // angle 0 becomes -π/6, which wraps to 11π/6, or 5.5 sectors, giving phase 5.
  const Case cases[] = {
      {6, 0, 0, 0},
      {6, 0, 1.0, 0},
      {6, 0, 1.1, 1},
      {6, 0, 2.1, 2},
      {6, 0, 3.2, 3},
      {6, 0, 4.2, 4},
      {6, 0, 5.3, 5},
      {6, 0, PI, 3},  // on a boundary: the sector that begins there
      {6, 0, -0.1, 5},
      {6, 0, 2 * PI + 0.5, 0},
      {6, PI / 6, 0, 5},
      {6, PI / 6, PI / 6, 0},
      {1, 0, 4.0, 0},
      // Angles whose difference rounds to a full turn would name a seventh
      // phase of six: they show the first.
      {6, 0, -5e-16, 0},
      {6, 0, std::nextafter(2 * PI, 0.0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("phases " + std::to_string(c.phases) + " shift " + std::to_string(c.shift) + " angle " +
                 std::to_string(c.angle));
    auto set = makeSet(c.phases);
    // The shift has to be in place before the rotations, because it takes effect only when the
    // next angle is set.
    set->set_phaseShift(c.shift);
    // From another phase first, so that the case's phase is really shown.
    set->set_rotation(c.angle + PI);
    // Half a turn is three of six sectors, so this call has to swap images. With a single phase
    // both angles land on 0.
    set->set_rotation(c.angle);
    EXPECT_EQ(set->get_curPhase(), c.phase);
    ASSERT_NE(shown(*set), nullptr);
    EXPECT_EQ(shown(*set)->get_name(), std::to_string(c.phase));
    // A swap must take the old image off as well as attach the new one, otherwise two directions
    // would be drawn over each other.
    EXPECT_EQ(set->get_image()->get_numChildren(), 1);
    EXPECT_EQ(set->get_image()->getChildAt(0), set->get_curPhaseImage());
    set->dispose();
  }
}

TEST_F(PhaseViewTest, ANormalisedAngleIsAnsweredAndKept) {
  // A set without images must still keep a direction, though there is no phase count to divide the
  // turn by. The setter answers the wrapped angle, here 2π - 0.1, about 6.183, and not the -0.1 it
  // was given.
  auto empty = veltmark::core::create<PhaseView>(manager);
  EXPECT_NEAR(empty->set_rotation(-0.1), 2 * PI - 0.1, 1e-12);
  EXPECT_NEAR(empty->get_rotation(), 2 * PI - 0.1, 1e-12);
  EXPECT_EQ(empty->get_curPhaseImage(), nullptr);
  EXPECT_EQ(empty->get_image()->get_numChildren(), 0);
  // With no images the result is empty, which differs from a rectangle of zero size.
  EXPECT_FALSE(empty->getMaxRectForPhaseImages());
  empty->dispose();
}

TEST_F(PhaseViewTest, AShiftAloneNeverChangesTheShownImage) {
  auto set = makeSet(6);
  // At rotation 0 this shift would select phase 3 (-π wraps to π, three sectors), but the sector
  // is not worked out again until an angle is set.
  set->set_phaseShift(PI);
  EXPECT_EQ(set->get_curPhase(), 0);
  EXPECT_EQ(shown(*set)->get_name(), "0");
  set->dispose();
}

TEST_F(PhaseViewTest, AMirroredPairOnlyFlipsAndTheNextPhaseSwapsAndSignalsOnce) {
  auto gun = makeGun("templeOfIfritGun");
  auto view = createView<PhaseGunView>(manager, gun);
  PhaseView& idle = *view->get_viewIdle();
  int changes = 0;
  // The closure counts through a reference to the local variable, so the view is disposed while
  // that variable still exists.
  auto counter = veltmark::signal::VltSlot<PhaseView*>::closure([&](PhaseView*) { ++changes; });
  idle.signalPhaseChanged.addSlot(counter);
  // A copy of the pointer is kept so that the image can still be compared and inspected after it
  // has been swapped out.
  const ViewPtr southEast = idle.get_curPhaseImage();
  ASSERT_EQ(southEast->get_name(), "GUN_TempleOfIfrit_IdleSE");

  idle.set_rotation(2.5);  // phase 2: the same picture mirrored
  EXPECT_EQ(idle.get_curPhaseImage(), southEast);
  EXPECT_EQ(southEast->get_scaleX(), -1);
  // Phases 0 and 2 share one image, and the signal follows a change of image, not of phase number.
  // Hence no signal here, although the phase moved from 0 to 2 (2.5 / 1.047 is 2.39).
  EXPECT_EQ(changes, 0);

  idle.set_rotation(3.5);  // phase 3: north-west
  EXPECT_EQ(idle.get_curPhaseImage()->get_name(), "GUN_TempleOfIfrit_IdleNW");
  EXPECT_EQ(idle.get_curPhaseImage()->get_scaleX(), 1);
  // The replaced image loses its parent but stays in the set, which attaches it again when phase 0
  // returns.
  EXPECT_EQ(southEast->get_parent(), nullptr);
  EXPECT_EQ(changes, 1);

  idle.set_rotation(5.5);  // phase 5: north-west mirrored
  EXPECT_EQ(idle.get_curPhaseImage()->get_scaleX(), -1);
  idle.set_rotation(0.5);  // back to 0: south-east, its mirror undone
  // The image was detached with scale -1 from phase 2, so showing phase 0 has to undo the flip.
  // The step to phase 5 only mirrored, which leaves two signals in all: one to north-west and one
  // back.
  EXPECT_EQ(southEast->get_scaleX(), 1);
  EXPECT_EQ(changes, 2);
  view->dispose();
}

TEST_F(PhaseViewTest, TheShownPhaseAgainIsNeitherFlippedNorProcessed) {
  auto set = veltmark::core::create<PhaseView>(manager);
  auto image = manager->createAnimation("a");
  set->addPhaseImage(manager->createAnimation("b"));
  set->addPhaseImage(image, true);
  // Two phases make sectors of π, so both this angle and the later π + 0.2 fall in phase 1.
  // Showing an image processes it once, which the counter records.
  set->set_rotation(PI + 0.1);
  auto* animation = dynamic_cast<TestAnimation*>(image.get());
  EXPECT_EQ(animation->get_scaleX(), -1);
  EXPECT_EQ(animation->processCalls, 1);
  // An arbitrary scale serves as a marker: if the set applied its mirroring again for the same
  // phase, the 3 would be overwritten.
  animation->set_scaleX(3);
  set->set_rotation(PI + 0.2);
  EXPECT_EQ(animation->get_scaleX(), 3);
  EXPECT_EQ(animation->processCalls, 1);
  set->dispose();
}

TEST_F(PhaseViewTest, TheFirstPhaseShowsAtOnceMirroredOrWithItsOwnScale) {
  auto mirrored = veltmark::core::create<PhaseView>(manager);
  auto first = manager->createAnimation("first");
  // The two flags mirror horizontally and vertically. No rotation is set here, since adding the
  // first image already selects and attaches it.
  mirrored->addPhaseImage(first, true, false);
  EXPECT_EQ(first->get_scaleX(), -1);
  EXPECT_EQ(first->get_scaleY(), 1);
  EXPECT_EQ(first->get_parent(), mirrored->get_image().get());

  auto plain = veltmark::core::create<PhaseView>(manager);
  auto scaled = manager->createAnimation("scaled");
  // An unmirrored phase must not force the scale to 1, or art that was sized beforehand would
  // shrink back.
  scaled->set_scaleX(2);
  plain->addPhaseImage(scaled);
  EXPECT_EQ(scaled->get_scaleX(), 2);
  auto second = manager->createAnimation("second");
  plain->addPhaseImage(second, false, true);
  EXPECT_EQ(second->get_parent(), nullptr) << "later phases wait to be selected";
  mirrored->dispose();
  plain->dispose();
}

TEST_F(PhaseViewTest, TheLargestRectangleSpansEveryPhaseImage) {
  manager->sizes["wide"] = {40, 10};
  manager->sizes["tall"] = {10, 30};
  auto set = veltmark::core::create<PhaseView>(manager);
  auto wide = manager->createAnimation("wide");
  set->addPhaseImage(wide);
  set->addPhaseImage(manager->createAnimation("tall"));
  set->addPhaseImage(wide, true);
  // Centred images give x -20..20, y -5..5 for the wide one and x -5..5, y -15..15 for the tall
  // one, so the union starts at (-20, -15) and is 40 by 30. The tall image counts although it was
  // never shown, and the wide one added twice does not enlarge the result.
  const auto rect = set->getMaxRectForPhaseImages();
  ASSERT_TRUE(rect);
  EXPECT_EQ(*rect, (platform::display::Rectangle{-20, -15, 40, 30}));
  set->dispose();
}

TEST_F(PhaseViewTest, AShotTurnedTo200DegreesShowsShootingPhase3AtTheIdlePlace) {
  auto gun = makeGun("templeOfIfritGun");
  gun->setPosition(2, 3, 0);
  // 200 degrees is about 3.49 radians, or 3.33 sectors, hence phase 3.
  gun->set_angle(200 * PI / 180);
  auto view = createView<PhaseGunView>(manager, gun);
  EXPECT_TRUE(view->rotating);
  view->synchronizeView(gun.get());
  const SpritePtr& idle = view->get_viewIdle()->get_image();
  EXPECT_EQ(idle->get_parent(), view->get_image().get());
  // The idle set is moved off the origin so that the shooting set can be seen to take over its
  // place when the two are swapped.
  idle->set_x(5);
  idle->set_y(-7);

  gun->signalShotStarted.dispatch(gun.get());
  PhaseView& shooting = *view->get_viewShooting();
  EXPECT_EQ(view->get_curView(), &shooting);
  EXPECT_EQ(shooting.get_curPhase(), 3);
  EXPECT_EQ(shooting.get_curPhaseImage()->get_name(), "GUN_TempleOfIfrit_ShootingNW");
  EXPECT_EQ(shooting.get_image()->get_x(), 5);
  EXPECT_EQ(shooting.get_image()->get_y(), -7);
  EXPECT_EQ(idle->get_parent(), nullptr);
  ASSERT_EQ(view->get_image()->get_numChildren(), 1);

  gun->signalShotStarted.dispatch(gun.get());  // already shooting: no work
  // A charge that begins during a shot must not replace the shooting set; only the end of the shot
  // brings idle back.
  gun->signalChargeStarted.dispatch(gun.get());
  EXPECT_EQ(view->get_curView(), &shooting);
  gun->signalShotEnded.dispatch(gun.get());
  EXPECT_EQ(view->get_curView(), view->get_viewIdle().get());
  EXPECT_EQ(view->get_image()->getChildAt(0), idle);
  view->dispose();
}

TEST_F(PhaseViewTest, WithoutRotatingTheSetKeepsItsDirectionButASwapCopiesIt) {
  auto gun = makeGun("templeOfIfritGun");
  auto view = createView<PhaseGunView>(manager, gun);
  gun->set_angle(1.5);
  view->synchronizeView(gun.get());
  EXPECT_EQ(view->get_viewIdle()->get_curPhase(), 1);
  // From here the gun's angle no longer reaches the set: 4.5 would be phase 4, but the set keeps
  // phase 1 from 1.5. The swap copies the direction of the set being replaced, not the gun's, so
  // shooting also shows phase 1.
  view->rotating = false;
  gun->set_angle(4.5);
  view->synchronizeView(gun.get());
  EXPECT_EQ(view->get_viewIdle()->get_curPhase(), 1);
  view->playShootAnim();
  EXPECT_EQ(view->get_viewShooting()->get_curPhase(), 1);
  view->dispose();
}

TEST_F(PhaseViewTest, AGunWithoutPhaseArtAttachesNothingAndDoesNothing) {
  auto gun = makeGun("denGun");
  auto view = createView<PhaseGunView>(manager, gun);
  // A gun without phase art must not even ask the manager for a picture, and every later event has
  // to cope with there being no current set.
  EXPECT_TRUE(manager->requests.empty());
  EXPECT_EQ(view->get_curView(), nullptr);
  EXPECT_EQ(view->get_image()->get_numChildren(), 0);
  gun->signalShotStarted.dispatch(gun.get());
  gun->signalShotEnded.dispatch(gun.get());
  view->playChargeAnim();
  gun->set_angle(2);
  view->synchronizeView(gun.get());
  view->synchronizeView(nullptr);
  EXPECT_EQ(view->get_image()->get_numChildren(), 0);
  view->dispose();
  // The gun outlives the view, so a signal sent after disposal must not act on the disposed view.
  gun->signalShotStarted.dispatch(gun.get());
}

}  // namespace
}  // namespace actorview
