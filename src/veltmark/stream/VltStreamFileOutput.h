#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltmark/stream/IVltStreamSequentialOutput.h"

namespace veltmark::stream {

// Writes a file. The content is assembled in memory and every flush replaces
// the file atomically with everything written since construction (after the
// old content when appending), so a crash never leaves half a file; the file
// on disk keeps its old content until the first flush or close.
class VltStreamFileOutput : public IVltStreamSequentialOutput {
 public:
  // Fails with VltStreamError when the file cannot be written there (missing
  // or read-only folder, a folder in its place, a file in the way of the
  // path) or, when appending, its content cannot be read.
  VltStreamFileOutput(std::string name, bool append);
  // Closes a stream that is still open; a failure then is traced, not thrown.
  ~VltStreamFileOutput() override;
  VltStreamFileOutput(const VltStreamFileOutput&) = delete;
  VltStreamFileOutput& operator=(const VltStreamFileOutput&) = delete;

  void writeByte(int value) override;
  void writeInt(std::int32_t value) override;
  void writeDouble(double value) override;
  void writeString(const std::string& value) override;
  int writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) override;
  void flush() override;
  // Flushes, then takes no further operations.
  void close() override;
  // Flushes, then reads the whole file back from disk.
  std::vector<std::uint8_t> getBytes() override;

 private:
  std::vector<std::uint8_t>& open();

  std::string m_name;
  // The file's content as the next flush will store it.
  std::vector<std::uint8_t> m_output;
  bool m_closed = false;
};

}  // namespace veltmark::stream
