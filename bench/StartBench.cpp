// Start-up figures.
// - BM_DecodePage_*: one atlas page (the largest the start list loads)
//   decoded with libpng straight into the picture's pixels, and with
//   SDL_image into a surface that is then converted into them.
// - BM_StartSequence: the manifest, the asset library and the start list's
//   atlases through the real loader (pages decoded on the pool straight into
//   the headless renderer's textures, handed over in list order), from
//   nothing to an idle atlas manager. Run it under `taskset -c 0-7` and
//   `taskset -c 0,1`.
// - BM_GamePeakMemory_*: the real game, `ashen_td2 --headless --frames 120`
//   and the same in a window on a private Xvfb, with its peak resident memory
//   (the child's ru_maxrss), the decoded size of the atlas pages it loaded
//   (from the "imageDataName" lines of the trace log in its own user folder)
//   and the difference; the budget is the pages plus 60 MB. A run whose log
//   names no page is an error, not a figure. Xvfb offers no direct rendering, so the game draws
//   there with SDL's software renderer, as on any display without a GPU
//   driver; with SDL_RENDER_DRIVER=opengl it runs on llvmpipe instead.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "app/StartScreen.h"
#include "app/base/ScreenConstKX5.h"
#include "main/GamePages.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureBatchLoader.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"

namespace {

namespace fs = std::filesystem;
using platform::display::BitmapData;

const fs::path ART_DIR = VELTMARK_ART_DIR;
const fs::path GAME = VELTMARK_GAME;
constexpr double MB = 1024.0 * 1024.0;

// The start list's page with the most pixels.
fs::path largestStartPage() {
  fs::path best;
  std::int64_t bestPixels = -1;
  for (const std::string& name : app::StartScreen::SYSTEM_ATLASES) {
    const fs::path file = ART_DIR / "imgIPadRetina" / (name + ".png");
    const auto [w, h] = game_pages::pngSize(file);
    if (static_cast<std::int64_t>(w) * h > bestPixels) {
      bestPixels = static_cast<std::int64_t>(w) * h;
      best = file;
    }
  }
  return best;
}

void decodePage(benchmark::State& state, std::shared_ptr<BitmapData> (*load)(const std::string&)) {
  const fs::path page = largestStartPage();
  std::shared_ptr<BitmapData> picture;
  for (auto _ : state) {
    picture = load(page.string());
    if (!picture) {
      state.SkipWithError(("cannot decode " + page.string()).c_str());
      return;
    }
    benchmark::DoNotOptimize(picture->pixels().data());
    picture.reset();
  }
  const auto [w, h] = game_pages::pngSize(page);
  state.counters["MPixel/s"] =
      benchmark::Counter(static_cast<double>(w) * h * static_cast<double>(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate);
  state.SetLabel(page.filename().string() + " " + std::to_string(w) + "x" + std::to_string(h));
}

void BM_DecodePage_Libpng(benchmark::State& state) { decodePage(state, &BitmapData::loadFile); }
void BM_DecodePage_SdlImage(benchmark::State& state) { decodePage(state, &BitmapData::loadFileSdlImage); }
BENCHMARK(BM_DecodePage_Libpng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePage_SdlImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartSequence(benchmark::State& state) {
  std::error_code error;
  const fs::path previous = fs::current_path(error);
  fs::current_path(ART_DIR, error);
  // The atlases' traces are not part of the figure.
  const platform::TraceSink sink = platform::setTraceSink([](std::string_view) {});
  double decodedBytes = 0;
  int atlases = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    platform::display::StageOptions options;
    options.headless = true;
    auto stage = platform::display::Stage::create(options);
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                               std::make_shared<app::DefaultAssetLibrary>("manifest", false));
    app::ScreenConstKX5::create(1024, 768);
    auto manager = veltmark::core::create<render::KX5VisualManager>(
        stage->root(), app::StartScreen::SYSTEM_ATLASES, app::StartScreen::NO_SMOOTH_ATLASES);
    while (!manager->isActive()) {
      try {
        manager->processAtlasManagerBlock();
      } catch (const std::exception&) {
        // A missing atlas fails its own stage only.
      }
    }
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    decodedBytes = 0;
    atlases = 0;
    for (const std::string& name : app::StartScreen::SYSTEM_ATLASES) {
      const auto atlas = manager->getAtlasData(name);
      if (!atlas || !atlas->isLoaded()) continue;
      ++atlases;
      decodedBytes += 4.0 * atlas->tileSheetBitmapData->width() * atlas->tileSheetBitmapData->height();
    }
    manager->dispose();
    manager.reset();
    platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
    stage.reset();
  }
  platform::setTraceSink(sink);
  fs::current_path(previous, error);
  state.counters["atlases"] = atlases;
  state.counters["decoded_MB"] = decodedBytes / MB;
  state.counters["threads"] = platform::display::PictureBatchLoader::defaultThreads();
}
BENCHMARK(BM_StartSequence)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

struct ChildRun {
  int status = -1;
  long maxRssKb = 0;
  double seconds = 0;
  std::string errors;
  std::string traces;
};

// Runs the game in its folder with extra environment settings ("NAME=value",
// or "NAME" alone to remove it), on a user folder of its own (so that a game
// the user runs meanwhile neither holds its lock nor shares its log), its
// standard error and trace log kept.
ChildRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  ChildRun run;
  const std::string tag = "veltmark_bench_game_" + std::to_string(getpid());
  const fs::path errors = fs::temp_directory_path() / (tag + ".err");
  const fs::path user = fs::temp_directory_path() / (tag + "_user");
  fs::remove_all(user);
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("VELTMARK_USER_DIR", user.c_str(), 1);
    for (const std::string& setting : environment) {
      const auto equals = setting.find('=');
      if (equals == std::string::npos) {
        unsetenv(setting.c_str());
      } else {
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
      }
    }
    if (chdir(GAME.parent_path().c_str()) != 0) _exit(126);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_WRONLY);
    if (err >= 0) dup2(err, 2);
    if (null >= 0) dup2(null, 1);
    std::vector<char*> argv;
    std::string program = GAME.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (pid < 0) return run;
  struct rusage usage {};
  wait4(pid, &run.status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.maxRssKb = usage.ru_maxrss;
  std::ifstream in(errors);
  run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  run.traces = game_pages::traceLog(user);
  fs::remove(errors);
  fs::remove_all(user);
  return run;
}

void reportGame(benchmark::State& state, const ChildRun& run) {
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
    state.SkipWithError(("the game ended with status " + std::to_string(run.status)).c_str());
    return;
  }
  const std::set<std::string> loaded = game_pages::loadedPages(run.traces);
  const double pages = game_pages::decodedBytes(loaded, GAME.parent_path());
  if (pages <= 0) {
    state.SkipWithError("the game's trace log names no atlas page it loaded: nothing to measure against");
    return;
  }
  const double peak = run.maxRssKb * 1024.0;
  state.counters["peak_MB"] = peak / MB;
  state.counters["pages_MB"] = pages / MB;
  state.counters["over_pages_MB"] = (peak - pages) / MB;
  state.counters["pages"] = static_cast<double>(loaded.size());
  state.counters["within_budget"] = peak <= pages + 60 * MB ? 1 : 0;
  state.counters["seconds"] = run.seconds;
}

void BM_GamePeakMemory_Headless(benchmark::State& state) {
  ChildRun run;
  for (auto _ : state) run = runGame({"--headless", "--frames", "120"}, {"SDL_AUDIODRIVER=dummy"});
  reportGame(state, run);
}
BENCHMARK(BM_GamePeakMemory_Headless)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GamePeakMemory_Xvfb(benchmark::State& state) {
  // A private display, ended here by its own process id; its number may be
  // given (VELTMARK_BENCH_DISPLAY=63) where several runs share the machine.
  const char* given = std::getenv("VELTMARK_BENCH_DISPLAY");
  const int display =
      given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 90 + static_cast<int>(getpid() % 100);
  const std::string name = ":" + std::to_string(display);
  const pid_t xvfb = fork();
  if (xvfb == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ChildRun run;
  const bool started = fs::exists(socket);
  if (started) {
    for (auto _ : state)
      run = runGame({"--frames", "120"}, {"DISPLAY=" + name, "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
  } else {
    for (auto _ : state) {
    }
    state.SkipWithError("Xvfb did not start");
  }
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  if (started) reportGame(state, run);
}
BENCHMARK(BM_GamePeakMemory_Xvfb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
