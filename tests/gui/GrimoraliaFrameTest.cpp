/*
 * Checks the encyclopedia screen from within, reading its members and calling its handlers
 * directly instead of sending real input. Each test opens a screen through the fixture, which
 * steps it until it is ready, moves the opening sounds to `opening` and empties the recorder, so
 * later sound checks see just what the test caused. The tests then click, turn the wheel or set
 * state by hand, and compare positions, the current tab, the sheet's children and the sounds. Time
 * passes only when a test steps a frame, and nothing but the test moves the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GrimoraliaFixture.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TabButton.h"
#include "gui/item/TextButton.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using test::SOUND_CLICK;
using test::SOUND_SHOW_WINDOW;

using Frame = test::GrimoraliaScreen;

// Opening without a code in full mode selects the first tab. The numbers are exact layout
// positions, so a change to the layout data they come from has to be matched here.
TEST_F(Frame, OpensOnTheFirstTipInTheIPadGeometry) {
  open();
  EXPECT_TRUE(opening.empty()) << "no sound opens the full screen";
  for (const char* atlas : {"scrgrimoralia", "scrgrimoralia1", "interface"})
    EXPECT_TRUE(vm->getAtlasData(atlas)) << atlas << " is loaded before the screen is built";
  ASSERT_TRUE(screen->m_tab1);
  EXPECT_EQ(screen->m_currTab, screen->m_tab1.get());
  EXPECT_EQ(screen->m_tab1->get_state(), item::TabButton::STATE_DOWN);

  // On the left the bar and its scroller share one strip, from y 75 to 705. On the right they
  // differ: the bar's strip runs from 100 to 786, while the scroller's stops at 718. The two
  // right-hand rectangles therefore can't be filled from one value.
  const auto& left = *screen->left_scroll_bar_;
  EXPECT_EQ(left.image->get_x(), 670);
  EXPECT_EQ(left.image->get_y(), 93);
  const platform::display::Rectangle leftStrip{668, 75, 14, 630};
  EXPECT_EQ(left.viewRectangleGlobal, leftStrip);
  EXPECT_EQ(screen->m_scrollerLeft->viewRectangleGlobal, leftStrip);
  const auto& right = *screen->right_scroll_bar_;
  EXPECT_EQ(right.image->get_x(), 1005);
  EXPECT_EQ(right.image->get_y(), 115);
  EXPECT_EQ(right.viewRectangleGlobal, (platform::display::Rectangle{1003, 100, 14, 686}));
  // The tab's scroll record gives y and height (686), cut at the bottom
  // strip's top (718), which lies over the shelves' last 68 pixels.
  EXPECT_EQ(screen->m_scrollerRight->viewRectangleGlobal, (platform::display::Rectangle{1003, 100, 14, 618}))
      << "the shelves scroll until their last entry stands above the bottom strip";

  EXPECT_EQ(screen->m_spTabs->get_x(), 198);
  EXPECT_EQ(screen->m_spTabs->get_y(), 45);
  // The tabs stand 164 apart, measured inside their container and not on the stage.
  const std::vector<double> tabX{0, 164, 328, 492, 656};
  const ScreenGrimoralia::TabPtr tabs[] = {screen->m_tab1, screen->m_tab2, screen->m_tab3, screen->m_tab4,
                                           screen->m_tab5};
  const std::vector<std::string> captions{"BASICS", "TOWERS", "ENEMIES", "BUILDINGS", "SPELLS ITEMS"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tabs[i]->get_image()->get_x(), tabX[i]) << i;
    EXPECT_EQ(tabs[i]->get_image()->get_y(), 0) << i;
    EXPECT_EQ(tabs[i]->get_text(), captions[i]) << i;
  }
  EXPECT_EQ(screen->m_btnOk->get_image()->get_x(), 937);
  EXPECT_EQ(screen->m_btnOk->get_image()->get_y(), 16);
  ASSERT_TRUE(screen->m_anSkull);
  EXPECT_EQ(screen->m_anSkull->get_x(), 66);
  EXPECT_EQ(screen->m_anSkull->get_y(), 55);

  // Tip "1": origin marker, title, separator, picture and its four boxes.
  ASSERT_EQ(screen->m_spSheet->get_numChildren(), 8);
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getTipName("1"));
  ASSERT_TRUE(screen->m_buttons);
  EXPECT_EQ(screen->m_buttons->size(), 13u);
  EXPECT_FALSE(screen->m_scrollerLeft->enable) << "the tips tab opens on a sheet that does not scroll";
}

// One way of opening the screen and what it should then hold. `tab` counts from 1, and `decor` is
// read only when `inGame` is false, so its value in a windowed row has no effect.
struct Opening {
  std::optional<std::string> code;
  bool full;
  int tab;  // 0: none
  bool inGame;
  bool decor;
};

TEST_F(Frame, OpensByItsEntryAndMode) {
  // The window without tabs needs both an entry's code and full = false. With full = false but no
  // code, the tabs stay and just the decor goes. An unknown code in full mode still builds the
  // tabs but selects none.
  const Opening cases[] = {
      {std::nullopt, true, 1, false, true},  {"peasant", true, 3, false, true},
      {"aa12", false, 0, true, false},       {std::nullopt, false, 1, false, false},
      {"noSuchEntry", true, 0, false, true},
  };
  for (const Opening& c : cases) {
    SCOPED_TRACE(c.code.value_or("<none>") + (c.full ? " full" : ""));
    open(c.code, c.full);
    const ScreenGrimoralia::TabPtr tabs[] = {screen->m_tab1, screen->m_tab2, screen->m_tab3, screen->m_tab4,
                                             screen->m_tab5};
    if (c.tab == 0) {
      EXPECT_EQ(screen->m_currTab, nullptr);
    } else {
      EXPECT_EQ(screen->m_currTab, tabs[c.tab - 1].get());
    }
    EXPECT_EQ(screen->m_spInGameRoot1 != nullptr, c.inGame);
    EXPECT_EQ(screen->m_tab1 != nullptr, !c.inGame) << "no tabs in the window";
    EXPECT_EQ(screen->m_anSkull != nullptr, !c.inGame);
    EXPECT_EQ(screen->m_spScroll != nullptr, !c.inGame) << "no shelves in the window";
    // The sound follows the mode alone: both rows that aren't full play it, whether or not they
    // have tabs.
    EXPECT_EQ(opening, c.full ? std::vector<int>{} : std::vector<int>{SOUND_SHOW_WINDOW});
    // Without decor the layer holds 5 children; the two pictures and the stripe make it 8.
    if (!c.inGame) {
      // Strip, [two decor pictures, stripe,] tabs, foreground, close, skull.
      EXPECT_EQ(screen->renderLayer2->get_numChildren(), c.decor ? 8 : 5);
    }
    if (c.code == "peasant") {
      EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getUnitName("peasant"));
      EXPECT_EQ(screen->m_buttons->size(), 43u);
    }
    if (c.code == "noSuchEntry") {
      EXPECT_EQ(screen->m_spSheet->get_numChildren(), 0) << "an unknown name opens no sheet";
      EXPECT_FALSE(screen->m_buttons);
    }
    // open() overwrites `screen`, and TearDown disposes just the last one, so each pass has to
    // dispose its own.
    screen->dispose();
    screen.reset();
  }
}

TEST_F(Frame, TabClicksSwitchAndSound) {
  open();
  screen->m_tab2->onClick(screen->m_tab2->get_image().get(), 0, 0, 0);
  EXPECT_EQ(sounds->ids(), std::vector<int>{SOUND_CLICK});
  EXPECT_EQ(screen->m_tab1->get_state(), item::TabButton::STATE_UP);
  EXPECT_EQ(screen->m_tab2->get_state(), item::TabButton::STATE_DOWN);
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getTowerName("denTower"));
  EXPECT_EQ(screen->m_buttons->size(), 27u);
  EXPECT_TRUE(screen->m_scrollerLeft->enable);

  // Holding the old title keeps it alive, so a rebuilt sheet could not reuse its address and pass
  // the comparison by chance.
  const auto sheetBefore = screen->m_spSheet->getChildAt(1);
  sounds->plays.clear();
  screen->m_tab2->onClick(screen->m_tab2->get_image().get(), 0, 0, 0);
  EXPECT_EQ(sounds->ids(), std::vector<int>{SOUND_CLICK});
  EXPECT_EQ(screen->m_spSheet->getChildAt(1), sheetBefore) << "the open tab is not rebuilt";

  // The first tab comes last, which also shows that a tab left earlier can be opened again.
  const std::pair<ScreenGrimoralia::TabPtr, std::string> others[] = {
      {screen->m_tab3, text::TextRes::getUnitName("peasant")},
      {screen->m_tab4, text::TextRes::getBuildingName("goldMineBuilding")},
      {screen->m_tab5, text::TextRes::getDropName("terrorSpell")},
      {screen->m_tab1, text::TextRes::getTipName("1")}};
  for (const auto& [tab, title] : others) {
    tab->onClick(tab->get_image().get(), 0, 0, 0);
    EXPECT_EQ(screen->m_currTab, tab.get());
    EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), title);
  }
}

TEST_F(Frame, WheelScrollsTheSideUnderThePointer) {
  open("peasant");
  // A sheet taller than its window.
  auto tall = vm->createBitmap("EmptyPixel");
  tall->set_y(2000);
  screen->m_spSheet->addChild(tall);
  // The scroller is given the sheet again only after the low pixel is in it, so it receives the
  // sheet at its new height.
  screen->m_scrollerLeft->set_viewObject(screen->m_spSheet);
  const double sheetY = screen->m_spSheet->get_y();
  const double shelvesY = screen->m_spScroll->get_y();

  // Over the tabs, before either side has moved up under them.
  pointer->x = 760;
  pointer->y = 50;
  vm->signalWheel.dispatch(-1);
  EXPECT_EQ(screen->m_spScroll->get_y(), shelvesY) << "nothing moves over the tabs";
  EXPECT_EQ(screen->m_spSheet->get_y(), sheetY);

  pointer->x = 300;
  pointer->y = 400;
  vm->signalWheel.dispatch(-1);
  EXPECT_EQ(screen->m_spSheet->get_y(), sheetY - 40);
  // One wheel step moves a side by 40 pixels, and the steps multiply: -1 gives 40 up, then -2
  // gives 80 more, 120 in all.
  vm->signalWheel.dispatch(-2);
  EXPECT_EQ(screen->m_spSheet->get_y(), sheetY - 120);
  EXPECT_EQ(screen->m_spScroll->get_y(), shelvesY);

  pointer->x = 850;
  pointer->y = 400;
  vm->signalWheel.dispatch(-1);
  EXPECT_EQ(screen->m_spScroll->get_y(), shelvesY - 40);
  EXPECT_EQ(screen->m_spSheet->get_y(), sheetY - 120);
}

// A release counts as the end of a drag only if the scroller is panning and the press is old
// enough. The limit lies between 0.2, still a click while panning, and 0.31, already a drag.
TEST_F(Frame, ReleaseIsAClickUnlessLateDuringADrag) {
  open("peasant");
  frame();
  frame();
  struct Case {
    double after;
    bool panning;
    bool dragEnd;
  };
  const Case cases[] = {{0.2, true, false},   {0.2, false, false}, {0.31, true, true},
                        {0.31, false, false}, {0.5, true, true},   {0.5, false, false}};
  for (const Case& c : cases) {
    // The press is dated back from the current lifetime, which gives the wanted age without
    // stepping frames.
    screen->m_downTime = screen->get_lifetime() - c.after;
    screen->m_scrollerRight->set_panning(c.panning);
    EXPECT_EQ(screen->checkPanningVsFastClick(), c.dragEnd) << c.after << (c.panning ? " panning" : "");
  }
  screen->m_scrollerRight->set_panning(false);
}

TEST_F(Frame, SkullPlaysOnceAndIsNotRestarted) {
  open();
  // Until the skull's own frames are drawn, any animation of several frames
  // stands in for it.
  if (views::totalFrames(screen->m_anSkull) < 3) {
    views::removeFromParent(screen->m_anSkull);
    screen->m_anSkull = vm->createAnimation("WaitWnd");
    views::stop(screen->m_anSkull);
    screen->renderLayer2->addChild(screen->m_anSkull);
  }
  ASSERT_TRUE(views::anim(screen->m_anSkull)) << "the skull is an animation";
  EXPECT_FALSE(views::playing(screen->m_anSkull));
  screen->onSkullClick(screen->m_anSkull.get(), 0, 0, 0);
  EXPECT_EQ(sounds->ids(), std::vector<int>{SOUND_CLICK});
  EXPECT_TRUE(views::playing(screen->m_anSkull));
  // The click itself moves the skull to its second frame, before any time has passed.
  EXPECT_EQ(views::currentFrame(screen->m_anSkull), 2);
  frame();
  const int playedTo = views::currentFrame(screen->m_anSkull);
  screen->onSkullClick(screen->m_anSkull.get(), 0, 0, 0);
  EXPECT_EQ(views::currentFrame(screen->m_anSkull), playedTo) << "a click while it plays only sounds";
  EXPECT_EQ(sounds->ids(), (std::vector<int>{SOUND_CLICK, SOUND_CLICK}));
  // The cap of 200 frames makes an animation that never ends fail the test instead of hanging it.
  // A finished skull rests on frame 1.
  for (int i = 0; i < 200 && views::playing(screen->m_anSkull); ++i) frame();
  EXPECT_FALSE(views::playing(screen->m_anSkull));
  EXPECT_EQ(views::currentFrame(screen->m_anSkull), 1);
}

// Both ways of closing send signalOk with the screen as its argument, but only the button makes a
// sound. Escape leaves the screen usable, so the button can ask a second time.
TEST_F(Frame, EscapeAndCloseButtonAskToClose) {
  open();
  int closes = 0;
  screen->signalOk.addSlot(veltmark::signal::VltSlot<ScreenGrimoralia*>::closure([&](ScreenGrimoralia* s) {
    EXPECT_EQ(s, screen.get());
    ++closes;
  }));
  screen->onPressEsc();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(sounds->ids().empty());
  screen->m_btnOk->signalTouch.dispatch(screen->m_btnOk.get(), 0, 0, 0);
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(sounds->ids(), std::vector<int>{SOUND_CLICK});
}

TEST_F(Frame, DisposedScreenLeavesTheWheel) {
  open("peasant");
  EXPECT_TRUE(vm->signalWheel.hasSlot(screen.get(), &ScreenGrimoralia::OnWheel));
  screen->dispose();
  EXPECT_FALSE(vm->signalWheel.hasSlot(screen.get(), &ScreenGrimoralia::OnWheel));
  // This point lies over the sheet, where a screen still listening would try to scroll through the
  // left scroller, which is gone by now. The screen pointer is kept, so TearDown disposes it once
  // more and dispose() has to bear a second call.
  pointer->x = 300;
  pointer->y = 400;
  vm->signalWheel.dispatch(1);
  EXPECT_FALSE(screen->m_scrollerLeft);
}

}  // namespace
}  // namespace gui
