#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"

namespace platform::display {
class Event;
class Sprite;
class Stage;
}  // namespace platform::display

namespace render {
class KX5VisualManager;
}

namespace app {

// Hosts the frame loop for the whole run. Three enter-frame handlers take
// turns: onEnterFrame steps the visual manager behind the launch picture
// until the first atlases are loaded, onEnterFrameAppStart runs the new game
// application until its first screen is loaded, and onEnterFrameApp is the
// steady loop. The 1024 x 768 design area stays centred in the window.
class StartScreen {
 public:
  // The atlases of the system and mouse layers.
  static const std::vector<std::string> SYSTEM_ATLASES;
  // The atlases drawn without smoothing.
  static const std::vector<std::string> NO_SMOOTH_ATLASES;
  static constexpr const char* LAUNCH_PICTURE = "title_launch.png";
  // A frame never advances the game by more than this (seconds).
  static constexpr double MAX_DELTA_TIME = 0.1;

  // root: the document's container; width and height: the stage size;
  // screens: the front end's, for the game application.
  StartScreen(std::shared_ptr<platform::display::Sprite> root, double width, double height,
              GameApp::ScreenFactories screens);
  // Leaves the stage and ends the game application and the visual manager.
  ~StartScreen();
  StartScreen(const StartScreen&) = delete;
  StartScreen& operator=(const StartScreen&) = delete;

  // Re-lays the design area for a window of that size.
  void updateScreenSize(double width, double height);
  void createSystemScreenBlock(const std::shared_ptr<platform::display::Sprite>& root);
  void drawLuanchScreen();
  // The bar under the launch picture, filled to the share of the start-up's
  // loading done (0 to 1): the launch screen's sign that the game is loading.
  void drawLoadingBar(double done);
  // The share of the start-up's loading done: the system's atlases take the
  // first half, the first screen's the second.
  double loadingDone() const;
  void enableSystemScreen(bool enable);
  void createApp(const std::shared_ptr<platform::display::Sprite>& root);
  void startApp();
  void onEnterFrame(platform::display::Event& event);
  void onEnterFrameAppStart(platform::display::Event& event);
  void onEnterFrameApp(platform::display::Event& event);
  // Milliseconds since the previous call, in seconds, capped at MAX_DELTA_TIME.
  double calcDeltaTime();
  // Shows the system pointer or the game's cursor as the configuration says.
  static void UpdateMouseCursor(render::KX5VisualManager& vm);

  std::shared_ptr<platform::display::Sprite> root;
  std::shared_ptr<render::KX5VisualManager> m_visualManger;
  std::shared_ptr<platform::display::Sprite> systemScreen;
  std::shared_ptr<platform::display::Sprite> m_loadingBar;
  double previousTime = 0;
  bool m_prevStateSysMessage = false;
  GameApp::ScreenFactories m_screens;

  static inline std::shared_ptr<GameApp> m_gameApp;

 private:
  using Handler = void (StartScreen::*)(platform::display::Event&);
  // Exactly one frame handler listens at a time.
  void listenEnterFrame(Handler handler);
  void stopEnterFrame();
  platform::display::Stage* m_stage = nullptr;
  int m_enterFrameId = -1;
};

}  // namespace app
