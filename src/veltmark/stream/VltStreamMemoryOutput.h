#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltmark/stream/IVltStreamSequentialOutput.h"

namespace veltmark::stream {

// Collects the written bytes in memory (the player profiles turn them into text).
class VltStreamMemoryOutput : public IVltStreamSequentialOutput {
 public:
  VltStreamMemoryOutput() = default;

  void writeByte(int value) override;
  void writeInt(std::int32_t value) override;
  void writeDouble(double value) override;
  void writeString(const std::string& value) override;
  int writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) override;
  void flush() override {}
  void close() override {}
  // A copy: later writes append after it and leave the returned array as it was.
  std::vector<std::uint8_t> getBytes() override { return m_bytesOutput; }

 private:
  std::vector<std::uint8_t> m_bytesOutput;
};

}  // namespace veltmark::stream
