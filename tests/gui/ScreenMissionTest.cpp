#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "app/EmptyExternalAPI.h"
#include "app/MouseDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "gui/Letter.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenInAppMessage.h"
#include "gui/ScreenInAppPurchase.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenVideo.h"
#include "hud/MissionControl.h"
#include "hud/RightPanel.h"
#include "hud/WindowManager.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/IRPIcon.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/BuildingHudWindow.h"
#include "hud/win/CutForesHudWindow.h"
#include "hud/win/TowerHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "mission/stats/MissionStats.h"
#include "platform/ExitHook.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "purchases/PremiumCurrency.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace gui {
namespace {

bool holds(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(ScreenMissionAtlases, ChapterBossAndLateLevelAtlases) {
  struct Case {
    int level;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {0,
       {"object", "mapkit", "interface", "interface_2", "background1", "water1", "upland1", "scrinapp",
        "lock"},
       {"boss_1", "object_d"}},
      {2, {"lock", "boss_1", "background1"}, {"background8o"}},
      {6, {"background3", "water3", "upland3"}, {"lock", "boss_3"}},
      {20, {"object", "boss_7", "background7"}, {"background8o", "lock"}},
      {21,
       {"object_d", "mapkit", "interface_2", "background8o", "background8", "water8", "upland8"},
       {"lock", "object", "boss_7"}},
  };
  for (const auto& c : cases) {
    const auto names = ScreenMission::atlasNames(c.level);
    for (const auto& name : c.present) EXPECT_TRUE(holds(names, name)) << c.level << " lacks " << name;
    for (const auto& name : c.absent) EXPECT_FALSE(holds(names, name)) << c.level << " has " << name;
  }
  EXPECT_FALSE(ScreenMission::getBgAtlasName(24).has_value());
  EXPECT_EQ(ScreenMission::appendAtlasIndex("water", -1), "water9");
}

TEST(LetterArt, EveryCategoryHasItsBackAndUnknownCodesGetTheBasics) {
  const std::pair<const char*, const char*> cases[] = {
      {"aa12", "LetterHandBackBasics"},        {"ba1", "LetterHandBackTowers"},
      {"ca1", "LetterHandBackEnemies"},        {"da1", "LetterHandBackBuildings"},
      {"ea1", "LetterHandBackSpellsAndItems"}, {"fb1", "LetterHandBackSpellsAndItems"},
      {"zz9", "LetterHandBackBasics"},         {"", "LetterHandBackBasics"},
  };
  for (const auto& [code, back] : cases) EXPECT_EQ(Letter::backArtOf(code), back) << code;
}

// A level played from the map: the mission screen replaces the map, the
// results go over it when the mission is over, and OK leads back to the map.
class MissionFlow : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    // The encyclopedia windows the level opens over the mission are tested
    // with the encyclopedia; here the mission stays on top, unless a test
    // asks for the real pages.
    screens.grimoralia = [this, real = screens.grimoralia](app::GameApp& app, std::optional<std::string> code,
                                                           bool full) {
      return encyclopedia ? real(app, std::move(code), full) : nullptr;
    };
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
  }
  void TearDown() override {
    FrontEnd::TearDown();
    if (profile) profile->dispose();
  }

  template <class Screen>
  std::shared_ptr<Screen> find() const {
    for (const auto& screen : game->screenManager->m_screensPool)
      if (auto found = std::dynamic_pointer_cast<Screen>(screen)) return found;
    return nullptr;
  }

  // The map, then level 1 by the given mode, until its screen is built.
  void openMission(const std::string& mode = "day", std::shared_ptr<app::IDeviceControl> control = nullptr) {
    start(std::move(control));
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    game->onScreenTitleStart(profile);
    ASSERT_TRUE(stepUntil([&] { return find<ScreenMap>() && !game->transitionOn; }));
    game->onScreenMapScreenMission(1, mode);
    ASSERT_TRUE(stepUntil([&] {
      auto screen = find<ScreenMission>();
      return screen && screen->missionApp && !game->transitionOn;
    }));
    mission = find<ScreenMission>();
  }

  // A press and a release at a point of the stage, a frame each.
  // Opens the level with a mouse and the real pages, counts the menu's
  // openings in `menus`, and answers a free spot whose click opens the build
  // window, that window closed again.
  platform::display::Point openMissionForClicks(const std::shared_ptr<app::MouseDeviceControl>& mouse,
                                                int& menus);
  void clickAt(const platform::display::Point& p) {
    stage->injectMouseMove(p.x, p.y);
    stage->injectMouseButton(true, 0, p.x, p.y);
    step();
    stage->injectMouseButton(false, 0, p.x, p.y);
    step();
  }

  std::shared_ptr<progress::Profile> profile;
  // The encyclopedia's real pages open over the mission.
  bool encyclopedia = false;
  std::shared_ptr<ScreenMission> mission;
};

TEST_F(MissionFlow, LevelFromTheMapToItsResultsAndBack) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  EXPECT_EQ(profile->levelsStats->curLevel, 1);
  EXPECT_EQ(profile->levelsStats->curLevelMode, "day");
  EXPECT_EQ(mission->m_level, 0);
  EXPECT_EQ(game->screenManager->m_screensPool.size(), 1u);
  EXPECT_FALSE(mission->missionApp->isNightMode());

  // The end: wave, store and save come before the results are asked for.
  int waveAtQuit = -100;
  const int waveIndex = mission->missionApp->mission->get_spawner()->get_curWaveIndex();
  bool savedAtQuit = false;
  mission->signalQuit.addSlot(
      veltmark::signal::VltSlot<mission::MissionStats*>::closure([&](mission::MissionStats* stats) {
        waveAtQuit = stats->levelWave;
        const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
        savedAtQuit =
            saved && saved->levelsStats->getLevelData(progress::LevelsStat::getKey(0, "day"))->m_result == 2;
        if (saved) saved->dispose();
      }));
  ASSERT_TRUE(mission->processCommand("win", "2"));
  ASSERT_TRUE(stepUntil([&] { return find<ScreenStatistic>() != nullptr; }, 200));
  EXPECT_EQ(waveAtQuit, waveIndex + 1);
  EXPECT_TRUE(savedAtQuit);
  auto results = find<ScreenStatistic>();
  EXPECT_EQ(top(), results);
  EXPECT_EQ(game->screenManager->m_screensPool.size(), 2u);

  // The results reveal their lines, then their buttons.
  ASSERT_TRUE(
      stepUntil([&] { return results->m_btnOk && results->m_btnOk->get_image()->get_visible(); }, 400));
  EXPECT_EQ(results->m_elemId, static_cast<int>(results->m_elems.size()));

  key(27);
  ASSERT_TRUE(stepUntil([&] { return find<ScreenMap>() && !game->transitionOn; }));
  EXPECT_EQ(game->screenManager->m_screensPool.size(), 1u);
  EXPECT_TRUE(results->get_disposed());
  EXPECT_TRUE(mission->get_disposed());
}

TEST_F(MissionFlow, EscapeAsksForTheMenuWithoutTheClickAndTheHudsMenuWithIt) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  int menus = 0;
  mission->signalMenu.addSlot(
      veltmark::signal::VltSlot<ScreenMission::MissionAppPtr>::closure([&](ScreenMission::MissionAppPtr app) {
        ++menus;
        EXPECT_EQ(app, mission->missionApp);
      }));
  sounds->plays.clear();
  mission->onPressEsc();
  EXPECT_EQ(menus, 1);
  EXPECT_TRUE(sounds->plays.empty());
  mission->onMissionMenu();
  EXPECT_EQ(menus, 2);
  const auto ids = sounds->ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 101), 1);
}

TEST_F(MissionFlow, ANightMissionWithoutNightStarsOpensTheNightHelpFirst) {
  ASSERT_NO_FATAL_FAILURE(openMission("night"));
  EXPECT_TRUE(mission->missionApp->isNightMode());
  // It was queued at the end of building; the fade's step may have opened it.
  std::vector<std::string> opened;
  mission->signalGrimoralia.addSlot(
      veltmark::signal::VltSlot<std::string, bool>::closure([&](std::string code, bool full) {
        opened.push_back(code);
        EXPECT_FALSE(full);
      }));
  mission->showWindow("ab1");
  mission->showWindow("ab2");
  step();
  step();
  step();
  ASSERT_GE(opened.size(), 2u);
  EXPECT_EQ(opened[opened.size() - 2], "ab1");
  EXPECT_EQ(opened.back(), "ab2");
}

TEST_F(MissionFlow, TheFirstGemPickUpOfTheProfileOpensTheGemHelpOnce) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  mission->m_windows.clear();
  mission->onPickUpGem();
  mission->onPickUpGem();
  ASSERT_EQ(mission->m_windows.size(), 1u);
  EXPECT_EQ(mission->m_windows.front().code, "aa12");
}

// The pause menu's Restart and Quit save nothing: a page is kept in the slot
// once read, so that it does not come back in the next mission ("Mission
// Stars Ratings" came back so), and not while it has stepped aside for a
// click, so that quitting then does not lose it unread.
TEST_F(MissionFlow, APageIsKeptInTheSlotOnceReadAndNotWhileItStepsAside) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  int menus = 0;
  openMissionForClicks(mouse, menus);
  ASSERT_FALSE(HasFailure()) << "the level and its free spot";
  hud::MissionControl& root = *mission->missionControl();
  const auto savedHelpToShow = [] {
    const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
    EXPECT_NE(saved, nullptr);
    if (!saved) return false;
    const bool toShow = saved->checkPickUpHelp();
    saved->dispose();
    return toShow;
  };

  mission->onPickUpGem();
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60));
  clickAt(centre(root.m_menuButton));
  ASSERT_EQ(topAs<ScreenGrimoralia>(), nullptr) << "the page stepped aside";
  EXPECT_TRUE(savedHelpToShow()) << "a page not yet read is not kept as read";

  root.resetHud();
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60));
  ASSERT_TRUE(stepUntil([&] { return !topAs<ScreenGrimoralia>()->isOpening(); }, 30));
  topAs<ScreenGrimoralia>()->onClickInGameOk(nullptr, 0, 0, 0);
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() == nullptr; }, 60));
  step();
  EXPECT_FALSE(savedHelpToShow()) << "the lost gem's page, read, is not shown again";
  const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->levelsStats->checkIsNewMessage(1, 0)) << "nor level 1's first pages";
  saved->dispose();
  game->dispose();
  game.reset();
  mouse->dispose();
}

// Four letters waiting in their column keep to a narrow strip along the
// field's left edge, each small, so that the roads there stay in view.
TEST_F(MissionFlow, FourLettersKeepToANarrowStripAtTheLeftEdge) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  for (const char* code : {"aa1", "ba1", "ca1", "da1"}) mission->showLetter(code);
  step(20);
  ASSERT_EQ(mission->m_letters.size(), 4u);
  double bottom = 0;
  for (const auto& letter : mission->m_letters) {
    const auto box = letter->butLetter->getBounds(mission->m_spLetters->get_parent());
    EXPECT_LE(box.right(), 125) << letter->code;
    EXPECT_LE(box.height, 48) << letter->code;
    EXPECT_GE(box.y, bottom) << letter->code << " lies below the one above";
    bottom = box.bottom();
  }
}

TEST_F(MissionFlow, ThreeLettersTheMiddleOpenedSlidesOutAndTheThirdMovesUp) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  std::vector<std::pair<std::string, bool>> told;
  profile->tutorialManager->signalMissionLetter.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string code, bool shown) { told.emplace_back(code, shown); }));
  mission->showLetter("aa1");
  mission->showLetter("ba1");
  mission->showLetter("ca1");
  step(20);
  ASSERT_EQ(mission->m_letters.size(), 3u);
  const auto first = mission->m_letters[0];
  const auto third = mission->m_letters[2];
  EXPECT_DOUBLE_EQ(third->butLetter->get_y(), 200);
  EXPECT_DOUBLE_EQ(first->butLetter->get_x(), 120);

  std::vector<std::string> opened;
  mission->signalGrimoralia.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string code, bool) { opened.push_back(code); }));
  auto* middle = mission->m_letters[1]->butLetter.get();
  mission->LetterTapOff(middle, 0, 0);
  EXPECT_EQ(opened, std::vector<std::string>{"ba1"});
  // Tapped again on its way out, it stays closed.
  mission->LetterTapOff(middle, 0, 0);
  EXPECT_EQ(opened.size(), 1u);
  step(20);
  ASSERT_EQ(mission->m_letters.size(), 2u);
  step(20);
  EXPECT_DOUBLE_EQ(third->butLetter->get_y(), 100);
  EXPECT_DOUBLE_EQ(first->butLetter->get_y(), 0);
  EXPECT_TRUE(std::find(told.begin(), told.end(), std::make_pair(std::string("ba1"), false)) != told.end());

  // The right button dismisses a letter without opening it and names it.
  told.clear();
  mission->onLetterClick(first->butLetter.get(), 0, 0, 1);
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(std::string("aa1"), false));
}

TEST_F(MissionFlow, ResizePutsTheLettersAtTheWindowsLeftEdge) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  app::ScreenConst::screen_window = {-100, -20, 1224, 808};
  mission->resize();
  EXPECT_DOUBLE_EQ(mission->m_spLetters->get_x(), -130);
  EXPECT_DOUBLE_EQ(mission->m_spLetters->get_y(), 30);
}

std::string cloudText(const std::shared_ptr<veltmark::graphic::ITextField>& field) {
  const auto text = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
  return text ? text->get_text() : std::string("<none>");
}

// The dealer over the mission: what the skulls afford, the cloud, and a
// purchase (cast, skulls, save, close) followed by its announcement.
TEST_F(MissionFlow, TheDealerSellsWhatTheSkullsPayAndTheAnnouncementFollows) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  profile->premiumCurrency->addSkulls(150);
  int grandSpell = 0;
  profile->tutorialManager->signalMissionGrandSpell.addSlot(
      veltmark::signal::VltSlot<>::closure([&] { ++grandSpell; }));
  mission->onPowerUpMenu();
  EXPECT_EQ(grandSpell, 0) << "told on the next frame";
  auto dealer = std::dynamic_pointer_cast<ScreenInAppPurchase>(top());
  ASSERT_TRUE(dealer);
  ASSERT_TRUE(stepUntil([&] { return dealer->state == app::GameScreen::STATE_READY; }));
  EXPECT_EQ(grandSpell, 0) << "the mission below the dealer stands still";
  EXPECT_EQ(cloudText(dealer->m_cloudTextCaption), "");
  EXPECT_EQ(cloudText(dealer->m_cloudTextInfo), text::TextRes::instance().INAPP_DESC_DEFAULT());
  EXPECT_EQ(cloudText(dealer->m_txtSkulls), "150");

  dealer->m_btnBuyGold->set_selected(true);
  step();
  EXPECT_EQ(cloudText(dealer->m_cloudTextCaption), "TREASURE CHEST");
  EXPECT_EQ(cloudText(dealer->m_cloudTextInfo), "Adds 1000 gold");
  dealer->m_btnBuyMana->set_selected(true);
  step();
  EXPECT_FALSE(dealer->m_btnBuyGold->get_selected());
  EXPECT_EQ(cloudText(dealer->m_cloudTextCaption), "BUCKETFUL OF MANA");

  // Too dear: refused, nothing changes.
  dealer->onActivateSpell(dealer->m_btnBuyKill.get());
  EXPECT_EQ(profile->premiumCurrency->getSkulls(), 150);
  EXPECT_FALSE(dealer->get_disposed());
  EXPECT_EQ(cloudText(dealer->m_cloudTextInfo), text::TextRes::instance().INAPP_DESC_DEFAULT());

  std::optional<std::string> bought;
  int savedSkulls = -1;
  dealer->signalQuit.addSlot(veltmark::signal::VltSlot<app::GameScreen*, std::optional<std::string>>::closure(
      [&](app::GameScreen*, std::optional<std::string> name) {
        bought = name;
        const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
        savedSkulls = saved ? saved->premiumCurrency->getSkulls() : -1;
        if (saved) saved->dispose();
      }));
  const double goldBefore = mission->missionApp->mission->get_gold();
  dealer->onActivateSpell(dealer->m_btnBuyGold.get());
  ASSERT_EQ(bought, std::optional<std::string>("goldPowerUp"));
  EXPECT_EQ(savedSkulls, 0);
  EXPECT_GT(mission->missionApp->mission->get_gold(), goldBefore);
  EXPECT_TRUE(dealer->get_disposed());
  auto announcement = std::dynamic_pointer_cast<ScreenInAppMessage>(top());
  ASSERT_TRUE(announcement);
  ASSERT_TRUE(stepUntil([&] { return top() == mission; }, 120));
  EXPECT_TRUE(announcement->get_disposed());
  step();
  EXPECT_EQ(grandSpell, 1);
}

// A mission without the bought spell keeps the player's skulls.
TEST_F(MissionFlow, APowerUpTheMissionCannotCastCostsNothing) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  profile->premiumCurrency->addSkulls(500);
  auto dealer = veltmark::core::create<ScreenInAppPurchase>(vm, nullptr, profile);
  game->addScreen(dealer);
  ASSERT_TRUE(stepUntil([&] { return dealer->state == app::GameScreen::STATE_READY; }));
  int closed = 0;
  dealer->signalQuit.addSlot(veltmark::signal::VltSlot<app::GameScreen*, std::optional<std::string>>::closure(
      [&](app::GameScreen*, std::optional<std::string>) { ++closed; }));
  dealer->m_btnBuyMana->set_selected(true);
  step();
  dealer->onActivateSpell(dealer->m_btnBuyMana.get());
  EXPECT_EQ(profile->premiumCurrency->getSkulls(), 500);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(dealer->m_btnBuyMana->get_selected());
  EXPECT_EQ(cloudText(dealer->m_cloudTextInfo), text::TextRes::instance().INAPP_DESC_DEFAULT());
  const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->premiumCurrency->getSkulls(), 0) << "nothing saved";
  saved->dispose();
}

TEST_F(MissionFlow, EachAnnouncementEndsOnItsTimelineAndEscapeWaitsForIt) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  struct Case {
    const char* powerUp;
    double end;
    bool above;
    int sound;
  };
  const Case cases[] = {{"goldPowerUp", 1.5, true, 908},
                        {"manaPowerUp", 1.93, false, 909},
                        {"totalKillPowerUp", 1.43, false, 910},
                        {"gemsReturnPowerUp", 1.43, true, 911},
                        {"unknown", 0, false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.powerUp);
    sounds->plays.clear();
    auto screen = veltmark::core::create<ScreenInAppMessage>(vm, c.powerUp);
    double endedAt = -1;
    screen->signalOk.addSlot(veltmark::signal::VltSlot<app::GameScreen*>::closure([&](app::GameScreen* s) {
      if (endedAt < 0) endedAt = screen->m_message->m_time;
      s->dispose();
    }));
    game->addScreen(screen);
    ASSERT_TRUE(stepUntil([&] { return screen->state == app::GameScreen::STATE_READY; }));
    if (c.end == 0) {
      // An unknown power-up: no art, no sound, over at its first step.
      step();
      EXPECT_TRUE(screen->get_disposed());
      EXPECT_DOUBLE_EQ(endedAt, test::STEP);
      const auto played = sounds->ids();
      EXPECT_EQ(
          std::count(played.begin(), played.end(), 908) + std::count(played.begin(), played.end(), 909) +
              std::count(played.begin(), played.end(), 910) + std::count(played.begin(), played.end(), 911),
          0);
      continue;
    }
    EXPECT_EQ(screen->m_message->m_animAbove != nullptr, c.above);
    const auto ids = sounds->ids();
    if (c.sound > 0) {
      EXPECT_EQ(std::count(ids.begin(), ids.end(), c.sound), 1);
    }
    const int systemChildren = vm->get_systemLayer()->get_numChildren();
    screen->onPressEsc();
    EXPECT_LT(endedAt, 0) << "Escape waits for the end";
    ASSERT_TRUE(stepUntil([&] { return screen->get_disposed(); }, 120));
    // The first step that begins at or after the end time reports it (the
    // time read there includes that step).
    const double begun = endedAt - test::STEP;
    EXPECT_GE(begun, c.end - 1e-9);
    EXPECT_LT(begun, c.end + test::STEP - 1e-9);
    if (std::string(c.powerUp) == "totalKillPowerUp") {
      EXPECT_EQ(vm->get_systemLayer()->get_numChildren(), systemChildren)
          << "the storm replaces the upper container";
    }
  }
}

// Platform services that always have an advert ready.
class AlwaysAdvert : public app::EmptyExternalAPI {
 public:
  AlwaysAdvert() : EmptyExternalAPI(std::any()) {}
  bool IsAdAvailable(const std::string&) override { return true; }
};

// The pause menu's restart and quit (the menu itself comes later: its
// handlers are called as it will call them), with and without adverts.
TEST_F(MissionFlow, RestartPlaysTheSameLevelAndQuitGoesToTheMapAVideoEverySecondTime) {
  ASSERT_NO_FATAL_FAILURE(openMission("night"));
  app::GameApp::restartAdCounter = 0;
  game->onScreenMissionMenuRestart(nullptr);
  ASSERT_TRUE(stepUntil([&] {
    auto again = std::dynamic_pointer_cast<ScreenMission>(top());
    return again && again != mission && again->missionApp && !game->transitionOn;
  }));
  auto again = std::dynamic_pointer_cast<ScreenMission>(top());
  EXPECT_EQ(again->m_level, 0);
  EXPECT_TRUE(again->missionApp->isNightMode());
  EXPECT_EQ(game->screenManager->m_screensPool.size(), 1u);

  // With adverts: the first leave shows a video, the next does not.
  app::GlobalAPI::init(std::make_shared<AlwaysAdvert>());
  game->onScreenMissionMenuQuit(nullptr);
  ASSERT_TRUE(
      stepUntil([&] { return std::dynamic_pointer_cast<ScreenVideo>(top()) && !game->transitionOn; }));
  EXPECT_EQ(app::GameApp::restartAdCounter, 1);
  ASSERT_TRUE(stepUntil([&] { return find<ScreenMap>() && !game->transitionOn; }, 700));
  game->onScreenMapScreenMission(1, "day");
  ASSERT_TRUE(stepUntil([&] {
    auto m = std::dynamic_pointer_cast<ScreenMission>(top());
    return m && m->missionApp && !game->transitionOn;
  }));
  game->onScreenMissionMenuRestart(nullptr);
  ASSERT_TRUE(stepUntil([&] {
    auto m = std::dynamic_pointer_cast<ScreenMission>(top());
    return m && m->missionApp && !game->transitionOn;
  }));
  EXPECT_EQ(app::GameApp::restartAdCounter, 1);
  EXPECT_EQ(profile->levelsStats->curLevelMode, "day");
  app::GameApp::restartAdCounter = 0;
}

TEST_F(MissionFlow, NoVideoAfterLevelOnesResultsEvenWithAdverts) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  app::GlobalAPI::init(std::make_shared<AlwaysAdvert>());
  ASSERT_TRUE(mission->processCommand("win", "1"));
  ASSERT_TRUE(stepUntil([&] { return find<ScreenStatistic>() != nullptr; }, 200));
  auto results = find<ScreenStatistic>();
  ASSERT_TRUE(stepUntil([&] { return results->state == app::GameScreen::STATE_READY; }));
  results->onPressEsc();
  EXPECT_FALSE(std::dynamic_pointer_cast<ScreenVideo>(game->m_pendingScreen));
  ASSERT_TRUE(stepUntil([&] { return find<ScreenMap>() && !game->transitionOn; }));
  EXPECT_EQ(game->screenManager->m_screensPool.size(), 1u);
  // From level 2 on the way back passes a video.
  game->m_statisticLevelNum = 2;
  game->onScreenStatisticOk(nullptr);
  ASSERT_TRUE(stepUntil([&] { return std::dynamic_pointer_cast<ScreenVideo>(top()) != nullptr; }));
}

// A level whose files do not load ends the program with the loader's
// message; the screen stays empty and steps without a mission.
TEST_F(MissionFlow, ALevelThatDoesNotLoadEndsTheProgramWithCodeOne) {
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  profile->levelsStats->curLevelMode = "day";
  platform::ExitCapture exits;
  auto broken = veltmark::core::create<ScreenMission>(vm, device, 30, profile);
  game->addScreen(broken);
  ASSERT_TRUE(stepUntil([&] { return broken->state == app::GameScreen::STATE_READY; }));
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(exits.lastCode(), 1);
  EXPECT_FALSE(broken->missionApp);
  step(3);
  broken->resize();
  EXPECT_FALSE(broken->processCommand("win", "3"));
}

// Opened by the game, a level that does not load is told in the game's own
// window, which names the file: the player may have no terminal. The
// program ends with code 1 once the player has closed it, not before.
TEST_F(MissionFlow, ALevelThatDoesNotLoadIsToldInAWindowAndTheProgramEndsWhenItCloses) {
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  game->onScreenTitleStart(profile);
  ASSERT_TRUE(stepUntil([&] { return find<ScreenMap>() && !game->transitionOn; }));
  profile->levelsStats->curLevelMode = "day";
  platform::ExitCapture exits;
  game->changeScreen(screens.mission(*game, 29));
  ASSERT_TRUE(stepUntil([&] { return find<ScreenMessage>() != nullptr; }));
  const auto message = find<ScreenMessage>();
  EXPECT_EQ(exits.count(), 0) << "ended before the player could read why";
  EXPECT_EQ(message->m_txtCaption, text::TextRes::instance().LEVEL_NOT_LOADED_TITLE());
  EXPECT_NE(message->m_txtDescription.find("Map_30.xml"), std::string::npos) << message->m_txtDescription;
  ASSERT_TRUE(stepUntil([&] { return !message->m_lockOK; }));
  step(30);
  EXPECT_EQ(exits.count(), 0);
  message->onPressEsc();
  ASSERT_TRUE(stepUntil([&] { return exits.requested(); }));
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(exits.lastCode(), 1);
}

// A device whose pan states the test sets frame by frame.
class PanDevice : public veltmark::core::VltBaseObject, public virtual app::IDeviceControl {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  bool get_isTap() const override { return false; }
  bool get_isPanBegan() const override { return began; }
  bool get_isPanChanged() const override { return changed; }
  bool get_isPanEnded() const override { return ended; }
  bool get_isDown() const override { return began || changed; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override {}
  double x = 0;
  double y = 0;
  bool began = false;
  bool changed = false;
  bool ended = false;
};

TEST_F(MissionFlow, ALetterDraggedMoreThanTenPixelsLeftGoesOthersStay) {
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  profile->levelsStats->curLevelMode = "day";
  auto pan = veltmark::core::create<PanDevice>();
  auto screen = veltmark::core::create<ScreenMission>(vm, pan, 0, profile);
  game->addScreen(screen);
  ASSERT_TRUE(stepUntil([&] { return screen->missionApp != nullptr; }));
  std::vector<std::string> opened;
  screen->signalGrimoralia.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string code, bool) { opened.push_back(code); }));
  screen->m_windows.clear();

  const struct {
    double dx;
    bool goes;
  } drags[] = {{-10, false}, {20, false}, {-11, true}};
  for (const auto& drag : drags) {
    SCOPED_TRACE(drag.dx);
    screen->showLetter("ba1");
    step(20);
    const auto letter = screen->m_letters.back();
    const auto at = centre(letter->butLetter);
    screen->onLetterPush(letter->butLetter.get(), at.x, at.y, 0);
    pan->x = at.x;
    pan->y = at.y;
    pan->began = true;
    step();
    pan->began = false;
    ASSERT_GE(screen->m_letterPanning, 0);
    pan->changed = true;
    pan->x = at.x + drag.dx;
    step();
    pan->changed = false;
    pan->ended = true;
    step();
    pan->ended = false;
    EXPECT_EQ(screen->m_letterPanning, -1);
    EXPECT_EQ(letter->m_hiding, drag.goes);
    EXPECT_EQ(letter->butLetter->get_enable(), !drag.goes);
    step(20);
    if (drag.goes) {
      EXPECT_EQ(std::count(screen->m_letters.begin(), screen->m_letters.end(), letter), 0);
    }
  }
  EXPECT_TRUE(opened.empty()) << "a swipe opens nothing";
}

// The player's mouse on the mission screen: the release that confirms a
// tower is the icon's, and the screen's own handling of taps lets none of it
// reach the map: the tower is built, the windows close, and no build window
// opens on the spot under the icon.
TEST_F(MissionFlow, AConfirmingClickBuildsTheTowerAndOpensNothingUnderTheIcon) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  hud::MissionControl* root = mission->missionControl();
  ASSERT_NE(root, nullptr);
  hud::WindowManager& manager = *root->m_winManager;
  hud::win::BuildHudWindow& window = *manager.winBuild;
  mission::Mission& world = *mission->missionApp->mission;
  manager.get_goldParameter()->set_value(5000);
  mission::MapView& view = *mission->missionApp->mapView;
  const double side = mission::MapView::MAP_TILE_SIDE;
  const auto buildableAt = [&](const platform::display::Point& p) {
    if (!veltmark::graphic::VltViewObject::containsPoint(*view.viewport, p)) return false;
    const double x = view.getMapX(p.x) / side, y = view.getMapY(p.y) / side;
    if (x < 0 || y < 0) return false;
    const int mask = window.getTileMaskForBuild(static_cast<int>(x), static_cast<int>(y));
    return mask != 0 && world.checkNearCellForBuildTower(x, y, "denTower");
  };
  const auto shown = [&] {
    int n = 0;
    for (const hud::win::BaseHudWindow* w : {static_cast<hud::win::BaseHudWindow*>(manager.winCutFores.get()),
                                             static_cast<hud::win::BaseHudWindow*>(manager.winBuilding.get()),
                                             static_cast<hud::win::BaseHudWindow*>(manager.winTower.get()),
                                             static_cast<hud::win::BaseHudWindow*>(manager.winBuild.get())})
      n += w->isShowed() ? 1 : 0;
    return n;
  };
  const auto click = [&](const platform::display::Point& p) { clickAt(p); };
  // A free spot whose den icon also lies over a free spot.
  std::optional<platform::display::Point> icon;
  const auto& bounds = world.get_map()->get_bounds();
  for (int row = 0; row < bounds.rows && !icon; ++row) {
    for (int col = 0; col < bounds.cols && !icon; ++col) {
      const platform::display::Point spot{view.getScreenX((col + 0.5) * side),
                                          view.getScreenY((row + 0.5) * side)};
      if (!buildableAt(spot)) continue;
      manager.hideAllWindow();
      step();
      click(spot);
      if (!window.isShowed() || !window.butGreen->image->get_visible()) continue;
      step(25);
      const auto den = window.butGreen->image->localToGlobal({0, 0});
      if (buildableAt(den)) icon = den;
    }
  }
  ASSERT_TRUE(icon) << "a spot whose den icon lies over free ground";
  const int col = window.col, row = window.row;
  click(*icon);
  ASSERT_TRUE(window.butGreen->get_selected());
  click(*icon);
  EXPECT_TRUE(manager.__seekTowerAtTileI(col, row)) << "the den is built";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown(), 0) << "no window opened under the icon, frame " << i;
    step();
  }
  EXPECT_EQ(manager.curWindow, nullptr);
  EXPECT_EQ(manager.buildMask, 0);
  game->dispose();
  game.reset();
  mouse->dispose();
}

// A tower button dragged onto the field: the release there is no click, so
// it ends the selection and builds nothing; the race's tile marks go, and the
// 2 x 2 cursor is left nowhere but under the pointer.
TEST_F(MissionFlow, ATowerButtonDraggedOntoTheFieldBuildsNothingAndLeavesNoMarker) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  hud::MissionControl& root = *mission->missionControl();
  hud::RightPanel& panel = *root.rightPanel;
  hud::WindowManager& manager = *root.m_winManager;
  const mission::Mission& world = *mission->missionApp->mission;
  const mission::MapView& view = *mission->missionApp->mapView;
  const double side = mission::MapView::MAP_TILE_SIDE;
  manager.get_goldParameter()->set_value(5000);
  const auto den = panel.getIcon("denTower")->image->localToGlobal({0, 0});
  // A free spot on the field for a den, and a place on the side panel off
  // its buttons.
  const auto freeUnder = [&](const platform::display::Point& p) {
    return veltmark::graphic::VltViewObject::containsPoint(*view.viewport, p) &&
           world.checkNearCellForBuildTower(view.getMapX(p.x) / side, view.getMapY(p.y) / side, "denTower");
  };
  std::optional<platform::display::Point> spot;
  const auto& bounds = world.get_map()->get_bounds();
  for (int row = 0; row < bounds.rows && !spot; ++row)
    for (int col = 0; col < bounds.cols && !spot; ++col) {
      const platform::display::Point p{view.getScreenX((col + 0.5) * side),
                                       view.getScreenY((row + 0.5) * side)};
      if (p.x < den.x - 200 && freeUnder(p)) spot = p;
    }
  ASSERT_TRUE(spot);
  const platform::display::Point offPanel{den.x, den.y - 90};
  ASSERT_EQ(panel.checkHitButton(offPanel.x, offPanel.y), "na");
  ASSERT_TRUE(panel.image->hitTest(offPanel.x, offPanel.y));
  step(10);
  ASSERT_EQ(panel.checkHitButton(offPanel.x, offPanel.y), "na");
  const auto moveTo = [&](const platform::display::Point& from, const platform::display::Point& to) {
    for (int i = 1; i <= 8; ++i) {
      stage->injectMouseMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
      step();
    }
  };
  const auto cursorShown = [&] {
    return root.mouse_marker_ && root.mouse_marker_->get_parent() && root.mouse_marker_->get_visible();
  };
  const auto tileMarks = [&] {
    return dynamic_cast<const veltmark::graphic::VltViewObjectContainer&>(*root.get_buildMarkersLayer())
        .get_numChildren();
  };

  for (const bool releaseOnField : {true, false}) {
    SCOPED_TRACE(releaseOnField ? "released on the field" : "released on the panel");
    stage->injectMouseMove(den.x, den.y);
    step();
    stage->injectMouseButton(true, 0, den.x, den.y);
    step();
    ASSERT_EQ(panel.state, "denTower");
    moveTo(den, *spot);
    EXPECT_TRUE(cursorShown()) << "the cursor follows the drag over the field";
    EXPECT_GT(tileMarks(), 0) << "the den's tiles are marked while it is held";
    if (!releaseOnField) moveTo(*spot, offPanel);
    const platform::display::Point release = releaseOnField ? *spot : offPanel;
    stage->injectMouseButton(false, 0, release.x, release.y);
    step(3);
    EXPECT_EQ(panel.state, "na");
    EXPECT_EQ(tileMarks(), 0);
    EXPECT_EQ(manager.get_goldParameter()->get_value(), 5000) << "nothing was built";
    EXPECT_FALSE(manager.winBuild->isShowed());
    if (!releaseOnField) {
      EXPECT_FALSE(cursorShown()) << "the pointer is on the panel, not on the field";
    }
    // Off the field in one jump, as a hand leaves it for the panel.
    stage->injectMouseMove(offPanel.x, offPanel.y);
    step(3);
    EXPECT_FALSE(cursorShown()) << "no cursor stays on the field once the pointer left it";
  }
  game->dispose();
  game.reset();
  mouse->dispose();
}

// Opens the build window on the first free spot a click reaches; false when
// none does.
bool openBuildWindowByClick(ScreenMission& mission,
                            const std::function<void(const platform::display::Point&)>& click) {
  hud::WindowManager& manager = *mission.missionControl()->m_winManager;
  const mission::MapView& view = *mission.missionApp->mapView;
  const double side = mission::MapView::MAP_TILE_SIDE;
  const auto& bounds = mission.missionApp->mission->get_map()->get_bounds();
  for (int row = 0; row < bounds.rows; ++row) {
    for (int col = 0; col < bounds.cols; ++col) {
      if (manager.winBuild->getTileMaskForBuild(col, row) == 0) continue;
      const platform::display::Point spot{view.getScreenX((col + 0.5) * side),
                                          view.getScreenY((row + 0.5) * side)};
      if (!veltmark::graphic::VltViewObject::containsPoint(*view.viewport, spot)) continue;
      click(spot);
      if (manager.winBuild->isShowed()) return true;
    }
  }
  return false;
}

platform::display::Point MissionFlow::openMissionForClicks(
    const std::shared_ptr<app::MouseDeviceControl>& mouse, int& menus) {
  openMission("day", mouse);
  // The real encyclopedia page, which takes the pointer when it opens.
  encyclopedia = true;
  mission->signalMenu.removeAllSlots();
  mission->signalMenu.addSlot(veltmark::signal::VltSlot<ScreenMission::MissionAppPtr>::closure(
      [&menus](ScreenMission::MissionAppPtr) { ++menus; }));
  mission->m_windows.clear();
  const bool opened =
      openBuildWindowByClick(*mission, [&](const platform::display::Point& p) { clickAt(p); });
  EXPECT_TRUE(opened) << "a click opens the build window somewhere";
  const platform::display::Point spot{stage->get_mouseX(), stage->get_mouseY()};
  mission->missionControl()->resetHud();
  step(3);
  EXPECT_FALSE(mission->missionControl()->m_winManager->winBuild->isShowed());
  return spot;
}

TEST_F(MissionFlow, EscapeClosesAnOpenTileWindowFirstAndPausesOnlyAfter) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  int menus = 0;
  mission->signalMenu.addSlot(veltmark::signal::VltSlot<ScreenMission::MissionAppPtr>::closure(
      [&](ScreenMission::MissionAppPtr) { ++menus; }));
  const auto click = [&](const platform::display::Point& p) { clickAt(p); };
  ASSERT_TRUE(openBuildWindowByClick(*mission, click));
  hud::MissionControl& root = *mission->missionControl();
  EXPECT_TRUE(root.hasOpenTileWindow());

  key(27);
  step();
  EXPECT_EQ(menus, 0) << "the first Escape only closes the window";
  EXPECT_FALSE(root.hasOpenTileWindow());
  EXPECT_FALSE(root.m_winManager->winBuild->isShowed());
  EXPECT_EQ(root.m_winManager->buildMask, 0);

  key(27);
  step();
  EXPECT_EQ(menus, 1) << "with no window open Escape pauses";
  game->dispose();
  game.reset();
  mouse->dispose();
}

TEST_F(MissionFlow, AnEncyclopediaPageWaitsWhileATileWindowIsOpen) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  std::vector<std::string> opened;
  mission->signalGrimoralia.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string code, bool) { opened.push_back(code); }));
  const auto click = [&](const platform::display::Point& p) { clickAt(p); };
  mission->m_windows.clear();
  ASSERT_TRUE(openBuildWindowByClick(*mission, click));
  opened.clear();
  mission->showWindow("ba1");
  step(10);
  EXPECT_TRUE(opened.empty()) << "no page over a window the player is using";
  EXPECT_TRUE(mission->missionControl()->hasOpenTileWindow());
  ASSERT_EQ(mission->m_windows.size(), 1u);

  mission->missionControl()->resetHud();
  ASSERT_TRUE(stepUntil([&] { return !opened.empty(); }, 30)) << "the page opens once the window is closed";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), "ba1");
  game->dispose();
  game.reset();
  mouse->dispose();
}

// The player presses just as the level asks for a page (level 2's "Forests,
// Cut Down" came on a click on the speed button, level 3's "Grand Spells" on
// one on a free spot): the page waits for the release, the click does what
// it was aimed at, and the page opens once nothing is under way.
// A click whose press and release both land between two steps leaves no
// held button behind, and the map that takes it resets the pointer's tap:
// the page due at that moment still waits, and the build window the click
// opened stays.
TEST_F(MissionFlow, APageDueWhenAQuickClickLandsWaitsAndTheClickOpensItsWindow) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  encyclopedia = true;
  hud::MissionControl& root = *mission->missionControl();
  hud::WindowManager& manager = *root.m_winManager;
  const auto click = [&](const platform::display::Point& p) { clickAt(p); };
  mission->m_windows.clear();
  ASSERT_TRUE(openBuildWindowByClick(*mission, click));
  const platform::display::Point spot{stage->get_mouseX(), stage->get_mouseY()};
  root.resetHud();
  step(40);  // the pointer has rested: a page may open now
  ASSERT_FALSE(manager.winBuild->isShowed());
  mission->showWindow("aa5");
  stage->injectMouseButton(true, 0, spot.x, spot.y);
  stage->injectMouseButton(false, 0, spot.x, spot.y);
  step();
  EXPECT_EQ(topAs<ScreenGrimoralia>(), nullptr) << "the page waits for the click to be done with";
  step(3);
  EXPECT_TRUE(manager.winBuild->isShowed()) << "the click opened the build window";
  EXPECT_EQ(topAs<ScreenGrimoralia>(), nullptr) << "and the page waits for it to close";
  root.resetHud();
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60))
      << "the page opens once nothing is under way";
}

TEST_F(MissionFlow, APageAskedForDuringAClickWaitsAndTheClickReachesItsTarget) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  int menus = 0;
  const platform::display::Point spot = openMissionForClicks(mouse, menus);
  ASSERT_FALSE(HasFailure()) << "the level and its free spot";
  hud::MissionControl& root = *mission->missionControl();
  hud::WindowManager& manager = *root.m_winManager;

  const struct {
    const char* what;
    platform::display::Point at;
    bool drag;
    std::function<bool()> reached;
  } clicks[] = {
      {"the menu button", centre(root.m_menuButton), false, [&] { return menus == 1; }},
      {"a free spot", spot, false, [&] { return manager.winBuild->isShowed(); }},
      {"a press dragged off the menu button and back", centre(root.m_menuButton), true,
       [&] { return menus == 2; }},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.what);
    stage->injectMouseMove(c.at.x, c.at.y);
    stage->injectMouseButton(true, 0, c.at.x, c.at.y);
    step();
    mission->showWindow("aa5");
    if (c.drag) {
      stage->injectMouseMove(c.at.x + 40, c.at.y);
      step(3);
      stage->injectMouseMove(c.at.x, c.at.y);
    }
    step(5);
    EXPECT_EQ(topAs<ScreenGrimoralia>(), nullptr) << "no page while the button is held";
    EXPECT_EQ(mission->m_windows.size(), 1u);
    stage->injectMouseButton(false, 0, c.at.x, c.at.y);
    step();
    EXPECT_TRUE(c.reached()) << "the click did what it was aimed at";
    root.resetHud();
    // The pointer rests a moment first: the next click of a run is on its way.
    for (int i = 0; i < 20; ++i) {
      step();
      ASSERT_EQ(topAs<ScreenGrimoralia>(), nullptr) << "frame " << i << " after the release";
    }
    ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 10))
        << "the page opens once nothing is under way";
    EXPECT_TRUE(mission->m_windows.empty());
    topAs<ScreenGrimoralia>()->onClickInGameOk(nullptr, 0, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() == nullptr; }, 60))
        << "the page closes on OK";
    step(3);
  }
  game->dispose();
  game.reset();
  mouse->dispose();
}

// The pointer has rested and the level opens a page by itself; the player's
// next click, already on its way, lands while the page is still loading or
// growing in: the page steps aside unread, the click does what it was aimed
// at, and the page comes back once the pointer rests again. Once grown, the
// page is the player's to read: a click then is its own, and OK closes it.
TEST_F(MissionFlow, AClickLandingWhileAPageOpensReachesItsTargetAndThePageComesBack) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  int menus = 0;
  const platform::display::Point spot = openMissionForClicks(mouse, menus);
  ASSERT_FALSE(HasFailure()) << "the level and its free spot";
  hud::MissionControl& root = *mission->missionControl();
  hud::WindowManager& manager = *root.m_winManager;

  const struct {
    const char* what;
    platform::display::Point at;
    std::function<bool()> reached;
  } clicks[] = {
      {"the menu button", centre(root.m_menuButton), [&] { return menus > 0; }},
      {"a free spot", spot, [&] { return manager.winBuild->isShowed(); }},
  };
  for (const int frames : {0, 1, 6, 13}) {
    for (const auto& c : clicks) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << frames << " frames after the page came");
      menus = 0;
      mission->showWindow("aa5");
      ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60));
      step(frames);
      const auto page = topAs<ScreenGrimoralia>();
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(page->isOpening());
      clickAt(c.at);
      EXPECT_TRUE(c.reached()) << "the click did what it was aimed at";
      EXPECT_EQ(topAs<ScreenGrimoralia>(), nullptr) << "the page stepped aside";
      ASSERT_EQ(mission->m_windows.size(), 1u) << "and waits to come back";
      EXPECT_EQ(mission->m_windows.front().code, "aa5");
      root.resetHud();
      ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60))
          << "the page comes back once the pointer rests";
      ASSERT_TRUE(stepUntil([&] { return !topAs<ScreenGrimoralia>()->isOpening(); }, 30));
      menus = 0;
      clickAt(c.at);
      EXPECT_FALSE(c.reached()) << "an open page takes the click";
      ASSERT_NE(topAs<ScreenGrimoralia>(), nullptr);
      topAs<ScreenGrimoralia>()->onClickInGameOk(nullptr, 0, 0, 0);
      ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() == nullptr; }, 60));
      EXPECT_TRUE(mission->m_windows.empty()) << "a page read is done with";
      root.resetHud();
      step(3);
    }
  }
  game->dispose();
  game.reset();
  mouse->dispose();
}

// A badge unlocked while a page is up (a champion killed as the page opens)
// waits until the page is read: its pop-up would cover the page's OK.
TEST_F(MissionFlow, ABadgeUnlockedUnderAPageWaitsUntilItIsRead) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  int menus = 0;
  openMissionForClicks(mouse, menus);
  ASSERT_FALSE(HasFailure()) << "the level and its free spot";
  mission->showWindow("aa5");
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenGrimoralia>() != nullptr; }, 60));
  game->m_achivements.push_back({"BADGE_1", "Defeat the first boss.", 100, 1});
  step(20);
  EXPECT_FALSE(game->m_spAchivement->get_visible()) << "no pop-up over the page";

  ASSERT_TRUE(stepUntil([&] { return !topAs<ScreenGrimoralia>()->isOpening(); }, 30));
  topAs<ScreenGrimoralia>()->onClickInGameOk(nullptr, 0, 0, 0);
  ASSERT_TRUE(stepUntil([&] { return game->m_spAchivement->get_visible(); }, 60)) << "the badge comes after";
  EXPECT_TRUE(topAs<ScreenGrimoralia>() == nullptr) << "once the page is read";
  game->dispose();
  game.reset();
  mouse->dispose();
}

// Two letters in the column; the player opens the first and then, at any
// moment of its slide out and of the second one's move up, goes for the
// second: the pointer over the column holds it where it is drawn, so the
// click aimed at it, a moment after the aim, opens it and reaches nothing
// on the map. With the pointer gone, the column closes up.
TEST_F(MissionFlow, TheSecondOfTwoLettersTakesTheClickAimedAtItWhileTheFirstGoes) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  hud::MissionControl& root = *mission->missionControl();
  std::vector<std::string> opened;
  mission->signalGrimoralia.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string code, bool) { opened.push_back(code); }));
  mission->m_windows.clear();
  const platform::display::Point away{512, 384};
  for (int frames = 0; frames <= 32; frames += 2) {
    SCOPED_TRACE(testing::Message() << frames << " frames after the first letter was opened");
    stage->injectMouseMove(away.x, away.y);
    mission->showLetter("aa1");
    mission->showLetter("ba1");
    step(20);
    ASSERT_EQ(mission->m_letters.size(), 2u);
    const auto second = mission->m_letters[1];
    opened.clear();
    clickAt(centre(mission->m_letters[0]->butLetter));
    ASSERT_EQ(opened, std::vector<std::string>{"aa1"});
    root.resetHud();
    stage->injectMouseMove(away.x, away.y);
    step(frames);
    // The player aims where the letter is drawn, and clicks a moment later.
    const auto aim = centre(second->butLetter);
    stage->injectMouseMove(aim.x, aim.y);
    step(6);
    clickAt(aim);
    EXPECT_EQ(opened, (std::vector<std::string>{"aa1", "ba1"})) << "the second letter took the click";
    EXPECT_FALSE(root.hasOpenTileWindow()) << "the click reached the map";
    root.resetHud();
    stage->injectMouseMove(away.x, away.y);
    ASSERT_TRUE(stepUntil([&] { return mission->m_letters.empty(); }, 90));
  }
  // Held while the pointer is over the column, the second letter moves up
  // once it has gone.
  mission->showLetter("aa1");
  mission->showLetter("ba1");
  step(20);
  const auto second = mission->m_letters[1];
  const double secondY = second->butLetter->get_y();
  stage->injectMouseMove(centre(second->butLetter).x, centre(second->butLetter).y);
  mission->m_letters[0]->hide();
  step(45);
  EXPECT_DOUBLE_EQ(second->butLetter->get_y(), secondY) << "held under the pointer";
  EXPECT_EQ(mission->m_letters.size(), 2u) << "the first keeps its place meanwhile";
  stage->injectMouseMove(away.x, away.y);
  step(20);
  EXPECT_DOUBLE_EQ(second->butLetter->get_y(), 0) << "the column closed up";
  game->dispose();
  game.reset();
  mouse->dispose();
}

// A click on a letter at any moment of its slide in, at its left, middle or
// right, opens the letter's page and reaches nothing on the map below it,
// where the same click without the letter opens the build window.
TEST_F(MissionFlow, AClickOnALetterStillSlidingInNeverReachesTheMap) {
  auto mouse = veltmark::core::create<app::MouseDeviceControl>(stage->root());
  openMission("day", mouse);
  hud::MissionControl& root = *mission->missionControl();
  std::vector<std::string> opened;
  mission->signalGrimoralia.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string code, bool) { opened.push_back(code); }));
  mission->m_windows.clear();
  step(3);
  mission->showLetter("ba1");
  step(30);
  const auto rest = centre(mission->m_letters.back()->butLetter);
  mission->m_letters.back()->hide();
  step(40);
  ASSERT_TRUE(mission->m_letters.empty());
  clickAt(rest);
  ASSERT_TRUE(root.hasOpenTileWindow()) << "the field under the letters takes a tower";
  root.resetHud();
  step(30);

  for (const double across : {0.1, 0.5, 0.9}) {
    for (int frames = 0; frames <= 16; ++frames) {
      SCOPED_TRACE(testing::Message() << across << " across, " << frames << " frames in");
      opened.clear();
      mission->showLetter("ba1");
      const auto letter = mission->m_letters.back();
      step(frames);
      // Where the player sees it: as drawn in the last frame.
      const auto bounds = letter->butLetter->getBounds(letter->butLetter.get());
      const auto at =
          letter->butLetter->localToGlobal({bounds.x + bounds.width * across, bounds.y + bounds.height / 2});
      stage->injectMouseMove(at.x, at.y);
      stage->injectMouseButton(true, 0, at.x, at.y);
      step();
      bool reached = root.hasOpenTileWindow();
      step(3);
      reached = reached || root.hasOpenTileWindow();
      stage->injectMouseButton(false, 0, at.x, at.y);
      step();
      EXPECT_FALSE(reached || root.hasOpenTileWindow()) << "a tile window opened under the letter";
      EXPECT_EQ(opened.size(), 1u) << "the letter's page";
      root.resetHud();
      step(40);
    }
  }
  game->dispose();
  game.reset();
  mouse->dispose();
}

TEST_F(MissionFlow, ASpellUnlockedDuringTheMissionIsAnnouncedOnce) {
  ASSERT_NO_FATAL_FAILURE(openMission());
  std::vector<std::string> spells;
  profile->tutorialManager->signalMissionNewSpell.addSlot(
      veltmark::signal::VltSlot<std::string>::closure([&](std::string id) { spells.push_back(id); }));
  const bool meteorAtStart = mission->fireballAvailable;
  // Later waves of later missions open what the schedule holds for them.
  for (int wave = 0; wave < 10; ++wave) mission->m_missionRestrictions->updateRestrictions(5, wave);
  for (int wave = 0; wave < 10; ++wave) mission->m_missionRestrictions->updateRestrictions(5, wave);
  EXPECT_EQ(std::count(spells.begin(), spells.end(), "meteorSpell"), meteorAtStart ? 0 : 1);
  EXPECT_LE(std::count(spells.begin(), spells.end(), "terrorSpell"), 1);
}

}  // namespace
}  // namespace gui
