/*
 * Drives the encyclopedia screen, chiefly as a small window over the mission, and checks its view
 * tree, pixels, tweens and sounds. The fixture's open builds a screen from a code and a
 * full-screen flag, frame advances it, and the tests read its two roots: the back one holds the
 * sheet and scroll bar, the front one the header and OK button. Both roots start at scale 0, so
 * tests that measure pixels first let the opening tween run out. The last two tests run the whole
 * game instead, polling until the wanted screen is on top, and check the sound lock and the skulls
 * given on closing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GrimoraliaFixture.h"
#include "GrimoraliaProbe.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TextButton.h"
#include "hud/HudCapture.h"
#include "media/SoundConst.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Tween.h"

namespace gui {
namespace {

using test::SOUND_CLICK;
using test::SOUND_HIDE_WINDOW;

using InGame = test::GrimoraliaScreen;

struct Window {
  const char* code;
  // Compared as shown on the screen, so these rows hold for the English texts.
  const char* header;
  const char* back;  // empty: none
  // A key into the name tables, not the words shown; null skips the title and offset checks for
  // that row.
  const char* sheetTitle;
};

TEST_F(InGame, HeaderFollowsTheCategory) {
  const auto& texts = text::TextRes::instance();
  const Window windows[] = {
      {"ca1", "NEW ENEMY!", "GrimoraliaInGameEnemyBack", "peasant"},
      {"ab0", "BASIC TOWERS", "GrimoraliaInGameBasicsBack", nullptr},
      {"ab1", "NEW UPGRADES!", "GrimoraliaInGameBasicsBack", nullptr},
      {"aa11", "BASICS!", "GrimoraliaInGameBasicsBack", "11"},
      {"ea2", "NEW SPELL!", "GrimoraliaInGameSpellBack", "terrorSpell"},
      {"fa1", "NEW ITEM!", "GrimoraliaInGameItemBack", "goldCoin"},
      {"db1", "NEW BUILDING!", "GrimoraliaInGameBuildingBack", "goldMineBuilding"},
      {"ba1", "NEW TOWERS!", "GrimoraliaInGameTowerBack", "denTower"},
      {"zz1", "", "", nullptr},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.code);
    open(w.code, false);
    ASSERT_TRUE(screen->m_spInGameRoot2);
    const auto front = childBox(screen->m_spInGameRoot2, 0);
    // The header back sits before the OK button and shifts it: with a back there are six children,
    // the back at 4 and OK at 5; without one there are five and OK is at 4. Hence OK is looked up
    // below as the last child.
    const bool withBack = *w.back != '\0';
    // Title, two curtains, bottom, [header back,] OK button.
    ASSERT_EQ(front->get_numChildren(), withBack ? 6 : 5);
    EXPECT_EQ(textOf(front->getChildAt(0)), w.header);
    if (withBack) {
      EXPECT_TRUE(shows(front->getChildAt(4), w.back));
    }
    EXPECT_EQ(front->getChildAt(front->get_numChildren() - 1), screen->m_btnOk->get_image());
    EXPECT_EQ(screen->m_btnOk->get_text(), texts.BUTTON_OK());
    const auto back = childBox(screen->m_spInGameRoot1, 0);
    ASSERT_EQ(back->get_numChildren(), 3) << "window back, sheet, scroll bar";
    EXPECT_EQ(back->getChildAt(1), screen->m_spSheet);
    if (w.sheetTitle != nullptr) {
      // As a std::string, == compares the characters; on the bare pointers it would compare
      // addresses. The checks on w.code below convert for the same reason.
      const std::string name = w.sheetTitle;
      // Keys not named here fall through to the drop names, which serves both terrorSpell and
      // goldCoin. A new row from another table needs its own branch.
      const std::string title = name == "peasant"            ? text::TextRes::getUnitName(name)
                                : name == "11"               ? text::TextRes::getTipName(name)
                                : name == "denTower"         ? text::TextRes::getTowerName(name)
                                : name == "goldMineBuilding" ? text::TextRes::getBuildingName(name)
                                                             : text::TextRes::getDropName(name);
      EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), title);
      // Everything on the sheet stands 20 higher than on the full screen.
      EXPECT_EQ(screen->m_spSheet->getChildAt(0)->get_y(), -20);
    }
    if (std::string(w.code) == "ab0") {
      // Child 0 is not a tower sheet; the three stand at 1 to 3.
      EXPECT_EQ(screen->m_spSheet->get_numChildren(), 4) << "three small tower sheets";
      EXPECT_FALSE(screen->m_scrollerLeft->enable);
    }
    if (std::string(w.code) == "zz1") {
      EXPECT_EQ(screen->m_spSheet->get_numChildren(), 0);
    }
    screen->dispose();
    screen.reset();
  }
}

// A sheet scrolled with the wheel as far as it goes stays inside its window:
// above and below the window the screen shows what it shows without the
// sheet, inside it the sheet shows. The encyclopedia's full sheet and the
// window of a building (the tavern's long sheet) over the mission.
TEST_F(InGame, ASheetScrolledByTheWheelIsCutAtItsWindow) {
  // The pointer to member lets one body test two different containers: the window scrolls its
  // sheet, the full screen its shelves.
  struct Case {
    const char* name;
    std::optional<std::string> code;
    bool full;
    ContainerPtr ScreenGrimoralia::*scrolled;
  };
  const Case cases[] = {
      {"a building's window", std::string("dc1"), false, &ScreenGrimoralia::m_spSheet},
      {"full screen, the towers' shelves", std::string("denTower"), true, &ScreenGrimoralia::m_spScroll}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (screen) screen->dispose();
    open(c.code, c.full);
    // Lets the opening tween finish, since corners taken while the roots are still scaled would
    // not match the later captures.
    for (int i = 0; i < 60; ++i) frame();
    const ContainerPtr sheet = (*screen).*c.scrolled;
    ASSERT_TRUE(sheet && sheet->clipRect);
    // The clip rectangle is in the parent's space, so it stays put while the sheet's y changes.
    // Converting it through the sheet itself would make the window appear to move with the
    // scrolling.
    auto* parent = sheet->get_parent();
    const platform::display::Point topLeft = parent->localToGlobal({sheet->clipRect->x, sheet->clipRect->y});
    const platform::display::Point bottomRight =
        parent->localToGlobal({sheet->clipRect->right(), sheet->clipRect->bottom()});

    // The reference picture: the same screen with just the sheet hidden, so a pixel that differs
    // later between left and right comes from the sheet.
    sheet->set_visible(false);
    frame();
    const auto bare = stage->capture();
    sheet->set_visible(true);
    const double restY = sheet->get_y();
    // Over the sheet's own pictures, where the wheel finds it.
    const platform::display::Point over = centre(sheet);
    // OnWheel receives a distance and no position, so the pointer has to be placed before the
    // first turn.
    pointer->x = over.x;
    pointer->y = over.y;
    ASSERT_TRUE(sheet->hitTest(over.x, over.y));
    for (int i = 0; i < 40; ++i) {
      screen->OnWheel(-3);
      frame();
    }
    // Scrolling up lowers y. Without this proof of movement an unscrolled sheet would pass the
    // check for pixels outside the window.
    ASSERT_LT(sheet->get_y(), restY - 10) << "the wheel scrolled the sheet up";
    const auto scrolled = stage->capture();
    const std::string file = std::string("grimoralia/scrolled_") + (c.full ? "full" : "window") + ".png";
    const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / file;
    std::filesystem::create_directories(artifact.parent_path());
    // Saved before the pixel counts are judged, so the picture is there to look at when they fail.
    EXPECT_TRUE(scrolled->savePng(artifact.string()));

    // The columns of the sheet's text, clear of the scroll bar at the right.
    const int left = static_cast<int>(std::ceil(topLeft.x)) + 10;
    // The scroll bar may move with the wheel and differ from the reference too; the 40 pixels keep
    // it out of the count.
    const int right = static_cast<int>(std::floor(bottomRight.x)) - 40;
    // Top rounds down and bottom rounds up, so partly covered edge rows count as inside. A window
    // from 60.4 to 300.2 becomes rows 60 to 300, with bottom 301 excluded.
    const int top = static_cast<int>(std::floor(topLeft.y));
    const int bottom = static_cast<int>(std::ceil(bottomRight.y));
    int outside = 0, inside = 0;
    for (int y = 0; y < bare->height(); ++y) {
      for (int x = left; x < right; ++x) {
        const bool changed = bare->getPixel32(x, y) != scrolled->getPixel32(x, y);
        if (y < top || y >= bottom)
          outside += changed ? 1 : 0;
        else
          inside += changed ? 1 : 0;
      }
    }
    EXPECT_EQ(outside, 0) << "pixels of the sheet drawn over the header or past the window's edge";
    // Guards against an empty result: a sheet that drew nothing would also leave zero changed
    // pixels outside.
    EXPECT_GT(inside, 1000) << "the sheet shows inside its window";
  }
}

namespace probe = test::grimoralia_probe;

// Over the mission a window's header plate ends above its sheet: the
// sheet's title ("Peasant", a tip's name) stands below it; and a page of
// three sheets side by side shows all three whole, none cut by the window's
// text frame. (This stage draws no letters: the whole game's capture probes
// the title's ink.)
TEST_F(InGame, TheHeaderLeavesTheSheetWhole) {
  for (const char* code : {"ca1", "aa1", "aa12", "db1", "ba1", "ea2", "ab0", "ab1"}) {
    SCOPED_TRACE(code);
    if (screen) screen->dispose();
    open(std::string(code), false);
    // Stops as soon as the tween is gone; the limit of 30 keeps a tween that never ends from
    // hanging the test, and the assertion after it reports that case.
    for (int i = 0; i < 30 && screen->m_tween; ++i) frame();
    ASSERT_FALSE(screen->m_tween);
    frame();
    const auto front = childBox(screen->m_spInGameRoot2, 0);
    const ViewPtr plate = front->getChildAt(4);
    ASSERT_TRUE(shows(plate, ScreenGrimoralia::inGameHeader(code).second));
    const probe::Rect plateRect = probe::stageBounds(plate);
    // The type of child 1 tells the two layouts apart: a text field is the title of a single
    // entry, while on a page of three sheets it is a container and the cast gives null.
    const auto title =
        std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(screen->m_spSheet->getChildAt(1));
    if (title) {
      // The lines start at the top of the title's box.
      const platform::display::Point top = screen->m_spSheet->localToGlobal({title->get_x(), title->get_y()});
      EXPECT_LE(plateRect.bottom(), top.y)
          << "the plate " << probe::str(plateRect) << " over the title at " << top.y;
      // Single entries end here, so the checks below and the saved picture are for pages of three
      // sheets.
      continue;
    }
    // The three sheets, each whole on the screen and inside the sheet's clip.
    const auto shot = stage->capture();
    ASSERT_EQ(screen->m_spSheet->get_numChildren(), 4);
    const probe::Rect clip = probe::clipOnStage(*screen->m_spSheet);
    const probe::Rect stageRect{0, 0, static_cast<double>(shot->width()),
                                static_cast<double>(shot->height())};
    const auto parchment = hud::test::capture::artPaletteOf("scrgrimoralia", "GrimoraliaInGameBackSmall");
    for (int i = 1; i <= 3; ++i) {
      const auto slot = childBox(screen->m_spSheet, i);
      // Child 0 of a slot is its parchment, the measure for everything else in that slot.
      const probe::Rect page = probe::stageBounds(slot->getChildAt(0));
      // The visible left edge is the further right of clip and stage. With a clip at -5 and the
      // stage at 0, a sheet may start no further left than -1.5.
      EXPECT_GE(page.x, std::max(clip.x, stageRect.x) - 1.5) << "sheet " << i << " cut at the left";
      EXPECT_LE(page.right(), std::min(clip.right(), stageRect.right()) + 1.5)
          << "sheet " << i << " cut at the right";
      // Every plate and picture on the sheet stays on its parchment, off the
      // wooden frame about it, some 14 px wide (the texts' boxes are wider
      // than their lines: the audit measures those).
      const std::function<void(const ViewPtr&)> withinSheet = [&](const ViewPtr& view) {
        // A hidden container is skipped with all it holds.
        if (!view || !view->get_visible()) return;
        if (const auto box = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view)) {
          // Containers are not measured themselves, only the leaves in them. The recursion is why
          // the lambda is held in a std::function, which it can call by name.
          for (int c = 0; c < box->get_numChildren(); ++c) withinSheet(box->getChildAt(c));
          return;
        }
        if (std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view)) return;
        const probe::Rect drawn = probe::stageBounds(view);
        if (drawn.width <= 1 && drawn.height <= 1) return;  // an empty picture
        // Slightly less than the frame's width, leaving about 2 px of slack. On a page from 100 to
        // 300 a picture must lie within 112 to 288.
        constexpr double FRAME = 12;
        EXPECT_TRUE(drawn.x >= page.x + FRAME && drawn.right() <= page.right() - FRAME)
            << "sheet " << i << ": " << probe::str(drawn) << " over the frame of " << probe::str(page);
      };
      // Starts at 1 because the parchment covers its own frame and would fail the check.
      for (int c = 1; c < slot->get_numChildren(); ++c) withinSheet(slot->getChildAt(c));
      // Both side margins of the sheet's parchment in sight, low on the
      // sheet, clear of its texts.
      for (const double x : {page.x + 14, page.right() - 14}) {
        // A page at y 50 and 400 high is probed at 50 + 312 = 362.
        const platform::display::Point at{x, page.y + page.height * 0.78};
        EXPECT_GT(hud::test::capture::shareOfArt(*shot, hud::test::capture::boxAround(at, 5), parchment), 0.7)
            << "sheet " << i << " at " << at.x << ", " << at.y;
      }
    }
    const std::string file = std::string("grimoralia/window_") + code + ".png";
    const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / file;
    std::filesystem::create_directories(artifact.parent_path());
    EXPECT_TRUE(shot->savePng(artifact.string()));
  }
}

TEST_F(InGame, GrowsInAndShrinksAway) {
  open("ca1", false);
  // The building frame applied the tween's start.
  EXPECT_EQ(screen->m_spInGameRoot1->get_scaleX(), 0);
  EXPECT_EQ(screen->m_spInGameRoot2->get_scaleY(), 0);
  // Each root stands at the window's x plus half its width.
  const auto back = childBox(screen->m_spInGameRoot1, 0);
  // The window's left edge is the root's x plus the back's x, which must be 158. With the back at
  // -200 the root stands at 358, and scaling about the root grows the window from its middle.
  EXPECT_EQ(screen->m_spInGameRoot1->get_x(), 158 - back->get_x());
  EXPECT_EQ(screen->m_spInGameRoot1->get_y(), 0);
  EXPECT_EQ(back->get_y(), 60);

  double highest = 0;
  int frames = 0;
  // The screen drops its tween when it ends; the cap of 100 frames turns a tween that never ends
  // into a failure instead of a hang.
  while (screen->m_tween && frames < 100) {
    frame();
    ++frames;
    highest = std::max(highest, screen->m_spInGameRoot2->get_scaleX());
    if (screen->get_lifetime() < 0.5) {
      EXPECT_LT(screen->m_spInGameRoot1->get_scaleX(), 1.5);
    }
  }
  EXPECT_GT(highest, 1.0) << "an elastic overshoot";
  EXPECT_EQ(screen->m_spInGameRoot1->get_scaleX(), 1);
  EXPECT_EQ(screen->m_spInGameRoot2->get_scaleY(), 1);
  EXPECT_LE(frames, 17) << "full size 0.5 s after the start";

  int closes = 0;
  screen->signalOk.addSlot(
      veltmark::signal::VltSlot<ScreenGrimoralia*>::closure([&](ScreenGrimoralia*) { ++closes; }));
  // Goes through the button's own signal, so the wiring to the closing handler is tested as well.
  screen->m_btnOk->signalTouch.dispatch(screen->m_btnOk.get(), 0, 0, 0);
  EXPECT_EQ(sounds->ids(), (std::vector<int>{SOUND_CLICK, SOUND_HIDE_WINDOW}));
  EXPECT_TRUE(screen->m_bExit);
  frames = 0;
  // Closing must shrink steadily: each frame's scale may not exceed the one before, so an
  // overshoot like the opening's fails.
  double previous = 1;
  while (closes == 0 && frames < 100) {
    frame();
    ++frames;
    EXPECT_LE(screen->m_spInGameRoot1->get_scaleX(), previous);
    previous = screen->m_spInGameRoot1->get_scaleX();
    if (closes == 0) {
      EXPECT_TRUE(screen->m_tween) << "no close before the tween has ended";
    }
  }
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(screen->m_tween);
  EXPECT_EQ(screen->m_spInGameRoot1->get_scaleX(), 0);
  EXPECT_LE(frames, 8) << "gone 0.2 s after OK";
}

TEST_F(InGame, OkTwiceRestartsTheClosingAndEscapeClosesAtOnce) {
  open("ca1", false);
  frame();
  screen->onClickInGameOk(nullptr, 0, 0, 0);
  frame();
  frame();
  // The window must have begun to shrink, or the return to 1 below would prove nothing.
  EXPECT_LT(screen->m_spInGameRoot1->get_scaleX(), 1);
  screen->onClickInGameOk(nullptr, 0, 0, 0);
  frame();
  EXPECT_EQ(screen->m_spInGameRoot1->get_scaleX(), 1) << "the new tween starts from full size";

  // Counted from here on, so the one close is the Escape key's. No frame runs after it: the signal
  // must fire within the call, although a closing tween is under way.
  int closes = 0;
  screen->signalOk.addSlot(
      veltmark::signal::VltSlot<ScreenGrimoralia*>::closure([&](ScreenGrimoralia*) { ++closes; }));
  // Drops the sounds of the two OK calls, leaving the list to Escape alone.
  sounds->plays.clear();
  screen->onPressEsc();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(sounds->ids().empty());
}

TEST_F(InGame, LockedEntryGetsTheWindowWithoutSheet) {
  reach(0, -2);
  open("cb1", false);
  const auto front = childBox(screen->m_spInGameRoot2, 0);
  // The same header as the unlocked ca1 gets; the lock empties just the sheet.
  EXPECT_EQ(textOf(front->getChildAt(0)), "NEW ENEMY!");
  EXPECT_EQ(screen->m_spSheet->get_numChildren(), 0);
}

// --- the game application's share ---------------------------------------------

class GameAppGrimoralia : public test::GrimoraliaScreen {
 protected:
  // Returns void because gtest's ASSERT macros need it. A failure here leaves this helper, not the
  // test that called it.
  void toMap() {
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    game->onScreenTitleStart(profile);
    // Waits for the transition too, not just for the map to be on top.
    ASSERT_TRUE(stepUntil([&] { return topAs<ScreenMap>() && !game->transitionOn; }));
  }
  // Uses EXPECT since it returns a value. If the wait runs out the result can be null, so callers
  // assert it before use.
  std::shared_ptr<ScreenGrimoralia> openedGrimoralia() {
    std::shared_ptr<ScreenGrimoralia> opened;
    EXPECT_TRUE(stepUntil([&] {
      opened = topAs<ScreenGrimoralia>();
      return opened && opened->state == app::GameScreen::STATE_READY;
    }));
    return opened;
  }
  // Looks through the whole pool, not just the top screen, so messages lying under others are
  // counted.
  int messages() const {
    int count = 0;
    for (const auto& s : game->screenManager->m_screensPool)
      count += std::dynamic_pointer_cast<ScreenMessage>(s) ? 1 : 0;
    return count;
  }
};

TEST_F(GameAppGrimoralia, FromTheMapLocksTheGameplaySoundsUntilClosed) {
  toMap();
  game->onScreenMapScreenGrimoralia();
  // Holding the pointer keeps the screen alive after Escape, so its disposed flag can still be
  // read.
  const auto opened = openedGrimoralia();
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->m_full);
  EXPECT_FALSE(opened->getCode());
  EXPECT_TRUE(media::SoundConst::get_lockGamplaySounds());
  opened->onPressEsc();
  EXPECT_TRUE(opened->get_disposed());
  EXPECT_FALSE(media::SoundConst::get_lockGamplaySounds());
  EXPECT_TRUE(topAs<ScreenMap>());
  EXPECT_EQ(profile->premiumCurrency->getSkulls(), 0);
}

TEST_F(GameAppGrimoralia, ClosingTheSkullGiftWindowGivesSkullsEveryTime) {
  toMap();
  const int skulls = profile->premiumCurrency->getSkulls();
  for (int round = 1; round <= 2; ++round) {
    game->onScreenMissionGrimoralia("aa13", false);
    EXPECT_TRUE(game->m_inGameGrimoralia);
    const auto opened = openedGrimoralia();
    ASSERT_TRUE(opened);
    opened->onPressEsc();
    EXPECT_FALSE(game->m_inGameGrimoralia);
    EXPECT_FALSE(media::SoundConst::get_lockGamplaySounds());
    // Measured from the starting amount: 100 more after the first round, 200 after the second. The
    // messages are left open, so their count grows along with it.
    EXPECT_EQ(profile->premiumCurrency->getSkulls(), skulls + 100 * round);
    EXPECT_EQ(messages(), round);
  }
  // Other codes must add nothing, so the totals of the two rounds still stand: 200 skulls and two
  // messages.
  for (const char* code : {"jd71", "aa12"}) {
    game->onScreenMissionGrimoralia(code, false);
    const auto opened = openedGrimoralia();
    ASSERT_TRUE(opened);
    opened->onPressEsc();
    EXPECT_EQ(profile->premiumCurrency->getSkulls(), skulls + 200) << code;
    EXPECT_EQ(messages(), 2) << code;
  }
}

}  // namespace
}  // namespace gui
