#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/stream/IVltStreamSequentialInput.h"
#include "veltmark/stream/VltByteReader.h"

namespace veltmark::stream {

// Reads the bytes stored by VltStreamSharedObjectOutput under a name.
class VltStreamSharedObjectInput : public IVltStreamSequentialInput {
 public:
  // Reads the store entry at once. Throws VltDecodingError when its text is
  // not in the stored form; an entry with no text leaves the stream not ready.
  explicit VltStreamSharedObjectInput(const std::string& name);
  // The reader points into m_bytes, so the stream stays where it was made.
  VltStreamSharedObjectInput(const VltStreamSharedObjectInput&) = delete;
  VltStreamSharedObjectInput& operator=(const VltStreamSharedObjectInput&) = delete;

  // True when the store held bytes under the name; reading a stream that is
  // not ready fails with the end-of-input error.
  bool isReady() const { return m_bytesInput.has_value(); }

  int readByte() override { return reader().readByte(); }
  std::int32_t readInt() override { return reader().readInt(); }
  double readDouble() override { return reader().readDouble(); }
  std::string readString() override { return reader().readString(); }
  int readBytes(std::vector<std::uint8_t>& bytes, int pos, int len) override {
    return reader().readBytes(bytes, pos, len);
  }
  void close() override {}

 private:
  VltByteReader& reader();

  std::vector<std::uint8_t> m_bytes;
  std::optional<VltByteReader> m_bytesInput;
};

}  // namespace veltmark::stream
