// Ashen TD2: the game. Options: --headless (no window: SDL's offscreen
// driver; without it and without a display the game says so and ends),
// --frames N (end with exit code 0 after N frames), --analytics-endpoint URL
// (send the usage events there; off by default), --verbose (the trace lines
// on the terminal too, not only in "trace.log").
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
#include "platform/InstanceLock.h"
#include "platform/ProgramFolder.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/display/Stage.h"
#include "text/FormatStr.h"

namespace {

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
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      options.frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--analytics-endpoint") == 0 && hasValue) {
      platform::analytics::AnalyticsClient::setEndpoint(argv[++i]);
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    }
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
  // The assets lie beside the program itself, wherever it was started from
  // (a symbolic link to it elsewhere included).
  options.folder = platform::programFolder();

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
