#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The program's trace log: one plain line per message. By default lines go
// to standard error; tests install a sink to capture them.
using TraceSink = std::function<void(std::string_view line)>;

void trace(std::string_view message);

// Replaces the sink and answers the previous one, so a caller can restore it.
TraceSink setTraceSink(TraceSink sink);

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
