#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltmark/stream/IVltStreamSequentialOutput.h"

namespace veltmark::stream {

// Collects bytes in memory; each flush stores everything written since
// construction, as shared-object text, in the field "string" of the store
// entry named m_name (the user settings).
class VltStreamSharedObjectOutput : public IVltStreamSequentialOutput {
 public:
  // The store is not read or touched before the first flush.
  explicit VltStreamSharedObjectOutput(std::string name);

  void writeByte(int value) override;
  void writeInt(std::int32_t value) override;
  void writeDouble(double value) override;
  void writeString(const std::string& value) override;
  int writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) override;
  // Replaces the stored text atomically; throws std::runtime_error when the
  // store cannot be written, leaving the earlier text in place.
  void flush() override;
  void close() override { flush(); }
  // Flushes, then answers the content; the stream stays usable.
  std::vector<std::uint8_t> getBytes() override;

 private:
  std::vector<std::uint8_t> m_bytesOutput;
  std::string m_name;
};

}  // namespace veltmark::stream
