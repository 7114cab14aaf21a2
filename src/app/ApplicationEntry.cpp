#include "app/ApplicationEntry.h"

#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/DefaultAssetLibrary.h"
#include "app/Main.h"
#include "app/StartScreen.h"
#include "platform/ExitHook.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/display/Assets.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace app {

namespace {

struct State {
  std::unique_ptr<platform::display::Stage> stage;
  std::shared_ptr<Main> document;
  int frameListener = -1;
  long frames = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

platform::display::Stage& ApplicationEntry::main(const Options& options) {
  State& s = state();
  if (s.stage) throw std::logic_error("ApplicationEntry::main: the game is running already");

  platform::display::StageOptions window;
  window.width = WIDTH;
  window.height = HEIGHT;
  window.frameRate = FRAME_RATE;
  window.background = 0x000000;
  window.title = TITLE;
  if (!options.folder.empty()) window.iconFile = (options.folder / WINDOW_ICON).string();
  window.desktopName = PACKAGE;
  window.fullScreen = true;
  window.resizable = false;
  window.vsync = true;
  window.headless = options.headless;
  // Larger windows show the design area scaled up to fill their height or
  // width, smaller ones (a screen below 1024 x 768) scaled down, so that every
  // button stays in view; the stage is the window's size over that scale.
  window.designWidth = WIDTH;
  window.designHeight = HEIGHT;
  window.minimumScale = MIN_SCALE;
  window.desktopWidth = options.desktopWidth;
  window.desktopHeight = options.desktopHeight;
  if (options.headless) platform::Audio::setBackend(std::make_shared<platform::FakeAudioBackend>());
  s.stage = platform::display::Stage::create(window);

  // Relative asset paths resolve against the program's folder; a failure
  // leaves the working directory as it was.
  if (!options.folder.empty()) {
    std::error_code ignored;
    std::filesystem::current_path(options.folder, ignored);
  }
  if (!platform::display::Assets::getLibrary(platform::display::Assets::DEFAULT_LIBRARY)) {
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                               std::make_shared<DefaultAssetLibrary>());
  }

  s.document = std::make_shared<DocumentClass>(options.screens);
  s.stage->root()->addChild(s.document);

  s.frames = 0;
  if (options.frames > 0) {
    const long limit = options.frames;
    s.frameListener = s.stage->addEventListener(platform::display::EventType::ENTER_FRAME,
                                                [limit](platform::display::Event&) {
                                                  if (++state().frames == limit) platform::exitProcess(0);
                                                });
  }
  return *s.stage;
}

int ApplicationEntry::run() {
  State& s = state();
  if (!s.stage) return 1;
  std::optional<int> code;
  // Ending the process is a request to leave the frame loop; the caller then
  // shuts the game down in order, which is where a quit saves what it saves.
  platform::ExitHook previous = platform::setExitHook([&code](int requested) {
    code = requested;
    if (state().stage) state().stage->close();
  });
  if (s.stage->headless()) {
    while (!code && !s.stage->quitRequested()) s.stage->step();
  } else {
    s.stage->run();
  }
  platform::setExitHook(previous);
  return code.value_or(0);
}

void ApplicationEntry::shutdown() {
  State& s = state();
  if (s.stage && s.frameListener >= 0)
    s.stage->removeEventListener(platform::display::EventType::ENTER_FRAME, s.frameListener);
  s.frameListener = -1;
  if (s.document) {
    // The start screen holds the document as its root: ending it first
    // breaks that cycle.
    s.document->startScreen.reset();
    if (s.stage) s.stage->root()->removeChild(s.document.get());
    s.document.reset();
  }
  platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  s.stage.reset();
}

platform::display::Stage* ApplicationEntry::stage() { return state().stage.get(); }

std::shared_ptr<Main> ApplicationEntry::document() { return state().document; }

}  // namespace app
