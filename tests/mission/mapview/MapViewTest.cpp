/*
 * Tests the map picture's layers, viewport arithmetic, smooth movement, fog strips, object views
 * and teardown. Most cases use a view manager without atlases and build just the viewport block of
 * a 28 x 23 map, which at 32 pixels a tile is 896 x 736. Scale and offset requests change the
 * viewport state, and syncView() then carries that state to the image, so checks of the image's
 * position come after a sync. The fog column case uses generated art, because its strips need a
 * real height.
 */
#include "mission/mapview/MapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "ids/IMG_ID.h"
#include "mission/MapTileSide.h"
#include "mission/mapview/MapViewFixture.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission {
namespace {

using veltmark::core::create;
using veltmark::graphic::VltViewObjectContainer;
using ViewPtr = MapView::ViewPtr;

// Throws instead of answering null, so a wrong kind of view, or a null one, ends the test with a
// message. The reference owns nothing: the view must stay alive elsewhere.
VltViewObjectContainer& containerOf(const ViewPtr& view) {
  auto* container = dynamic_cast<VltViewObjectContainer*>(view.get());
  if (container == nullptr) throw std::logic_error("not a container");
  return *container;
}

// The viewport exists once the picture is built; the build's first step is
// the viewport block, which these tests reach without drawing a map.
class ViewportMapView : public MapView {
 public:
  using MapView::MapView;
  // The counts are set before the block is created, because the size of mapViewRect follows from
  // them.
  void makeViewport(int newCols, int newRows) {
    cols = newCols;
    rows = newRows;
    createViewportBlock();
  }
};

// A view manager without atlases: every art id gets an empty placeholder.
class MapViewTest : public ::testing::Test {
 protected:
  // The view goes first, since its destructor disposes a picture made through the manager.
  // Resetting a view that a test has already reset does nothing.
  void TearDown() override {
    view.reset();
    manager->dispose();
  }

  // Called by the tests that need a viewport and not from a SetUp, because others check the state
  // before the viewport exists.
  ViewportMapView& built() {
    view->makeViewport(28, 23);
    return *view;
  }

  // Declared before the view, whose initializer uses it.
  std::shared_ptr<render::VltViewMangerNME> manager = create<render::VltViewMangerNME>();
  std::unique_ptr<ViewportMapView> view = std::make_unique<ViewportMapView>(manager);
};

TEST_F(MapViewTest, WorldHoldsTheFifteenLayersBottomFirst) {
  ASSERT_TRUE(view->image);
  EXPECT_EQ(view->image->get_name(), "world");
  const auto& world = containerOf(view->image);
  // Fatal on a mismatch, so that the loop below never asks for a child that is not there.
  ASSERT_EQ(world.get_numChildren(), 15);
  EXPECT_STREQ(MapView::LAYERS.front(), "background");
  EXPECT_STREQ(MapView::LAYERS[5], "upland");
  EXPECT_STREQ(MapView::LAYERS[9], "objects");
  EXPECT_STREQ(MapView::LAYERS.back(), "message");
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(MapView::LAYERS[i]);
    EXPECT_EQ(world.getChildAt(i)->get_name(), MapView::LAYERS[i]);
    EXPECT_EQ(view->getLayer(MapView::LAYERS[i]), world.getChildAt(i));
  }
  // Lookup goes by the exact layer name, case included. "fog_place" is a container that resize()
  // puts inside "top_icons", so it is not a layer itself.
  EXPECT_EQ(view->getLayer("fog_place"), nullptr);
  EXPECT_EQ(view->getLayer("Background"), nullptr);
  EXPECT_EQ(view->getLayer(""), nullptr);
}

TEST_F(MapViewTest, ConstructionResetsTheStaticsAndLeavesTheViewportForTheBuild) {
  // The fixture's own view has already set these statics, so they are spoiled first to show that a
  // second construction resets them. They are shared: a new view resets them for existing views
  // too.
  MapView::MAP_TILE_SIDE = 20;
  MapView::UPLAND_Z = 4;
  MapView again(manager);
  EXPECT_EQ(MapView::MAP_TILE_SIDE, 32);
  EXPECT_EQ(MapView::MAP_TILE_SIDE, mission::MAP_TILE_SIDE);
  EXPECT_EQ(MapView::UPLAND_Z, 0);
  // Until the viewport block is created there is no scale object, so get_scale() must not be
  // dereferenced before then.
  EXPECT_EQ(again.get_scale(), nullptr);
  EXPECT_FALSE(again.mapViewRect);
  EXPECT_EQ(again.cols, 0);
  // Compared by address: the view points at the shared level window and does not hold a copy.
  EXPECT_EQ(again.viewport, &app::ScreenConst::level_window);
  EXPECT_EQ(again.__FOG_NAME, ids::IMG_ID::Fog);

  built();
  ASSERT_TRUE(view->get_scale());
  EXPECT_EQ(view->get_scale()->get_value(), 1);
  ASSERT_TRUE(view->mapViewRect);
  EXPECT_EQ(view->mapViewRect->x, 0);
  EXPECT_EQ(view->mapViewRect->width, 28 * 32);
  EXPECT_EQ(view->mapViewRect->height, 23 * 32);
}

TEST_F(MapViewTest, UpdateScale2ClampsTheScaleAndCentresThePicture) {
  struct Case {
    double requested, scale, x, y;
  };
  // The scale is held between 0.5 and 99, and each offset is size * (1 - scale) / 2. Scale 2 gives
  // 896 * -1 / 2 = -448 and 736 * -1 / 2 = -368; a request of 0.25 becomes 0.5 and gives 224 and
  // 184.
  const Case cases[] = {{1, 1, 0, 0}, {2, 2, -448, -368}, {0.25, 0.5, 224, 184}, {500, 99, -43904, -36064}};
  auto& mapView = built();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    // The second and third arguments leave no mark on the result: the picture is centred whatever
    // they are.
    mapView.updateScale2(c.requested, 7.0, 8.0);
    EXPECT_EQ(mapView.get_scale()->get_value(), c.scale);
    EXPECT_EQ(mapView.mapViewRect->x, c.x);
    EXPECT_EQ(mapView.mapViewRect->y, c.y);
    EXPECT_EQ(mapView.mapViewRect->width, 28 * 32);
  }
}

TEST_F(MapViewTest, SyncViewAppliesANewScaleAtOnceThenReportsNothingToDo) {
  auto& mapView = built();
  // A fresh viewport already matches the image, so the first sync has nothing to apply.
  EXPECT_FALSE(mapView.syncView(false));
  mapView.updateScale2(2);
  EXPECT_TRUE(mapView.syncView(false));
  EXPECT_EQ(mapView.image->get_scaleX(), 2);
  EXPECT_EQ(mapView.image->get_scaleY(), 2);
  EXPECT_EQ(mapView.image->get_x(), -448);
  EXPECT_EQ(mapView.image->get_y(), -368);
  EXPECT_FALSE(mapView.syncView(false));

  // A smooth sync still applies a scale change in one call.
  mapView.updateScale2(1);
  // A quarter step from -448 would stop at -336. Reaching 0 shows that a changed scale bypasses
  // the smoothing, so scale and position never disagree on the way.
  EXPECT_TRUE(mapView.syncView(true));
  EXPECT_EQ(mapView.image->get_x(), 0);
  EXPECT_EQ(mapView.image->get_y(), 0);
}

TEST_F(MapViewTest, SmoothSyncCoversAQuarterOfTheRemainingDistancePerCall) {
  auto& mapView = built();
  mapView._updateViewPosition(100, 0);
  std::vector<double> xs;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(mapView.syncView(true));
    xs.push_back(mapView.image->get_x());
  }
  // Each call adds a quarter of the gap and floors the sum: 0 + 25 = 25, 25 + 18.75 gives 43, 43 +
  // 14.25 gives 57, 57 + 10.75 gives 67.
  EXPECT_EQ(xs, (std::vector<double>{25, 43, 57, 67}));
  EXPECT_EQ(mapView.image->get_y(), 0);

  // From below the floor leaves it a few pixels short, still moving.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(mapView.syncView(true));
  // The steps stall at 97, since 97 + 0.75 floors back to 97. A caller therefore can't wait for
  // false when the picture moves towards a larger offset.
  EXPECT_GE(mapView.image->get_x(), 97);
  EXPECT_LT(mapView.image->get_x(), 100);

  // From above it reaches the target and then rests.
  mapView._updateViewPosition(0, 0);
  // The cap keeps a sync that never rests from hanging the test. Downwards the floor helps: 1 -
  // 0.25 = 0.75 becomes 0.
  int calls = 0;
  while (mapView.syncView(true) && calls < 100) ++calls;
  EXPECT_LT(calls, 100);
  EXPECT_EQ(mapView.image->get_x(), 0);

  // The target is the offset rounded to whole pixels.
  mapView._updateViewPosition(10.5, -3.5);
  EXPECT_TRUE(mapView.syncView(false));
  // Halves round upwards, so 10.5 becomes 11 and -3.5 becomes -3; std::round would give -4.
  EXPECT_EQ(mapView.image->get_x(), 11);
  EXPECT_EQ(mapView.image->get_y(), -3);
  EXPECT_FALSE(mapView.syncView(false));
}

TEST_F(MapViewTest, CoordinateConversions) {
  EXPECT_DOUBLE_EQ(MapView::convertPixelsToTiles(48), 1.5);
  EXPECT_DOUBLE_EQ(MapView::convertTilesToPixels(1.5), 48);
  // The third argument is taken off y before scaling, (5 - 0.65) * 32 = 139.2, and has no effect
  // on x, 3 * 32 = 96.
  EXPECT_DOUBLE_EQ(MapView::getViewY(3, 5, 0.65), 139.2);
  EXPECT_DOUBLE_EQ(MapView::getViewX(3, 5, 0.65), 96);
  EXPECT_EQ(MapView::roundScale(1.37), 1.37);
  EXPECT_EQ(MapView::normalizeSpeed(-2), -2);

  auto& mapView = built();
  // Converting to the screen and back must return the same point at any allowed scale. The
  // tolerance is there because a scale such as 1.37 has no exact binary form.
  for (double s : {0.5, 1.0, 1.37, 2.0, 99.0}) {
    mapView.updateScale2(s);
    for (double p : {-250.0, 0.0, 17.25, 896.0}) {
      SCOPED_TRACE(std::to_string(s) + " " + std::to_string(p));
      EXPECT_NEAR(mapView.getMapX(mapView.getScreenX(p)), p, 1e-9);
      EXPECT_NEAR(mapView.getMapY(mapView.getScreenY(p)), p, 1e-9);
    }
  }
  mapView.updateScale2(2);
  // Fixed values pin the direction, which a round trip alone would not: 10 * 2 - 448 = -428, and
  // (-368 + 368) / 2 = 0.
  EXPECT_DOUBLE_EQ(mapView.getScreenX(10), -428);
  EXPECT_DOUBLE_EQ(mapView.getMapY(-368), 0);
}

TEST_F(MapViewTest, TheLockedCameraOperationsChangeNothing) {
  auto& mapView = built();
  mapView.updateScale2(1.5);
  mapView.syncView(false);
  // Copied by value, because mapViewRect points at the live rectangle and would compare equal to
  // itself after a change.
  const auto rect = *mapView.mapViewRect;
  const double x = mapView.image->get_x();
  const double scaleX = mapView.image->get_scaleX();

  platform::TraceCapture trace;
  EXPECT_TRUE(mapView.updateViewPosition(500.0, 600.0));
  EXPECT_TRUE(mapView.updateViewPosition());
  mapView.updateScale(3, 1);
  mapView.showTarget(-1000, 5000, 40);
  mapView.showTarget(10, 10, 40);

  // Five calls leave one trace line in all, and updateViewPosition() answers true although nothing
  // moves.
  EXPECT_EQ(trace.text(), "UPPDATE!!-- LOCKED --!!\n");
  EXPECT_EQ(mapView.get_scale()->get_value(), 1.5);
  EXPECT_EQ(mapView.mapViewRect->x, rect.x);
  EXPECT_EQ(mapView.mapViewRect->y, rect.y);
  EXPECT_EQ(mapView.image->get_x(), x);
  EXPECT_EQ(mapView.image->get_scaleX(), scaleX);
  EXPECT_FALSE(mapView.syncView(false));
}

TEST_F(MapViewTest, FogOfZeroHeightStopsAfterOneStripPerSide) {
  auto& mapView = built();
  platform::TraceCapture trace;
  mapView.resize();
  const auto fog = containerOf(mapView.getLayer("top_icons")).getChildByName("fog_place");
  ASSERT_TRUE(fog);
  // The placeholder art has height 0, so stacking by height would never get down the side. Each
  // side stops after its first strip.
  EXPECT_EQ(containerOf(fog).get_numChildren(), 2);
  const std::string line = "MapView.resize(): fog art of height 0, column stopped: fog";
  const auto at = trace.text().find(line);
  ASSERT_NE(at, std::string::npos) << trace.text();
  // The message appears once for the whole resize, not once per side.
  EXPECT_EQ(trace.text().find(line, at + 1), std::string::npos);
}

TEST_F(MapViewTest, OnMapObjectRemovedDisposesOnlyThatObjectsView) {
  // All three objects share one definition, so a removal that matched by definition instead of by
  // object would take the wrong view.
  auto definition = std::make_shared<veltmark::tdengine::map::MapObjectDefinition>();
  auto forest = create<veltmark::tdengine::map::MapObject>(definition);
  auto holy = create<veltmark::tdengine::map::MapObject>(definition);
  auto stranger = create<veltmark::tdengine::map::MapObject>(definition);
  auto& objects = containerOf(view->getLayer("objects"));
  ViewPtr forestView = manager->createBitmap("forest");
  ViewPtr holyView = manager->createAnimation("HolyTile");
  objects.addChild(forestView);
  objects.addChild(holyView);
  // The pairs are entered by hand, as no map is built here; each ties an object to the view that
  // shows it.
  view->m_objectImageSet.emplace_back(forest, forestView);
  view->m_objectImageSet.emplace_back(holy, holyView);

  view->onMapObjectRemoved(stranger);
  EXPECT_EQ(view->m_objectImageSet.size(), 2u);

  view->onMapObjectRemoved(forest);
  EXPECT_TRUE(forestView->get_disposed());
  EXPECT_EQ(forestView->get_parent(), nullptr);
  EXPECT_FALSE(holyView->get_disposed());
  ASSERT_EQ(view->m_objectImageSet.size(), 1u);
  EXPECT_EQ(view->m_objectImageSet.front().first, holy);
  EXPECT_EQ(objects.get_numChildren(), 1);

  // Removing an object a second time finds no pair and changes nothing.
  view->onMapObjectRemoved(forest);
  EXPECT_EQ(view->m_objectImageSet.size(), 1u);
}

TEST_F(MapViewTest, DisposeEmptiesTheViewportThenTheObjectViewsThenTheLayers) {
  auto& mapView = built();
  auto definition = std::make_shared<veltmark::tdengine::map::MapObjectDefinition>();
  auto forest = create<veltmark::tdengine::map::MapObject>(definition);
  ViewPtr forestView = manager->createBitmap("forest");
  // The test keeps its own pointers to the layer and, below, to the world, since dispose() clears
  // the view's and they are inspected afterwards.
  const ViewPtr objects = mapView.getLayer("objects");
  containerOf(objects).addChild(forestView);
  mapView.m_objectImageSet.emplace_back(forest, forestView);

  // When the object views go, the viewport is gone and the layers still stand.
  bool seen = false;
  // The slot runs in the middle of dispose() and so catches the order of the teardown, which the
  // end state can't show.
  forestView->signalDisposed.addSlot(veltmark::core::VltDisposableObject::SignalDisposed::Slot::closure(
      [&](veltmark::core::VltDisposableObject*) {
        seen = true;
        EXPECT_EQ(mapView.get_scale(), nullptr);
        EXPECT_FALSE(mapView.mapViewRect);
        EXPECT_EQ(mapView.viewport, nullptr);
        EXPECT_TRUE(mapView.image);
        EXPECT_FALSE(objects->get_disposed());
        EXPECT_TRUE(mapView.ref_viewManager);
      }));
  const ViewPtr world = mapView.image;
  mapView.dispose();

  // Without this check the expectations in the slot would pass unnoticed if it never ran.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(mapView.m_objectImageSet.empty());
  EXPECT_TRUE(mapView.m_imageLayers.empty());
  EXPECT_EQ(mapView.image, nullptr);
  EXPECT_EQ(mapView.ref_viewManager, nullptr);
  EXPECT_TRUE(world->get_disposed());
  EXPECT_TRUE(objects->get_disposed());
  EXPECT_EQ(mapView.getLayer("objects"), nullptr);

  mapView.dispose();  // runs once
}

TEST_F(MapViewTest, DestructionDisposesAViewThatWasNotDisposed) {
  const ViewPtr world = view->image;
  const ViewPtr layer = view->getLayer("message");
  view.reset();
  EXPECT_TRUE(world->get_disposed());
  EXPECT_TRUE(layer->get_disposed());
}

// The map's removal signal reaches the view from its build until its disposal,
// whichever of the two goes first.
TEST_F(MapViewTest, DisposeStopsListeningToTheMapAndOutlivesIt) {
  auto settings = testing::loadMapViewSettings();
  auto map = testing::buildMapViewTestMap({"GG.", "GG."});
  auto forest = testing::addMapViewTestObject(*map, "forestPlot", 0, 0);
  {
    // The block destroys the view before the map signals a removal, so a subscription that
    // outlived dispose() would call into a dead object.
    MapView listening(manager);
    listening.buildMapView(*settings, *map, listening.image);
    ASSERT_EQ(listening.m_objectImageSet.size(), 1u);
    listening.dispose();
  }
  map->removeObject(forest);  // no view left to tell

  auto second = testing::buildMapViewTestMap({"G"});
  // Now the other order: the map is disposed while the view still listens to it.
  view->buildMapView(*settings, *second, view->image);
  second->dispose();
  second.reset();
  view->dispose();  // the map is gone: nothing to unsubscribe from
  map->dispose();
}

// The fog over the generated art: the strips have a height, so each side is
// a whole column.
class MapViewFogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ScreenConstKX5::create(1024, 768);
    manager =
        create<render::KX5VisualManager>(std::make_shared<platform::display::Sprite>(),
                                         std::vector<std::string>{"object"}, std::vector<std::string>{});
    // The atlases load one block per call until the manager is active. The step limit turns a load
    // that never finishes into a failure.
    for (int steps = 0; !manager->isActive() && steps < 100000; ++steps) manager->processAtlasManagerBlock();
    ASSERT_TRUE(manager->isActive());
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, and the manager may then still be null.
    if (manager) manager->dispose();
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::shared_ptr<render::KX5VisualManager> manager;
};

TEST_F(MapViewFogTest, ResizeTwiceLeavesOneFogPlaceWithAColumnPerSide) {
  ViewportMapView mapView(manager);
  mapView.makeViewport(28, 23);
  // The strip height is measured from the art, so the expected count follows it. With a height of
  // 200, 736 / 200 = 3.68 gives 4 strips a side, at 0, 200, 400 and 600.
  const ViewPtr probe = manager->createAnimation("fog");
  ASSERT_NE(dynamic_cast<veltmark::graphic::IVltAnimation*>(probe.get()), nullptr);
  const double height = probe->get_height();
  probe->dispose();
  ASSERT_GT(height, 0);
  const int perSide = static_cast<int>(std::ceil(736 / height));

  mapView.resize();
  // The scale changes between the two calls to show that the strips are laid out in map pixels:
  // the positions expected below ignore the 0.8.
  mapView.updateScale2(0.8);
  mapView.resize();

  auto& topIcons = containerOf(mapView.getLayer("top_icons"));
  int fogPlaces = 0;
  // Counted over all children, because getChildByName() would answer one match and hide a leftover
  // from the first resize.
  for (const auto& child : topIcons.children()) fogPlaces += child->get_name() == "fog_place" ? 1 : 0;
  EXPECT_EQ(fogPlaces, 1);
  auto& fog = containerOf(topIcons.getChildByName("fog_place"));
  ASSERT_EQ(fog.get_numChildren(), 2 * perSide);
  for (int i = 0; i < fog.get_numChildren(); ++i) {
    const auto& strip = fog.getChildAt(i);
    SCOPED_TRACE(i);
    // Strips are added in pairs, right then left, so i / 2 is the row. The left one is mirrored at
    // x 0 and the right one stands at 896, the map's right edge.
    const bool left = i % 2 == 1;
    EXPECT_EQ(strip->get_x(), left ? 0 : 896);
    EXPECT_EQ(strip->get_scaleX(), left ? -1 : 1);
    EXPECT_DOUBLE_EQ(strip->get_y(), (i / 2) * height);
    EXPECT_LT(strip->get_y(), 736);
  }
}

}  // namespace
}  // namespace mission
