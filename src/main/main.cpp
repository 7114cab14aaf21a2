// Ashen TD2: the game. Its options are those of USAGE below.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationEntry.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "app/base/GlobalText.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "ids/APPLICATION_ID.h"
#include "platform/AtomicFile.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramFolder.h"
#include "platform/SharedObjectStore.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/audio/Audio.h"
#include "platform/display/RefusalBox.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "progress/ProfileHelper.h"
#include "text/FormatStr.h"

namespace {

constexpr const char* USAGE =
    "Usage: ashen-td2 [OPTION]...\n"
    "Ashen TD2, a tower-defence game.\n"
    "\n"
    "  --headless                no window (SDL's offscreen driver, silent sound)\n"
    "  --frames N                end with exit code 0 after N frames\n"
    "  --data DIR                the folder of the game's data; it wins over the data\n"
    "                            installed beside the program (../share/ashen-td2),\n"
    "                            the build folder and ASHEN_TD2_DATA, and a folder\n"
    "                            without the data is refused\n"
    "  --analytics-endpoint URL  send the usage events there (off by default)\n"
    "  --verbose                 the trace lines on the terminal too, not only in\n"
    "                            trace.log in the per-user folder\n"
    "  --help                    this text\n"
    "\n"
    "Environment: ASHEN_TD2_DATA, the data folder when --data names none and the\n"
    "game is neither installed nor built with its data; VELTMARK_USER_DIR, the\n"
    "per-user folder of saves, settings and the log (else\n"
    "$XDG_DATA_HOME/veltmark/Ashen TD2 or ~/.local/share/veltmark/Ashen TD2).\n";

// The data folder: installed beside the program, else the build folder the
// program was built in, else the player's choice.
platform::DataFolderSearch searchDataFolder(const char* option) {
  platform::DataFolderPlaces places;
  places.programFolder = platform::programFolder();
  places.installedRelative = VELTMARK_INSTALLED_DATA;
  places.buildFolder = VELTMARK_BUILD_DATA;
  if (option != nullptr) places.option = option;
  places.environmentVariable = ids::APPLICATION_ID::DATA_VARIABLE;
  if (const char* variable = std::getenv(ids::APPLICATION_ID::DATA_VARIABLE)) places.environment = variable;
  return platform::findDataFolder(places);
}

// A count given on the command line, read whole: decimal digits only, from
// 1 to `largest`. "1x", "-5", "0" and a number past the largest are no count.
std::optional<long> wholeCount(const char* text, long largest) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  long value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    const int digit = *c - '0';
    if (value > (largest - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value < 1) return std::nullopt;
  return value;
}

// A refusal to start: shown in a box (the game may have been started
// without a terminal) and logged; the caller ends with its code.
int refuse(const std::string& line, int code) {
  platform::warn("ashen_td2: " + line);
  platform::display::showRefusal(app::ApplicationEntry::TITLE, line);
  return code;
}

// Every file the game writes in the per-user folder: what a killed write of
// one of them left is the game's to remove, and nothing else there is.
std::vector<std::filesystem::path> gameFiles(const std::filesystem::path& userFolder) {
  std::vector<std::filesystem::path> files;
  for (const char* slot : progress::ProfileHelper::SLOTS)
    files.push_back(platform::steam::Steam::remoteFolder() / slot);
  files.push_back(platform::steam::Steam::achievementsFile());
  files.push_back(platform::SharedObjectStore::pathFor(app::GlobalSettings::SETTINGS_NAME));
  files.push_back(userFolder.string() + app::Main::CONFIG_NAME);
  return files;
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
  platform::setApplicationName(ids::APPLICATION_ID::FOLDER_NAME);
  app::ApplicationEntry::Options options;
  bool verbose = false;
  const char* dataOption = nullptr;
  // The first option that cannot be taken as written; told once every option
  // is read, so that a --headless after it keeps the box away.
  std::string badOption;
  const auto refuseOption = [&badOption](std::string line) {
    if (badOption.empty()) badOption = std::move(line);
  };
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    const auto needsValue = [&](const char* what) {
      if (hasValue) return true;
      refuseOption(std::string(argv[i]) + " needs " + what + "; see --help");
      return false;
    };
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (std::strcmp(argv[i], "--data") == 0) {
      if (needsValue("a folder")) dataOption = argv[++i];
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      options.headless = true;
      platform::display::setRefusalBoxesShown(false);
    } else if (std::strcmp(argv[i], "--frames") == 0) {
      if (!needsValue("a number of frames")) continue;
      const char* text = argv[++i];
      if (const std::optional<long> frames = wholeCount(text, INT_MAX)) {
        options.frames = *frames;
      } else {
        refuseOption(std::string("--frames ") + text + ": not a whole number of frames from 1 to " +
                     std::to_string(INT_MAX));
      }
    } else if (std::strcmp(argv[i], "--analytics-endpoint") == 0) {
      if (needsValue("a URL")) platform::analytics::AnalyticsClient::setEndpoint(argv[++i]);
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    }
  }
  if (!badOption.empty()) return refuse(badOption, 1);
  // Without its data the game could show nothing; it says where it looked
  // before it takes the lock or opens a window.
  const platform::DataFolderSearch data = searchDataFolder(dataOption);
  if (data.found.empty()) return refuse(platform::noDataFolderMessage(data), 1);
  // Without a display the game would run where no one sees it and hold the
  // lock, and every later start would be told it is running already.
  if (!options.headless) {
    if (const std::string reason = platform::display::Stage::noDisplayReason(); !reason.empty()) {
      // No box can be shown where there is no display.
      platform::display::setRefusalBoxesShown(false);
      return refuse(reason, 1);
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
  } else if (const std::string refusal = platform::storageFolderRefusal(userFolder); !refusal.empty()) {
    return refuse(refusal, 1);
  } else if (!instance.acquire(userFolder)) {
    return refuse(instance.refusal(), instance.outcome() == platform::InstanceLock::Outcome::RUNNING ? 0 : 1);
  }
  // The trace goes to the per-user folder; the terminal shows warnings. It is
  // opened after the lock, so that a second copy leaves the running one's log
  // alone.
  if (!userFolder.empty()) platform::openTraceLog(userFolder, verbose);
  platform::trace("Data folder: " + data.found.string());
  // Only now that the lock keeps every other copy out, and where the log
  // keeps it.
  if (!userFolder.empty()) {
    for (const std::filesystem::path& removed : platform::removeStaleTemporaries(gameFiles(userFolder)))
      platform::trace("ashen_td2: removed the unfinished save file " + removed.string());
  }
  options.folder = data.found;
  platform::Audio::set_assetRoot(data.found);

  data::registerLayoutTables();
  gui::ScreenFlow::install();
  options.screens = gui::ScreenFlow::screens();
  text::setFormatStrFunction(&formatWithGlobalText);

  int code = 0;
  try {
    app::ApplicationEntry::main(options);
    code = app::ApplicationEntry::run();
  } catch (const std::exception& failure) {
    code = refuse(failure.what(), 1);
  }
  app::ApplicationEntry::shutdown();
  platform::analytics::AnalyticsClient::stop();
  platform::closeTraceLog();
  return code;
}
