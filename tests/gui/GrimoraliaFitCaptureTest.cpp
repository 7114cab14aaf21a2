// The encyclopedia's panes as a player scrolls them, headless: each tab's
// shelves scroll far enough to show their last entry whole above the bottom
// strip, and a news window's page scrolls to its last line above the
// window's bottom plank. The frames are kept in the build's test artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gui/GameCapture.h"
#include "gui/GrimoraliaProbe.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TabButton.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace probe = test::grimoralia_probe;
using probe::Rect;

class GrimoraliaFitCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // The campaign map for a player who has finished mission 24: nothing of
  // the encyclopedia is locked.
  void openMap() {
    stage = &app::ApplicationEntry::main(options);
    ASSERT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto profile = veltmark::core::create<progress::Profile>(true);
    profile->levelsStats->bestLevelIndex = 24;
    profile->levelsStats->bestLevelWave = 100;
    game().onScreenTitleStart(profile);
    ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
  }

  // The encyclopedia in full, opened from the map, once it is ready.
  std::shared_ptr<ScreenGrimoralia> openEncyclopedia() {
    openMap();
    if (HasFatalFailure()) return nullptr;
    game().onScreenMapScreenGrimoralia();
    std::shared_ptr<ScreenGrimoralia> screen;
    EXPECT_TRUE(runUntil([&] {
      screen = topAs<ScreenGrimoralia>();
      return screen && screen->state == app::GameScreen::STATE_READY && settled();
    }));
    return screen;
  }

  // The lowest bottom of the texts under the container, at any depth, on
  // the stage.
  static double lowestText(const veltmark::graphic::VltViewObjectContainer& container) {
    double lowest = -1e9;
    for (const auto& child : container.children()) {
      if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(child)) {
        if (!field->get_text().empty()) lowest = std::max(lowest, probe::textRect(*field).bottom());
      } else if (auto inner = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(child)) {
        lowest = std::max(lowest, lowestText(*inner));
      }
    }
    return lowest;
  }

  // The bounding box of a colour's pixels inside a rectangle of the picture;
  // empty when there are none.
  static Rect inkIn(const platform::display::BitmapData& shot, const Rect& box, std::uint32_t colour) {
    int left = static_cast<int>(box.right()), top = static_cast<int>(box.bottom()), right = 0, bottom = 0;
    for (int y = std::max(0, static_cast<int>(box.y));
         y < std::min(shot.height(), static_cast<int>(box.bottom())); ++y)
      for (int x = std::max(0, static_cast<int>(box.x));
           x < std::min(shot.width(), static_cast<int>(box.right())); ++x)
        if (hud::test::capture::nearRgb(shot.getPixel32(x, y), colour & 0xFFFFFF, 12)) {
          left = std::min(left, x), top = std::min(top, y);
          right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        }
    if (right <= left) return {0, 0, 0, 0};
    return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left),
            static_cast<double>(bottom - top)};
  }
  static std::uint32_t colourOf(veltmark::graphic::VltTextFieldNME& field) {
    return static_cast<std::uint32_t>(field.get_textFormat()->color) & 0xFFFFFF;
  }

  render::test::TempFolder storage;
};

TEST_F(GrimoraliaFitCapture, EveryTabsShelvesScrollToTheirLastEntryAboveTheBottomStrip) {
  const auto screen = openEncyclopedia();
  ASSERT_TRUE(screen);
  const double stripTop = (*screen->m_grimoralia)["screen"]["bottomFore"]["y"].get<double>();
  const Rect window = probe::clipOnStage(*screen->m_spScroll);
  int tabNumber = 0;
  for (const auto& tab : {screen->m_tab1, screen->m_tab2, screen->m_tab3, screen->m_tab4, screen->m_tab5}) {
    SCOPED_TRACE("tab " + std::to_string(++tabNumber));
    click(tab->get_image());
    stage->runFrames(3, FRAME_MS);
    ASSERT_TRUE(screen->m_buttons && !screen->m_buttons->empty());
    // As far down as the scroller lets the shelves go.
    screen->m_scrollerRight->MoveY(-100000);
    stage->runFrames(3, FRAME_MS);
    keep("grimoralia-shelves-end-" + std::to_string(tabNumber) + ".png");
    double lowest = 0;
    for (const auto& elem : *screen->m_buttons)
      lowest = std::max(lowest, probe::stageBounds(elem.btn).bottom());
    EXPECT_LE(lowest, stripTop) << "the last entry under the bottom strip";
    EXPECT_LE(lowest, window.bottom()) << "the last entry cut by the pane's window";
  }
}

// A shelf group's caption stands on its signboard: the wood just below its
// letters is the board's, as light as the wood just above them, not the
// shelf's shaded recess under the board (each later group's board lies
// partly beneath the group above).
TEST_F(GrimoraliaFitCapture, EveryShelfsCaptionStandsOnItsSignboard) {
  const auto screen = openEncyclopedia();
  ASSERT_TRUE(screen);
  const Rect window = probe::clipOnStage(*screen->m_spScroll);
  std::shared_ptr<platform::display::BitmapData> frame;
  const auto brightness = [&](const Rect& band) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(band.y); y < static_cast<int>(band.bottom()); ++y)
      for (int x = static_cast<int>(band.x); x < static_cast<int>(band.right()); ++x, ++n) {
        const std::uint32_t p = frame->getPixel32(x, y);
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      }
    return n > 0 ? sum / n : 0.0;
  };
  int captions = 0;
  for (const auto& tab : {screen->m_tab3, screen->m_tab5}) {
    click(tab->get_image());
    stage->runFrames(3, FRAME_MS);
    std::vector<std::shared_ptr<veltmark::graphic::VltTextFieldNME>> fields;
    std::function<void(const veltmark::graphic::VltViewObjectContainer&)> collect =
        [&](const veltmark::graphic::VltViewObjectContainer& box) {
          for (const auto& child : box.children())
            if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(child))
              fields.push_back(field);
            else if (auto inner = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(child))
              collect(*inner);
        };
    collect(*screen->m_spScroll);
    ASSERT_FALSE(fields.empty());
    for (const auto& field : fields) {
      if (field->get_text().empty()) continue;
      SCOPED_TRACE(field->get_text());
      // The caption brought to the pane's upper part.
      screen->m_scrollerRight->MoveY(window.y + 80 - probe::textRect(*field).y);
      stage->runFrames(3, FRAME_MS);
      frame = keep("grimoralia-caption-" + field->get_text() + ".png");
      ASSERT_TRUE(frame);
      const Rect letters = inkIn(*frame, probe::textRect(*field), colourOf(*field));
      ASSERT_GT(letters.width, 0);
      const Rect above{letters.x, letters.y - 6, letters.width, 3};
      const Rect below{letters.x, letters.bottom() + 3, letters.width, 3};
      EXPECT_GT(brightness(below), 0.75 * brightness(above)) << "the board ends above the letters' foot";
      ++captions;
    }
  }
  EXPECT_EQ(captions, 5);
}

TEST_F(GrimoraliaFitCapture, TheGeneralsNewsPageScrollsToItsLastLineAboveTheWindowsBottom) {
  ASSERT_NO_FATAL_FAILURE(openMap());
  game().onScreenMissionGrimoralia("cc1", false);
  std::shared_ptr<ScreenGrimoralia> screen;
  ASSERT_TRUE(runUntil([&] {
    screen = topAs<ScreenGrimoralia>();
    return screen && screen->state == app::GameScreen::STATE_READY && settled();
  }));
  stage->runFrames(30, FRAME_MS);
  screen->m_scrollerLeft->MoveY(-100000);
  stage->runFrames(3, FRAME_MS);
  keep("grimoralia-news-general-end.png");
  // The window's bottom plank: the front's picture named for it.
  const auto front = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(
      screen->m_spInGameRoot2->getChildAt(0));
  ASSERT_TRUE(front);
  double plankTop = 1e9;
  for (int i = 0; i < front->get_numChildren(); ++i) {
    const auto child = front->getChildAt(i);
    const Rect bounds = probe::stageBounds(child);
    // The plank lies across the window's lower part and is wider than the page.
    if (bounds.width > 600 && bounds.y > 400 &&
        !std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(child))
      plankTop = std::min(plankTop, bounds.y);
  }
  ASSERT_LT(plankTop, 1e9) << "the window's bottom plank";
  const double last = lowestText(*screen->m_spSheet);
  EXPECT_LE(last, plankTop) << "the page's last line under the bottom plank";
  EXPECT_LE(last, probe::clipOnStage(*screen->m_spSheet).bottom())
      << "the page's last line cut by its window";
}

// The rows of a page: each statistic's and ability's label and value stand
// inside their plates with room above and below, the figures as tall as
// the labels' capitals; an ability's description starts below its title's
// plate; a quote's plaque leaves the last row whole; the entry's picture is
// drawn large in the room beside the description.
TEST_F(GrimoraliaFitCapture, EveryRowsTextsStandInsideTheirPlatesAndThePictureIsLarge) {
  const auto screen = openEncyclopedia();
  ASSERT_TRUE(screen);
  using Container = veltmark::graphic::VltViewObjectContainer;
  using Field = veltmark::graphic::VltTextFieldNME;
  // A row: a container whose first child is its plate, with texts in it.
  const auto checkRow = [&](const platform::display::BitmapData& shot, const Container& row,
                            const std::string& page) {
    for (const auto& child : row.children()) {
      const auto text = std::dynamic_pointer_cast<Field>(child);
      if (!text) continue;
      if (text->get_text().empty() || text->get_multiline()) continue;
      const Rect lines = probe::textRect(*text);
      // The plate it stands on: the widest picture under its middle.
      Rect plate{0, 0, 0, 0};
      for (const auto& other : row.children()) {
        if (std::dynamic_pointer_cast<Field>(other) || std::dynamic_pointer_cast<Container>(other)) continue;
        const Rect bounds = probe::stageBounds(other);
        const double middle = lines.x + lines.width / 2;
        if (bounds.width > 60 && middle >= bounds.x && middle <= bounds.right() && bounds.width > plate.width)
          plate = bounds;
      }
      if (plate.width == 0) continue;
      const Rect ink = inkIn(shot, plate, colourOf(*text));
      if (ink.width == 0) continue;
      SCOPED_TRACE(page + ": \"" + text->get_text() + "\" " + probe::str(ink) + " on " + probe::str(plate));
      EXPECT_GE(ink.y, plate.y + 4) << "at the plate's top edge";
      EXPECT_LE(ink.bottom(), plate.bottom() - 4) << "at the plate's bottom edge";
      EXPECT_LE(std::abs((ink.y + ink.bottom()) / 2 - (plate.y + plate.bottom()) / 2), 5) << "off the middle";
    }
  };
  const auto rowsOf = [](const Container& block) {
    std::vector<std::shared_ptr<Container>> rows;
    for (const auto& child : block.children())
      if (auto row = std::dynamic_pointer_cast<Container>(child)) rows.push_back(row);
    return rows;
  };

  click(screen->m_tab2->get_image());
  stage->runFrames(3, FRAME_MS);
  for (const std::string tower : {"denTower", "templeOfIfritTower", "cryptOfSplittingSoulsTower"}) {
    screen->changeTowerSheet(tower);
    stage->runFrames(2, FRAME_MS);
    const auto shot = keep("grimoralia-fit-" + tower + ".png");
    // The origin pixel, title, separator, picture, description, statistics, abilities.
    ASSERT_GE(screen->m_spSheet->get_numChildren(), 7);
    const Rect picture = probe::stageBounds(screen->m_spSheet->getChildAt(3));
    EXPECT_GE(picture.width, 120) << tower << "'s picture drawn small: " << probe::str(picture);
    const auto title = std::dynamic_pointer_cast<Field>(screen->m_spSheet->getChildAt(1));
    ASSERT_TRUE(title);
    EXPECT_FALSE(probe::overlap(picture, test::inkRect(*shot, title)))
        << tower << ": the picture under the title";
    const auto description = std::dynamic_pointer_cast<Field>(screen->m_spSheet->getChildAt(4));
    ASSERT_TRUE(description);
    EXPECT_FALSE(probe::overlap(picture, probe::textRect(*description)))
        << tower << ": the picture under the text";
    const auto stats = std::dynamic_pointer_cast<Container>(screen->m_spSheet->getChildAt(5));
    const auto abilities = std::dynamic_pointer_cast<Container>(screen->m_spSheet->getChildAt(6));
    ASSERT_TRUE(stats && abilities);
    for (const auto& row : rowsOf(*stats)) checkRow(*shot, *row, tower);
    for (const auto& row : rowsOf(*abilities)) {
      checkRow(*shot, *row, tower);
      // The description's lines below the title's plate.
      std::shared_ptr<Field> text;
      Rect plate{0, 0, 0, 0};
      for (const auto& child : row->children()) {
        if (auto field = std::dynamic_pointer_cast<Field>(child); field && field->get_multiline())
          text = field;
        else if (!std::dynamic_pointer_cast<Field>(child) && child->get_width() > 300)
          plate = probe::stageBounds(child);
      }
      if (!text || plate.width == 0) continue;
      const Rect ink = test::inkRect(*shot, text);
      if (ink.width == 0) continue;  // scrolled out of the window
      EXPECT_GE(ink.y, plate.bottom() + 3)
          << tower << ": \"" << text->get_text() << "\" on its title's plate";
    }
    // The figures as tall as the labels' capitals.
    for (const auto& row : rowsOf(*stats)) {
      std::vector<std::shared_ptr<Field>> texts;
      for (const auto& child : row->children())
        if (auto field = std::dynamic_pointer_cast<Field>(child)) texts.push_back(field);
      ASSERT_EQ(texts.size(), 2u);
      const Rect value = inkIn(*shot, probe::stageBounds(row->getChildAt(0)), colourOf(*texts[0]));
      const Rect label = inkIn(*shot, probe::stageBounds(row->getChildAt(3)), colourOf(*texts[1]));
      if (label.width == 0) continue;  // scrolled out of the window
      EXPECT_GE(value.height, label.height * 0.8)
          << tower << ": \"" << texts[0]->get_text() << "\" beside \"" << texts[1]->get_text() << "\" in "
          << probe::str(test::stageRect(texts[0]));
    }
  }

  // The small sheets of an upgrade tip: the quote's plaque below the rows.
  screen->changeTipSheet("g0");
  stage->runFrames(2, FRAME_MS);
  const auto three = keep("grimoralia-fit-g0.png");
  int sheets = 0;
  for (int i = 1; i < screen->m_spSheet->get_numChildren(); ++i) {
    const auto slot = std::dynamic_pointer_cast<Container>(screen->m_spSheet->getChildAt(i));
    if (!slot || slot->get_numChildren() < 2) continue;
    const auto inner = std::dynamic_pointer_cast<Container>(slot->getChildAt(1));
    if (!inner) continue;
    ++sheets;
    std::shared_ptr<Container> stats;
    for (const auto& child : inner->children())
      if (auto block = std::dynamic_pointer_cast<Container>(child)) stats = block;
    ASSERT_TRUE(stats);
    const auto rows = rowsOf(*stats);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) checkRow(*three, *row, "small sheet " + std::to_string(sheets));
    const Rect last = probe::stageBounds(rows.back());
    for (const auto& child : stats->children()) {
      if (std::dynamic_pointer_cast<Container>(child) || std::dynamic_pointer_cast<Field>(child)) continue;
      const Rect plaque = probe::stageBounds(child);
      EXPECT_FALSE(probe::overlap(plaque, last))
          << "small sheet " << sheets << ": the quote " << probe::str(plaque) << " over the last row "
          << probe::str(last);
    }
    // The picture ends above the description.
    const auto picture = inner->getChildAt(3);
    const auto description = std::dynamic_pointer_cast<Field>(inner->getChildAt(4));
    ASSERT_TRUE(description);
    EXPECT_LE(probe::stageBounds(picture).bottom(), probe::textRect(*description).y)
        << "small sheet " << sheets << ": the picture over its description";
  }
  EXPECT_EQ(sheets, 3);
}

}  // namespace
}  // namespace gui
