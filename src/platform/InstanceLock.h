#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Keeps a second copy of the game from running on the same per-user folder:
// two copies would each write the profile slots from their own memory, and
// the later write would put back the other copy's older state. The lock is
// an advisory lock on a file in the folder, held through an open descriptor,
// so the system drops it when the holder ends, however it ends: a copy that
// crashed leaves no stale lock behind.
class InstanceLock {
 public:
  static constexpr const char* FILE_NAME = "running.lock";

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of the folder. Answers false only when another holder
  // has it; a lock file that cannot be made at all is no reason to refuse
  // the start (traced, true).
  bool acquire(const std::filesystem::path& folder);
  bool held() const { return m_fd >= 0; }
  void release();

 private:
  int m_fd = -1;
};

}  // namespace platform
