#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltmark::stream {

// The text form in which the shared-object streams keep their bytes: "s",
// the number of digits that follow in decimal, ":", then the bytes in a
// Base64 variant without padding (3 bytes give 4 digits, 2 give 3, 1 gives 2).
class VltSharedObjectText {
 public:
  static constexpr std::string_view DIGITS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
  // The field of the store entry that holds the text.
  static constexpr const char* FIELD = "string";

  static std::string encode(std::span<const std::uint8_t> bytes);
  // The inverse of encode. Throws VltDecodingError for text not in that form:
  // another leading letter, a missing count or colon, a count that is not the
  // exact number of digits present, a count of digits that cannot be whole
  // bytes, or a character outside the 64 digits.
  static std::vector<std::uint8_t> decode(std::string_view text);
};

}  // namespace veltmark::stream
