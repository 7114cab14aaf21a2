/*
 * Looks up numeric attributes of an actor reference and converts their text on each read. A fixed
 * list of names decides which attributes may be read this way, and both read overloads end in the
 * same check and conversion.
 */
#include "veltmark/actor/database/ReferenceNumbers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_WORD_READ_AS_NUMBER =
    "ReferenceNumbers: the attribute is not one of the number attributes, whose texts are checked as the "
    "file is read: ";

// A number constant added to the class must be listed here too, with the array size raised to
// match; otherwise read throws for it.
constexpr std::array<std::string_view, 16> NUMBER_ATTRIBUTES = {
    ReferenceNumbers::X,
    ReferenceNumbers::Y,
    ReferenceNumbers::Z,
    ReferenceNumbers::ANGLE,
    ReferenceNumbers::DROP_CHANCE,
    ReferenceNumbers::DROP_RADIUS,
    ReferenceNumbers::ADD_ITEMS,
    ReferenceNumbers::ADD_ITEMS_CHANCE,
    ReferenceNumbers::DISTANCE,
    ReferenceNumbers::SUSPEND_TIME,
    ReferenceNumbers::TARGET_X,
    ReferenceNumbers::TARGET_Y,
    ReferenceNumbers::TARGET_Z,
    ReferenceNumbers::RANDOM_TARGET_RADIUS,
    ReferenceNumbers::ORIGINAL_TARGET_IS_ILLEGAL,
    ReferenceNumbers::DISABLE_ACT,
};

}  // namespace

bool ReferenceNumbers::holds(std::string_view attributeName) {
  return std::find(NUMBER_ATTRIBUTES.begin(), NUMBER_ATTRIBUTES.end(), attributeName) !=
         NUMBER_ATTRIBUTES.end();
}

std::optional<double> ReferenceNumbers::read(const Attributes& attributes, const char* attributeName) {
  // Tested before the lookup, so a wrong name throws even when the reference lacks that attribute.
  if (!holds(attributeName)) throw std::logic_error(ERROR_WORD_READ_AS_NUMBER + std::string(attributeName));
  const auto found = attributes.find(attributeName);
  if (found == attributes.end()) return std::nullopt;
  // NaN makes every ordered comparison false, so a caller that tests only value < limit takes the
  // other branch without notice.
  return xml::XmlReader::readWholeNumber(found->second).value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<double> ReferenceNumbers::read(const ActorReference& reference, const char* attributeName) {
  return read(reference.attributes, attributeName);
}

}  // namespace veltmark::actor::database
