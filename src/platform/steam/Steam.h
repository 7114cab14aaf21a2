#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::steam {

// The stand-in for the Steamworks API on this platform: achievements are
// kept in the file "achievements.txt" and remote-storage files as files of
// the folder "remote", both under "steam" in the per-user storage folder,
// every write atomic. It reports itself active, so profiles and achievements
// work; tests can switch it off.
class Steam {
 public:
  static constexpr const char* FOLDER = "steam";
  static constexpr const char* REMOTE_FOLDER = "remote";
  static constexpr const char* ACHIEVEMENTS_FILE = "achievements.txt";

  Steam() = delete;

  // Starts the API for the application id, looking at the achievements file
  // once (see setKeptAsideListener); answers whether it is active.
  static bool init(std::uint32_t appId);
  static bool isActive();
  // The test switch: inactive, every operation answers false or nothing.
  static void setActive(bool active);

  // Achievements by name. set records one (and stores it at once); answers
  // false when inactive or the name is empty or holds a line break.
  static bool setAchievement(const std::string& name);
  // get and clear: observation and undo for the store tests and the file's fuzz target; the game only sets.
  static bool getAchievement(const std::string& name);
  static bool clearAchievement(const std::string& name);
  static std::set<std::string> achievements();

  // An achievements file that cannot be read (a folder, a link to nothing, a
  // file the user may not read) is the player's still: the first read of
  // the run that finds it, init's at the start, renames it to its first free
  // kept-aside name and tells the listener, once for each file kept; the
  // game shows it to the player. Achievements are then kept in a new file.
  // One that cannot be kept aside is never written over: setting and
  // clearing fail (traced). The listener must not call Steam. Null removes
  // it.
  using KeptAsideListener =
      std::function<void(const std::filesystem::path& file, const std::filesystem::path& copy)>;
  static void setKeptAsideListener(KeptAsideListener listener);

  // Remote-storage files by name. A name is one plain file name: empty
  // names, "." and "..", and names with a path separator are refused.
  static bool fileExists(const std::string& name);
  // Nothing when there is no such file (or it cannot be read: traced).
  static std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name);
  // Replaces the file atomically: after a crash at any point it holds either
  // the old or the new content. Answers false (traced) when it cannot.
  static bool fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Deletes the file as the player's deletion of a profile slot, the only
  // reason a remote file is deleted for.
  static bool fileDelete(const std::string& name);

  static std::filesystem::path remoteFolder();
  static std::filesystem::path achievementsFile();
};

}  // namespace platform::steam
