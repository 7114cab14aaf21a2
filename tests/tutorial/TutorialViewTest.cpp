#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "platform/display/Stage.h"
#include "tutorial/steps/TutorialView.h"

namespace tutorial::test {
namespace {

class TutorialViewTest : public TutorialFixture {
 protected:
  std::shared_ptr<TutorialView> make(std::int32_t id, const std::optional<std::string>& info = std::nullopt) {
    auto view = veltmark::core::create<TutorialView>(*manager, id, "TITLE", info, *vm);
    views.push_back(view);
    return view;
  }
  void TearDown() override {
    for (auto& view : views) view->dispose();
    TutorialFixture::TearDown();
  }
  std::vector<std::shared_ptr<TutorialView>> views;
};

TEST_F(TutorialViewTest, GrowsToFullSizeThenStays) {
  const auto view = make(1);
  EXPECT_DOUBLE_EQ(view->imageTutorView->get_scaleX(), 0.01);
  std::vector<double> shown;
  for (int i = 0; i < 14; ++i) {
    view->process(TICK);
    shown.push_back(view->imageTutorView->get_scaleX());
    EXPECT_EQ(view->imageTutorView->get_scaleY(), view->imageTutorView->get_scaleX());
  }
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(shown[i], 0.01 + 0.1 * i, 1e-9) << "tick " << i + 1;
  EXPECT_EQ(shown[11], 1.0);
  EXPECT_EQ(shown[13], 1.0);
  EXPECT_FALSE(view->isHided);
}

TEST_F(TutorialViewTest, ShrinksAwayAfterHideAndStaysHidden) {
  struct Case {
    const char* name;
    int ticksBeforeHide;
    int hides;
    int ticksToHidden;  // counted from the first hide
  };
  const std::vector<Case> cases = {
      {"from full size", 14, 1, 12},
      {"hide twice", 14, 2, 12},
      // Growing to 0.31 (shown 0.21), then shrinking from there.
      {"while growing", 3, 1, 5},
      {"before the first tick", 0, 1, 2},
  };
  for (const Case& c : cases) {
    const auto view = make(1);
    for (int i = 0; i < c.ticksBeforeHide; ++i) view->process(TICK);
    for (int i = 0; i < c.hides; ++i) view->hide();
    int ticks = 0;
    while (!view->isHided && ticks < 100) {
      view->process(TICK);
      ++ticks;
      if (ticks == 1) view->hide();  // a hide while shrinking changes nothing
    }
    EXPECT_EQ(ticks, c.ticksToHidden) << c.name;
    EXPECT_LE(view->imageTutorView->get_scaleX(), 0.0) << c.name;
    view->process(TICK);
    EXPECT_TRUE(view->isHided) << c.name;
  }
}

TEST_F(TutorialViewTest, BobsSixPixelsAlongItsArrow) {
  // Record 2 moves "down", 1 "left"; 6 (its own "down") and a record without
  // a step's art still bob by their "move".
  struct Case {
    std::int32_t id;
    bool vertical;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{10, false}}) {
    const auto view = make(c.id);
    const double restX = view->imageTutorView->get_x();
    const double restY = view->imageTutorView->get_y();
    std::vector<double> offsets;
    for (int i = 0; i < 60; ++i) {
      view->process(TICK);
      const double dx = view->imageTutorView->get_x() - restX;
      const double dy = view->imageTutorView->get_y() - restY;
      EXPECT_EQ(c.vertical ? dx : dy, 0.0) << c.id;
      offsets.push_back(c.vertical ? dy : dx);
    }
    // 0, 1 ... 6, 5 ... -6, -5 ...: a full swing every 24 ticks.
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[6], 6);
    EXPECT_EQ(offsets[18], -6);
    EXPECT_EQ(offsets[30], 6);
    for (std::size_t i = 0; i + 24 < offsets.size(); ++i) EXPECT_EQ(offsets[i], offsets[i + 24]);
    EXPECT_EQ(*std::max_element(offsets.begin(), offsets.end()), 6);
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), -6);
  }
}

TEST_F(TutorialViewTest, ResizeAnchorsTheHolderByRecord) {
  // A 1280 x 800 stage.
  app::ScreenConst::screen_window = {-128, -16, 1280, 800};
  app::ScreenConst::screen_window_scale = 800.0 / 768.0;
  struct Case {
    std::int32_t id;
    const char* anchor;
    double x, y;
  };
  const std::vector<Case> cases = {
      {9, "right", 128, 16},           {10, "left", -128, -16}, {11, "panel_center_anchor", 128, -8},
      {2, "learn_new_skills", 102, 0}, {1, "none", 0, 0},       {3, "absent", 0, 0},
  };
  for (const Case& c : cases) {
    const auto view = make(c.id);
    EXPECT_EQ(view->image->get_x(), c.x) << c.anchor;
    EXPECT_EQ(view->image->get_y(), c.y) << c.anchor;
    // The panel itself stays at the record's point inside the holder.
    EXPECT_EQ(view->imageTutorView->get_x(), manager->getTutorialData(c.id)->at("x").get<double>())
        << c.anchor;
  }
}

// A grown panel steps out of sight once the pointer has rested on it half
// a second, so that a tower and its menu behind it show; it is back as soon
// as the pointer leaves. The views' root stands off the stage's corner, as
// on a screen larger than the layout: the pointer's stage pixels are taken
// through it.
TEST_F(TutorialViewTest, StepsOutOfSightWhileThePointerRestsOnItOnceGrown) {
  const auto root = stage->root();
  const double rootX = root->get_x();
  const double rootY = root->get_y();
  root->set_x(rootX + 448);
  root->set_y(rootY + 156);
  const auto layer = newLayer();
  const auto view = make(11, "INFO");
  layer->addChild(view->image);
  const auto stagePoint = [&](double x, double y) {
    const auto art = view->imageTutorView->getChildAt(0);
    const auto box = art->getBounds(art.get());
    const auto global = art->localToGlobal({box.x + x * box.width, box.y + y * box.height});
    return platform::display::Point{global.x + root->get_x(), global.y + root->get_y()};
  };
  const auto shownAfter = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) view->process(TICK);
    return view->imageTutorView->get_visible();
  };
  const int delay = static_cast<int>(std::ceil(TutorialView::STEP_ASIDE_DELAY / TICK));
  view->process(TICK);
  auto p = stagePoint(0.5, 0.5);
  stage->injectMouseMove(p.x, p.y);
  EXPECT_TRUE(shownAfter(delay + 5)) << "growing: the rest counts from full size";
  p = stagePoint(0.5, 1.3);
  stage->injectMouseMove(p.x, p.y);
  ASSERT_TRUE(shownAfter(10));
  p = stagePoint(0.5, 0.5);
  stage->injectMouseMove(p.x, p.y);
  int rested = 0;
  while (shownAfter(1) && rested < 100) ++rested;
  EXPECT_NEAR(rested, delay, 1) << "out of sight after half a second's rest";
  EXPECT_FALSE(shownAfter(30)) << "stays out of sight while the pointer rests";
  p = stagePoint(0.5, 1.3);
  stage->injectMouseMove(p.x, p.y);
  EXPECT_TRUE(shownAfter(1)) << "back at once";
  // Just inside its far corner is on it; the same stage point without the
  // root's offset is not.
  p = stagePoint(0.97, 0.97);
  stage->injectMouseMove(p.x, p.y);
  EXPECT_FALSE(shownAfter(delay + 1));
  stage->injectMouseMove(p.x - root->get_x(), p.y - root->get_y());
  EXPECT_TRUE(shownAfter(delay + 1));
  root->set_x(rootX);
  root->set_y(rootY);
}

TEST_F(TutorialViewTest, TextsAndArtOfThePanel) {
  const auto titleOnly = make(1);
  EXPECT_EQ(titleOnly->imageTutorView->get_numChildren(), 2);  // art, title
  const auto both = make(2, "INFO");
  ASSERT_EQ(both->imageTutorView->get_numChildren(), 3);  // art, title, info on top
  // The record's art from "interface_2" (320 x 138 with its pointer), not the 32 x 32 placeholder.
  EXPECT_NEAR(both->imageTutorView->getChildAt(0)->get_height(), 138, 2);
  // The title box hangs half the art's height above the record's text y.
  const auto& record = *manager->getTutorialData(2);
  const double halfBack = 0.5 * both->imageTutorView->getChildAt(0)->get_height();
  EXPECT_EQ(both->imageTutorView->getChildAt(1)->get_x(), record.at("textTitleX").get<double>());
  EXPECT_EQ(both->imageTutorView->getChildAt(1)->get_y(), record.at("textTitleY").get<double>() - halfBack);
  EXPECT_EQ(both->imageTutorView->getChildAt(2)->get_y(), record.at("textInfoY").get<double>() - halfBack);
}

TEST_F(TutorialViewTest, ARecordTheTableLacksGivesAnEmptyPanel) {
  const auto view = make(14);
  EXPECT_EQ(view->imageTutorView->get_numChildren(), 0);
  for (int i = 0; i < 3; ++i) view->process(TICK);
  view->hide();
  for (int i = 0; i < 20; ++i) view->process(TICK);
  EXPECT_TRUE(view->isHided);
}

TEST_F(TutorialViewTest, DisposalEmptiesTheHolderLeftInItsLayer) {
  const auto layer = newLayer();
  const auto view = make(1);
  layer->addChild(view->image);
  view->dispose();
  EXPECT_TRUE(view->tutorialData->is_null());
  EXPECT_EQ(view->image->get_parent(), layer.get());
  EXPECT_EQ(view->image->get_numChildren(), 0);
  // A layer disposed under a panel: ticking, hiding and disposing stay harmless.
  const auto orphan = make(2);
  const auto gone = newLayer();
  gone->addChild(orphan->image);
  gone->dispose();
  orphan->process(TICK);
  orphan->hide();
  orphan->resize();
  orphan->dispose();
  orphan->dispose();
}

}  // namespace
}  // namespace tutorial::test
