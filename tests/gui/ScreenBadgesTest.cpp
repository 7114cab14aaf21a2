/*
 * Drives the game's front end from the title through the map to the badge screen and checks what
 * that screen builds and does. The fixture owns the profile that the badges read; open() walks the
 * whole path and stores the screen, so a test that needs certain badge states sets its metrics
 * before calling it. The tests then find cells, bars and texts by their place among the children,
 * so the helpers depend on the order in which the screen adds its views. Sounds are counted from
 * the last clearing of the play list, which open() does at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "badges/Badge.h"
#include "badges/Badges.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenSettings.h"
#include "gui/Views.h"
#include "gui/item/ScrollLimiter.h"
#include "progress/Profile.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/math/ComparisionOperator.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/metrics/MetricCondition.h"
#include "veltmark/metrics/UnlockCondition.h"

namespace gui {
namespace {

using veltmark::graphic::VltViewObject;
using veltmark::graphic::VltViewObjectContainer;

class Badges : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
  }
  void TearDown() override {
    // The front end goes down first, while the profile it was given still exists; only then is the
    // profile disposed.
    FrontEnd::TearDown();
    if (profile) profile->dispose();
  }
  void open() {
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    game->onScreenTitleStart(profile);
    ASSERT_TRUE(stepUntil([&] { return topAs<ScreenMap>() && !game->transitionOn; }));
    game->onScreenMapScreenBadges();
    // The condition stores the screen as it looks for it: screen is null until the badge screen is
    // on top, and the wait goes on until it is ready too.
    ASSERT_TRUE(stepUntil([&] {
      screen = topAs<ScreenBadges>();
      return screen && screen->state == app::GameScreen::STATE_READY;
    }));
    // The sounds made on the way here are dropped, so a test's first count covers its own actions
    // alone.
    step();
    sounds->plays.clear();
  }
  void metric(const std::string& id, double value) const {
    profile->get_badges()->getMetric(id)->set_value(value);
  }
  // The cell of the badge with this id: page group, then its place.
  std::shared_ptr<VltViewObjectContainer> cell(std::string_view id) const {
    const auto badges = profile->get_badges();
    for (int i = 0; i < badges->get_count(); ++i) {
      if (badges->getBadgeByIndex(i)->id != id) continue;
      // Child 0 of the container is not a page, so page n is child n + 1. The badge at index 10 is
      // in child 1 + 10 / 8 = 2, at place 10 % 8 = 2.
      const auto group =
          std::dynamic_pointer_cast<VltViewObjectContainer>(screen->m_container->getChildAt(1 + i / 8));
      return std::dynamic_pointer_cast<VltViewObjectContainer>(group->getChildAt(i % 8));
    }
    // Null when no listed badge has the id; a hidden badge ends here too.
    return nullptr;
  }
  // The cast to a reference throws when the view is no animation, so a wrong child cannot pass as
  // a frame number.
  static int frame(const std::shared_ptr<VltViewObject>& view) {
    return dynamic_cast<veltmark::graphic::IVltAnimation&>(*view).get_currentFrame();
  }
  // The fill of a cell's progress bar (after the frame, the icon and the
  // mask of a locked badge).
  static double fill(VltViewObjectContainer& cell, bool locked) {
    auto bar = std::dynamic_pointer_cast<VltViewObjectContainer>(cell.getChildAt(locked ? 3 : 2));
    return bar->getChildAt(1)->get_scaleX();
  }
  // Counts from the last child, which is 1. A locked cell has one more view near its start, so
  // only a count from the end finds the same text in both kinds: 1 is the XP, 2 the progress
  // figure, 4 the title.
  static std::shared_ptr<veltmark::graphic::VltTextFieldNME> field(VltViewObjectContainer& cell,
                                                                   int fromEnd) {
    return std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
        cell.getChildAt(cell.get_numChildren() - fromEnd));
  }
  bool arrow(const app::GameScreen::TextButtonPtr& button) const {
    return button->get_image()->get_visible();
  }
  int count(int id) const {
    const auto ids = sounds->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
  // A tap on the dot row at x (stage coordinates).
  void dots(double x) { screen->checkDots(x, screen->m_spDots->localToGlobal({0, 0}).y + 8); }

  std::shared_ptr<progress::Profile> profile;
  std::shared_ptr<ScreenBadges> screen;
};

TEST_F(Badges, SevenPagesSevenDotsAndArrowsHiddenAtTheEndsHoweverReached) {
  open();
  // The 53 listed badges fill six pages of eight and five cells of the
  // seventh; the two hidden badges have no cell.
  ASSERT_EQ(profile->get_badges()->get_count(), 53);
  EXPECT_EQ(screen->m_scroller->getPageCount(), 7);
  ASSERT_EQ(screen->m_dots.size(), 7u);
  EXPECT_EQ(screen->m_container->get_numChildren(), 1 + 7);
  EXPECT_EQ(std::dynamic_pointer_cast<VltViewObjectContainer>(screen->m_container->getChildAt(7))
                ->get_numChildren(),
            5)
      << "the last page holds the rest";
  // The dot of the current page stands on frame 2, the others on frame 1.
  EXPECT_EQ(frame(screen->m_dots[0]), 2);
  EXPECT_EQ(frame(screen->m_dots[1]), 1);
  EXPECT_FALSE(arrow(screen->m_btnLeft));
  EXPECT_TRUE(arrow(screen->m_btnRight));
  EXPECT_FALSE(screen->m_container->getChildAt(2)->get_visible()) << "pages off the screen are hidden";

  // Six clicks lead from page 0 to page 6, the last of the seven.
  for (int i = 0; i < 6; ++i) {
    click(screen->m_btnRight->get_image());
    step();
  }
  EXPECT_EQ(screen->m_scroller->get_pageX(), 6);
  EXPECT_EQ(screen->m_container->get_x(), -6 * 1024) << "the page change ends within the frame";
  EXPECT_TRUE(arrow(screen->m_btnLeft));
  EXPECT_FALSE(arrow(screen->m_btnRight));
  EXPECT_EQ(frame(screen->m_dots[6]), 2);
  EXPECT_EQ(frame(screen->m_dots[0]), 1);
  EXPECT_TRUE(screen->m_container->getChildAt(7)->get_visible());
  EXPECT_FALSE(screen->m_container->getChildAt(1)->get_visible());

  // checkDots takes stage coordinates, so the middle of the 1024 wide row is converted before the
  // cases add their offsets to it.
  const double middle = screen->m_spDots->localToGlobal({1024 * 0.5, 0}).x;
  struct Case {
    const char* name;
    double x;
    int page;
    bool left, right;
  };
  // The order matters: each case starts on the page the one before it left. From page 6 a tap on
  // the right stays at 6, then two on the left give 5 and 4.
  const Case cases[] = {{"right half on the last page", middle + 200, 6, true, false},
                        {"left half", middle - 5, 5, true, true},
                        {"left half again", middle - 300, 4, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds->plays.clear();
    dots(c.x);
    EXPECT_EQ(count(101), 1);
    EXPECT_EQ(screen->m_scroller->get_pageX(), c.page);
    EXPECT_EQ(arrow(screen->m_btnLeft), c.left);
    EXPECT_EQ(arrow(screen->m_btnRight), c.right);
    EXPECT_EQ(frame(screen->m_dots[static_cast<std::size_t>(c.page)]), 2);
  }
  // Page 4 needs four taps on the left half to reach page 0.
  for (int i = 0; i < 4; ++i) dots(middle - 10);
  EXPECT_EQ(screen->m_scroller->get_pageX(), 0);
  EXPECT_FALSE(arrow(screen->m_btnLeft)) << "the first page reached by the dots";
  sounds->plays.clear();
  // On the first page a left tap still clicks, but the page neither wraps round nor goes below 0.
  dots(middle - 10);
  EXPECT_EQ(count(101), 1);
  EXPECT_EQ(screen->m_scroller->get_pageX(), 0);
  // A tap that misses the row does nothing.
  sounds->plays.clear();
  screen->checkDots(middle, 300);
  EXPECT_EQ(count(101), 0);
}

TEST_F(Badges, CellsShowLockedAndUnlockedBadgesAndTheirProgress) {
  // Two of the three days have the rating, which gives the chapter badge its 2 / 3 below; the
  // third day is kept for the end of the test.
  metric("METRIC_MISSION_RATING_DAY_1", 3);
  metric("METRIC_MISSION_RATING_DAY_2", 3);
  metric(std::string(badges::Badges::METRIC_PLAYER_RANK), 12);
  open();
  // The count is taken from the profile, as these metrics may win more badges than the one for the
  // rank.
  const int unlocked = profile->get_badges()->calcCompleteBadges();
  EXPECT_GE(unlocked, 1);
  EXPECT_EQ(
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(screen->m_title)->get_text(),
      "BADGES - " + std::to_string(unlocked) + "/" + std::to_string(profile->get_badges()->get_count()));

  const auto chapter = cell(badges::Badges::BADGE_BRILLIANT_DAY_CHAPTER_1);
  ASSERT_TRUE(chapter);
  EXPECT_EQ(frame(chapter->getChildAt(0)), 2) << "locked";
  EXPECT_NEAR(fill(*chapter, true), 2.0 / 3, 1e-9);
  // The reached figure is grey while the badge is locked and white once it is won, so the colour
  // is searched for together with the number.
  EXPECT_NE(field(*chapter, 2)->get_htmlText().find("#CCCCCC'>2</font>"), std::string::npos)
      << field(*chapter, 2)->get_htmlText();
  EXPECT_NE(field(*chapter, 2)->get_htmlText().find("/ 3"), std::string::npos);
  EXPECT_EQ(field(*chapter, 4)->get_textFormat()->color, 0x352B24) << "the disabled title font";

  const auto rank = cell(badges::Badges::BADGE_PLAYER_RANK);
  ASSERT_TRUE(rank);
  EXPECT_EQ(frame(rank->getChildAt(0)), 1) << "unlocked";
  EXPECT_EQ(fill(*rank, false), 1.0);
  // Rank 12 of the 10 asked: the figure stops at its goal, never "12 / 10".
  EXPECT_NE(field(*rank, 2)->get_htmlText().find("#FFFFFF'>10</font>"), std::string::npos)
      << field(*rank, 2)->get_htmlText();
  EXPECT_NE(field(*rank, 2)->get_htmlText().find("/ 10"), std::string::npos);
  EXPECT_EQ(field(*rank, 4)->get_textFormat()->color, 0x88332F);
  EXPECT_EQ(field(*rank, 1)->get_text(),
            std::to_string(badges::Badges::getBadgeXp(badges::Badges::BADGE_PLAYER_RANK)) + " XP");

  // The title is not refreshed while the screen is open.
  metric("METRIC_MISSION_RATING_DAY_3", 3);
  step();
  // unlocked still holds the count from before the third day was set, so the title must match the
  // old number.
  EXPECT_EQ(
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(screen->m_title)->get_text(),
      "BADGES - " + std::to_string(unlocked) + "/" + std::to_string(profile->get_badges()->get_count()));
}

// The title counts the listed badges only, on both sides of the slash: with
// every badge won, hidden ones included, it reads 53/53, never short of its
// total.
TEST_F(Badges, TheTitleReachesItsTotalWhenEveryBadgeIsWon) {
  const auto badges = profile->get_badges();
  for (int i = 0; i < badges->get_count(); ++i) badges->__openBadge(i);
  // The loop above opens listed badges only, so the hidden one is won through its metric. If it
  // were counted, the title would read 54/53.
  metric("METRIC_STAR_AT_LEVEL_19_20", 14);
  ASSERT_TRUE(badges->getBadge(badges::Badges::BADGE_CHPT7_STARS_14)->condition->fulfilled)
      << "a hidden badge";
  open();
  EXPECT_EQ(std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(screen->m_title)->get_text(),
            "BADGES - 53/53");
}

TEST_F(Badges, NothingNeededGivesAFullBarOnceWonAndAnOddConditionShowsNothing) {
  open();
  // This local hides the fixture's metric() for the rest of the test.
  auto metric = veltmark::core::create<veltmark::metrics::Metric>("m");
  metric->set_value(4);
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    auto condition = veltmark::core::create<veltmark::metrics::MetricCondition>(
        metric, veltmark::math::ComparisionOperator::get_GREATER_OR_EQUAL(), 0);
    auto unlock = veltmark::core::create<veltmark::metrics::UnlockCondition>(condition, true);
    // Set by hand, because 4 >= 0 holds in both rounds. With a goal of 0 the share cannot come
    // from a division, so the won state alone decides between a full and an empty bar.
    unlock->fulfilled = won;
    badges::Badge badge("name", unlock, "description");
    badge.id = std::string(badges::Badges::BADGE_PLAYER_RANK);
    const auto made = screen->createBadge(badge, views::sub(*screen->m_params, "badge"));
    EXPECT_EQ(fill(*made, !won), won ? 1.0 : 0.0);
    // Disposed from the outside in: the cell, the unlock condition, then the condition it wraps.
    // The metric is shared by both rounds and goes last.
    made->dispose();
    unlock->dispose();
    condition->dispose();
  }
  // A condition of another kind: 0 / 0.
  auto inner = veltmark::core::create<veltmark::metrics::UnlockCondition>(nullptr, true);
  // The outer condition wraps another unlock condition instead of a metric condition, so there is
  // no value or goal to read.
  auto outer = veltmark::core::create<veltmark::metrics::UnlockCondition>(inner, true);
  badges::Badge odd("odd", outer, "");
  EXPECT_EQ(ScreenBadges::progressOf(odd), (std::pair<double, double>{0, 0}));
  outer->dispose();
  inner->dispose();
  metric->dispose();
}

TEST_F(Badges, EscapeClosesWithoutTheClickOkWithItAndSettingsOpenTheSmallWindow) {
  open();
  key(27);
  EXPECT_TRUE(screen->get_disposed());
  EXPECT_EQ(count(101), 0);
  // The closed screen is disposed, so each part opens a new one, and the sound count starts again
  // from zero.
  open();
  click(screen->m_btnOk->get_image());
  EXPECT_TRUE(screen->get_disposed());
  EXPECT_EQ(count(101), 1);
  open();
  screen->onClickSettings(nullptr, 0, 0, 0);
  EXPECT_TRUE(topAs<ScreenSettings>());
}

}  // namespace
}  // namespace gui
