#include "veltmark/xml/XmlReader.h"

#include <cctype>
#include <limits>
#include <stdexcept>
#include <string>

#include "veltmark/xml/NumberScanner.h"

namespace veltmark::xml {
namespace {

const char* const DOCUMENT_NAME = "Document";
const char* const MISSING_ELEMENT = " is missing element ";
const char* const MISSING_ATTRIBUTE = " is missing attribute ";
const char* const IN_FILE = " (in ";
const char* const IN_FILE_END = ")";

// The reader's text, then the file the element belongs to when the document
// has a name: a player's damaged file is then found among dozens.
std::string withFile(std::string text, const XmlElement& element) {
  const std::string file = XmlDocument::nameOf(element);
  if (!file.empty()) text += IN_FILE + file + IN_FILE_END;
  return text;
}

bool isXmlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::string XmlReader::missingElementText(const std::string& parentName, const char* childName) {
  return (parentName.empty() ? std::string(DOCUMENT_NAME) : parentName) + MISSING_ELEMENT + childName;
}

std::string XmlReader::missingAttributeText(const std::string& elementName, const char* attributeName) {
  return elementName + MISSING_ATTRIBUTE + attributeName;
}

XmlElement XmlReader::requireChild(const XmlElement& parent, const char* childName) {
  XmlElement child = parent.firstChild(childName);
  if (!child) throw std::runtime_error(withFile(missingElementText(parent.name(), childName), parent));
  return child;
}

XmlElement XmlReader::requireRoot(const XmlDocument& document, const char* rootName) {
  XmlElement root = document.root();
  if (!root) {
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
  return readInteger(requireAttribute(element, attributeName)).value_or(0);
}

double XmlReader::requireNumber(const XmlElement& element, const char* attributeName) {
  return readNumber(requireAttribute(element, attributeName));
}

std::optional<long long> XmlReader::optionalInteger(const XmlElement& element, const char* attributeName) {
  std::optional<std::string> text = element.attribute(attributeName);
  if (!text) return std::nullopt;
  return readInteger(*text).value_or(0);
}

std::optional<long long> XmlReader::readInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isXmlSpace(text[i])) ++i;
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
  // Saturates instead of overflowing: the files' integers are flags, codes and counts.
  constexpr long long LIMIT = std::numeric_limits<long long>::max() / 16 - 16;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const int digit = digitValue(text[i], base);
    if (digit < 0) break;
    if (value < LIMIT) value = value * base + digit;
  }
  return negative ? -value : value;
}

double XmlReader::readNumber(std::string_view text) { return NumberScanner::scan(text); }

}  // namespace veltmark::xml
