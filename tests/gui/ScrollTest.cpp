/*
 * Drives a scroll limiter and a scroll bar with a scripted pointer and checks where the content
 * ends up. A test places a content in a layer, binds it to a limiter, sets the pointer's fields
 * and runs single steps, reading the position back after them. The window spans y 100 to 700, so a
 * content of height h rests between y = 100 and y = 700 - h when it is taller than the window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "gui/FakeDeviceControl.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "render/RenderLayerNME.h"

namespace gui {
namespace {

using item::ScrollLimiter;

// Pointer whose answers are plain fields that a test sets directly. Since reset() does nothing,
// the flags are cleared by stepWith, while x and y keep their last values.
class Hand : public veltmark::core::VltBaseObject, public virtual app::IDeviceControl {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  bool get_isTap() const override { return false; }
  bool get_isPanBegan() const override { return began; }
  bool get_isPanChanged() const override { return changed; }
  bool get_isPanEnded() const override { return ended; }
  bool get_isDown() const override { return down; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override {}
  double x = 0, y = 0;
  bool began = false, changed = false, ended = false, down = false;
};

// A content of a given size in a layer at the origin, the window
// (0, 100, 1024, 600) as the badges screen has it.
class Scroll : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    layer = vm->createRenderLayer({"interface"});
    vm->addRenderLayer(layer);
  }
  // The limiters go first because they were created with the hand; the fixture's own teardown
  // comes last because it ends what SetUp started first.
  void TearDown() override {
    for (auto& object : owned) object->dispose();
    hand->dispose();
    layer->dispose();
    FrontEnd::TearDown();
  }
  // Builds the content by stretching one bitmap: a height of 1200 gives a scale of 3. The sprite
  // itself stays unscaled and starts at the window's top edge.
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> content(double width, double height) {
    auto sprite = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(vm->createSprite());
    auto picture = vm->createBitmap("ScrSettingsBack");  // 580 x 400
    picture->set_scaleX(width / 580);
    picture->set_scaleY(height / 400);
    sprite->addChild(picture);
    sprite->set_y(100);
    layer->addChild(sprite);
    return sprite;
  }
  // A page size of 0 means free scrolling without pages. The limiter is also kept in owned, so a
  // test may drop its own pointer without disposing it.
  std::shared_ptr<ScrollLimiter> limiter(const std::shared_ptr<veltmark::graphic::VltViewObject>& view,
                                         double pageSize = 0) {
    auto scroller = veltmark::core::create<ScrollLimiter>(hand);
    owned.push_back(scroller);
    scroller->set_pageSizeX(pageSize);
    scroller->viewRectangleGlobal = platform::display::Rectangle{0, 100, 1024, 600};
    scroller->set_viewObject(view);
    return scroller;
  }
  // Flags last for one step only. A test that holds or drags must set down or changed again before
  // the next call.
  void stepWith(ScrollLimiter& scroller) {
    scroller.process(test::STEP);
    hand->began = hand->changed = hand->ended = hand->down = false;
  }

  std::shared_ptr<render::RenderLayerNME> layer;
  std::shared_ptr<Hand> hand = veltmark::core::create<Hand>();
  std::vector<std::shared_ptr<veltmark::core::VltBaseObject>> owned;
};

TEST_F(Scroll, AContentPulledBelowTheTopGlidesBackInWholePixelsAndStopsThere) {
  auto view = content(1024, 1200);
  auto scroller = limiter(view);
  EXPECT_EQ(view->get_y(), 100);
  view->set_y(150);
  std::vector<double> ys;
  for (int i = 0; i < 40; ++i) {
    stepWith(*scroller);
    ys.push_back(view->get_y());
  }
  // The values fit a move of a fifth of the remaining distance, rounded down to a whole pixel: 50
  // gives 10, 40 gives 8, and 32 gives 6.4, so 125.6 becomes 125.
  EXPECT_EQ(ys[0], 140);
  EXPECT_EQ(ys[1], 132);
  EXPECT_EQ(ys[2], 125);
  for (std::size_t i = 0; i < ys.size(); ++i) {
    EXPECT_EQ(ys[i], std::floor(ys[i])) << i;
    // At least one pixel per step is required above the edge; otherwise the glide could stall just
    // short of 100, where a fifth of the distance is less than a pixel.
    if (i > 0 && ys[i - 1] > 100) {
      EXPECT_LE(ys[i], ys[i - 1] - 1) << i;
    }
  }
  EXPECT_EQ(ys.back(), 100);
  EXPECT_EQ(scroller->m_speed.y, 0);
}

TEST_F(Scroll, TheLimiterCases) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // The cases run in this order on one fixture and share the hand, whose position carries over. A
  // case that depends on the pointer therefore sets its own coordinates, and each builds its own
  // content and limiter.
  const Case cases[] = {
      {"a short content below the top is pulled up; one above stays",
       [&] {
         // With 300 pixels in a window of 600 there is nothing to scroll. Only the top edge acts:
         // 300 glides to 100, while 50 is already above it and is left alone.
         auto view = content(1024, 300);
         auto scroller = limiter(view);
         view->set_y(300);
         for (int i = 0; i < 60; ++i) stepWith(*scroller);
         EXPECT_EQ(view->get_y(), 100);
         view->set_y(50);
         for (int i = 0; i < 10; ++i) stepWith(*scroller);
         EXPECT_EQ(view->get_y(), 50);
         // and it cannot be dragged up or down
         hand->began = true;
         hand->x = 500;
         hand->y = 400;
         stepWith(*scroller);
         hand->changed = true;
         hand->y = 300;
         stepWith(*scroller);
         EXPECT_EQ(view->get_y(), 50);
       }},
      {"released 600 left of page 0: page 1",
       [&] {
         // The content is three pages wide. An offset of 600 is past half a page, 512, so the
         // nearest page is 1 and the content settles at -1024.
         auto view = content(3072, 600);
         auto scroller = limiter(view, 1024);
         view->set_x(-600);
         for (int i = 0; i < 60; ++i) stepWith(*scroller);
         EXPECT_EQ(scroller->get_pageX(), 1);
         EXPECT_EQ(view->get_x(), -1024);
       }},
      {"released 400 left of page 0: back to page 0",
       [&] {
         // An offset of 400 is less than the half page of 512, so the content returns to 0.
         auto view = content(3072, 600);
         auto scroller = limiter(view, 1024);
         view->set_x(-400);
         for (int i = 0; i < 60; ++i) stepWith(*scroller);
         EXPECT_EQ(scroller->get_pageX(), 0);
         EXPECT_EQ(view->get_x(), 0);
       }},
      {"pages are clamped",
       [&] {
         // A width of 3000 is 2.93 pages and counts as 3, because the partly filled last page must
         // be reachable. The highest index is then 2.
         auto view = content(3000, 600);
         auto scroller = limiter(view, 1024);
         EXPECT_EQ(scroller->getPageCount(), 3);
         EXPECT_EQ(scroller->set_pageX(-1), 0);
         EXPECT_EQ(scroller->set_pageX(7), 2);
         EXPECT_EQ(scroller->set_pageX(3), 2);
         // Without a content, or without a page size, there is just page 0, whatever is asked.
         auto empty = limiter(nullptr, 1024);
         EXPECT_EQ(empty->set_pageX(2), 0);
         auto free = limiter(content(3000, 600));
         EXPECT_EQ(free->set_pageX(2), 0);
       }},
      {"a press inside stops a glide, one outside does not",
       [&] {
         auto view = content(1024, 1200);
         auto scroller = limiter(view);
         view->set_y(150);
         hand->down = true;
         hand->x = 500;
         hand->y = 400;
         stepWith(*scroller);
         EXPECT_EQ(view->get_y(), 150);
         // The flag was cleared by the previous step, so it is set again. At y = 50 the pointer is
         // above the window and the glide takes its first 10 pixels.
         hand->down = true;
         hand->y = 50;
         stepWith(*scroller);
         EXPECT_EQ(view->get_y(), 140);
       }},
      {"a drag from outside the window is ignored",
       [&] {
         // Where the pan begins decides: it starts at y = 50, and moving into the window at 300
         // later does not turn it into a drag.
         auto view = content(1024, 1200);
         auto scroller = limiter(view);
         hand->began = true;
         hand->x = 500;
         hand->y = 50;
         stepWith(*scroller);
         hand->changed = true;
         hand->y = 300;
         stepWith(*scroller);
         EXPECT_FALSE(scroller->get_panning());
         EXPECT_EQ(view->get_y(), 100);
       }},
      {"rigid edges keep the content inside during a drag",
       [&] {
         auto view = content(1024, 1200);
         auto scroller = limiter(view);
         scroller->elastic = false;
         hand->began = true;
         hand->x = 500;
         hand->y = 400;
         stepWith(*scroller);
         EXPECT_TRUE(scroller->get_panning());
         // The content moves against the hand, so an upward drag pushes it down. It already rests
         // at its top limit of 100 and must not leave it.
         for (double y : {350.0, 200.0, 120.0}) {
           hand->changed = true;
           hand->y = y;
           stepWith(*scroller);
           EXPECT_EQ(view->get_y(), 100) << y;
         }
         // The downward drag moves the content up. Its lower end must not rise above the window's
         // bottom at 700, which means y stays at -500 or more.
         for (double y : {650.0, 699.0}) {
           hand->changed = true;
           hand->y = y;
           stepWith(*scroller);
           EXPECT_GE(view->get_y() + 1200, 700) << y;
         }
         int ended = 0;
         scroller->signalPanEnded.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++ended; }));
         hand->ended = true;
         stepWith(*scroller);
         EXPECT_EQ(ended, 1);
         EXPECT_FALSE(scroller->get_panning());
       }},
      {"elastic edges, ratio 1: past the edge the content moves half as far",
       [&] {
         // The content is exactly as high as the window, so the first pixel of a drag is already
         // past an edge. Each 20 pixels of hand travel then give 10 of content.
         auto view = content(1024, 600);
         auto scroller = limiter(view);
         hand->began = true;
         hand->x = 500;
         hand->y = 400;
         stepWith(*scroller);
         const double expected[] = {110, 120, 130};
         int i = 0;
         for (double y : {380.0, 360.0, 340.0}) {
           hand->changed = true;
           hand->y = y;
           stepWith(*scroller);
           EXPECT_EQ(view->get_y(), expected[i++]) << y;
         }
       }},
      {"a wheel step larger than the room stops at the edge",
       [&] {
         auto view = content(1024, 1200);
         auto scroller = limiter(view);
         scroller->MoveY(50);
         EXPECT_EQ(view->get_y(), 100);
         // The full step would lead to -900; it is cut at -500, where the content's lower end
         // meets the window's bottom. The further step of -7 then has no room left.
         scroller->MoveY(-1000);
         EXPECT_EQ(view->get_y(), 700 - 1200);
         scroller->MoveY(-7);
         EXPECT_EQ(view->get_y(), 700 - 1200);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

TEST_F(Scroll, TheBarFitsTheVisibleShareAndHidesWhenAllIsVisible) {
  auto bar = veltmark::core::create<item::ScrollBar>(vm->createBitmap("MissionSkillsReset"),  // 280 high
                                                     vm->createBitmap("ScrSettingsBack"),     // 400 high
                                                     *vm);
  owned.push_back(bar);
  bar->viewRectangleGlobal = platform::display::Rectangle{0, 100, 1024, 600};
  // No content: nothing changes.
  bar->process(test::STEP);
  EXPECT_TRUE(bar->get_fore()->get_visible());

  auto tall = content(1024, 1200);
  tall->set_y(100);
  bar->set_viewObject(tall);
  bar->process(test::STEP);
  EXPECT_TRUE(bar->get_fore()->get_visible());
  EXPECT_EQ(bar->get_fore()->get_y(), 0);
  // The visible share is 600 of 1200, so the fore part is drawn at half its own height, 140
  // pixels.
  EXPECT_DOUBLE_EQ(bar->get_fore()->get_scaleY(), 0.5);
  tall->set_y(100 - 600);
  bar->process(test::STEP);
  // At the end of the scroll range the fore part touches the lower end of the back: 400 - 140 =
  // 260.
  EXPECT_NEAR(bar->get_fore()->get_y(), 400 - 280 * 0.5, 1e-9);

  auto small = content(1024, 500);
  small->set_y(100);
  bar->set_viewObject(small);
  bar->process(test::STEP);
  EXPECT_FALSE(bar->get_fore()->get_visible());
  EXPECT_FALSE(bar->get_back()->get_visible());

  // Both parts are still hidden from the small content. The tall one would bring them back if this
  // step were processed.
  bar->set_viewObject(tall);
  bar->set_enable(false);
  bar->process(test::STEP);
  EXPECT_FALSE(bar->get_fore()->get_visible()) << "no update while off";
  bar->set_viewObject(small);
  // Enabling shows both parts at once without measuring the content. The next step hides them
  // again because the small content fits.
  bar->set_enable(true);
  EXPECT_TRUE(bar->get_fore()->get_visible());
  EXPECT_TRUE(bar->get_back()->get_visible());
  bar->process(test::STEP);
  EXPECT_FALSE(bar->get_fore()->get_visible());
}

TEST_F(Scroll, AFakeDeviceNeverLetsTheContentBeDragged) {
  auto fake = veltmark::core::create<FakeDeviceControl>();
  // Setting the fields to true must not reach the gesture getters checked below, while the
  // position does pass through.
  fake->isPanBegan = fake->isTap = fake->isDown = true;
  fake->x = 500;
  fake->y = 400;
  EXPECT_FALSE(fake->get_isPanBegan());
  EXPECT_FALSE(fake->get_isDown());
  EXPECT_EQ(fake->get_pinchScale(), 1);
  EXPECT_EQ(fake->get_x(), 500);
  fake->dispose();
}

}  // namespace
}  // namespace gui
