// The tutorial as a new player meets it in the whole game, headless: from a
// new slot on the title, "START HERE!" on the map, level 1 with its build
// markers, "BUILD HERE!", "CLICK HERE" by the first letter, "START BATTLE!",
// the meteor's "NEW SPELL", the end of the mission, "LEARN NEW SKILLS!" at
// rank 2 and the skills screen's panels; the panels that follow the window
// checked on a 1280 x 800 window while they show. The steps done are saved
// with the slot, and the slot started again makes none. Runs on its own user
// folder (VELTMARK_E2E_FOLDER), made afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "autoplay/Players.h"
#include "e2e/WholeGame.h"
#include "gui/FlagElem.h"
#include "gui/ProfileButton.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "hud/MissionControl.h"
#include "hud/RightPanel.h"
#include "hud/WindowManager.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/IRPIcon.h"
#include "hud/win/BuildHudWindow.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "progress/XPConverter.h"
#include "text/TextRes.h"
#include "tutorial/PanelProbe.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialMission1BuildHere.h"
#include "tutorial/steps/TutorialStep.h"
#include "tutorial/steps/TutorialView.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace gui::e2e {
namespace {

using ::tutorial::TutorialView;

// A point of the map where the pointer raises no hint.
constexpr Point OFF_THE_HUD{700, 60};
// The encyclopedia's page on picking up gems, one of the windows a mission
// opens by itself.
constexpr const char* GEM_HELP_CODE = "aa12";

class TutorialGame : public WholeGame {
 protected:
  ::tutorial::TutorialManager& tutorials() const { return *game().profile->tutorialManager; }
  std::shared_ptr<TutorialView> panel(std::int32_t id) const {
    const auto step = std::dynamic_pointer_cast<::tutorial::TutorialStep>(tutorials().getTutorial(id));
    return step ? step->get_tutorialView() : nullptr;
  }
  bool standing(std::int32_t id) const { return panel(id) && panel(id)->get_scale() == 1; }

  // A stage point of the panel's art that no text covers (its lower left
  // corner): where the panel stands.
  static Point backSpot(const TutorialView& view) {
    const auto art = view.imageTutorView->getChildAt(0);
    const auto bounds = art->getBounds(view.imageTutorView.get());
    return onStage(view.imageTutorView->localToGlobal({bounds.x + 10, bounds.y + bounds.height - 8}));
  }
  // Where the picture shows the panel's art best, in the art's own colours
  // (what the arrow points at may cover a corner).
  static ::tutorial::test::panel::Sight sight(const BitmapData& frame, const TutorialView& view) {
    return ::tutorial::test::panel::sight(frame, view, onStage);
  }
  static bool showsPanel(const BitmapData& frame, const TutorialView& view) {
    return sight(frame, view).share > 0.5;
  }
  // Whether the picture still shows the panel where it was seen.
  static bool showsPanel(const BitmapData& frame, const ::tutorial::test::panel::Sight& seen) {
    return ::tutorial::test::panel::stillShows(frame, seen);
  }
  static std::vector<std::string> texts(const TutorialView& view) {
    std::vector<std::string> found;
    for (int i = 0; i < view.imageTutorView->get_numChildren(); ++i)
      if (const auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
              view.imageTutorView->getChildAt(i)))
        found.push_back(field->get_text());
    return found;
  }

  // On a 1280 x 800 window (a stage of 1229 x 768, shown 800 / 768 times
  // larger) the panel's holder stands where its record's anchoring puts it; the picture, kept, shows the
  // panel there. The window goes back to the layout's size.
  void checkWide(std::int32_t id, const Point& holder, const std::string& fileName) {
    SCOPED_TRACE(fileName);
    stage->resizeWindow(1280, 800);
    stage->runFrames(2, FRAME_MS);
    ASSERT_TRUE(panel(id));
    EXPECT_EQ(panel(id)->image->get_x(), holder.x);
    EXPECT_EQ(panel(id)->image->get_y(), holder.y);
    const auto wide = keep(fileName);
    EXPECT_EQ(wide->width(), 1280);
    EXPECT_TRUE(showsPanel(*wide, *panel(id)));
    stage->resizeWindow(1024, 768);
    stage->runFrames(2, FRAME_MS);
    EXPECT_EQ(panel(id)->image->get_x(), 0);
  }

  // Frames until the condition holds, closing with Escape whatever opens
  // over the mission (an encyclopedia window, a message).
  bool runInMission(const std::shared_ptr<ScreenMission>& mission, const std::function<bool()>& done,
                    int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) {
      if (top() != mission && top()->state == app::GameScreen::STATE_READY && settled())
        stage->injectKey(false, KEY_ESCAPE);
      stage->runFrames(1, FRAME_MS);
    }
    return done();
  }

  // Closes whatever lies over the mission, until it is on top.
  void closeOverlays(const std::shared_ptr<ScreenMission>& mission) {
    EXPECT_TRUE(runInMission(
        mission, [&] { return top() == mission && settled(); }, 300));
  }

  std::vector<std::int32_t> savedShowed() const {
    std::ifstream in(slotFile(1), std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json map = progress::ProfileHelper::decode(data);
    return map.at("tutman").at("showed").get<std::vector<std::int32_t>>();
  }

  // From the title's menu through slot 1 to the campaign map.
  std::shared_ptr<ScreenMap> openSlot(const std::shared_ptr<ScreenTitle>& title) {
    click(title->m_btnStart);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
    click(title->m_profilesButtons[0]->btnWnd);
    return readyTop<ScreenMap>();
  }
};

TEST_F(TutorialGame, TheTenStepsFromANewSlot) {
  fs::remove_all(userFolder());
  fs::create_directories(userFolder());
  auto title = openTitle();
  ASSERT_TRUE(title);
  auto map = openSlot(title);
  ASSERT_TRUE(map);
  EXPECT_EQ(tutorials().getTutorialIds(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));

  // 1. "START HERE!" right of level 1's flag, swaying left and right.
  ASSERT_TRUE(runUntil([&] { return standing(1); }));
  std::vector<double> xs;
  for (int i = 0; i < 12; ++i) {
    stage->runFrames(1, FRAME_MS);
    xs.push_back(panel(1)->imageTutorView->get_x());
  }
  EXPECT_GE(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()), 6);
  const auto startShot = keep("e2e-tutorial-01-start-here.png");
  EXPECT_TRUE(showsPanel(*startShot, *panel(1)));
  EXPECT_TRUE(legible(*startShot, panel(1)->imageTutorView));
  EXPECT_EQ(texts(*panel(1)).front(), "START HERE!");
  EXPECT_GT(backSpot(*panel(1)).x + 10, centreOnStage(map->m_flags[0]->btnFlag->get_image()).x)
      << "right of the flag";

  // 2. Level 1 by day: the markers on their spots and "BUILD HERE!"; the
  // next wave refused.
  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  click(map->m_btnStartDay->get_image());
  ASSERT_TRUE(runUntil([&] {
    auto mission = onStack<ScreenMission>();
    return mission && mission->missionApp && settled();
  }));
  const auto mission = onStack<ScreenMission>();
  const auto controller = mission->missionApp;
  auto* hud = dynamic_cast<hud::MissionControl*>(controller->missionControl.get());
  ASSERT_TRUE(hud);
  const auto spawner = controller->mission->get_spawner();
  EXPECT_TRUE(tutorials().checkShowed(1)) << "the start of level 1 took the map's panel away";
  ASSERT_TRUE(runInMission(mission, [&] { return standing(8); }));
  const auto step8 =
      std::dynamic_pointer_cast<::tutorial::TutorialMission1BuildHere>(tutorials().getTutorial(8));
  ASSERT_TRUE(step8);
  EXPECT_EQ(step8->get_markers().size(), 3u);
  const auto& points = ::tutorial::TutorialMission1BuildHere::MARKER_POINTS;
  const double side = mission::MapView::MAP_TILE_SIDE;
  const auto world = controller->mapView->image;
  const auto markerAt = [&](const std::pair<double, double>& point) {
    return onStage(world->localToGlobal({point.first * side, point.second * side}));
  };
  EXPECT_FALSE(controller->canNextAttack()) << "the battle is locked";
  closeOverlays(mission);
  click(hud->m_attackButton);
  stage->runFrames(2, FRAME_MS);
  EXPECT_EQ(spawner->get_curWaveIndex(), -1) << "the next wave refused";
  closeOverlays(mission);
  moveAway(OFF_THE_HUD);
  const auto buildShot = keep("e2e-tutorial-02-build-here.png");
  // A marker is a see-through wash in corner brackets: the brackets show
  // its colours over any ground.
  const auto bracketShare = [&](const BitmapData& shot, const std::pair<double, double>& point) {
    const Point centre = markerAt(point);
    const double reach = side / 2 - 3;
    double best = 0;
    for (const double dx : {-reach, reach})
      for (const double dy : {-reach, reach})
        best = std::max(best, artShare(shot, shifted(centre, dx, dy), "TileMarkerBlueClass", 3));
    return best;
  };
  for (const auto& point : points) EXPECT_GT(bracketShare(*buildShot, point), 0.2) << point.first;
  const auto buildSight = sight(*buildShot, *panel(8));
  EXPECT_GT(buildSight.share, 0.5);
  EXPECT_TRUE(legible(*buildShot, panel(8)->imageTutorView));
  EXPECT_EQ(texts(*panel(8)).front(), "BUILD HERE!");
  const Point buildSpot = backSpot(*panel(8));
  EXPECT_GT(buildSpot.x, markerAt(points.front()).x) << "beside the markers";

  // 3. Three towers on the marked spots: the markers go, "START BATTLE!"
  // near the lower right; the attack makes it shrink away.
  for (const auto& [x, y] : points) {
    std::shared_ptr<veltmark::tdengine::Tower> tower;
    for (const char* kind : autoplay::SimplePlayer::FIRST_TIER) {
      if ((tower = controller->mission->buildTower(kind, static_cast<int>(x) - 1, static_cast<int>(y) - 1)))
        break;
    }
    ASSERT_TRUE(tower) << x << ", " << y;
    EXPECT_EQ(tower->x, x);
    EXPECT_EQ(tower->y, y);
  }
  ASSERT_TRUE(runInMission(mission, [&] { return tutorials().checkShowed(8) && standing(9); }));
  EXPECT_TRUE(controller->canNextAttack()) << "unlocked";
  closeOverlays(mission);
  moveAway(OFF_THE_HUD);
  const auto battleShot = keep("e2e-tutorial-03-start-battle.png");
  const auto battleSight = sight(*battleShot, *panel(9));
  EXPECT_GT(battleSight.share, 0.5);
  EXPECT_TRUE(legible(*battleShot, panel(9)->imageTutorView));
  EXPECT_EQ(texts(*panel(9)).front(), "START BATTLE!");
  const Point battleSpot = backSpot(*panel(9));
  EXPECT_GT(battleSpot.x, 512) << "near the lower right";
  EXPECT_GT(battleSpot.y, 384);
  EXPECT_FALSE(showsPanel(*battleShot, buildSight)) << "the build panel has gone";
  for (const auto& point : points) EXPECT_LT(bracketShare(*battleShot, point), 0.05) << "the marker has gone";
  checkWide(9, {102.5, 0}, "e2e-tutorial-03-start-battle-1280.png");
  closeOverlays(mission);
  click(hud->m_attackButton);
  ASSERT_TRUE(runInMission(
      mission, [&] { return spawner->get_curWaveIndex() >= 0; }, 60))
      << "the attack starts";
  const double shrinkingFrom = panel(9) ? panel(9)->get_scale() : 0;
  stage->runFrames(3, FRAME_MS);
  if (panel(9)) {
    EXPECT_LT(panel(9)->get_scale(), shrinkingFrom) << "shrinking";
  }
  ASSERT_TRUE(runInMission(
      mission, [&] { return tutorials().checkShowed(9); }, 60));
  stage->runFrames(1, FRAME_MS);
  EXPECT_FALSE(showsPanel(*stage->capture(), battleSight)) << "shrunk away";

  // The mission's first letter: "CLICK HERE" near the top left.
  autoplay::SimplePlayer player;
  const auto playUntil = [&](const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
      if (top() == mission) {
        player.play(*controller);
        if (!controller->isGameFastSpeedOn()) controller->enableFastSpeed(true);
      } else if (top()->state == app::GameScreen::STATE_READY && settled()) {
        stage->injectKey(false, KEY_ESCAPE);
      }
      stage->runFrames(1, FRAME_MS);
    }
    return done();
  };
  ASSERT_TRUE(playUntil([&] { return standing(10); }, 3000)) << "no letter";
  EXPECT_FALSE(mission->m_letters.empty());
  controller->enableFastSpeed(false);
  closeOverlays(mission);
  const auto letterShot = keep("e2e-tutorial-02-click-here.png");
  EXPECT_TRUE(showsPanel(*letterShot, *panel(10)));
  EXPECT_TRUE(legible(*letterShot, panel(10)->imageTutorView));
  EXPECT_EQ(texts(*panel(10)).front(), "CLICK HERE");
  EXPECT_LT(backSpot(*panel(10)).x, 300) << "near the top left";
  EXPECT_LT(backSpot(*panel(10)).y, 200);
  checkWide(10, {-102.5, 0}, "e2e-tutorial-02-click-here-1280.png");

  // 4. Played on at the fast speed until the meteor is available and five
  // seconds more: "NEW SPELL" right of the centre; picking the meteor hides it.
  ASSERT_TRUE(playUntil([&] { return panel(11) != nullptr; }, 20000))
      << "no meteor by wave " << spawner->get_curWaveIndex();
  EXPECT_GE(spawner->get_curWaveIndex(), 4) << "the meteor comes with wave 5";
  ASSERT_TRUE(runInMission(
      mission, [&] { return standing(11); }, 60));
  controller->enableFastSpeed(false);
  closeOverlays(mission);
  const auto spellShot = keep("e2e-tutorial-04-new-spell.png");
  const auto spellSight = sight(*spellShot, *panel(11));
  EXPECT_GT(spellSight.share, 0.5);
  EXPECT_TRUE(legible(*spellShot, panel(11)->imageTutorView)) << "the instructions read";
  const auto& gameTexts = text::TextRes::instance();
  EXPECT_EQ(texts(*panel(11)), (std::vector<std::string>{gameTexts.TUTORIAL_NEW_SPELL_METEOR_TITLE(),
                                                         gameTexts.TUTORIAL_NEW_SPELL_METEOR_INFO()}));
  EXPECT_EQ(texts(*panel(11)).front(), "NEW SPELL");
  const std::string info = texts(*panel(11)).back();
  EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 2) << "three lines";
  const Point spellSpot = backSpot(*panel(11));
  EXPECT_GT(spellSpot.x, 400) << "right of the centre";
  // Its pointer reaches out right of the board at the height of the meteor's
  // card, towards it; the instructions stand on near-black wood.
  const auto meteorCard = hud->rightPanel->getIcon("meteorSpell")->image;
  auto& spellView = *panel(11)->imageTutorView;
  const auto spellArt = spellView.getChildAt(0);
  const auto artBounds = spellArt->getBounds(&spellView);
  const Point tip = onStage(spellView.localToGlobal({artBounds.right() - 8, 0}));
  const double cardTop = onStage(meteorCard->localToGlobal({0, 0})).y;
  const double cardBottom = onStage(meteorCard->localToGlobal({0, 64})).y;
  double pointerY = -1;
  for (double y = onStage(spellView.localToGlobal({0, artBounds.y})).y;
       y < onStage(spellView.localToGlobal({0, artBounds.bottom()})).y; ++y)
    if (artShare(*spellShot, {tip.x, y}, "TutorialSmallDown", 1) > 0.5) {
      pointerY = y;
      break;
    }
  EXPECT_GT(pointerY, cardTop) << "the pointer level with the meteor's card";
  EXPECT_LT(pointerY, cardBottom);
  EXPECT_LT(tip.x, onStage(meteorCard->localToGlobal({0, 0})).x) << "left of the card, pointing at it";
  const auto infoField =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(spellView.getChildAt(2));
  ASSERT_TRUE(infoField);
  const auto infoBox = infoField->getBounds(infoField.get());
  const Point infoFrom = onStage(infoField->localToGlobal({infoBox.x, infoBox.y}));
  const Point infoTo = onStage(infoField->localToGlobal({infoBox.x + infoBox.width, infoBox.y + 50}));
  const std::uint32_t behind =
      medianColour(*spellShot, static_cast<int>(infoFrom.x), static_cast<int>(infoFrom.y),
                   static_cast<int>(infoTo.x), static_cast<int>(infoTo.y));
  EXPECT_GE(contrast(static_cast<std::uint32_t>(infoField->get_textFormat()->color) & 0xFFFFFF, behind), 5.5)
      << "the tan instructions on near black";
  // The title and the instructions share one dark board: no pale paper
  // shows round the dark, which read as a black box pasted into a white
  // bubble.
  const Point cornerFrom = onStage(spellView.localToGlobal({artBounds.x + 20, artBounds.y + 12}));
  const Point cornerTo = onStage(spellView.localToGlobal({artBounds.x + 70, artBounds.y + 30}));
  const std::uint32_t corner =
      medianColour(*spellShot, static_cast<int>(cornerFrom.x), static_cast<int>(cornerFrom.y),
                   static_cast<int>(cornerTo.x), static_cast<int>(cornerTo.y));
  EXPECT_LT(contrast(corner, behind), 1.5)
      << std::hex << "the bubble's corner #" << corner << " round instructions on #" << behind;
  checkWide(11, {102.5, 0}, "e2e-tutorial-04-new-spell-1280.png");
  closeOverlays(mission);
  const auto meteor = hud->rightPanel->getIcon("meteorSpell");
  ASSERT_TRUE(meteor);
  hud->get_manaParameter()->set_value(controller->mission->getSpellCost("meteorSpell"));
  stage->runFrames(1, FRAME_MS);
  clickAt(onStage(meteor->image->localToGlobal({25, 20})));
  EXPECT_EQ(hud->rightPanel->state, "meteorSpell");
  ASSERT_TRUE(runInMission(
      mission, [&] { return tutorials().checkShowed(11); }, 60));
  stage->runFrames(1, FRAME_MS);
  EXPECT_FALSE(showsPanel(*stage->capture(), spellSight)) << "shrunk away";

  // 5. The mission ended; the map at rank 2: "LEARN NEW SKILLS!" above the
  // skills button.
  ASSERT_TRUE(mission->processCommand("win", "3"));
  auto results = readyTop<ScreenStatistic>();
  ASSERT_TRUE(results);
  EXPECT_TRUE(tutorials().checkShowed(10)) << "the results complete the letter's step";
  auto& profile = *game().profile;
  if (progress::XPConverter::getRankByXp(profile.get_xp()) < 2)
    profile.set_xp(progress::XPConverter::getXpByRank(2));
  ASSERT_TRUE(runUntil([&] { return results->m_btnOk && results->m_btnOk->get_image()->get_visible(); }));
  click(results->m_btnOk);
  map = readyTop<ScreenMap>();
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return standing(2); }));
  const auto skillsButtonShot = keep("e2e-tutorial-05-learn-new-skills.png");
  EXPECT_TRUE(showsPanel(*skillsButtonShot, *panel(2)));
  EXPECT_TRUE(legible(*skillsButtonShot, panel(2)->imageTutorView)) << "the explanation reads";
  EXPECT_EQ(texts(*panel(2)).front(), "LEARN NEW SKILLS!");
  EXPECT_LT(backSpot(*panel(2)).y, centreOnStage(map->m_btnSkills->get_image()).y)
      << "above the skills button";
  checkWide(2, {102, 0}, "e2e-tutorial-05-learn-new-skills-1280.png");

  // The skills screen: "CLICK HERE..." and twice "... OR HERE" by the first
  // skills; a first skill tapped: "CLICK TO IMPROVE"; three points: it goes.
  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  EXPECT_TRUE(runUntil([&] { return tutorials().checkShowed(2); }, 60)) << "the skills button hid its panel";
  ASSERT_TRUE(runUntil([&] { return standing(3) && standing(4) && standing(5); }));
  const auto treesShot = keep("e2e-tutorial-06-skills.png");
  std::vector<::tutorial::test::panel::Sight> treeSights;
  for (std::int32_t id : {3, 4, 5}) {
    treeSights.push_back(sight(*treesShot, *panel(id)));
    EXPECT_GT(treeSights.back().share, 0.5) << id;
    EXPECT_TRUE(legible(*treesShot, panel(id)->imageTutorView)) << id;
  }
  EXPECT_EQ(texts(*panel(3)).front(), "CLICK HERE...");
  EXPECT_EQ(texts(*panel(4)).front(), "... OR HERE");
  EXPECT_EQ(texts(*panel(5)).front(), "... OR HERE");
  click(skills->m_iconsOrc.front()->root);
  ASSERT_TRUE(runUntil(
      [&] { return tutorials().checkShowed(3) && tutorials().checkShowed(4) && tutorials().checkShowed(5); },
      60));
  ASSERT_TRUE(runUntil([&] { return standing(7); }, 60));
  const auto improveShot = keep("e2e-tutorial-07-improve.png");
  const auto improveSight = sight(*improveShot, *panel(7));
  EXPECT_GT(improveSight.share, 0.5);
  EXPECT_TRUE(legible(*improveShot, panel(7)->imageTutorView));
  EXPECT_EQ(texts(*panel(7)).front(), "CLICK TO IMPROVE");
  for (const auto& tree : treeSights) EXPECT_FALSE(showsPanel(*improveShot, tree));
  for (int i = 0; i < 3; ++i) click(skills->m_btnIncSkill);
  ASSERT_TRUE(runUntil([&] { return tutorials().checkShowed(7); }, 60));
  stage->runFrames(1, FRAME_MS);
  EXPECT_FALSE(showsPanel(*stage->capture(), improveSight)) << "shrunk away";
  stage->injectKey(false, KEY_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return top() == map && settled(); }, 120));

  // Every step done, saved once each; the slot started again makes none.
  std::vector<std::int32_t> showed = savedShowed();
  std::sort(showed.begin(), showed.end());
  EXPECT_EQ(showed, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(tutorials().getTutorialIds().empty());
  click(map->m_btnQuit->get_image());
  title = readyTop<ScreenTitle>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
  map = openSlot(title);
  ASSERT_TRUE(map);
  EXPECT_TRUE(tutorials().getTutorialIds().empty());
}

// An encyclopedia window that opens between the two taps of a build leaves
// the build window to the player: after its OK the second tap on the tower
// builds it, no click lost.
TEST_F(TutorialGame, AWindowInTheMiddleOfABuildWaitsForTheBuild) {
  fs::remove_all(userFolder());
  fs::create_directories(userFolder());
  auto title = openTitle();
  ASSERT_TRUE(title);
  auto map = openSlot(title);
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return standing(1); }));
  stage->runFrames(12, FRAME_MS);
  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  click(map->m_btnStartDay->get_image());
  ASSERT_TRUE(runUntil([&] {
    auto mission = onStack<ScreenMission>();
    return mission && mission->missionApp && settled();
  }));
  const auto mission = onStack<ScreenMission>();
  const auto controller = mission->missionApp;
  auto* hud = dynamic_cast<hud::MissionControl*>(controller->missionControl.get());
  ASSERT_TRUE(hud);
  closeOverlays(mission);
  const auto pointAndClick = [&](const Point& at) {
    stage->injectMouseMove(at.x, at.y);
    stage->runFrames(2, FRAME_MS);
    clickAt(at);
    stage->runFrames(5, FRAME_MS);
  };

  // The first marked spot, its build window and the den picked once.
  const double side = mission::MapView::MAP_TILE_SIDE;
  const auto& point = ::tutorial::TutorialMission1BuildHere::MARKER_POINTS.front();
  pointAndClick(
      onStage(controller->mapView->image->localToGlobal({point.first * side, point.second * side})));
  auto& build = *hud->m_winManager->winBuild;
  ASSERT_TRUE(build.isShowed());
  stage->runFrames(20, FRAME_MS);
  const Point den = onStage(build.butGreen->image->localToGlobal({0, 0}));
  pointAndClick(den);
  ASSERT_TRUE(build.butGreen->get_selected());
  const double gold = hud->get_goldParameter()->get_value();
  const double price = controller->mission->getTowerCost("Orcs");

  // A window of the encyclopedia is due: it waits while the build window
  // is open, so the next click, on the den, builds it.
  mission->showWindow(GEM_HELP_CODE, 1, 0);
  stage->runFrames(10, FRAME_MS);
  EXPECT_FALSE(onStack<ScreenGrimoralia>()) << "no page over the build window";
  EXPECT_TRUE(build.isShowed()) << "the build window waits for its second tap";
  EXPECT_TRUE(build.butGreen->get_selected());
  pointAndClick(den);
  EXPECT_EQ(hud->get_goldParameter()->get_value(), gold - price)
      << "the den built by the first click after the window";

  // Then the page comes up; the player reads it and presses its OK.
  auto window = readyTop<ScreenGrimoralia>();
  ASSERT_TRUE(window);
  ASSERT_TRUE(runUntil([&] { return !window->m_tween; }));
  pointAndClick(centreOnStage(window->m_btnOk->get_image()));
  ASSERT_TRUE(runUntil([&] { return top() == mission; }, 120));
  EXPECT_FALSE(build.isShowed());
}

}  // namespace
}  // namespace gui::e2e
