/*
 * Runs the mission result screen inside a started game and compares its lines, percentages, rating
 * animation and buttons with expected values. The fixture's open starts the game, fills a
 * MissionStats from a ResultCase, adds the screen and returns without waiting for it, so a test
 * has to step until STATE_READY before it reads the screen's members. From there one test lets
 * frames pass to follow the staged reveal, while the other calls the handlers directly and listens
 * to the signals. The stats are shared between the fixture and the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "gui/ScreenStatistic.h"
#include "gui/Views.h"
#include "mission/stats/MissionStats.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

std::string textOf(const std::shared_ptr<veltmark::graphic::ITextField>& field) {
  const auto text = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
  return text ? text->get_text() : std::string("<none>");
}

struct ResultCase {
  const char* name;
  int kills;
  int enemies;
  int champions;  // total; none killed
  int result;
  // Left texts of the lines, in order, and the right text of the first line.
  std::vector<std::string> captions;
  std::string firstMiddle;
  std::string firstRight;
  // In the cases below the total lies 15, 10, 8 and 0 points above the first line's percentage for
  // results 3, 2, 1 and 0: 45 of 50 is 90%, and with three marks the total is 105%.
  std::string total;
  int stopFrame;
};

class Results : public test::FrontEnd {
 protected:
  std::shared_ptr<ScreenStatistic> open(const ResultCase& c) {
    start();
    // An EXPECT, since GoogleTest's ASSERT macros need a function returning void and this one
    // returns the screen.
    EXPECT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    stats = veltmark::core::create<mission::MissionStats>(0, "day");
    stats->addEnemy(mission::MissionStats::KIND_REGULAR, c.enemies);
    for (int i = 0; i < c.kills; ++i) stats->addKilledEnemy(mission::MissionStats::KIND_REGULAR);
    stats->addEnemy(mission::MissionStats::KIND_CHAMPION, c.champions);
    stats->setGemsCounter(10);
    stats->missionResult = c.result;
    auto screen = veltmark::core::create<ScreenStatistic>(vm, nullptr, stats);
    game->addScreen(screen);
    return screen;
  }
  void TearDown() override {
    FrontEnd::TearDown();
    // The table test disposes and resets its stats per case, so there may be none left here.
    if (stats) stats->dispose();
  }
  std::shared_ptr<mission::MissionStats> stats;
};

TEST_F(Results, LinesTotalStopFramesSoundsAndButtons) {
  const ResultCase cases[] = {
      {"no champions, three marks",
       45,
       50,
       0,
       3,
       {"KILLED ENEMIES", "GEMS SAVED", "BRILLIANT BONUS", "TOTAL"},
       "45/50",
       "90% ",
       "105% ",
       54},
      {"champions, one mark",
       50,
       50,
       4,
       1,
       {"KILLED ENEMIES", "KILLED CHAMPIONS", "GEMS SAVED", "GOOD BONUS", "TOTAL"},
       "50/50",
       "100% ",
       "108% ",
       17},
      {"two marks",
       10,
       20,
       0,
       2,
       {"KILLED ENEMIES", "GEMS SAVED", "GREAT BONUS", "TOTAL"},
       "10/20",
       "50% ",
       "60% ",
       37},
      {"failed",
       5,
       50,
       3,
       0,
       {"KILLED ENEMIES", "KILLED CHAMPIONS", "GEMS SAVED", "TOTAL"},
       "5/50",
       "10% ",
       "10% ",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = open(c);
    ASSERT_TRUE(stepUntil([&] { return screen->state == app::GameScreen::STATE_READY; }));
    EXPECT_EQ(screen->m_ratingStopFrame, c.stopFrame);
    // The extra element is the XP line, which captions leaves out: four captions give five
    // elements, with TOTAL at index 3 and XP at index 4.
    ASSERT_EQ(screen->m_elems.size(), c.captions.size() + 1);
    for (std::size_t i = 0; i < c.captions.size(); ++i)
      EXPECT_EQ(textOf(screen->m_elems[i].textLeft), c.captions[i]);
    EXPECT_EQ(textOf(screen->m_elems[0].textMiddle), c.firstMiddle);
    EXPECT_EQ(textOf(screen->m_elems[0].textRight), c.firstRight);
    EXPECT_EQ(textOf(screen->m_elems[c.captions.size() - 1].textRight), c.total);
    EXPECT_EQ(textOf(screen->m_elems.back().textLeft), std::to_string(stats->getXPReward()) + " XP");
    // Nothing shows before the slide has ended; then a line every half second.
    EXPECT_EQ(screen->m_elemId, 0);
    EXPECT_FALSE(screen->m_btnOk->get_image()->get_visible());
    ASSERT_TRUE(stepUntil([&] { return screen->m_elemId == 1; }, 60));
    EXPECT_FALSE(screen->m_btnOk->get_image()->get_visible());
    ASSERT_TRUE(stepUntil([&] { return screen->m_btnOk->get_image()->get_visible(); }, 600));
    EXPECT_TRUE(screen->m_btnHelp->get_image()->get_visible());
    EXPECT_EQ(screen->m_elemId, static_cast<int>(screen->m_elems.size()));
    if (c.result == 3) {
      // The second animation keeps repeating from frame 71.
      EXPECT_TRUE(screen->m_anRatingAnimation2->get_visible());
      EXPECT_FALSE(screen->m_anRatingAnimation->get_visible());
      step(120);
      EXPECT_GE(views::currentFrame(screen->m_anRatingAnimation2), ScreenStatistic::FRAME_SUPER_REPEAT);
      EXPECT_TRUE(views::playing(screen->m_anRatingAnimation2));
    } else {
      EXPECT_EQ(views::currentFrame(screen->m_anRatingAnimation), c.stopFrame);
    }
    // open starts a new game for each case, so the old game and its stats go first. The reset
    // pointer keeps TearDown from disposing the stats twice.
    game->dispose();
    game.reset();
    stats->dispose();
    stats.reset();
  }
}

TEST_F(Results, EscapeConfirmsWithoutTheClickAndHelpOpensTheGemEntry) {
  const ResultCase c{"", 1, 2, 0, 1, {}, "", "", "", 17};
  auto screen = open(c);
  ASSERT_TRUE(stepUntil([&] { return screen->state == app::GameScreen::STATE_READY; }));
  int oks = 0;
  std::vector<std::string> opened;
  screen->signalOk.addSlot(veltmark::signal::VltSlot<app::GameScreen*>::closure([&](app::GameScreen* s) {
    EXPECT_EQ(s, screen.get());
    ++oks;
  }));
  screen->signalGrimoralia.addSlot(
      veltmark::signal::VltSlot<std::string, bool>::closure([&](std::string code, bool full) {
        opened.push_back(code);
        EXPECT_FALSE(full);
      }));
  // Drops what the start and the reveal played, so that the checks below see only sounds of the
  // three handlers.
  sounds->plays.clear();
  screen->onPressEsc();
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(sounds->plays.empty());
  screen->onClickHelp(nullptr, 0, 0, 0);
  EXPECT_EQ(opened, std::vector<std::string>{"aa12"});
  screen->onClickOk(nullptr, 0, 0, 0);
  EXPECT_EQ(oks, 2);
  EXPECT_EQ(sounds->ids(), std::vector<int>{101});
}

}  // namespace
}  // namespace gui
