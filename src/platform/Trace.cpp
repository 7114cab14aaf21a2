#include "platform/Trace.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {
namespace {

enum class Level { TRACE, WARNING };

// A long session must not fill the disk with its log: past this size only
// warnings are written (to the terminal).
constexpr long LOG_LIMIT_BYTES = 64L * 1024 * 1024;
constexpr const char* LOG_FULL_LINE = "trace: the log is full, later lines are left out";

struct LogState {
  std::FILE* file = nullptr;
  long written = 0;
  bool full = false;
  // Once the game has chosen where its lines go, the terminal shows
  // warnings only, unless verbose.
  bool configured = false;
  bool verbose = false;
};

LogState& log() {
  static LogState state;
  return state;
}

// The level of the line being written, for the default sink (sinks see
// lines only).
thread_local Level t_level = Level::TRACE;

void writeLine(std::FILE* to, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), to);
  std::fputc('\n', to);
}

void defaultSink(std::string_view line) {
  LogState& state = log();
  const bool warning = t_level == Level::WARNING;
  if (!state.configured || warning || state.verbose) writeLine(stderr, line);
  if (state.file == nullptr || state.full) return;
  if (state.written + static_cast<long>(line.size()) + 1 > LOG_LIMIT_BYTES) {
    writeLine(state.file, LOG_FULL_LINE);
    std::fflush(state.file);
    state.full = true;
    return;
  }
  writeLine(state.file, line);
  state.written += static_cast<long>(line.size()) + 1;
}

TraceSink& currentSink() {
  static TraceSink sink = defaultSink;
  return sink;
}

// Pictures decode on worker threads and trace their failures from there:
// one message at a time reaches the sink. Recursive, for sinks that trace.
std::recursive_mutex& sinkMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

void emit(Level level, std::string_view message) {
  std::lock_guard lock(sinkMutex());
  const Level outer = std::exchange(t_level, level);
  TraceSink& sink = currentSink();
  if (sink) sink(message);
  t_level = outer;
}

void closeFile(LogState& state) {
  if (state.file != nullptr) std::fclose(state.file);
  state.file = nullptr;
  state.written = 0;
  state.full = false;
}

}  // namespace

void trace(std::string_view message) { emit(Level::TRACE, message); }

void warn(std::string_view message) { emit(Level::WARNING, message); }

TraceSink setTraceSink(TraceSink sink) {
  std::lock_guard lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

bool openTraceLog(const std::filesystem::path& folder, bool verbose) {
  std::string failure;
  {
    std::lock_guard lock(sinkMutex());
    LogState& state = log();
    closeFile(state);
    state.configured = true;
    state.verbose = verbose;
    const std::filesystem::path path = folder / TRACE_LOG_NAME;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      std::filesystem::rename(path, folder / TRACE_OLD_LOG_NAME, error);
      // The old log could not be kept aside: this run's lines replace it.
      if (error) std::filesystem::remove(path, error);
    }
    state.file = std::fopen(path.c_str(), "w");
    if (state.file == nullptr) {
      std::error_code cause(errno, std::generic_category());
      failure = "trace: cannot write the log " + path.string() + ": " + cause.message();
    } else {
      // Each line reaches the file at once: a crash keeps what led to it.
      std::setvbuf(state.file, nullptr, _IOLBF, 0);
    }
  }
  if (!failure.empty()) warn(failure);
  return failure.empty();
}

void closeTraceLog() {
  std::lock_guard lock(sinkMutex());
  LogState& state = log();
  closeFile(state);
  state.configured = false;
  state.verbose = false;
}

void keepTraceOffTerminal() {
  std::lock_guard lock(sinkMutex());
  LogState& state = log();
  closeFile(state);
  state.configured = true;
  state.verbose = false;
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
