/*
 * Drives a headless game application step by step and checks the screen stack, device resets, key
 * routing, system message and badge pop-up that result. Screens are recording doubles, and the
 * clock moves only by hand, so step counts and start times can be compared exactly. The fade comes
 * from a member that a test may set; left empty, screens change without one. The profile tests put
 * a storage folder and a recording platform API around the same fixture, and follow a badge from
 * metric to prize, report, saved file and queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/EmptyExternalAPI.h"
#include "app/GameApp.h"
#include "app/GlobalAPI.h"
#include "app/ScreenFixtures.h"
#include "app/ScreenManager.h"
#include "app/base/IDeviceControl.h"
#include "app/global/Global.h"
#include "badges/Badges.h"
#include "data/LayoutTables.h"
#include "media/MusicConst.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "support/EmptyScreens.h"
#include "veltmark/graphic/VltAnimation.h"
#include "veltmark/metrics/Metric.h"

namespace app {
namespace {

using test::RecordingScreen;
using Log = std::vector<std::string>;

// The length of one fixed step. A process call with this value makes one step, so the tests can
// count calls as steps.
constexpr double STEP = 1.0 / 30.0;

// An input device at rest: no gesture is ever reported and the pinch scale stays at the neutral 1.
// It counts its resets and steps, from which the tests read what the application did to it.
class FakeDevice : public veltmark::core::VltBaseObject, public virtual IDeviceControl {
 public:
  double get_x() const override { return 0; }
  double get_y() const override { return 0; }
  bool get_isTap() const override { return false; }
  bool get_isPanBegan() const override { return false; }
  bool get_isPanChanged() const override { return false; }
  bool get_isPanEnded() const override { return false; }
  bool get_isDown() const override { return false; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override { ++resets; }
  int resets = 0;
  int steps = 0;

 protected:
  void customProcess(double) override { ++steps; }
};

// A fade that only records what it was asked to do.
class FakeTransition : public RecordingScreen, public IScreenTransition {
 public:
  using RecordingScreen::RecordingScreen;
  // Keeps both screens for the test to compare and does nothing else. Such a fade never ends by
  // itself; a test ends it by calling dispose().
  void startTransition(std::shared_ptr<GameScreen> oldScreen,
                       std::shared_ptr<GameScreen> newScreen) override {
    from = std::move(oldScreen);
    to = std::move(newScreen);
  }
  std::shared_ptr<GameScreen> from;
  std::shared_ptr<GameScreen> to;
};

// A playing animation of a fixed number of frames.
class TestAnimation : public veltmark::graphic::VltAnimation {
 public:
  // Frames count from 1, so playback starts at 1.0 and not at 0. The end frame equals the total,
  // which leaves the whole length to play.
  explicit TestAnimation(int frames) {
    m_totalFrame = m_endFrame = frames;
    m_currentFrame = 1.0;
  }
};

class GameAppTest : public ::testing::Test {
 protected:
  // Sets state that is shared by the whole process. The profile fixture inherits this function, so
  // it runs once for each of the two suites and both calls have to bear repeating.
  static void SetUpTestSuite() {
    platform::Audio::setBackend(std::make_shared<platform::FakeAudioBackend>());
    data::registerLayoutTables();
  }

  // The order matters: the visual manager is built on the stage's root, and the application takes
  // the manager and the device from its definition.
  void SetUp() override {
    platform::display::StageOptions options;
    options.headless = true;
    stage = platform::display::Stage::create(options);
    visual = std::make_unique<test::IdleVisualManager>(stage->root());
    Global::init(1024, 768);
    auto def = std::make_shared<GameAppDef>();
    def->vManager = visual->vm;
    def->devCtrl = device;
    app = veltmark::core::create<GameApp>(def, screens());
  }

  // Takes things down from the top: the application goes while the device, the visual manager and
  // the stage still exist. A test may already have disposed the application, as the profile
  // switching test does, so dispose() must stand a second call.
  void TearDown() override {
    app->dispose();
    app.reset();
    device->dispose();
    visual.reset();
    stage.reset();
  }

  // No screen opens but the title, an empty one, and the fade a test gives.
  GameApp::ScreenFactories screens() {
    GameApp::ScreenFactories all = test_support::emptyScreens();
    // Looks at the member at the time of the call, so a test can set a fade after the application
    // has been created. An empty member returns null, which means a change without a fade.
    all.transition = [this](const std::shared_ptr<render::KX5VisualManager>& vm) -> GameApp::ScreenPtr {
      return transition ? transition(vm) : nullptr;
    };
    return all;
  }

  // Creates a screen without opening it; the test decides how it enters the stack. All screens
  // made here write to the same log.
  std::shared_ptr<RecordingScreen> screen(const std::string& name) {
    return veltmark::core::create<RecordingScreen>(visual->vm, name, &log);
  }

  // Returns a copy, ordered from the bottom screen to the top one, so a result kept by a test does
  // not follow later changes.
  std::vector<ScreenManager::ScreenPtr> pool() const { return app->screenManager->m_screensPool; }

  // Time stands still until a test calls advanceTimer. As the first member it is in place before
  // the others, the device included, are created.
  platform::ManualTimerScope clock{5000};
  Log log;
  std::unique_ptr<platform::display::Stage> stage;
  std::unique_ptr<test::IdleVisualManager> visual;
  std::shared_ptr<FakeDevice> device = veltmark::core::create<FakeDevice>();
  std::shared_ptr<GameApp> app;
  std::function<GameApp::ScreenPtr(const std::shared_ptr<render::KX5VisualManager>&)> transition;
};

// The first, an irregular and the last of the factories.
TEST_F(GameAppTest, AMissingScreenFactoryIsRefusedByName) {
  using Unset = std::function<void(GameApp::ScreenFactories&)>;
  const std::pair<std::string, Unset> cases[] = {
      {"transition", [](GameApp::ScreenFactories& s) { s.transition = nullptr; }},
      {"title", [](GameApp::ScreenFactories& s) { s.title = nullptr; }},
      {"loadFailedMessage", [](GameApp::ScreenFactories& s) { s.loadFailedMessage = nullptr; }},
  };
  for (const auto& [name, unset] : cases) {
    // Each round starts from a full set, so one factory alone is missing and the message must name
    // that one.
    GameApp::ScreenFactories some = screens();
    unset(some);
    try {
      veltmark::core::create<GameApp>(std::make_shared<GameAppDef>(), some);
      ADD_FAILURE() << "accepted without " << name;
    } catch (const std::invalid_argument& refused) {
      EXPECT_EQ(refused.what(), "GameApp: no factory for the screen " + name);
    }
  }
}

TEST_F(GameAppTest, StartsWithTheFirstScreenAloneAndStepsDeviceThenScreens) {
  ASSERT_EQ(pool().size(), 1u);
  // The first screen is already loading when the application has been created; a single step then
  // makes it ready, as the visual manager is idle.
  EXPECT_EQ(pool()[0]->state, GameScreen::STATE_LOADING);
  EXPECT_FALSE(app->transitionOn);
  EXPECT_FALSE(app->updateFullScreen);
  app->process(STEP);
  EXPECT_EQ(device->steps, 1);
  EXPECT_EQ(pool()[0]->state, GameScreen::STATE_READY);
  // Three fixed steps for 0.1 s.
  app->process(0.1);
  EXPECT_EQ(device->steps, 4);
}

TEST_F(GameAppTest, ChangeScreenReplacesTheStackBehindTheFade) {
  std::vector<std::shared_ptr<FakeTransition>> fades;
  // Keeps the fades in the order they are asked for, so the size of the list also tells how many
  // changes have really begun.
  transition = [&](const std::shared_ptr<render::KX5VisualManager>& vm) {
    fades.push_back(veltmark::core::create<FakeTransition>(vm, "fade", &log));
    return fades.back();
  };
  const auto first = pool()[0];
  auto a = screen("A");
  // The clock moves between the openings, so the equal start times checked below for C and its
  // fade show that both were opened in the same change.
  platform::advanceTimer(10);
  app->addScreen(a);
  platform::advanceTimer(10);

  auto c = screen("C");
  app->changeScreen(c);
  ASSERT_EQ(fades.size(), 1u);
  auto fade = fades[0];
  // The old screens stay in the stack under C until the fade ends. The fade leads from A, the
  // former top, and not from the first screen.
  EXPECT_EQ(pool(), (std::vector<ScreenManager::ScreenPtr>{first, a, c, fade}));
  EXPECT_TRUE(app->transitionOn);
  EXPECT_EQ(fade->from, a);
  EXPECT_EQ(fade->to, c);
  EXPECT_EQ(c->startTime, fade->startTime);
  EXPECT_EQ(c->state, GameScreen::STATE_CREATED) << "the fade starts the new screen's loading";

  // During the fade, an added screen goes under the fade; a second change
  // waits (the newest of several) and is not pushed yet.
  auto d = screen("D");
  app->addScreen(d);
  // The stack is now first, A, C, D, fade: D takes index 3, where the fade was.
  EXPECT_EQ(pool()[3], d);
  EXPECT_EQ(pool().back(), fade);
  auto older = screen("older");
  // This request only waits, since a fade is running. The request for E takes its place, and the
  // screen that will never open must be disposed, or nobody would close it.
  app->changeScreen(older);
  auto e = screen("E");
  platform::advanceTimer(10);
  app->changeScreen(e);
  EXPECT_EQ(fades.size(), 1u);
  EXPECT_EQ(pool().back(), fade);
  EXPECT_TRUE(older->get_disposed()) << "only the newest request is kept";

  const int resetsBefore = device->resets;
  // Disposing the fade is what ends the change. The screens below C go, while C and D, which was
  // added during the fade, stay.
  fade->dispose();
  EXPECT_TRUE(app->updateFullScreen);
  EXPECT_TRUE(first->get_disposed());
  EXPECT_TRUE(a->get_disposed());
  // The old screens opened with addScreen reset the device; the fade does not.
  EXPECT_EQ(device->resets - resetsBefore, 2);
  // The waiting change then runs behind a fade of its own, from the top screen.
  ASSERT_EQ(fades.size(), 2u);
  // Still true, because the waiting change started within the same dispose() call.
  EXPECT_TRUE(app->transitionOn);
  EXPECT_EQ(fades[1]->to, e);
  EXPECT_EQ(fades[1]->from, d);
  EXPECT_EQ(pool(), (std::vector<ScreenManager::ScreenPtr>{c, d, e, fades[1]}));
  // No change is waiting this time, so the flag falls, and C and D go as the old screens of the
  // second change.
  fades[1]->dispose();
  EXPECT_FALSE(app->transitionOn);
  EXPECT_EQ(pool(), (std::vector<ScreenManager::ScreenPtr>{e}));
}

TEST_F(GameAppTest, WithoutAFadeTheNewScreenReplacesTheStackAtOnce) {
  auto a = screen("A");
  app->addScreen(a);
  auto c = screen("C");
  app->changeScreen(c);
  EXPECT_EQ(pool(), (std::vector<ScreenManager::ScreenPtr>{c}));
  // With no fade to start the loading, the application does so itself; behind a fade the new
  // screen would still be in STATE_CREATED here.
  EXPECT_EQ(c->state, GameScreen::STATE_LOADING);
  EXPECT_TRUE(a->get_disposed());
  EXPECT_TRUE(app->updateFullScreen);
  EXPECT_FALSE(app->transitionOn);
}

TEST_F(GameAppTest, ClosingAnAddedScreenResetsTheDevice) {
  auto a = screen("A");
  app->addScreen(a);
  // Opening a screen leaves the device alone; the reset comes with the closing.
  EXPECT_EQ(device->resets, 0);
  a->dispose();
  EXPECT_EQ(device->resets, 1);
  EXPECT_EQ(pool().size(), 1u);
}

TEST_F(GameAppTest, EscapeAndSpaceReachTheTopScreenOnKeyUpOnly) {
  auto top = screen("top");
  app->addScreen(top);
  int laterEscapes = 0;
  // Added after the application's own listeners, so it hears an Escape only if the application
  // lets the event pass.
  stage->addEventListener(platform::display::EventType::KEY_UP, [&](platform::display::Event& event) {
    if (static_cast<platform::display::KeyboardEvent&>(event).keyCode == 27) ++laterEscapes;
  });

  // The first argument tells key down (true) from key up (false); 27 is Escape and 32 is Space.
  stage->injectKey(true, 27);
  stage->injectKey(true, 32);
  EXPECT_EQ(top->escapes, 0);
  EXPECT_EQ(top->spaces, 0);

  stage->injectKey(false, 27);
  EXPECT_EQ(top->escapes, 1);
  EXPECT_EQ(laterEscapes, 0) << "Escape goes no further than the game";
  stage->injectKey(false, 32);
  EXPECT_EQ(top->spaces, 1);

  // While atlases load, Escape reaches no screen; Space still does.
  visual->vm->state = render::KX5VisualManager::STATE_LOADING;
  stage->injectKey(false, 27);
  stage->injectKey(false, 32);
  EXPECT_EQ(top->escapes, 1);
  EXPECT_EQ(top->spaces, 2);
  visual->vm->state = render::KX5VisualManager::STATE_IDLE;
  stage->injectKey(false, 27);
  EXPECT_EQ(top->escapes, 2);
}

TEST_F(GameAppTest, AltEnterIsSwallowedAndEnterAlonePasses) {
  int seen = 0;
  stage->addEventListener(platform::display::EventType::KEY_DOWN, [&](platform::display::Event&) { ++seen; });
  // The last argument is the Alt key and 13 is Enter. Enter alone and Alt with another key both
  // get through, so it takes the two together to be swallowed.
  stage->injectKey(true, 13, true);
  EXPECT_EQ(seen, 0);
  stage->injectKey(true, 13, false);
  EXPECT_EQ(seen, 1);
  stage->injectKey(true, 65, true);
  EXPECT_EQ(seen, 2);
}

TEST_F(GameAppTest, SystemMessageIsVisibleInEveryFrameThatStartsWithTimeLeft) {
  std::vector<bool> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(app->processSystemMessageBlock(0.1));
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false}));

  // With 0.15 s to show and frames of 0.1 s, the frames start with 0.15, 0.05 and then no time
  // left, which gives shown, shown, hidden. The second frame counts although its time runs out
  // within it.
  app->showSystemMessage("wait", 0.15);
  shown.clear();
  for (int i = 0; i < 3; ++i) {
    shown.push_back(app->processSystemMessageBlock(0.1));
    EXPECT_EQ(app->systemWnd->get_visible(), shown.back());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
}

// The pop-up plays its frame animation up to the appear-stop frame, rests
// there 30 steps with its animations stopped, shrinks by 0.1 a step and is
// hidden in the eleventh shrink step; the next badge starts in the step after.
TEST_F(GameAppTest, BadgePopUpShowsQueuedBadgesOneAfterAnotherWithItsFrameTimings) {
  constexpr int VISIBLE_FRAME = 5;
  constexpr int APPEAR_STOP_FRAME = 10;
  *app->m_badgeParams = {{"visibleFrame", VISIBLE_FRAME},
                         {"appearStopFrame", APPEAR_STOP_FRAME},
                         {"alphas", {{{"alpha", 0.5}}, {{"alpha", 1.0}}}}};
  // The icon's frame number selects the badge picture, so the loop below never steps the icon;
  // only the back and the fire play.
  auto back = veltmark::core::create<TestAnimation>(40);
  auto icon = veltmark::core::create<TestAnimation>(55);
  auto fire = veltmark::core::create<TestAnimation>(40);
  app->m_anAchivementBack = back;
  app->m_anIcon = icon;
  app->m_anAchivementFire = fire;
  // Hidden beforehand, so that its appearance at the visible frame can only come from the
  // application.
  icon->set_visible(false);

  // The last two values are the prize and the icon number; 3 and 7 differ so that the icon's frame
  // tells which badge is on show.
  app->m_achivements.push_back({"first", "First badge", 100, 3});
  app->m_achivements.push_back({"second", "Second badge", 250, 7});

  struct Seen {
    int step;
    int frame;
    bool visible;
    double scale;
    bool playing;
    bool iconVisible;
  };
  std::vector<Seen> seen;
  // The game steps the application, then the render layers move the animations.
  for (int step = 1; step <= 60; ++step) {
    app->process(STEP);
    // Recorded after the application's step but before the animations move, so seen[s - 1] holds
    // frame s while the pop-up plays: frame 1 in step 1, frame 10 in step 10.
    seen.push_back({step, back->get_currentFrame(), app->m_spAchivement->get_visible(),
                    app->m_spAchivement->get_scaleX(), back->get_playing(), icon->get_visible()});
    back->process(STEP);
    fire->process(STEP);
  }

  // Step 1 takes the first badge: frame 1, playing, shown at scale 1.
  EXPECT_TRUE(seen[0].visible);
  EXPECT_EQ(seen[0].frame, 1);
  EXPECT_EQ(icon->get_currentFrame(), 7) << "the icon shows the badge on show (the second by now)";
  // A badge leaves the queue when its pop-up starts, not when it ends. The second starts in step
  // 51 and is still on show in step 60, yet the queue is empty.
  EXPECT_EQ(app->m_achivements.size(), 0u);
  // The icon appears at the visible frame.
  EXPECT_FALSE(seen[VISIBLE_FRAME - 2].iconVisible);
  EXPECT_TRUE(seen[VISIBLE_FRAME - 1].iconVisible);
  // At the appear-stop frame the animations stop, and the pop-up rests 30 steps.
  const int stopStep = APPEAR_STOP_FRAME;
  EXPECT_EQ(seen[stopStep - 1].frame, APPEAR_STOP_FRAME);
  EXPECT_FALSE(seen[stopStep - 1].playing);
  // Covers steps 10 to 39, the stop step included, so shrinking begins in step 40.
  for (int s = stopStep; s < stopStep + 30; ++s) {
    EXPECT_EQ(seen[s - 1].scale, 1.0) << "step " << s;
    EXPECT_EQ(seen[s - 1].frame, APPEAR_STOP_FRAME);
  }
  // Then ten shrinking steps leave it visible, and the eleventh hides it.
  const int firstShrink = stopStep + 30;
  EXPECT_NEAR(seen[firstShrink - 1].scale, 0.9, 1e-12);
  // This is step 49, the tenth shrink. Taking 0.1 from 1.0 ten times in doubles leaves about
  // 1.4e-16 and not zero, so the pop-up is still visible, and step 50 hides it.
  EXPECT_TRUE(seen[firstShrink + 8].visible);
  EXPECT_GT(seen[firstShrink + 8].scale, 0.0);
  EXPECT_FALSE(seen[firstShrink + 9].visible);
  // The second badge starts in the next step.
  EXPECT_TRUE(seen[firstShrink + 10].visible);
  EXPECT_EQ(seen[firstShrink + 10].frame, 1);
  EXPECT_EQ(seen[firstShrink + 10].scale, 1.0);
}

// Platform services that record the reported achievements.
class RecordingAPI : public EmptyExternalAPI {
 public:
  RecordingAPI() : EmptyExternalAPI(std::any()) {}
  // The percentage is cut to a whole number, so a full unlock reads as the id followed by 100.
  void reportAchievement(const std::string& id, double percent) override {
    reported.push_back(id + " " + std::to_string(static_cast<int>(percent)));
  }
  std::vector<std::string> reported;
};

// A current profile in slot 1 of a folder of its own, saved without Steam.
class GameAppProfileTest : public GameAppTest {
 protected:
  // The folder carries the test's name and is emptied first, so neither another test nor an
  // earlier run can supply a saved profile. The storage folder and the API are in place before the
  // profile becomes current.
  void SetUp() override {
    GameAppTest::SetUp();
    folder = std::filesystem::path(::testing::TempDir()) /
             ("gameapp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    platform::setUserStorageFolder(folder);
    platform::steam::Steam::setActive(false);
    GlobalAPI::init(api);
    current = veltmark::core::create<progress::Profile>(true);
    // The name under which the profile is saved; the save test loads it again by this name.
    current->path = "kx5_profile1";
    app->switchProfile(current);
  }
  // The base goes first, because disposing the application also disposes its current profile, and
  // the API and the folder should still be there then. After that the global settings are put back
  // for other tests.
  void TearDown() override {
    GameAppTest::TearDown();
    api->dispose();
    GlobalAPI::init(nullptr);
    platform::steam::Steam::setActive(true);
    platform::setUserStorageFolder({});
    std::filesystem::remove_all(folder);
  }

  // Setting a value can unlock a badge within this very call, so the tests check the effects right
  // after it without a step.
  void setMetric(const std::shared_ptr<progress::Profile>& p, std::string_view id, double value) {
    p->get_badges()->getMetric(id)->set_value(value);
  }
  std::vector<std::string> queued() const {
    std::vector<std::string> ids;
    for (const auto& entry : app->m_achivements) ids.push_back(entry.id);
    return ids;
  }

  std::filesystem::path folder;
  std::shared_ptr<RecordingAPI> api = std::make_shared<RecordingAPI>();
  std::shared_ptr<progress::Profile> current;
};

TEST_F(GameAppProfileTest, UnlockedBadgePaysPrizeReportsSavesAndQueues) {
  setMetric(current, badges::Badges::METRIC_BRILLIANT_RATINGS_DAY, 1);
  const std::int32_t prize = badges::Badges::getBadgeXp("BADGE_BRILLIANT_DAY");
  // Guards the checks below: with a prize of zero, the XP comparison would hold even if nothing
  // had been paid.
  ASSERT_GT(prize, 0);
  EXPECT_EQ(current->get_xp(), prize);
  EXPECT_EQ(api->reported, (std::vector<std::string>{"BADGE_BRILLIANT_DAY 100"}));
  ASSERT_EQ(app->m_achivements.size(), 1u);
  const GameApp::Achivement& entry = app->m_achivements.front();
  EXPECT_EQ(entry.id, "BADGE_BRILLIANT_DAY");
  EXPECT_EQ(entry.xp, prize);
  EXPECT_EQ(entry.iconNum, badges::Badges::getBadgeIconNum("BADGE_BRILLIANT_DAY"));
  EXPECT_GT(entry.iconNum, 0);
  EXPECT_FALSE(entry.description.empty());

  // Reads the profile back from storage. The prize in it shows that the save came after the XP was
  // added.
  auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->get_xp(), prize);
  saved->dispose();
}

TEST_F(GameAppProfileTest, PrizeOverARankThresholdQueuesBothInUnlockOrder) {
  // The prize of the first badge lifts the XP over the rank threshold, so the second unlock
  // happens while the first is being handled. The queue must still hold them in the order of their
  // unlocking, and both prizes count.
  current->set_xp(14650);  // rank 9; rank 10 unlocks the first rank badge
  setMetric(current, badges::Badges::METRIC_BRILLIANT_RATINGS_DAY, 1);
  EXPECT_EQ(queued(), (std::vector<std::string>{"BADGE_BRILLIANT_DAY", "BADGE_PLAYER_RANK"}));
  EXPECT_EQ(current->get_xp(), 14650 + badges::Badges::getBadgeXp("BADGE_BRILLIANT_DAY") +
                                   badges::Badges::getBadgeXp("BADGE_PLAYER_RANK"));
  EXPECT_EQ(api->reported.size(), 2u);
}

TEST_F(GameAppProfileTest, SwitchingDisposesTheOldProfileAndMovesTheListener) {
  // Held here so that a metric of the old profile can still be changed after the switch has
  // disposed that profile.
  const auto oldBadges = current->get_badges();
  auto next = veltmark::core::create<progress::Profile>(true);
  app->switchProfile(next);
  EXPECT_TRUE(current->get_disposed());
  EXPECT_EQ(app->profile, next);

  // Would queue a badge if the application still listened to the old profile.
  oldBadges->getMetric(badges::Badges::METRIC_BRILLIANT_RATINGS_DAY)->set_value(1);
  EXPECT_TRUE(app->m_achivements.empty());
  setMetric(next, badges::Badges::METRIC_BRILLIANT_RATINGS_DAY, 1);
  EXPECT_EQ(queued(), (std::vector<std::string>{"BADGE_BRILLIANT_DAY"}));

  app->dispose();
  EXPECT_TRUE(next->get_disposed());
  EXPECT_EQ(app->profile, nullptr);
}

}  // namespace
}  // namespace app
