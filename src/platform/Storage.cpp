/*
 * Chooses the per-user folder for saved games, makes it on demand, and words the reason when there
 * is none. The choice rests on process-wide state in function-local statics: the forgotten flag
 * wins over the override, and the override over the environment. userStorageFolder and
 * userStorageProblem test these in the same order, so the message fits the answer.
 * storageFolderFrom reads no environment itself, but it does depend on the application name, which
 * has to be set first unless an override or VELTMARK_USER_DIR decides.
 */
#include "platform/Storage.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Trace.h"

namespace platform {
namespace {

constexpr const char* NO_FOLDER =
    "no folder for saved games: HOME is not set and the user has no home folder; set HOME or "
    "VELTMARK_USER_DIR";

constexpr const char* NO_APPLICATION =
    "no folder for saved games: the program named no application; set VELTMARK_USER_DIR";

std::string& nameOfApplication() {
  static std::string name;
  return name;
}

std::filesystem::path& overrideFolder() {
  static std::filesystem::path folder;
  return folder;
}

bool& forgotten() {
  static bool none = false;
  return none;
}

bool set(const char* value) { return value != nullptr && *value != '\0'; }

std::string databaseHome() {
  // sysconf answers -1 when the system states no size; the buffer then gets 16384 bytes.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, so both
  // are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return {};
  // pw_dir points into buffer, so the text is copied into the result before buffer goes.
  return found->pw_dir;
}

std::filesystem::path defaultFolder() {
  const char* home = std::getenv("HOME");
  // The database is asked only when HOME is missing or not absolute, the same cases in which
  // storageFolderFrom passes HOME over.
  const std::string fromDatabase = home == nullptr || home[0] != '/' ? databaseHome() : std::string();
  return storageFolderFrom(std::getenv("VELTMARK_USER_DIR"), std::getenv("XDG_DATA_HOME"), home,
                           fromDatabase.c_str());
}

}  // namespace

std::filesystem::path storageFolderFrom(const char* userDir, const char* xdgDataHome, const char* home,
                                        const char* databaseHome) {
  // Taken as it stands, even when relative, and before the name check, so this setting works
  // without an application name.
  if (set(userDir)) return userDir;
  if (applicationName().empty()) return {};
  const auto absolute = [](const char* value) { return set(value) && value[0] == '/'; };
  std::filesystem::path base;
  if (absolute(xdgDataHome)) {
    base = xdgDataHome;
  } else if (absolute(home)) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else if (absolute(databaseHome)) {
    base = std::filesystem::path(databaseHome) / ".local" / "share";
  } else {
    return {};
  }
  // With XDG_DATA_HOME=/data and the application "demo" this gives /data/veltmark/demo; a relative
  // "data" would have fallen through to the home folder.
  return base / APP_COMPANY / applicationName();
}

void setApplicationName(const std::string& name) { nameOfApplication() = name; }

const std::string& applicationName() { return nameOfApplication(); }

std::filesystem::path userStorageFolder() {
  if (forgotten()) return {};
  std::filesystem::path folder = overrideFolder().empty() ? defaultFolder() : overrideFolder();
  if (folder.empty()) return folder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A failure is only logged and the path still returned; storageFolderRefusal can then explain
  // what is in the way.
  if (error) warn("platform: cannot create the storage folder " + folder.string() + ": " + error.message());
  return folder;
}

std::string userStorageProblem() {
  if (!forgotten() && (!overrideFolder().empty() || !defaultFolder().empty())) return {};
  // The forgotten state imitates a missing home, so it gets NO_FOLDER even when no application is
  // named.
  return !forgotten() && applicationName().empty() ? NO_APPLICATION : NO_FOLDER;
}

std::string storageFolderRefusal(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_directory(folder, error)) return {};
  const std::string head = "cannot make the folder for saved games " + folder.string();
  const std::string other = "start the game with another folder in VELTMARK_USER_DIR";
  // The part of the path that exists decides what is in the way.
  fs::path existing = folder;
  // symlink_status does not follow links, so a link to nothing counts as existing and stops the
  // climb. For /a/b/c with only /a present, existing ends at /a; a relative path may climb until
  // it is empty.
  while (!existing.empty() && !fs::exists(fs::symlink_status(existing, error))) {
    // The root is its own parent, so without this the loop might not end.
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  if (fs::is_symlink(fs::symlink_status(existing, error)) && !fs::exists(existing, error)) {
    const std::string link = existing == folder ? std::string("it") : existing.string();
    return head + ": " + link + " is a link to " + linkTarget(existing).string() +
           ", which does not exist; make that folder, or " + other;
  }
  if (fs::exists(existing, error) && !fs::is_directory(existing, error)) {
    const std::string file = existing == folder ? std::string("it") : existing.string();
    return head + ": " + file + " is a file, not a folder; move it away, or " + other;
  }
  // No link or file was found in the way, so an actual attempt decides, and its error becomes the
  // reason.
  fs::create_directories(folder, error);
  if (!error && fs::is_directory(folder, error)) return {};
  const std::string reason = error ? " (" + error.message() + ")" : std::string();
  // A relative folder whose first part is missing lies in the working folder.
  if (existing.empty() || !fs::exists(fs::symlink_status(existing, error)))
    existing = fs::current_path(error);
  return head + reason + "; make " + existing.string() + " writable for you, or " + other;
}

void setUserStorageFolder(const std::filesystem::path& folder) {
  overrideFolder() = folder;
  // Even an empty folder ends the forgotten state, which brings the environment's choice back.
  forgotten() = false;
}

void forgetUserStorageFolder() { forgotten() = true; }

}  // namespace platform
