// The status line's amounts over the running mission, drawn headless by the
// runner's visual manager over the generated atlases and kept in the build
// tree for a look (tests/artifacts/hud_status_line.png, the bottom right of
// the screen at twice its size): a coin before the gold, a potion before the
// mana, and the backing under both amounts dark enough for their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hud/HudCapture.h"
#include "hud/HudFixture.h"
#include "hud/MissionControl.h"
#include "mission/Mission.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/VltViewObject.h"

namespace hud::test {
namespace {

using platform::display::BitmapData;
using platform::display::Rectangle;

// WCAG's relative luminance of an RGB colour.
double luminance(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The box of the pixels that differ between two captures inside an area
// (empty when none do).
Rectangle changedBox(const BitmapData& a, const BitmapData& b, const Rectangle& area) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      if (a.getPixel32(x, y) == b.getPixel32(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

// The box of the pixels inside an area that a test accepts.
template <typename Accept>
Rectangle boxOf(const BitmapData& frame, const Rectangle& area, Accept accept) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      if (!accept(frame.getPixel32(x, y) & 0xFFFFFF)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

// Anything drawn on the black lacquer of the slot.
bool onTheSlot(std::uint32_t p) { return std::max({red(p), green(p), blue(p)}) > 60; }
// Lit metal of a coin: warm, bright, red over green over blue.
bool coinLike(std::uint32_t p) { return red(p) >= 0x90 && red(p) >= green(p) && green(p) >= blue(p) + 40; }
// The glass and liquid of a mana potion: blue well over red.
bool potionLike(std::uint32_t p) { return blue(p) >= 0x90 && blue(p) >= red(p) + 50; }

// The share of an area's pixels that a test accepts.
template <typename Accept>
double shareOf(const BitmapData& frame, const Rectangle& area, Accept accept) {
  int yes = 0, all = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x, ++all)
      yes += accept(frame.getPixel32(x, y) & 0xFFFFFF) ? 1 : 0;
  return all == 0 ? 0 : static_cast<double>(yes) / all;
}

// The luminance that 95 % of an area's pixels stay at or under: the
// backing's light grain counts, a stray highlight does not.
double backingLuminance(const BitmapData& frame, const Rectangle& area) {
  std::vector<double> values;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x)
      values.push_back(luminance(frame.getPixel32(x, y) & 0xFFFFFF));
  if (values.empty()) return 1;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(0.95 * static_cast<double>(values.size() - 1))];
}

// Whether some pixels of the area show a colour near rgb: the text is drawn
// in the colour its contrast is measured for.
bool shows(const BitmapData& frame, const Rectangle& area, std::uint32_t rgb) {
  return capture::shareOf(frame, area, rgb, 40) > 0.005;
}

// The bottom right of the screen at twice its size.
std::shared_ptr<BitmapData> closeUp(const BitmapData& frame, const Rectangle& area) {
  const int w = static_cast<int>(area.width), h = static_cast<int>(area.height);
  auto picture = std::make_shared<BitmapData>(2 * w, 2 * h, false, 0xFF000000);
  for (int y = 0; y < 2 * h; ++y)
    for (int x = 0; x < 2 * w; ++x)
      picture->setPixel32(
          x, y, frame.getPixel32(static_cast<int>(area.x) + x / 2, static_cast<int>(area.y) + y / 2));
  return picture;
}

TEST(StatusLineCapture, ACoinAndAPotionStandBeforeTheAmountsOnADarkBacking) {
  HudMission hud;
  MissionControl& root = hud.root();
  // Amounts as wide as a mission makes them.
  root.get_goldParameter()->set_value(12345);
  root.get_manaParameter()->set_value(hud.mission().get_manaMax() > 0 ? hud.mission().get_manaMax() : 100);
  for (int i = 0; i < 3; ++i) hud.frame();
  hud.stage().step();
  const auto frame = hud.stage().capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(capture::keepPng(*closeUp(*frame, {560, 688, 464, 80}), "hud_status_line.png"));
  // The same frame without one amount: where it is drawn, and what lies under it.
  const auto without = [&hud](const std::shared_ptr<veltmark::graphic::VltViewObject>& text) {
    text->set_visible(false);
    hud.frame();
    hud.stage().step();
    auto picture = hud.stage().capture();
    text->set_visible(true);
    return picture;
  };

  struct Amount {
    const char* what;
    std::shared_ptr<veltmark::graphic::VltViewObject> text;
    std::vector<std::uint32_t> colours;  // the text formats' colours
    bool (*icon)(std::uint32_t);
  };
  const Amount amounts[] = {
      {"gold", root.m_txtGold, {0xFFFF00}, coinLike},
      {"mana", root.m_txtMana, {0x65CCFF, 0x6598FF}, potionLike},
  };
  double previousRight = 0;
  for (const Amount& amount : amounts) {
    SCOPED_TRACE(amount.what);
    const auto bare = without(amount.text);
    ASSERT_TRUE(bare);
    // Where the text is drawn: what hiding it changes.
    const auto place = amount.text->localToGlobal({0, 0});
    const Rectangle text = changedBox(*frame, *bare, {0, 640, 1024, 128});
    ASSERT_GT(text.width, 10) << "the amount is drawn";
    ASSERT_GT(text.height, 10);
    std::printf("%s text drawn at %.0f,%.0f %.0fx%.0f (placed at %.0f,%.0f)\n", amount.what, text.x, text.y,
                text.width, text.height, place.x, place.y);

    // The icon: what the slot shows in the 24 px before the text, on the
    // text's line; a coin's gold or a potion's blue.
    const Rectangle before{text.x - 24, text.y - 4, 24, std::min(text.height + 6, 767 - (text.y - 4))};
    const Rectangle icon = boxOf(*bare, before, onTheSlot);
    std::printf("%s icon at %.0f,%.0f %.0fx%.0f\n", amount.what, icon.x, icon.y, icon.width, icon.height);
    EXPECT_GE(std::max(icon.width, icon.height), 16) << "the icon reads at the amount's size";
    // A pixel more or less with where the picture lies on its page (its
    // edge pixels are filtered).
    EXPECT_LE(std::max(icon.width, icon.height), 19);
    EXPECT_GT(shareOf(*bare, icon, amount.icon), 0.25) << "in its colours";
    EXPECT_LE(icon.right(), text.x) << "beside the text, not under it";
    EXPECT_GT(icon.x, previousRight) << "after what stands before it";
    EXPECT_NEAR(icon.y + icon.height / 2, text.y + text.height / 2, 5) << "on the text's line";
    previousRight = text.right();

    // The texts' colours against the backing under them.
    const double under = backingLuminance(*bare, text);
    for (const std::uint32_t colour : amount.colours) {
      EXPECT_TRUE(shows(*frame, text, colour)) << std::hex << colour;
      const double ratio = contrast(luminance(colour), under);
      std::printf("%s %06X on the backing: %.2f:1\n", amount.what, colour, ratio);
      EXPECT_GE(ratio, 4.5) << std::hex << colour;
    }
  }
}

}  // namespace
}  // namespace hud::test
