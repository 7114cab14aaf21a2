// The encyclopedia's entry pictures in the running game, headless: each tab
// with an entry open, for a player who has seen the whole campaign. The
// tower, hero and building pages show their actor's drawn picture where the
// page puts it, and every page's text reads on its art. Each tab is kept as a
// picture in the build's test artifacts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "GameCapture.h"
#include "e2e/Legibility.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "gui/ScreenFit.h"
#include "gui/item/TabButton.h"
#include "hud/HudCapture.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/RenderFixtures.h"

namespace gui {
namespace {

namespace capture = hud::test::capture;

class GrimoraliaPicturesCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // The encyclopedia in full, as the campaign map opens it, for a player
  // who has finished mission 24: nothing is locked.
  std::shared_ptr<ScreenGrimoralia> openWholeEncyclopedia() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() && top()->state == app::GameScreen::STATE_READY;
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

}  // namespace
}  // namespace gui
