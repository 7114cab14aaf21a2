/*
 * Builds the program's screens on request and ties them to the application. A create function
 * makes its screen from the visual manager and whatever else that screen needs, connects the
 * signals it has to report to GameApp handlers or a caller's callback, and returns the screen
 * without showing it. screens() gathers these functions into one table. From then on control runs
 * the other way: a screen dispatches a signal and the connected handler acts on it. install and
 * uninstall set and clear the hooks through which a mission reaches its HUD and the pause menu.
 */
#include "gui/ScreenFlow.h"

#include "app/GameApp.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenInAppMessage.h"
#include "gui/ScreenInAppPurchase.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenMissionMenu.h"
#include "gui/ScreenSettings.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "gui/ScreenTransitionBlackAlpha.h"
#include "gui/ScreenVideo.h"
#include "gui/ScreenYesNoMessage.h"
#include "hud/MissionControl.h"
#include "hud/MissionHud.h"
#include "mission/stats/MissionStats.h"
#include "progress/ProfileHelper.h"
#include "render/KX5VisualManager.h"
#include "tutorial/steps/TutorialSteps.h"

namespace gui {

namespace {

using app::GameApp;

// The slots keep the address of app, so the application has to outlive the screens made here.
// Settings opened from the title and from the map go to onScreenSettingsMenu, while the badges and
// statistic screens use onScreenSettings.
GameApp::ScreenPtr createTitle(GameApp& app, bool skipIntro) {
  auto screen = veltmark::core::create<ScreenTitle>(app.m_def->vManager, skipIntro);
  screen->signalStart.addSlot(&app, &GameApp::onScreenTitleStart);
  screen->signalScreenSettings.addSlot(&app, &GameApp::onScreenSettingsMenu);
  screen->signalQuit.addSlot(&app, &GameApp::onScreenTitleQuit);
  return screen;
}

GameApp::ScreenPtr createMap(GameApp& app) {
  auto screen = veltmark::core::create<ScreenMap>(app.m_def->vManager, app.m_def->devCtrl, app.profile);
  screen->signalQuit.addSlot(&app, &GameApp::onScreenMapQuit);
  screen->signalScreenSettings.addSlot(&app, &GameApp::onScreenSettingsMenu);
  screen->signalScreenMission.addSlot(&app, &GameApp::onScreenMapScreenMission);
  screen->signalScreenBadges.addSlot(&app, &GameApp::onScreenMapScreenBadges);
  screen->signalScreenGrimoralia.addSlot(&app, &GameApp::onScreenMapScreenGrimoralia);
  screen->signalScreenSkills.addSlot(&app, &GameApp::onScreenMapScreenSkills);
  screen->signalShowNightLevelMessage.addSlot(&app, &GameApp::onShowNightLevelMessage);
  return screen;
}

// Nothing is connected here: the message goes back just as ScreenMessage builds it, and so do the
// skull gift, save failed, notice and load failed messages further down.
GameApp::ScreenPtr createNightLevelMessage(GameApp& app) {
  return ScreenMessage::createNightModeMessage(app.m_def->vManager);
}

// Resume, quit and restart hand the menu itself to the application, so the handler knows which
// screen raised the signal. missionApp is moved into the screen and must not be read after that.
GameApp::ScreenPtr createMissionMenu(GameApp& app, std::shared_ptr<mission::MissionApp> missionApp) {
  auto screen = veltmark::core::create<ScreenMissionMenu>(app.m_def->vManager, app.m_def->devCtrl,
                                                          std::move(missionApp), app.profile);
  using Slot = veltmark::signal::VltSlot<ScreenMissionMenu*>;
  // The closures run long after this function has returned, so they copy a plain pointer.
  // Capturing the locals by reference would leave them dangling.
  GameApp* owner = &app;
  screen->signalResume.addSlot(
      Slot::closure([owner](ScreenMissionMenu* menu) { owner->onScreenMissionMenuResume(menu); }));
  screen->signalQuit.addSlot(
      Slot::closure([owner](ScreenMissionMenu* menu) { owner->onScreenMissionMenuQuit(menu); }));
  screen->signalRestart.addSlot(
      Slot::closure([owner](ScreenMissionMenu* menu) { owner->onScreenMissionMenuRestart(menu); }));
  screen->signalQuitGame.addSlot(&app, &GameApp::onScreenMissionQuitGame);
  return screen;
}

GameApp::ScreenPtr createSettings(GameApp& app) {
  auto screen = veltmark::core::create<ScreenSettings>(app.m_def->vManager, app.m_def->devCtrl, false);
  using Slot = veltmark::signal::VltSlot<ScreenSettings*>;
  GameApp* owner = &app;
  screen->signalOk.addSlot(
      Slot::closure([owner](ScreenSettings* settings) { owner->onScreenSettingsOk(settings); }));
  screen->signalQuit.addSlot(
      Slot::closure([owner](ScreenSettings* settings) { owner->onScreenSettingsQuit(settings); }));
  return screen;
}

GameApp::ScreenPtr createSkills(GameApp& app) {
  auto screen = veltmark::core::create<ScreenSkills>(app.m_def->vManager, app.profile);
  GameApp* owner = &app;
  screen->signalOk.addSlot(veltmark::signal::VltSlot<ScreenSkills*>::closure(
      [owner](ScreenSkills* skills) { owner->onScreenSkillsOk(skills); }));
  return screen;
}

// signalOk carries the screen and goes through a closure that passes it on; signalScreenSettings
// carries nothing, so a member slot is enough.
GameApp::ScreenPtr createBadges(GameApp& app) {
  auto screen = veltmark::core::create<ScreenBadges>(app.m_def->vManager, app.m_def->devCtrl, app.profile);
  GameApp* owner = &app;
  screen->signalOk.addSlot(veltmark::signal::VltSlot<ScreenBadges*>::closure(
      [owner](ScreenBadges* badges) { owner->onScreenBadgesOk(badges); }));
  screen->signalScreenSettings.addSlot(&app, &GameApp::onScreenSettings);
  return screen;
}

GameApp::ScreenPtr createMission(GameApp& app, std::int32_t levelIndex) {
  auto screen =
      veltmark::core::create<ScreenMission>(app.m_def->vManager, app.m_def->devCtrl, levelIndex, app.profile);
  screen->signalQuit.addSlot(&app, &GameApp::onScreenMissionQuit);
  screen->signalMenu.addSlot(&app, &GameApp::onScreenMissionMenu);
  // The page opened goes back to the mission, which keeps an eye on one it
  // opened by itself. The signal is the screen's own and goes with it.
  GameApp* owner = &app;
  // A plain pointer on purpose: a shared_ptr captured by the closure would be held by the screen's
  // own signal, and the screen would keep itself alive.
  ScreenMission* opener = screen.get();
  screen->signalGrimoralia.addSlot(
      veltmark::signal::VltSlot<std::string, bool>::closure([owner, opener](std::string code, bool full) {
        // The application opens the page first, and what it returns goes straight to the mission
        // that asked. This answer back is why the signal is not connected to a member slot like
        // its neighbours.
        opener->onPageOpened(owner->openScreenGrimoralia(std::move(code), full));
      }));
  screen->signalPowerUpMenu.addSlot(&app, &GameApp::onScreenMissionInApp);
  screen->signalLoadFailed.addSlot(&app, &GameApp::onScreenMissionLoadFailed);
  return screen;
}

// The stats come in as a plain pointer and are turned into a shared one, so the screen holds its
// own share of them while it shows the results.
GameApp::ScreenPtr createStatistic(GameApp& app, mission::MissionStats* stats) {
  auto screen = veltmark::core::create<ScreenStatistic>(
      app.m_def->vManager, app.profile, veltmark::core::sharedAs<mission::MissionStats>(stats));
  screen->signalOk.addSlot(&app, &GameApp::onScreenStatisticOk);
  screen->signalGrimoralia.addSlot(&app, &GameApp::onScreenMissionGrimoralia);
  screen->signalScreenSettings.addSlot(&app, &GameApp::onScreenSettings);
  return screen;
}

GameApp::ScreenPtr createInAppPurchase(GameApp& app, std::shared_ptr<mission::MissionApp> missionApp) {
  auto screen =
      veltmark::core::create<ScreenInAppPurchase>(app.m_def->vManager, std::move(missionApp), app.profile);
  screen->signalQuit.addSlot(&app, &GameApp::onScreenInAppPurchaseQuit);
  return screen;
}

GameApp::ScreenPtr createInAppMessage(GameApp& app, const std::string& powerUp) {
  auto screen = veltmark::core::create<ScreenInAppMessage>(app.m_def->vManager, powerUp);
  screen->signalOk.addSlot(&app, &GameApp::onScreenInAppMessageOk);
  return screen;
}

// The caller's callback is the one receiver of signalFinish here; no handler of the application is
// connected. It is moved into the slot, so it lives as long as the signal keeps it.
GameApp::ScreenPtr createVideo(GameApp& app, const std::string& adid,
                               std::function<void(std::string, std::any)> onFinish) {
  auto screen = veltmark::core::create<ScreenVideo>(app.m_def->vManager, adid);
  screen->signalFinish.addSlot(
      veltmark::signal::VltSlot<std::string, std::any>::closure(std::move(onFinish)));
  return screen;
}

// The three yes/no messages report through the same signal, signalButtonYesNo, and differ in the
// handler. Connecting the wrong one would still compile and would apply the player's answer to
// another question.
GameApp::ScreenPtr createSafeLastGemMessage(GameApp& app) {
  auto screen = ScreenYesNoMessage::createSafeLastGemMessage(app.m_def->vManager);
  screen->signalButtonYesNo.addSlot(&app, &GameApp::onSafeButtonYesNo);
  return screen;
}

GameApp::ScreenPtr createExtraXPMessage(GameApp& app, std::int32_t xp) {
  auto screen = ScreenYesNoMessage::createExtraXPMessage(app.m_def->vManager, xp);
  screen->signalButtonYesNo.addSlot(&app, &GameApp::onButtonYesNo);
  return screen;
}

GameApp::ScreenPtr createQuitGameMessage(GameApp& app) {
  auto screen = ScreenYesNoMessage::createQuitGameMessage(app.m_def->vManager);
  screen->signalButtonYesNo.addSlot(&app, &GameApp::onQuitGameYesNo);
  return screen;
}

GameApp::ScreenPtr createGrimoralia(GameApp& app, std::optional<std::string> code, bool full) {
  auto screen = veltmark::core::create<ScreenGrimoralia>(app.m_def->vManager, app.m_def->devCtrl, app.profile,
                                                         std::move(code), full);
  GameApp* owner = &app;
  // The code is read from the screen at the moment it closes, not captured when it is made, so the
  // application gets what getCode returns by then.
  screen->signalOk.addSlot(veltmark::signal::VltSlot<ScreenGrimoralia*>::closure(
      [owner](ScreenGrimoralia* closed) { owner->onScreenGrimoraliaOk(closed, closed->getCode()); }));
  screen->signalStepAside.addSlot(veltmark::signal::VltSlot<ScreenGrimoralia*>::closure(
      [owner](ScreenGrimoralia* unread) { owner->onScreenGrimoraliaSteppedAside(unread); }));
  return screen;
}

GameApp::ScreenPtr createSkullGiftMessage(GameApp& app) {
  return ScreenMessage::createSkullGiftMessage(app.m_def->vManager);
}

GameApp::ScreenPtr createSaveFailedMessage(GameApp& app, const progress::SaveResult& failure) {
  return ScreenMessage::createSaveFailedMessage(app.m_def->vManager, failure.folder, failure.reason,
                                                failure.kept);
}

GameApp::ScreenPtr createNoticeMessage(GameApp& app, const app::PlayerNotice& notice) {
  return ScreenMessage::createNoticeMessage(app.m_def->vManager, notice.title, notice.description);
}

GameApp::ScreenPtr createLoadFailedMessage(GameApp& app, const std::string& failure) {
  return ScreenMessage::createLoadFailedMessage(app.m_def->vManager, failure);
}

// Takes the visual manager alone, not the application: the fade has no handler to connect and no
// profile to read.
GameApp::ScreenPtr createTransition(const std::shared_ptr<render::KX5VisualManager>& visualManager) {
  return veltmark::core::create<ScreenTransitionBlackAlpha>(visualManager);
}

}  // namespace

// The create functions sit in an unnamed namespace, so this table is the one way to reach them
// from outside. A new factory needs its own line here.
GameApp::ScreenFactories ScreenFlow::screens() {
  GameApp::ScreenFactories screens;
  screens.transition = &createTransition;
  screens.title = &createTitle;
  screens.map = &createMap;
  screens.nightLevelMessage = &createNightLevelMessage;
  screens.missionMenu = &createMissionMenu;
  screens.settings = &createSettings;
  screens.skills = &createSkills;
  screens.badges = &createBadges;
  screens.mission = &createMission;
  screens.statistic = &createStatistic;
  screens.video = &createVideo;
  screens.inAppPurchase = &createInAppPurchase;
  screens.inAppMessage = &createInAppMessage;
  screens.safeLastGemMessage = &createSafeLastGemMessage;
  screens.extraXPMessage = &createExtraXPMessage;
  screens.quitGameMessage = &createQuitGameMessage;
  screens.grimoralia = &createGrimoralia;
  screens.skullGiftMessage = &createSkullGiftMessage;
  screens.saveFailedMessage = &createSaveFailedMessage;
  screens.noticeMessage = &createNoticeMessage;
  screens.loadFailedMessage = &createLoadFailedMessage;
  return screens;
}

void ScreenFlow::install() {
  // A mission plays under the real HUD, which asks the pause menu whether
  // it is open.
  hud::installMissionHud();
  tutorial::installTutorialSteps();
  // The flag is read each time the HUD asks, not copied at install, so the answer follows the menu
  // as it opens and closes.
  hud::MissionControl::isPauseMenuOpen = [] { return ScreenMissionMenu::active; };
}

// Clears the HUD and the pause menu question; isPauseMenuOpen then stays empty until install runs
// again.
void ScreenFlow::uninstall() {
  hud::uninstallMissionHud();
  hud::MissionControl::isPauseMenuOpen = nullptr;
}

}  // namespace gui
