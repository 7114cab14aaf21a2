#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "ScratchFolder.h"
#include "app/Main.h"
#include "platform/Storage.h"

namespace fuzz {

int windowConfig(const std::uint8_t* data, std::size_t size) {
  // The per-user folder of this process, holding the configuration file.
  static const ScratchFolder scratch("config");
  static const bool storage = (platform::setUserStorageFolder(scratch.path()), true);
  (void)storage;
  const std::filesystem::path& folder = scratch.path();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder.string() + app::Main::CONFIG_NAME, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Every start reads into the defaults.
  app::Main::config = app::Main::defaultConfig();
  app::Main::first_launch = false;
  app::Main::LoadConfig();
  app::Main::UpdateResolution();
  // Whatever the file held, the game starts with a configuration object,
  // its own cursor, and a window (when not full screen) the display takes.
  const nlohmann::json& config = app::Main::config;
  if (!config.is_object() || !app::Main::isSet(config, "system_cursor")) std::abort();
  if (!app::Main::isSet(config, "full_screen") &&
      !app::Main::windowSizeFits(app::Main::sizeOf(config, "width", app::Main::MIN_WIDTH),
                                 app::Main::sizeOf(config, "height", app::Main::MIN_HEIGHT))) {
    std::abort();
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::windowConfig(data, size);
}
#endif
