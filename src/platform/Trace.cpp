#include "platform/Trace.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {

void writeToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

TraceSink& currentSink() {
  static TraceSink sink = writeToStderr;
  return sink;
}

// Pictures decode on worker threads and trace their failures from there:
// one message at a time reaches the sink. Recursive, for sinks that trace.
std::recursive_mutex& sinkMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

}  // namespace

void trace(std::string_view message) {
  std::lock_guard lock(sinkMutex());
  TraceSink& sink = currentSink();
  if (sink) sink(message);
}

TraceSink setTraceSink(TraceSink sink) {
  std::lock_guard lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

TraceCapture::TraceCapture() {
  m_previous = setTraceSink([this](std::string_view line) {
    m_text.append(line);
    m_text.push_back('\n');
    ++m_lines;
  });
}

TraceCapture::~TraceCapture() { setTraceSink(std::move(m_previous)); }

void TraceCapture::clear() {
  m_text.clear();
  m_lines = 0;
}

}  // namespace platform
