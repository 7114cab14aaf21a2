/*
 * Pins the tagged value format byte by byte and the reader's answers to odd, malformed, truncated
 * and too deeply nested input. A value starts with a version byte of 0 and a tag, followed by its
 * payload; containers repeat that layout for their elements. The write and read helpers run the
 * serializer over memory streams, so most tests compare plain byte vectors. FailingOutput
 * interrupts a write at a chosen byte to show what a container leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StreamTestSupport.h"
#include "veltmark/stream/VltStreamError.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"

namespace veltmark::stream {
namespace {

using nlohmann::json;
using testing::hex;

std::vector<std::uint8_t> write(const json& value) {
  VltStreamMemoryOutput output;
  VltStreamHelper::serialize(value, output);
  return output.getBytes();
}

// Bytes left over after the value go unnoticed here; consumed is the helper that measures them.
json read(const std::vector<std::uint8_t>& bytes) {
  VltStreamMemoryInput input(bytes);
  return VltStreamHelper::deserialize(input);
}

// How many bytes a read consumed.
std::size_t consumed(const std::vector<std::uint8_t>& bytes) {
  VltStreamMemoryInput input(bytes);
  VltStreamHelper::deserialize(input);
  std::size_t left = 0;
  try {
    // Counts the bytes the value left unread. The end-of-input error is the normal way out, and
    // left grows only after a read that succeeded.
    for (;; ++left) input.readByte();
  } catch (const VltEndOfInputError&) {
  }
  return bytes.size() - left;
}

TEST(VltStreamHelper, DocumentedByteVectorsBothWays) {
  struct Case {
    json value;
    const char* bytes;
    // Differs from value where the format has no matching type: integers come back as doubles,
    // null and binary as the string BAD.
    json readBack;
  };
  const Case cases[] = {
      {"ab", "00 01 02 00 00 00 61 00 62 00", "ab"},
      {1, "00 02 00 00 00 00 00 00 F0 3F", 1.0},
      {1.0, "00 02 00 00 00 00 00 00 F0 3F", 1.0},
      {true, "00 06 01", true},
      {false, "00 06 00", false},
      {nullptr, "00 01 03 00 00 00 42 00 41 00 44 00", "BAD"},
      {json::object(), "00 03 00 00 00 00", json::object()},
      {json::array(), "00 04 00 00 00 00", json::array()},
      {{{"a", true}}, "00 03 01 00 00 00 01 00 00 00 61 00 00 06 01", {{"a", true}}},
      {json::array({0.5}), "00 04 01 00 00 00 00 02 00 00 00 00 00 00 E0 3F", json::array({0.5})},
      {"", "00 01 00 00 00 00", ""},
      {json::binary({1, 2}), "00 01 03 00 00 00 42 00 41 00 44 00", "BAD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write(c.value), hex(c.bytes)) << c.value.dump();
    const json back = read(hex(c.bytes));
    EXPECT_EQ(back, c.readBack) << c.bytes;
    // nlohmann compares 1 and 1.0 as equal, so equality alone would not notice a number of the
    // wrong kind.
    EXPECT_EQ(back.type(), c.readBack.type()) << c.bytes;
  }
}

TEST(VltStreamHelper, NestedMapsAndArraysRoundTripWithNumbersAsDoubles) {
  const json value = {
      {"list",
       json::array({1, json::object({{"inner", json::array({2, "x", false, json::array()})}}), -3.25})},
      {"empty", json::object()},
      {"utf8", "\xC3\xA9t\xC3\xA9"},
      {"", 1e300},
  };
  const json back = read(write(value));
  EXPECT_EQ(back, value);
  // The comparison above also holds for integers, so the change to double needs its own check.
  EXPECT_TRUE(back["list"][0].is_number_float());
  EXPECT_TRUE(back["list"][1]["inner"][0].is_number_float());
  EXPECT_EQ(back["utf8"], "\xC3\xA9t\xC3\xA9");
}

TEST(VltStreamHelper, ReaderAnswersNullOrValueForOddHeaders) {
  struct Case {
    const char* bytes;
    json expected;
    std::size_t consumed;
  };
  // The map with two equal keys takes 2 header bytes, 4 count bytes and two entries of 9 bytes, 24
  // in all; the later entry wins.
  const Case cases[] = {
      {"01 02 00 00", nullptr, 1},               // outermost version other than 0: one byte read
      {"00 05 01 02 03", nullptr, 2},            // reserved tag: only version and tag read
      {"00 00 01 02 03", nullptr, 2},            // the other reserved tag
      {"00 07", nullptr, 2},                     // unknown tag
      {"00 FF", nullptr, 2},                     //
      {"00 06 02", false, 3},                    // a bool byte other than 1 is false
      {"00 03 FF FF FF FF", json::object(), 6},  // a negative count reads as empty
      {"00 04 00 00 00 80", json::array(), 6},   //
      {"00 01 FF FF FF FF", "", 6},              // a negative string length is the empty string
      {"00 03 02 00 00 00 01 00 00 00 6B 00 00 06 00 01 00 00 00 6B 00 00 06 01", {{"k", true}}, 24},
      // nested reserved tags are null elements and reading goes on
      {"00 04 02 00 00 00 00 05 00 06 01", json::array({nullptr, true}), 11},
      {"00 01 01 00 00 00 41 01", "A", 8},  // a unit above 255 keeps its low 8 bits
  };
  for (const Case& c : cases) {
    const auto bytes = hex(c.bytes);
    EXPECT_EQ(read(bytes), c.expected) << c.bytes;
    EXPECT_EQ(consumed(bytes), c.consumed) << c.bytes;
  }
}

TEST(VltStreamHelper, MalformedInputsFailWithTheStreamsError) {
  struct Case {
    const char* bytes;
    const char* why;
  };
  // The huge counts are 2147483647 elements or characters with almost no data behind them, so the
  // reader has to fail on the missing bytes and not trust the count.
  const Case cases[] = {
      {"", "empty"},
      {"00", "no tag"},
      {"00 01 05 00 00 00 61 00", "string shorter than its count"},
      {"00 01 FF FF FF 7F", "huge string count"},
      {"00 04 FF FF FF 7F 00 06 01", "huge array count"},
      {"00 03 FF FF FF 7F", "huge map count"},
      {"00 03 01 00 00 00 FF FF FF 7F", "huge key length"},
      {"00 02 00 00 00 00 00 00 F0", "short double"},
      {"00 04 01 00 00 00 01 06 01", "nested version byte not 0"},
      {"00 03 01 00 00 00 01 00 00 00 61 00 02 06 01", "nested version byte not 0 in a map"},
  };
  for (const Case& c : cases) {
    // The base class is enough here, because the cases mix end-of-input and format errors.
    EXPECT_THROW(read(hex(c.bytes)), VltStreamError) << c.why;
  }
  // The same input as in the table, now with the exact type: a wrong nested version is a format
  // error, not missing data.
  EXPECT_THROW(read(hex("00 04 01 00 00 00 01 06 01")), VltStreamFormatError);
}

TEST(VltStreamHelper, TruncatedAtEveryByteFails) {
  const auto bytes = write({{"name", "value"}, {"list", json::array({1, true, json::object({{"x", 0.5}})})}});
  // The uncut bytes must be readable first, or the cuts below could fail for some other reason.
  ASSERT_EQ(read(bytes).size(), 2u);
  // Runs over each proper prefix, from no bytes at all to one byte short of the whole.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_THROW(read(cut), VltEndOfInputError) << length;
  }
}

TEST(VltStreamHelper, NestingBeyondTheLimitIsAFormatErrorNotACrash) {
  // 100000 nested arrays of one element each, far deeper than the limit.
  std::vector<std::uint8_t> deep;
  for (int i = 0; i < 100000; ++i) {
    // One level is version 0, tag 4 and a count of 1, six bytes. The innermost array has no
    // element, so a reader without a limit would end in an end-of-input error instead of the
    // format error expected below.
    for (int b : {0x00, 0x04, 0x01, 0x00, 0x00, 0x00}) deep.push_back(static_cast<std::uint8_t>(b));
  }
  EXPECT_THROW(read(deep), VltStreamFormatError);

  // The deepest value the writer writes is read back; deeper containers are written as "BAD".
  json value = true;
  // Ten levels more than the limit, so the writer has to cut the value off.
  for (int i = 0; i < VltStreamHelper::c_maxDepth + 10; ++i) value = json::array({value});
  json back = read(write(value));
  int depth = 0;
  while (back.is_array()) {
    // The json assignment takes its argument by value, so the child is copied before the array
    // holding it is released.
    back = back[0];
    ++depth;
  }
  EXPECT_EQ(depth, VltStreamHelper::c_maxDepth);
  EXPECT_EQ(back, "BAD");
}

// An output whose writes fail once a budget of bytes is spent.
class FailingOutput : public VltStreamMemoryOutput {
 public:
  explicit FailingOutput(int budget) : m_budget(budget) {}
  void writeByte(int value) override {
    spend(1);
    VltStreamMemoryOutput::writeByte(value);
  }
  void writeInt(std::int32_t value) override {
    spend(4);
    VltStreamMemoryOutput::writeInt(value);
  }
  void writeDouble(double value) override {
    spend(8);
    VltStreamMemoryOutput::writeDouble(value);
  }
  void writeString(const std::string& value) override {
    // A count of 4 bytes and 2 bytes per character, which holds for ASCII text only: "k" costs 6.
    spend(4 + 2 * static_cast<int>(value.size()));
    VltStreamMemoryOutput::writeString(value);
  }
  // Bytes that may still be written; -1 means the one failure has happened and writes are no
  // longer limited.
  int m_budget;

 private:
  // Called before the base class writes, so a refused primitive leaves none of its bytes in the
  // output.
  void spend(int count) {
    if (m_budget >= 0 && count > m_budget) {
      m_budget = -1;  // fail once, then accept the "BAD" marker
      throw VltStreamError("disk full");
    }
    if (m_budget >= 0) m_budget -= count;
  }
};

TEST(VltStreamHelper, ContainerThatFailsMidWriteIsFollowedByBad) {
  // The budget is 14: 6 for the map's version, tag and count, 6 for the key, 2 for the value's
  // version and tag. Nothing remains for the 8 bytes of the double.
  FailingOutput output(6 + 6 + 2);  // header and count of the map, the key, then fails on the value's double
  VltStreamHelper::serialize({{"k", 2.5}}, output);
  const auto bytes = output.getBytes();
  // What was written before the failure stays, including the value's 00 02 header, and the marker
  // string is appended after it.
  EXPECT_EQ(bytes, hex("00 03 01 00 00 00 01 00 00 00 6B 00 00 02 00 01 03 00 00 00 42 00 41 00 44 00"));

  // One byte cannot hold the ten bytes of a tagged double.
  FailingOutput scalar(1);
  EXPECT_THROW(VltStreamHelper::serialize(2.5, scalar), VltStreamError);  // not caught outside containers
}

}  // namespace
}  // namespace veltmark::stream
