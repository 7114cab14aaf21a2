/*
 * Runs the visual manager on a headless stage with small atlases written for the test, and checks
 * what reaches the screen, the layer order and the input signals. A test makes the manager, adds
 * layers that name their atlases, calls reloadAtlases and steps until the manager is active; only
 * then do names lead to real pictures. Input is injected into the stage and observed through
 * signals, cursor state and the parents of the cursor sprites. The manager works on the stage's
 * root, so it must be disposed of while the stage is alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltFakeAnimationNME.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace render {
namespace {

using veltmark::core::create;
using veltmark::graphic::VltViewObject;
using Strings = std::vector<std::string>;

// A headless stage and an asset folder with the test atlases: "fix" (the
// small atlas), "unkimage" (holding the placeholder), e0 ... e8 (empty).
class VisualManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ScreenConstKX5::create(1024, 768);
    test::writeText(folder.path() / "CompositionRes.json", R"({"CompositionRes":[]})");
    test::writeAtlas(folder.path(), "imgIPadRetinaObj/fix", test::smallAtlas());
    auto unknown = test::smallAtlas();
    // Keeps one name for the first resource, so the placeholder shows picture 0 of this atlas.
    unknown.names = {"UnknownClicpClass"};
    test::writeAtlas(folder.path(), "imgIPadRetina/unkimage", unknown);
    for (int i = 0; i < 9; ++i)
      test::writeAtlas(folder.path(), "imgIPadRetinaObj/e" + std::to_string(i), test::emptyAtlas());
    platform::display::StageOptions options;
    options.headless = true;
    stage = platform::display::Stage::create(options);
  }
  void TearDown() override {
    if (manager) manager->dispose();
    // Released before the stage, whose root it was given.
    manager.reset();
    stage.reset();
  }
  // With the default empty system list, "fix" is loaded only once a layer names it and
  // reloadAtlases is called. Atlases passed as system need just the steps of loadAll.
  void makeManager(const Strings& system = {}, const Strings& noSmooth = {"fix", "unkimage"}) {
    manager = create<KX5VisualManager>(stage->root(), system, noSmooth);
  }
  // Steps the manager until its atlases are loaded; answers the steps taken.
  int loadAll() {
    // Answers 0 if the manager is active already, and gives up after 1000 steps, so a test that
    // depends on loading should fail on its own checks.
    int steps = 0;
    while (!manager->isActive() && steps < 1000) {
      manager->processAtlasManagerBlock();
      ++steps;
    }
    return steps;
  }

  test::TempFolder folder;
  test::ScopedAssets assets{folder.path()};
  std::unique_ptr<platform::display::Stage> stage;
  std::shared_ptr<KX5VisualManager> manager;
};

// Compares red, green and blue one by one and ignores alpha. A difference of up to 40 passes: 0xE0
// matches 0xFF, 31 apart, but 0xD0, 47 apart, does not. The casts to int let the difference go
// below zero.
bool near(std::uint32_t pixel, std::uint32_t expected) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > 40) return false;
  }
  return true;
}

TEST_F(VisualManagerTest, ALayerOfAtlasBitmapsReachesTheScreen) {
  makeManager();
  auto layer = manager->createRenderLayer({"fix"});
  manager->addRenderLayer(layer);
  manager->reloadAtlases();
  loadAll();
  const struct {
    const char* name;
    double x, y;
  } placed[] = {{"red", 100, 100}, {"blue", 300, 300}, {"green", 500, 100}};
  for (const auto& p : placed) {
    auto view = manager->createBitmap(p.name);
    view->set_x(p.x);
    view->set_y(p.y);
    layer->addChild(view);
  }
  manager->process(1.0 / 30);
  const auto picture = stage->capture();
  // Each picture is tested inside and just outside its edges. Red covers 100 to 116 both ways, so
  // 118 is black. Blue covers 292 to 308 around its centre. Green hangs by its anchor (2, 3),
  // halved to (1, 1.5), so it covers x 499 to 507 and y 98.5 to 114.5.
  const struct {
    int x, y;
    std::uint32_t color;
  } checks[] = {
      {108, 108, test::RED},   {101, 114, test::RED},  {118, 108, 0xFF000000},  // 32 px at render scale 0.5
      {300, 300, test::BLUE},  {293, 293, test::BLUE}, {310, 300, 0xFF000000},  // anchored at its centre
      {503, 110, test::GREEN}, {510, 104, 0xFF000000}, {503, 117, 0xFF000000},  // rotated: 8 wide, 16 high
  };
  for (const auto& c : checks) {
    EXPECT_TRUE(near(picture->getPixel32(c.x, c.y), c.color))
        << c.x << "," << c.y << " " << std::hex << picture->getPixel32(c.x, c.y);
  }
  EXPECT_EQ(stage->drawCalls(), 1) << "three bitmaps of one atlas, one draw";
}

TEST_F(VisualManagerTest, UnknownNamesGiveThePlaceholderResourceAndEmptyNamesFail) {
  makeManager({"unkimage"});
  loadAll();
  auto view = manager->createBitmap("no such picture");
  auto* bitmap = dynamic_cast<veltmark::graphic::VltBitmapNME*>(view.get());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->get_image(), manager->getAtlasData("unkimage")->images[0]);
  // The plus turns each lambda into a plain function pointer; without it the two would have
  // different types and could not share one list.
  for (auto call : {+[](KX5VisualManager& m) { m.createBitmap(""); },
                    +[](KX5VisualManager& m) { m.createAnimation(""); }}) {
    try {
      call(*manager);
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
      EXPECT_TRUE(std::string(error.what()) == "createBitmap Unknow ID !!" ||
                  std::string(error.what()) == "createAnimation Unknow ID !!");
    }
  }
  view->dispose();
}

// No atlas is loaded here, so even the placeholder cannot be found. Two failing calls may leave
// only one line in the trace, and callers still get a view they can use and dispose of.
TEST_F(VisualManagerTest, AMissingPlaceholderResourceIsTracedOnceAndAnsweredWithAnEmptyView) {
  makeManager();
  platform::TraceCapture trace;
  auto first = manager->createBitmap("nothing");
  auto second = manager->createAnimation("nothing else");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->get_name(), "UnknownClicpClass");
  EXPECT_EQ(trace.lines(), 1);
  first->dispose();
  second->dispose();
}

// A still picture has no frames to play, so it comes back as the single child of an animation
// object, and callers of createAnimation can rely on the animation interface.
TEST_F(VisualManagerTest, AnAnimationOfAStillPictureIsWrappedInThePlaceholderAnimation) {
  makeManager();
  auto layer = manager->createRenderLayer({"fix"});
  manager->addRenderLayer(layer);
  manager->reloadAtlases();
  loadAll();
  auto result = manager->createAnimation("red", true);
  auto* animation = dynamic_cast<veltmark::graphic::VltFakeAnimationNME*>(result.get());
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->get_numChildren(), 1);
  EXPECT_EQ(animation->getChildAt(0)->get_name(), "red");
  EXPECT_TRUE(animation->get_selfDestroy());
  result->dispose();
}

TEST_F(VisualManagerTest, ListedLayersShowInInsertionOrderBelowTheSystemAndMouseLayers) {
  makeManager();
  auto first = manager->createRenderLayer({});
  auto second = manager->createRenderLayer({});
  auto third = manager->createRenderLayer({});
  manager->addRenderLayer(first);
  manager->addRenderLayer(second);
  // Position 0 concerns the manager's list only. On the stage the new layer goes above the two
  // listed ones and below the system layer.
  manager->insertRenderLayerAt(third, 0);
  const auto& root = *stage->root();
  EXPECT_EQ(root.getChildIndex(first->image.get()), 0);
  EXPECT_EQ(root.getChildIndex(second->image.get()), 1);
  EXPECT_EQ(root.getChildIndex(third->image.get()), 2) << "shown above the others, listed first";
  EXPECT_EQ(root.getChildIndex(manager->get_systemLayer()->image.get()), 3);
  EXPECT_EQ(root.getChildIndex(manager->get_mouseLayer()->image.get()), 4);
  EXPECT_EQ(manager->getRenderLayerPosiotion(third.get()), 0);
  auto stray = manager->createRenderLayer({});
  EXPECT_EQ(manager->getRenderLayerPosiotion(stray.get()), -1);
  // Disposing of a layer takes it out of the manager's list and off the stage; no separate removal
  // is needed.
  second->dispose();
  EXPECT_EQ(manager->getRenderLayersSize(), 2);
  EXPECT_EQ(root.getChildIndex(second->image.get()), -1);
  platform::TraceCapture trace;
  manager->renderAll();
  EXPECT_NE(trace.text().find("renderAll"), std::string::npos);
  // Never added to the manager, so the test disposes of it itself.
  stray->dispose();
}

TEST_F(VisualManagerTest, PointerEventsStopAtTheFirstLayerThatTakesThemOrHasABackdrop) {
  makeManager();
  auto below = manager->createRenderLayer({});
  // The extra arguments give this layer a backdrop, which stops presses even though the layer
  // holds no views.
  auto above = manager->createRenderLayer({}, 0, 0);
  manager->addRenderLayer(below);
  manager->addRenderLayer(above);
  int belowDowns = 0;
  int downs = 0;
  int wheel = 0;
  below->signalTouchDown.addSlot(veltmark::signal::VltSlot<VltViewObject*, double, double, int>::closure(
      [&](VltViewObject*, double, double, int) { ++belowDowns; }));
  manager->signalTouchDown.addSlot(
      veltmark::signal::VltSlot<double, double>::closure([&](double, double) { ++downs; }));
  manager->signalWheel.addSlot(veltmark::signal::VltSlot<int>::closure([&](int delta) { wheel += delta; }));
  stage->injectMouseButton(true, 0, 10, 10);
  // The manager's own signal fires although no layer below hears the press. The cursor type is 1
  // while the button is down and returns to 0 on release.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(belowDowns, 0) << "the backdrop of the layer above takes the press";
  EXPECT_EQ(manager->custom_cursor_type_, 1);
  stage->injectMouseButton(false, 0, 10, 10);
  EXPECT_EQ(manager->custom_cursor_type_, 0);
  // A system backdrop locks presses, but the cursor and the wheel still work.
  manager->get_systemLayer()->enableBack(true, 0, 0.5);
  stage->injectMouseButton(true, 0, 10, 10);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(manager->custom_cursor_type_, 1);
  stage->injectWheel(10, 10, 3);
  EXPECT_EQ(wheel, 3);
}

TEST_F(VisualManagerTest, CursorImagesShowAtThePointerOnlyWhileTheCustomCursorIsOn) {
  makeManager();
  auto normal = create<veltmark::graphic::VltSpriteNME>();
  // Setting slot 5 first makes the list grow to six entries, with the skipped ones null.
  manager->SetCustomCursor(5, normal);
  EXPECT_EQ(manager->custom_cursors_.size(), 6u);
  EXPECT_EQ(manager->custom_cursors_[3], nullptr);
  manager->SetCustomCursor(0, normal);
  // Choosing a type while the custom cursor is off attaches nothing; the sprite gets its parent
  // only after ShowCustomCursor.
  manager->SetCustomCursorType(0);
  EXPECT_EQ(normal->get_parent(), nullptr);
  manager->ShowCustomCursor();
  stage->injectMouseMove(40, 50);
  manager->process(1.0 / 30);
  EXPECT_EQ(normal->get_parent(), manager->get_mouseLayer().get());
  EXPECT_EQ(normal->get_x(), 40);
  EXPECT_EQ(normal->get_y(), 50);
  manager->HideCustomCursor();
  // Hiding detaches the sprite at once, without waiting for the next process call.
  EXPECT_EQ(normal->get_parent(), nullptr);
}

}  // namespace
}  // namespace render
