#include "platform/BoundChildren.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {
namespace {

// Long enough for any machine to deliver a signal; a child still there
// after it is one that was never going to end.
constexpr int PATIENCE_MS = 20000;

void postQuitEvent(int) {}

struct BoxReport {
  pid_t box = -1;
  int blockedSignals = -1;
};

int blockedCount() {
  sigset_t mask;
  ::sigprocmask(SIG_SETMASK, nullptr, &mask);
  int count = 0;
  for (int signal = 1; signal < NSIG; ++signal) count += ::sigismember(&mask, signal) == 1 ? 1 : 0;
  return count;
}

// A stand-in for a game that refuses to start: it turns SIGTERM and SIGINT
// into a quit event of its own and blocks SIGQUIT, as a program with a loop
// may, then shows its box (a forked child that reads no events) inside the
// scope and waits for it. The box reports its id and its blocked signals on
// `report`; the game reports how the box ended on `ended`.
pid_t startGameWithBox(int report, int ended) {
  const pid_t game = ::fork();
  if (game != 0) return game;
  struct sigaction handler {};
  handler.sa_handler = &postQuitEvent;
  ::sigemptyset(&handler.sa_mask);
  ::sigaction(SIGTERM, &handler, nullptr);
  ::sigaction(SIGINT, &handler, nullptr);
  sigset_t quit;
  ::sigemptyset(&quit);
  ::sigaddset(&quit, SIGQUIT);
  ::sigprocmask(SIG_BLOCK, &quit, nullptr);
  const BoundChildren bound;
  const pid_t box = ::fork();
  if (box == 0) {
    const BoxReport mine{::getpid(), blockedCount()};
    (void)!::write(report, &mine, sizeof mine);
    for (;;) ::pause();
  }
  int status = 0;
  while (::waitpid(box, &status, 0) < 0 && errno == EINTR) {
  }
  (void)!::write(ended, &status, sizeof status);
  ::_exit(0);
}

// How the process ended, or nothing when it was still there at the end of
// the patience (it is then killed).
std::optional<int> endOf(pid_t pid) {
  for (int waited = 0; waited < PATIENCE_MS; waited += 10) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return std::nullopt;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return std::nullopt;
}

bool endedBy(const std::optional<int>& status, int signal) {
  return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

enum class Ending { BoxSentSigterm, GameKilled, GameSentSigterm };

// A box left by its game, or one that ignores SIGTERM, stays on the screen
// (and on X11 used to keep the game's locks).
TEST(BoundChildren, TheBoxEndsOnSigtermAndWithItsGame) {
  // Boxes whose game ended come to this process to be reaped.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const Ending ending : {Ending::BoxSentSigterm, Ending::GameKilled, Ending::GameSentSigterm}) {
    SCOPED_TRACE(static_cast<int>(ending));
    int report[2];
    int ended[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(ended), 0);
    const pid_t game = startGameWithBox(report[1], ended[1]);
    ASSERT_GT(game, 0);
    ::close(report[1]);
    ::close(ended[1]);
    BoxReport box;
    ASSERT_EQ(::read(report[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    ::close(report[0]);
    EXPECT_EQ(box.blockedSignals, 0) << "the box inherited the game's blocked signals";

    if (ending == Ending::BoxSentSigterm) {
      ::kill(box.box, SIGTERM);
      pollfd told{ended[0], POLLIN, 0};
      int status = -1;
      if (::poll(&told, 1, PATIENCE_MS) == 1) {
        EXPECT_EQ(::read(ended[0], &status, sizeof status), static_cast<ssize_t>(sizeof status));
      } else {
        ADD_FAILURE() << "the box ignored SIGTERM";
        ::kill(box.box, SIGKILL);
      }
      EXPECT_TRUE(endedBy(status, SIGTERM));
      EXPECT_TRUE(endOf(game).has_value());
    } else {
      const int signal = ending == Ending::GameKilled ? SIGKILL : SIGTERM;
      ::kill(game, signal);
      EXPECT_TRUE(endedBy(endOf(game), signal)) << "the game outlived its box's wait";
      EXPECT_TRUE(endedBy(endOf(box.box), SIGTERM)) << "the box outlived its game";
    }
    ::close(ended[0]);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Outside a scope, and once it has ended, the process keeps its own handlers.
TEST(BoundChildren, TheProcessGetsItsHandlersBack) {
  struct sigaction handler {};
  handler.sa_handler = &postQuitEvent;
  ::sigemptyset(&handler.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGTERM, &handler, &before), 0);
  {
    const BoundChildren outer;
    { const BoundChildren inner; }
    struct sigaction during {};
    ::sigaction(SIGTERM, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_DFL) << "an inner scope's end gave the handler back too early";
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, &postQuitEvent);
  ::sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
}  // namespace platform
