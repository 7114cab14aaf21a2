// Ashen TD2: the game. Its options are those of USAGE below.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/base/GlobalText.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramFolder.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/audio/Audio.h"
#include "platform/display/Stage.h"
#include "text/FormatStr.h"

namespace {

constexpr const char* USAGE =
    "Usage: ashen-td2 [OPTION]...\n"
    "Ashen TD2, a tower-defence game.\n"
    "\n"
    "  --headless                no window (SDL's offscreen driver, silent sound)\n"
    "  --frames N                end with exit code 0 after N frames\n"
    "  --data DIR                the folder of the game's data, when it is neither\n"
    "                            installed beside the program (../share/ashen-td2)\n"
    "                            nor in the build folder; it wins over ASHEN_TD2_DATA\n"
    "  --analytics-endpoint URL  send the usage events there (off by default)\n"
    "  --verbose                 the trace lines on the terminal too, not only in\n"
    "                            trace.log in the per-user folder\n"
    "  --help                    this text\n"
    "\n"
    "Environment: ASHEN_TD2_DATA, the data folder when --data names none that\n"
    "holds it; VELTMARK_USER_DIR, the per-user folder of saves, settings and the\n"
    "log (else $XDG_DATA_HOME/veltmark/Ashen TD2 or ~/.local/share/veltmark/Ashen TD2).\n";

// The data folder: installed beside the program, else the build folder the
// program was built in, else the player's choice.
platform::DataFolderSearch searchDataFolder(const char* option) {
  platform::DataFolderPlaces places;
  places.programFolder = platform::programFolder();
  places.installedRelative = VELTMARK_INSTALLED_DATA;
  places.buildFolder = VELTMARK_BUILD_DATA;
  if (option != nullptr) places.option = option;
  if (const char* variable = std::getenv(platform::DATA_FOLDER_VARIABLE)) places.environment = variable;
  return platform::findDataFolder(places);
}

std::string formatWithGlobalText(const std::string& t, const text::FormatValue& a, const text::FormatValue& b,
                                 const text::FormatValue& c) {
  const auto arg = [](const text::FormatValue& v) {
    return v.isAbsent() ? app::FormatArg() : app::FormatArg(v.toString());
  };
  return app::GlobalText::formatStr(t, arg(a), arg(b), arg(c)).value_or(std::string());
}

}  // namespace

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
  app::ApplicationEntry::Options options;
  bool verbose = false;
  const char* dataOption = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
      dataOption = argv[++i];
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      options.frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--analytics-endpoint") == 0 && hasValue) {
      platform::analytics::AnalyticsClient::setEndpoint(argv[++i]);
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    }
  }
  // Without its data the game could show nothing; it says where it looked
  // before it takes the lock or opens a window.
  const platform::DataFolderSearch data = searchDataFolder(dataOption);
  if (data.found.empty()) {
    std::fprintf(stderr, "ashen_td2: %s\n", platform::noDataFolderMessage(data).c_str());
    return 1;
  }
  // Without a display the game would run where no one sees it and hold the
  // lock, and every later start would be told it is running already.
  if (!options.headless) {
    if (const std::string reason = platform::display::Stage::noDisplayReason(); !reason.empty()) {
      std::fprintf(stderr, "ashen_td2: %s\n", reason.c_str());
      return 1;
    }
  }
  // One copy per per-user folder: a second one would write the profile slots
  // from its own, older memory.
  // Without a per-user folder nothing is ever written, so there is nothing
  // to guard: the game plays, and says that it cannot save.
  platform::InstanceLock instance;
  const std::filesystem::path userFolder = platform::userStorageFolder();
  if (userFolder.empty()) {
    platform::warn("ashen_td2: " + platform::userStorageProblem());
  } else if (!instance.acquire(userFolder)) {
    std::fprintf(stderr, "ashen_td2: %s\n", instance.refusal().c_str());
    return instance.outcome() == platform::InstanceLock::Outcome::RUNNING ? 0 : 1;
  }
  // The trace goes to the per-user folder; the terminal shows warnings. It is
  // opened after the lock, so that a second copy leaves the running one's log
  // alone.
  if (!userFolder.empty()) platform::openTraceLog(userFolder, verbose);
  platform::trace("Data folder: " + data.found.string());
  options.folder = data.found;
  platform::Audio::set_assetRoot(data.found);

  data::registerLayoutTables();
  gui::ScreenFlow::install();
  text::setFormatStrFunction(&formatWithGlobalText);

  int code = 0;
  try {
    app::ApplicationEntry::main(options);
    code = app::ApplicationEntry::run();
  } catch (const std::exception& failure) {
    platform::warn(std::string("ashen_td2: ") + failure.what());
    code = 1;
  }
  app::ApplicationEntry::shutdown();
  platform::analytics::AnalyticsClient::stop();
  platform::closeTraceLog();
  return code;
}
