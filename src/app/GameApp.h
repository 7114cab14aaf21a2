#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameAppDef.h"
#include "app/PlayerNotices.h"
#include "veltmark/core/VltBaseObject.h"

namespace platform::display {
class Event;
class Stage;
}  // namespace platform::display

namespace veltmark::graphic {
class ITextField;
class VltViewObject;
}  // namespace veltmark::graphic

namespace badges {
class Badge;
}

namespace mission {
class MissionApp;
}

namespace progress {
class Profile;
struct DamagedSlot;
struct SaveResult;
}  // namespace progress

namespace mission {
class MissionApp;
class MissionStats;
}  // namespace mission

namespace app {

class GameScreen;
class ScreenManager;

// A screen that replaces the screens under it with the one pushed below it:
// it covers the old screen, disposes it, starts the new screen's loading and
// initialisation, uncovers it and then disposes itself.
class IScreenTransition {
 public:
  virtual ~IScreenTransition() = default;
  virtual void startTransition(std::shared_ptr<GameScreen> oldScreen,
                               std::shared_ptr<GameScreen> newScreen) = 0;
};

// The application controller: owns the screen stack, the system message
// window and the badge pop-up for the whole run, answers the screens' signals
// by putting screens on the stack or replacing the stack behind a fade, and
// hands the Escape and Space keys to the top screen.
class GameApp : public veltmark::core::VltBaseObject {
 public:
  using ScreenPtr = std::shared_ptr<GameScreen>;
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  // The platform back keys of the multimedia library's key mapping.
  static constexpr int KEY_BACK = 0x01000016;
  static constexpr int KEY_BACK_2 = 0x4000010E;

  // What the badge pop-up shows of one unlocked badge.
  struct Achivement {
    std::string id;
    std::string description;
    std::int32_t xp = 0;
    // The badge's 1-based position in the badge list (its icon frame).
    std::int32_t iconNum = -1;
  };

  // The front end's screens, given by the program at construction: each
  // builds its screen and connects the screen's signals to this
  // application's handlers. Every one must be set (the constructor checks);
  // one that answers null opens nothing.
  struct ScreenFactories {
    // The fade-through-black screen of changeScreen; the result must also be
    // an IScreenTransition. A null one: the replacement happens at once.
    std::function<ScreenPtr(const std::shared_ptr<render::KX5VisualManager>&)> transition;
    std::function<ScreenPtr(GameApp& app, bool skipIntro)> title;
    std::function<ScreenPtr(GameApp& app)> map;
    std::function<ScreenPtr(GameApp& app)> nightLevelMessage;
    std::function<ScreenPtr(GameApp& app)> settings;
    std::function<ScreenPtr(GameApp& app)> skills;
    std::function<ScreenPtr(GameApp& app)> badges;

    // The mission's screens. mission gets the 0-based level index.
    std::function<ScreenPtr(GameApp& app, std::int32_t levelIndex)> mission;
    std::function<ScreenPtr(GameApp& app, mission::MissionStats* stats)> statistic;
    // The options window; over a running mission it is its pause menu.
    std::function<ScreenPtr(GameApp& app, std::shared_ptr<mission::MissionApp> missionApp)> missionMenu;
    // The advert wait screen for a placement; its end goes to onFinish.
    std::function<ScreenPtr(GameApp& app, const std::string& adid,
                            std::function<void(std::string, std::any)> onFinish)>
        video;
    // The power-up dealer over a mission and the announcement of a bought
    // power-up.
    std::function<ScreenPtr(GameApp& app, std::shared_ptr<mission::MissionApp> missionApp)> inAppPurchase;
    std::function<ScreenPtr(GameApp& app, const std::string& powerUp)> inAppMessage;
    // The advert offers: keep the last gem; extra experience (xp).
    std::function<ScreenPtr(GameApp& app)> safeLastGemMessage;
    std::function<ScreenPtr(GameApp& app, std::int32_t xp)> extraXPMessage;
    // The question whether to end the game; its answer goes to onQuitGameYesNo.
    std::function<ScreenPtr(GameApp& app)> quitGameMessage;
    // The encyclopedia: in full over the map or the mission (an entry's
    // subtype name or none), or one entry code's window (full false). Its
    // close reaches onScreenGrimoraliaOk with the code it was opened on, its
    // stepping aside unread onScreenGrimoraliaSteppedAside.
    std::function<ScreenPtr(GameApp& app, std::optional<std::string> code, bool full)> grimoralia;
    // The message that the player has been given skulls.
    std::function<ScreenPtr(GameApp& app)> skullGiftMessage;
    // The message that a save of the player's profiles failed.
    std::function<ScreenPtr(GameApp& app, const progress::SaveResult& failure)> saveFailedMessage;
    // A message of the player's notices (PlayerNotices).
    std::function<ScreenPtr(GameApp& app, const PlayerNotice& notice)> noticeMessage;
    // The message that a level's files do not load (the loader's text).
    std::function<ScreenPtr(GameApp& app, const std::string& failure)> loadFailedMessage;
  };

  // Throws std::invalid_argument naming a factory that is not set.
  GameApp(std::shared_ptr<GameAppDef> def, ScreenFactories screens);
  ~GameApp() override;

  // Replaces the whole stack with screen behind a fade to black. Asked
  // while a fade runs, the newest request waits and gets its own fade when
  // the running one has ended.
  void changeScreen(const ScreenPtr& screen);
  // Puts screen on top (under a running transition) and starts its loading.
  void addScreen(const ScreenPtr& screen);
  void onTransitionDisposed(veltmark::core::VltDisposableObject* transition);
  void onScreenRemoved(veltmark::core::VltDisposableObject* screen);
  void onKeyUp(platform::display::Event& event);
  void onKeyDown(platform::display::Event& event);
  void resize();

  void createStateBlock();
  void processStateBlock(double dt);
  void disposeStateBlock();

  // System message window.
  void createSystemMessageBlock();
  void showSystemMessage(const std::string& text, double seconds);
  // Shows or hides the window for this frame; answers whether it is visible.
  bool processSystemMessageBlock(double dt);
  void disposeSystemMessageBlock();

  // Badge pop-up.
  void initAchivement();
  void createBadgesMessageBlock() { initAchivement(); }
  void updateAchivement(double dt);
  // Whether a screen on the stack keeps the toasts off (the pause menu).
  bool toastsHeldBack() const;
  void processBadgesMessageBlock(double dt) { updateAchivement(dt); }
  void applyBadgeTxtData(const std::shared_ptr<veltmark::graphic::ITextField>& textField,
                         const nlohmann::json& record);
  void disposeBadgesMessageBlock();
  // Listener of the current profile's badge unlocks: pays the badge's
  // experience prize, reports the achievement, saves the profile and queues
  // the badge for the pop-up, in unlock order.
  void onBadgeUnlocked(std::shared_ptr<badges::Badge> badge, std::string id);

  // Makes newProfile the current one: the previous profile stops being
  // listened to and is disposed, and the badge unlocks of the new one reach
  // onBadgeUnlocked. The title screen's start of a slot.
  void switchProfile(const std::shared_ptr<progress::Profile>& newProfile);

  // Screen factories (through m_screens) and the screens' handlers.
  ScreenPtr createScreenTitle(bool skipIntro);
  ScreenPtr createScreenMap();
  // A chosen slot: the profile becomes the current one, its tutorials are
  // registered and the campaign map replaces the title.
  void onScreenTitleStart(std::shared_ptr<progress::Profile> newProfile);
  // The title screen's QUIT: asks first, ends the game on a yes.
  void onScreenTitleQuit();
  void onQuitGameYesNo(std::int32_t button, std::any value);
  void onScreenSettingsMenu();
  void onScreenMapQuit();
  void onScreenMapScreenMission(std::int32_t level, std::string mode);
  void onScreenMapScreenSkills();
  void onScreenMapScreenBadges();
  void onScreenMapScreenGrimoralia();
  void onShowNightLevelMessage();

  // The overlays: the options window (pause menu), the settings window, the
  // skills and the badges screens, each put on top of the current screen.
  // The gameplay sounds stay locked while the options window is open.
  ScreenPtr createScreenSettings();
  ScreenPtr createScreenSkills();
  ScreenPtr createScreenBadges();
  void onScreenMissionMenuResume(GameScreen* menu);
  void onScreenMissionQuitGame();
  void onScreenSettings();
  void onScreenSettingsOk(GameScreen* screen);
  void onScreenSettingsQuit(GameScreen* screen);
  void onScreenSkillsOk(GameScreen* screen);
  void onScreenBadgesOk(GameScreen* screen);

  // ---- The mission and what follows it ---------------------------------
  // Records the level (1 to 24) and mode in the profile, stops the music
  // and makes the mission screen for level - 1.
  ScreenPtr createScreenMission(std::int32_t level, const std::string& mode);
  ScreenPtr createScreenStatistic(mission::MissionStats* stats);
  ScreenPtr createScreenMissionMenu(std::shared_ptr<mission::MissionApp> missionApp);
  void onScreenMissionQuit(mission::MissionStats* stats);
  void onScreenMissionMenu(std::shared_ptr<mission::MissionApp> missionApp);
  // The level does not load: its message, then the program ends with code 1.
  void onScreenMissionLoadFailed(std::string failure);
  void onScreenMissionMenuRestart(GameScreen* menu);
  void onScreenMissionMenuQuit(GameScreen* menu);
  // Disposes the results, then the map (or first an advert video).
  void onScreenStatisticOk(GameScreen* screen);
  // The encyclopedia over a mission or its results.
  void onScreenMissionGrimoralia(std::string code, bool full);
  // The same, answering the screen put up (null when none was).
  ScreenPtr openScreenGrimoralia(std::string code, bool full);
  // The encyclopedia screen, connected to onScreenGrimoraliaOk; the
  // gameplay sounds stay locked until it closes.
  ScreenPtr createScreenGrimoralia(std::optional<std::string> code, bool full = true);
  // Closes the encyclopedia and unlocks the gameplay sounds. Closing the
  // in-mission window of SKULL_GIFT_CODE gives the player SKULL_GIFT skulls
  // and tells so, every time.
  void onScreenGrimoraliaOk(GameScreen* screen, std::optional<std::string> code);
  // Takes away an encyclopedia window that stepped aside unread for a press
  // meant for the screen below: unlike a close, the pointer is not reset, as
  // that press is still on its way there.
  void onScreenGrimoraliaSteppedAside(GameScreen* screen);
  // The power-up dealer over a mission.
  void onScreenMissionInApp(std::shared_ptr<mission::MissionApp> missionApp);
  void onVideoFinish(std::string event, std::any value);
  void onRestartVideoFinish(std::string event, std::any value);
  void onQuitVideoFinish(std::string event, std::any value);
  // Whether a video-finish handler acted in this step already; marks it.
  bool videoFinishHandled();

  ScreenPtr createScreenInAppPurchase(std::shared_ptr<mission::MissionApp> missionApp);
  ScreenPtr createScreenInAppMessage(const std::string& powerUp);
  // Disposes the dealer; after a purchase the announcement follows.
  void onScreenInAppPurchaseQuit(GameScreen* screen, std::optional<std::string> powerUp);
  void onScreenInAppMessageOk(GameScreen* screen);

  // An enemy is about to carry the running mission's last gem away. The
  // offer of a video to keep it comes once per mission and only when an
  // advert can be shown; otherwise the thief escapes at once.
  void onUnitStealLastGem(std::function<void()> returnGems, std::function<void()> letEscape);
  void onSafeButtonYesNo(std::int32_t button, std::any value);
  void onSaveVideoFinish(std::string event, std::any value);
  // The extra-experience offer's answer (no flow opens that offer).
  void onButtonYesNo(std::int32_t button, std::any value);
  void onXPVideoFinish(std::string event, std::any value);

  static constexpr const char* SKULL_GIFT_CODE = "aa13";
  static constexpr std::int32_t SKULL_GIFT = 100;
  // True while the encyclopedia is open over a mission or its results.
  bool m_inGameGrimoralia = false;
  // A failed save waiting to be shown: once no screen change runs, so that
  // the change does not take the message away with the old screen.
  std::shared_ptr<progress::SaveResult> m_saveFailure;
  // The message shown for the last one; another failure while it is open
  // adds no second message.
  std::weak_ptr<GameScreen> m_saveFailedScreen;
  // True from the making of a mission screen until its battle ends (its
  // results are shown, or the player leaves for the map): a failed save
  // waits until then rather than stopping the battle.
  bool m_battleOn = false;
  void onSaveFailed(const progress::SaveResult& failure);
  void showSaveFailure();
  // The player's next notice, under the same conditions as a failed save,
  // once the message of the last one and of a failed save are closed.
  std::weak_ptr<GameScreen> m_noticeScreen;
  void showNotice();
  // A damaged profile slot found by a load, posted as a notice.
  static void onProfileDamaged(const progress::DamagedSlot& damage);

  // The last-gem offer was made in this mission.
  bool m_lastGemOffered = false;
  std::function<void()> m_lastGemReturn;
  std::function<void()> m_lastGemEscape;
  // The advert video over the mission, disposed when it has finished.
  ScreenPtr m_videoOverMission;

  // The application time at which a video finish last acted.
  double last_time_onVideoFinish = -1;
  // Videos shown on restart or quit; one is offered only while it is even.
  // Static by design: one count for the process, whichever application.
  static inline std::int32_t restartAdCounter = 0;
  // The level number of the results on screen.
  std::int32_t m_statisticLevelNum = 0;

  std::shared_ptr<GameAppDef> m_def;
  // Every factory set, or std::invalid_argument naming the first missing.
  static ScreenFactories checkedScreens(ScreenFactories screens);
  ScreenFactories m_screens;
  bool updateFullScreen = false;
  std::shared_ptr<ScreenManager> screenManager;
  bool transitionOn = false;

  ViewPtr systemWnd;
  std::shared_ptr<veltmark::graphic::ITextField> systemWndText;
  double systemMessageTime = -1;

  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_badgeParams;
  ViewPtr m_spAchivement;
  std::pair<double, double> m_spAchivement_SavedPoint{0, 0};
  ViewPtr m_anAchivementBack;
  ViewPtr m_anAchivementRedFill;
  ViewPtr m_anAchivementFire;
  ViewPtr m_anIcon;
  std::shared_ptr<veltmark::graphic::ITextField> m_txtAchivementUnlocked;
  std::shared_ptr<veltmark::graphic::ITextField> m_txtAchivementDescription;
  std::shared_ptr<veltmark::graphic::ITextField> m_txtAchivementXP;
  // Waiting to be shown, first in first out.
  std::deque<Achivement> m_achivements;
  // The badge the pop-up shows or last showed.
  std::optional<Achivement> m_achivementOnShow;
  double c_waitTime = 1.0;
  double m_waitTime = 0;
  double c_scaleSub = 0.1;

  // A screen change asked for while a fade ran.
  ScreenPtr m_pendingScreen;

  // The current player profile: null until a slot is started.
  std::shared_ptr<progress::Profile> profile;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  std::shared_ptr<veltmark::graphic::ITextField> createTextField(const nlohmann::json& element,
                                                                 const std::string& text);
  void removeStageListeners();
  void releaseProfile();
  // addScreen of a screen its factory made; nothing when there is none.
  void addOverlay(const ScreenPtr& screen);
  platform::display::Stage* m_stage = nullptr;
  std::vector<std::pair<int, int>> m_stageListeners;
};

}  // namespace app
