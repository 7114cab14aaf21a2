#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "GraphicTestViews.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace veltmark::graphic {
namespace {

using test::BoxView;

TEST(VltViewObject, TransformMatrixHoldsTheNegatedPositionAndIsRebuiltOnlyWhenStale) {
  auto view = core::create<BoxView>();
  view->set_x(10);
  EXPECT_TRUE(view->invalidated());
  EXPECT_DOUBLE_EQ(view->get_transformMatrix().tx, -10);
  EXPECT_FALSE(view->invalidated());
  view->set_visible(false);
  view->set_alpha(0.5);
  EXPECT_FALSE(view->invalidated());
  view->set_rotation(1);
  EXPECT_TRUE(view->invalidated());
}

TEST(VltViewObject, LocalToGlobalAndBackThroughTheAncestors) {
  auto root = core::create<VltSpriteNME>();
  root->set_x(10);
  root->set_y(10);
  auto view = core::create<BoxView>();
  view->set_x(100);
  view->set_y(50);
  view->set_scaleX(2);
  view->set_scaleY(2);
  root->addChild(view);
  const auto global = view->localToGlobal({1, 1});
  EXPECT_DOUBLE_EQ(global.x, 112);
  EXPECT_DOUBLE_EQ(global.y, 62);
  const auto local = view->globalToLocal({112, 62});
  EXPECT_DOUBLE_EQ(local.x, 1);
  EXPECT_DOUBLE_EQ(local.y, 1);
  root->dispose();
}

TEST(VltViewObject, AQuarterTurnMapsTheLocalXAxisOntoTheParentsY) {
  auto view = core::create<BoxView>();
  view->set_x(5);
  view->set_y(7);
  view->set_rotation(std::numbers::pi / 2);
  const auto p = view->localToGlobal({1, 0});
  EXPECT_NEAR(p.x, 5, 1e-12);
  EXPECT_NEAR(p.y, 8, 1e-12);
}

TEST(VltViewObject, HitTestIncludesLeftAndTopEdgesAndExcludesRightAndBottom) {
  auto view = core::create<BoxView>();
  view->set_x(20);
  view->set_y(30);
  view->set_visible(false);  // the test ignores visibility and alpha
  view->set_alpha(0);
  const struct {
    double x, y;
    bool hit;
  } cases[] = {{20, 30, true}, {29.99, 39.99, true}, {30, 35, false}, {25, 40, false}, {19.99, 35, false}};
  for (const auto& c : cases) EXPECT_EQ(view->hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(VltViewObject, RollTrackingDispatchesOnceOnEnterAndOnceOnLeave) {
  auto view = core::create<BoxView>();
  int in = 0;
  int out = 0;
  const auto onIn = signal::VltSlot<VltViewObject*>::closure([&](VltViewObject*) { ++in; });
  const auto onOut = signal::VltSlot<VltViewObject*>::closure([&](VltViewObject*) { ++out; });
  view->signalRollIn.addSlot(onIn);
  view->signalRollOut.addSlot(onOut);
  view->updateRoll(5, 5);
  EXPECT_EQ(in, 0) << "roll tracking is off by default";
  view->set_rollEnable(true);
  view->updateRoll(50, 50);
  EXPECT_EQ(out, 0) << "a first miss dispatches nothing";
  view->updateRoll(5, 5);
  view->updateRoll(6, 6);
  view->updateRoll(50, 50);
  view->updateRoll(60, 60);
  EXPECT_EQ(in, 1);
  EXPECT_EQ(out, 1);
}

TEST(VltViewObject, PlainViewsHaveNoSizeSetterNorBounds) {
  auto view = core::create<VltViewObject>();
  for (auto call : {+[](VltViewObject& v) { v.set_width(3); }, +[](VltViewObject& v) { v.set_height(3); },
                    +[](VltViewObject& v) { v.getBounds(nullptr); }}) {
    try {
      call(*view);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "No implementation");
    }
  }
}

TEST(VltViewObject, DisposingAChildRemovesItFromItsParent) {
  auto root = core::create<VltSpriteNME>();
  auto view = core::create<BoxView>();
  root->addChild(view);
  view->dispose();
  EXPECT_EQ(root->get_numChildren(), 0);
  EXPECT_EQ(view->get_parent(), nullptr);
  root->dispose();
}

}  // namespace
}  // namespace veltmark::graphic
