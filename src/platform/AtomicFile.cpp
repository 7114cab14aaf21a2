#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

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

// A new file beside target, open for writing; its path goes to temporary.
int createBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::string pattern = target.string() + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw failure("Cannot create a file beside", target, errno);
  temporary = pattern;
  return fd;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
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
  ::close(createBeside(target, temporary));
  ::unlink(temporary.c_str());
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (errno == ENOENT) return std::nullopt;
    throw failure("Cannot open", path, errno);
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
