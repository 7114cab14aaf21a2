/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time. Both directions
 * gather 24 bits in one integer and cut it up again, encode by 6 bits and decode by 8. Decoding
 * looks characters up in a table built at compile time from the alphabet that encode indexes, so
 * the two cannot drift apart.
 */
#include "progress/Base64.h"

#include <array>
#include <stdexcept>

namespace progress {

namespace {

constexpr const char* ERROR_LENGTH = "Base64.decode(): the length is not a multiple of 4";
constexpr const char* ERROR_CHARACTER = "Base64.decode(): a character outside the alphabet";
constexpr const char* ERROR_PADDING = "Base64.decode(): misplaced padding";
constexpr const char* ERROR_TRAILING_BITS = "Base64.decode(): set bits after the last byte";

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char PAD = '=';
constexpr std::int8_t NOT_A_DIGIT = -1;

// Each of the 256 byte values gets an entry, so decode can look up any input byte without a range
// check.
constexpr std::array<std::int8_t, 256> makeDigitTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = NOT_A_DIGIT;
  for (std::size_t i = 0; i < ALPHABET.size(); ++i) {
    table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr std::array<std::int8_t, 256> DIGITS = makeDigitTable();

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += ALPHABET[(group >> 18) & 63];
    text += ALPHABET[(group >> 12) & 63];
    text += ALPHABET[(group >> 6) & 63];
    text += ALPHABET[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left over fills two digits, two bytes fill three. The bits with no byte behind them
    // stay 0, which decode insists on.
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    text += ALPHABET[(group >> 18) & 63];
    text += ALPHABET[(group >> 12) & 63];
    text += rest == 2 ? ALPHABET[(group >> 6) & 63] : PAD;
    text += PAD;
  }
  return text;
}

std::vector<std::uint8_t> Base64::decode(std::string_view text) {
  if (text.size() % 4 != 0) throw std::runtime_error(ERROR_LENGTH);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding only closes the last group, as "xx==" or "xxx=".
    std::size_t pads = 0;
    if (last && text[i + 3] == PAD) pads = text[i + 2] == PAD ? 2 : 1;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4 - pads; ++k) {
      // The cast keeps the index within 0 to 255, since a plain char may be negative.
      const std::int8_t digit = DIGITS[static_cast<unsigned char>(text[i + k])];
      if (digit == NOT_A_DIGIT)
        throw std::runtime_error(text[i + k] == PAD ? ERROR_PADDING : ERROR_CHARACTER);
      group |= static_cast<std::uint32_t>(digit) << (18 - 6 * k);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (pads < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (pads < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    // The digits' bits beyond the last whole byte must be 0, so each byte
    // string has exactly one text.
    const std::uint32_t unused = pads == 2 ? 0xFFFFu : pads == 1 ? 0xFFu : 0u;
    if ((group & unused) != 0) throw std::runtime_error(ERROR_TRAILING_BITS);
  }
  return bytes;
}

}  // namespace progress
