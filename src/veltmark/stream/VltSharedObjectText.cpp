/*
 * Turns bytes into printable text and back, six bits to a character, highest bits first. encode
 * writes the header and then the digits; decode checks the whole header before it looks at a
 * digit, then maps each character through a table built at compile time from the same alphabet.
 * Both work through the full groups of three bytes or four digits first and treat the shorter tail
 * separately.
 */
#include "veltmark/stream/VltSharedObjectText.h"

#include <array>

#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

constexpr const char* BAD_PREFIX = "Shared-object text does not start with 's'";
constexpr const char* BAD_COUNT = "Shared-object text has no digit count followed by ':'";
constexpr const char* BAD_LENGTH =
    "Shared-object text does not hold the number of digits its count announces";
constexpr const char* PARTIAL_BYTE = "Shared-object text has a digit count that cannot be whole bytes";
constexpr const char* BAD_DIGIT = "Shared-object text holds a character outside its digits";

constexpr int NOT_A_DIGIT = -1;

// Inverts DIGITS: the entry at a character's code is its position in the alphabet, so 'A' gives 0
// and ':' gives 63, and other characters keep NOT_A_DIGIT.
constexpr std::array<int, 256> makeDigitValues() {
  std::array<int, 256> values{};
  values.fill(NOT_A_DIGIT);
  for (std::size_t i = 0; i < VltSharedObjectText::DIGITS.size(); ++i) {
    values[static_cast<unsigned char>(VltSharedObjectText::DIGITS[i])] = static_cast<int>(i);
  }
  return values;
}

constexpr std::array<int, 256> DIGIT_VALUES = makeDigitValues();

std::uint32_t digitValue(char c) {
  // Plain char may be signed; without the cast a character above 127 could index before the table.
  const int value = DIGIT_VALUES[static_cast<unsigned char>(c)];
  if (value == NOT_A_DIGIT) throw VltDecodingError(BAD_DIGIT);
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string VltSharedObjectText::encode(std::span<const std::uint8_t> bytes) {
  // Rounds the bits up to whole digits: 4 bytes are 32 bits, and (32 + 5) / 6 gives 6 digits.
  const std::size_t digitCount = (bytes.size() * 8 + 5) / 6;
  std::string text = "s" + std::to_string(digitCount) + ":";
  text.reserve(text.size() + digitCount);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text.push_back(DIGITS[(group >> 18) & 63]);
    text.push_back(DIGITS[(group >> 12) & 63]);
    text.push_back(DIGITS[(group >> 6) & 63]);
    text.push_back(DIGITS[group & 63]);
  }
  const std::size_t left = bytes.size() - i;
  if (left == 2) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 8) | bytes[i + 1];
    text.push_back(DIGITS[(group >> 10) & 63]);
    text.push_back(DIGITS[(group >> 4) & 63]);
    // Three digits hold 18 bits and two bytes only 16, so the last digit ends in two zero bits.
    text.push_back(DIGITS[(group << 2) & 63]);
  } else if (left == 1) {
    // The first digit takes the upper six bits, the second the lower two followed by four zeros:
    // the byte 0xFF gives 63 and 48, so the whole text is "s2::w".
    text.push_back(DIGITS[bytes[i] >> 2]);
    text.push_back(DIGITS[(bytes[i] << 4) & 63]);
  }
  return text;
}

std::vector<std::uint8_t> VltSharedObjectText::decode(std::string_view text) {
  if (text.empty() || text.front() != 's') throw VltDecodingError(BAD_PREFIX);
  std::size_t pos = 1;
  // The count can never exceed the text's own length, which also keeps it from overflowing.
  std::size_t count = 0;
  const std::size_t countStart = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    count = count * 10 + static_cast<std::size_t>(text[pos] - '0');
    if (count > text.size()) throw VltDecodingError(BAD_LENGTH);
    ++pos;
  }
  // The colon is also a digit of the alphabet, but the loop above stops at the first character
  // that is not decimal, so the first colon is always the separator.
  if (pos == countStart || pos >= text.size() || text[pos] != ':') throw VltDecodingError(BAD_COUNT);
  ++pos;
  if (text.size() - pos != count) throw VltDecodingError(BAD_LENGTH);
  // A single digit left over carries six bits, too few for a byte; the tail code below relies on
  // never seeing one.
  if (count % 4 == 1) throw VltDecodingError(PARTIAL_BYTE);

  const std::string_view digits = text.substr(pos);
  std::vector<std::uint8_t> bytes;
  // The extra 2 covers the longest tail: 7 digits give 3 + 2 bytes.
  bytes.reserve(count / 4 * 3 + 2);
  std::size_t i = 0;
  for (; i + 4 <= digits.size(); i += 4) {
    const std::uint32_t group = (digitValue(digits[i]) << 18) | (digitValue(digits[i + 1]) << 12) |
                                (digitValue(digits[i + 2]) << 6) | digitValue(digits[i + 3]);
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    bytes.push_back(static_cast<std::uint8_t>(group));
  }
  const std::size_t left = digits.size() - i;
  if (left == 3) {
    const std::uint32_t group =
        (digitValue(digits[i]) << 12) | (digitValue(digits[i + 1]) << 6) | digitValue(digits[i + 2]);
    // Of the 18 bits the upper 16 are the two bytes; the two filler bits at the bottom are
    // dropped.
    bytes.push_back(static_cast<std::uint8_t>(group >> 10));
    bytes.push_back(static_cast<std::uint8_t>(group >> 2));
  } else if (left == 2) {
    const std::uint32_t group = (digitValue(digits[i]) << 6) | digitValue(digits[i + 1]);
    // Twelve bits hold one byte and four filler bits, which the shift drops.
    bytes.push_back(static_cast<std::uint8_t>(group >> 4));
  }
  return bytes;
}

}  // namespace veltmark::stream
