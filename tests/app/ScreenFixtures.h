/*
 * Gives the screen tests a screen that counts and logs what is done to it, and a visual manager
 * that has nothing to load. A test builds the manager's holder first and passes its vm to each
 * screen; the screens then append to one log vector owned by the test, so the order of entries
 * across screens shows the order in which they were called. The holder must outlive the use of its
 * vm, because its destructor disposes it.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/base/ScreenConstKX5.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"

namespace app::test {

// A screen that records its steps in a shared log.
class RecordingScreen : public GameScreen {
 public:
  RecordingScreen(std::shared_ptr<render::KX5VisualManager> vm, std::string name,
                  std::vector<std::string>* log, bool modal = true)
      : GameScreen(std::move(vm), {}, -1.0, std::nullopt, modal), name(std::move(name)), log(log) {}

  void initAfterLoading() override {
    ++inits;
    GameScreen::initAfterLoading();
  }
  void processScreen(double dt) override {
    ++steps;
    if (log) log->push_back(name);
    // Runs after the log entry and before the base step, so a hook that disposes this screen or
    // changes modalMode still leaves the step recorded.
    if (onStep) onStep();
    GameScreen::processScreen(dt);
  }
  void onPressEsc() override { ++escapes; }
  void onPressSpace() override { ++spaces; }
  void resize() override {
    if (log) log->push_back("resize " + name);
  }

  std::string name;
  std::vector<std::string>* log;
  std::function<void()> onStep;
  int inits = 0;
  int steps = 0;
  int escapes = 0;
  int spaces = 0;
};

// A visual manager with no atlases to load (idle from the start) over a
// plain root, with an asset folder holding an empty composition list.
class IdleVisualManager {
 public:
  explicit IdleVisualManager(
      std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>())
      : m_assets(prepare(m_folder)) {
    ScreenConstKX5::create(1024, 768);
    vm = veltmark::core::create<render::KX5VisualManager>(std::move(root), std::vector<std::string>{},
                                                          std::vector<std::string>{});
  }
  ~IdleVisualManager() {
    if (vm) vm->dispose();
  }
  IdleVisualManager(const IdleVisualManager&) = delete;
  IdleVisualManager& operator=(const IdleVisualManager&) = delete;

  std::shared_ptr<render::KX5VisualManager> vm;

 private:
  static const std::filesystem::path& prepare(const render::test::TempFolder& folder) {
    render::test::writeText(folder.path() / "CompositionRes.json", R"({"CompositionRes":[]})");
    return folder.path();
  }
  // Declared before m_assets because members are built in declaration order and prepare writes
  // into this folder; destruction runs in reverse, so the folder outlives m_assets.
  render::test::TempFolder m_folder;
  render::test::ScopedAssets m_assets;
};

}  // namespace app::test
