#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameApp.h"
#include "platform/display/Sprite.h"

namespace platform::display {
class Event;
class Stage;
}  // namespace platform::display

namespace app {

class StartScreen;

// The document class: the root container of the game. It reads and applies
// the window configuration "/kx5-config.sav" of the per-user storage folder,
// lets the first frames pass, then loads the settings and creates the start
// screen, to which it forwards every window resize.
class Main : public platform::display::Sprite, public std::enable_shared_from_this<Main> {
 public:
  static constexpr const char* CONFIG_NAME = "/kx5-config.sav";
  // Enter-frame events that pass before the start screen is created.
  static constexpr int START_FRAMES = 15;
  // The Steam application id of the build.
  static constexpr std::uint32_t STEAM_APP_ID = 1405000;
  // The smallest size handed to the start screen.
  static constexpr int MIN_WIDTH = 1024;
  static constexpr int MIN_HEIGHT = 768;

  // The window configuration: system_cursor, width, height, full_screen, and
  // whatever else the file held (kept and written back).
  static nlohmann::json config;
  // True when the configuration file could not be read at start.
  static inline bool first_launch = false;

  static nlohmann::json defaultConfig();
  // A flag holds a true boolean or a number whose integer part is not 0.
  static bool isSet(const nlohmann::json& record, const char* key);
  // The integer part of the number under key, or fallback.
  static int sizeOf(const nlohmann::json& record, const char* key, int fallback);

  // Whether a window of that size fits the display: at least the design
  // size, at most the usable desktop (or the design size, when the desktop is
  // smaller: the stage then shrinks that window to fit the desktop and shows
  // the design area scaled down). Without a stage every size from the design
  // size up fits.
  static bool windowSizeFits(double width, double height);

  static void LoadConfig();
  static void UpdateResolution();
  static void SaveConfig();

  // screens: the front end's screens, handed on to the game application.
  explicit Main(GameApp::ScreenFactories screens);
  ~Main() override;
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  void onStartEnterFrame(platform::display::Event& event);
  void onRresize(platform::display::Event& event);

  std::unique_ptr<StartScreen> startScreen;
  std::int32_t startFrameCounter = START_FRAMES;
  GameApp::ScreenFactories screens;

 protected:
  // The stage the document lives on, asked before the document joins the
  // display list.
  virtual platform::display::Stage* get_stage() const;
  // The construction steps that need the stage; run by the most derived
  // constructor, once its stage query answers.
  void start();

 private:
  void removeStageListeners();
  platform::display::Stage* m_stage = nullptr;
  int m_enterFrameId = -1;
  int m_resizeId = -1;
};

// The document class the entry creates: its stage query answers the current
// stage even before it is on the display list.
class DocumentClass : public Main {
 public:
  explicit DocumentClass(GameApp::ScreenFactories screens);

 protected:
  platform::display::Stage* get_stage() const override;
};

}  // namespace app
