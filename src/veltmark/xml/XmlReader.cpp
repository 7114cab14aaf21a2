/*
 * Turns attribute text into numbers, and absent or malformed items into std::runtime_error. The
 * require methods fetch the text, hand it to a parser that answers nothing on bad input, and throw
 * a message naming the element, the attribute and the file if known. The optional methods test for
 * presence, then take the same path. Integers are parsed here digit by digit, while decimal
 * numbers are measured and converted by NumberScanner.
 */
#include "veltmark/xml/XmlReader.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "veltmark/xml/NumberScanner.h"

namespace veltmark::xml {
namespace {

const char* const DOCUMENT_NAME = "Document";
const char* const MISSING_ELEMENT = " is missing element ";
const char* const MISSING_ATTRIBUTE = " is missing attribute ";
const char* const ATTRIBUTE = " attribute ";
const char* const NOT_INTEGER = " is not an integer: \"";
const char* const NOT_NUMBER = " is not a number: \"";
const char* const IN_FILE = " (in ";
const char* const IN_FILE_END = ")";

// The cast matters because isspace is undefined for negative values, which bytes above 127 become
// where char is signed.
bool isXmlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Gives -1 for a character that is no digit in the base: 'a' is worth 10, which passes for base 16
// but not for base 10.
int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::string XmlReader::missingElementText(const std::string& parentName, const char* childName) {
  // A null element's name is empty too, so a lookup chained through a missing parent also reports
  // "Document".
  return (parentName.empty() ? std::string(DOCUMENT_NAME) : parentName) + MISSING_ELEMENT + childName;
}

std::string XmlReader::missingAttributeText(const std::string& elementName, const char* attributeName) {
  return elementName + MISSING_ATTRIBUTE + attributeName;
}

std::string XmlReader::notIntegerText(const std::string& elementName, const char* attributeName,
                                      std::string_view text) {
  return elementName + ATTRIBUTE + attributeName + NOT_INTEGER + std::string(text) + "\"";
}

std::string XmlReader::notNumberText(const std::string& elementName, const char* attributeName,
                                     std::string_view text) {
  return elementName + ATTRIBUTE + attributeName + NOT_NUMBER + std::string(text) + "\"";
}

// The reader's text, then the file the element belongs to when the document
// has a name: a player's damaged file is then found among dozens.
std::string XmlReader::withFile(std::string text, const XmlElement& element) {
  const std::string file = XmlDocument::nameOf(element);
  if (!file.empty()) text += IN_FILE + file + IN_FILE_END;
  return text;
}

XmlElement XmlReader::requireChild(const XmlElement& parent, const char* childName) {
  XmlElement child = parent.firstChild(childName);
  // The file is looked up through the parent, since the null child belongs to no document.
  if (!child) throw std::runtime_error(withFile(missingElementText(parent.name(), childName), parent));
  return child;
}

XmlElement XmlReader::requireRoot(const XmlDocument& document, const char* rootName) {
  XmlElement root = document.root();
  if (!root) {
    // The name comes straight from the document, because a null root cannot lead back to it.
    const std::string& file = document.get_name();
    throw std::runtime_error(missingElementText({}, rootName) +
                             (file.empty() ? std::string() : IN_FILE + file + IN_FILE_END));
  }
  return root;
}

std::string XmlReader::requireAttribute(const XmlElement& element, const char* attributeName) {
  std::optional<std::string> text = element.attribute(attributeName);
  if (!text) throw std::runtime_error(withFile(missingAttributeText(element.name(), attributeName), element));
  return *text;
}

long long XmlReader::requireInteger(const XmlElement& element, const char* attributeName) {
  const std::string text = requireAttribute(element, attributeName);
  const std::optional<long long> value = readInteger(text);
  if (!value)
    throw std::runtime_error(withFile(notIntegerText(element.name(), attributeName, text), element));
  return *value;
}

double XmlReader::requireNumber(const XmlElement& element, const char* attributeName) {
  const std::string text = requireAttribute(element, attributeName);
  const std::optional<double> value = readWholeNumber(text);
  if (!value) throw std::runtime_error(withFile(notNumberText(element.name(), attributeName, text), element));
  return *value;
}

std::optional<double> XmlReader::optionalNumber(const XmlElement& element, const char* attributeName) {
  // Only absence gives nothing. An attribute that is present but empty or malformed still throws,
  // so a damaged value is not taken for a missing one.
  if (!element.attribute(attributeName)) return std::nullopt;
  return requireNumber(element, attributeName);
}

std::optional<long long> XmlReader::optionalInteger(const XmlElement& element, const char* attributeName) {
  if (!element.attribute(attributeName)) return std::nullopt;
  return requireInteger(element, attributeName);
}

std::optional<long long> XmlReader::readInteger(std::string_view text) {
  // The text still to be read is always [i, end): the trimming, the sign and the prefix each
  // narrow it.
  std::size_t i = 0;
  std::size_t end = text.size();
  while (i < end && isXmlSpace(text[i])) ++i;
  while (end > i && isXmlSpace(text[end - 1])) --end;
  bool negative = false;
  // At most one sign, read before the prefix, so "-0x10" is -16; in "--5" the second '-' fails as
  // a digit.
  if (i < end && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  // For "0x" alone this moves i to the end, and the emptiness check below refuses it. A lone "0"
  // has no second character and stays decimal.
  if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // The whole text or nothing: "1e3" is not 1, nor "12px" 12, and a number
  // too large for the files' integers is not their largest one.
  if (i >= end) return std::nullopt;
  constexpr long long LIMIT = std::numeric_limits<long long>::max();
  long long value = 0;
  for (; i < end; ++i) {
    const int digit = digitValue(text[i], base);
    // Tests for overflow before multiplying, as signed overflow is undefined. In base 10, with
    // value 922337203685477580, a digit 7 just fits, since (LIMIT - 7) / 10 equals value; for 8
    // the quotient is one less and the text is refused.
    if (digit < 0 || value > (LIMIT - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  // The value is at most LIMIT, so negating it cannot overflow. It also means the lowest long
  // long, -9223372036854775808, is refused.
  return negative ? -value : value;
}

// "Whole" means the entire text, not an integer: fractions are accepted.
std::optional<double> XmlReader::readWholeNumber(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isXmlSpace(text[end - 1])) --end;
  text = text.substr(0, end);
  std::size_t skipped = 0;
  const std::size_t length = NumberScanner::prefixLength(text, &skipped);
  // The number must reach the end of the trimmed text. " 42 " is cut to three characters, and 1
  // skipped plus 2 read make 3; in "42x0" the 2 read fall short of 4.
  if (length == 0 || skipped + length != text.size()) return std::nullopt;
  const double value = NumberScanner::scan(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace veltmark::xml
