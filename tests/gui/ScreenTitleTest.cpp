/*
 * Drives the title screen in a running game through injected keys, clicks and frame steps, with
 * slot files on disk as the other input. A test first prepares its slot files, then goes through
 * startTitle, toMenu and openWindow in that order as far as it needs, since each stage accepts
 * different input. The checks read the state in m_show, the animation frame, the recorded sounds
 * and music, the texts found in the view tree and the files left behind. Files count slots from 1,
 * while m_profiles and m_profilesButtons count from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrontEndFixture.h"
#include "badges/Badges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenTitle.h"
#include "gui/ScreenYesNoMessage.h"
#include "platform/ExitHook.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using veltmark::graphic::VltTextFieldNME;
using veltmark::graphic::VltViewObject;

// Walks the view tree depth first, children in index order, and gathers the texts into one flat
// list. A field with HTML adds a second entry, which lets a check match either form.
void collectTexts(VltViewObject& view, std::vector<std::string>& out) {
  if (auto* field = dynamic_cast<VltTextFieldNME*>(&view)) {
    out.push_back(field->get_text());
    // A text given as HTML is read as such.
    if (!field->get_htmlText().empty()) out.push_back(field->get_htmlText());
  }
  if (auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(&view)) {
    for (int i = 0; i < container->get_numChildren(); ++i) collectTexts(*container->getChildAt(i), out);
  }
}

std::vector<std::string> textsOf(const std::shared_ptr<VltViewObject>& view) {
  std::vector<std::string> out;
  if (view) collectTexts(*view, out);
  return out;
}

// Compares whole texts: "1" is not found in a field showing "12/144". The helper mentions further
// down accepts a part of a text.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A profile whose first day levels carry these results.
std::shared_ptr<progress::Profile> profileWithDays(const std::vector<int>& results) {
  auto profile = veltmark::core::create<progress::Profile>(true);
  for (std::size_t i = 0; i < results.size(); ++i) {
    // The index in results is the level number, so {3, 2} sets day level 0 to 3 and day level 1 to
    // 2.
    profile->levelsStats->getLevelData(progress::LevelsStat::getKey(static_cast<int>(i), "day"))->m_result =
        results[i];
  }
  return profile;
}

// Fixture that keeps the title under test in one pointer. toFrame, toMenu and openWindow work
// through that pointer, so a test that brings up another title has to reassign it before using
// them.
class Title : public test::FrontEnd {
 protected:
  void startTitle() {
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    // Under the messages of what the start found, if any.
    for (const auto& screen : game->screenManager->m_screensPool)
      if (auto found = std::dynamic_pointer_cast<ScreenTitle>(screen)) title = found;
    ASSERT_TRUE(title);
  }
  // Closes the messages shown over the title one after another; answers
  // how many there were.
  int closeMessages() {
    int closed = 0;
    step(5);
    while (auto message = topAs<ScreenMessage>()) {
      // Escape is sent only once the message has dropped its lock. Answering -1 for a message that
      // stays locked or stays open keeps that failure apart from a count of 0.
      if (!stepUntil([&] { return !message->m_lockOK; })) return -1;
      key(27);
      if (!stepUntil([&] { return message->get_disposed(); })) return -1;
      ++closed;
      // The next message may need some frames to come up before topAs looks again; without them
      // the loop could end early.
      step(5);
    }
    return closed;
  }
  int frame() const {
    return title->m_animTitle
               ? dynamic_cast<veltmark::graphic::IVltAnimation&>(*title->m_animTitle).get_currentFrame()
               : 0;
  }
  // Waits for f or anything beyond it, since a wait that asked for equality would miss f if the
  // animation had already passed it.
  void toFrame(int f) {
    ASSERT_TRUE(stepUntil([&] { return frame() >= f; }));
  }
  // Meant for a title still in its intro, where Escape skips both parts; in the menu the same key
  // asks for the settings.
  void toMenu() {
    key(27);
    ASSERT_TRUE(stepUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
  }
  // Needs the menu, as the buttons are hidden during the intro. Waits past SHOW_OPENING, during
  // which the window does not yet react to a click outside it.
  void openWindow() {
    click(title->m_btnStart->get_image());
    ASSERT_TRUE(stepUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN; }));
  }
  bool played(int id) const {
    const auto ids = sounds->ids();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // Writes the profile to the file of a slot counted from 1 and disposes it, so the caller must
  // not go on using it. Has to come before startTitle for the title to find the file.
  void saveSlot(int slot, const std::shared_ptr<progress::Profile>& profile) {
    progress::ProfileHelper::_saveProfile(profile, "kx5_profile" + std::to_string(slot));
    profile->dispose();
  }

  std::shared_ptr<ScreenTitle> title;
};

TEST_F(Title, TheIntroPlaysItsSoundsAndSkipsInTwoPartsThenShowsTheMenuWithItsMusic) {
  startTitle();
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_INTRO);
  EXPECT_FALSE(title->m_spButtons->get_visible());
  EXPECT_EQ(sounds->plays, (std::vector<std::pair<int, int>>{{2006, 1}, {108, 1}}));
  EXPECT_GE(music->stopAlls, 1);
  toFrame(100);
  // Read while both loops play: a skip sets these members to -1, and the stops could then no
  // longer be matched to their sounds.
  const int breath = title->sndIdBreath, steps = title->sndIdFootSteps;

  key(32);  // Space: one skip
  EXPECT_EQ(frame(), ScreenTitle::secondPartFrame);
  EXPECT_EQ(sounds->stops, (std::vector<int>{breath, steps}));
  // The skip moves the frame at once, but what follows from it needs a further step: after the
  // second skip m_show still reads SHOW_INTRO until then.
  step();
  EXPECT_TRUE(played(109));
  key(32);
  EXPECT_EQ(frame(), ScreenTitle::endFrame);
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_INTRO);
  step();
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_MENU);
  EXPECT_TRUE(title->m_spButtons->get_visible());
  EXPECT_EQ(music->ids(), std::vector<int>{0});

  // Space after the intro does nothing.
  key(32);
  step(3);
  EXPECT_EQ(frame(), ScreenTitle::endFrame);
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_MENU);
}

TEST_F(Title, EscapeDuringTheFirstPartSkipsBothPartsAndTheSoundCuesFollowTheFrames) {
  startTitle();
  toFrame(100);
  // Space at this frame would stop at secondPartFrame. Escape goes straight to endFrame and clears
  // both loop ids.
  key(27);
  EXPECT_EQ(frame(), ScreenTitle::endFrame);
  EXPECT_EQ(title->sndIdBreath, -1);
  EXPECT_EQ(title->sndIdFootSteps, -1);
  step();
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_MENU);
  EXPECT_FALSE(played(109)) << "frame 260 was never shown";

  // Played through, the loops stop at their frames and 109 plays at 260.
  sounds->plays.clear();
  sounds->stops.clear();
  auto again = veltmark::core::create<ScreenTitle>(vm, false);
  game->changeScreen(again);
  title = again;
  ASSERT_TRUE(stepUntil([&] { return again->state == app::GameScreen::STATE_READY; }));
  const int footsteps = again->sndIdFootSteps;
  toFrame(ScreenTitle::footStepsEndPartFrame);
  step();
  EXPECT_EQ(sounds->stops, std::vector<int>{footsteps});
  toFrame(ScreenTitle::secondPartFrame);
  step();
  EXPECT_EQ(sounds->stops.size(), 2u);
  EXPECT_TRUE(played(109));
  ASSERT_TRUE(stepUntil([&] { return again->m_show == ScreenTitle::SHOW_MENU; }));
}

TEST_F(Title, ASkippedIntroShowsTheMenuAtOnceWithMusicAndNoIntroSounds) {
  startTitle();
  sounds->plays.clear();
  music->plays.clear();
  // The second constructor argument is the skip: true here starts in the menu, while the test
  // above passes false to see the intro.
  auto skipped = veltmark::core::create<ScreenTitle>(vm, true);
  game->changeScreen(skipped);
  ASSERT_TRUE(stepUntil([&] { return skipped->state == app::GameScreen::STATE_READY; }));
  EXPECT_EQ(skipped->m_show, ScreenTitle::SHOW_MENU);
  EXPECT_FALSE(played(2006));
  EXPECT_FALSE(played(108));
  EXPECT_EQ(music->ids(), std::vector<int>{0});
}

TEST_F(Title, TheProfileWindowOpensClosesOnlyOnAReleaseOutsideAfterTheOpeningAndRunsBack) {
  startTitle();
  toMenu();
  click(title->m_btnStart->get_image());
  EXPECT_TRUE(played(101));
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_START);
  EXPECT_FALSE(title->m_btnStart->get_image()->get_visible());
  EXPECT_TRUE(title->renderLayer2->get_visible());
  // The click sets SHOW_START and one step turns it into SHOW_OPENING, so each state is checked on
  // its own side of the step.
  step();
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_OPENING);
  clickAt(512, 100);  // outside the window, during the opening
  step();
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_OPENING);
  ASSERT_TRUE(stepUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN; }));
  // Opening plays the title animation on from endFrame to its last frame, and closing runs it back
  // until endFrame is reached again.
  EXPECT_EQ(frame(),
            title->m_animTitle
                ? dynamic_cast<veltmark::graphic::IVltAnimation&>(*title->m_animTitle).get_totalFrames()
                : 0);
  step(20);
  EXPECT_EQ(title->m_spTween->get_scaleX(), 1.0) << "the opening tween has ended";

  // Above the slots, inside the window.
  const auto inside = title->m_spWndProfiles->localToGlobal({360, 20});
  stage->injectMouseButton(true, 0, inside.x, inside.y);
  stage->injectMouseButton(false, 0, inside.x, inside.y);
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_OPEN);

  const int last = frame();
  clickAt(512, 100);
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_CLOSING);
  EXPECT_FALSE(title->renderLayer2->get_visible());
  EXPECT_TRUE(title->m_btnStart->get_image()->get_visible());
  step();
  EXPECT_EQ(frame(), last - 1);
  ASSERT_TRUE(stepUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
  EXPECT_EQ(frame(), ScreenTitle::endFrame);

  // Escape with the window open closes it too.
  openWindow();
  key(27);
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_CLOSING);
}

TEST_F(Title, TheVersionKeepsToTheRightEdgeAndSettingsAndQuitToTheLeftEdgeOfAWideWindow) {
  startTitle();
  toMenu();
  const auto version =
      std::dynamic_pointer_cast<VltTextFieldNME>(title->m_spButtons->getChildByName("txtVersion"));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->get_htmlText(), "v1.5.0-6");
  EXPECT_EQ(version->get_x(), 1024 - 180);

  // A 1920 x 1080 window, as the start screen lays it out.
  app::ScreenConst::screen_window_scale = 1080.0 / 768;
  // The scale is 1.40625 and the window spans x from -448 to 1472, centred on the 1024 wide stage.
  // The version is thus expected at 1472 - 180 * 1.40625 = 1218.875, settings at -448 + 56.25 =
  // -391.75 and quit at -448 + 70.3125 = -377.6875.
  app::ScreenConst::screen_window = {-(1920.0 - 1024) / 2, -(1080.0 - 768) / 2, 1920, 1080};
  game->resize();
  step();
  const double s = app::ScreenConst::screen_window_scale;
  const auto& window = app::ScreenConst::screen_window;
  const auto& layer = *title->renderLayer;
  EXPECT_NEAR(layer.get_x() + version->get_x() * layer.get_scaleX(), window.x + window.width - 180 * s, 1e-6);
  EXPECT_NEAR(title->m_btnSettings->get_image()->localToGlobal({0, 0}).x, window.x + 40 * s, 1e-6);
  EXPECT_NEAR(title->m_btnQuit->get_image()->localToGlobal({0, 0}).x, window.x + 50 * s, 1e-6);
}

TEST_F(Title, SettingsAndQuitSignalTheApplication) {
  startTitle();
  toMenu();
  int settings = 0, quits = 0;
  title->signalScreenSettings.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++settings; }));
  title->signalQuit.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++quits; }));
  platform::ExitCapture exit;
  click(title->m_btnSettings->get_image());
  key(27);  // closes the options window the application opened
  key(27);  // Escape in the menu asks for the settings too
  // Closes the second settings window, so the click on QUIT reaches the title below. The click and
  // the Escape in the menu make the count of 2.
  key(27);
  click(title->m_btnQuit->get_image());
  EXPECT_EQ(settings, 2);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(exit.requested()) << "QUIT asks before the game ends";
}

TEST_F(Title, QuitAsksAndOnlyYesEndsTheGame) {
  startTitle();
  toMenu();
  openWindow();
  platform::ExitCapture exit;
  // Clicks QUIT and waits for a ready question, as each answer below needs one of its own. Returns
  // null if none comes up, which the callers catch with ASSERT_TRUE.
  const auto ask = [&] {
    click(title->m_btnQuit->get_image());
    std::shared_ptr<ScreenYesNoMessage> question;
    EXPECT_TRUE(stepUntil([&] {
      question = topAs<ScreenYesNoMessage>();
      return question && question->state == app::GameScreen::STATE_READY;
    }));
    return question;
  };
  auto question = ask();
  ASSERT_TRUE(question);
  EXPECT_TRUE(contains(textsOf(question->m_message), "Do you want to quit the game?"));
  EXPECT_FALSE(exit.requested());

  key(27);  // Escape answers no
  step();
  EXPECT_TRUE(question->get_disposed());
  EXPECT_EQ(top(), title);
  EXPECT_FALSE(exit.requested()) << "Escape answers no";

  question = ask();
  ASSERT_TRUE(question);
  click(question->m_btnNo->get_image());
  EXPECT_FALSE(exit.requested());
  EXPECT_EQ(top(), title);

  question = ask();
  ASSERT_TRUE(question);
  click(question->m_btnYes->get_image());
  EXPECT_EQ(exit.lastCode(), 0) << "yes ends the program";
}

// --- the slots ----------------------------------------------------------------

// Files that do not load read as empty slots that say so, each told; a new
// game in another slot leaves them as they are: a file that does not load,
// and a link to a place where nothing is (a save kept on a drive not
// mounted).
TEST_F(Title, NewGameInTheSecondOfThreeSlotsWritesItsFileAndLeavesTheUnreadableOthers) {
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // start reads the slot.
  std::ofstream(slotFile(1)) << "not a profile";
  const std::filesystem::path drive = slotFile(3).parent_path() / "drive not mounted" / "kx5_profile3";
  std::filesystem::create_symlink(drive, slotFile(3));
  startTitle();
  // One message for each unreadable slot; the missing file of slot 2 makes an ordinary empty slot
  // and tells nothing.
  EXPECT_EQ(closeMessages(), 2);
  toMenu();
  openWindow();
  ASSERT_EQ(title->m_profilesButtons.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& slot = title->m_profilesButtons[i];
    EXPECT_TRUE(contains(textsOf(slot->sp), i == 1 ? "NEW GAME" : "UNREADABLE FILE")) << i;
    // A button without a parent is not in the view tree, so neither an empty nor an unreadable
    // slot offers a deletion.
    EXPECT_FALSE(slot->btnDelete->get_image()->get_parent());
  }
  std::shared_ptr<progress::Profile> started;
  title->signalStart.addSlot(veltmark::signal::VltSlot<std::shared_ptr<progress::Profile>>::closure(
      [&](std::shared_ptr<progress::Profile> profile) { started = std::move(profile); }));
  click(title->m_profilesButtons[1]->btnWnd);
  ASSERT_TRUE(started);
  EXPECT_EQ(started, title->m_profiles[1]);
  EXPECT_EQ(game->profile, started) << "the application holds the chosen profile";
  EXPECT_TRUE(std::filesystem::exists(slotFile(2)));
  std::ifstream first(slotFile(1));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "not a profile");
  // exists would follow the link and answer false for its absent target, so the link itself and
  // where it points are checked.
  ASSERT_TRUE(std::filesystem::is_symlink(slotFile(3)));
  EXPECT_EQ(std::filesystem::read_symlink(slotFile(3)), drive);
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenMap>() && !game->transitionOn; }));
  EXPECT_TRUE(title->get_disposed());
}

TEST_F(Title, ANewGameBesideASavedProfileRewritesItAndDisposesIt) {
  saveSlot(1, profileWithDays({3}));
  startTitle();
  toMenu();
  openWindow();
  const auto other = title->m_profiles[0];
  ASSERT_TRUE(other);
  // With the file gone, finding it again after the click proves that starting a game in slot 3
  // also wrote slot 1.
  std::filesystem::remove(slotFile(1));
  click(title->m_profilesButtons[2]->btnWnd);
  EXPECT_TRUE(other->get_disposed());
  EXPECT_TRUE(std::filesystem::exists(slotFile(1))) << "all three slots are saved";
  EXPECT_TRUE(std::filesystem::exists(slotFile(3)));
}

TEST_F(Title, ContinueHandsTheStoredProfileOnWithoutSaving) {
  saveSlot(2, profileWithDays({3, 2}));
  startTitle();
  toMenu();
  openWindow();
  const auto stored = title->m_profiles[1];
  // The same trick the other way round: a save during the click would bring the file back, so its
  // absence shows that none took place.
  std::filesystem::remove(slotFile(2));
  click(title->m_profilesButtons[1]->btnWnd);
  EXPECT_EQ(game->profile, stored);
  EXPECT_FALSE(std::filesystem::exists(slotFile(2)));
}

TEST_F(Title, AnOccupiedSlotShowsRankAndProgress) {
  struct Case {
    std::vector<int> days;
    std::string completed;
    std::string stars;
  };
  // 3+3+2+2+2 gives 12 stars over five completed levels. In the second row -1 adds no stars, so
  // 3+3+1+1 gives 8, and the two levels after it keep their stars without counting as completed.
  const Case cases[] = {{{3, 3, 2, 2, 2}, "5/24", "12/144"}, {{3, 3, -1, 1, 1}, "2/24", "8/144"}};
  for (std::size_t i = 0; i < std::size(cases); ++i)
    saveSlot(static_cast<int>(i) + 1, profileWithDays(cases[i].days));
  startTitle();
  toMenu();
  openWindow();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto texts = textsOf(title->m_profilesButtons[i]->sp);
    EXPECT_TRUE(contains(texts, "RANK"));
    EXPECT_TRUE(contains(texts, "1"));
    EXPECT_TRUE(contains(texts, cases[i].completed));
    EXPECT_TRUE(contains(texts, cases[i].stars));
    const auto badges = title->m_profiles[i]->get_badges();
    EXPECT_TRUE(contains(
        texts, std::to_string(badges->calcCompleteBadges()) + "/" + std::to_string(badges->get_count())));
    EXPECT_TRUE(title->m_profilesButtons[i]->btnDelete->get_image()->get_parent());
  }
}

TEST_F(Title, DeleteAsksInTheSlotNoKeepsTheProfileAndYesDeletesItsFile) {
  saveSlot(1, profileWithDays({3, 3, 2, 2, 2}));
  saveSlot(2, profileWithDays({1}));
  startTitle();
  toMenu();
  openWindow();
  const auto secondSlot = title->m_profilesButtons[1];
  click(title->m_profilesButtons[0]->btnDelete->get_image());
  // While the question shows, the slot has no window button, so it cannot start a game. The
  // buttons are looked up again through title each time, because the slot's contents change with
  // its state.
  EXPECT_FALSE(title->m_profilesButtons[0]->btnWnd);
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[0]->sp), "DELETE SLOT?"));
  EXPECT_EQ(title->m_profilesButtons[1], secondSlot) << "the other slots keep their views";

  click(title->m_profilesButtons[0]->btnDeleteNo->get_image());
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[0]->sp), "5/24"));
  EXPECT_TRUE(std::filesystem::exists(slotFile(1)));

  click(title->m_profilesButtons[0]->btnDelete->get_image());
  click(title->m_profilesButtons[0]->btnDeleteYes->get_image());
  EXPECT_FALSE(std::filesystem::exists(slotFile(1)));
  EXPECT_TRUE(std::filesystem::exists(slotFile(2)));
  EXPECT_EQ(title->m_profiles[0], nullptr);
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[0]->sp), "NEW GAME"));
  EXPECT_EQ(title->m_show, ScreenTitle::SHOW_OPEN) << "clicks inside the window keep it open";
}

TEST_F(Title, DelslotEmptiesAValidSlotAndIgnoresOtherArguments) {
  saveSlot(2, profileWithDays({2}));
  startTitle();
  toMenu();
  openWindow();
  // Slots are numbered 1 to 3 here, so 4 and 0 are out of range, and "2x" must not pass for 2, the
  // slot that is filled. The result tells whether the command is known, not whether a slot was
  // emptied.
  for (const char* bad : {"4", "0", "x", "", "2x"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(title->processCommand("delslot", bad));
    EXPECT_TRUE(std::filesystem::exists(slotFile(2)));
    EXPECT_TRUE(title->m_profiles[1]);
  }
  EXPECT_TRUE(title->processCommand("delslot", "2"));
  EXPECT_FALSE(std::filesystem::exists(slotFile(2)));
  EXPECT_FALSE(title->m_profiles[1]);
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[1]->sp), "NEW GAME"));
  EXPECT_FALSE(title->processCommand("other", "1"));
}

// The texts of the message window on top, once it is built.
std::vector<std::string> messageTexts(const std::shared_ptr<ScreenMessage>& message) {
  return message && message->m_message ? textsOf(message->m_message) : std::vector<std::string>{};
}

// Finds part as a substring, for messages in which a path or a reason stands within a longer text.
bool mentions(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// A folder that cannot be written (a file stands in its place): NEW GAME
// still opens the map, the player is told at once where and why, the
// profile keeps its slot and the progress survives the return to the title
// until a save succeeds.
TEST_F(Title, ASaveThatFailsIsShownAndTheProgressIsKeptUntilASaveSucceeds) {
  const std::filesystem::path remote = platform::steam::Steam::remoteFolder();
  // The folder has to go first, as a file cannot be created where a directory stands. The file put
  // in its place makes saves fail until it is removed below.
  std::filesystem::remove_all(remote);
  std::ofstream(remote) << "in the way";
  startTitle();
  toMenu();
  openWindow();
  click(title->m_profilesButtons[0]->btnWnd);
  ASSERT_TRUE(game->profile);
  const auto playing = game->profile;
  EXPECT_EQ(playing->path, "kx5_profile1");
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(stepUntil([&] {
    message = topAs<ScreenMessage>();
    return message && message->state == app::GameScreen::STATE_READY;
  }));
  EXPECT_TRUE(game->screenManager->m_screensPool.size() >= 2u);
  const auto texts = messageTexts(message);
  EXPECT_TRUE(contains(texts, "PROGRESS NOT SAVED!"));
  EXPECT_TRUE(mentions(texts, remote.string())) << "the folder is named";
  EXPECT_TRUE(mentions(texts, "Cannot create the folder")) << "and the reason";
  const auto closeMessage = [&] {
    step(30);
    key(27);
    return stepUntil([&] { return message->get_disposed(); });
  };
  ASSERT_TRUE(closeMessage());
  ASSERT_TRUE(topAs<ScreenMap>());

  // A won level that cannot be saved either is the same streak of
  // failures: not shown again. It is still there after QUIT to the title.
  playing->set_xp(2550);
  EXPECT_FALSE(progress::ProfileHelper::saveProfile(playing));
  step(30);
  EXPECT_FALSE(topAs<ScreenMessage>());
  game->onScreenMapQuit();
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenTitle>() && !game->transitionOn; }));
  title = topAs<ScreenTitle>();
  ASSERT_TRUE(title->m_profiles[0]);
  EXPECT_EQ(title->m_profiles[0]->get_xp(), 2550);

  // The folder can be written again: the next save writes it all.
  std::filesystem::remove(remote);
  EXPECT_TRUE(progress::ProfileHelper::saveProfile(title->m_profiles[0]));
  // Loaded afresh from the file, so this copy is independent of the title's and the test disposes
  // it.
  const auto stored = progress::ProfileHelper::loadProfile("kx5_profile1");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->get_xp(), 2550);
  stored->dispose();
}

// A slot file that cannot be read (a folder in its place) nor moved aside
// (every name it could take is in use, the first a full folder): the slot
// refuses NEW GAME with a message and says it is unreadable; the file is
// left as it is.
TEST_F(Title, ASlotThatCanNeitherBeReadNorKeptAsideRefusesNewGame) {
  std::filesystem::create_directories(slotFile(2) / "inside");
  // The inner folder keeps the name occupied: on POSIX systems a rename may replace an empty
  // folder, but not a full one.
  std::filesystem::create_directories(slotFile(2).string() + ".unreadable/inside");
  // Together with the plain .unreadable name these 999 files occupy 1000 names.
  for (int n = 2; n <= 1000; ++n)
    std::ofstream(slotFile(2).string() + ".unreadable." + std::to_string(n)) << "";
  startTitle();
  EXPECT_EQ(closeMessages(), 1) << "the start tells the slot cannot be kept aside";
  toMenu();
  openWindow();
  std::shared_ptr<progress::Profile> started;
  title->signalStart.addSlot(veltmark::signal::VltSlot<std::shared_ptr<progress::Profile>>::closure(
      [&](std::shared_ptr<progress::Profile> profile) { started = std::move(profile); }));
  click(title->m_profilesButtons[1]->btnWnd);
  EXPECT_FALSE(started);
  EXPECT_FALSE(title->m_profiles[1]);
  EXPECT_TRUE(std::filesystem::exists(slotFile(2) / "inside"));
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(stepUntil([&] {
    message = topAs<ScreenMessage>();
    return message && message->state == app::GameScreen::STATE_READY;
  }));
  EXPECT_TRUE(mentions(messageTexts(message), "could not be kept aside"));
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[1]->sp), "UNREADABLE FILE"));
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[0]->sp), "NEW GAME"));

  // Once the way is clear the same button keeps the file aside and starts.
  step(30);
  key(27);
  ASSERT_TRUE(stepUntil([&] { return message->get_disposed(); }));
  // Only the first name is freed; the numbered ones stay taken, so the copy has to appear under
  // .unreadable.
  std::filesystem::remove_all(slotFile(2).string() + ".unreadable");
  click(title->m_profilesButtons[1]->btnWnd);
  ASSERT_TRUE(started);
  EXPECT_TRUE(std::filesystem::exists(slotFile(2).string() + ".unreadable/inside"));
  EXPECT_TRUE(std::filesystem::is_regular_file(slotFile(2)));
}

// A slot whose file is scrambled is no empty slot: the slots show it as
// unreadable from the start, its file is kept aside at once and the player
// is told where; NEW GAME there starts a new profile in its place.
TEST_F(Title, ADamagedSlotShowsAsUnreadableAndTheKeptCopyIsNamed) {
  // An output stream does not create missing folders, so the save folder is made before writing.
  std::filesystem::create_directories(slotFile(2).parent_path());
  std::ofstream(slotFile(2)) << "scrambled beyond use";
  startTitle();
  EXPECT_TRUE(std::filesystem::exists(slotFile(2).string() + ".unreadable")) << "kept before any save";
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(stepUntil([&] {
    message = topAs<ScreenMessage>();
    return message && message->state == app::GameScreen::STATE_READY;
  }));
  const auto texts = messageTexts(message);
  EXPECT_TRUE(contains(texts, "SAVED GAME DAMAGED!"));
  EXPECT_TRUE(mentions(texts, "slot 2")) << "the slot is named";
  EXPECT_TRUE(mentions(texts, "kx5_profile2.unreadable")) << "and the kept copy";
  step(30);
  key(27);
  ASSERT_TRUE(stepUntil([&] { return message->get_disposed(); }));
  toMenu();
  openWindow();
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[1]->sp), "UNREADABLE FILE"));
  EXPECT_TRUE(contains(textsOf(title->m_profilesButtons[0]->sp), "NEW GAME"));
  std::shared_ptr<progress::Profile> started;
  title->signalStart.addSlot(veltmark::signal::VltSlot<std::shared_ptr<progress::Profile>>::closure(
      [&](std::shared_ptr<progress::Profile> profile) { started = std::move(profile); }));
  click(title->m_profilesButtons[1]->btnWnd);
  ASSERT_TRUE(started);
  EXPECT_EQ(started->path, "kx5_profile2");
  // Read after NEW GAME has taken the slot, to show that the new game left the kept bytes alone.
  std::ifstream kept(slotFile(2).string() + ".unreadable");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "scrambled beyond use");
}

TEST_F(Title, NoViewOfTheTitleIsThePlaceholder) {
  saveSlot(1, profileWithDays({1}));
  startTitle();
  toMenu();
  openWindow();
  // Leaves the deletion question open, so its views are searched along with the menu and the empty
  // slots.
  click(title->m_profilesButtons[0]->btnDelete->get_image());
  EXPECT_FALSE(holdsNamed(*title->renderLayer, "UnknownClicpClass"));
  EXPECT_FALSE(holdsNamed(*title->renderLayer2, "UnknownClicpClass"));
}

}  // namespace
}  // namespace gui
