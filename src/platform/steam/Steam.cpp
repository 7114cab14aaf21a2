/*
 * Keeps achievements as a text file of one name per line, and remote files as separate files in a
 * folder beside it. Each achievement operation reads the file anew under one mutex, and setting or
 * clearing a name then writes the whole set back, so no copy stays in memory between calls. Remote
 * file operations take no lock; they check the active switch and the name, then go straight to the
 * file. Exceptions thrown while a file is read, written or deleted are caught here, traced and
 * answered as false or nothing.
 */
#include "platform/steam/Steam.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Storage.h"
#include "platform/Trace.h"

namespace platform::steam {

namespace {

constexpr const char* READ_FAILED = "Steam: cannot read ";
constexpr const char* WRITE_FAILED = "Steam: cannot write ";
constexpr const char* DELETE_FAILED = "Steam: cannot delete ";
constexpr const char* INIT_LINE = "Steam: initialised (local stand-in) for application ";

// Read at the start of operations without the mutex, hence atomic.
std::atomic<bool> g_active{true};
// Held over the whole read, change and write, so that two threads adding different names cannot
// each write a set lacking the other's. It guards the listener too.
std::mutex g_achievementsMutex;

// The name is appended to the remote folder as a single path component, so "a/b" and ".." are
// refused. A zero byte would end the name early in C file calls.
bool validName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  return name.find('\0') == std::string::npos;
}

// Each name must survive as one line of the file: "a\nb" would be read back as two names, and an
// empty one would be skipped.
bool validAchievement(const std::string& name) {
  return !name.empty() && name.find_first_of("\r\n") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

constexpr const char* KEPT_ASIDE = "Steam: achievements that cannot be read kept as ";
constexpr const char* NOT_KEPT =
    "Steam: achievements that cannot be read cannot be kept aside, nor written: ";

Steam::KeptAsideListener g_keptAsideListener;

// Empty lines are skipped, duplicates collapse in the set, and a last line without a line feed
// still counts: "A\r\n\nB" gives A and B.
std::set<std::string> parseAchievements(const std::vector<std::uint8_t>& bytes) {
  std::set<std::string> names;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Line ends written on another system; a name never ends in one, so
    // that what is read is written back and read again the same.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) names.emplace(line);
    // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and loop
    // for ever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return names;
}

// The achievements stored; nothing when the file cannot be read and could
// not be kept aside (it must not be written over then).
std::optional<std::set<std::string>> readAchievements() {
  const std::filesystem::path file = Steam::achievementsFile();
  if (file.empty()) return std::set<std::string>();
  try {
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(file);
    // A read that answers no bytes without throwing counts as no achievements yet.
    return bytes ? parseAchievements(*bytes) : std::set<std::string>();
  } catch (const std::exception& error) {
    platform::trace(std::string(READ_FAILED) + error.what());
  }
  try {
    // Reached only when the read threw. Once the old file is moved aside, an empty set is a true
    // answer and a new file may be written.
    const std::filesystem::path copy = keepAside(file);
    platform::warn(std::string(KEPT_ASIDE) + copy.string());
    // Called with the achievements locked: the listener only posts.
    if (g_keptAsideListener) g_keptAsideListener(file, copy);
    return std::set<std::string>();
  } catch (const std::exception& error) {
    platform::trace(std::string(NOT_KEPT) + error.what());
    // Differs from an empty set: setting and clearing stop here instead of replacing the file.
    return std::nullopt;
  }
}

// The caller holds the mutex. The whole set is rewritten in sorted order, each name ended by a
// line feed, the form parseAchievements reads.
bool writeAchievements(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  if (Steam::achievementsFile().empty()) {
    platform::trace(std::string(WRITE_FAILED) + "achievements: " + userStorageProblem());
    return false;
  }
  try {
    // The folder may not exist before the first write; one that is already there is no error.
    std::filesystem::create_directories(Steam::achievementsFile().parent_path());
    writeFileAtomically(Steam::achievementsFile(),
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return true;
  } catch (const std::exception& error) {
    platform::trace(std::string(WRITE_FAILED) + error.what());
    return false;
  }
}

}  // namespace

bool Steam::init(std::uint32_t appId) {
  if (!isActive()) return false;
  platform::trace(INIT_LINE + std::to_string(appId));
  std::lock_guard lock(g_achievementsMutex);
  // The result is dropped: the read is made for its side effect of moving an unreadable file
  // aside. A listener has to be set before this to hear of it.
  readAchievements();
  return true;
}

void Steam::setKeptAsideListener(KeptAsideListener listener) {
  std::lock_guard lock(g_achievementsMutex);
  g_keptAsideListener = std::move(listener);
}

bool Steam::isActive() { return g_active; }

void Steam::setActive(bool active) { g_active = active; }

// Without a per-user folder there is nowhere to keep anything: empty paths,
// which every operation below takes as nothing stored and nothing writable.
std::filesystem::path Steam::remoteFolder() {
  // The empty case is passed through unjoined, since joining onto an empty path would give a
  // relative one in the working directory.
  const std::filesystem::path user = userStorageFolder();
  return user.empty() ? user : user / FOLDER / REMOTE_FOLDER;
}

std::filesystem::path Steam::achievementsFile() {
  const std::filesystem::path user = userStorageFolder();
  return user.empty() ? user : user / FOLDER / ACHIEVEMENTS_FILE;
}

bool Steam::setAchievement(const std::string& name) {
  if (!isActive() || !validAchievement(name)) return false;
  std::lock_guard lock(g_achievementsMutex);
  std::optional<std::set<std::string>> names = readAchievements();
  if (!names) return false;
  // A name already stored is a success that needs no write.
  if (!names->insert(name).second) return true;
  return writeAchievements(*names);
}

// An empty name or one with a line feed needs no check, as parseAchievements never yields one.
bool Steam::getAchievement(const std::string& name) {
  if (!isActive()) return false;
  std::lock_guard lock(g_achievementsMutex);
  const std::optional<std::set<std::string>> names = readAchievements();
  return names && names->contains(name);
}

bool Steam::clearAchievement(const std::string& name) {
  if (!isActive() || !validAchievement(name)) return false;
  std::lock_guard lock(g_achievementsMutex);
  std::optional<std::set<std::string>> names = readAchievements();
  if (!names) return false;
  // Clearing a name that is not stored succeeds and leaves the file untouched.
  if (names->erase(name) == 0) return true;
  return writeAchievements(*names);
}

std::set<std::string> Steam::achievements() {
  if (!isActive()) return {};
  std::lock_guard lock(g_achievementsMutex);
  // An unreadable file that could not be moved aside looks the same here as no achievements.
  return readAchievements().value_or(std::set<std::string>());
}

bool Steam::fileExists(const std::string& name) {
  if (!isActive() || !validName(name) || remoteFolder().empty()) return false;
  std::error_code error;
  // With the error code passed, a failed query answers false instead of throwing.
  return std::filesystem::is_regular_file(remoteFolder() / name, error);
}

std::optional<std::vector<std::uint8_t>> Steam::fileRead(const std::string& name) {
  if (!isActive() || !validName(name) || remoteFolder().empty()) return std::nullopt;
  try {
    return readWholeFile(remoteFolder() / name);
  } catch (const std::exception& error) {
    platform::trace(std::string(READ_FAILED) + error.what());
    return std::nullopt;
  }
}

bool Steam::fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (!isActive() || !validName(name)) return false;
  // Tested apart from the checks above so that a missing storage folder is traced with its reason,
  // while a refused name fails silently.
  if (remoteFolder().empty()) {
    platform::trace(std::string(WRITE_FAILED) + name + ": " + userStorageProblem());
    return false;
  }
  try {
    std::filesystem::create_directories(remoteFolder());
    writeFileAtomically(remoteFolder() / name, bytes);
    return true;
  } catch (const std::exception& error) {
    platform::trace(std::string(WRITE_FAILED) + error.what());
    return false;
  }
}

bool Steam::fileDelete(const std::string& name) {
  if (!isActive() || !validName(name) || remoteFolder().empty()) return false;
  try {
    return removePlayerFile(remoteFolder() / name, RemovalReason::PLAYER_DELETED_SLOT);
  } catch (const std::exception& error) {
    platform::trace(std::string(DELETE_FAILED) + error.what());
    return false;
  }
}

}  // namespace platform::steam
