/*
 * Tests the volume sliders on their own, then the options window with its resolution list, the
 * small settings window and the pause menu inside a stepped front end. The fixture puts the static
 * settings and configuration at known values; a test opens the map, opens a window over it, clicks
 * or presses Escape, and checks the window, the sounds played and the files written. To prove that
 * an action saves, the tests delete the settings files just before it and then look for a new one
 * or load the values back. The static state outlives a test, so the order of base and derived
 * set-up and tear-down matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMissionMenu.h"
#include "gui/ScreenSettings.h"
#include "gui/SettingsSliders.h"
#include "gui/item/ProgressBar.h"
#include "gui/item/SliderBar.h"
#include "mission/controller/MissionApp.h"
#include "platform/ExitHook.h"
#include "progress/Profile.h"
#include "render/RenderLayerNME.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace fs = std::filesystem;
// The sound number counted as a button's click; Escape closes a window without it.
constexpr int CLICK = 101;

// A pointer device whose flags the test sets for the next step.
class Pointer : public veltmark::core::VltBaseObject, public virtual app::IDeviceControl {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  bool get_isTap() const override { return tap; }
  bool get_isPanBegan() const override { return began; }
  bool get_isPanChanged() const override { return changed; }
  bool get_isPanEnded() const override { return ended; }
  // Holding and pinching are switched off for good, with 1 as the neutral scale, so a test sees
  // the effect of taps and pans alone.
  bool get_isDown() const override { return false; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  // Does nothing, so a flag set by a test stays up until clear() drops it, even if the code under
  // test resets the device.
  void reset() override {}
  // Drops the four flags but keeps x and y: the pointer rests where the last step left it.
  void clear() { tap = began = changed = ended = false; }
  double x = 0, y = 0;
  bool tap = false, began = false, changed = false, ended = false;
};

class Overlays : public test::FrontEnd {
 protected:
  // The two volumes differ from each other and from the ends 0 and 1, so a mix-up of sound and
  // music, or a button that sets an end, shows in the numbers. speedUp = true is the mode whose
  // tab, m_tap, the options window shows pressed.
  void SetUp() override {
    FrontEnd::SetUp();
    app::Main::config = app::Main::defaultConfig();
    app::Main::first_launch = false;
    app::GlobalSettings::speedUp = true;
    media::SoundConst::set_volume(0.3);
    media::MusicConst::set_volume(0.6);
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
  }
  void TearDown() override {
    FrontEnd::TearDown();
    if (profile) profile->dispose();
    pointer->dispose();
    // Tests overwrite the static configuration, directly or by choosing a resolution, so the
    // defaults are put back for the next one.
    app::Main::config = app::Main::defaultConfig();
  }

  // Leaves the map on top with its transition over, which the tests need before they open a
  // window. The title must be ready before the profile is handed to the game, and the two extra
  // steps let the map settle.
  void openMap() {
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    game->onScreenTitleStart(profile);
    ASSERT_TRUE(stepUntil([&] { return topAs<ScreenMap>() && !game->transitionOn; }));
    step(2);
  }
  // Runs the given opening call and steps until a Screen of the wanted type is on top and ready.
  // It returns a value, so it cannot use the ASSERT macros, which need a void function; a time-out
  // is recorded as a failure and the pointer may then be null, which is why callers can check it
  // with ASSERT_TRUE.
  template <class Screen>
  std::shared_ptr<Screen> openReady(const std::function<void()>& open) {
    open();
    std::shared_ptr<Screen> screen;
    EXPECT_TRUE(stepUntil([&] {
      screen = topAs<Screen>();
      return screen && screen->state == app::GameScreen::STATE_READY;
    }));
    step();
    // Sounds made on the way here are forgotten, so a later count(CLICK) covers just what the test
    // does in the window.
    sounds->plays.clear();
    return screen;
  }
  // Opens the menu without a mission, as the options window. The pause menu is the same class,
  // opened through onScreenMissionMenu(), and shows other buttons.
  std::shared_ptr<ScreenMissionMenu> openOptions() {
    return openReady<ScreenMissionMenu>([&] { game->onScreenSettingsMenu(); });
  }
  int count(int id) const {
    const auto ids = sounds->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
  // The settings store of the user folder, wherever it is kept.
  std::vector<fs::path> settingsFiles() const {
    // The paths are gathered before the caller acts on them, so removeSettingsFiles() does not
    // delete entries while the folder is still being walked.
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      if (entry.is_regular_file() &&
          entry.path().filename().string().find("kx5_settings") != std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }
  void removeSettingsFiles() const {
    for (const auto& file : settingsFiles()) fs::remove(file);
  }
  // What the settings store holds, read back into the fields.
  void reloadSettings() {
    // No volume is -1, so a load that brings nothing back fails the comparison instead of passing
    // on the old value. speedUp is not touched here: a test that checks it first sets it to the
    // opposite of what it expects.
    app::GlobalSettings::sound = -1;
    app::GlobalSettings::music = -1;
    app::GlobalSettings::load();
  }
  static bool shown(const app::GameScreen::TextButtonPtr& button) {
    return button->get_image()->get_visible();
  }

  std::shared_ptr<progress::Profile> profile;
  std::shared_ptr<Pointer> pointer = veltmark::core::create<Pointer>();
};

// --- the volume block ------------------------------------------------------------

class VolumeBlock : public Overlays {
 protected:
  // The base set-up comes first because the sliders take their starting values from the volumes it
  // sets. The block gets the test's own pointer, so drags can be played frame by frame.
  void SetUp() override {
    Overlays::SetUp();
    layer = vm->createRenderLayer({"interface"});
    vm->addRenderLayer(layer);
    block = veltmark::core::create<SettingsSliders>(pointer, vm);
    layer->addChild(block->image);
  }
  void TearDown() override {
    // The first test has already disposed the block by the time this runs, so dispose() has to
    // bear a second call.
    block->dispose();
    layer->dispose();
    Overlays::TearDown();
  }
  // Processes the block alone, not the game. The flags are cleared after each pass, so a flag
  // lasts one frame and a drag has to raise "changed" again every time.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      block->process(test::STEP);
      pointer->clear();
    }
  }
  std::shared_ptr<render::RenderLayerNME> layer;
  std::shared_ptr<SettingsSliders> block;
};

TEST_F(VolumeBlock, StartsAtTheVolumesChangesNoneAndSavesOnCloseEvenUnchanged) {
  EXPECT_EQ(block->m_sliderSound->get_value(), 0.3);
  EXPECT_EQ(block->m_sliderMusic->get_value(), 0.6);
  EXPECT_EQ(media::SoundConst::get_volume(), 0.3);
  EXPECT_EQ(media::MusicConst::get_volume(), 0.6);
  EXPECT_EQ(count(media::soundNumber(SettingsSliders::TEST_SOUND)), 0);
  // With the old files gone, the one found after dispose() must have been written by it, although
  // no volume was changed.
  removeSettingsFiles();
  block->dispose();
  EXPECT_EQ(settingsFiles().size(), 1u);
  reloadSettings();
  EXPECT_EQ(app::GlobalSettings::sound, 0.3);
  EXPECT_EQ(app::GlobalSettings::music, 0.6);
}

TEST_F(VolumeBlock, TheTestSoundPlaysAboutOnceASecondWhileDraggingAndAtOnceOnATap) {
  auto& sound = *block->m_sliderSound;
  const auto knob = centre(sound.get_slider());
  // The drag must begin on the knob itself; only then does the slider go into panning, which the
  // loop below relies on.
  pointer->began = true;
  pointer->x = knob.x;
  pointer->y = knob.y;
  frame();
  ASSERT_TRUE(sound.panning);
  std::vector<int> heard;
  // Sounds at least 30 frames apart fit into 90 frames three times at most, for example at 1, 31
  // and 61, hence the bounds of two and three below.
  for (int i = 1; i <= 90; ++i) {
    pointer->changed = true;
    // The offset runs from 0 to 19 and starts over, so the position differs from the last one in
    // every frame while the pointer stays near the knob.
    pointer->x = knob.x + (i % 20);
    frame();
    // The count passes the number of entries only in a frame that played a new sound, so the list
    // holds the frame numbers of the sounds.
    if (count(media::soundNumber(SettingsSliders::TEST_SOUND)) > static_cast<int>(heard.size()))
      heard.push_back(i);
  }
  ASSERT_GE(heard.size(), 2u);
  ASSERT_LE(heard.size(), 3u);
  for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i] - heard[i - 1], 30);
  // The drag is ended in a frame of its own, so the tap that follows is not taken as part of it.
  pointer->ended = true;
  frame();
  // A tap on the track sounds at once, however recent the last one.
  sounds->plays.clear();
  pointer->tap = true;
  pointer->x = sound.image->localToGlobal({100, 0}).x;
  pointer->y = centre(sound.get_progress()->image).y;
  frame();
  EXPECT_EQ(count(media::soundNumber(SettingsSliders::TEST_SOUND)), 1);
  // The tap at 100 along the slider has to give 90 / 340, about 0.265: the expected value counts
  // from 10, over a travel of 340.
  EXPECT_NEAR(media::SoundConst::get_volume(), 90.0 / 340, 1e-9);
}

TEST_F(VolumeBlock, TheButtonsSetTheEndsAndOnlyTheSoundIncreaseAlwaysSounds) {
  struct Case {
    const char* name;
    // A pointer to member, so the table can name a button before it is applied to the block in the
    // loop.
    std::shared_ptr<item::TextButton> SettingsSliders::*button;
    double sound, music;
    int testSounds;
  };
  // The cases share one block and build on each other: the sound volume stays 0 through both music
  // cases. No frame() runs between them, so the decrease falls within a second of the increase's
  // test sound and stays silent, while the repeated increase sounds again even though the volume
  // is already 1.
  const Case cases[] = {{"sound up", &SettingsSliders::m_btnSoundHi, 1, 0.6, 1},
                        {"sound up again", &SettingsSliders::m_btnSoundHi, 1, 0.6, 1},
                        {"sound down soon after", &SettingsSliders::m_btnSoundLow, 0, 0.6, 0},
                        {"music down", &SettingsSliders::m_btnMusicLow, 0, 0, 0},
                        {"music up", &SettingsSliders::m_btnMusicHi, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds->plays.clear();
    click((block.get()->*c.button)->get_image());
    EXPECT_EQ(count(CLICK), 1);
    EXPECT_EQ(count(media::soundNumber(SettingsSliders::TEST_SOUND)), c.testSounds);
    EXPECT_EQ(media::SoundConst::get_volume(), c.sound);
    EXPECT_EQ(media::MusicConst::get_volume(), c.music);
  }
  // More than a second later the decrease sounds too.
  frame(31);
  sounds->plays.clear();
  click(block->m_btnSoundLow->get_image());
  EXPECT_EQ(count(media::soundNumber(SettingsSliders::TEST_SOUND)), 1);
}

// --- the options window ---------------------------------------------------------

TEST_F(Overlays, TheOptionsWindowShowsOkAndQuitGameAndClosesThreeWays) {
  openMap();
  struct Case {
    const char* name;
    std::function<void(ScreenMissionMenu&)> close;
    int clicks;
  };
  // The number is the count of click sounds: a button makes one, the Escape key none. All three
  // ways must save and release the same things.
  const Case cases[] = {{"Escape", [&](ScreenMissionMenu&) { key(27); }, 0},
                        {"OK", [&](ScreenMissionMenu& menu) { click(menu.m_btnOk->get_image()); }, 1},
                        {"close", [&](ScreenMissionMenu& menu) { click(menu.m_btnClose->get_image()); }, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto menu = openOptions();
    ASSERT_TRUE(menu);
    // Both flags are static and hold while the window is open; a close that left either set would
    // reach beyond this window, so they are checked again afterwards.
    EXPECT_TRUE(ScreenMissionMenu::active);
    EXPECT_TRUE(media::SoundConst::get_lockGamplaySounds());
    EXPECT_TRUE(shown(menu->m_btnOk));
    EXPECT_TRUE(shown(menu->m_btnQuitGame));
    EXPECT_FALSE(shown(menu->m_btnResume));
    EXPECT_FALSE(shown(menu->m_btnRestart));
    EXPECT_FALSE(shown(menu->m_btnQuit));
    EXPECT_EQ(menu->m_tap->get_state(), item::TabButton::STATE_DOWN) << "SWITCH is the saved mode";
    EXPECT_EQ(menu->resolution_combo_->get_text(), "1024x768 (WINDOWED)");
    // Done before each close, so the single file found later belongs to this way of closing and
    // not to an earlier case.
    removeSettingsFiles();
    c.close(*menu);
    EXPECT_TRUE(menu->get_disposed());
    EXPECT_EQ(count(CLICK), c.clicks);
    EXPECT_FALSE(ScreenMissionMenu::active);
    EXPECT_FALSE(media::SoundConst::get_lockGamplaySounds());
    EXPECT_EQ(settingsFiles().size(), 1u);
    EXPECT_TRUE(topAs<ScreenMap>());
  }
}

TEST_F(Overlays, TheSpeedUpModeIsStoredWhenTheWindowCloses) {
  openMap();
  auto menu = openOptions();
  click(menu->m_tap->get_image());
  EXPECT_EQ(count(CLICK), 1) << "touching the selected mode only clicks";
  EXPECT_EQ(menu->m_tap->get_state(), item::TabButton::STATE_DOWN);
  click(menu->m_hold->get_image());
  EXPECT_EQ(menu->m_hold->get_state(), item::TabButton::STATE_DOWN);
  EXPECT_EQ(menu->m_tap->get_state(), item::TabButton::STATE_UP);
  key(27);
  // Set against the expected result: the false below can then come only from the stored file, not
  // from the click on m_hold.
  app::GlobalSettings::speedUp = true;
  app::GlobalSettings::load();
  EXPECT_FALSE(app::GlobalSettings::speedUp);
}

TEST_F(Overlays, TheResolutionListOpensClosesAndAppliesAChoice) {
  openMap();
  auto menu = openOptions();
  click(menu->resolution_combo_->get_image());
  // The list takes a step to open after the click, just as it takes one to close.
  step();
  ASSERT_TRUE(menu->resolutions_wnd_->get_visible());
  EXPECT_FALSE(menu->renderLayer->get_touchEnable()) << "only the list layer takes touches";
  // Entry 0 is full screen and the windows follow, larger ones first at the end of the list: 6 is
  // 1280x800 and 7 is 1024x768. The cases below choose by these positions.
  ASSERT_EQ(menu->m_resolutionButtons.size(), 8u);
  EXPECT_EQ(menu->m_resolutionButtons[0]->get_text(), "FULLSCREEN");
  EXPECT_EQ(menu->m_resolutionButtons[6]->get_text(), "1280x800 (WINDOWED)");
  // The window's OK lies under the list layer's reach: a click there does nothing.
  click(menu->m_btnOk->get_image());
  step();
  EXPECT_FALSE(menu->get_disposed());
  EXPECT_FALSE(menu->resolutions_wnd_->get_visible()) << "a touch-up outside the list closes it";
  EXPECT_TRUE(menu->renderLayer->get_touchEnable());

  click(menu->resolution_combo_->get_image());
  step();
  // A touch-up on the list's back keeps it open.
  const auto inside = menu->resolutions_wnd_back_->localToGlobal({355, 285});
  clickAt(inside.x, inside.y);
  step();
  EXPECT_TRUE(menu->resolutions_wnd_->get_visible());
  // Touching the combo box again closes it one frame later.
  click(menu->resolution_combo_->get_image());
  EXPECT_TRUE(menu->resolutions_wnd_->get_visible());
  step();
  EXPECT_FALSE(menu->resolutions_wnd_->get_visible());

  struct Case {
    std::size_t entry;
    bool fullScreen;
    int width, height;
    const char* combo;
  };
  // Full screen is chosen twice in a row on purpose: the second choice changes nothing on the
  // stage, yet must write the configuration again. The last case returns to the window size the
  // test began with.
  for (const Case& c :
       {Case{6, false, 1280, 800, "1280x800 (WINDOWED)"}, Case{0, true, 1920, 1080, "FULLSCREEN"},
        Case{0, true, 1920, 1080, "FULLSCREEN"}, Case{7, false, 1024, 768, "1024x768 (WINDOWED)"}}) {
    SCOPED_TRACE(c.combo);
    const fs::path config = folder.path() / "kx5-config.sav";
    // Removed in every round, so its presence after the click shows that this very choice wrote
    // it, without waiting for the window to close.
    fs::remove(config);
    click(menu->resolution_combo_->get_image());
    step();
    click(menu->m_resolutionButtons[c.entry]->get_image());
    ASSERT_TRUE(fs::exists(config)) << "the choice is written at once, also when already in force";
    EXPECT_EQ(stage->isFullScreen(), c.fullScreen);
    EXPECT_EQ(stage->get_stageWidth(), c.width);
    EXPECT_EQ(stage->get_stageHeight(), c.height);
    EXPECT_EQ(menu->resolution_combo_->get_text(), c.combo);
    step();
    EXPECT_FALSE(menu->resolutions_wnd_->get_visible());
  }
}

// On a desktop of 1280 x 800 the list offers full screen and the windows
// that fit, rows one under the other on a back that ends under the last;
// the size in force stays whatever it is.
class OverlaysOnASmallDesktop : public Overlays {
 protected:
  void SetUp() override {
    // The desktop's size is set before the base set-up, ahead of the stage that is to be limited
    // by it.
    stageOptions.desktopWidth = 1280;
    stageOptions.desktopHeight = 800;
    Overlays::SetUp();
  }
};

TEST_F(OverlaysOnASmallDesktop, TheResolutionListLeavesOutWindowsLargerThanTheDesktop) {
  struct Case {
    nlohmann::json config;
    std::vector<std::string> rows;
  };
  // The defaults leave the windows that fit 1280 x 800. The second configuration, 1600 x 900, is
  // too large for the desktop but keeps its row because it is in force.
  const Case cases[] = {
      {app::Main::defaultConfig(), {"FULLSCREEN", "1280x800 (WINDOWED)", "1024x768 (WINDOWED)"}},
      {{{"full_screen", false}, {"width", 1600}, {"height", 900}},
       {"FULLSCREEN", "1600x900 (WINDOWED)", "1280x800 (WINDOWED)", "1024x768 (WINDOWED)"}},
  };
  openMap();
  for (const Case& c : cases) {
    // Set before the window opens, since the rows and the combo's text have to follow the
    // configuration of that moment.
    app::Main::config = c.config;
    auto menu = openOptions();
    click(menu->resolution_combo_->get_image());
    step();
    std::vector<std::string> rows;
    std::vector<double> ys;
    for (const auto& button : menu->m_resolutionButtons) {
      rows.push_back(button->get_text());
      ys.push_back(button->get_image()->get_y());
    }
    EXPECT_EQ(rows, c.rows);
    ASSERT_FALSE(ys.empty());
    EXPECT_EQ(ys.front(), 4);
    for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_EQ(ys[i] - ys[i - 1], 35) << rows[i];
    const double lastY = ys.back();
    // The back holds the rows and no more: a touch just under the last row
    // is outside the list.
    const auto back = menu->resolutions_wnd_back_->getBounds(menu->resolutions_wnd_.get());
    // Three rows start at 4, 39 and 74, so the back must end between 109 and 121; with the fourth
    // row at 109 the range moves to 144 to 156. A back of fixed height would fail one of the two
    // cases.
    EXPECT_GT(back.bottom(), lastY + 35);
    EXPECT_LT(back.bottom(), lastY + 35 + 12);
    // A row chooses its own entry.
    click(menu->m_resolutionButtons[1]->get_image());
    // Row 1 is 1280x800 in the first case, a change from 1024x768, and in the second the 1600x900
    // already in force.
    EXPECT_EQ(menu->resolution_combo_->get_text(), c.rows[1]);
    key(27);
  }
}

TEST_F(Overlays, TheComboShowsTheConfigurationNotAListEntry) {
  struct Case {
    nlohmann::json config;
    const char* shown;
  };
  // In the first case the full-screen flag wins over the stored width and height. In the second,
  // 1111x555 is a size the list does not offer, so the text must be built from the numbers.
  const Case cases[] = {{{{"full_screen", true}, {"width", 1280}, {"height", 800}}, "FULLSCREEN"},
                        {{{"full_screen", false}, {"width", 1111}, {"height", 555}}, "1111x555 (WINDOWED)"}};
  openMap();
  for (const Case& c : cases) {
    app::Main::config = c.config;
    auto menu = openOptions();
    EXPECT_EQ(menu->resolution_combo_->get_text(), c.shown);
    key(27);
  }
}

TEST_F(Overlays, QuitGameKeepsThisVisitsVolumesAndModeThenEndsTheProgram) {
  openMap();
  auto menu = openOptions();
  click(menu->m_hold->get_image());
  click(menu->m_settingsSliders->m_btnMusicLow->get_image());
  removeSettingsFiles();
  // Stands in for the program's end, so the test can go on after the click and read the exit code.
  platform::ExitCapture exit;
  click(menu->m_btnQuitGame->get_image());
  EXPECT_EQ(exit.lastCode(), 0);
  // The window is still open after the quit, so the save checked below cannot have come from
  // closing it.
  EXPECT_FALSE(menu->get_disposed());
  app::GlobalSettings::speedUp = true;
  reloadSettings();
  EXPECT_EQ(app::GlobalSettings::music, 0);
  // Untouched in this visit, so it comes back as the 0.3 of the set-up, while music has the 0 of
  // its low button.
  EXPECT_EQ(app::GlobalSettings::sound, 0.3);
  EXPECT_FALSE(app::GlobalSettings::speedUp);
}

// --- the settings window -----------------------------------------------------------

TEST_F(Overlays, TheSettingsWindowClosesThreeWaysAndQuitSavesFirst) {
  openMap();
  struct Case {
    const char* name;
    std::function<void(ScreenSettings&)> close;
    int clicks;
  };
  const Case cases[] = {{"Escape", [&](ScreenSettings&) { key(27); }, 0},
                        {"OK", [&](ScreenSettings& screen) { click(screen.m_btnOk->get_image()); }, 1},
                        {"close", [&](ScreenSettings& screen) { click(screen.m_btnClose->get_image()); }, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = openReady<ScreenSettings>([&] { game->onScreenSettings(); });
    ASSERT_TRUE(settings);
    removeSettingsFiles();
    c.close(*settings);
    EXPECT_TRUE(settings->get_disposed());
    EXPECT_EQ(count(CLICK), c.clicks);
    EXPECT_EQ(settingsFiles().size(), 1u);
  }
  // Quitting needs a window of its own, as the three cases above each disposed theirs.
  auto settings = openReady<ScreenSettings>([&] { game->onScreenSettings(); });
  click(settings->m_settingsSliders->m_btnSoundHi->get_image());
  removeSettingsFiles();
  platform::ExitCapture exit;
  click(settings->m_btnQuit->get_image());
  EXPECT_EQ(exit.lastCode(), 0);
  reloadSettings();
  // The button set the volume to 1 and the file was removed after that, so the value read back was
  // written by Quit.
  EXPECT_EQ(app::GlobalSettings::sound, 1);
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

// The pause menu of a running mission (a controller without its model: the
// menu's buttons and signals, not the mission's).
TEST_F(Overlays, ThePauseMenuShowsResumeRestartAndQuitAndQuitTellsTheTutorial) {
  openMap();
  // One controller serves all four menus and is disposed after the last of them.
  auto missionApp = veltmark::core::create<mission::MissionApp>(nullptr);
  struct Case {
    const char* name;
    std::function<void(ScreenMissionMenu&)> act;
    int tutorialQuits;
  };
  // One slot on the profile's tutorial manager counts for every case, which is why the counter is
  // set to zero at the start of each round.
  int quits = 0;
  profile->tutorialManager->signalMissionQuit.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++quits; }));
  const Case cases[] = {
      {"Resume", [&](ScreenMissionMenu& menu) { click(menu.m_btnResume->get_image()); }, 0},
      {"Restart", [&](ScreenMissionMenu& menu) { click(menu.m_btnRestart->get_image()); }, 0},
      {"Quit", [&](ScreenMissionMenu& menu) { click(menu.m_btnQuit->get_image()); }, 1},
      {"Escape", [&](ScreenMissionMenu&) { key(27); }, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quits = 0;
    auto menu = openReady<ScreenMissionMenu>([&] { game->onScreenMissionMenu(missionApp); });
    ASSERT_TRUE(menu);
    EXPECT_TRUE(media::SoundConst::get_lockGamplaySounds());
    // The visible buttons are the reverse of the options window's: Resume, Restart and Quit here,
    // OK and Quit Game there.
    EXPECT_TRUE(shown(menu->m_btnResume));
    EXPECT_TRUE(shown(menu->m_btnRestart));
    EXPECT_TRUE(shown(menu->m_btnQuit));
    EXPECT_FALSE(shown(menu->m_btnOk));
    EXPECT_FALSE(shown(menu->m_btnQuitGame));
    c.act(*menu);
    EXPECT_TRUE(menu->get_disposed());
    EXPECT_FALSE(media::SoundConst::get_lockGamplaySounds());
    // All four ways close the menu and release the sound lock; Quit alone tells the tutorial,
    // once.
    EXPECT_EQ(quits, c.tutorialQuits);
  }
  missionApp->dispose();
}

}  // namespace
}  // namespace gui
