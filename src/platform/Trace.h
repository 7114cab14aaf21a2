#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The program's trace log: one plain line per message. Until the game opens
// its log file every line goes to standard error; from then on trace lines
// go to the file only, and warnings to the file and to standard error (the
// terminal shows everything when asked to be verbose). Tests install a sink
// to capture lines of both kinds.
using TraceSink = std::function<void(std::string_view line)>;

// A diagnostic line for the log.
void trace(std::string_view message);
// A failure the player or a maintainer should see without opening the log:
// a file of the player's that cannot be read or written, an asset that is
// missing.
void warn(std::string_view message);

// Replaces the sink and answers the previous one, so a caller can restore it.
TraceSink setTraceSink(TraceSink sink);

// The log file of a run: "trace.log" in the given folder. The log of the
// previous run is kept as "trace.old.log"; older ones go. Answers false (and
// warns) when the file cannot be written; the terminal then still shows the
// warnings only. verbose: the terminal shows every line as well.
inline constexpr const char* TRACE_LOG_NAME = "trace.log";
inline constexpr const char* TRACE_OLD_LOG_NAME = "trace.old.log";
bool openTraceLog(const std::filesystem::path& folder, bool verbose);
// Closes the file; every line goes to standard error again.
void closeTraceLog();
// For a program that keeps no log of its own (a tool that runs the game's
// code): the terminal shows the warnings only, and the trace lines, written
// for the game's log, go nowhere.
void keepTraceOffTerminal();

// Installs a capturing sink for the lifetime of the object and restores the
// previous sink afterwards.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::string& text() const { return m_text; }
  int lines() const { return m_lines; }
  void clear();

 private:
  TraceSink m_previous;
  std::string m_text;
  int m_lines = 0;
};

}  // namespace platform
