#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

// The Base64 form of the profile files: the standard alphabet, "=" padding
// and no line breaks. Decoding is strict, so a damaged file is told apart
// from a profile: anything encode would not have written fails.
class Base64 {
 public:
  Base64() = delete;

  static std::string encode(std::span<const std::uint8_t> bytes);
  // Throws std::runtime_error for a length that is not a multiple of 4, a
  // character outside the alphabet (white space included), padding anywhere
  // but at the end or more than two pad characters, and set bits after the
  // last whole byte.
  static std::vector<std::uint8_t> decode(std::string_view text);
};

}  // namespace progress
