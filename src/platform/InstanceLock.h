#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Keeps a second copy of the game from running on the same per-user folder:
// two copies would each write the profile slots from their own memory, and
// the later write would put back the other copy's older state. The lock is
// an advisory lock on a file in the folder and on the folder itself, held
// through open descriptors, so the system drops it when the holder ends,
// however it ends: a copy that crashed leaves no stale lock behind, and a
// child it made (the message box SDL shows from a forked process) holds none
// of the lock's descriptors, so a box left up does not keep the lock. A
// descriptor opened for reading takes the lock as well as one opened for
// writing, so the lock holds wherever the folder can be read (a folder made
// read-only, a lock file left by another user).
class InstanceLock {
 public:
  static constexpr const char* FILE_NAME = "running.lock";

  // What acquire found.
  enum class Outcome { NONE, ACQUIRED, RUNNING, UNAVAILABLE };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of the folder. Answers false when another holder has it
  // (RUNNING) or when nothing in the folder can be opened to hold it
  // (UNAVAILABLE): a start that cannot keep other copies out does not start.
  // Once it is held, and only then, the holder may remove what a killed
  // holder's writes left (removeStaleTemporaries).
  bool acquire(const std::filesystem::path& folder);
  bool held() const { return m_fileFd >= 0 || m_folderFd >= 0; }
  Outcome outcome() const { return m_outcome; }
  // Why acquire answered false, in one line that names the folder.
  const std::string& refusal() const { return m_refusal; }
  void release();

 private:
  int m_fileFd = -1;
  int m_folderFd = -1;
  Outcome m_outcome = Outcome::NONE;
  std::string m_refusal;
};

}  // namespace platform
