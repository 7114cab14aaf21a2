/*
 * Pins the text form of stored bytes: the letter s, a decimal digit count, a colon, then digits of
 * six bits each without padding. Fixed vectors run in both directions, generated data makes the
 * round trip, and malformed texts must throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "veltmark/stream/VltSharedObjectText.h"
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

using testing::hex;

TEST(VltSharedObjectText, EncodesEveryGroupSize) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  const Case cases[] = {
      {"", "s0:"},
      {"00", "s2:AA"},
      {"FF", "s2::w"},
      {"00 01", "s3:AAE"},
      {"00 01 02", "s4:AAEC"},
      {"FF FF FF", "s4:::::"},
      {"FB EF BE", "s4:%%%%"},
      {"00 01 02 03", "s6:AAECAw"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VltSharedObjectText::encode(hex(c.bytes)), c.text) << c.bytes;
    EXPECT_EQ(VltSharedObjectText::decode(c.text), hex(c.bytes)) << c.text;
  }
}

TEST(VltSharedObjectText, EveryByteValueRoundTrips) {
  // Steps of 7 reach each remainder modulo 3, so full groups and both short tails occur.
  for (std::size_t length = 0; length < 300; length += 7) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + length);
    const std::string text = VltSharedObjectText::encode(bytes);
    // The count rounds up: 7 bytes are 56 bits, and (56 + 5) / 6 gives 10 digits.
    EXPECT_EQ(text.rfind("s" + std::to_string((length * 8 + 5) / 6) + ":", 0), 0u);
    EXPECT_EQ(VltSharedObjectText::decode(text), bytes);
  }
}

TEST(VltSharedObjectText, MalformedTextIsADecodingError) {
  // The last count is 2^64 + 1, which would wrap to 1 in 64 bits.
  const char* cases[] = {
      "",
      "s",
      "s:",
      "sx:",
      "s4",
      "s4AAEC",
      "S4:AAEC",
      "s-4:AAEC",
      "s5:AAEC",
      "s3:AAEC",
      "s4:AAE=",
      "s4:AA C",
      "s4:AAE\xC3",
      "s1:A",
      "s5:AAAAA",
      "s99999999999999999999999:A",
      "s18446744073709551617:",
  };
  for (const char* text : cases) EXPECT_THROW(VltSharedObjectText::decode(text), VltDecodingError) << text;
}

}  // namespace
}  // namespace veltmark::stream
