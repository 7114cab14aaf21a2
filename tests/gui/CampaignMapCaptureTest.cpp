// The campaign map in the running game, headless over the built assets: a
// new slot and the same slot with levels 1 to 5 won, in a 1024 x 768 window
// and in full screen on a 16:9 desktop (1920 x 1080). Each view is kept in
// the build's artifacts ("campaign-map-*.png"). At each flag's foot the
// capture tells the three states apart by value: the open level's ring of
// light, the won level's dark plaque of stars and the grey waystone of a
// level not yet open; a flag flies its banner above its foot; the painted
// land fills the map's design area at both sizes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Main.h"
#include "app/base/ScreenConst.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/CampaignMap.h"
#include "gui/GameCapture.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "render/RenderFixtures.h"
#include "tutorial/PanelProbe.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace gui::campaign_map_capture {
namespace {

using platform::display::BitmapData;
using platform::display::Point;

class CampaignMapCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // The capture's pixel of a point of the map's layout (1024 x 768).
  Point pixelOf(const ScreenMap& map, double x, double y) const {
    const Point global = map.m_spFlags->localToGlobal({x, y});
    return ::tutorial::test::panel::toPixels(
        {global.x - app::ScreenConst::screen_window.x, global.y - app::ScreenConst::screen_window.y});
  }
  // How many pixels of the capture a unit of the layout spans.
  double unitOf(const ScreenMap& map) const { return pixelOf(map, 100, 0).x - pixelOf(map, 0, 0).x; }

  static double luminance(std::uint32_t argb) {
    return 0.2126 * ((argb >> 16) & 0xFF) + 0.7152 * ((argb >> 8) & 0xFF) + 0.0722 * (argb & 0xFF);
  }
  // The mean luminance of a box of the layout, from (x0, y0) to (x1, y1).
  double meanLuminance(const BitmapData& shot, const ScreenMap& map, double x0, double y0, double x1,
                       double y1) const {
    const Point from = pixelOf(map, x0, y0), to = pixelOf(map, x1, y1);
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
        sum += luminance(shot.getPixel32(x, y));
        ++count;
      }
    return count > 0 ? sum / count : 0;
  }
  // The level's point in the layout.
  static Point flagOf(const ScreenMap& map, int level) {
    return {map.m_flags[static_cast<std::size_t>(level - 1)]->root->get_x(),
            map.m_flags[static_cast<std::size_t>(level - 1)]->root->get_y()};
  }
  double foot(const BitmapData& shot, const ScreenMap& map, int level) const {
    const Point f = flagOf(map, level);
    return meanLuminance(shot, map, f.x - 16, f.y - 8, f.x + 14, f.y + 8);
  }
  // How far the colour of the level's banner (its cloth right of the pole)
  // lies from the painted land there: the sum of the channels' differences
  // of the mean colours.
  double bannerAgainstLand(const BitmapData& shot, const ScreenMap& map, int level) const {
    const Point f = flagOf(map, level);
    const double x0 = f.x + 2, y0 = f.y - 46, x1 = f.x + 20, y1 = f.y - 30;
    const Point from = pixelOf(map, x0, y0), to = pixelOf(map, x1, y1);
    std::array<double, 3> shown{}, land{};
    int count = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x, ++count) {
        const std::uint32_t p = shot.getPixel32(x, y);
        shown[0] += (p >> 16) & 0xFF, shown[1] += (p >> 8) & 0xFF, shown[2] += p & 0xFF;
      }
    int landCount = 0;
    for (int y = static_cast<int>(y0 * 2); y < static_cast<int>(y1 * 2); ++y)
      for (int x = static_cast<int>(x0 * 2); x < static_cast<int>(x1 * 2); ++x, ++landCount) {
        const auto p = paintedLand().pixel(x, y);
        land[0] += p.r, land[1] += p.g, land[2] += p.b;
      }
    double apart = 0;
    for (int c = 0; c < 3; ++c) apart += std::abs(shown[c] / count - land[c] / landCount);
    return apart;
  }
  // The land as the art step paints the map's back (at twice its size).
  static const tools::atlasgen::Canvas& paintedLand() {
    static const tools::atlasgen::Canvas land = tools::atlasgen::paintSurface(
        2048, 1536, 2, [](cairo_t* cr) { tools::atlasgen::paintCampaignLandscape(cr, "iPad", 1024, 768); });
    return land;
  }

  // The states at a capture: each pair of states apart by a clear step of
  // value at the foot; every shown flag flies its banner.
  void expectStates(const BitmapData& shot, const ScreenMap& map, int open, int locked, int won,
                    const std::string& what) const {
    SCOPED_TRACE(what);
    const double openFoot = foot(shot, map, open), lockedFoot = foot(shot, map, locked);
    EXPECT_GT(openFoot, lockedFoot + 20) << "open " << openFoot << ", locked " << lockedFoot;
    EXPECT_GT(bannerAgainstLand(shot, map, open), 60) << "the open level's banner";
    if (won > 0) {
      const double wonFoot = foot(shot, map, won);
      EXPECT_GT(lockedFoot, wonFoot + 20) << "locked " << lockedFoot << ", won " << wonFoot;
      EXPECT_GT(bannerAgainstLand(shot, map, won), 60) << "the won level's banner";
    }
    EXPECT_LT(bannerAgainstLand(shot, map, locked), 20) << "no banner over a locked level";
  }

  // The map's picture covers its design area: its corners are painted land,
  // neither black nor the wood beside it.
  void expectLandFills(const BitmapData& shot, const ScreenMap& map, const std::string& what) const {
    SCOPED_TRACE(what);
    for (const auto& [x, y] : {std::pair{12.0, 12.0}, std::pair{1012.0, 12.0}, std::pair{512.0, 380.0}})
      EXPECT_GT(meanLuminance(shot, map, x - 4, y - 4, x + 4, y + 4), 25) << x << ", " << y;
  }

  void fullScreen(bool on) {
    app::Main::config["full_screen"] = on;
    app::Main::UpdateResolution();
    stage->runFrames(2, FRAME_MS);
  }

  render::test::TempFolder storage;
};

TEST_F(CampaignMapCapture, ANewSlotAndOneWithFiveLevelsWonAtTwoSizes) {
  auto map = mapOfANewGame();
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);

  // A new slot: level 1 open, the rest not yet open.
  const auto fresh = keep("campaign-map-new-1024.png");
  ASSERT_EQ(fresh->width(), 1024);
  EXPECT_NEAR(unitOf(*map), 100, 1);
  expectStates(*fresh, *map, 1, 2, 0, "a new slot, 1024 x 768");
  expectLandFills(*fresh, *map, "a new slot, 1024 x 768");
  fullScreen(true);
  const auto freshFull = keep("campaign-map-new-1920.png");
  ASSERT_EQ(freshFull->width(), 1920);
  EXPECT_NEAR(unitOf(*map), 140.6, 1);
  expectStates(*freshFull, *map, 1, 2, 0, "a new slot, 1920 x 1080");
  expectLandFills(*freshFull, *map, "a new slot, 1920 x 1080");

  // Levels 1 to 5 won with three stars: level 6 open, 7 and on not yet.
  map->processCommand("openlevel", "5");
  // Night opens with them: its message comes over the map, which stands
  // still until it has gone; then the badges they won leave their pop-up.
  ASSERT_TRUE(runUntil([&] { return onStack<ScreenMessage>() != nullptr; }));
  const auto message = onStack<ScreenMessage>();
  ASSERT_TRUE(runUntil([&] { return !message->m_lockOK; }));
  stage->injectKey(false, 27);
  ASSERT_TRUE(runUntil([&] { return top() == map && settled(); }));
  ASSERT_TRUE(runUntil(
      [&] {
        return game().m_achivements.empty() &&
               (!game().m_spAchivement || !game().m_spAchivement->get_visible());
      },
      3000));
  ASSERT_TRUE(runUntil([&] {
    return map->m_flags[5]->flagNew->get_parent() != nullptr &&
           map->m_flags[4]->flagDayStars->get_parent() != nullptr;
  }));
  stage->runFrames(2, FRAME_MS);
  const auto wonFull = keep("campaign-map-won-1920.png");
  expectStates(*wonFull, *map, 6, 9, 2, "five levels won, 1920 x 1080");
  fullScreen(false);
  const auto won = keep("campaign-map-won-1024.png");
  ASSERT_EQ(won->width(), 1024);
  expectStates(*won, *map, 6, 9, 2, "five levels won, 1024 x 768");
  expectLandFills(*won, *map, "five levels won, 1024 x 768");
}

}  // namespace
}  // namespace gui::campaign_map_capture
