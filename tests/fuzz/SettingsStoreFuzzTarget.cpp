#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTargets.h"
#include "ScratchFolder.h"
#include "app/GlobalSettings.h"
#include "app/PlayerNotices.h"
#include "platform/SharedObjectStore.h"
#include "platform/Storage.h"

namespace fuzz {

namespace {

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int settingsStore(const std::uint8_t* data, std::size_t size) {
  using app::GlobalSettings;
  // The per-user folder of this process, holding the settings file.
  static const ScratchFolder scratch("settings");
  static const bool storage = (platform::setUserStorageFolder(scratch.path()), true);
  (void)storage;
  std::filesystem::remove_all(scratch.path());
  std::filesystem::create_directories(scratch.path());
  const std::filesystem::path file = platform::SharedObjectStore::pathFor(GlobalSettings::SETTINGS_NAME);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << bytes;
  app::PlayerNotices::clear();
  GlobalSettings::sound = 0.5;
  GlobalSettings::music = 0.5;
  GlobalSettings::speedUp = true;
  GlobalSettings::load();
  // Whatever the file held, the volumes are numbers.
  if (!std::isfinite(GlobalSettings::sound) || !std::isfinite(GlobalSettings::music)) std::abort();
  // A file that gives no settings is kept aside whole, and the player told.
  if (!std::filesystem::exists(file)) {
    if (contentOf(file.string() + ".unreadable") != bytes || app::PlayerNotices::empty()) std::abort();
  }
  // What loaded saves, and loads back the same.
  const double sound = GlobalSettings::sound;
  const double music = GlobalSettings::music;
  const bool speedUp = GlobalSettings::speedUp;
  GlobalSettings::save();
  GlobalSettings::sound = 0.25;
  GlobalSettings::music = 0.25;
  GlobalSettings::speedUp = !speedUp;
  GlobalSettings::load();
  if (GlobalSettings::sound != sound || GlobalSettings::music != music || GlobalSettings::speedUp != speedUp)
    std::abort();
  app::PlayerNotices::clear();
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::settingsStore(data, size);
}
#endif
