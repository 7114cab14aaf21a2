// The encyclopedia's entry pictures in the running game, headless: each tab
// with an entry open, for a player who has seen the whole campaign. The
// tower, hero and building pages show their actor's drawn picture where the
// page puts it, and every page's text reads on its art. Each tab is kept as a
// picture in the build's test artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameCapture.h"
#include "GrimoraliaProbe.h"
#include "e2e/Legibility.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TabButton.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/RenderFixtures.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui {
namespace {

namespace capture = hud::test::capture;
namespace probe = test::grimoralia_probe;
using probe::Rect;

class GrimoraliaPicturesCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // The encyclopedia in full, as the campaign map opens it, for a player
  // who has finished mission 24: nothing is locked.
  std::shared_ptr<ScreenGrimoralia> openWholeEncyclopedia() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto profile = veltmark::core::create<progress::Profile>(true);
    profile->levelsStats->bestLevelIndex = 24;
    profile->levelsStats->bestLevelWave = 100;
    game().onScreenTitleStart(profile);
    EXPECT_TRUE(runUntil([&] { return topAs<ScreenMap>() && !game().transitionOn; }));
    game().onScreenMapScreenGrimoralia();
    EXPECT_TRUE(runUntil([&] {
      auto screen = topAs<ScreenGrimoralia>();
      return screen && screen->state == app::GameScreen::STATE_READY && !game().transitionOn;
    }));
    stage->runFrames(3, FRAME_MS);
    return topAs<ScreenGrimoralia>();
  }

  // The page's picture (its fourth view: the sheet's origin pixel, the
  // title, the separator, the picture) is the drawn icon of the entry: its
  // middle shows the icon's colours, and in many shades, as drawn art does
  // and a flat stand-in does not.
  static void expectDrawnPicture(const platform::display::BitmapData& shot, const ScreenGrimoralia& screen,
                                 const std::string& icon) {
    SCOPED_TRACE(icon);
    const auto picture = screen.m_spSheet->getChildAt(3);
    const auto bounds = picture->getBounds(picture.get());
    const auto centre = picture->localToGlobal({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    EXPECT_GT(bounds.width, 100) << "the picture is drawn at its page size";
    const auto box = capture::boxAround(e2e::textOnStage(centre), 24);
    EXPECT_GT(capture::shareOfArt(shot, box, capture::artPaletteOf("scrgrimoralia", icon)), 0.6);
    std::set<std::uint32_t> shades;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x)
        shades.insert(capture::coarse(shot.getPixel32(x, y)));
    EXPECT_GE(shades.size(), 24u) << "a flat picture";
  }

  // The text field of these words under the container, at any depth.
  static std::shared_ptr<veltmark::graphic::VltTextFieldNME> findText(
      const veltmark::graphic::VltViewObjectContainer& container, const std::string& words) {
    for (const auto& child : container.children()) {
      if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(child)) {
        if (field->get_text() == words) return field;
      } else if (auto inner = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(child)) {
        if (auto found = findText(*inner, words)) return found;
      }
    }
    return nullptr;
  }

  // A text's contrast where its page's window shows it: its colour against
  // the median of the pixels within 4 of its shown ink that are not ink. 0
  // when no ink shows.
  static double contrastInWindow(const platform::display::BitmapData& shot,
                                 const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& field,
                                 const platform::display::Rectangle& window) {
    const auto box = field->getBounds(field.get());
    const auto from = e2e::textOnStage(field->localToGlobal({box.x, box.y}));
    const auto to = e2e::textOnStage(field->localToGlobal({box.x + box.width, box.y + box.height}));
    const std::uint32_t ink = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;
    const int x0 = static_cast<int>(std::max(from.x, window.x)),
              y0 = static_cast<int>(std::max(from.y, window.y));
    const int x1 = static_cast<int>(std::min(to.x, window.right()));
    const int y1 = static_cast<int>(std::min(to.y, window.bottom()));
    int left = x1, top = y1, right = x0, bottom = y0, inkPixels = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (capture::nearRgb(shot.getPixel32(x, y), ink, 10)) {
          left = std::min(left, x), top = std::min(top, y);
          right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
          ++inkPixels;
        }
    if (inkPixels < 4) return 0;
    std::vector<int> channels[3];
    for (int y = top - 4; y < bottom + 4; ++y)
      for (int x = left - 4; x < right + 4; ++x) {
        const std::uint32_t p = shot.getPixel32(x, y);
        if (capture::nearRgb(p, ink, 24)) continue;
        for (int c = 0; c < 3; ++c) channels[c].push_back(static_cast<int>((p >> (16 - 8 * c)) & 0xFF));
      }
    std::uint32_t back = 0;
    for (auto& values : channels) {
      if (values.empty()) return 0;
      std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
      back = (back << 8) | static_cast<std::uint32_t>(values[values.size() / 2]);
    }
    return e2e::contrast(ink, back);
  }

  void showTab(const std::shared_ptr<item::TabButton>& tab) {
    click(tab->get_image());
    stage->runFrames(3, FRAME_MS);
  }

  render::test::TempFolder storage;
};

TEST_F(GrimoraliaPicturesCapture, EveryTabWithAnEntryOpen) {
  auto screen = openWholeEncyclopedia();
  ASSERT_TRUE(screen);

  auto shot = keep("grimoralia-pictures-1-tips.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the tip's page";

  showTab(screen->m_tab2);
  screen->changeTowerSheet("templeOfIfritTower");
  stage->runFrames(2, FRAME_MS);
  shot = keep("grimoralia-pictures-2-tower.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the tower's page";
  expectDrawnPicture(*shot, *screen, "icons_1_templeOfIfritTower");
  // Its quote's orange reads on a dark plaque, not on the parchment.
  for (const auto& [quote, ratio] : test::textsOfColour(*shot, screen->m_spSheet, 0xFF9900))
    EXPECT_GE(ratio, 4.5) << quote;
  EXPECT_EQ(test::textsOfColour(*shot, screen->m_spSheet, 0xFF9900).size(), 1u) << "the quote";

  showTab(screen->m_tab3);
  screen->changeEnemySheet("knight");
  stage->runFrames(2, FRAME_MS);
  shot = keep("grimoralia-pictures-3-hero.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the hero's page";
  expectDrawnPicture(*shot, *screen, "icons_1_knight");
  // Its quote's orange reads on a dark plaque, not on the parchment.
  for (const auto& [quote, ratio] : test::textsOfColour(*shot, screen->m_spSheet, 0xFF9900))
    EXPECT_GE(ratio, 4.5) << quote;
  EXPECT_EQ(test::textsOfColour(*shot, screen->m_spSheet, 0xFF9900).size(), 1u) << "the quote";

  // A page longer than its window: the last ability's line, scrolled down
  // to the window's lower edge, still reads on the sheet's bare parchment.
  screen->changeEnemySheet("flagship");
  screen->m_scrollerLeft->MoveY(-100000);
  stage->runFrames(2, FRAME_MS);
  shot = keep("grimoralia-pictures-3-flagship.png");
  ASSERT_TRUE(screen->m_sheetClip);
  bool lastLine = false;
  for (int i = 0; i < screen->m_spSheet->get_numChildren() && !lastLine; ++i) {
    const auto block = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(
        screen->m_spSheet->getChildAt(i));
    if (!block) continue;
    const auto field = findText(*block, "Cannot be frightened by anything.");
    if (!field) continue;
    lastLine = true;
    EXPECT_GE(contrastInWindow(*shot, field, *screen->m_sheetClip), 4.5) << field->get_text();
  }
  EXPECT_TRUE(lastLine) << "the last ability's line";

  showTab(screen->m_tab4);
  screen->changeBuildingSheet("lighthouse");
  stage->runFrames(2, FRAME_MS);
  shot = keep("grimoralia-pictures-4-building.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the building's page";
  expectDrawnPicture(*shot, *screen, "icons_1_lighthouse");
  // The buildings' pages carry no quote in this text table; any would read.
  for (const auto& [quote, ratio] : test::textsOfColour(*shot, screen->m_spSheet, 0xFF9900))
    EXPECT_GE(ratio, 4.5) << quote;

  showTab(screen->m_tab5);
  shot = keep("grimoralia-pictures-5-spells.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the spell's page";
}

// Every tip's page: each of its texts within the sheet's window (cut by
// none of its edges), clear of the tip's picture and of the other texts,
// and the picture's scene whole, with no pale box over it.
TEST_F(GrimoraliaPicturesCapture, EveryTipPageKeepsItsTextsOnTheSheetAndOffItsPicture) {
  auto screen = openWholeEncyclopedia();
  ASSERT_TRUE(screen);
  const Rect window = probe::clipOnStage(*screen->m_spSheet);
  for (int tip = 1; tip <= 13; ++tip) {
    const std::string name = std::to_string(tip);
    SCOPED_TRACE("tip " + name);
    screen->changeTipSheet(name);
    stage->runFrames(2, FRAME_MS);
    const auto shot = keep("grimoralia-pictures-tip-" + name + ".png");
    EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet));
    // The origin pixel, the title, the separator, the picture, the texts.
    const Rect picture = probe::stageBounds(screen->m_spSheet->getChildAt(3));
    EXPECT_LT(probe::creamShare(*shot, picture), 0.05) << "a pale box over the scene";
    std::vector<Rect> texts;
    for (int i = 4; i < screen->m_spSheet->get_numChildren(); ++i) {
      const auto field =
          std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(screen->m_spSheet->getChildAt(i));
      ASSERT_TRUE(field);
      const Rect text = probe::textRect(*field);
      const std::string words = field->get_text().substr(0, 24);
      EXPECT_TRUE(probe::inside(text, window))
          << words << " " << probe::str(text) << " leaves the window " << probe::str(window);
      EXPECT_FALSE(probe::overlap(text, picture))
          << words << " " << probe::str(text) << " over the picture " << probe::str(picture);
      for (const Rect& other : texts)
        EXPECT_FALSE(probe::overlap(text, other)) << words << " " << probe::str(text);
      texts.push_back(text);
    }
    EXPECT_EQ(texts.size(), text::TextRes::getTipTexts(name).size()) << "every paragraph shown";
  }
}

// Each tab's caption, on its tab's face whether the tab is chosen or not,
// below the face's painted top edge (8 units under its picture's top, 2 on
// the chosen face).
TEST_F(GrimoraliaPicturesCapture, EveryTabCaptionStandsOnItsTab) {
  auto screen = openWholeEncyclopedia();
  ASSERT_TRUE(screen);
  int tabNumber = 0;
  for (const auto& tab : {screen->m_tab1, screen->m_tab2, screen->m_tab3, screen->m_tab4, screen->m_tab5}) {
    ++tabNumber;
    for (const int state : {item::TabButton::STATE_UP, item::TabButton::STATE_DOWN}) {
      SCOPED_TRACE("tab " + std::to_string(tabNumber) +
                   (state == item::TabButton::STATE_DOWN ? " chosen" : ""));
      tab->set_state(state);
      stage->runFrames(1, FRAME_MS);
      const auto shot = stage->capture();
      const bool chosen = state == item::TabButton::STATE_DOWN;
      const Rect face = probe::stageBounds(chosen ? tab->voFaceDown : tab->voFaceUp);
      const double edge = face.y + (chosen ? 2 : 8);
      auto& caption = *(chosen ? tab->txtFaceDown : tab->txtFaceUp);
      const Rect text = probe::textRect(caption);
      EXPECT_TRUE(probe::inside(text, face)) << probe::str(text) << " on " << probe::str(face);
      EXPECT_GE(text.y, edge + 2) << "the caption's top on the face's edge";
      const Rect above{text.x, face.y - 12, text.width, text.bottom() - face.y + 12};
      EXPECT_GE(probe::inkTop(*shot, above, static_cast<std::uint32_t>(caption.get_textFormat()->color)),
                edge + 2)
          << "the caption's letters above the face's edge";
    }
    tab->set_state(tab.get() == screen->m_currTab ? item::TabButton::STATE_DOWN : item::TabButton::STATE_UP);
  }
  keep("grimoralia-pictures-tabs.png");
}

}  // namespace
}  // namespace gui
