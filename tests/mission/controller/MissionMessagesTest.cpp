/*
 * Checks how the mission controller shows short-lived pictures: reward messages that rise and
 * vanish, a plain sideways move, and one-shot effect animations. A reward is first built as a
 * loose picture, then put on the "message" layer together with a tween held in m_messages, and
 * processMessageBlock advances those tweens until they finish. Pictures on the layer and tweens in
 * the list are counted separately, because they can differ, as they do after disposeMessageBlock.
 * Effects also join a layer but add no tween.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MissionAppTestParts.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace mission::test::parts::messages {
namespace {

using veltmark::math::Vector2D;
using veltmark::tdengine::GameResource;
using veltmark::tween::Transition;
using ViewPtr = MissionApp::ViewPtr;
using TweenPtr = MissionApp::TweenPtr;

// One step in seconds, so thirty steps add up to the one-second rise.
constexpr double TICK = 1.0 / 30;
// Far more steps than a one-second rise takes.
constexpr int ENOUGH_STEPS = 60;

class MissionMessagesTest : public ::testing::Test {
 protected:
  // Creates the message block alone. Tests that need motion call processMessageBlock themselves,
  // except the speed test, which runs a full process tick.
  void SetUp() override { parts.app->createMessageBlock(); }

  MissionApp& app() { return *parts.app; }
  // Counts pictures, not tweens: a picture whose tween was disposed early still counts while it
  // stays on the layer.
  int messagesOnLayer() const { return parts.layer("message").get_numChildren(); }

  ControllerParts parts;
};

TEST_F(MissionMessagesTest, AKillRewardRisesFortyPixelsInASecondAndGoes) {
  // Going through the mission's signal covers the controller's listener as well as the drawing.
  // The vector is where the picture starts.
  parts.fixture.mission->signalGenerateResAtXY.dispatch(GameResource::GOLD, "+5", Vector2D(100, 200));

  ASSERT_EQ(messagesOnLayer(), 1);
  const ViewPtr message = parts.layer("message").getChildAt(0);
  EXPECT_EQ(message->get_x(), 100);
  EXPECT_EQ(message->get_y(), 200);
  auto& sprite = containerOf(message);
  ASSERT_EQ(sprite.get_numChildren(), 2);
  const ViewPtr icon = sprite.getChildAt(0);
  EXPECT_EQ(parts.viewManager->bitmapArt(icon.get()), "GoldDropClass");
  // Half its width to the left puts the icon's middle on the picture's x, whatever the size of the
  // bitmap.
  EXPECT_EQ(icon->get_x(), -0.5 * icon->get_width());
  auto* text = dynamic_cast<veltmark::graphic::IVltTextField*>(sprite.getChildAt(1).get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "+5");
  ASSERT_TRUE(text->get_textFormat());
  EXPECT_EQ(text->get_textFormat()->color, 0xFFFF00);
  EXPECT_EQ(sprite.getChildAt(1)->get_y(), -0.5 * sprite.getChildAt(1)->get_height());
  ASSERT_EQ(app().m_messages.size(), 1u);
  // The tween carries its picture in userData. The cast throws unless the stored type is exactly
  // ViewPtr, so a change of that type breaks this line.
  EXPECT_EQ(std::any_cast<ViewPtr>(app().m_messages.front()->userData), message);

  // Ease-out: quick at first, always upward, never past the end.
  double previous = message->get_y();
  // Read before each step, so after the loop it holds the height just before the step that
  // disposed the picture, close to 200 - 40 = 160.
  double lastY = previous;
  int steps = 0;
  for (; steps < ENOUGH_STEPS && !message->get_disposed(); ++steps) {
    lastY = message->get_y();
    app().processMessageBlock(TICK);
    if (!message->get_disposed()) {
      EXPECT_LE(message->get_y(), previous);
      EXPECT_GE(message->get_y(), 160);
      previous = message->get_y();
    }
  }
  EXPECT_TRUE(message->get_disposed());
  EXPECT_NEAR(lastY, 160, 0.1);
  // Thirty steps of 1/30 s make one second. The disposing step is counted too, and the margin up
  // to 32 leaves room for rounding in the summed time.
  EXPECT_GE(steps, 30);
  EXPECT_LE(steps, 32);
  EXPECT_TRUE(app().m_messages.empty());
  EXPECT_EQ(messagesOnLayer(), 0);
}

TEST_F(MissionMessagesTest, EachResourceShowsItsIconAndColour) {
  struct Case {
    GameResource resource;
    const char* icon;
    int colour;
  };
  const Case cases[] = {{GameResource::MANA, "ManaDropClass", 0x00CCFF},
                        {GameResource::GOLD, "GoldDropClass", 0xFFFF00},
                        {GameResource::PREMIUM, "SkullDropClass", 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    // This call only builds the picture: it has no parent and no tween that would end it, so the
    // test has to dispose it.
    const ViewPtr message = app().createResourceMessage(c.resource, "+3");
    EXPECT_EQ(message->get_parent(), nullptr);
    auto& sprite = containerOf(message);
    ASSERT_EQ(sprite.get_numChildren(), 2);
    EXPECT_EQ(parts.viewManager->bitmapArt(sprite.getChildAt(0).get()), c.icon);
    auto* text = dynamic_cast<veltmark::graphic::IVltTextField*>(sprite.getChildAt(1).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_text(), "+3");
    EXPECT_EQ(text->get_textFormat()->color, c.colour);
    message->dispose();
  }
  EXPECT_TRUE(app().m_messages.empty());
}

TEST_F(MissionMessagesTest, TwoMessagesOfOneFrameBothFinishInTheSameStep) {
  const TweenPtr first =
      app().createSimpleMessage(app().createResourceMessage(GameResource::GOLD, "+1"), 10, 50);
  const TweenPtr second =
      app().createSimpleMessage(app().createResourceMessage(GameResource::MANA, "+2"), 20, 60);
  ASSERT_EQ(app().m_messages.size(), 2u);
  int steps = 0;
  while (!first->get_disposed() && steps < ENOUGH_STEPS) {
    app().processMessageBlock(TICK);
    ++steps;
    // Both rises start together and last equally long, so the second may not end even one step
    // before the first.
    if (!first->get_disposed()) {
      EXPECT_FALSE(second->get_disposed());
    }
  }
  // The first left the list during the step; the second was stepped anyway.
  EXPECT_TRUE(first->get_disposed());
  EXPECT_TRUE(second->get_disposed());
  EXPECT_TRUE(app().m_messages.empty());
  EXPECT_EQ(messagesOnLayer(), 0);
}

TEST_F(MissionMessagesTest, DisposingTheControllerDisposesEveryRisingMessage) {
  // Pointers of the test's own keep the tweens readable after the controller has emptied its list.
  std::vector<TweenPtr> tweens;
  for (int i = 0; i < 3; ++i) {
    tweens.push_back(
        app().createSimpleMessage(app().createResourceMessage(GameResource::GOLD, "+1"), i, 100));
  }
  // One step puts the rises 1/30 s along, so disposal meets messages already in motion.
  app().processMessageBlock(TICK);
  parts.app->dispose();
  for (const TweenPtr& tween : tweens) EXPECT_TRUE(tween->get_disposed());
  EXPECT_TRUE(app().m_messages.empty());
}

TEST_F(MissionMessagesTest, DisposedBlockLeavesThePicturesOnTheLayerAndShowsNoMoreMessages) {
  const ViewPtr picture = app().createResourceMessage(GameResource::GOLD, "+1");
  const TweenPtr tween = app().createSimpleMessage(picture, 5, 5);
  // Ends the tween without the clean-up of a finished rise: the picture is neither disposed nor
  // taken off its layer.
  app().disposeMessageBlock();
  EXPECT_TRUE(tween->get_disposed());
  EXPECT_FALSE(picture->get_disposed());
  EXPECT_EQ(messagesOnLayer(), 1);
  // The one picture counted afterwards is the old one; a reward still listened for would make it
  // two.
  parts.fixture.mission->signalGenerateResAtXY.dispatch(GameResource::GOLD, "+5", Vector2D(1, 1));
  EXPECT_EQ(messagesOnLayer(), 1);
  EXPECT_TRUE(app().m_messages.empty());
}

TEST_F(MissionMessagesTest, NoPictureStartsNoTween) {
  // A null picture gives a null tween, so callers must be ready for that result.
  EXPECT_EQ(app().createSimpleMessage(nullptr, 10, 10), nullptr);
  EXPECT_TRUE(app().m_messages.empty());
  EXPECT_EQ(messagesOnLayer(), 0);
}

TEST_F(MissionMessagesTest, MoveOfATargetWithoutAPositionStartsAtZero) {
  const ViewPtr target = parts.viewManager->createSprite();
  // Linear over 30 pixels in one second, so each step moves the target by one pixel.
  const TweenPtr tween = app().createMoveXTween(target, 30, 1.0, &Transition::linear, false);
  EXPECT_EQ(tween->transition->x0, 0);
  for (int i = 0; i < 16; ++i) app().processMessageBlock(TICK);
  // Sixteen steps cover about 16 pixels. The margin accepts 13.99 to 16.01, so the check also
  // passes if one step has not counted.
  EXPECT_NEAR(target->get_x(), 15, 1.01);
  EXPECT_EQ(target->get_y(), 0);
  for (int i = 0; i < ENOUGH_STEPS; ++i) app().processMessageBlock(TICK);
  // Without disposeTarget the target outlives its tween.
  EXPECT_TRUE(tween->get_disposed());
  EXPECT_FALSE(target->get_disposed());
  EXPECT_TRUE(app().m_messages.empty());
  target->dispose();
}

// The controller's tick steps the messages once per mission step: four
// times at high speed.
TEST_F(MissionMessagesTest, HighSpeedStepsTheMessagesFourTimesPerTick) {
  struct Case {
    bool fast;
    int steps;
  };
  for (const Case c : {Case{false, 1}, Case{true, 4}}) {
    SCOPED_TRACE(c.fast ? "fast" : "normal");
    app().enableFastSpeed(c.fast);
    const TweenPtr tween =
        app().createSimpleMessage(app().createResourceMessage(GameResource::GOLD, "+1"), 0, 0);
    parts.app->process(TICK);
    // The tween's time is in milliseconds: about 33.33 after a normal tick and 4 x 33.33 = 133.33
    // after a fast one.
    EXPECT_NEAR(tween->getCurMscTime(), c.steps * TICK * 1000, 1e-6);
    tween->dispose();
  }
}

TEST_F(MissionMessagesTest, EffectsAreSelfDestroyingAnimationsOnTheirLayers) {
  const ViewPtr building = app().createAnimationEffect("GFX_Den_Build", 64, 96);
  const ViewPtr message = app().createEffectMessage("GFX_Meteor", 12, 34);
  const ViewPtr smoke = app().addSmokeParticle(7.5, 8.5);
  // Rows must stay in the order of the three calls above, because the recorded animations are read
  // by the same index.
  const struct {
    ViewPtr view;
    const char* art;
    const char* layer;
    double x, y;
  } expected[] = {{building, "GFX_Den_Build", "objects", 64, 96},
                  {message, "GFX_Meteor", "message", 12, 34},
                  {smoke, "RocketParticleParticleClass", "projectiles", 7.5, 8.5}};
  ASSERT_EQ(parts.viewManager->animations.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].art);
    EXPECT_EQ(parts.viewManager->animations[i].art, expected[i].art);
    EXPECT_TRUE(parts.viewManager->animations[i].selfDestroy);
    EXPECT_EQ(parts.viewManager->animations[i].view, expected[i].view);
    auto& layer = parts.layer(expected[i].layer);
    ASSERT_EQ(layer.get_numChildren(), 1);
    EXPECT_EQ(layer.getChildAt(0), expected[i].view);
    EXPECT_EQ(expected[i].view->get_x(), expected[i].x);
    EXPECT_EQ(expected[i].view->get_y(), expected[i].y);
  }
  EXPECT_TRUE(app().m_messages.empty());
}

}  // namespace
}  // namespace mission::test::parts::messages
