// The item view (the bouncing drop, pictures and the pointing hand, the pick
// radius, pick-up and its effect) and the wall view (damage frames, the
// collapse effect and its sound, the upright wall, walls without a usable
// durability).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BuildingWorld.h"
#include "actorview/ItemView.h"
#include "actorview/ObstacleView.h"
#include "actorview/ViewConstruction.h"
#include "platform/Random.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/math/RandomSource.h"

namespace actorview {
namespace {

// Drives item and wall views tick by tick and checks their pictures, places, signals and sounds.
// Items and walls come from the fixture's mission at tile (5, 7), so their views belong at pixel
// (160, 224). An item view is made first and told to drop afterwards; process then moves it, and
// pickUp ends its life on the map by signalling a listener. A wall view reads the durability in
// process and turns a change of frame into an effect and a sound. Sounds are taken from the
// recorder after each step, so each check sees only what is new.
class ItemAndObstacleViewTest : public testing::BuildingWorldTest {
 protected:
  std::shared_ptr<ItemView> makeItemView(const std::string& subName) {
    return createView<ItemView>(manager, makeItem(subName));
  }
  std::shared_ptr<veltmark::tdengine::Obstacle> makeWall(const std::string& subName = "wall") {
    return make<veltmark::tdengine::Obstacle>("obstacle", subName);
  }
  // Needs a wall that has a picture, since nothing here checks for null.
  static int frameOf(const ObstacleView& view) {
    return asAnimation(view.get_view().get())->get_currentFrame();
  }
};

TEST_F(ItemAndObstacleViewTest, ADroppedCoinFallsThirtyPixelsOntoItsPlaceWithABounce) {
  auto view = makeItemView("goldCoin");
  view->createDrop(view->getItem());
  ASSERT_TRUE(view->get_dropping());
  view->process(STEP);
  const SpritePtr& image = view->get_image();
  EXPECT_EQ(image->get_x(), 160);
  EXPECT_NEAR(image->get_y(), 194, 1) << "30 pixels above its place at first";
  double lowest = image->get_y();
  bool bounced = false;
  // Together with the first tick this makes 21, or 0.7 s. Pixel y grows downwards, so the largest
  // value so far is the lowest point reached, and any smaller value after it means that the coin
  // has risen again.
  for (int step = 1; step < 21; ++step) {
    view->process(STEP);
    bounced = bounced || image->get_y() < lowest;
    lowest = std::max(lowest, image->get_y());
  }
  EXPECT_TRUE(bounced) << "it comes down more than once";
  EXPECT_NEAR(image->get_y(), 224, 0.5) << "0.7 s later";
  // The tween's clock sums the ticks: the tick that ends the drop may fall
  // just after 0.7 s.
  view->process(STEP);
  EXPECT_EQ(image->get_y(), 224);
  EXPECT_FALSE(view->get_dropping()) << "the drop is over";
  view->process(STEP);
  EXPECT_EQ(image->get_y(), 224) << "and stays there";
  // The whole request list is compared, so any further animation, a hand included, would fail
  // here.
  EXPECT_TRUE(manager->ids("animation") == std::vector<std::string>{"ITEM_GoldCoin_P"}) << "no hand";
  view->dispose();
}

TEST_F(ItemAndObstacleViewTest, EggsAndTheCrystalAppearInPlaceTheEggWithItsHand) {
  auto egg = makeItemView("archDruidEgg2");
  // For these items the call starts no fall, and the first tick already finds them in their place.
  egg->createDrop(egg->getItem());
  EXPECT_FALSE(egg->get_dropping());
  egg->process(STEP);
  EXPECT_EQ(egg->get_image()->get_y(), 224);
  const SpritePtr& image = egg->get_image();
  ASSERT_EQ(image->get_numChildren(), 2);
  EXPECT_EQ(image->getChildAt(0)->get_name(), "ITEM_ArchDruidEgg2");
  EXPECT_EQ(image->getChildAt(1)->get_name(), "ITEM_PromptHand") << "above the picture";

  auto crystal = makeItemView("queenCrystal");
  crystal->createDrop(crystal->getItem());
  EXPECT_FALSE(crystal->get_dropping());
  auto* shine = asAnimation(crystal->get_view().get());
  ASSERT_NE(shine, nullptr);
  // Ten ticks are more than the picture's run, so an animation that repeats would still be
  // playing. This one has to rest on its last frame.
  for (int step = 0; step < 10; ++step) shine->process(STEP);
  EXPECT_FALSE(shine->get_playing()) << "played once";
  EXPECT_EQ(shine->get_currentFrame(), shine->get_totalFrames());
  egg->dispose();
  crystal->dispose();
}

TEST_F(ItemAndObstacleViewTest, ThePickRadiusCountsFromTheItemsPointOnTheCircleIncluded) {
  struct Case {
    const char* subName;
    double rad2;
  };
  // The limits are squared distances, so that no root is needed: 19, 21 and 22 pixels give 361,
  // 441 and 484. Items without a radius of their own share 350, even one with no picture.
  const Case radii[] = {{"goldCoin", 361}, {"archDruidEgg2", 441}, {"scrollNova", 484},
                        {"kingPart", 350}, {"queenCrystal", 350},  {"pebble", 350}};
  for (const Case& c : radii) {
    auto view = makeItemView(c.subName);
    EXPECT_EQ(view->get_hitTestRad2(), c.rad2) << c.subName;
    view->dispose();
  }

  auto coin = makeItemView("goldCoin");
  // One tick puts the picture on the item's point before positions are tested.
  coin->process(STEP);
  // The picture is 20 wide: 19 pixels away lies outside it.
  EXPECT_TRUE(coin->hitTest(160 + 19, 224)) << "361 >= 361";
  // 19.1 squared is 364.81, just over 361. The vertical case below shows that the limit is a
  // circle around the point.
  EXPECT_FALSE(coin->hitTest(160 + 19.1, 224));
  EXPECT_FALSE(coin->hitTest(160, 224 - 19.1));
  EXPECT_TRUE(coin->hitTest(160 + 5, 224 + 5)) << "on the picture";
  // Even the exact centre must miss now, so visibility is decided before distance.
  coin->get_view()->set_visible(false);
  EXPECT_FALSE(coin->hitTest(160, 224)) << "an invisible item is never hit";
  coin->dispose();

  auto pebble = makeItemView("pebble");
  pebble->process(STEP);
  EXPECT_EQ(pebble->get_view(), nullptr);
  EXPECT_FALSE(pebble->hitTest(160, 224)) << "nothing drawn, nothing to pick";
  pebble->dispose();
}

TEST_F(ItemAndObstacleViewTest, PickingUpAnEggHandsOverItsActivationAtTheEggAndASkullNothing) {
  struct Pick {
    ItemView* view = nullptr;
    ViewPtr effect;
    int calls = 0;
    void onPicked(ItemView* picked, ViewPtr effectOf) {
      view = picked;
      effect = std::move(effectOf);
      ++calls;
    }
  };
  auto egg = makeItemView("archDruidEgg3");
  auto pick = std::make_shared<Pick>();
  egg->signalItemPickedUp.addSlot(pick.get(), &Pick::onPicked);
  // No tick has run on this view, so the effect's place must be right without one.
  egg->pickUp();
  ASSERT_EQ(pick->calls, 1);
  EXPECT_EQ(pick->view, egg.get());
  ASSERT_TRUE(pick->effect);
  EXPECT_EQ(pick->effect->get_name(), "ITEM_ArchDruidEgg3_Activate");
  EXPECT_TRUE(asAnimation(pick->effect.get())->get_selfDestroy());
  EXPECT_EQ(pick->effect->get_x(), 160);
  EXPECT_EQ(pick->effect->get_y(), 224);
  // The effect arrives without a parent and is kept alive by the pointer in Pick, so a listener
  // that drops it loses it.
  EXPECT_EQ(pick->effect->get_parent(), nullptr) << "the listener places it";

  auto skull = makeItemView("skull");
  // The skull is told to drop so that the pick-up comes in the middle of its fall.
  skull->createDrop(skull->getItem());
  auto skullPick = std::make_shared<Pick>();
  skull->signalItemPickedUp.addSlot(skullPick.get(), &Pick::onPicked);
  // The signal is sent even when there is no effect; a listener has to expect null.
  skull->pickUp();
  ASSERT_EQ(skullPick->calls, 1);
  EXPECT_EQ(skullPick->effect, nullptr);
  EXPECT_FALSE(skull->get_dropping()) << "the fall ends with the pick-up";
  EXPECT_TRUE(skull->isSkull());
  EXPECT_FALSE(skull->isGold());
  egg->dispose();
  skull->dispose();
  // Disposing the view closes its signal as well, so listeners need not remove themselves.
  EXPECT_TRUE(skull->signalItemPickedUp.isDisposed());
}

TEST_F(ItemAndObstacleViewTest, TheKingsPartsLookIsDrawnFromTheViewsOwnRandomSource) {
  std::vector<std::shared_ptr<veltmark::tdengine::Item>> parts;
  // The items are made before the counting source is installed, so draws made while creating them
  // are not counted against the views.
  for (int i = 0; i < 30; ++i) parts.push_back(makeItem("kingPart"));
  // The game's own source counts its draws while the views are made.
  const std::function<double()> gameSource = veltmark::math::RandomSource::get();
  int gameDraws = 0;
  // The counter is captured by reference, so this source must be replaced before the test returns.
  // The saved one may be empty, hence the fixed 0.5.
  veltmark::math::RandomSource::set([&] {
    ++gameDraws;
    return gameSource ? gameSource() : 0.5;
  });
  std::set<std::string> pictures;
  // A fixed seed makes the thirty looks the same on each run, so the test can demand that all
  // three pictures turn up.
  platform::seedRandom(7);
  for (const auto& part : parts) {
    auto view = createView<ItemView>(manager, part);
    pictures.insert(view->get_view()->get_name());
    EXPECT_EQ(view->get_image()->getChildAt(1)->get_name(), "ITEM_PromptHand");
    view->dispose();
  }
  // Restored before the checks, so the rest of the program gets its own source back whatever they
  // find.
  veltmark::math::RandomSource::set(gameSource);
  EXPECT_EQ(gameDraws, 0) << "a look never changes a game";
  EXPECT_EQ(pictures, (std::set<std::string>{"ITEM_King_Part1", "ITEM_King_Part2", "ITEM_King_Part3"}));
}

TEST_F(ItemAndObstacleViewTest, AWallShowsItsDamageAndCollapsesAtEachNewFrame) {
  // Must be set before the view is made. Eleven frames give ten steps of damage, which is the 10
  // in the formula below.
  manager->frames["WallObstacleClass"] = 11;
  auto wall = makeWall();
  auto view = createView<ObstacleView>(manager, wall);
  auto layer = veltmark::core::create<veltmark::graphic::VltSpriteNME>();
  // The effect is added beside the wall and not inside it, so the wall's image needs a parent.
  layer->addChild(view->get_image());
  view->process(STEP);
  EXPECT_EQ(frameOf(*view), 1);
  EXPECT_TRUE(takeSounds().empty()) << "a whole wall";

  // Of a full 100, 40 left is a damage of 0.6: 6 + 0.5 rounds down to 6, and frames count from 1,
  // so 7.
  wall->getParameter("durability")->set_value(40);
  view->process(STEP);
  EXPECT_EQ(frameOf(*view), 7) << "floor(10 x 0.6 + 0.5) + 1";
  EXPECT_FALSE(asAnimation(view->get_view().get())->get_playing());
  EXPECT_EQ(takeSounds(), std::vector<int>{2104});
  ASSERT_EQ(layer->get_numChildren(), 2);
  const ViewPtr effect = layer->getChildAt(1);
  EXPECT_EQ(effect->get_name(), "WallExplotedClass");
  EXPECT_TRUE(asAnimation(effect.get())->get_selfDestroy());
  EXPECT_EQ(effect->get_x(), 160);
  EXPECT_EQ(effect->get_y(), 224);

  // One point less gives 6.1 + 0.5 = 6.6, still 6 and so frame 7. The collapse is tied to a new
  // frame, not to each loss of durability.
  wall->getParameter("durability")->set_value(39);
  view->process(STEP);
  EXPECT_EQ(frameOf(*view), 7);
  EXPECT_TRUE(takeSounds().empty()) << "the same frame collapses nothing";

  // Full damage gives 10 + 0.5, rounded down to 10, and so frame 11, the last one; the result
  // never runs past the art.
  wall->getParameter("durability")->set_value(0);
  view->process(STEP);
  EXPECT_EQ(frameOf(*view), 11);
  EXPECT_EQ(takeSounds(), std::vector<int>{2104});

  view->dispose();
  // A late call on a disposed view must do nothing instead of looking for a parent to add to.
  view->showWallEffect();
  EXPECT_TRUE(takeSounds().empty()) << "nothing once disposed";
  layer->dispose();
}

TEST_F(ItemAndObstacleViewTest, AnUprightWallReplacesThePictureStoppedOnItsFirstFrame) {
  auto view = createView<ObstacleView>(manager, makeWall());
  const ViewPtr lying = view->get_view();
  EXPECT_EQ(lying->get_name(), "WallObstacleClass");
  // Calling createView again on a live view has to dispose of the old picture, or both would stay
  // in the image. The pointer held in lying keeps the old object alive for the check.
  view->createView(manager, true);
  EXPECT_TRUE(lying->get_disposed());
  const ViewPtr upright = view->get_view();
  EXPECT_EQ(upright->get_name(), "WallObstacle2Class");
  EXPECT_EQ(upright->get_parent(), view->get_image().get());
  EXPECT_EQ(asAnimation(upright.get())->get_currentFrame(), 1);
  EXPECT_FALSE(asAnimation(upright.get())->get_playing());
  view->dispose();
}

TEST_F(ItemAndObstacleViewTest, AWallWithoutAUsableDurabilityStaysWhole) {
  // A maximum of 0, and a wall without the parameter at all.
  auto zero = createView<ObstacleView>(manager, makeWall("wallWithoutDurability"));
  auto bare = makeWall();
  // The parameter goes before the view is made, so the view never sees one and has to treat the
  // missing value as no damage. For the other wall the share of durability left cannot be computed
  // at all, as that would divide by 0.
  bare->removeParameter("durability");
  auto none = createView<ObstacleView>(manager, bare);
  for (const auto& view : {zero, none}) {
    view->process(STEP);
    EXPECT_EQ(frameOf(*view), 1);
    view->dispose();
  }
  // Neither wall left frame 1, so neither may have played the collapse.
  EXPECT_TRUE(takeSounds().empty());
}

}  // namespace
}  // namespace actorview
