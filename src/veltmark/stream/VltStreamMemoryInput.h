#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltmark/stream/IVltStreamSequentialInput.h"
#include "veltmark/stream/VltByteReader.h"

namespace veltmark::stream {

// Reads a byte array held in memory, from its first byte.
class VltStreamMemoryInput : public IVltStreamSequentialInput {
 public:
  explicit VltStreamMemoryInput(std::vector<std::uint8_t> bytes);
  // The reader points into m_bytes, so the stream stays where it was made.
  VltStreamMemoryInput(const VltStreamMemoryInput&) = delete;
  VltStreamMemoryInput& operator=(const VltStreamMemoryInput&) = delete;

  int readByte() override { return m_bytesInput.readByte(); }
  std::int32_t readInt() override { return m_bytesInput.readInt(); }
  double readDouble() override { return m_bytesInput.readDouble(); }
  std::string readString() override { return m_bytesInput.readString(); }
  int readBytes(std::vector<std::uint8_t>& bytes, int pos, int len) override {
    return m_bytesInput.readBytes(bytes, pos, len);
  }
  void close() override {}

 private:
  const std::vector<std::uint8_t> m_bytes;
  VltByteReader m_bytesInput;
};

}  // namespace veltmark::stream
