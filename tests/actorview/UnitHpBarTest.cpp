// The two-stripe bar: width, fraction, height offset and visibility.
#include <gtest/gtest.h>

#include <memory>

#include "ViewFixture.h"
#include "actorview/UnitHpBar.h"

namespace actorview {
namespace {

class UnitHpBarTest : public ::testing::Test {
 protected:
  UnitHpBarTest() {
    // The width has to be set before the bar is created, because the constructor already derives
    // its scale from the back stripe's width.
    manager->widths["healthBarBackClass"] = 40;
    bar = veltmark::core::create<UnitHpBar>(manager);
  }
  ~UnitHpBarTest() override { bar->dispose(); }

  std::shared_ptr<testing::RecordingViewManager> manager =
      veltmark::core::create<testing::RecordingViewManager>();
  std::shared_ptr<UnitHpBar> bar;
  const ViewPtr& back() const { return bar->get_backStripe(); }
  const ViewPtr& front() const { return bar->get_healthStripe(); }
  // The stripe's span in the bar's sprite: its x and x + art width x scale.
  static std::pair<double, double> span(const ViewPtr& stripe) {
    return {stripe->get_x(), stripe->get_x() + 40 * stripe->get_scaleX()};
  }
};

TEST_F(UnitHpBarTest, ANewBarIsAHundredPixelsLongFullAndLevel) {
  EXPECT_EQ(manager->ids("bitmap"), (std::vector<std::string>{"healthBarBackClass", "healthBarStripeClass"}));
  EXPECT_EQ(bar->get_image()->getChildAt(0), back()) << "the front stripe is drawn over the back";
  EXPECT_DOUBLE_EQ(bar->get_curStripeScaleX(), 100.0 / 40);
  for (const ViewPtr& stripe : {back(), front()}) {
    EXPECT_DOUBLE_EQ(stripe->get_x(), -50);
    EXPECT_DOUBLE_EQ(stripe->get_y(), 0);
    EXPECT_DOUBLE_EQ(stripe->get_scaleX(), 100.0 / 40);
  }
}

// The stripe starts at minus half the width and only its scale follows the fraction. At width 30
// the half-full stripe ends at -15 + 15 = 0, and a factor of 1.5 ends at -15 + 45 = 30. After
// setWidth(60) the end is -30 + 60 = 30; had the factor 0.2 been kept, it would be -18.
TEST_F(UnitHpBarTest, TheFrontStripeKeepsItsLeftEnd) {
  bar->setWidth(30);
  bar->setStripeFactor(0.5);
  EXPECT_DOUBLE_EQ(span(back()).first, -15);
  EXPECT_DOUBLE_EQ(span(back()).second, 15);
  EXPECT_DOUBLE_EQ(span(front()).first, -15);
  EXPECT_DOUBLE_EQ(span(front()).second, 0);
  bar->setStripeFactor();
  EXPECT_DOUBLE_EQ(span(front()).second, 15) << "the default fills it";
  bar->setStripeFactor(1.5);
  EXPECT_DOUBLE_EQ(span(front()).second, 30) << "not clamped";
  bar->setStripeFactor(0.2);
  bar->setWidth(60);
  EXPECT_DOUBLE_EQ(span(front()).second, 30) << "a new width fills it again";
}

TEST_F(UnitHpBarTest, AlignByYLiftsBothStripes) {
  // The second value shows that the offset is set and not added up: after 12, the value -5 gives y
  // = 5.
  for (const double y : {12.0, -5.0}) {
    bar->alignByY(y);
    EXPECT_DOUBLE_EQ(back()->get_y(), -y);
    EXPECT_DOUBLE_EQ(front()->get_y(), -y);
  }
}

TEST_F(UnitHpBarTest, AHiddenBarStillTakesItsFraction) {
  bar->synhronizePosition(70, 80);
  bar->hide();
  // Set while hidden, the fraction must reach the stripe at once: 0.25 * 100 / 40 = 0.625. Showing
  // the bar again changes neither that nor the position given earlier.
  bar->setStripeFactor(0.25);
  EXPECT_FALSE(bar->get_image()->get_visible());
  EXPECT_DOUBLE_EQ(front()->get_scaleX(), 0.25 * 100 / 40);
  bar->show();
  EXPECT_TRUE(bar->get_image()->get_visible());
  EXPECT_EQ(bar->get_image()->get_x(), 70);
  EXPECT_EQ(bar->get_image()->get_y(), 80);
}

TEST_F(UnitHpBarTest, ABackStripeWithoutWidthGivesAnEmptyBarNotADivisionByZero) {
  // The fixture's own bar was built with width 40 already, so this affects only the bar made next.
  // Its scale would be 100 / 0; it has to be 0 instead, and stay 0 whatever fraction is set.
  manager->widths["healthBarBackClass"] = 0;
  auto flat = veltmark::core::create<UnitHpBar>(manager, "shieldBarStripeClass");
  EXPECT_EQ(flat->get_healthStripe()->get_name(), "shieldBarStripeClass");
  EXPECT_EQ(flat->get_curStripeScaleX(), 0);
  EXPECT_EQ(flat->get_backStripe()->get_scaleX(), 0);
  flat->setStripeFactor(0.5);
  EXPECT_EQ(flat->get_healthStripe()->get_scaleX(), 0);
  flat->dispose();

  // Without a manager there are no stripes and no sprite, so every later call has to cope with
  // their absence.
  auto empty = veltmark::core::create<UnitHpBar>(nullptr);
  EXPECT_EQ(empty->get_image(), nullptr);
  empty->setWidth(30);
  empty->show();
  empty->dispose();
}

}  // namespace
}  // namespace actorview
