#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The primitive encodings shared by every stream: little-endian ints and
// doubles, strings as a byte count followed by one 16-bit unit per byte.
namespace veltmark::stream::primitives {

constexpr std::size_t INT_SIZE = 4;
constexpr std::size_t DOUBLE_SIZE = 8;
constexpr std::size_t STRING_UNIT_SIZE = 2;

void appendInt(std::vector<std::uint8_t>& out, std::int32_t value);
void appendDouble(std::vector<std::uint8_t>& out, double value);
void appendString(std::vector<std::uint8_t>& out, const std::string& value);

std::int32_t decodeInt(const std::uint8_t* bytes);
double decodeDouble(const std::uint8_t* bytes);
// One byte per 16-bit unit: the unit's low 8 bits (the writer never sets the high ones).
std::string decodeStringUnits(const std::uint8_t* units, std::size_t count);

// Throws VltOutOfBoundsError unless 0 <= pos, 0 <= len and pos + len <= size.
void checkRange(std::size_t size, int pos, int len);
// Appends bytes[pos, pos + len) after checkRange; answers len.
int appendBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes, int pos, int len);

}  // namespace veltmark::stream::primitives
