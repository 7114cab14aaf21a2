#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltmark::stream {

// Reads primitive values, little-endian, forward from the first byte.
// Every read that runs past the last byte fails with VltEndOfInputError.
class IVltStreamSequentialInput {
 public:
  virtual ~IVltStreamSequentialInput() = default;

  // 0 to 255.
  virtual int readByte() = 0;
  virtual std::int32_t readInt() = 0;
  virtual double readDouble() = 0;
  // A count n, then n 16-bit units giving one byte each (the low 8 bits);
  // n of 0 or less gives the empty string. A count larger than what is left
  // fails before anything is allocated.
  virtual std::string readString() = 0;
  // Copies up to len of the next bytes into bytes from pos on and answers how
  // many it copied. VltOutOfBoundsError for a bad pos/len; VltEndOfInputError
  // when nothing is left and len is above 0.
  virtual int readBytes(std::vector<std::uint8_t>& bytes, int pos, int len) = 0;
  virtual void close() = 0;
};

}  // namespace veltmark::stream
