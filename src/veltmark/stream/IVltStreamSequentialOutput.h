#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltmark::stream {

// Appends primitive values, little-endian, in the order they are written.
class IVltStreamSequentialOutput {
 public:
  virtual ~IVltStreamSequentialOutput() = default;

  // The low 8 bits of value.
  virtual void writeByte(int value) = 0;
  virtual void writeInt(std::int32_t value) = 0;
  virtual void writeDouble(double value) = 0;
  // The byte count as an int, then every byte as a 16-bit unit (the byte, then 0x00).
  virtual void writeString(const std::string& value) = 0;
  // Appends len bytes of bytes from pos on and answers how many were written.
  // Fails with VltOutOfBoundsError when pos or len is negative or pos + len
  // exceeds the array.
  virtual int writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) = 0;
  virtual void flush() = 0;
  virtual void close() = 0;
  // Every byte written so far.
  virtual std::vector<std::uint8_t> getBytes() = 0;
};

}  // namespace veltmark::stream
