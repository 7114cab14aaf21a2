#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs a check in a child process as a user that the file permissions bind:
// root (as CI runs) gives up its rights for the user "nobody", anyone else
// stays who they are. The check answers an exit code (0: as expected); the
// call answers it, or -1 when the child did not end by itself. Files the
// child must reach need permissions that let "nobody" reach them.
namespace veltmark::testing {

inline constexpr uid_t NOBODY = 65534;

inline int asAnotherUser(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
      ::_exit(125);
    ::_exit(check());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace veltmark::testing
