#include "platform/BoundChildren.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <mutex>

namespace platform {
namespace {

// The signals a desktop, a terminal or a session's end sends to end a program.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> s_scopes{0};
// The process that forked, as it knew itself just before the fork: the child
// compares it with its parent after asking to be told of the parent's end,
// which catches a parent that ended in between.
std::atomic<pid_t> s_forkingParent{0};

std::mutex s_dispositionsMutex;
struct sigaction s_dispositionsBefore[std::size(ENDING_SIGNALS)];
sigset_t s_maskBefore;

struct sigaction defaultAction() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  ::sigemptyset(&action.sa_mask);
  return action;
}

bool isEnding(int signal) {
  for (const int ending : ENDING_SIGNALS) {
    if (ending == signal) return true;
  }
  return false;
}

void beforeFork() {
  if (s_scopes.load() > 0) s_forkingParent.store(::getpid());
}

// Runs in the child, which has one thread: only calls safe after a fork.
void inChild() {
  if (s_scopes.load() == 0) return;
  const struct sigaction defaults = defaultAction();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
    struct sigaction current {};
    // The C library's own signals refuse to be read; they are its business.
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    const bool caught = current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    if (caught || isEnding(signal)) ::sigaction(signal, &defaults, nullptr);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != s_forkingParent.load()) ::raise(SIGTERM);
}

}  // namespace

BoundChildren::BoundChildren() {
  static std::once_flag once;
  std::call_once(once, [] { ::pthread_atfork(&beforeFork, nullptr, &inChild); });
  const std::lock_guard lock(s_dispositionsMutex);
  if (s_scopes.fetch_add(1) > 0) return;
  const struct sigaction defaults = defaultAction();
  sigset_t ending;
  ::sigemptyset(&ending);
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
    ::sigaction(ENDING_SIGNALS[i], &defaults, &s_dispositionsBefore[i]);
    ::sigaddset(&ending, ENDING_SIGNALS[i]);
  }
  // A signal blocked here would wait for the scope's end instead of ending
  // the process.
  ::pthread_sigmask(SIG_UNBLOCK, &ending, &s_maskBefore);
}

BoundChildren::~BoundChildren() {
  const std::lock_guard lock(s_dispositionsMutex);
  if (s_scopes.fetch_sub(1) > 1) return;
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
    ::sigaction(ENDING_SIGNALS[i], &s_dispositionsBefore[i], nullptr);
  ::pthread_sigmask(SIG_SETMASK, &s_maskBefore, nullptr);
}

}  // namespace platform
