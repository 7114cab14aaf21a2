#include "progress/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace progress {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, StandardVectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                                    {"f", "Zg=="},
                                                                    {"fo", "Zm8="},
                                                                    {"foo", "Zm9v"},
                                                                    {"foob", "Zm9vYg=="},
                                                                    {"fooba", "Zm9vYmE="},
                                                                    {"foobar", "Zm9vYmFy"},
                                                                    {"\xfb\xff\xbf", "+/+/"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
    EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
  }
}

TEST(Base64, EveryByteValueRoundTripsAtEveryPadding) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  for (std::size_t cut = 256; cut >= 254; --cut) {
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const std::string text = Base64::encode(part);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64::decode(text), part) << cut;
  }
}

TEST(Base64, RejectsWhatEncodeNeverWrites) {
  for (const std::string& text : std::vector<std::string>{
           "Zg=",                    // length
           "Zm9vYg",                 // padding left out
           "Zm9v\nYg==",             // line break
           "Zm9v\r\nYg==",           // line break
           "Zm 9",                   // white space
           "Zm9vYg== ",              // trailing white space
           "Zm-_",                   // the URL-safe alphabet
           "Zm9\xc3",                // not ASCII
           std::string("Zm\0v", 4),  // a NUL byte
           "=Zm9",                   // padding first
           "Zm=v",                   // a digit after padding
           "Zg==Zm9v",               // padding inside the text
           "Z===",                   // three pad characters
           "====",                   // padding only
           "Zh==",                   // set bits after the one byte
           "Zm9=",                   // set bits after the two bytes
       }) {
    EXPECT_THROW(Base64::decode(text), std::runtime_error) << text;
  }
}

}  // namespace
}  // namespace progress
