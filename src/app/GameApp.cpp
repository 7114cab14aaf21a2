/*
 * Runs the game's screens: it makes them through the factories it is given, stacks them in the
 * screen manager and answers their callbacks by opening, replacing or closing one. addScreen lays
 * a screen over the open ones, while changeScreen replaces the stack, normally under a transition.
 * customProcess drives input, screens, badge pop-up and tutorials, then shows messages that had to
 * wait for a quiet moment. The current profile, the battle flag and the pending screen are shared
 * by these paths and decide what may open.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/GameScreen.h"
#include "app/GlobalAPI.h"
#include "app/GlobalAPIEvent.h"
#include "app/ScreenManager.h"
#include "app/Statistics.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "badges/Badges.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "mission/stats/MissionStats.h"
#include "platform/ExitHook.h"
#include "platform/Trace.h"
#include "platform/display/Event.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/Stage.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "purchases/PremiumCurrency.h"
#include "render/KX5VisualManager.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltViewObject.h"

namespace app {

namespace {

const char* const NO_SCREEN_FACTORY = "GameApp: no factory for the screen ";

constexpr const char* TRACE_KEY_CODE = "key_code:";
constexpr const char* ACHIVEMENT_WINDOW = "ACHIVEMENT_WINDOW";

namespace Keyboard = platform::display::Keyboard;
using veltmark::graphic::IVltAnimation;
using veltmark::graphic::IVltViewObjectContainer;
using veltmark::graphic::VltViewObject;

// The frame operations of the animation views. Views that are not
// animations (the empty placeholders) ignore them and stay on frame 0.
IVltAnimation* animationOf(const GameApp::ViewPtr& view) { return dynamic_cast<IVltAnimation*>(view.get()); }

int currentFrame(const GameApp::ViewPtr& view) {
  const IVltAnimation* animation = animationOf(view);
  return animation != nullptr ? animation->get_currentFrame() : 0;
}

void gotoFrame(const GameApp::ViewPtr& view, int frame) {
  if (IVltAnimation* animation = animationOf(view)) animation->gotoFrame(frame);
}

void play(const GameApp::ViewPtr& view) {
  if (IVltAnimation* animation = animationOf(view)) animation->play();
}

void stop(const GameApp::ViewPtr& view) {
  if (IVltAnimation* animation = animationOf(view)) animation->stop();
}

void addTo(const GameApp::ViewPtr& container, const GameApp::ViewPtr& child) {
  // Null on either side is ignored, so the builders below can add a text field that could not be
  // made without testing it first.
  if (!container || !child) return;
  if (auto* parent = dynamic_cast<IVltViewObjectContainer*>(container.get())) parent->addChild(child);
}

GameApp::ViewPtr viewOf(const std::shared_ptr<veltmark::graphic::ITextField>& field) {
  // A cast across from the text interface to the view object that carries position, alpha and
  // visibility. Null gives null, which addTo and setVisible accept.
  return std::dynamic_pointer_cast<VltViewObject>(field);
}

void setVisible(const GameApp::ViewPtr& view, bool visible) {
  if (view) view->set_visible(visible);
}

double number(const nlohmann::json& record, const char* key, double fallback = 0) {
  // The fallback covers a record that is no object, a missing key and a value of another type:
  // {"x": "12"} gives the fallback, not 12.
  if (!record.is_object()) return fallback;
  const auto found = record.find(key);
  return found != record.end() && found->is_number() ? found->get<double>() : fallback;
}

const nlohmann::json& member(const nlohmann::json& record, const char* key) {
  // A shared null value to refer to when the key is missing, so lookups can be chained:
  // number(member(params, "icon"), "x") is 0 if there is no icon record. Otherwise the reference
  // points into the record and lives no longer than it.
  static const nlohmann::json none;
  if (!record.is_object()) return none;
  const auto found = record.find(key);
  return found == record.end() ? none : *found;
}

}  // namespace

GameApp::ScreenFactories GameApp::checkedScreens(ScreenFactories screens) {
  // Checked once at construction, so the rest of the class calls the factories without a test. A
  // gap shows at the start, with the screen's name, and not when a player first opens that screen.
  // A new factory needs its entry here.
  const std::pair<const char*, bool> factories[] = {
      {"transition", bool(screens.transition)},
      {"title", bool(screens.title)},
      {"map", bool(screens.map)},
      {"nightLevelMessage", bool(screens.nightLevelMessage)},
      {"settings", bool(screens.settings)},
      {"skills", bool(screens.skills)},
      {"badges", bool(screens.badges)},
      {"mission", bool(screens.mission)},
      {"statistic", bool(screens.statistic)},
      {"missionMenu", bool(screens.missionMenu)},
      {"video", bool(screens.video)},
      {"inAppPurchase", bool(screens.inAppPurchase)},
      {"inAppMessage", bool(screens.inAppMessage)},
      {"safeLastGemMessage", bool(screens.safeLastGemMessage)},
      {"extraXPMessage", bool(screens.extraXPMessage)},
      {"quitGameMessage", bool(screens.quitGameMessage)},
      {"grimoralia", bool(screens.grimoralia)},
      {"skullGiftMessage", bool(screens.skullGiftMessage)},
      {"saveFailedMessage", bool(screens.saveFailedMessage)},
      {"noticeMessage", bool(screens.noticeMessage)},
      {"loadFailedMessage", bool(screens.loadFailedMessage)},
  };
  for (const auto& [name, set] : factories) {
    if (!set) throw std::invalid_argument(std::string(NO_SCREEN_FACTORY) + name);
  }
  return screens;
}

GameApp::GameApp(std::shared_ptr<GameAppDef> def, ScreenFactories screens)
    : m_screens(checkedScreens(std::move(screens))), m_badgeParams(std::make_unique<nlohmann::json>()) {
  Statistics::start();
  Statistics::GaGameStarted();

  // Without a stage the game still runs, only without keys. The ids are kept because the listeners
  // capture this and have to be removed again.
  m_stage = platform::display::Stage::current();
  if (m_stage != nullptr) {
    using platform::display::EventType;
    m_stageListeners.emplace_back(
        static_cast<int>(EventType::KEY_UP),
        m_stage->addEventListener(EventType::KEY_UP, [this](platform::display::Event& e) { onKeyUp(e); }));
    m_stageListeners.emplace_back(
        static_cast<int>(EventType::KEY_DOWN),
        m_stage->addEventListener(EventType::KEY_DOWN,
                                  [this](platform::display::Event& e) { onKeyDown(e); }));
  }

  // Comes before the blocks below, which take the view manager from the definition without testing
  // for null.
  m_def = std::move(def);
  processPeriod = 1.0 / 30.0;
  createStateBlock();

  *m_badgeParams = GlobalRes::loadDeviceData(ACHIVEMENT_WINDOW);
  initAchivement();
  createSystemMessageBlock();

  // Before the title screen loads the slots.
  progress::ProfileHelper::setDamageListener(&GameApp::onProfileDamaged);
  addScreen(createScreenTitle(false));
  // The listener captures this, so customDispose has to clear it.
  progress::ProfileHelper::setSaveFailureListener(
      [this](const progress::SaveResult& failure) { onSaveFailed(failure); });

  resize();
}

// The stage may outlive this object, and its key listeners would then call into freed memory.
GameApp::~GameApp() { removeStageListeners(); }

void GameApp::removeStageListeners() {
  // Removes only while the remembered stage is still the current one, as the pointer to a replaced
  // stage may no longer be valid. Clearing the members makes a second call do nothing.
  if (m_stage != nullptr && m_stage == platform::display::Stage::current()) {
    for (const auto& [type, id] : m_stageListeners)
      m_stage->removeEventListener(static_cast<platform::display::EventType>(type), id);
  }
  m_stageListeners.clear();
  m_stage = nullptr;
}

// --- screens ----------------------------------------------------------------

void GameApp::createStateBlock() { screenManager = veltmark::core::create<ScreenManager>(); }

void GameApp::processStateBlock(double dt) {
  if (screenManager) screenManager->process(dt);
}

void GameApp::disposeStateBlock() {
  if (!screenManager) return;
  screenManager->dispose();
  screenManager = nullptr;
}

GameApp::ScreenPtr GameApp::createScreenTitle(bool skipIntro) { return m_screens.title(*this, skipIntro); }

GameApp::ScreenPtr GameApp::createScreenMap() {
  // Every way out of a mission that does not show its results leads here.
  m_battleOn = false;
  return m_screens.map(*this);
}

void GameApp::onScreenTitleStart(std::shared_ptr<progress::Profile> newProfile) {
  // The profile is put in place first: the tutorials belong to it, and the map factory receives
  // this object and may read the profile from it.
  switchProfile(newProfile);
  if (profile && profile->tutorialManager) profile->tutorialManager->registerTutorials();
  if (const ScreenPtr map = createScreenMap()) changeScreen(map);
}

void GameApp::onScreenTitleQuit() {
  // Beside the profile slots QUIT reads like the way back (the map's QUIT
  // leads to the title screen): the game ends only on a yes.
  const ScreenPtr question = m_screens.quitGameMessage(*this);
  // With no question to show, QUIT ends the game directly instead of doing nothing.
  if (!question) {
    platform::exitProcess(0);
    return;
  }
  addOverlay(question);
}

void GameApp::onQuitGameYesNo(std::int32_t button, std::any /*value*/) {
  constexpr std::int32_t BUT_YES = 0;
  if (button == BUT_YES) platform::exitProcess(0);
}

// True because the player has already been past the title screen; the constructor passes false.
void GameApp::onScreenMapQuit() { changeScreen(createScreenTitle(true)); }

void GameApp::onShowNightLevelMessage() {
  if (const ScreenPtr message = m_screens.nightLevelMessage(*this)) addScreen(message);
}

// The null mission marks a menu opened outside a battle. It locks the gameplay sounds all the
// same, so it has to be left through a handler that unlocks them.
void GameApp::onScreenSettingsMenu() { addOverlay(createScreenMissionMenu(nullptr)); }

void GameApp::onScreenMapScreenMission(std::int32_t level, std::string mode) {
  if (const ScreenPtr mission = createScreenMission(level, mode)) changeScreen(mission);
}

// --- the mission and what follows it ----------------------------------------

GameApp::ScreenPtr GameApp::createScreenMission(std::int32_t level, const std::string& mode) {
  if (!profile) return nullptr;
  // No level to play (a restart before any level was started): nothing opens.
  if (level < 1 || level > progress::LevelsStat::LEVEL_COUNT) return nullptr;
  // Stored before the screen is made, since a restart reads both values back from the profile. The
  // profile counts levels from 1 and the factory from 0: level 5 is stored as 5 and passed on as
  // 4.
  profile->levelsStats->curLevel = level;
  profile->levelsStats->curLevelMode = mode;
  // Each mission may make the last gem offer anew.
  m_lastGemOffered = false;
  ScreenPtr screen = m_screens.mission(*this, level - 1);
  // Holds back the save and notice messages during the battle. When the factory gives no screen
  // the flag stays down, so they are not blocked.
  m_battleOn = screen != nullptr;
  media::MusicConst::stopMusic();
  return screen;
}

GameApp::ScreenPtr GameApp::createScreenStatistic(mission::MissionStats* stats) {
  ScreenPtr screen = m_screens.statistic(*this, stats);
  media::MusicConst::stopMusic();
  return screen;
}

GameApp::ScreenPtr GameApp::createScreenMissionMenu(std::shared_ptr<mission::MissionApp> missionApp) {
  ScreenPtr screen = m_screens.missionMenu(*this, std::move(missionApp));
  // Locked only when a menu was really made: the unlocking is done by the menu's resume, restart
  // and quit handlers, which could not come without it.
  if (screen) media::SoundConst::set_lockGamplaySounds(true);
  return screen;
}

void GameApp::onScreenMissionQuit(mission::MissionStats* stats) {
  if (stats == nullptr) return;
  // The battle is over although its screen is still in the stack: the results are laid over it,
  // and the stack is replaced when they are confirmed.
  m_battleOn = false;
  // Kept for onScreenStatisticOk, which is not handed the statistics and needs the number to
  // decide about the advertisement.
  m_statisticLevelNum = stats->levelNum;
  if (const ScreenPtr results = createScreenStatistic(stats)) addScreen(results);
}

void GameApp::onScreenMissionLoadFailed(std::string failure) {
  m_battleOn = false;
  const ScreenPtr message = m_screens.loadFailedMessage(*this, failure);
  // The exit hangs on the message being closed. A message that is missing or already disposed
  // would never send that signal, so the game ends here.
  if (!message || message->signalDisposed.isDisposed()) {
    platform::exitProcess(1);
    return;
  }
  // The game cannot go on without the level's files: it ends, with the code
  // of a failed start, once the player has closed the message.
  message->signalDisposed.addSlot(veltmark::core::VltDisposableObject::SignalDisposed::Slot::closure(
      [](veltmark::core::VltDisposableObject*) { platform::exitProcess(1); }));
  addScreen(message);
}

void GameApp::onScreenMissionMenu(std::shared_ptr<mission::MissionApp> missionApp) {
  if (const ScreenPtr menu = createScreenMissionMenu(std::move(missionApp))) {
    addScreen(menu);
    return;
  }
  platform::trace("GameApp.onScreenMissionMenu");
}

void GameApp::onScreenMissionMenuRestart(GameScreen* menu) {
  // Undoes the lock set when the menu was made. It comes before the early returns, so no way out
  // leaves the sounds locked.
  media::SoundConst::set_lockGamplaySounds(false);
  if (menu != nullptr) menu->dispose();
  if (!profile) return;
  const std::int32_t level = profile->levelsStats->curLevel;
  const std::string mode = profile->levelsStats->curLevelMode;
  if (level >= 1 && restartAdCounter % 2 == 0 && GlobalAPI::IsAdAvailable(GlobalAPI::ADID_INTERLEVEL)) {
    ++restartAdCounter;
    // With an advertisement the mission is not made yet: onRestartVideoFinish starts it from the
    // level and mode kept in the profile.
    changeScreen(
        m_screens.video(*this, GlobalAPI::ADID_INTERLEVEL, [this](std::string event, std::any value) {
          onRestartVideoFinish(std::move(event), std::move(value));
        }));
    return;
  }
  if (const ScreenPtr mission = createScreenMission(level, mode)) changeScreen(mission);
}

void GameApp::onScreenMissionMenuQuit(GameScreen* menu) {
  media::SoundConst::set_lockGamplaySounds(false);
  if (menu != nullptr) menu->dispose();
  if (!profile) return;
  if (profile->levelsStats->curLevel >= 1 && restartAdCounter % 2 == 0 &&
      GlobalAPI::IsAdAvailable(GlobalAPI::ADID_INTERLEVEL)) {
    ++restartAdCounter;
    // The map follows in onQuitVideoFinish, once the video has reported its end.
    changeScreen(
        m_screens.video(*this, GlobalAPI::ADID_INTERLEVEL, [this](std::string event, std::any value) {
          onQuitVideoFinish(std::move(event), std::move(value));
        }));
    return;
  }
  if (const ScreenPtr map = createScreenMap()) changeScreen(map);
}

void GameApp::onScreenStatisticOk(GameScreen* screen) {
  if (screen != nullptr) screen->dispose();
  // Level number 1 goes straight to the map; from 2 on an advertisement comes first if one is
  // available, and onVideoFinish then opens the map.
  if (m_statisticLevelNum > 1 && GlobalAPI::IsAdAvailable(GlobalAPI::ADID_INTERLEVEL)) {
    changeScreen(m_screens.video(
        *this, GlobalAPI::ADID_INTERLEVEL,
        [this](std::string event, std::any value) { onVideoFinish(std::move(event), std::move(value)); }));
    return;
  }
  if (const ScreenPtr map = createScreenMap()) changeScreen(map);
}

namespace {

std::string videoTrace(const char* head, const std::string& event, const std::any& value) {
  std::string line = std::string(head) + " " + event + " val ";
  // Only these two number types are written out; an empty any or one of another type shows as
  // "null". The head "VIDEO EVENT:", the event "closed" and the int32 value 3 give "VIDEO EVENT:
  // closed val 3".
  if (const auto* number = std::any_cast<std::int32_t>(&value))
    line += std::to_string(*number);
  else if (const auto* real = std::any_cast<double>(&value))
    line += std::to_string(*real);
  else
    line += "null";
  return line;
}

}  // namespace

void GameApp::onScreenMissionGrimoralia(std::string code, bool full) {
  openScreenGrimoralia(std::move(code), full);
}

GameApp::ScreenPtr GameApp::openScreenGrimoralia(std::string code, bool full) {
  ScreenPtr screen = createScreenGrimoralia(std::move(code), full);
  if (screen) {
    addScreen(screen);
    // Tells a book opened over a mission from one opened on the map, which goes through
    // createScreenGrimoralia alone. Only the first kind can bring the skull gift.
    m_inGameGrimoralia = true;
  }
  return screen;
}

GameApp::ScreenPtr GameApp::createScreenGrimoralia(std::optional<std::string> code, bool full) {
  ScreenPtr screen = m_screens.grimoralia(*this, std::move(code), full);
  if (screen) media::SoundConst::set_lockGamplaySounds(true);
  return screen;
}

void GameApp::onScreenGrimoraliaOk(GameScreen* screen, std::optional<std::string> code) {
  media::SoundConst::set_lockGamplaySounds(false);
  if (screen != nullptr) screen->dispose();
  if (!m_inGameGrimoralia) return;
  // Cleared before the gift is given, so a second OK for the same screen cannot pay it twice.
  m_inGameGrimoralia = false;
  // An absent code never equals the gift code, so closing a book opened without one gives nothing.
  if (code != SKULL_GIFT_CODE || !profile || !profile->premiumCurrency) return;
  profile->premiumCurrency->addSkulls(SKULL_GIFT);
  addOverlay(m_screens.skullGiftMessage(*this));
}

void GameApp::onScreenGrimoraliaSteppedAside(GameScreen* screen) {
  media::SoundConst::set_lockGamplaySounds(false);
  m_inGameGrimoralia = false;
  if (screen == nullptr) return;
  // Taken off before dispose(), so this closing does not reset the device control as the closing
  // of other added screens does.
  screen->signalDisposed.removeSlot(this, &GameApp::onScreenRemoved);
  screen->dispose();
}

void GameApp::onScreenMissionInApp(std::shared_ptr<mission::MissionApp> missionApp) {
  if (const ScreenPtr dealer = createScreenInAppPurchase(std::move(missionApp))) addScreen(dealer);
}

GameApp::ScreenPtr GameApp::createScreenInAppPurchase(std::shared_ptr<mission::MissionApp> missionApp) {
  return m_screens.inAppPurchase(*this, std::move(missionApp));
}

GameApp::ScreenPtr GameApp::createScreenInAppMessage(const std::string& powerUp) {
  return m_screens.inAppMessage(*this, powerUp);
}

void GameApp::onScreenInAppPurchaseQuit(GameScreen* screen, std::optional<std::string> powerUp) {
  if (screen != nullptr) screen->dispose();
  // Without a power-up closing the dealer is all there is to do; with one, its message opens after
  // the dealer is gone.
  if (!powerUp) return;
  if (const ScreenPtr message = createScreenInAppMessage(*powerUp)) addScreen(message);
}

void GameApp::onScreenInAppMessageOk(GameScreen* screen) {
  if (screen != nullptr) screen->dispose();
}

void GameApp::onUnitStealLastGem(std::function<void()> returnGems, std::function<void()> letEscape) {
  const bool offered = m_lastGemOffered;
  // Set at the first theft even when no offer can be made, so a mission has one chance at most.
  // createScreenMission clears it.
  m_lastGemOffered = true;
  ScreenPtr offer;
  if (!offered && GlobalAPI::IsAdAvailable(GlobalAPI::ADID_OFFERWALL))
    offer = m_screens.safeLastGemMessage(*this);
  if (!offer) {
    if (letEscape) letEscape();
    return;
  }
  // Both callbacks wait here for the player's answer. One of them is to run in the end: letEscape
  // after a no or a failure, returnGems after the video.
  m_lastGemReturn = std::move(returnGems);
  m_lastGemEscape = std::move(letEscape);
  addScreen(offer);
}

void GameApp::onSafeButtonYesNo(std::int32_t button, std::any /*value*/) {
  constexpr std::int32_t BUT_YES = 0;
  if (button == BUT_YES && GlobalAPI::IsAdAvailable(GlobalAPI::ADID_OFFERWALL)) {
    m_videoOverMission = m_screens.video(
        *this, GlobalAPI::ADID_OFFERWALL,
        [this](std::string event, std::any v) { onSaveVideoFinish(std::move(event), std::move(v)); });
    if (m_videoOverMission) {
      addScreen(m_videoOverMission);
      // Returns with the callbacks still stored, as onSaveVideoFinish will choose between them.
      return;
    }
  }
  // A yes that could not be met, for want of an advertisement or a video screen, tells the player
  // so and then goes on like a no.
  if (button == BUT_YES) showSystemMessage(text::TextRes::instance().OPERATION_FAILED(), 1.5);
  // Taken out before the call, so the callback may lead to code that stores new ones. The explicit
  // null is needed because a moved-from std::function is not sure to be empty.
  const auto escape = std::move(m_lastGemEscape);
  m_lastGemEscape = nullptr;
  m_lastGemReturn = nullptr;
  if (escape) escape();
}

void GameApp::onSaveVideoFinish(std::string event, std::any value) {
  platform::trace(videoTrace("SAVE GEM VIDEO EVENT:", event, value));
  const auto returnGems = std::move(m_lastGemReturn);
  const auto escape = std::move(m_lastGemEscape);
  m_lastGemReturn = nullptr;
  m_lastGemEscape = nullptr;
  // Either event returns the gems; any other one, such as a failure, lets them go. As both
  // callbacks have left the members by now, a second finish event finds nothing to call.
  if (event == GlobalAPIEvent::AdReward || event == GlobalAPIEvent::AdShowed) {
    if (returnGems) returnGems();
  } else if (escape) {
    escape();
  }
  // The video was added over the mission and not exchanged for it, so disposing it uncovers the
  // battle again.
  if (m_videoOverMission) m_videoOverMission->dispose();
  m_videoOverMission = nullptr;
}

void GameApp::onButtonYesNo(std::int32_t button, std::any /*value*/) {
  constexpr std::int32_t BUT_YES = 0;
  if (button != BUT_YES) return;
  if (GlobalAPI::IsAdAvailable(GlobalAPI::ADID_INTERLEVEL)) {
    m_videoOverMission = m_screens.video(
        *this, GlobalAPI::ADID_INTERLEVEL,
        [this](std::string event, std::any v) { onXPVideoFinish(std::move(event), std::move(v)); });
    if (m_videoOverMission) {
      addScreen(m_videoOverMission);
      return;
    }
  }
  // Reached only after a yes, when there is no advertisement or its screen could not be made.
  showSystemMessage(text::TextRes::instance().OPERATION_FAILED(), 1.5);
}

void GameApp::onXPVideoFinish(std::string event, std::any value) {
  platform::trace(videoTrace("XP VIDEO EVENT:", event, value));
  if (m_videoOverMission) m_videoOverMission->dispose();
  m_videoOverMission = nullptr;
}

bool GameApp::videoFinishHandled() {
  // Lets one finish event through for each value of m_lifetime. If a video reports two events at
  // lifetime 12.5, the first stores 12.5 and is handled and the second is dropped, so the screen
  // is changed once. The exact comparison works because the value is copied, not computed.
  if (last_time_onVideoFinish == m_lifetime) return true;
  last_time_onVideoFinish = m_lifetime;
  return false;
}

void GameApp::onVideoFinish(std::string event, std::any value) {
  if (videoFinishHandled()) return;
  platform::trace(videoTrace("VIDEO EVENT:", event, value));
  if (const ScreenPtr map = createScreenMap()) changeScreen(map);
}

void GameApp::onRestartVideoFinish(std::string event, std::any value) {
  if (videoFinishHandled()) return;
  platform::trace(videoTrace("RESTART MISSION VIDEO EVENT:", event, value));
  if (!profile) return;
  // Goes through createScreenMission again, so the checks on the level and the reset of the
  // per-mission flags apply here too.
  if (const ScreenPtr mission =
          createScreenMission(profile->levelsStats->curLevel, profile->levelsStats->curLevelMode))
    changeScreen(mission);
}

void GameApp::onQuitVideoFinish(std::string event, std::any value) {
  if (videoFinishHandled()) return;
  platform::trace(videoTrace("QUIT MISSION VIDEO EVENT:", event, value));
  if (const ScreenPtr map = createScreenMap()) changeScreen(map);
}

void GameApp::onScreenMapScreenSkills() { addOverlay(createScreenSkills()); }

void GameApp::onScreenMapScreenBadges() { addOverlay(createScreenBadges()); }

void GameApp::onScreenMapScreenGrimoralia() { addOverlay(createScreenGrimoralia(std::nullopt, true)); }

void GameApp::addOverlay(const ScreenPtr& screen) {
  // For factories that may give null; addScreen itself uses the pointer without a test.
  if (screen) addScreen(screen);
}

GameApp::ScreenPtr GameApp::createScreenSettings() { return m_screens.settings(*this); }

GameApp::ScreenPtr GameApp::createScreenSkills() { return m_screens.skills(*this); }

GameApp::ScreenPtr GameApp::createScreenBadges() { return m_screens.badges(*this); }

void GameApp::onScreenMissionMenuResume(GameScreen* menu) {
  // Only the menu goes away; the screen below it was never removed and carries on.
  media::SoundConst::set_lockGamplaySounds(false);
  if (menu != nullptr) menu->dispose();
}

void GameApp::onScreenMissionQuitGame() { platform::exitProcess(0); }

void GameApp::onScreenSettings() { addOverlay(createScreenSettings()); }

void GameApp::onScreenSettingsOk(GameScreen* screen) {
  if (screen != nullptr) screen->dispose();
}

void GameApp::onScreenSettingsQuit(GameScreen* /*screen*/) { platform::exitProcess(0); }

void GameApp::onScreenSkillsOk(GameScreen* screen) {
  if (screen != nullptr) screen->dispose();
}

void GameApp::onScreenBadgesOk(GameScreen* screen) {
  if (screen != nullptr) screen->dispose();
}

void GameApp::addScreen(const ScreenPtr& screen) {
  screen->signalDisposed.addSlot(this, &GameApp::onScreenRemoved);
  // Loading starts at once here, whereas changeScreen leaves it to the transition if there is one.
  screen->startLoading();
  screenManager->addScreen(screen, transitionOn);
}

void GameApp::changeScreen(const ScreenPtr& screen) {
  if (!screen) return;
  if (transitionOn) {
    // Pushed now, the screen would never load under the running fade and,
    // being modal, would hold the stack: only the newest request waits.
    if (m_pendingScreen && m_pendingScreen != screen) m_pendingScreen->dispose();
    m_pendingScreen = screen;
    return;
  }
  // Read before the new screen is added, or the transition would be given the new screen as the
  // old one.
  const ScreenPtr old = screenManager->get_topState();
  ScreenPtr transition;
  transition = m_screens.transition(m_def->vManager);
  auto* fade = dynamic_cast<IScreenTransition*>(transition.get());
  screenManager->addScreen(screen);
  if (fade == nullptr) {
    // No fade screen to cover the change: the new screen replaces the stack
    // at once.
    screen->startLoading();
    screenManager->removeUnderTimeStates(screen->startTime);
    // Screens stamped in the same millisecond as the new one stay by the
    // time rule; none of the old stack may.
    for (const ScreenPtr& other : std::vector<ScreenPtr>(screenManager->m_screensPool)) {
      if (other != screen) other->dispose();
    }
    updateFullScreen = true;
    return;
  }
  // Added after the new screen, so the transition lies on top of it.
  screenManager->addScreen(transition);
  // onTransitionDisposed removes what is older than the transition. The new screen was added a
  // moment earlier and would go too, so it takes the same start time, which that rule spares.
  screen->startTime = transition->startTime;
  fade->startTransition(old, screen);
  transition->signalDisposed.addSlot(this, &GameApp::onTransitionDisposed);
  transitionOn = true;
}

void GameApp::onTransitionDisposed(veltmark::core::VltDisposableObject* transition) {
  // Lowered first, or the changeScreen call at the end would only put the waiting screen back in
  // the queue.
  transitionOn = false;
  if (auto* screen = dynamic_cast<GameScreen*>(transition); screen != nullptr && screenManager) {
    screenManager->removeUnderTimeStates(screen->startTime);
  }
  updateFullScreen = true;
  // During shutdown no further screen may be started; customDispose disposes the waiting one
  // itself.
  if (m_pendingScreen && !get_disposed()) {
    // Moved out before the call, so changeScreen finds no pending screen that it would have to
    // compare or dispose.
    const ScreenPtr next = std::move(m_pendingScreen);
    m_pendingScreen = nullptr;
    changeScreen(next);
  }
}

void GameApp::onScreenRemoved(veltmark::core::VltDisposableObject* /*screen*/) {
  // Connected by addScreen, so it runs when an overlay closes, not for screens that came in
  // through changeScreen.
  if (m_def && m_def->devCtrl) m_def->devCtrl->reset();
}

// --- keys -------------------------------------------------------------------

void GameApp::onKeyUp(platform::display::Event& event) {
  auto* key = dynamic_cast<platform::display::KeyboardEvent*>(&event);
  if (key == nullptr) return;
  platform::trace(std::string(TRACE_KEY_CODE) + " " + std::to_string(key->keyCode));
  const ScreenPtr top = screenManager ? screenManager->get_topState() : nullptr;
  if (key->keyCode == Keyboard::ESCAPE || key->keyCode == KEY_BACK || key->keyCode == KEY_BACK_2) {
    // The back keys are used up here even when the press is not passed on, so listeners further
    // along do not see them. The screen itself hears of it only while the view manager is active;
    // SPACE below has no such condition.
    event.stopImmediatePropagation();
    if (top && m_def && m_def->vManager && m_def->vManager->isActive()) top->onPressEsc();
  }
  if (key->keyCode == Keyboard::SPACE && top) top->onPressSpace();
}

void GameApp::onKeyDown(platform::display::Event& event) {
  auto* key = dynamic_cast<platform::display::KeyboardEvent*>(&event);
  // Keeps ALT+ENTER from the stage listeners that come after this one.
  if (key != nullptr && key->altKey && key->keyCode == Keyboard::ENTER) event.stopImmediatePropagation();
}

void GameApp::resize() {
  // The tutorial's panels are re-anchored before the screens.
  if (profile && profile->tutorialManager) profile->tutorialManager->resize();
  if (m_spAchivement) {
    // Set from the saved point and not from the present place, so repeated calls do not add up: a
    // saved y of 100 and a window offset of 20 give 80 every time.
    m_spAchivement->set_x(m_spAchivement_SavedPoint.first);
    m_spAchivement->set_y(m_spAchivement_SavedPoint.second - ScreenConst::screen_window.y);
  }
  if (screenManager) screenManager->resize();
}

// --- processing -------------------------------------------------------------

void GameApp::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  if (m_def && m_def->devCtrl) m_def->devCtrl->process(dt);
  processStateBlock(dt);
  updateAchivement(dt);
  // The tutorial steps tick on every screen, during screen changes too.
  if (profile && profile->tutorialManager) profile->tutorialManager->process(dt);
  // Asked after the screens have had their step, so the test for a running transition sees the
  // state of this step. The save failure comes first, since showNotice waits while one is pending.
  showSaveFailure();
  showNotice();
}

void GameApp::onSaveFailed(const progress::SaveResult& failure) {
  // Only noted here, as a save can fail in the middle of a battle; showSaveFailure opens the
  // message later. A newer failure replaces one that still waits.
  m_saveFailure = std::make_shared<progress::SaveResult>(failure);
}

void GameApp::showSaveFailure() {
  // While any of these holds the failure is kept, and the next step tries again.
  if (!m_saveFailure || m_battleOn || transitionOn || m_pendingScreen || get_disposed()) return;
  const std::shared_ptr<progress::SaveResult> failure = std::move(m_saveFailure);
  m_saveFailure = nullptr;
  const ScreenPtr open = m_saveFailedScreen.lock();
  // One open message is enough: a further failure is dropped while the player still has the first
  // on screen. The weak pointer lets a closed message be freed.
  if (open && !open->get_disposed()) return;
  if (const ScreenPtr message = m_screens.saveFailedMessage(*this, *failure)) {
    m_saveFailedScreen = message;
    addScreen(message);
  }
}

void GameApp::showNotice() {
  if (PlayerNotices::empty() || m_saveFailure || m_battleOn || transitionOn || m_pendingScreen ||
      get_disposed())
    return;
  // Notices appear one at a time and not over a save failure message; the rest stay queued until
  // the open one is closed.
  for (const std::weak_ptr<GameScreen>& shown : {m_saveFailedScreen, m_noticeScreen}) {
    const ScreenPtr open = shown.lock();
    if (open && !open->get_disposed()) return;
  }
  // Taken only after all the checks, so a notice that has to wait is not lost. The queue was found
  // not empty above, so there is a value to use.
  const std::optional<PlayerNotice> notice = PlayerNotices::take();
  if (const ScreenPtr message = m_screens.noticeMessage(*this, *notice)) {
    m_noticeScreen = message;
    addScreen(message);
  }
}

void GameApp::onProfileDamaged(const progress::DamagedSlot& damage) {
  const auto& texts = text::TextRes::instance();
  const auto& slots = progress::ProfileHelper::SLOTS;
  // The player sees slots counted from 1: the first entry of SLOTS is named "1".
  const auto index = std::find(slots.begin(), slots.end(), damage.slot) - slots.begin() + 1;
  const std::string slot = std::to_string(index);
  // A copy name means that the damaged file was set aside. The texts differ accordingly: with a
  // copy they take slot, copy and folder, without one slot, folder and reason, so the order of the
  // values must match the chosen text.
  const bool kept = !damage.copy.empty();
  using Kind = progress::DamagedSlot::Kind;
  const auto format = [](const std::string& text, const auto&... values) {
    // A text that cannot be formatted leaves the description empty, and the notice still appears
    // with its title.
    return GlobalText::formatStr(text, values...).value_or(std::string());
  };
  switch (damage.kind) {
    case Kind::LINK_TO_NOTHING:
      PlayerNotices::post(
          {texts.PROFILE_SLOT_LINK_TO_NOTHING_TITLE(),
           format(texts.PROFILE_SLOT_LINK_TO_NOTHING_DESCRIPTION(), slot, damage.linkTarget)});
      return;
    case Kind::OUT_OF_RANGE:
      PlayerNotices::post(
          {texts.PROFILE_SLOT_CLAMPED_TITLE(),
           kept ? format(texts.PROFILE_SLOT_CLAMPED_DESCRIPTION(), slot, damage.copy, damage.folder)
                : format(texts.PROFILE_SLOT_CLAMPED_NOT_KEPT_DESCRIPTION(), slot, damage.folder,
                         damage.reason)});
      return;
    case Kind::UNREADABLE:
      // Uses the general text after the switch; the other kinds return with their own.
      break;
  }
  PlayerNotices::post(
      {texts.PROFILE_SLOT_DAMAGED_TITLE(),
       kept ? format(texts.PROFILE_SLOT_DAMAGED_DESCRIPTION(), slot, damage.copy, damage.folder)
            : format(texts.PROFILE_SLOT_DAMAGED_NOT_KEPT_DESCRIPTION(), slot, damage.folder, damage.reason)});
}

void GameApp::customDispose() {
  // The listeners go first, so nothing done during the shutdown can report to an object that is
  // half taken down.
  progress::ProfileHelper::setSaveFailureListener(nullptr);
  progress::ProfileHelper::setDamageListener(nullptr);
  m_saveFailure = nullptr;
  // This screen was never handed to the screen manager, so disposing the manager would not reach
  // it.
  if (m_pendingScreen) {
    m_pendingScreen->dispose();
    m_pendingScreen = nullptr;
  }
  disposeSystemMessageBlock();
  disposeBadgesMessageBlock();
  // Screens go before the profile and the definition, which they may still use while they are
  // being disposed.
  disposeStateBlock();
  releaseProfile();
  if (m_def) {
    m_def->dispose();
    m_def = nullptr;
  }
  VltBaseObject::customDispose();
}

// --- profile ----------------------------------------------------------------

void GameApp::releaseProfile() {
  if (!profile) return;
  // Unhooked before the profile is disposed, so no badge signal from the old profile can reach
  // this object.
  if (const auto badges = profile->get_badges())
    badges->signalBadgeUnlocked.removeSlot(this, &GameApp::onBadgeUnlocked);
  profile->dispose();
  profile = nullptr;
}

void GameApp::switchProfile(const std::shared_ptr<progress::Profile>& newProfile) {
  // Choosing the same profile again must do nothing: releasing it first would dispose the very
  // object that is to be used. Null is allowed and leaves the game without a profile.
  if (newProfile == profile) return;
  releaseProfile();
  profile = newProfile;
  if (!profile) return;
  if (const auto badges = profile->get_badges())
    badges->signalBadgeUnlocked.addSlot(this, &GameApp::onBadgeUnlocked);
}

void GameApp::onBadgeUnlocked(std::shared_ptr<badges::Badge> badge, std::string id) {
  if (!profile) return;
  // The prize may lift the rank and unlock another badge inside set_xp; that
  // one was unlocked later and is shown after this one.
  const std::size_t place = m_achivements.size();
  const std::int32_t prize = badges::Badges::getBadgeXp(id);
  // Keeps the profile alive through set_xp and the save, whatever the signals raised on the way do
  // to the member.
  const std::shared_ptr<progress::Profile> current = profile;
  current->set_xp(current->get_xp() + prize);
  GlobalAPI::reportAchievement(id, 100.0);
  // Saved after the prize is added, so the stored profile holds the badge's experience too.
  progress::ProfileHelper::saveProfile(current);
  Achivement entry{id, badge ? badge->description : std::string(), prize,
                   badges::Badges::getBadgeIconNum(id)};
  m_achivements.insert(
      m_achivements.begin() + static_cast<std::ptrdiff_t>(std::min(place, m_achivements.size())),
      std::move(entry));
}

// --- text fields ------------------------------------------------------------

std::shared_ptr<veltmark::graphic::ITextField> GameApp::createTextField(const nlohmann::json& element,
                                                                        const std::string& text) {
  // The view manager makes texts only if it also offers the factory interface. Otherwise the field
  // is null, which the code that builds and fills the windows allows for.
  auto* factory = m_def ? dynamic_cast<veltmark::graphic::ITextViewFactory*>(m_def->vManager.get()) : nullptr;
  if (factory == nullptr) return nullptr;
  return GlobalText::createFullTextFieldFromDynamic(element, text, *factory);
}

// --- system message window --------------------------------------------------

void GameApp::createSystemMessageBlock() {
  auto& vm = *m_def->vManager;
  systemWnd = vm.createSprite();
  systemWnd->set_x(ScreenConst::get_width() * 0.5);
  systemWnd->set_y(ScreenConst::get_height() * 0.5);
  vm.get_systemLayer()->addChild(systemWnd);

  ViewPtr picture = vm.createAnimation("WaitWnd");
  // Moved back by half its size, so that its middle lies on the sprite's origin, which is the
  // middle of the screen: a width of 300 gives x = -150.
  picture->set_x(-picture->get_width() * 0.5);
  picture->set_y(-picture->get_height() * 0.5);
  addTo(systemWnd, picture);

  // Has the form of the text records in the device data, so createTextField can read it. The final
  // x is set below from the finished field; y keeps the -20 given here.
  const nlohmann::json record = {{"textX", 0},
                                 {"textY", -20},
                                 {"textHeight", 100},
                                 {"textFont", "fontSystemMessage"},
                                 {"textWidth", ScreenConst::isIPad() ? 400 : 200}};
  systemWndText = createTextField(record, "");
  if (ViewPtr text = viewOf(systemWndText)) {
    text->set_x(-text->get_width() * 0.5);
    addTo(systemWnd, text);
  }
  systemWnd->set_visible(false);
}

void GameApp::showSystemMessage(const std::string& text, double seconds) {
  if (systemWndText) systemWndText->set_text(text);
  // Does not open the window itself: processSystemMessageBlock does so while this time is above
  // zero. A new message replaces the text and starts the time afresh.
  systemMessageTime = seconds;
  if (m_def && m_def->vManager) m_def->vManager->get_systemLayer()->set_alpha(1);
}

bool GameApp::processSystemMessageBlock(double dt) {
  // Judged before dt is taken off, so the window shows for at least one step. With 1.5 seconds and
  // steps of 0.5 three calls show it, at 1.5, 1.0 and 0.5, and the fourth hides it.
  const bool visible = systemMessageTime > 0;
  if (systemWnd) systemWnd->set_visible(visible);
  systemMessageTime -= dt;
  return visible;
}

void GameApp::disposeSystemMessageBlock() {
  if (systemWnd) systemWnd->dispose();
  systemWnd = nullptr;
  systemWndText = nullptr;
}

// --- badge pop-up -----------------------------------------------------------

void GameApp::initAchivement() {
  auto& vm = *m_def->vManager;
  m_spAchivement = vm.createSprite();
  ViewPtr content = vm.createSprite();
  addTo(m_spAchivement, content);

  m_anAchivementBack = vm.createAnimation("AchivementMessageBack");
  addTo(content, m_anAchivementBack);

  const nlohmann::json& icon = member(*m_badgeParams, "icon");
  m_anIcon = vm.createAnimation("AllBadgeIcons");
  m_anIcon->set_scaleX(1);
  m_anIcon->set_scaleY(1);
  // The icon and the three texts stay hidden until updateAchivement reaches the visibleFrame of
  // the background animation.
  m_anIcon->set_visible(false);
  m_anIcon->set_x(number(icon, "x"));
  m_anIcon->set_y(number(icon, "y"));
  addTo(content, m_anIcon);

  m_txtAchivementUnlocked =
      createTextField(member(*m_badgeParams, "txtUnlocked"), text::TextRes::instance().BADGE_UNLOCKED());
  setVisible(viewOf(m_txtAchivementUnlocked), false);
  addTo(content, viewOf(m_txtAchivementUnlocked));

  m_txtAchivementDescription = createTextField(member(*m_badgeParams, "txtDescription"), "");
  if (m_txtAchivementDescription) {
    m_txtAchivementDescription->set_wordWrap(true);
    m_txtAchivementDescription->set_multiline(true);
  }
  setVisible(viewOf(m_txtAchivementDescription), false);
  addTo(content, viewOf(m_txtAchivementDescription));

  m_txtAchivementXP = createTextField(member(*m_badgeParams, "txtXP"), "");
  setVisible(viewOf(m_txtAchivementXP), false);
  addTo(content, viewOf(m_txtAchivementXP));

  m_anAchivementRedFill = vm.createAnimation("AchivementMessageRedFill");
  addTo(content, m_anAchivementRedFill);
  m_anAchivementFire = vm.createAnimation("AchivementMessageFire");
  addTo(content, m_anAchivementFire);

  const nlohmann::json& pos = member(*m_badgeParams, "pos");
  GlobalText::alignCenter(*m_spAchivement, *content, number(pos, "x"), number(pos, "y"));
  // The place before any window offset; resize() works from it.
  m_spAchivement_SavedPoint = {m_spAchivement->get_x(), m_spAchivement->get_y()};
  vm.get_systemLayer()->addChild(m_spAchivement);
  m_spAchivement->set_visible(false);
}

void GameApp::applyBadgeTxtData(const std::shared_ptr<veltmark::graphic::ITextField>& textField,
                                const nlohmann::json& record) {
  // A record without an alpha makes the text fully opaque.
  if (ViewPtr view = viewOf(textField)) view->set_alpha(number(record, "alpha", 1));
}

bool GameApp::toastsHeldBack() const {
  if (!screenManager) return false;
  // Looks through the whole stack, as a screen that holds the pop-ups back counts even when
  // another lies over it.
  for (const ScreenPtr& screen : screenManager->m_screensPool)
    if (screen && !screen->get_disposed() && screen->holdsBackToasts()) return true;
  return false;
}

void GameApp::updateAchivement(double dt) {
  // Goes through the phases of one badge: hidden, appearing, standing still for the wait time,
  // shrinking, hidden again. Visibility, frame, wait time and scale together are the state, so
  // each call picks up where the last one stopped.
  if (!m_spAchivement) return;
  if (toastsHeldBack()) {
    // A badge on show when such a screen opens is shown again, whole, once
    // it is closed.
    if (m_spAchivement->get_visible()) {
      // Put back at the front, so it comes before the badges that were already waiting. Hiding the
      // pop-up makes the next free call start it from the beginning.
      if (m_achivementOnShow) m_achivements.push_front(*m_achivementOnShow);
      for (const ViewPtr& anim : {m_anAchivementBack, m_anAchivementRedFill, m_anAchivementFire}) stop(anim);
      m_spAchivement->set_visible(false);
    }
    return;
  }
  if (!m_spAchivement->get_visible()) {
    if (m_achivements.empty()) return;
    m_waitTime = c_waitTime;
    const Achivement badge = m_achivements.front();
    m_achivements.pop_front();
    // Kept because the badge has left the queue and would be lost if a screen interrupts it.
    m_achivementOnShow = badge;
    gotoFrame(m_anAchivementBack, 1);
    play(m_anAchivementBack);
    gotoFrame(m_anIcon, badge.iconNum);
    // The frames of this animation are the different icons, so it must stand on the chosen one.
    stop(m_anIcon);
    m_anIcon->set_visible(false);
    if (m_txtAchivementDescription) m_txtAchivementDescription->set_text(badge.description);
    setVisible(viewOf(m_txtAchivementDescription), false);
    if (m_txtAchivementXP)
      m_txtAchivementXP->set_text(std::to_string(badge.xp) + " " + text::TextRes::instance().XP());
    setVisible(viewOf(m_txtAchivementXP), false);
    gotoFrame(m_anAchivementRedFill, 1);
    play(m_anAchivementRedFill);
    gotoFrame(m_anAchivementFire, 1);
    play(m_anAchivementFire);
    m_spAchivement->set_visible(true);
    // The previous badge ended by shrinking to nothing, so the size has to be restored.
    m_spAchivement->set_scaleX(1);
    m_spAchivement->set_scaleY(1);
    media::SoundConst::playBadgeUnlocked();
    return;
  }

  const int frame = currentFrame(m_anAchivementBack);
  const nlohmann::json& visibleFrame = member(*m_badgeParams, "visibleFrame");
  const nlohmann::json& alphas = member(*m_badgeParams, "alphas");
  if (visibleFrame.is_number()) {
    const double first = visibleFrame.get<double>();
    // At or after the frame, not exactly on it, since the animation may move on by more than one
    // frame between two calls.
    if (frame >= first && !m_anIcon->get_visible()) {
      m_anIcon->set_visible(true);
      setVisible(viewOf(m_txtAchivementUnlocked), true);
      setVisible(viewOf(m_txtAchivementDescription), true);
      setVisible(viewOf(m_txtAchivementXP), true);
    }
    // Index into the alphas, counted from the first visible frame: with first = 10, frame 12 uses
    // entry 2. Before frame 10 the index is negative and is skipped; past the end of the list the
    // texts keep their last alpha.
    const double k = std::trunc(frame - first);
    if (k >= 0 && alphas.is_array() && static_cast<double>(alphas.size()) > k) {
      const nlohmann::json& record = alphas[static_cast<std::size_t>(k)];
      applyBadgeTxtData(m_txtAchivementUnlocked, record);
      applyBadgeTxtData(m_txtAchivementDescription, record);
      applyBadgeTxtData(m_txtAchivementXP, record);
    }
  }

  const nlohmann::json& appearStop = member(*m_badgeParams, "appearStopFrame");
  if (appearStop.is_number() && frame == appearStop.get<double>() && m_waitTime > 0) {
    // Still untouched, so this is the first call of the pause and the animations are stopped once.
    // Standing still keeps the frame on this value, which is what lets the following calls come in
    // here and count down.
    if (m_waitTime == c_waitTime) {
      stop(m_anAchivementBack);
      stop(m_anAchivementRedFill);
      stop(m_anAchivementFire);
    }
    m_waitTime -= dt;
    // A wait of 2 with steps of 0.8 goes to 1.2, 0.4 and -0.4; the third call goes on to the
    // shrinking at once.
    if (m_waitTime > 0) return;
  }
  // Still appearing: the wait time is full until the stop frame is reached, so the shrinking
  // cannot begin early.
  if (m_waitTime > 0) return;

  // A fixed amount for each call, independent of dt. If c_scaleSub were 0.25, the scale would go
  // 0.75, 0.5, 0.25, 0 and the fourth call would hide the pop-up, leaving the next badge to the
  // call after it.
  const double scale = m_spAchivement->get_scaleX() - c_scaleSub;
  m_spAchivement->set_scaleX(scale);
  m_spAchivement->set_scaleY(m_spAchivement->get_scaleX());
  if (!(m_spAchivement->get_scaleX() > 0)) m_spAchivement->set_visible(false);
}

void GameApp::disposeBadgesMessageBlock() {
  if (m_spAchivement) m_spAchivement->dispose();
  // With this pointer null, updateAchivement and resize pass the pop-up by.
  m_spAchivement = nullptr;
}

}  // namespace app
