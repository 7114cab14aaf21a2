#pragma once
// The whole game driven as a player drives it, headless: the game's entry
// over the built assets, clicks at a view's centre on the stage, keys by the
// stage, and the pictures kept in the build's test artifacts and probed with
// the colours the art catalogue draws each picture in. Each case runs on the
// user folder VELTMARK_E2E_FOLDER names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GameScreen.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "app/base/ScreenConst.h"
#include "atlasgen/ArtCatalogue.h"
#include "gui/GameCapture.h"
#include "gui/ScreenTitle.h"
#include "gui/item/TextButton.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui::e2e {

namespace fs = std::filesystem;
using platform::display::BitmapData;
using platform::display::Point;

using TextButtonPtr = std::shared_ptr<item::TextButton>;

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

inline int brightness(std::uint32_t argb) {
  return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}
inline bool isDark(std::uint32_t argb) { return brightness(argb) < 60; }

// The colours a picture of the art shows, whatever its atlas.
inline const hud::test::capture::ArtPalette& artPalette(const std::string& id) {
  static std::map<std::string, hud::test::capture::ArtPalette> palettes;
  static const std::map<std::string, tools::atlasgen::ArtEntry> entries = [] {
    std::map<std::string, tools::atlasgen::ArtEntry> all;
    for (const auto& atlas : hud::test::capture::artCatalogue().atlases)
      for (const auto& entry : atlas.entries) all.emplace(entry.id, entry);
    return all;
  }();
  const auto cached = palettes.find(id);
  if (cached != palettes.end()) return cached->second;
  const auto found = entries.find(id);
  if (found == entries.end()) {
    ADD_FAILURE() << "no art for " << id;
    return palettes[id];
  }
  return palettes[id] = hud::test::capture::artPalette(found->second);
}

// The share of the square of half side `half` around a stage point that
// shows the picture's colours.
inline double artShare(const BitmapData& frame, const Point& at, const std::string& id, double half = 8) {
  return hud::test::capture::shareOfArt(frame, hud::test::capture::boxAround(at, half), artPalette(id));
}

// WCAG's relative luminance and contrast ratio.
inline double luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}
inline double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The median colour, channel by channel, of a stage rectangle.
inline std::uint32_t medianColour(const BitmapData& frame, int x0, int y0, int x1, int y1) {
  std::vector<int> channels[3];
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = frame.getPixel32(x, y);
      channels[0].push_back((p >> 16) & 0xFF);
      channels[1].push_back((p >> 8) & 0xFF);
      channels[2].push_back(p & 0xFF);
    }
  std::uint32_t median = 0;
  for (auto& values : channels) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    median = (median << 8) | static_cast<std::uint32_t>(values[values.size() / 2]);
  }
  return median;
}

// The share of the square around a stage point whose pixels differ between two pictures.
inline double changedShare(const BitmapData& before, const BitmapData& after, const Point& at, double half) {
  int changed = 0;
  int all = 0;
  for (int y = static_cast<int>(at.y - half); y < static_cast<int>(at.y + half); ++y) {
    for (int x = static_cast<int>(at.x - half); x < static_cast<int>(at.x + half); ++x) {
      ++all;
      if ((before.getPixel32(x, y) & 0xFFFFFF) != (after.getPixel32(x, y) & 0xFFFFFF)) ++changed;
    }
  }
  return all == 0 ? 0 : static_cast<double>(changed) / all;
}

inline Point shifted(const Point& point, double dx, double dy) { return {point.x + dx, point.y + dy}; }

class WholeGame : public test::GameCapture {
 public:
  // A window larger than the layout centres the game's root on the stage:
  // the stage point of a point of the game's views.
  static Point onStage(const Point& point) {
    return {point.x - app::ScreenConst::screen_window.x, point.y - app::ScreenConst::screen_window.y};
  }

 protected:
  fs::path userFolder() const override {
    const char* folder = std::getenv("VELTMARK_E2E_FOLDER");
    return folder != nullptr ? fs::path(folder) : fs::temp_directory_path() / "veltmark-e2e";
  }

  bool settled() const { return !game().transitionOn; }

  bool runUntil(const std::function<bool()>& done, int limit = 900) {
    return GameCapture::runUntil(done, limit);
  }

  // The top screen once it is of the kind, ready and no fade runs, a few
  // frames later; null if it never comes.
  template <class Screen>
  std::shared_ptr<Screen> readyTop(int limit = 900) {
    std::shared_ptr<Screen> screen;
    const bool ready = runUntil(
        [&] {
          screen = topAs<Screen>();
          return screen && screen->state == app::GameScreen::STATE_READY && settled();
        },
        limit);
    if (!ready) return nullptr;
    stage->runFrames(3, FRAME_MS);
    return screen;
  }

  static Point centreOnStage(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    return onStage(centre(view));
  }
  void click(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) { clickAt(centreOnStage(view)); }
  void click(const TextButtonPtr& button) { click(button->get_image()); }

  // Whether the picture shows the button's art across its face, clear of
  // its label: the best of a few points along its middle.
  static ::testing::AssertionResult showsButton(const BitmapData& frame, const TextButtonPtr& button,
                                                const std::string& art) {
    if (!button || !button->get_image()->get_visible()) return ::testing::AssertionFailure() << "not shown";
    const auto& view = button->get_image();
    const auto bounds = view->getBounds(view.get());
    double best = 0;
    Point bestAt;
    const std::pair<double, double> points[] = {{0.12, 0.5}, {0.3, 0.5}, {0.5, 0.5}, {0.5, 0.2}};
    for (const auto& [along, down] : points) {
      const Point at =
          onStage(view->localToGlobal({bounds.x + bounds.width * along, bounds.y + bounds.height * down}));
      const double share = artShare(frame, at, art + "_up", 3);
      if (share >= best) {
        best = share;
        bestAt = at;
      }
    }
    if (best > 0.5) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << art << " best at " << bestAt.x << ", " << bestAt.y << ": " << best;
  }

  // Whether the picture shows bright text pixels within the field's bounds.
  static ::testing::AssertionResult showsText(
      const BitmapData& frame, const std::shared_ptr<veltmark::graphic::VltViewObject>& field) {
    if (!field || !field->get_visible()) return ::testing::AssertionFailure() << "not shown";
    const auto bounds = field->getBounds(field.get());
    const Point from = onStage(field->localToGlobal({bounds.x, bounds.y}));
    const Point to = onStage(field->localToGlobal({bounds.x + bounds.width, bounds.y + bounds.height}));
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
        if (brightness(frame.getPixel32(x, y)) > 300) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no text from " << from.x << ", " << from.y << " to " << to.x << ", " << to.y;
  }

  // Whether every shown text under the root reads on the art behind it:
  // WCAG's contrast of its colour to the median colour of its box on the
  // picture is at least 4.5:1 for body text and 3:1 for large text (24 px
  // and up: headings, captions). The failure names the fields and ratios.
  static ::testing::AssertionResult legible(const BitmapData& frame,
                                            const std::shared_ptr<veltmark::graphic::VltViewObject>& root) {
    std::vector<std::string> faults;
    int checked = 0;
    std::function<void(const std::shared_ptr<veltmark::graphic::VltViewObject>&)> visit =
        [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
          if (!view || !view->get_visible()) return;
          if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view)) {
            const auto format = field->get_textFormat();
            if (!format || field->get_text().empty()) return;
            const auto bounds = field->getBounds(field.get());
            const Point from = onStage(field->localToGlobal({bounds.x, bounds.y}));
            const Point to = onStage(field->localToGlobal({bounds.x + bounds.width, bounds.y + bounds.height}));
            int x0 = std::max(0, static_cast<int>(from.x)), y0 = std::max(0, static_cast<int>(from.y));
            int x1 = std::min(frame.width(), static_cast<int>(to.x)), y1 = std::min(frame.height(), static_cast<int>(to.y));
            if (x1 - x0 < 2 || y1 - y0 < 2) return;
            // The text's own rectangle inside its box (boxes are often far wider
            // than their text): where pixels near the text's colour lie, a few
            // pixels round; the whole box when none is found.
            const std::uint32_t ink = static_cast<std::uint32_t>(format->color) & 0xFFFFFF;
            int tx0 = x1, ty0 = y1, tx1 = x0, ty1 = y0;
            for (int y = y0; y < y1; ++y)
              for (int x = x0; x < x1; ++x)
                if (hud::test::capture::nearRgb(frame.getPixel32(x, y), ink, 10)) {
                  tx0 = std::min(tx0, x), ty0 = std::min(ty0, y), tx1 = std::max(tx1, x + 1), ty1 = std::max(ty1, y + 1);
                }
            if (tx1 - tx0 >= 2 && ty1 - ty0 >= 2) {
              x0 = std::max(x0, tx0 - 4), y0 = std::max(y0, ty0 - 4), x1 = std::min(x1, tx1 + 4), y1 = std::min(y1, ty1 + 4);
            }
            const std::uint32_t back = medianColour(frame, x0, y0, x1, y1);
            const double ratio = contrast(ink, back);
            const double minimum = format->size >= 24 ? 3.0 : 4.5;
            ++checked;
            if (ratio < minimum) {
              char line[200];
              std::snprintf(line, sizeof line, "\"%s\" (%.0f px, #%06X on #%06X): %.2f < %.1f",
                            field->get_text().substr(0, 30).c_str(), format->size,
                            static_cast<unsigned>(format->color) & 0xFFFFFFu, back, ratio, minimum);
              faults.emplace_back(line);
            }
            return;
          }
          if (auto container = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view))
            for (const auto& child : container->children()) visit(child);
        };
    visit(root);
    if (checked == 0) return ::testing::AssertionFailure() << "no text to check";
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    for (const auto& fault : faults) failure << fault << "; ";
    return failure;
  }

  // The pointer off every button, as a player's hand leaves the mouse.
  void moveAway(const Point& to = {1010, 200}) {
    stage->injectMouseMove(to.x, to.y);
    stage->runFrames(2, FRAME_MS);
  }

  // The title with its menu, the intro skipped by Space twice.
  std::shared_ptr<ScreenTitle> openTitle() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto title = topAs<ScreenTitle>();
    if (!title) return nullptr;
    stage->runFrames(2, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    stage->runFrames(1, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
    stage->runFrames(3, FRAME_MS);
    return title;
  }

  static fs::path slotFile(int slot) {
    return platform::steam::Steam::remoteFolder() / ("kx5_profile" + std::to_string(slot));
  }

  static std::string textOf(const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& field) {
    return field ? field->get_text() : std::string();
  }
};

}  // namespace gui::e2e
