/*
 * Gives the definition readers lookups that either return something usable or throw, so that they
 * can chain calls without testing each step, and number readings that leave the decision about
 * absent values to the caller.
 */
#include "veltmark/actor/database/ActorXml.h"

#include <limits>
#include <stdexcept>

#include "veltmark/xml/XmlReader.h"

namespace veltmark::actor::database {
namespace {

const char* const INFINITE_TEXT = "infinite";

}  // namespace

xml::XmlElement ActorXml::requireChild(const xml::XmlElement& element, const char* childName) {
  xml::XmlElement child = element.firstChild(childName);
  if (!child) {
    throw std::runtime_error("XML element '" + element.name() + "' has no child element '" + childName + "'");
  }
  return child;
}

// Only absence is an error here; the text itself is returned unchecked, so callers that need a
// certain form test it themselves.
std::string ActorXml::requireAttribute(const xml::XmlElement& element, const char* attributeName) {
  std::optional<std::string> text = element.attribute(attributeName);
  if (!text) {
    throw std::runtime_error("XML element '" + element.name() + "' has no attribute '" + attributeName + "'");
  }
  return *text;
}

std::optional<long long> ActorXml::readInteger(std::string_view text) {
  return xml::XmlReader::readInteger(text);
}

std::optional<double> ActorXml::optionalNumber(const xml::XmlElement& element, const char* attributeName,
                                               bool allowInfinite) {
  // An absent attribute never equals the word, so it falls through and reads as nothing. Without
  // allowInfinite the word is treated like any other text that is not a number.
  if (allowInfinite && element.attribute(attributeName) == INFINITE_TEXT)
    return std::numeric_limits<double>::infinity();
  return xml::XmlReader::optionalNumber(element, attributeName);
}

}  // namespace veltmark::actor::database
