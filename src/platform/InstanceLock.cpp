#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

// 0 when locked, else the errno of the attempt.
int lockExclusive(int fd) {
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// The descriptors that hold a lock in this process. A child made by fork
// without exec shares them, and with them the lock: SDL shows its message
// box from such a child on X11, and a box left up after the game was killed
// (a desktop's force-quit) would keep every later start out until it was
// closed. Close-on-exec does not reach a child that does not exec, so each
// child closes its copies as it starts. Closing (never unlocking) leaves the
// parent's lock as it was: the lock goes only when its last descriptor does.
constexpr int HELD_SLOTS = 16;
std::atomic<int> heldDescriptors[HELD_SLOTS];

void closeHeldInChild() {
  for (std::atomic<int>& slot : heldDescriptors) {
    const int fd = slot.load();
    if (fd >= 0) ::close(fd);
    slot.store(-1);
  }
}

void rememberHeld(int fd) {
  static std::once_flag once;
  std::call_once(once, [] {
    for (std::atomic<int>& slot : heldDescriptors) slot.store(-1);
    ::pthread_atfork(nullptr, nullptr, &closeHeldInChild);
  });
  for (std::atomic<int>& slot : heldDescriptors) {
    int empty = -1;
    if (slot.compare_exchange_strong(empty, fd)) return;
  }
}

void forgetHeld(int fd) {
  for (std::atomic<int>& slot : heldDescriptors) {
    int expected = fd;
    if (slot.compare_exchange_strong(expected, -1)) return;
  }
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquire(const std::filesystem::path& folder) {
  release();
  m_refusal.clear();
  const std::filesystem::path path = folder / FILE_NAME;
  // The lock file, made when it can be; read-only when that is all that is
  // allowed. The folder too: a copy that could not make the file (a folder
  // made read-only) and one that could (the folder writable again) still
  // meet there.
  int fileFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fileFd < 0) fileFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int fileError = fileFd < 0 ? errno : 0;
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int folderError = folderFd < 0 ? errno : 0;
  int error = fileFd < 0 && fileError != ENOENT ? fileError : folderError;
  bool running = false;
  for (const auto& [fd, held] : {std::pair{fileFd, &m_fileFd}, std::pair{folderFd, &m_folderFd}}) {
    if (fd < 0) continue;
    const int failed = lockExclusive(fd);
    if (failed == 0) {
      *held = fd;
      rememberHeld(fd);
      continue;
    }
    ::close(fd);
    if (failed == EWOULDBLOCK) running = true;
    error = failed;
  }
  if (running) {
    release();
    m_outcome = Outcome::RUNNING;
    m_refusal = "the game is already running (" + folder.string() + ")";
    return false;
  }
  if (!held()) {
    m_outcome = Outcome::UNAVAILABLE;
    m_refusal = "cannot lock the folder " + folder.string() + " against a second copy of the game (" +
                std::strerror(error) + "); make it readable, or start the game with another folder in " +
                "VELTMARK_USER_DIR";
    return false;
  }
  m_outcome = Outcome::ACQUIRED;
  return true;
}

void InstanceLock::release() {
  for (int* fd : {&m_fileFd, &m_folderFd}) {
    if (*fd < 0) continue;
    forgetHeld(*fd);
    ::flock(*fd, LOCK_UN);
    ::close(*fd);
    *fd = -1;
  }
}

}  // namespace platform
