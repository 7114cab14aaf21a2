#pragma once

#include "app/GameApp.h"

namespace gui {

// The game application's front-end screens: the fade through black of its
// screen changes and the factories of the title, the campaign map, the
// night-level message, the options window (pause menu), the settings
// window, the skills and badges screens, the mission and its results, the
// power-up dealer, the encyclopedia and the messages, each connected to the
// application's handlers; the program hands them to the application.
// install gives the mission its HUD and the tutorial its steps, once at
// start; tests install and uninstall.
class ScreenFlow {
 public:
  ScreenFlow() = delete;
  static app::GameApp::ScreenFactories screens();
  static void install();
  // The game installs once for its run; tests uninstall to start each case clean.
  static void uninstall();
};

}  // namespace gui
