/*
 * Collects everything written in memory; flush then replaces the whole file with that buffer. When
 * appending, the constructor first loads the present content, so each flush writes the old and the
 * new bytes together. The write methods reach the buffer through open(), which refuses once the
 * stream is closed. close flushes before it marks the stream closed, and the destructor does the
 * same for a stream still open.
 */
#include "veltmark/stream/VltStreamFileOutput.h"

#include <filesystem>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "veltmark/stream/VltPrimitives.h"
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

constexpr const char* CANNOT_OPEN_FOR_WRITING = "Cannot open the file for writing: ";
constexpr const char* CANNOT_WRITE = "Cannot write the file: ";
constexpr const char* OUTPUT_CLOSED = "The file stream is closed: ";

}  // namespace

VltStreamFileOutput::VltStreamFileOutput(std::string name, bool append) : m_name(std::move(name)) {
  const std::filesystem::path path(m_name);
  std::error_code error;
  if (m_name.empty() || std::filesystem::is_directory(path, error)) {
    throw VltStreamError(CANNOT_OPEN_FOR_WRITING + m_name);
  }
  try {
    // Every flush replaces the file through a new file beside it: one that
    // cannot be made fails the opening, as an open file would.
    platform::checkReplaceable(path);
    // The buffer stays empty here, so the first flush drops whatever the file held.
    if (!append) return;
    if (auto content = platform::readWholeFile(path)) m_output = std::move(*content);
  } catch (const std::exception& failure) {
    throw VltStreamError(CANNOT_OPEN_FOR_WRITING + m_name + " (" + failure.what() + ")");
  }
}

VltStreamFileOutput::~VltStreamFileOutput() {
  if (m_closed) return;
  // An exception leaving a destructor would end the program, so a failed last write is only
  // reported as a warning; a caller that must know of it has to call close itself.
  try {
    close();
  } catch (const std::exception& failure) {
    platform::warn(failure.what());
  }
}

std::vector<std::uint8_t>& VltStreamFileOutput::open() {
  if (m_closed) throw VltStreamError(OUTPUT_CLOSED + m_name);
  return m_output;
}

void VltStreamFileOutput::writeByte(int value) { open().push_back(static_cast<std::uint8_t>(value)); }

void VltStreamFileOutput::writeInt(std::int32_t value) { primitives::appendInt(open(), value); }

void VltStreamFileOutput::writeDouble(double value) { primitives::appendDouble(open(), value); }

void VltStreamFileOutput::writeString(const std::string& value) { primitives::appendString(open(), value); }

int VltStreamFileOutput::writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) {
  return primitives::appendBytes(open(), bytes, pos, len);
}

void VltStreamFileOutput::flush() {
  try {
    platform::writeFileAtomically(m_name, open());
  } catch (const VltStreamError&) {
    // The error open() throws for a closed stream passes unchanged instead of being reported as a
    // failed write.
    throw;
  } catch (const std::exception& failure) {
    throw VltStreamError(CANNOT_WRITE + std::string(failure.what()));
  }
}

void VltStreamFileOutput::close() {
  if (m_closed) return;
  // Comes before the flag is set: if it throws, the stream stays open with its bytes and close can
  // be tried again.
  flush();
  m_closed = true;
  m_output = {};
}

std::vector<std::uint8_t> VltStreamFileOutput::getBytes() {
  // Brings the file up to date before it is read back; on a closed stream this throws. After an
  // append the answer includes what the file held before.
  flush();
  try {
    return platform::readWholeFile(m_name).value_or(std::vector<std::uint8_t>{});
  } catch (const std::exception& failure) {
    throw VltStreamError(CANNOT_WRITE + std::string(failure.what()));
  }
}

}  // namespace veltmark::stream
