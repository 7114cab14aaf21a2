#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor::database {

// What the readers of the actor file need beyond the XML helper: required
// children and attributes that fail with an error naming the element and the
// missing item, and the integer and time readings of the file (whole texts
// only, "infinite" for a time without end).
class ActorXml {
 public:
  // Throws std::runtime_error when the element has no such child.
  static xml::XmlElement requireChild(const xml::XmlElement& element, const char* childName);
  // Throws std::runtime_error when the element has no such attribute.
  static std::string requireAttribute(const xml::XmlElement& element, const char* attributeName);

  // The whole text as a decimal integer, or a hexadecimal one after
  // "0x"/"0X"; nothing when it is not one (XmlReader::readInteger).
  static std::optional<long long> readInteger(std::string_view text);
  // The attribute as a whole decimal number, nothing when it is absent; with
  // allowInfinite the exact word "infinite" reads as positive infinity. Any
  // other text fails as XmlReader::requireNumber does, naming the file, the
  // element and the attribute.
  static std::optional<double> optionalNumber(const xml::XmlElement& element, const char* attributeName,
                                              bool allowInfinite = false);

  ActorXml() = delete;
};

}  // namespace veltmark::actor::database
