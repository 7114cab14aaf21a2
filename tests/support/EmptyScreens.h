#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameAppDef.h"
#include "app/GameScreen.h"
#include "veltmark/core/VltDisposableObject.h"

namespace test_support {

// The screens of an application without a front end: the title is an empty
// screen, every other screen opens nothing and a change of screens happens
// at once.
inline app::GameApp::ScreenFactories emptyScreens() {
  const auto none = [](auto&&...) -> app::GameApp::ScreenPtr { return nullptr; };
  app::GameApp::ScreenFactories screens{none, none, none, none, none, none, none, none, none, none, none,
                                        none, none, none, none, none, none, none, none, none, none};
  screens.title = [](app::GameApp& game, bool) -> app::GameApp::ScreenPtr {
    return veltmark::core::create<app::GameScreen>(game.m_def->vManager, std::vector<std::string>{});
  };
  return screens;
}

}  // namespace test_support
