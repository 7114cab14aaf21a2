#include "platform/ExitHook.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

void defaultExit(int code) {
  std::fflush(nullptr);
  std::exit(code);
}

ExitHook& currentHook() {
  static ExitHook hook = defaultExit;
  return hook;
}

}  // namespace

void exitProcess(int code) {
  // Copied so that a hook that replaces itself does not destroy the running
  // function object.
  const ExitHook hook = currentHook();
  if (hook) {
    hook(code);
  } else {
    defaultExit(code);
  }
}

ExitHook setExitHook(ExitHook hook) {
  if (!hook) hook = defaultExit;
  return std::exchange(currentHook(), std::move(hook));
}

ExitCapture::ExitCapture() {
  m_previous = setExitHook([this](int code) {
    ++m_count;
    m_lastCode = code;
  });
}

ExitCapture::~ExitCapture() { setExitHook(std::move(m_previous)); }

}  // namespace platform
