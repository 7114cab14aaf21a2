/*
 * Reads a reference to an actor type from an element, keeps the element's remaining attributes as
 * text and tests definitions against the reference. Numbers are checked while reading but stored
 * unconverted. Reading again overwrites the attributes the new element gives and leaves the
 * others, as nothing is cleared first.
 */
#include "veltmark/actor/database/ActorReference.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/xml/NumberScanner.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_REFERENCE_NO_NAME =
    "VeltFramework. ActorReference.parseXml(): can't parse actor reference XML node without a 'name' "
    "attribute";

}  // namespace

ActorReference::ActorReference(std::string name, std::string subName)
    : name(std::move(name)), subName(std::move(subName)) {}

void ActorReference::parseXml(const xml::XmlElement& element) {
  std::optional<std::string> nameText = element.attribute("name");
  if (!nameText) throw std::runtime_error(ERROR_REFERENCE_NO_NAME);
  name = std::move(*nameText);
  // Without the attribute the earlier subName stays; when that is empty, match accepts every
  // subtype of the name.
  if (std::optional<std::string> subText = element.attribute("subName")) subName = std::move(*subText);
  for (const std::string& attributeName : element.attributeNames()) {
    if (attributeName == "name" || attributeName == "subName") continue;
    std::string text = element.attributeText(attributeName.c_str());
    // A word that begins as a number ("42x0") is as doubtful as a number
    // attribute that holds a word: both are refused here, where the file and
    // the attribute can still be named.
    const bool number = ReferenceNumbers::holds(attributeName) || xml::NumberScanner::prefixLength(text) > 0;
    // An attribute outside ReferenceNumbers with the text "left" has no numeric prefix and is
    // stored as it is, while "12" is checked, passes and is stored as "12". The error text needs
    // the value, so it is moved into the map only afterwards.
    if (number && !xml::XmlReader::readWholeNumber(text)) {
      throw std::runtime_error(xml::XmlReader::withFile(
          xml::XmlReader::notNumberText(element.name(), attributeName.c_str(), text), element));
    }
    attributes[attributeName] = std::move(text);
  }
}

// The wildcard works one way: an empty subName here matches a definition with any subName, but a
// reference with a subName does not match a definition whose own is empty.
bool ActorReference::match(const ActorDef& def) const {
  if (def.name != name) return false;
  return subName.empty() || def.subName == subName;
}

std::shared_ptr<ActorReference> ActorReference::clone() const {
  auto copy = std::make_shared<ActorReference>(name, subName);
  copy->attributes = attributes;
  return copy;
}

std::string ActorReference::toString() const { return name + " / " + subName; }

}  // namespace veltmark::actor::database
