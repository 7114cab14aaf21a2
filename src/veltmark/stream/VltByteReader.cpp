/*
 * Walks a borrowed run of bytes with one cursor that only moves forward. The reads get their bytes
 * through take, which holds the bounds check, and leave decoding to the primitives functions. A
 * take that fails leaves the cursor where it was, but readString has by then already consumed its
 * count.
 */
#include "veltmark/stream/VltByteReader.h"

#include <algorithm>
#include <cstring>

#include "veltmark/stream/VltPrimitives.h"
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {

const std::uint8_t* VltByteReader::take(std::size_t count) {
  // Compared with what is left, not by adding count to the position, so a huge count cannot wrap
  // around.
  if (count > bytesAvailable()) throw VltEndOfInputError();
  const std::uint8_t* start = m_bytes.data() + m_position;
  m_position += count;
  return start;
}

int VltByteReader::readByte() { return *take(1); }

std::int32_t VltByteReader::readInt() { return primitives::decodeInt(take(primitives::INT_SIZE)); }

double VltByteReader::readDouble() { return primitives::decodeDouble(take(primitives::DOUBLE_SIZE)); }

std::string VltByteReader::readString() {
  const std::int32_t count = readInt();
  if (count <= 0) return {};
  const auto units = static_cast<std::size_t>(count);
  // Checked before allocating: a corrupt count never asks for more memory than the input holds.
  return primitives::decodeStringUnits(take(units * primitives::STRING_UNIT_SIZE), units);
}

int VltByteReader::readBytes(std::vector<std::uint8_t>& bytes, int pos, int len) {
  primitives::checkRange(bytes.size(), pos, len);
  if (len == 0) return 0;
  if (bytesAvailable() == 0) throw VltEndOfInputError();
  // A short read is no failure: with 3 bytes left and a len of 10 it copies 3 and answers 3.
  const std::size_t count = std::min(static_cast<std::size_t>(len), bytesAvailable());
  std::memcpy(bytes.data() + pos, take(count), count);
  return static_cast<int>(count);
}

}  // namespace veltmark::stream
