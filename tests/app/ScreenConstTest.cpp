/*
 * Checks the screen profile's sizes, device questions, rounding and window rectangles. The
 * questions are static and answered from shared state: the current profile and the device type.
 * That state outlives a single test, so tests that change it put it back before they end.
 */
#include <gtest/gtest.h>

#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "platform/Trace.h"

namespace app {
namespace {

// Filled by position, so currentAnswers and the tables must keep this field order. The defaulted
// comparison checks all six answers at once.
struct DeviceAnswers {
  bool iPad, iPhone, wide, iPhone5, iPhone6, iPhone6L;
  bool operator==(const DeviceAnswers&) const = default;
};

DeviceAnswers currentAnswers() {
  return {ScreenConst::isIPad(),    ScreenConst::isIPhone(),  ScreenConst::isIPhoneWide(),
          ScreenConst::isIPhone5(), ScreenConst::isIPhone6(), ScreenConst::isIPhone6L()};
}

TEST(ScreenConst, TheProgramsProfileIsTheTabletAtDoubleResolution) {
  // Has to exist before create, which writes the line while it runs.
  platform::TraceCapture trace;
  ScreenConstKX5::create(1280, 720);
  EXPECT_EQ(trace.text(), "\n");  // initScreenParam writes one empty line
  EXPECT_EQ(ScreenConst::get_width(), 1024);
  EXPECT_EQ(ScreenConst::get_height(), 768);
  EXPECT_EQ(ScreenConst::get_deviceWidth(), 1280);
  EXPECT_EQ(ScreenConst::get_deviceHeight(), 720);
  EXPECT_EQ(ScreenConst::get_scale(), 2);
  EXPECT_EQ(ScreenConst::get_screenScale(), 1);
  EXPECT_EQ(ScreenConst::sclX6(), 1);
  EXPECT_EQ(ScreenConst::sclY6(), 1);
  EXPECT_TRUE(ScreenConst::isHiRes());
  EXPECT_EQ(ScreenConstKX5::getDeviceType(), 2);
  EXPECT_EQ(ScreenConstKX5::getResourcesType(), 2);
  EXPECT_EQ(currentAnswers(), (DeviceAnswers{true, false, false, false, false, false}));
}

TEST(ScreenConst, DeviceQuestionsFollowTheDeviceTypeTable) {
  ScreenConstKX5::create(1024, 768);
  const struct {
    int devType;
    DeviceAnswers answers;
  } cases[] = {
      {0, {false, false, false, false, false, false}}, {1, {true, false, false, false, false, false}},
      {2, {true, false, false, false, false, false}},  {3, {false, true, false, false, false, false}},
      {4, {false, true, false, false, false, false}},  {5, {false, false, true, true, false, false}},
      {6, {false, false, true, false, true, false}},   {7, {false, false, true, false, false, true}},
      {8, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    // Set directly, without a new create, so only the type differs between rows. Types 5 to 7
    // count as wide and not as isIPhone; 0 and 8 answer no to everything.
    ScreenConstKX5::m_devType = c.devType;
    EXPECT_EQ(currentAnswers(), c.answers) << "device type " << c.devType;
  }
  ScreenConstKX5::m_devType = 2;
}

TEST(ScreenConst, APlainProfileIsATabletAndGoesAwayCleanly) {
  {
    // The constructor makes this object the current profile and its destructor clears m_instance,
    // so the inner block must end before the null check.
    ScreenConst plain;
    EXPECT_EQ(ScreenConst::m_instance, &plain);
    EXPECT_EQ(currentAnswers(), (DeviceAnswers{true, false, false, false, false, false}));
    EXPECT_EQ(ScreenConst::get_scale(), 1);
    EXPECT_FALSE(ScreenConst::isHiRes());
  }
  // No profile is current: the class operations answer a default one.
  EXPECT_EQ(ScreenConst::m_instance, nullptr);
  EXPECT_EQ(ScreenConst::get_width(), 1024);
  // Leaves a current profile behind again for whatever runs next.
  ScreenConstKX5::create(1024, 768);
}

// Halves go towards positive infinity: 12.5 gives 13 but -2.5 gives -2. Passing false skips the
// rounding, and a font size too large for int is held at its maximum.
TEST(ScreenConst, LayoutFactorsRoundHalfUp) {
  ScreenConst& profile = ScreenConstKX5::create(1024, 768);
  EXPECT_EQ(ScreenConst::applyXFactor(12.5), 13);
  EXPECT_EQ(ScreenConst::applyXFactor(-2.5), -2);
  EXPECT_EQ(ScreenConst::applyXFactor(12.4, false), 12.4);
  EXPECT_EQ(ScreenConst::applyFontFactor(11.5), 12);
  EXPECT_EQ(ScreenConst::applyFontFactor(-0.6), -1);
  EXPECT_EQ(ScreenConst::applyFontFactor(1e300), std::numeric_limits<int>::max());
  profile.m_sclY6 = 1.5;
  EXPECT_EQ(ScreenConst::applyYFactor(3, false), 4.5);
  EXPECT_EQ(ScreenConst::applyYFactor(3), 5);
  // The profile stays current after this test, so a factor left at 1.5 would carry over into later
  // layout results.
  profile.m_sclY6 = 1;
}

// Reads the static rectangles without creating a profile, so it passes only while no earlier test
// has changed them.
TEST(ScreenConst, WindowRectanglesStartAtTheDesignArea) {
  const platform::display::Rectangle design{0, 0, 1024, 768};
  EXPECT_EQ(ScreenConst::screen_window, design);
  EXPECT_EQ(ScreenConst::level_window, design);
  EXPECT_EQ(ScreenConst::hint_window, design);
  EXPECT_EQ(ScreenConst::screen_window_scale, 1);
  EXPECT_EQ(ScreenConst::level_scale, 1);
  EXPECT_EQ(ScreenConst::max_width_side_bar, 400);
}

}  // namespace
}  // namespace app
