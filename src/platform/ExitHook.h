#pragma once

#include <functional>

namespace platform {

// Ending the process. A screen that quits the game calls exitProcess(0); the
// default hook ends the process with that code. Tests install their own hook
// to observe the request; exitProcess then returns, and callers simply end
// their handler after the call.
using ExitHook = std::function<void(int code)>;

void exitProcess(int code);

// Replaces the hook and answers the previous one; an empty hook restores the
// default.
ExitHook setExitHook(ExitHook hook);

// Records exit requests for the lifetime of the object, then restores the
// previous hook.
class ExitCapture {
 public:
  ExitCapture();
  ~ExitCapture();
  ExitCapture(const ExitCapture&) = delete;
  ExitCapture& operator=(const ExitCapture&) = delete;

  bool requested() const { return m_count > 0; }
  int count() const { return m_count; }
  int lastCode() const { return m_lastCode; }

 private:
  ExitHook m_previous;
  int m_count = 0;
  int m_lastCode = -1;
};

}  // namespace platform
