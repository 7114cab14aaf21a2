// The encyclopedia in the running game, headless, as a player meets it: in
// full from the campaign map of a player who has seen the whole campaign
// (every tab, a shelf click, the wheel and a drag), the same for a new
// player (locked entries), and the windows that level 1 opens over its
// mission and the results screen's help. Each point is kept as a picture in
// the build's test artifacts and probed at known places.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "app/base/IDeviceControl.h"
#include "autoplay/Players.h"
#include "e2e/CampaignCodes.h"
#include "e2e/Legibility.h"
#include "gui/FlagElem.h"
#include "gui/GameCapture.h"
#include "gui/GrimoraliaProbe.h"
#include "gui/ProfileButton.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TabButton.h"
#include "gui/item/TextButton.h"
#include "hud/HudCapture.h"
#include "metagame/MissionRestrictions.h"
#include "mission/controller/MissionApp.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/IVisualManager.h"
#include "render/RenderFixtures.h"
#include "render/VltViewMangerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/signal/VltSlot.h"

namespace gui {
namespace {

constexpr int KEY_SPACE = 32;

namespace probe = test::grimoralia_probe;

using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

struct Rgb {
  int r, g, b;
};

// The colours of the catalogue's pictures that the probes look for.
constexpr Rgb TOWERS_BACK{0x3A, 0x30, 0x40};
constexpr Rgb STAT_BACK{0x4A, 0x2A, 0x2A};

int brightness(std::uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

Rgb rgb(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

ContainerPtr box(const ViewPtr& view) {
  return std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view);
}

std::string textOf(const ViewPtr& view) {
  const auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view);
  return field ? field->get_text() : std::string();
}

class GrimoraliaWholeGame : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // Title, first slot (a new game), the map.
  std::shared_ptr<ScreenMap> openMap() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto title = topAs<ScreenTitle>();
    if (!title) return nullptr;
    stage->injectKey(false, KEY_SPACE);
    stage->runFrames(1, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
    click(title->m_btnStart->get_image());
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
    click(title->m_profilesButtons[0]->btnWnd);
    EXPECT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
    return topAs<ScreenMap>();
  }

  std::shared_ptr<ScreenGrimoralia> openFromMap(const std::shared_ptr<ScreenMap>& map) {
    click(map->m_btnGrimoralia->get_image());
    EXPECT_TRUE(runUntil([&] {
      auto screen = topAs<ScreenGrimoralia>();
      return screen && screen->state == app::GameScreen::STATE_READY;
    }));
    stage->runFrames(3, FRAME_MS);
    return topAs<ScreenGrimoralia>();
  }

  void clickTab(const std::shared_ptr<item::TabButton>& tab) {
    click(tab->get_image());
    stage->runFrames(3, FRAME_MS);
  }

  // The stage point inset into a view's bounds from its top left corner.
  static platform::display::Point inset(const ViewPtr& view, double dx, double dy) {
    const auto bounds = view->getBounds(view.get());
    return view->localToGlobal({bounds.x + dx, bounds.y + dy});
  }

  // The pixel at a point is near the colour (each channel within 40).
  static ::testing::AssertionResult near(const std::shared_ptr<platform::display::BitmapData>& shot,
                                         const platform::display::Point& at, Rgb want) {
    const Rgb got = rgb(shot->getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)));
    if (std::abs(got.r - want.r) <= 40 && std::abs(got.g - want.g) <= 40 && std::abs(got.b - want.b) <= 40)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << at.x << ", " << at.y << ") " << got.r << "," << got.g << "," << got.b << " not near "
           << want.r << "," << want.g << "," << want.b;
  }

  // Whether the square about a point shows mostly the colours of the
  // encyclopedia's picture `id`: a back drawn in grain, stone and a wash
  // is told by its palette, not by one colour.
  static ::testing::AssertionResult shows(const std::shared_ptr<platform::display::BitmapData>& shot,
                                          const platform::display::Point& at, const std::string& id) {
    const double share = hud::test::capture::shareOfArt(
        *shot, hud::test::capture::boxAround(at, 4), hud::test::capture::artPaletteOf("scrgrimoralia", id));
    if (share > 0.6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << at.x << ", " << at.y << ") " << share << " of " << id;
  }

  // Whether a window's header (its plate and the rail behind it) leaves the
  // tops of its sheet title's letters as they are without it: the picture
  // with the header taken away differs nowhere in them, and shows letters
  // there. The header comes back after.
  ::testing::AssertionResult titleInSight(ScreenGrimoralia& window, const platform::display::BitmapData& shot,
                                          const probe::Rect& title) {
    const auto front = box(window.m_spInGameRoot2->getChildAt(0));
    const ViewPtr rail = front->getChildAt(3), plate = front->getChildAt(4);
    rail->set_visible(false);
    plate->set_visible(false);
    stage->runFrames(1, FRAME_MS);
    const auto bare = stage->capture();
    rail->set_visible(true);
    plate->set_visible(true);
    const probe::Rect tops = probe::topThird(title);
    const auto colour = static_cast<std::uint32_t>(
        std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(window.m_spSheet->getChildAt(1))
            ->get_textFormat()
            ->color);
    const int letters = probe::ink(*bare, tops, colour);
    if (letters < 20) return ::testing::AssertionFailure() << "no letters in " << probe::str(tops);
    int covered = 0;
    for (int y = static_cast<int>(tops.y); y < static_cast<int>(tops.bottom()); ++y)
      for (int x = static_cast<int>(tops.x); x < static_cast<int>(tops.right()); ++x)
        covered += shot.getPixel32(x, y) != bare->getPixel32(x, y) ? 1 : 0;
    if (covered == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << covered << " pixels of " << probe::str(tops) << " under the header";
  }

  render::test::TempFolder storage;
};

TEST_F(GrimoraliaWholeGame, FromTheMapEveryTabOfTheWholeCampaign) {
  auto map = openMap();
  ASSERT_TRUE(map);
  // A player who has finished mission 24: nothing is locked.
  game().profile->levelsStats->bestLevelIndex = 24;
  game().profile->levelsStats->bestLevelWave = 100;
  auto screen = openFromMap(map);
  ASSERT_TRUE(screen);

  // 1. The first tip and the 13 tips on their shelves.
  auto shot = keep("grimoralia-01-tips.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the tip's sheet";
  ASSERT_EQ(screen->m_spSheet->get_numChildren(), 8) << "marker, title, separator, picture, four texts";
  ASSERT_EQ(screen->m_buttons->size(), 13u);
  EXPECT_TRUE(shows(shot, inset(screen->m_spSheet->getChildAt(3), 12, 12), "BasicsTip1"))
      << "the tip's picture";
  EXPECT_TRUE(shows(shot, inset(screen->m_buttons->front().btn, 14, 14), "SpellsBack1"))
      << "the first tip's button";

  // 2. Towers.
  clickTab(screen->m_tab2);
  shot = keep("grimoralia-02-towers.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the tower's sheet";
  EXPECT_EQ(screen->m_buttons->size(), 27u);
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getTowerName("denTower"));
  auto stats = box(screen->m_spSheet->getChildAt(5));
  ASSERT_EQ(stats->get_numChildren(), 5) << "three rows, the quote's plaque and the quote";
  for (int row = 0; row < 3; ++row)
    EXPECT_TRUE(near(shot, inset(box(stats->getChildAt(row))->getChildAt(0), 30, 4), STAT_BACK)) << row;
  EXPECT_FALSE(textOf(stats->getChildAt(4)).empty()) << "the quote";
  auto orcs = box(box(screen->m_spScroll->getChildAt(1))->getChildAt(0));
  EXPECT_TRUE(near(shot, inset(orcs->getChildAt(0), 20, 20), TOWERS_BACK)) << "the orcs' shelf";

  // Enemies.
  clickTab(screen->m_tab3);
  shot = keep("grimoralia-03-enemies.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the enemy's sheet";
  EXPECT_EQ(screen->m_buttons->size(), 43u);
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getUnitName("peasant"));
  stats = box(screen->m_spSheet->getChildAt(5));
  EXPECT_EQ(textOf(box(stats->getChildAt(1))->getChildAt(2)), text::TextRes::getSpeedText(1.5));
  EXPECT_TRUE(near(shot, inset(box(stats->getChildAt(0))->getChildAt(0), 30, 4), STAT_BACK)) << "health";
  const auto peasant = screen->m_buttons->front().btn;
  EXPECT_TRUE(shows(shot, inset(peasant, 14, 14), "EnemyBackSetting1")) << "the peasant's button";
  EXPECT_EQ(box(screen->m_spScroll->getChildAt(1))->get_numChildren(), 3)
      << "three groups under their headers";

  // 3. A wheel step over the shelves moves them.
  const double shelvesY = screen->m_spScroll->get_y();
  stage->injectMouseMove(850, 500);
  stage->runFrames(1, FRAME_MS);
  stage->injectWheel(850, 500, -1);
  stage->runFrames(2, FRAME_MS);
  EXPECT_EQ(screen->m_spScroll->get_y(), shelvesY - 40);
  shot = keep("grimoralia-04-enemies-wheel.png");
  EXPECT_TRUE(shows(shot, inset(peasant, 14, 14), "EnemyBackSetting1")) << "the button moved with its shelf";

  // Buildings: the tavern clicked on its shelf.
  clickTab(screen->m_tab4);
  const ButtonElem* tavern = nullptr;
  for (const auto& elem : *screen->m_buttons)
    if (elem.name == "tavern") tavern = &elem;
  ASSERT_TRUE(tavern);
  click(tavern->btn);
  stage->runFrames(3, FRAME_MS);
  shot = keep("grimoralia-05-tavern.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the building's sheet";
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getBuildingName("tavern"));
  ASSERT_EQ(screen->m_spSheet->get_numChildren(), 9)
      << "normal block, its abilities, seized block, its abilities";
  const auto normalAbilities = box(screen->m_spSheet->getChildAt(6));
  const auto seizedAbilities = box(screen->m_spSheet->getChildAt(8));
  EXPECT_EQ(normalAbilities->get_numChildren() + seizedAbilities->get_numChildren(), 4);
  int priced = 0;
  for (const auto& column : {normalAbilities, seizedAbilities})
    for (int i = 0; i < column->get_numChildren(); ++i)
      priced += box(column->getChildAt(i))->get_numChildren() == 8;
  EXPECT_EQ(priced, 2) << "two rows with a price";
  EXPECT_TRUE(
      shows(shot, inset(box(normalAbilities->getChildAt(0))->getChildAt(0), 40, 12), "abLightRedBack"));

  // A drag on the sheet's scroll strip scrolls it, as a thumb: down the
  // strip, the sheet goes up.
  const double sheetY = screen->m_spSheet->get_y();
  stage->injectMouseMove(675, 200);
  stage->injectMouseButton(true, 0, 675, 200);
  stage->runFrames(1, FRAME_MS);
  for (int i = 1; i <= 10; ++i) {
    stage->injectMouseMove(675, 200 + 20 * i);
    stage->runFrames(1, FRAME_MS);
  }
  stage->injectMouseButton(false, 0, 675, 400);
  stage->runFrames(10, FRAME_MS);
  EXPECT_LT(screen->m_spSheet->get_y(), sheetY) << "the sheet follows the drag";
  keep("grimoralia-06-tavern-dragged.png");

  // Spells and items.
  clickTab(screen->m_tab5);
  shot = keep("grimoralia-07-spells.png");
  EXPECT_TRUE(e2e::legible(*shot, screen->m_spSheet)) << "the spell's sheet";
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getDropName("terrorSpell"));
  EXPECT_EQ(screen->m_buttons->size(), 8u);
  EXPECT_TRUE(shows(shot, inset((*screen->m_buttons)[1].btn, 14, 14), "SpellsBack1")) << "terror's button";
  EXPECT_TRUE(shows(shot, inset((*screen->m_buttons)[2].btn, 14, 14), "BuildingsBack1"))
      << "the first item's button";

  click(screen->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() != nullptr; }));
  EXPECT_TRUE(screen->get_disposed());
}

TEST_F(GrimoraliaWholeGame, ANewPlayerFindsEntriesLocked) {
  auto map = openMap();
  ASSERT_TRUE(map);
  auto screen = openFromMap(map);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->m_currTab, screen->m_tab1.get()) << "the tips open";
  for (const auto& elem : *screen->m_buttons) EXPECT_TRUE(elem.btn->get_enable()) << "tips are never locked";
  keep("grimoralia-08-new-tips.png");
  clickTab(screen->m_tab2);
  keep("grimoralia-09-new-towers.png");
  int locked = 0;
  for (const auto& elem : *screen->m_buttons) locked += elem.btn->get_enable() ? 0 : 1;
  EXPECT_GT(locked, 0);
  clickTab(screen->m_tab3);
  keep("grimoralia-10-new-enemies.png");
  locked = 0;
  for (const auto& elem : *screen->m_buttons) locked += elem.btn->get_enable() ? 0 : 1;
  EXPECT_EQ(locked, 43) << "no enemy has come yet";
  for (const auto& elem : *screen->m_buttons)
    EXPECT_EQ(elem.btn->get_state(), veltmark::gui::VltButton::STATE_DISABLED)
        << "the question mark of " << elem.name;
  clickTab(screen->m_tab4);
  keep("grimoralia-10b-new-buildings.png");
  locked = 0;
  for (const auto& elem : *screen->m_buttons) locked += elem.btn->get_enable() ? 0 : 1;
  EXPECT_GT(locked, 0) << "buildings to come";
  // A locked entry's button leaves the sheet as it was.
  const auto sheetTitle = screen->m_spSheet->getChildAt(1);
  click(screen->m_buttons->front().btn);
  stage->runFrames(2, FRAME_MS);
  EXPECT_EQ(screen->m_spSheet->getChildAt(1), sheetTitle);
}

TEST_F(GrimoraliaWholeGame, LevelOneOpensItsWindowsOverTheMission) {
  auto map = openMap();
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);
  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  click(map->m_btnStartDay->get_image());

  const auto window = [&](const std::string& code) -> std::shared_ptr<ScreenGrimoralia> {
    std::shared_ptr<ScreenGrimoralia> screen;
    EXPECT_TRUE(runUntil(
        [&] {
          screen = topAs<ScreenGrimoralia>();
          return screen && screen->state == app::GameScreen::STATE_READY;
        },
        900))
        << code;
    if (screen) {
      EXPECT_EQ(screen->getCode(), code);
    }
    return screen;
  };

  auto basics = window("aa1");
  ASSERT_TRUE(basics);
  auto front = box(basics->m_spInGameRoot2->getChildAt(0));
  EXPECT_EQ(textOf(front->getChildAt(0)), "BASICS!");
  stage->runFrames(20, FRAME_MS);
  const auto dimmed = keep("grimoralia-11-window-aa1.png");
  EXPECT_TRUE(e2e::legible(*dimmed, basics->m_spInGameRoot1)) << "the window's sheet";
  EXPECT_EQ(basics->m_spSheet->get_numChildren(), 8) << "tip 1";
  // The tip's name stands below the header's plate, none of it under it.
  const auto tipTitle =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(basics->m_spSheet->getChildAt(1));
  ASSERT_TRUE(tipTitle);
  EXPECT_EQ(tipTitle->get_text(), text::TextRes::getTipName("1"));
  const probe::Rect plate = probe::stageBounds(front->getChildAt(4));
  const probe::Rect tipName = probe::textRect(*tipTitle);
  EXPECT_LE(plate.bottom(), tipName.y)
      << "the plate " << probe::str(plate) << " over the tip's name " << probe::str(tipName);
  EXPECT_TRUE(titleInSight(*basics, *dimmed, tipName)) << "the tip's name";
  EXPECT_TRUE(shows(dimmed, inset(basics->m_spSheet->getChildAt(3), 12, 12), "BasicsTip1"))
      << "tip 1's picture";
  click(basics->m_btnOk->get_image());
  EXPECT_TRUE(runUntil([&] { return basics->get_disposed(); }, 8));

  auto towers = window("ab0");
  ASSERT_TRUE(towers);
  front = box(towers->m_spInGameRoot2->getChildAt(0));
  EXPECT_EQ(textOf(front->getChildAt(0)), "BASIC TOWERS");
  EXPECT_EQ(towers->m_spSheet->get_numChildren(), 4) << "three small tower sheets";
  stage->runFrames(17, FRAME_MS);
  EXPECT_EQ(towers->m_spInGameRoot1->get_scaleX(), 1) << "full size after 0.5 s";
  const auto three = keep("grimoralia-12-window-ab0.png");
  // The three sheets are seen whole: the window's text frame cuts none of
  // them, and the screen's edges neither.
  ASSERT_TRUE(towers->m_spSheet->clipRect);
  const probe::Rect frameRect = probe::clipOnStage(*towers->m_spSheet);
  const auto parchment = hud::test::capture::artPaletteOf("scrgrimoralia", "GrimoraliaInGameBackSmall");
  for (int i = 1; i <= 3; ++i) {
    const auto back = box(towers->m_spSheet->getChildAt(i))->getChildAt(0);
    const probe::Rect page = probe::stageBounds(back);
    EXPECT_GE(page.x, std::max(frameRect.x, 0.0) - 1.5) << "small sheet " << i << " cut at the left";
    EXPECT_LE(page.right(), std::min(frameRect.right(), static_cast<double>(three->width())) + 1.5)
        << "small sheet " << i << " cut at the right";
    // Low on the sheet, clear of the header's rim and of the texts, at both
    // of its sides.
    for (const double x : {page.x + 14, page.right() - 14}) {
      const platform::display::Point at{x, page.y + page.height * 0.78};
      EXPECT_GT(hud::test::capture::shareOfArt(*three, hud::test::capture::boxAround(at, 6), parchment), 0.8)
          << "small sheet " << i << " at " << at.x << ", " << at.y;
    }
  }
  click(towers->m_btnOk->get_image());
  EXPECT_TRUE(runUntil([&] { return towers->get_disposed(); }, 8));
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMission>() != nullptr; }, 60));
  // Under the windows the mission was dimmed to 40 % of its light.
  const auto plain = keep("grimoralia-13-mission.png");
  for (const platform::display::Point at :
       {platform::display::Point{20, 300}, platform::display::Point{20, 500}}) {
    const int under = brightness(dimmed->getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)));
    const int open = brightness(plain->getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)));
    EXPECT_GT(open, 30) << at.x << "," << at.y;
    EXPECT_NEAR(under, open * 0.4, 12) << at.x << "," << at.y;
  }

  // The news of an enemy: its name below the header's plate, in sight.
  auto mission = topAs<ScreenMission>();
  game().profile->levelsStats->bestLevelWave = 100;
  mission->showWindow("ca1");
  auto enemy = window("ca1");
  ASSERT_TRUE(enemy);
  stage->runFrames(20, FRAME_MS);
  const auto enemyShot = keep("grimoralia-13b-window-ca1.png");
  const auto enemyName =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(enemy->m_spSheet->getChildAt(1));
  ASSERT_TRUE(enemyName);
  EXPECT_EQ(enemyName->get_text(), text::TextRes::getUnitName("peasant"));
  const probe::Rect enemyPlate =
      probe::stageBounds(box(enemy->m_spInGameRoot2->getChildAt(0))->getChildAt(4));
  const probe::Rect nameRect = probe::textRect(*enemyName);
  EXPECT_LE(enemyPlate.bottom(), nameRect.y)
      << "the plate " << probe::str(enemyPlate) << " over the name " << probe::str(nameRect);
  EXPECT_TRUE(titleInSight(*enemy, *enemyShot, nameRect)) << "the enemy's name";
  stage->injectKey(false, 27);
  ASSERT_TRUE(runUntil([&] { return enemy->get_disposed(); }, 3));
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMission>() != nullptr; }, 60));

  ASSERT_TRUE(mission->processCommand("win", "3"));
  ASSERT_TRUE(runUntil(
      [&] {
        auto results = topAs<ScreenStatistic>();
        return results && results->m_btnHelp && results->m_btnHelp->get_image()->get_visible();
      },
      900));
  auto results = topAs<ScreenStatistic>();
  stage->runFrames(5, FRAME_MS);
  click(results->m_btnHelp->get_image());
  auto help = window("aa12");
  ASSERT_TRUE(help);
  stage->runFrames(20, FRAME_MS);
  const auto helpShot = keep("grimoralia-14-window-aa12.png");
  EXPECT_TRUE(e2e::legible(*helpShot, help->m_spInGameRoot1)) << "the help window's sheet";
  EXPECT_EQ(textOf(box(help->m_spInGameRoot2->getChildAt(0))->getChildAt(0)), "BASICS!");
  EXPECT_TRUE(shows(helpShot, inset(help->m_spSheet->getChildAt(3), 12, 12), "BasicsTip12"))
      << "tip 12's picture";
  // Every line of the ratings, the last too, inside the window's text frame
  // and above its bottom rail, clear of the picture.
  const probe::Rect helpFrame = probe::clipOnStage(*help->m_spSheet);
  const probe::Rect rail = probe::stageBounds(box(help->m_spInGameRoot2->getChildAt(0))->getChildAt(2));
  const probe::Rect tipPicture = probe::stageBounds(help->m_spSheet->getChildAt(3));
  ASSERT_EQ(help->m_spSheet->get_numChildren(), 9) << "marker, title, separator, picture, five texts";
  for (int i = 4; i < help->m_spSheet->get_numChildren(); ++i) {
    const auto field =
        std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(help->m_spSheet->getChildAt(i));
    ASSERT_TRUE(field);
    const probe::Rect line = probe::textRect(*field);
    SCOPED_TRACE(field->get_text().substr(0, 24));
    EXPECT_GE(line.x, helpFrame.x) << probe::str(line);
    EXPECT_LE(line.right(), helpFrame.right()) << probe::str(line);
    EXPECT_LE(line.bottom(), rail.y) << probe::str(line);
    EXPECT_FALSE(probe::overlap(line, tipPicture)) << probe::str(line);
  }
  stage->injectKey(false, 27);
  EXPECT_TRUE(runUntil([&] { return help->get_disposed(); }, 3));
}

using e2e::CampaignCodes;
using e2e::campaignCodes;

// What the player would see as the "unknown image" square: every picture a
// screen asked for that no loaded atlas held, named. The whole encyclopedia
// from the map (every entry of every tab), then in a mission every letter
// and every window the campaign can bring, with the skull gift's message.
TEST_F(GrimoraliaWholeGame, EveryPictureOfTheLettersWindowsAndEntriesIsInTheAtlases) {
  auto map = openMap();
  ASSERT_TRUE(map);
  auto* views = dynamic_cast<render::VltViewMangerNME*>(map->visualManger.get());
  ASSERT_TRUE(views);
  game().profile->levelsStats->bestLevelIndex = 24;
  game().profile->levelsStats->bestLevelWave = 100;
  auto screen = openFromMap(map);
  ASSERT_TRUE(screen);
  int entries = 0;
  for (const auto& tab : {screen->m_tab1, screen->m_tab2, screen->m_tab3, screen->m_tab4, screen->m_tab5}) {
    clickTab(tab);
    ASSERT_TRUE(screen->m_buttons);
    std::vector<std::string> names;
    for (const ButtonElem& elem : *screen->m_buttons) names.push_back(elem.name);
    for (const std::string& name : names) {
      screen->createSheet(name);
      stage->runFrames(1, FRAME_MS);
      ++entries;
    }
  }
  EXPECT_GT(entries, 90);
  stage->injectKey(false, 27);
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() != nullptr && settled(); }));

  // Level 1 by day.
  runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }, 60);
  stage->runFrames(2, FRAME_MS);
  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  click(map->m_btnStartDay->get_image());
  ASSERT_TRUE(runUntil(
      [&] { return topAs<ScreenMission>() != nullptr || topAs<ScreenGrimoralia>() != nullptr; }, 900));
  // Closes whatever lies over the mission until the mission is on top again.
  const auto backToMission = [&] {
    return runUntil(
        [&] {
          if (topAs<ScreenMission>() && settled()) return true;
          auto over = top();
          if (over && over->state == app::GameScreen::STATE_READY && !topAs<ScreenMission>()) {
            // A message ignores Escape while it pops up: give it time.
            if (topAs<ScreenMessage>()) stage->runFrames(20, FRAME_MS);
            stage->injectKey(false, 27);
          }
          return false;
        },
        2000);
  };
  ASSERT_TRUE(backToMission());
  auto mission = topAs<ScreenMission>();
  ASSERT_TRUE(mission);

  const CampaignCodes codes = campaignCodes(*game().profile);
  EXPECT_GT(codes.letters.size(), 40u);
  EXPECT_GT(codes.windows.size(), 70u);
  for (const std::string& code : codes.letters) mission->showLetter(code);
  for (const std::string& code : codes.windows) mission->showWindow(code);
  // The mission opens one window a frame, each over it until closed.
  while (!mission->m_windows.empty()) {
    const std::string code = mission->m_windows.front().code;
    ASSERT_TRUE(runUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60)) << code;
    ASSERT_TRUE(backToMission()) << code;
  }
  stage->runFrames(20, FRAME_MS);
  keep("grimoralia-15-every-letter.png");

  // The grand spells' button has a targeting cursor that is never shown,
  // asked for by a name that has no picture.
  std::string missing;
  for (const std::string& id : views->missingArt)
    if (id != "Unk spell cursor") missing += " " + id;
  EXPECT_EQ(missing, "") << "no atlas holds these";
}

}  // namespace
}  // namespace gui
