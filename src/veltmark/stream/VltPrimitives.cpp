/*
 * Converts ints, doubles and strings to and from little-endian bytes by shifting, so the result
 * does not depend on the host's byte order. The append functions grow the caller's vector. The
 * decode functions read from a bare pointer without a length check, so the caller must first make
 * sure enough bytes are there.
 */
#include "veltmark/stream/VltPrimitives.h"

#include <bit>

#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream::primitives {

void appendInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Lowest byte first: 258 goes out as 02 01 00 00.
  for (std::size_t i = 0; i < INT_SIZE; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void appendDouble(std::vector<std::uint8_t>& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < DOUBLE_SIZE; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void appendString(std::vector<std::uint8_t>& out, const std::string& value) {
  // The count is in bytes, not units: "AB" becomes 02 00 00 00, then 41 00 42 00.
  appendInt(out, static_cast<std::int32_t>(value.size()));
  out.reserve(out.size() + value.size() * STRING_UNIT_SIZE);
  for (char c : value) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
  }
}

std::int32_t decodeInt(const std::uint8_t* bytes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < INT_SIZE; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

double decodeDouble(const std::uint8_t* bytes) {
  std::uint64_t bits = 0;
  // Widened before the shift, because a byte promotes only to int, too narrow for shifts of 32 and
  // more.
  for (std::size_t i = 0; i < DOUBLE_SIZE; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

std::string decodeStringUnits(const std::uint8_t* units, std::size_t count) {
  std::string result(count, '\0');
  for (std::size_t i = 0; i < count; ++i) result[i] = static_cast<char>(units[i * STRING_UNIT_SIZE]);
  return result;
}

void checkRange(std::size_t size, int pos, int len) {
  // The signs are tested first, as a negative int would turn into a huge size_t; the sum is taken
  // in size_t because it could overflow an int.
  if (pos < 0 || len < 0 || static_cast<std::size_t>(pos) + static_cast<std::size_t>(len) > size) {
    throw VltOutOfBoundsError();
  }
}

int appendBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes, int pos, int len) {
  checkRange(bytes.size(), pos, len);
  out.insert(out.end(), bytes.begin() + pos, bytes.begin() + pos + len);
  return len;
}

}  // namespace veltmark::stream::primitives
