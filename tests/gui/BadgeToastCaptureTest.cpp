// The badge pop-up in the running game, headless, while it shrinks away:
// its description keeps its lines and the spaces between its words at every
// size, so that it reads as it did at full size, only smaller. The frames
// are kept in the build's test artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "gui/GameCapture.h"
#include "gui/GrimoraliaProbe.h"
#include "gui/ScreenTitle.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/VltTextFieldNME.h"

namespace gui {
namespace {

namespace grimoralia_probe = test::grimoralia_probe;

class BadgeToastCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // The rows of the picture inside the rectangle that hold the ink: each
  // run of such rows is one line of text.
  static std::vector<std::pair<int, int>> inkLines(const platform::display::BitmapData& shot,
                                                   const platform::display::Rectangle& box,
                                                   std::uint32_t ink) {
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y) {
      bool any = false;
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()) && !any; ++x)
        any = hud::test::capture::nearRgb(shot.getPixel32(x, y), ink, 12);
      if (any && !inLine) lines.emplace_back(y, y + 1);
      if (any) lines.back().second = y + 1;
      inLine = any;
    }
    // A sliver at the box's edge is the heading's foot above, not a line.
    std::erase_if(lines, [](const std::pair<int, int>& rows) { return rows.second - rows.first < 4; });
    return lines;
  }

  // The ink on the picture inside the rectangle: its bounding box.
  static platform::display::Rectangle inkIn(const platform::display::BitmapData& shot,
                                            const platform::display::Rectangle& box, std::uint32_t ink) {
    int left = static_cast<int>(box.right()), top = static_cast<int>(box.bottom()), right = 0, bottom = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x)
        if (hud::test::capture::nearRgb(shot.getPixel32(x, y), ink, 12)) {
          left = std::min(left, x), top = std::min(top, y);
          right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        }
    if (right <= left) return {0, 0, 0, 0};
    return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left),
            static_cast<double>(bottom - top)};
  }

  // The widths of the runs of bare columns between inked columns of a
  // line, widest first: the spaces between its words, then the gaps between
  // its letters.
  static std::vector<int> gaps(const platform::display::BitmapData& shot,
                               const platform::display::Rectangle& box, std::pair<int, int> rows,
                               std::uint32_t ink) {
    std::vector<int> found;
    int gap = 0;
    bool started = false;
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x) {
      bool any = false;
      for (int y = rows.first; y < rows.second && !any; ++y)
        any = hud::test::capture::nearRgb(shot.getPixel32(x, y), ink, 40);
      if (any) {
        if (started && gap > 0) found.push_back(gap);
        started = true;
        gap = 0;
      } else {
        ++gap;
      }
    }
    std::sort(found.rbegin(), found.rend());
    return found;
  }

  render::test::TempFolder storage;
};

TEST_F(BadgeToastCapture, TheDescriptionKeepsItsWordsApartWhileThePopUpShrinks) {
  stage = &app::ApplicationEntry::main(options);
  ASSERT_TRUE(runUntil([&] {
    return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
           top()->state == app::GameScreen::STATE_READY;
  }));
  app::GameApp& app = game();
  app.m_achivements.push_back({"badge36", "Defeat an enemy who carries a gem.", 50, 36});
  const auto field =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(app.m_txtAchivementDescription);
  ASSERT_TRUE(field);
  const std::uint32_t ink = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;

  // Full size, with every letter shown at full strength.
  ASSERT_TRUE(runUntil(
      [&] { return app.m_spAchivement->get_visible() && field->get_visible() && field->get_alpha() >= 1; }));
  stage->runFrames(2, FRAME_MS);
  ASSERT_DOUBLE_EQ(app.m_spAchivement->get_scaleX(), 1);
  const auto full = keep("badge-toast-full.png");
  const auto fullInk = inkIn(*full, grimoralia_probe::textRect(*field), ink);
  ASSERT_GT(fullInk.width, 0) << "the description is drawn";
  const auto fullLines = inkLines(*full, fullInk, ink);
  ASSERT_EQ(fullLines.size(), 2u);
  // The first line's words: its gaps of at least 4 pixels.
  const std::vector<int> fullGaps = gaps(*full, fullInk, fullLines.front(), ink);
  const auto words =
      static_cast<std::size_t>(std::count_if(fullGaps.begin(), fullGaps.end(), [](int g) { return g >= 4; }));
  ASSERT_GE(words, 3u) << "the spaces of the first line";

  // Then at each size on its way out.
  int shrinking = 0;
  for (int i = 0; i < 600 && app.m_spAchivement->get_visible(); ++i) {
    stage->runFrames(1, FRAME_MS);
    const double scale = app.m_spAchivement->get_scaleX();
    if (!(scale < 1) || scale < 0.45 || !app.m_spAchivement->get_visible()) continue;
    ++shrinking;
    SCOPED_TRACE("scale " + std::to_string(scale));
    const auto shot =
        keep("badge-toast-" + std::to_string(static_cast<int>(std::lround(scale * 10))) + ".png");
    const auto inkNow = inkIn(*shot, grimoralia_probe::textRect(*field), ink);
    const auto lines = inkLines(*shot, inkNow, ink);
    ASSERT_EQ(lines.size(), fullLines.size()) << "the lines of the full-size pop-up";
    // Every space of the first line still parts its words, wider than any
    // gap between two letters: a lost one runs two words together.
    const std::vector<int> now = gaps(*shot, inkNow, lines.front(), ink);
    ASSERT_GE(now.size(), words);
    if (now.size() > words) {
      EXPECT_GT(now[words - 1], now[words]) << "a space no wider than a letter's gap";
    }
  }
  EXPECT_GT(shrinking, 0) << "the pop-up shrank";
}

}  // namespace
}  // namespace gui
