#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Trace.h"

namespace platform {
namespace {

std::runtime_error failure(const std::string& what, const std::filesystem::path& path, int error) {
  return std::runtime_error(what + " '" + path.string() + "': " + std::strerror(error));
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw failure("Cannot write", path, errno);
    }
    done += static_cast<std::size_t>(written);
  }
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr const char* TEMPORARY_SUFFIX = ".saving";
constexpr const char* REMOVED = "removed ";
constexpr const char* REMOVAL_FAILED = "cannot remove ";
constexpr std::size_t TEMPORARY_RANDOM = 6;
// Links followed before a path counts as a loop, as the system counts them.
constexpr int MAX_LINKS = 40;

bool isRandomPart(std::string_view text) {
  if (text.size() != TEMPORARY_RANDOM) return false;
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The target's name inside a temporary file's name, or nothing when the name
// is not of that pattern.
std::optional<std::string> temporaryTarget(const std::string& fileName) {
  const std::size_t suffix = std::strlen(TEMPORARY_SUFFIX);
  // "." + at least one letter + "." + the random part + the suffix.
  if (fileName.size() < 3 + TEMPORARY_RANDOM + suffix || fileName.front() != '.') return std::nullopt;
  if (fileName.compare(fileName.size() - suffix, suffix, TEMPORARY_SUFFIX) != 0) return std::nullopt;
  const std::size_t random = fileName.size() - suffix - TEMPORARY_RANDOM;
  if (fileName[random - 1] != '.' ||
      !isRandomPart(std::string_view(fileName).substr(random, TEMPORARY_RANDOM)))
    return std::nullopt;
  return fileName.substr(1, random - 2);
}

// A new file beside target, open for writing; its path goes to temporary.
// The name starts with a dot (a player's file list does not show it) and has
// a suffix of its own, so that what a kill leaves is never taken for, nor
// mistaken with, a file of the player's.
int createBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".")).string() +
                        std::string(TEMPORARY_RANDOM, 'X') + TEMPORARY_SUFFIX;
  const int fd = ::mkostemps(pattern.data(), static_cast<int>(std::strlen(TEMPORARY_SUFFIX)), O_CLOEXEC);
  if (fd < 0) throw failure("Cannot create a file beside", target, errno);
  temporary = pattern;
  return fd;
}

}  // namespace

std::filesystem::path linkTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < MAX_LINKS; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) return current;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) return current;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  // A loop: writing there fails with the system's own reason.
  return current;
}

bool isTemporaryFor(const std::string& fileName, const std::string& targetName) {
  const auto target = temporaryTarget(fileName);
  return target && *target == targetName;
}

std::vector<std::filesystem::path> removeStaleTemporaries(const std::vector<std::filesystem::path>& files) {
  std::vector<std::filesystem::path> removed;
  for (const std::filesystem::path& file : files) {
    // Written through its links, so its leftovers lie beside the file the
    // links lead to; the link's own folder is looked at too, for a link
    // made after a kill.
    const std::filesystem::path target = linkTarget(file);
    for (const std::filesystem::path& place : {file, target}) {
      if (&place == &target && target == file) break;
      const std::string name = place.filename().string();
      std::error_code error;
      for (std::filesystem::directory_iterator it(place.parent_path(), error), end; !error && it != end;
           it.increment(error)) {
        if (!isTemporaryFor(it->path().filename().string(), name)) continue;
        std::error_code kind;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(it->path(), kind))) continue;
        try {
          if (removePlayerFile(it->path(), RemovalReason::STALE_TEMPORARY)) removed.push_back(it->path());
        } catch (const std::exception&) {
          // Left for the next start; the trace says why.
        }
      }
    }
  }
  return removed;
}

std::string keptAsideName(const std::string& name, const std::function<bool(const std::string&)>& taken,
                          const std::string& suffix) {
  constexpr int MAX_COPIES = 1000;
  for (int n = 1; n <= MAX_COPIES; ++n) {
    std::string candidate = name + suffix;
    if (n > 1) candidate += "." + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
  throw std::runtime_error("Cannot keep '" + name + "' aside: " + std::to_string(MAX_COPIES) +
                           " copies kept already");
}

std::string withoutFolder(std::string reason, const std::string& folder) {
  if (folder.empty()) return reason;
  const std::string prefix = (std::filesystem::path(folder) / "").string();
  for (std::size_t at = reason.find(prefix); at != std::string::npos; at = reason.find(prefix, at))
    reason.erase(at, prefix.size());
  return reason;
}

std::filesystem::path keepAside(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  const std::string name = keptAsideName(path.filename().string(), [&](const std::string& candidate) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(folder / candidate, error));
  });
  const std::filesystem::path aside = folder / name;
  if (::rename(path.c_str(), aside.c_str()) != 0) throw failure("Cannot keep aside", path, errno);
  return aside;
}

const char* removalReasonText(RemovalReason reason) {
  switch (reason) {
    case RemovalReason::PLAYER_DELETED_SLOT:
      return "the player deleted the profile of its slot";
    case RemovalReason::STALE_TEMPORARY:
      return "left by a write that was ended";
  }
  return "unknown reason";
}

bool removePlayerFile(const std::filesystem::path& path, RemovalReason reason) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  if (!std::filesystem::exists(status)) return false;
  if (std::filesystem::is_directory(status)) throw failure("Cannot delete", path, EISDIR);
  if (::unlink(path.c_str()) != 0) {
    const int cause = errno;
    trace(std::string(REMOVAL_FAILED) + path.string() + " (" + removalReasonText(reason) +
          "): " + std::strerror(cause));
    throw failure("Cannot delete", path, cause);
  }
  trace(std::string(REMOVED) + path.string() + " (" + removalReasonText(reason) + ")");
  return true;
}

std::filesystem::path missingLinkTarget(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return {};
  if (std::filesystem::exists(std::filesystem::status(path, error))) return {};
  // A loop leads nowhere either; its last step is named.
  return linkTarget(path);
}

void writeFileAtomically(const std::filesystem::path& link, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path target = linkTarget(link);
  std::filesystem::path temporary;
  const int fd = createBeside(target, temporary);
  int error = 0;
  try {
    writeAll(fd, bytes, temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // mkostemp makes the file readable by the owner only; stored files get the usual mode.
  ::fchmod(fd, 0644);
  if (::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw failure("Cannot sync", temporary, error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    throw failure("Cannot replace", target, error);
  }
  syncFolder(target.parent_path());
}

void checkReplaceable(const std::filesystem::path& target) {
  std::filesystem::path temporary;
  ::close(createBeside(linkTarget(target), temporary));
  ::unlink(temporary.c_str());
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int cause = errno;
    // A link that leads nowhere is the player's still (a file kept on a
    // drive not mounted): no missing file, which a save would replace.
    if (const std::filesystem::path target = missingLinkTarget(path); !target.empty())
      throw std::runtime_error("Cannot open '" + path.string() + "': it is a link to '" + target.string() +
                               "', where nothing is");
    if (cause == ENOENT) return std::nullopt;
    throw failure("Cannot open", path, cause);
  }
  // A folder opens for reading and then fails every read with a bare I/O
  // error: the message says what stands there instead.
  struct stat status {};
  if (::fstat(::fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    throw failure("Cannot read", path, EISDIR);
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw failure("Cannot read", path, EIO);
  return bytes;
}

}  // namespace platform
