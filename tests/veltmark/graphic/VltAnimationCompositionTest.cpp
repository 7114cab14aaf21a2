/*
 * Checks a composition that plays several raster clips together and takes its length, current
 * frame and end from one main member. The fixture builds an atlas with one clip per frame count,
 * wraps each clip in an animation and hands them to the composition in that order. Tests step the
 * composition by hand and compare its state with that of the members, which the fixture also keeps
 * hold of, so they can be queried after the composition is disposed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "veltmark/graphic/AnimationTestAtlas.h"
#include "veltmark/graphic/VltAnimationCompositionNME.h"
#include "veltmark/graphic/atlas/VltRasterAnimationNME.h"

namespace veltmark::graphic {
namespace {

using core::create;
// One step moves a clip at speed 1 on by one frame, so step counts in these tests are frame
// counts.
constexpr double COMPOSITION_STEP = 1.0 / 30;

// A composition of raster clips with the given frame counts.
struct Fixture {
  // For counts {10, 20} the clip positions are 1 and 13: a kind code, the count and ten frame
  // entries fill places 0 to 11, and the next kind code is at 12.
  explicit Fixture(const std::vector<int>& counts) : atlas(test::clipAtlas(counts)) {
    std::vector<VltAnimationComposition::AnimationPtr> animations;
    for (int position : atlas.positions) {
      members.push_back(create<VltRasterAnimationNME>(atlas.atlas, position));
      animations.push_back(members.back());
    }
    composition = create<VltAnimationCompositionNME>(animations);
  }
  test::ClipAtlas atlas;
  std::vector<std::shared_ptr<VltRasterAnimationNME>> members;
  std::shared_ptr<VltAnimationCompositionNME> composition;
};

// Ten steps from frame 1 bring the 20-frame member to 11, while the 10-frame member passes its end
// and is back on 1. In the second fixture two members tie at 20 frames and the earlier one leads.
TEST(VltAnimationComposition, TheFirstLongestMemberLeadsAndTheOthersLoopOnTheirOwn) {
  Fixture f({10, 20});
  EXPECT_EQ(f.composition->get_totalFrames(), 20);
  EXPECT_EQ(f.composition->get_mainAnim(), f.members[1].get());
  EXPECT_EQ(f.composition->getChildAt(0), f.members[0]) << "set order is drawing order";
  f.composition->start(1);
  for (int i = 0; i < 10; ++i) f.composition->process(COMPOSITION_STEP);
  EXPECT_EQ(f.composition->get_currentFrame(), 11);
  EXPECT_EQ(f.members[0]->get_currentFrame(), 1);
  f.composition->dispose();

  Fixture equal({20, 20, 5});
  EXPECT_EQ(equal.composition->get_mainAnim(), equal.members[0].get());
  EXPECT_EQ(equal.composition->set_speed(2), 2);
  for (const auto& member : equal.members) EXPECT_EQ(member->get_speed(), 2);
  EXPECT_EQ(equal.composition->get_speed(), 2);
  equal.composition->dispose();
}

// With one pass, the short member stops on frame 10 without a signal from the composition. After
// 18 steps the main member is on 19; step 19 shows frame 20, and only step 20, which would go past
// it, reports the end.
TEST(VltAnimationComposition, FinishesOnceWhenTheMainMemberEnds) {
  Fixture f({10, 20});
  int finished = 0;
  IVltAnimation* with = nullptr;
  const auto listener = signal::VltSlot<IVltAnimation*>::closure([&](IVltAnimation* a) {
    ++finished;
    with = a;
  });
  f.composition->signalFinished.addSlot(listener);
  f.composition->start(1, 1);
  for (int i = 0; i < 18; ++i) f.composition->process(COMPOSITION_STEP);
  EXPECT_EQ(f.members[0]->get_currentFrame(), 10);
  EXPECT_FALSE(f.members[0]->get_playing());
  EXPECT_EQ(finished, 0);
  f.composition->process(COMPOSITION_STEP);
  EXPECT_EQ(finished, 0);
  f.composition->process(COMPOSITION_STEP);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(with, f.composition.get());
  f.composition->dispose();
}

// Member 1 is the main one with 20 frames. Its disposal takes the composition and the two shorter
// members with it.
TEST(VltAnimationComposition, DisposingTheMainMemberDisposesTheWhole) {
  Fixture f({10, 20, 5});
  f.members[1]->dispose();
  EXPECT_TRUE(f.composition->get_disposed());
  EXPECT_TRUE(f.members[0]->get_disposed());
  EXPECT_TRUE(f.members[2]->get_disposed());
}

// A clip with a count of 0 cannot lead, so start and process have to cope with a null main member,
// and dispose must still reach the member.
TEST(VltAnimationComposition, WithoutAMemberWithFramesThereIsNoMainMember) {
  Fixture f({0});
  EXPECT_EQ(f.composition->get_mainAnim(), nullptr);
  EXPECT_EQ(f.composition->get_totalFrames(), 0);
  f.composition->start(1);
  f.composition->process(COMPOSITION_STEP);
  f.composition->dispose();
  EXPECT_TRUE(f.members[0]->get_disposed());
}

}  // namespace
}  // namespace veltmark::graphic
