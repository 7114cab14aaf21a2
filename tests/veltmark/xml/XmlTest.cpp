/*
 * Covers the lenient number scanner and the document and element classes built around parsed XML.
 * The scanner takes the longest numeric prefix and answers NaN when there is none, whereas
 * attributeNumber throws on text that is not wholly a number. Parsing or loading that fails gives
 * a null document plus an optional reason. Lookups that find nothing give a null element, which
 * can be queried further without a check at each step.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "veltmark/xml/NumberScanner.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::xml {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(NumberScanner, ReadsTheLongestNumericPrefix) {
  struct Case {
    const char* text;
    double expected;
  };
  // An exponent counts only with digits after it, so "2e+" stops at 2, and "0x1A" stops at the x
  // and gives 0. Overflow gives a signed infinity and underflow gives 0, but "0.000e999" stays 0
  // because its digits are all zero.
  const Case cases[] = {
      {"12", 12},     {"-3.5", -3.5},   {"+7", 7},      {"  42", 42},     {"\t\n1.25", 1.25},
      {"12px", 12},   {"1.5.3", 1.5},   {"5.", 5},      {".5", 0.5},      {"-.5", -0.5},
      {"1e3", 1000},  {"2.5E-1", 0.25}, {"1e+2x", 100}, {"2e", 2},        {"2e+", 2},
      {"3E-z", 3},    {"0x1A", 0},      {"007", 7},     {"1,5", 1},       {"-0", -0.0},
      {"1e999", INF}, {"-1e999", -INF}, {"1e-999", 0},  {"0.000e999", 0}, {"4000000", 4000000},
      {"", NaN},      {"   ", NaN},     {"-", NaN},     {"+", NaN},       {".", NaN},
      {"-.", NaN},    {"e5", NaN},      {"abc", NaN},   {"inf", NaN},     {"Infinity", NaN},
      {"nan", NaN},   {"NaN", NaN},     {"--1", NaN},   {"+-1", NaN},     {". 5", NaN},
  };
  for (const Case& c : cases) {
    const double got = NumberScanner::scan(c.text);
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << '"' << c.text << "\" gave " << got;
    } else {
      EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
      // -0.0 == 0.0 holds, so only the sign bit tells whether "-0" kept its sign.
      EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << '"' << c.text << '"';
    }
  }
}

TEST(NumberScanner, RoundsCorrectlyAndIgnoresTheLocale) {
  // A locale with a decimal comma (where the system has one) must not
  // change how data files read.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // Where this locale is not installed the call changes nothing, and the checks below simply run
  // under the current one.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(NumberScanner::scan("0.1"), 0.1);
  EXPECT_EQ(NumberScanner::scan("3.141592653589793"), 3.141592653589793);
  // The largest finite double, then the smallest positive one: a slight rounding error would turn
  // them into infinity or zero.
  EXPECT_EQ(NumberScanner::scan("1.7976931348623157e308"), 1.7976931348623157e308);
  EXPECT_EQ(NumberScanner::scan("4.9e-324"), 4.9e-324);
  // The locale belongs to the whole process, so it is put back for later tests; the EXPECT checks
  // above do not return early on failure.
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(XmlDocument, DamagedTextAnswersNullWithAReason) {
  std::string error;
  EXPECT_EQ(XmlDocument::parse("<a><b></a>", &error), nullptr);
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
  // The error argument may be null when the caller does not want the reason.
  EXPECT_EQ(XmlDocument::parse("", nullptr), nullptr);
  EXPECT_EQ(XmlDocument::load("/nonexistent/file.xml", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/file.xml"), std::string::npos) << error;
}

TEST(XmlElement, ReadsAttributesChildrenAndText) {
  const auto document = XmlDocument::parse(
      "<root a='x' n=' 2.5 ' kg='2.5kg' empty=''><!-- note --><item id='1'/>text<other/><item "
      "id='2'>in<![CDATA[side]]></item>"
      "</root>");
  ASSERT_NE(document, nullptr);
  const XmlElement root = document->root();
  EXPECT_EQ(root.name(), "root");
  EXPECT_EQ(root.attribute("a"), std::optional<std::string>("x"));
  EXPECT_EQ(root.attribute("empty"), std::optional<std::string>(""));
  EXPECT_EQ(root.attribute("missing"), std::nullopt);
  EXPECT_EQ(root.attributeText("missing", "fallback"), "fallback");
  EXPECT_EQ(root.attributeNumber("n"), std::optional<double>(2.5));
  EXPECT_THROW(root.attributeNumber("a"), std::runtime_error);
  // The scanner would read 2.5 from "2.5kg"; the attribute is refused because of the trailing
  // letters.
  EXPECT_THROW(root.attributeNumber("kg"), std::runtime_error);
  EXPECT_EQ(root.attributeNumber("missing"), std::nullopt);
  // Only the element's own text counts: "inside", within the second item, is left out.
  EXPECT_EQ(root.text(), "text");

  const auto items = root.children("item");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].attributeText("id"), "2");
  EXPECT_EQ(items[1].text(), "inside");
  EXPECT_EQ(root.children().size(), 3u);  // elements only: no comment, no text
  EXPECT_EQ(root.firstChild().nextSibling().name(), "other");
  // From the first item, the named search passes over "other" and arrives at the same element that
  // children("item") lists second.
  EXPECT_EQ(root.firstChild().nextSibling("item"), items[1]);
}

TEST(XmlElement, NullElementAnswersNothing) {
  const auto document = XmlDocument::parse("<root/>");
  // The second firstChild is called on an element that is already null, so a chain of lookups may
  // miss at an early step.
  const XmlElement missing = document->root().firstChild("nothing").firstChild("deeper");
  EXPECT_TRUE(missing.isNull());
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.name(), "");
  EXPECT_EQ(missing.text(), "");
  EXPECT_FALSE(missing.hasAttribute("a"));
  EXPECT_EQ(missing.attributeNumber("a"), std::nullopt);
  EXPECT_TRUE(missing.children().empty());
  EXPECT_TRUE(missing.nextSibling().isNull());
}

}  // namespace
}  // namespace veltmark::xml
