#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScreen.h"
#include "gui/Letter.h"
#include "gui/Window.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}
namespace progress {
class Profile;
}
namespace metagame {
class MissionRestrictions;
}
namespace mission {
class MissionApp;
class MissionStats;
}  // namespace mission
namespace hud {
class MissionControl;
}
namespace veltmark::tdengine {
class Item;
class Tower;
}  // namespace veltmark::tdengine
namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui {

class ScreenGrimoralia;

// The screen on which a campaign level is played: it builds the mission
// from the profile, owns and steps its controller under the HUD's layer and
// the column of encyclopedia letters, relays the mission's requests (pause
// menu, power-up dealer, encyclopedia), tells the tutorial what happens and,
// once the mission is over, stores the result, saves the profile and hands
// the statistics on.
class ScreenMission : public app::GameScreen {
 public:
  using MissionAppPtr = std::shared_ptr<mission::MissionApp>;
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  // Trace line of a level whose files do not build, before the program ends.
  static constexpr const char* TRACE_LOAD_FAILED = "ScreenMission: the mission does not load: ";

  ScreenMission(std::shared_ptr<render::IVisualManager> visualManager,
                std::shared_ptr<app::IDeviceControl> device, std::int32_t level,
                std::shared_ptr<progress::Profile> profile);

  // The atlases the screen asks for a level (0-based).
  static std::vector<std::string> atlasNames(std::int32_t level);
  static std::optional<std::string> getBgAtlasName(std::int32_t level);
  static std::optional<std::string> getWaterAtlasName(std::int32_t level);
  static std::optional<std::string> getUplandAltasName(std::int32_t level);
  static std::optional<std::string> appendAtlasIndex(const std::string& name, std::int32_t level);

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void addAllLayersAtDisplay() override;
  bool processCommand(const std::string& command, const std::string& param) override;
  void onPressEsc() override;
  void resize() override;

  void initMission();

  // Mission and restriction listeners.
  void onUpdateRestrictions(std::int32_t missionIndex, std::int32_t waveIndex);
  void onShowLetter(std::int32_t missionNum, double waveNum, std::string code);
  void onShowWindow(std::int32_t missionNum, double waveNum, std::string code);
  void onMissionOver(mission::MissionStats* stats);
  void onMissionMenu();
  void onMissionGrimoralia(std::string code, bool full);
  void onPowerUpMenu();
  void onItemCreated(veltmark::tdengine::Item* item);
  void onPickUpGem();
  void onAttackStarted(int waveIndex, bool bossWave);
  void onCreateTower(veltmark::tdengine::Tower* tower, std::int32_t count);
  void onRightPanelChangeState(std::string state);

  // Letters and windows.
  void showLetter(const std::string& code, std::int32_t missionNum = -1, double waveNum = -1);
  void showWindow(const std::string& code, std::int32_t missionNum = -1, double waveNum = -1);
  void updateLetters(double dt);
  // While an open tile window's icons reach into the letters' column the
  // letters step aside (hidden, taking no click) and come back once it
  // closes: a click on an icon is meant for the window.
  void stepLettersAside();
  void updateWindows(double dt);
  // The encyclopedia screen put up for a signalGrimoralia of this screen
  // (null: none). One the level opened by itself steps aside for a press
  // that lands while it is still opening, and its page is asked for again.
  void onPageOpened(const std::shared_ptr<app::GameScreen>& screen);
  // Whether the pointer is over the letters' column or near it: the player
  // may be aiming at one of them, and none moves up under the aim.
  bool pointerNearLetters() const;
  void onLetterPush(veltmark::graphic::VltViewObject* view, double x, double y, int button);
  void onLetterClick(veltmark::graphic::VltViewObject* view, double x, double y, int button);
  void LetterTapOff(veltmark::graphic::VltViewObject* view, double x, double y);

  // The HUD root when it is the real one; null with the controller's stand-in.
  hud::MissionControl* missionControl() const;

  MissionAppPtr missionApp;
  std::int32_t m_level = 0;
  std::shared_ptr<progress::Profile> ref_profile;
  std::shared_ptr<metagame::MissionRestrictions> m_missionRestrictions;
  veltmark::signal::VltSignal1<mission::MissionStats*> signalQuit;
  veltmark::signal::VltSignal1<MissionAppPtr> signalMenu;
  veltmark::signal::VltSignal1<MissionAppPtr> signalPowerUpMenu;
  veltmark::signal::VltSignal2<std::string, bool> signalGrimoralia;
  // The level's files do not load; the loader's message. Without a listener
  // the program ends at once with code 1.
  veltmark::signal::VltSignal1<std::string> signalLoadFailed;
  std::shared_ptr<render::RenderLayerNME> renderLayerHud;
  std::shared_ptr<render::RenderLayerNME> renderLayer2;
  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_spLetters;
  std::vector<std::shared_ptr<Letter>> m_letters;
  double c_letterStartY = 0;
  double c_letterIndentY = 100;
  double c_letterBeginX = -10;
  // How far around the letters the pointer holds them in place.
  static constexpr double LETTER_HOLD_MARGIN = 40;
  std::vector<Window> m_windows;
  double pltrX = -1;
  double pltrY = -1;
  std::optional<std::string> m_letterCode;
  bool m_grandSpell = false;
  std::int32_t m_letterPanning = -1;
  double m_panLastSpeedX = 0;
  std::optional<std::pair<double, double>> m_prevPos;
  bool fireballAvailable = false;
  bool terrorAvailable = false;
  // Whether the HUD's skip flag was still set when the last frame ended.
  bool m_skipLeftOver = false;
  // A tile window was open at the end of the last frame (the tutorial hears of each change).
  bool m_tileWindowOpen = false;
  // A page waits for the pointer to rest this long after a press, a release
  // or a drag: clicks in a row are one action, and the next one is often on
  // its way when the last lands.
  static constexpr double PAGE_QUIET_TIME = 0.8;
  // How long the pointer has rested (no button held, no press, release or
  // drag in a step); a mission starts rested.
  double m_pointerQuiet = PAGE_QUIET_TIME;
  // The page this screen is opening by itself, during its signalGrimoralia.
  std::optional<Window> m_pageOpening;
  // A page the level opened by itself and its window, until the window is
  // read or steps aside.
  std::optional<std::pair<Window, std::shared_ptr<ScreenGrimoralia>>> m_pageShown;

 protected:
  void customDispose() override;

 private:
  void setSkipDeviceProces(bool flag);
  void resetHud();
  std::shared_ptr<Letter> letterOf(const veltmark::graphic::VltViewObject* view) const;
  void processLetterDrag();
  // A page the level opened by itself that stepped aside is asked for again.
  void takeBackPage();
  // Counts the pointer's rest in this step.
  void notePointer(double dt);
  // No click under way (button held or just used, letter dragged) and no
  // tile window open.
  bool readyForPage() const;
};

}  // namespace gui
