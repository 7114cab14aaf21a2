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
#include "e2e/Legibility.h"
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
  static Point onStage(const Point& point) { return textOnStage(point); }

 protected:
  fs::path userFolder() const override {
    const char* folder = std::getenv("VELTMARK_E2E_FOLDER");
    return folder != nullptr ? fs::path(folder) : fs::temp_directory_path() / "veltmark-e2e";
  }

  bool runUntil(const std::function<bool()>& done, int limit = 900) {
    return GameCapture::runUntil(done, limit);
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
