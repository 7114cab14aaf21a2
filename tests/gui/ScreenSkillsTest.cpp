/*
 * Drives the skills screen through a running game and compares its icons, buttons, counters and
 * texts with the profile behind it. The fixture owns one profile and walks the game from title to
 * map to skills; each test prepares rank and points, calls open(), then clicks, moves the pointer
 * or presses a key and reads the widgets back. Points written straight into the skill trees bypass
 * the screen, so the tests write them before open() or refresh the screen by hand afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "badges/Badges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenSkills.h"
#include "gui/item/WndYesNo.h"
#include "metagame/Skill.h"
#include "metagame/SkillTree.h"
#include "metagame/SkillTreeSet.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "progress/XPConverter.h"
#include "render/RenderLayerNME.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/metrics/Metric.h"

namespace gui {
namespace {

// Holds the profile and the open screen for the tests. Both pointers are shared, so a test can
// still question the screen after the game has closed it.
class Skills : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
  }
  // The base fixture is torn down first because the game was handed this profile in open(); the
  // profile is disposed only after that. The null check covers a set-up that stopped before
  // creating it.
  void TearDown() override {
    FrontEnd::TearDown();
    if (profile) profile->dispose();
  }
  // Sets the rank through the XP that belongs to it, then stops the XP animation so that none runs
  // on into the test.
  void rank(int r) {
    profile->set_xp(progress::XPConverter::getXpByRank(r));
    profile->stopXPAnimation();
  }
  // Returns the model's skill, not the icon. Calling setPoints on it changes the profile without
  // any click reaching the screen.
  std::shared_ptr<metagame::Skill> skill(int tree, int index) const {
    return profile->skillTreeSet->getSkillTree(tree)->getSkill(index);
  }
  // Reaches the screen by the game's own route: title ready, profile chosen, map shown, skills
  // requested. Each stage waits for the one before it.
  void open() {
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    game->onScreenTitleStart(profile);
    // The map can be on top while its transition still runs, so both conditions must hold before
    // the skills are requested.
    ASSERT_TRUE(stepUntil([&] { return topAs<ScreenMap>() && !game->transitionOn; }));
    game->onScreenMapScreenSkills();
    ASSERT_TRUE(stepUntil([&] {
      // Assigned on every poll: it stays null until the skills screen is on top, and the wait also
      // needs that screen to be ready.
      screen = topAs<ScreenSkills>();
      return screen && screen->state == app::GameScreen::STATE_READY;
    }));
    step();
    // Drops the sounds made on the way here, so that a test counts only its own.
    sounds->plays.clear();
  }
  // Tree 0 is orcs, 1 undead, and any other number falls through to demons. The index isn't range
  // checked.
  ScreenSkills::IconPtr icon(int tree, int index) const {
    const auto& list = tree == 0   ? screen->m_iconsOrc
                       : tree == 1 ? screen->m_iconsUndead
                                   : screen->m_iconsDemon;
    return list[static_cast<std::size_t>(index)];
  }
  void select(int tree, int index) { click(icon(tree, index)->root); }
  static std::string text(const ScreenSkills::TextPtr& field) { return field->get_text(); }
  static int colour(const ScreenSkills::TextPtr& field) { return field->get_textFormat()->color; }
  // The cast is to a reference, so a view that isn't an animation throws instead of yielding a
  // false frame number.
  static int frame(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    return dynamic_cast<veltmark::graphic::IVltAnimation&>(*view).get_currentFrame();
  }
  static bool enabled(const app::GameScreen::TextButtonPtr& button) {
    return button->get_image()->get_enable();
  }
  static bool shown(const app::GameScreen::TextButtonPtr& button) {
    return button->get_image()->get_visible();
  }
  int count(int id) const {
    const auto ids = sounds->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }

  std::shared_ptr<progress::Profile> profile;
  std::shared_ptr<ScreenSkills> screen;
};

// Runs each row on a freshly opened screen, with the same profile reset and refilled in between.
TEST_F(Skills, TheButtonsIconsAndPanelFollowTheProfile) {
  // One profile state and what the screen must show for it. The inc, dec, next, required and
  // marker values are compared only when a skill is selected.
  struct Case {
    const char* name;
    int rank;
    std::vector<std::tuple<int, int, int>> points;  // tree, index, points
    std::pair<int, int> selected;                   // tree, index; (-1, -1) none
    bool reset, inc, dec, next;
    std::string free;
    bool freeGrey;
    std::string orcs;
    bool orcsGrey;
    std::string required;
    int marker;  // frame of the selected icon's marker; 0 when hidden
  };
  // Rank 6 gives 15 points and each orc point is worth 0.5%: five spent leave 10 free and show
  // "-2.5%", nine leave 6 and show "-4.5%". Rank 2 gives 3, so three spent leave 0 in grey. At
  // five points neither the plus button nor the next description remains. In the refused degrade,
  // skill 1 needs 3 orc points and holds one, so skill 0 can't drop from 3 to 2.
  const Case cases[] = {
      {"nothing spent", 6, {}, {-1, -1}, false, false, false, false, "15", false, "0%", true, "", 0},
      {"a locked line",
       6,
       {},
       {0, 3},
       false,
       false,
       false,
       false,
       "15",
       false,
       "0%",
       true,
       "Req. 7 orcs points\n",
       0},
      {"five points", 6, {{0, 0, 5}}, {0, 0}, true, false, true, false, "10", false, "-2.5%", false, "\n", 5},
      {"a refused degrade",
       6,
       {{0, 0, 3}, {0, 1, 1}},
       {0, 0},
       true,
       true,
       false,
       true,
       "11",
       false,
       "-2%",
       false,
       "\n",
       3},
      {"nine orc points",
       6,
       {{0, 0, 5}, {0, 1, 4}},
       {0, 1},
       true,
       true,
       true,
       true,
       "6",
       false,
       "-4.5%",
       false,
       "Req. 3 orcs points\n",
       4},
      {"no free point", 2, {{0, 0, 3}}, {0, 0}, true, false, true, true, "0", true, "-1.5%", false, "\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row's game is closed before the profile changes, so no old screen is open while
    // the trees are reset.
    if (game) game->dispose();
    game.reset();
    profile->skillTreeSet->reset();
    rank(c.rank);
    for (const auto& [tree, index, n] : c.points) skill(tree, index)->setPoints(n);
    open();
    if (c.selected.first >= 0) select(c.selected.first, c.selected.second);
    EXPECT_EQ(enabled(screen->m_btnReset), c.reset);
    EXPECT_EQ(shown(screen->m_btnIncSkill), c.selected.first >= 0);
    if (c.selected.first >= 0) {
      EXPECT_EQ(enabled(screen->m_btnIncSkill), c.inc);
      EXPECT_EQ(enabled(screen->m_btnDecSkill), c.dec);
      EXPECT_EQ(screen->m_txtNextSkillDescription->get_visible(), c.next);
      if (c.next) {
        EXPECT_EQ(text(screen->m_txtNextSkillDescription).substr(0, 6), "NEXT: ");
      }
      EXPECT_EQ(text(screen->m_txtRequiredPoints), c.required);
      EXPECT_EQ(text(screen->m_txtSkillName), skill(c.selected.first, c.selected.second)->name);
      const auto selected = icon(c.selected.first, c.selected.second);
      EXPECT_EQ(selected->progress->get_visible(), c.marker > 0);
      if (c.marker > 0) {
        EXPECT_EQ(frame(selected->progress), c.marker);
      }
      EXPECT_TRUE(screen->m_voSkillSelection->get_visible());
      EXPECT_TRUE(screen->m_voPanelGreen->get_visible());
    } else {
      EXPECT_TRUE(screen->m_voPanelGray->get_visible());
    }
    EXPECT_EQ(text(screen->m_txtFreePoints), c.free);
    // Comparing the colour test with a flag checks both directions: grey when expected, and not
    // grey otherwise.
    EXPECT_EQ(colour(screen->m_txtFreePoints) == ScreenSkills::COUNTER_DISABLED_COLOR, c.freeGrey);
    EXPECT_EQ(text(screen->m_txtOrcsBonusCounter), c.orcs);
    EXPECT_EQ(colour(screen->m_txtOrcsBonusCounter) == ScreenSkills::COUNTER_DISABLED_COLOR, c.orcsGrey);
    // Nothing spent carries no sign: "-0%" read as a loss.
    EXPECT_EQ(text(screen->m_txtUndeadBonusCounter), "0%");
    // No row spends undead points, so this counter stays grey throughout.
    EXPECT_EQ(colour(screen->m_txtUndeadBonusCounter), ScreenSkills::COUNTER_DISABLED_COLOR);
    // A locked skill shows the locked art, an open one without points its plate.
    EXPECT_TRUE(icon(2, 3)->iconDisabled->get_visible());
    EXPECT_FALSE(icon(2, 3)->icon->get_visible());
    EXPECT_EQ(icon(1, 0)->shading->get_visible(), true);
  }
}

// The skill icons carry no words: the pointer on one shows the skill's name
// under it, above every icon; off the icons the name goes.
TEST_F(Skills, ASkillUnderThePointerShowsItsNameUnderItsIcon) {
  open();
  const auto skill = icon(1, 4);
  const auto root = skill->root;
  // The bounds are taken in the icon's own space, then their centre is converted to global
  // coordinates, which is what OnMove is given.
  const auto box = root->getBounds(root.get());
  const auto centre = root->localToGlobal({box.x + box.width * 0.5, box.y + box.height * 0.5});
  screen->OnMove(centre.x, centre.y);
  const auto& name = screen->m_txtHoverName;
  ASSERT_TRUE(name);
  EXPECT_TRUE(name->get_visible());
  EXPECT_EQ(text(name), skill->skill->name);
  EXPECT_NEAR(name->get_x() + name->get_width() * 0.5, centre.x, 1) << "centred under the icon";
  EXPECT_GE(name->get_y(), centre.y) << "under it";
  // A higher child index is drawn later, hence on top.
  EXPECT_GT(screen->renderLayer->getChildIndex(name.get()), screen->renderLayer->getChildIndex(root.get()))
      << "above the icons";
  screen->OnMove(2, 2);
  EXPECT_FALSE(name->get_visible());
}

// Moves the selection from a skill to a race to nothing; each of the two steps must fire the
// deselect signal once.
TEST_F(Skills, ARaceShowsItsBonusNameAndHintAndTheTouchedBackClearsTheSelection) {
  rank(6);
  open();
  int deselected = 0;
  profile->tutorialManager->signalSkillsDeselectSkill.addSlot(
      veltmark::signal::VltSlot<>::closure([&] { ++deselected; }));
  select(0, 0);
  click(screen->m_raceUndead->spRoot);
  EXPECT_EQ(deselected, 1);
  EXPECT_FALSE(screen->m_voSkillSelection->get_visible());
  EXPECT_TRUE(screen->m_voRaceSelection->get_visible());
  EXPECT_TRUE(screen->m_voPanelBlue->get_visible());
  EXPECT_EQ(text(screen->m_txtSkillName), "LONG ARM OF DEATH");
  EXPECT_EQ(
      text(screen->m_txtSkillDescription),
      "Increases the shooting range of all towers by 0.5% per each skill point spent on Undead skills.");
  EXPECT_EQ(text(screen->m_txtRequiredPoints), "");
  EXPECT_FALSE(screen->m_txtNextSkillDescription->get_visible());
  EXPECT_FALSE(shown(screen->m_btnIncSkill));
  // Cleared so that the count of sound 101 covers the background click alone.
  sounds->plays.clear();
  clickAt(30, 30);  // the background
  EXPECT_EQ(count(101), 0);
  EXPECT_EQ(deselected, 2);
  EXPECT_FALSE(screen->m_voRaceSelection->get_visible());
  EXPECT_TRUE(screen->m_voPanelGray->get_visible());
  EXPECT_EQ(text(screen->m_txtSkillName), "");
}

// Follows two presses of the plus button into the tutorial signals, the badge metrics and the
// stored profile, then takes one point back.
TEST_F(Skills, AnAddedPointUpdatesTheMetricsTellsTheTutorialAndIsSaved) {
  rank(6);
  // Two undead points are already spent before opening. The add signal carries the total over all
  // trees, so two orc points report 3 and 4, not 1 and 2.
  skill(1, 0)->setPoints(2);
  open();
  std::vector<int> added, touched;
  profile->tutorialManager->signalSkillsTapSkillAdd.addSlot(
      veltmark::signal::VltSlot<std::int32_t>::closure([&](std::int32_t n) { added.push_back(n); }));
  profile->tutorialManager->signalSkillsTapSkill.addSlot(
      veltmark::signal::VltSlot<std::int32_t>::closure([&](std::int32_t n) { touched.push_back(n); }));
  select(0, 0);
  click(screen->m_btnIncSkill->get_image());
  click(screen->m_btnIncSkill->get_image());
  // Selecting the skill fires this once; the two presses on the plus button don't fire it again.
  EXPECT_EQ(touched, (std::vector<int>{0}));
  EXPECT_EQ(added, (std::vector<int>{3, 4}));
  const auto badges = profile->get_badges();
  EXPECT_EQ(badges->getMetric(badges::Badges::METRIC_SKILL_RANK)->get_value(), 2);
  EXPECT_EQ(badges->getMetric(badges::Badges::METRIC_ORCS_SKILL_POINTS)->get_value(), 2);
  // Loads a second profile under the path given in SetUp, so the 2 points are read from storage
  // and not from the live object. This copy is disposed separately.
  const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->skillTreeSet->getSkillTree(0)->getSkill(0)->getAddedPoints(), 2);
  saved->dispose();
  click(screen->m_btnDecSkill->get_image());
  EXPECT_EQ(skill(0, 0)->getAddedPoints(), 1);
  EXPECT_EQ(added.size(), 2u) << "taking a point back tells the tutorial nothing";
}

TEST_F(Skills, TheResetAsksFirstAndEscapeClosesTheScreenWithTheQuestion) {
  rank(6);
  skill(0, 0)->setPoints(4);
  skill(2, 0)->setPoints(2);
  open();
  select(0, 0);
  struct Case {
    const char* name;
    bool yes;
  };
  // "No" must come first: it leaves the 4 + 2 = 6 points in place, so that "yes" still has
  // something to take to 0.
  for (const Case& c : {Case{"no", false}, Case{"yes", true}}) {
    SCOPED_TRACE(c.name);
    click(screen->m_btnReset->get_image());
    ASSERT_TRUE(screen->m_wndReset);
    EXPECT_TRUE(screen->renderLayer2->get_visible());
    // A step runs after the question opens and another after the answer, before the window is
    // expected to be gone.
    step();
    click(c.yes ? screen->m_wndReset->m_btnYes->get_image() : screen->m_wndReset->m_btnNo->get_image());
    step();
    EXPECT_FALSE(screen->m_wndReset);
    EXPECT_FALSE(screen->renderLayer2->get_visible());
    EXPECT_EQ(profile->skillTreeSet->calcSkillAddedPoints(), c.yes ? 0 : 6);
  }
  EXPECT_EQ(text(screen->m_txtFreePoints), "15");
  EXPECT_FALSE(enabled(screen->m_btnReset));
  EXPECT_TRUE(screen->m_voSkillSelection->get_visible()) << "the selection stays";
  EXPECT_TRUE(icon(0, 0)->shading->get_visible());

  // The reset left the button disabled. This point is set behind the screen's back, so
  // updateButtons() has to run before the button can be clicked again.
  skill(0, 0)->setPoints(1);
  screen->updateButtons();
  click(screen->m_btnReset->get_image());
  // Kept in a local so the window can still be asked whether it was disposed once the screen has
  // closed.
  const auto question = screen->m_wndReset;
  ASSERT_TRUE(question);
  key(27);
  EXPECT_TRUE(screen->get_disposed());
  EXPECT_TRUE(question->get_disposed());
  // The point survives, so closing with Escape doesn't count as a "yes".
  EXPECT_EQ(profile->skillTreeSet->calcSkillAddedPoints(), 1);
  EXPECT_TRUE(topAs<ScreenMap>());
}

}  // namespace
}  // namespace gui
