/*
 * Checks how strictly XmlReader turns text into numbers, and the wording of the errors it raises.
 * Two tests run tables of text against an expected optional, where an empty optional means the
 * text is refused. The last test parses a small document, gives it a file name and runs reads that
 * must throw, comparing each message in full, once without a name and once with one. It ends with
 * a document that has no root at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::xml {
namespace {

// An integer is its whole text or nothing: a level whose "1e3" waves read
// as 1 would play without a word.
TEST(XmlReader, ReadsTheWholeIntegerOrNothing) {
  struct Case {
    const char* text;
    std::optional<long long> expected;
  };
  // An empty {} is a refused text. The limits matter most: 9223372036854775807 is the largest long
  // long and is read, while one more is refused, and so is 0x8000000000000000, the same value in
  // hex, rather than wrapping to a negative number.
  const Case cases[] = {
      {"0", 0},
      {"2", 2},
      {"-1", -1},
      {" +7 ", 7},
      {"0x0", 0},
      {"0X1f", 31},
      {"-0x10", -16},
      {"\t8\n", 8},
      {"12px", {}},
      {"1e3", {}},
      {"1.9", {}},
      {"0x", {}},
      {"0xg", {}},
      {"0x10g", {}},
      {"true", {}},
      {"", {}},
      {"  ", {}},
      {"-", {}},
      {"x12", {}},
      {"1 2", {}},
      {"--1", {}},
      {"+-1", {}},
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", {}},
      {"99999999999999999999999", {}},
      {"0x8000000000000000", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlReader::readInteger(c.text), c.expected) << '"' << c.text << '"';
}

// A number in a definition file is its whole text: a leading part of it
// ("42x0" as 42) would start a level with a value no one wrote.
TEST(XmlReader, NumbersAreTheirWholeText) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // Hex is refused here although readInteger takes it, and 1e999 is refused rather than read as
  // infinity. The twenty nines equal 1e20 exactly because doubles of that size lie 16384 apart.
  const Case cases[] = {
      {"3.7", 3.7},  {" -2 ", -2},  {"+5.", 5},
      {".5", 0.5},   {"1e3", 1000}, {"99999999999999999999", 1e20},
      {"42x0", {}},  {"1.5.3", {}}, {"2e", {}},
      {"12px", {}},  {"abc", {}},   {"", {}},
      {"  ", {}},    {"NaN", {}},   {"Infinity", {}},
      {"1e999", {}}, {"0x10", {}},  {"1 2", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XmlReader::readWholeNumber(c.text), c.expected) << '"' << c.text << '"';
}

// A document read from a file names it after the reader's text: the same
// cases as a document from text, then the file.
TEST(XmlReader, MissingItemsNameTheirParentAndTheFile) {
  for (const std::string file : {"", "maps/Enemies_3.xml"}) {
    SCOPED_TRACE(file);
    const auto document = XmlDocument::parse("<map><size cols='x' width='4x0'/><empty/></map>");
    ASSERT_NE(document, nullptr);
    document->set_name(file);
    const std::string suffix = file.empty() ? "" : " (in " + file + ")";
    const XmlElement root = XmlReader::requireRoot(*document, "map");
    const XmlElement size = XmlReader::requireChild(root, "size");
    // An absent optional attribute is no error; the table below shows that one present but
    // malformed, such as cols, still throws.
    EXPECT_EQ(XmlReader::optionalInteger(size, "rows"), std::nullopt);

    struct Case {
      // Each read is wrapped in a function so that it throws inside the try block of the loop
      // below, not while the table is built.
      std::function<void()> read;
      const char* message;
    };
    const Case cases[] = {
        {[&] { XmlReader::requireChild(root, "tiles"); }, "map is missing element tiles"},
        {[&] { XmlReader::requireAttribute(size, "rows"); }, "size is missing attribute rows"},
        {[&] { XmlReader::requireNumber(XmlReader::requireChild(root, "empty"), "x"); },
         "empty is missing attribute x"},
        {[&] { XmlReader::requireInteger(size, "cols"); }, "size attribute cols is not an integer: \"x\""},
        {[&] { XmlReader::optionalInteger(size, "cols"); }, "size attribute cols is not an integer: \"x\""},
        {[&] { XmlReader::requireNumber(size, "width"); }, "size attribute width is not a number: \"4x0\""},
        {[&] { XmlReader::optionalNumber(size, "width"); }, "size attribute width is not a number: \"4x0\""},
        {[&] { size.attributeNumber("width"); }, "size attribute width is not a number: \"4x0\""},
    };
    EXPECT_EQ(XmlReader::missingElementText("", "map"), "Document is missing element map");
    for (const Case& c : cases) {
      try {
        c.read();
        // Reached only when the read returned normally; it records a failure and lets the
        // remaining cases run.
        ADD_FAILURE() << c.message << ": no error";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), c.message + suffix);
      }
    }
  }
  XmlDocument empty;
  empty.set_name("Spells.xml");
  try {
    XmlReader::requireRoot(empty, "spells");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    // Both sides are C strings, so EXPECT_EQ would compare their addresses instead of their
    // characters.
    EXPECT_STREQ(error.what(), "Document is missing element spells (in Spells.xml)");
  }
}

}  // namespace
}  // namespace veltmark::xml
