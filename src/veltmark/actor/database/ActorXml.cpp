#include "veltmark/actor/database/ActorXml.h"

#include <cctype>
#include <limits>
#include <stdexcept>

#include "veltmark/xml/NumberScanner.h"

namespace veltmark::actor::database {
namespace {

const char* const INFINITE_TEXT = "infinite";

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

xml::XmlElement ActorXml::requireChild(const xml::XmlElement& element, const char* childName) {
  xml::XmlElement child = element.firstChild(childName);
  if (!child) {
    throw std::runtime_error("XML element '" + element.name() + "' has no child element '" + childName + "'");
  }
  return child;
}

std::string ActorXml::requireAttribute(const xml::XmlElement& element, const char* attributeName) {
  std::optional<std::string> text = element.attribute(attributeName);
  if (!text) {
    throw std::runtime_error("XML element '" + element.name() + "' has no attribute '" + attributeName + "'");
  }
  return *text;
}

std::optional<long long> ActorXml::readInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      digitValue(text[i + 2], 16) >= 0) {
    base = 16;
    i += 2;
  }
  if (i >= text.size() || digitValue(text[i], base) < 0) return std::nullopt;
  // Saturates instead of overflowing: the file's integers are flags and codes.
  constexpr long long LIMIT = std::numeric_limits<long long>::max() / 16 - 16;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const int digit = digitValue(text[i], base);
    if (digit < 0) break;
    if (value < LIMIT) value = value * base + digit;
  }
  return negative ? -value : value;
}

double ActorXml::readNumber(std::string_view text, bool allowInfinite) {
  if (allowInfinite && text == INFINITE_TEXT) return std::numeric_limits<double>::infinity();
  return xml::NumberScanner::scan(text);
}

}  // namespace veltmark::actor::database
