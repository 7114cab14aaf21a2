#include "platform/ProgramFolder.h"

#include <system_error>

namespace platform {

std::filesystem::path programFolder() {
  std::error_code error;
  // The link names the file itself, every symbolic link on its way resolved.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && exe.has_parent_path()) return exe.parent_path();
  return std::filesystem::current_path(error);
}

}  // namespace platform
