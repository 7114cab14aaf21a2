/*
 * Checks how a render layer turns its children into tile batches and draw calls, and how it
 * handles pointer events. The fixture registers two fake atlases, with texture ids 1 and 2, in a
 * manager; bitmap(key) makes a child whose key selects the atlas. Rendering happens only when a
 * test calls processRender, so children and visibility are set first and the surface is read
 * afterwards through draws(). The last two tests send events straight to a layer, without
 * rendering.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "render/KX5Atlas.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/graphic/VltBitmapNME.h"

namespace render {
namespace {

using veltmark::core::create;
using veltmark::graphic::VltBitmapNME;
using veltmark::graphic::VltViewObject;
using TouchSlot = veltmark::signal::VltSlot<VltViewObject*, double, double, int>;

// The id becomes the textureID that a bitmap's key has to match. One 4 x 4 tile on a blank picture
// is enough, because the tests count draws and do not look at pixels.
std::shared_ptr<veltmark::graphic::atlas::VltAtlasData> fakeAtlas(int id) {
  auto atlas = create<veltmark::graphic::atlas::VltAtlasData>();
  atlas->textureID = id;
  atlas->tileSheet = std::make_shared<veltmark::graphic::AdvTilesheet>(
      std::make_shared<platform::display::BitmapData>(4, 4));
  atlas->tileSheet->addTileRect({0, 0, 4, 4});
  return atlas;
}

std::shared_ptr<VltBitmapNME> bitmap(int key) {
  return create<VltBitmapNME>(
      std::make_shared<veltmark::graphic::atlas::VltImageTT>(key, 0, 0, 0, 10, 10, false));
}

class RenderLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager->addAtlas(atlasA);
    manager->addAtlas(atlasB);
  }
  void TearDown() override {
    layer->dispose();
    manager->dispose();
    atlasA->dispose();
    atlasB->dispose();
  }
  // Counts the entries now on the layer's drawing surface, so it tells about the latest frame only
  // if processRender clears the surface first.
  int draws() const { return static_cast<int>(layer->renderPlace->graphics().size()); }

  std::shared_ptr<VltViewMangerNME> manager = create<VltViewMangerNME>();
  std::shared_ptr<veltmark::graphic::atlas::VltAtlasData> atlasA = fakeAtlas(1);
  std::shared_ptr<veltmark::graphic::atlas::VltAtlasData> atlasB = fakeAtlas(2);
  std::shared_ptr<RenderLayerNME> layer = create<RenderLayerNME>(std::vector<std::string>{"a", "b"});
};

TEST_F(RenderLayerTest, TilesAABAGiveThreeBatchesAndThreeDraws) {
  // Neighbours with the same key share a batch: 1, 1 | 2 | 1 makes three batches from four tiles.
  // The last 1 cannot join the first two, since that would change the drawing order.
  for (int key : {1, 1, 2, 1}) layer->addChild(bitmap(key));
  // FPS is static and outlives the test, so it is switched back off before the first check.
  KX5VisualManager::FPS = true;
  layer->processRender(*manager);
  // The second frame still has to give three draws, not six, which shows that draws do not pile up
  // from frame to frame.
  const std::string stats = layer->processRender(*manager);
  KX5VisualManager::FPS = false;
  EXPECT_EQ(draws(), 3);
  EXPECT_EQ(stats, " | DRW: 3 | TTL: 4");
  EXPECT_EQ(layer->processRender(*manager), "") << "statistics only while FPS is on";
}

TEST_F(RenderLayerTest, AShorterFrameLeavesTheTailAtMinusOne) {
  for (int i = 0; i < 3; ++i) layer->addChild(bitmap(1));
  layer->processRender(*manager);
  // The removed child is no longer the layer's to dispose, so the test disposes it.
  layer->removeChildAt(2)->dispose();
  layer->processRender(*manager);
  const auto& batch = layer->renderData->renderData[0];
  // A tile takes seven values, so three tiles made 21. The batch keeps that size when only two
  // tiles remain: indices 0 to 13 are live and 14 to 20 are overwritten with -1, so the removed
  // tile is not drawn from stale values.
  ASSERT_EQ(batch.size(), 21u);
  for (std::size_t i = 14; i < 21; ++i) EXPECT_EQ(batch[i], -1.0);
  EXPECT_EQ(draws(), 1);
}

TEST_F(RenderLayerTest, AnInvisibleLayerClearsItsSurfaceAndDrawsNothing) {
  layer->addChild(bitmap(1));
  auto text = std::make_shared<platform::display::Sprite>();
  layer->textsPlace->addChild(text);
  layer->processRender(*manager);
  EXPECT_EQ(draws(), 1);
  layer->set_visible(false);
  layer->processRender(*manager);
  EXPECT_EQ(draws(), 0);
  // Texts are display objects of their own, not tiles, so clearing the surface would not hide
  // them; the layer has to switch their visibility too.
  EXPECT_FALSE(text->get_visible());
}

TEST_F(RenderLayerTest, ABatchOfAnAtlasThatIsNotCompletelyLoadedDrawsNothing) {
  auto loading = create<KX5Atlas>();
  loading->textureID = 3;
  loading->tileSheet = fakeAtlas(3)->tileSheet;  // a sheet, but the tables are not complete
  manager->addAtlas(loading);
  layer->addChild(bitmap(3));
  layer->addChild(bitmap(1));
  // The keys 3, 1 and 4 make three batches, but only key 1 has a complete atlas, hence the single
  // draw expected below.
  layer->addChild(bitmap(4));  // no atlas at all
  layer->processRender(*manager);
  EXPECT_EQ(draws(), 1);
  loading->dispose();
}

TEST_F(RenderLayerTest, ABackdropSwallowsPointerEventsAndClicksOnlyWhenSeen) {
  EXPECT_EQ(layer->get_backAlpha(), -1);
  // The layer was made without a backdrop, so setting an alpha has no effect and -1 still comes
  // back.
  EXPECT_EQ(layer->set_backAlpha(0.3), -1);
  EXPECT_FALSE(layer->eventDown(500, 500, 0));
  auto backed = create<RenderLayerNME>(std::vector<std::string>{}, 0.5, 0x000000);
  EXPECT_TRUE(backed->hasBack());
  EXPECT_EQ(backed->image->getChildAt(0), backed->back) << "the backdrop lies under everything";
  EXPECT_TRUE(backed->eventDown(500, 500, 0));
  EXPECT_TRUE(backed->eventUp(500, 500, 0));
  EXPECT_TRUE(backed->eventMove(500, 500));
  EXPECT_TRUE(backed->eventClick(500, 500, 0));
  // At alpha 0 the backdrop still exists: a click now falls through, but a press is still
  // swallowed. The resize afterwards must not bring back the alpha of 0.5 given at creation.
  backed->set_backAlpha(0);
  EXPECT_FALSE(backed->eventClick(500, 500, 0));
  EXPECT_TRUE(backed->eventDown(500, 500, 0));
  backed->resize();
  EXPECT_EQ(backed->get_backAlpha(), 0);
  backed->dispose();
}

TEST_F(RenderLayerTest, ItsOwnSignalsFireBeforeTheSearchAndChildSignalsStopBelowIt) {
  auto child = bitmap(1);
  child->set_touchEnable(true);
  layer->addChild(child);
  std::string log;
  // A "?" would mean that the slot heard a signal whose source is not the layer, such as one
  // passed up from the child. The expected "LC" therefore proves both the order and that the
  // child's signal stays below.
  layer->signalTouchDown.addSlot(TouchSlot::closure(
      [&](VltViewObject* source, double, double, int) { log += source == layer.get() ? "L" : "?"; }));
  child->signalTouchDown.addSlot(
      TouchSlot::closure([&](VltViewObject*, double, double, int) { log += "C"; }));
  EXPECT_TRUE(layer->eventDown(5, 5, 0));
  EXPECT_EQ(log, "LC");
}

}  // namespace
}  // namespace render
