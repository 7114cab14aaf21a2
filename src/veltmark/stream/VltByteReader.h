#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltmark::stream {

// Reads primitives forward over bytes it does not own; the owner keeps the
// bytes alive and in place for the reader's life.
class VltByteReader {
 public:
  explicit VltByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  int readByte();
  std::int32_t readInt();
  double readDouble();
  std::string readString();
  int readBytes(std::vector<std::uint8_t>& bytes, int pos, int len);

  std::size_t bytesAvailable() const { return m_bytes.size() - m_position; }

 private:
  // Answers the next count bytes and moves past them, or throws VltEndOfInputError.
  const std::uint8_t* take(std::size_t count);

  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

}  // namespace veltmark::stream
