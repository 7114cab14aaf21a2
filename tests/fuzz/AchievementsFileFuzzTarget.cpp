#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzTargets.h"
#include "ScratchFolder.h"
#include "platform/Storage.h"
#include "platform/steam/Steam.h"

namespace fuzz {

int achievementsFile(const std::uint8_t* data, std::size_t size) {
  using platform::steam::Steam;
  // The per-user folder of this process, holding the achievements file.
  static const ScratchFolder scratch("achievements");
  static const bool storage = (platform::setUserStorageFolder(scratch.path()), true);
  (void)storage;
  std::filesystem::remove_all(scratch.path());
  std::filesystem::create_directories(Steam::achievementsFile().parent_path());
  std::ofstream(Steam::achievementsFile(), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::set<std::string> read = Steam::achievements();
  // Every name read is a line of its own, and each is set. (The file may
  // hold bytes the game never writes in a name: they are kept.)
  for (const std::string& name : read) {
    if (name.empty() || name.find('\n') != std::string::npos || name.back() == '\r') std::abort();
    if (!Steam::getAchievement(name)) std::abort();
  }
  // A new achievement keeps every one there was.
  constexpr const char* ADDED = "BADGE_ADDED_BY_THE_FUZZER";
  if (!Steam::setAchievement(ADDED)) std::abort();
  std::set<std::string> expected = read;
  expected.insert(ADDED);
  if (Steam::achievements() != expected) std::abort();
  // Cleared, the file holds what it held, less nothing else.
  if (!read.contains(ADDED)) {
    if (!Steam::clearAchievement(ADDED) || Steam::achievements() != read) std::abort();
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::achievementsFile(data, size);
}
#endif
