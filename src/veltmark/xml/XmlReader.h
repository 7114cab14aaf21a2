#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::xml {

// The one reading rule of the game's definition files (map definition, maps,
// spawners, enemies, spells, settings): a child read as the single child of
// its name is required, and so is an attribute read as a value; their absence
// fails with "<parent> is missing element <child>" ("Document" when the parent
// is the document) or "<element> is missing attribute <name>", followed by
// " (in <file>)" when the document has a name. Optional items are tested for
// presence by the caller first.
class XmlReader {
 public:
  // The first child of that name; throws std::runtime_error when there is none.
  static XmlElement requireChild(const XmlElement& parent, const char* childName);
  // The document's root: its first element, whatever its name; only a
  // document without one fails ("Document is missing element <rootName>").
  static XmlElement requireRoot(const XmlDocument& document, const char* rootName);
  // The attribute's text; throws std::runtime_error when it is absent.
  static std::string requireAttribute(const XmlElement& element, const char* attributeName);

  // A required attribute read as an integer (readInteger); a text that is
  // not one fails with "<element> attribute <name> is not an integer: "<text>""
  // and the file, as a missing one does.
  static long long requireInteger(const XmlElement& element, const char* attributeName);
  // A required attribute read as a number (readWholeNumber); a text that is
  // not one fails with "<element> attribute <name> is not a number: "<text>""
  // and the file.
  static double requireNumber(const XmlElement& element, const char* attributeName);
  // An optional attribute read as a number: nothing when absent; present,
  // as requireNumber.
  static std::optional<double> optionalNumber(const XmlElement& element, const char* attributeName);
  // An optional attribute read as an integer: nothing when absent; present,
  // as requireInteger.
  static std::optional<long long> optionalInteger(const XmlElement& element, const char* attributeName);

  // The text as a decimal integer (optional white space around it and a
  // sign), or a hexadecimal one after "0x"/"0X"; nothing when the whole text
  // is not one ("1e3", "12px", "1.9", "0x") or it does not fit.
  static std::optional<long long> readInteger(std::string_view text);
  // The text as a finite decimal number (optional white space around it),
  // or nothing when the whole text is not one: "42x0" is not 42, "1e999"
  // not the largest number, "" and "NaN" no number at all.
  static std::optional<double> readWholeNumber(std::string_view text);

  static std::string missingElementText(const std::string& parentName, const char* childName);
  static std::string missingAttributeText(const std::string& elementName, const char* attributeName);
  static std::string notIntegerText(const std::string& elementName, const char* attributeName,
                                    std::string_view text);
  static std::string notNumberText(const std::string& elementName, const char* attributeName,
                                   std::string_view text);
  // The text and the element's file, as the readers' own faults end.
  static std::string withFile(std::string text, const XmlElement& element);

  XmlReader() = delete;
};

}  // namespace veltmark::xml
