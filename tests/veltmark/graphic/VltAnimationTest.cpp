/*
 * Checks how frame animations advance, loop, finish and dispose themselves, and how raster, parts
 * and placeholder animations build on that. Tests make a small atlas, create a clip from it and
 * call process by hand with a fixed time step, so no clock is involved. Frame numbers start at 1.
 * Passing the last frame either begins another pass at frame 1 or ends the run, and the end is
 * reported through signalFinished. The remaining tests cover bounds, hit tests and the order in
 * which children get a press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "veltmark/graphic/AnimationTestAtlas.h"
#include "veltmark/graphic/GraphicTestViews.h"
#include "veltmark/graphic/VltFakeAnimationNME.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/graphic/atlas/VltPartsAnimationNME.h"
#include "veltmark/graphic/atlas/VltRasterAnimationNME.h"

namespace veltmark::graphic {
namespace {

using core::create;
// One frame at speed 1; speed 0.5 moves half a frame per step and speed 2 moves two.
constexpr double STEP = 1.0 / 30;

// Takes the first clip in the atlas, whose length is set by the atlas alone.
std::shared_ptr<VltRasterAnimationNME> clip(int /*frames*/, const test::ClipAtlas& atlas) {
  return create<VltRasterAnimationNME>(atlas.atlas, atlas.positions.front());
}

// The frames shown after each of `steps` process steps.
std::vector<int> shownFrames(IVltAnimation& animation, core::VltBaseObject& object, int steps) {
  // Callers pass the same object twice, once to read the frame and once to step it. Each frame is
  // read after its step, so the frame shown before the first step is not in the list.
  std::vector<int> frames;
  for (int i = 0; i < steps; ++i) {
    object.process(STEP);
    frames.push_back(animation.get_currentFrame());
  }
  return frames;
}

// One row of the table below; expected also sets how many steps are run, one per entry.
struct AdvanceCase {
  const char* name;
  int frames;
  double speed;
  int startRepeats;  // 0: do not call start
  std::vector<int> expected;
  int finishedCount;
  bool playingAfter;
};

// At speed 0.5 the position runs 1.5, 2, 2.5, 3 and shows 2, 2, 3, 3; 3.5 would round to 4, past
// the end, so the next pass begins at exactly 1. At speed 2 the frames are 1, 3, 5, then 1 again:
// the overshoot is dropped, not carried into the new pass. On the last pass the frame stays on the
// last one and playing turns off.
TEST(VltAnimation, FrameAdvanceRoundsHalfUpLoopsAndStopsAfterItsPasses) {
  const AdvanceCase cases[] = {
      {"endless by default", 3, 1, 0, {2, 3, 1, 2, 3, 1, 2}, 0, true},
      {"one pass", 3, 1, 1, {2, 3, 3, 3}, 1, false},
      {"two passes", 3, 1, 2, {2, 3, 1, 2, 3, 3, 3}, 1, false},
      {"half speed", 3, 0.5, 0, {2, 2, 3, 3, 1, 2, 2, 3, 3, 1}, 0, true},
      {"double speed", 5, 2, 0, {3, 5, 1, 3, 5, 1}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto atlas = test::clipAtlas({c.frames});
    auto animation = clip(c.frames, atlas);
    int finished = 0;
    IVltAnimation* finishedWith = nullptr;
    const auto listener = signal::VltSlot<IVltAnimation*>::closure([&](IVltAnimation* a) {
      ++finished;
      finishedWith = a;
    });
    animation->signalFinished.addSlot(listener);
    animation->set_speed(c.speed);
    // Rows with 0 skip this call and show that a new clip already plays, without end, from frame
    // 1.
    if (c.startRepeats != 0) animation->start(1, c.startRepeats);
    EXPECT_EQ(shownFrames(*animation, *animation, static_cast<int>(c.expected.size())), c.expected);
    EXPECT_EQ(finished, c.finishedCount);
    if (finished > 0) {
      EXPECT_EQ(finishedWith, animation.get());
    }
    EXPECT_EQ(animation->get_playing(), c.playingAfter);
    animation->dispose();
  }
}

TEST(VltAnimation, GotoFrameClampsWithoutStartingAndPlayAfterTheLastPassLoops) {
  const auto atlas = test::clipAtlas({10});
  auto animation = clip(10, atlas);
  animation->stop();
  animation->gotoFrame(0);
  EXPECT_EQ(animation->get_currentFrame(), 1);
  animation->gotoFrame(99);
  EXPECT_EQ(animation->get_currentFrame(), 10);
  EXPECT_FALSE(animation->get_playing());
  // Starting on the last frame with a single pass ends the run on the first step, and frame 10
  // stays shown.
  animation->start(10, 1);
  animation->process(STEP);
  EXPECT_FALSE(animation->get_playing());
  EXPECT_EQ(animation->get_currentFrame(), 10);
  animation->play();
  // Playing on from frame 10 goes past the end at once, so the first step shows 1.
  EXPECT_EQ(shownFrames(*animation, *animation, 3), (std::vector<int>{1, 2, 3}));
  for (int i = 0; i < 30; ++i) animation->process(STEP);
  EXPECT_TRUE(animation->get_playing()) << "repeats went below 0: endless";
  animation->dispose();
}

// Three passes are asked for, but the third step passes the end of the first one and disposes the
// clip with no finished signal. With a single pass the same step is the end of the run, so the
// signal goes out before the signal object is disposed.
TEST(VltAnimation, SelfDestroyDisposesAtTheFirstPassEndWithoutFinishingEarlyPasses) {
  const auto atlas = test::clipAtlas({3});
  auto animation = clip(3, atlas);
  int finished = 0;
  const auto listener = signal::VltSlot<IVltAnimation*>::closure([&](IVltAnimation*) { ++finished; });
  animation->signalFinished.addSlot(listener);
  animation->start(1, 3);
  animation->set_selfDestroy(true);
  animation->process(STEP);
  animation->process(STEP);
  EXPECT_FALSE(animation->get_disposed());
  animation->process(STEP);
  EXPECT_TRUE(animation->get_disposed());
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(animation->signalFinished.isDisposed());
  EXPECT_EQ(animation->animTarget, nullptr);

  auto single = clip(3, atlas);
  single->signalFinished.addSlot(listener);
  single->start(1, 1);
  single->set_selfDestroy(true);
  for (int i = 0; i < 3; ++i) single->process(STEP);
  EXPECT_TRUE(single->get_disposed());
  EXPECT_EQ(finished, 1) << "the last pass still reports finishing";
}

TEST(VltRasterAnimationNME, ShowsThePictureOfTheRoundedFrame) {
  const auto atlas = test::clipAtlas({4});
  auto animation = clip(4, atlas);
  EXPECT_EQ(animation->get_totalFrames(), 4);
  EXPECT_EQ(animation->get_currentFrame(), 1);
  // Frame 1 shows picture 0: frames count from 1 and the atlas pictures from 0.
  EXPECT_EQ(animation->animTarget->get_image(), atlas.atlas->images[0]);
  animation->set_speed(0.5);
  animation->process(STEP);  // 1.5 rounds to 2
  EXPECT_EQ(animation->animTarget->get_image(), atlas.atlas->images[1]);
  EXPECT_EQ(animation->get_numChildren(), 1);
  animation->dispose();
}

// A parts clip whose frame 1 has five layers and frame 2 three.
std::shared_ptr<atlas::VltAtlasData> partsAtlas() {
  auto atlas = core::create<atlas::VltAtlasData>();
  for (int i = 0; i < 5; ++i)
    atlas->images.push_back(std::make_shared<atlas::VltImageTT>(1, i, 0, 0, 10, 10, false));
  // Part k pairs picture k with a matrix that only moves it, by -10 * k in x, so a layer's
  // position tells which part it shows.
  for (int k = 0; k < 5; ++k) {
    atlas->framesDataImage.push_back(k);
    for (double v : {1.0, 0.0, 0.0, 1.0, -10.0 * k, 0.0}) atlas->framesDataMatrix.push_back(v);
  }
  // [2, 0] the clip; frame lists at 2 and 8.
  atlas->resourceDataFrames = {2, 0, 5, 0, 1, 2, 3, 4, 3, 4, 3, 2};
  // The frame count 2, then where each frame's list begins in the data above. The list at 2 reads
  // 5 layers, parts 0 to 4; the list at 8 reads 3 layers, parts 4, 3 and 2.
  atlas->framesNumbersIndex = {2, 2, 8};
  return atlas;
}

// Frame 1 needs five views, so the pool is full from creation. Frame 2 fills views 0 to 2 with
// parts 4, 3 and 2 and hides views 3 and 4, which stay in the pool as children. Back on frame 1
// the same view objects are shown again instead of new ones.
TEST(VltPartsAnimationNME, ThePoolGrowsToTheLargestLayerCountAndHidesWhatAFrameDoesNotUse) {
  auto atlas = partsAtlas();
  auto animation = create<VltPartsAnimationNME>(atlas, 1);
  EXPECT_EQ(animation->get_totalFrames(), 2);
  ASSERT_EQ(animation->animTargets.size(), 5u);
  EXPECT_EQ(animation->animTargets[3]->get_transformMatrix().tx, -30) << "placed by the part's matrix";
  animation->process(STEP);
  EXPECT_EQ(animation->get_currentFrame(), 2);
  ASSERT_EQ(animation->animTargets.size(), 5u);
  EXPECT_EQ(animation->animTargets[0]->get_image(), atlas->images[4]);
  EXPECT_TRUE(animation->animTargets[2]->get_visible());
  EXPECT_FALSE(animation->animTargets[3]->get_visible());
  EXPECT_FALSE(animation->animTargets[4]->get_visible());
  const auto first = animation->animTargets[4];
  animation->process(STEP);
  EXPECT_EQ(animation->get_currentFrame(), 1);
  EXPECT_EQ(animation->animTargets[4], first);
  EXPECT_TRUE(animation->animTargets[4]->get_visible());
  EXPECT_EQ(animation->get_numChildren(), 5);
  animation->dispose();
}

// Pictures of 10 x 10 at render scale 2 cover 20 x 20. Scaling again in the parent's space would
// give 40. The hit test divides the point by the scale: 19 becomes 9.5, inside the picture, and 21
// becomes 10.5, outside.
TEST(VltAnimationNME, RenderScaleScalesOwnBoundsOnlyAndHitTestUndoesIt) {
  const auto atlas = test::clipAtlas({2}, 8, 2.0);
  auto animation = clip(2, atlas);
  auto parent = create<VltSpriteNME>();
  parent->addChild(animation);
  const auto own = animation->getBounds(nullptr);
  EXPECT_EQ(own, (platform::display::Rectangle{0, 0, 20, 20}));
  EXPECT_EQ(animation->getBounds(animation.get()), own);
  EXPECT_EQ(animation->getBounds(parent.get()), (platform::display::Rectangle{0, 0, 20, 20}))
      << "the parent's space already holds the scale";
  EXPECT_TRUE(animation->hitTest(19, 19));
  EXPECT_FALSE(animation->hitTest(21, 5));
  parent->dispose();
}

// A child that takes every press and counts them.
class PressView : public test::BoxView, public IVltViewObjectNME {
 public:
  // Counts and answers in one expression; the count is at least 1 after the increment, so the
  // press is taken.
  bool checkTouchDown(double, double, bool, int) override { return ++downs > 0; }
  bool checkTouchUp(double, double, bool, int) override { return true; }
  bool updateMove(double, double, bool) override { return true; }
  int downs = 0;
};

// The child added last is on top and is asked first, and its yes ends the search. Once it is touch
// transparent, the press goes on to the child below.
TEST(VltAnimationNME, TouchStopsAtTheTopmostOpaqueChild) {
  const auto atlas = test::clipAtlas({2});
  auto animation = clip(2, atlas);
  auto lower = create<PressView>();
  auto upper = create<PressView>();
  animation->addChild(lower);
  animation->addChild(upper);
  EXPECT_TRUE(animation->checkTouchDown(5, 5, true, 0));
  EXPECT_EQ(upper->downs, 1);
  EXPECT_EQ(lower->downs, 0);
  upper->set_touchTransparent(true);
  EXPECT_TRUE(animation->checkTouchDown(5, 5, true, 0));
  EXPECT_EQ(lower->downs, 1);
  animation->dispose();
}

// Half a second is 15 steps of 1 / 30, and the signal comes on step 16, once in 60 steps.
// playLabel without a count brings no signal in that time; with 2 it signals on steps 16 and 32,
// so the second wait also takes 16 steps.
TEST(VltFakeAnimationNME, AnswersOneFrameAndFinishesHalfASecondAfterItsStart) {
  auto placeholder = create<VltFakeAnimationNME>();
  IVltAnimation& animation = *placeholder;
  EXPECT_EQ(animation.get_currentFrame(), 1);
  EXPECT_EQ(animation.get_totalFrames(), 1);
  EXPECT_EQ(animation.get_startFrame(), 1);
  EXPECT_EQ(animation.get_endFrame(), 1);
  EXPECT_EQ(animation.set_speed(3), 0.0);
  EXPECT_FALSE(animation.get_playing());
  std::vector<int> finishedAt;
  // Declared outside the loops because the listener reads it by reference to note which step sent
  // the signal.
  int step = 0;
  const auto listener =
      signal::VltSlot<IVltAnimation*>::closure([&](IVltAnimation*) { finishedAt.push_back(step); });
  placeholder->signalFinished.addSlot(listener);
  for (step = 1; step <= 60; ++step) placeholder->process(STEP);
  EXPECT_EQ(finishedAt, (std::vector<int>{16}));

  finishedAt.clear();
  placeholder->playLabel("any");
  for (step = 1; step <= 60; ++step) placeholder->process(STEP);
  EXPECT_TRUE(finishedAt.empty());
  placeholder->playLabel("any", 2);
  for (step = 1; step <= 60; ++step) placeholder->process(STEP);
  EXPECT_EQ(finishedAt, (std::vector<int>{16, 32}));

  placeholder->start(1, 1);
  placeholder->set_selfDestroy(true);
  // Twenty steps leave room for the 16 that one wait takes.
  for (step = 1; step <= 20; ++step) placeholder->process(STEP);
  EXPECT_TRUE(placeholder->get_disposed());
}

}  // namespace
}  // namespace veltmark::graphic
