#include "platform/Storage.h"

#include <cstdlib>
#include <system_error>

#include "platform/Trace.h"

namespace platform {
namespace {

std::filesystem::path& overrideFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path defaultFolder() {
  if (const char* dir = std::getenv("VELTMARK_USER_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / APP_COMPANY / APP_FILE_NAME;
}

}  // namespace

std::filesystem::path userStorageFolder() {
  std::filesystem::path folder = overrideFolder().empty() ? defaultFolder() : overrideFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) warn("platform: cannot create the storage folder " + folder.string() + ": " + error.message());
  return folder;
}

void setUserStorageFolder(const std::filesystem::path& folder) { overrideFolder() = folder; }

}  // namespace platform
