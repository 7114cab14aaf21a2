/*
 * Reads one rule line from XML and, for a property of the acting actor, decides whether to hand on
 * a copy of its definition. Both states have to be set first, by the constructor or parseXml,
 * since the property's state is compared by pointer and the copy starts in the new one. The name
 * is tested first, then the state, then the chance.
 */
#include "veltmark/actor/database/PropertyRule.h"

#include <stdexcept>

#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorXml.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/database/RandomSource.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_RULE_NO_NAME =
    "VeltFramework. PropertyRule.parseXml(): can't parse rule parameter XML node without a 'name' attribute";
const char* const ERROR_NO_STATE =
    "VeltFramework. PropertyRule.parseXml(): can't parse rule parameter XML node without a 'state' attribute";
const char* const ERROR_UNDEFINED_STATE = "VeltFramework. PropertyRule.parseXml(): undefined state '";
const char* const ERROR_UNDEFINED_NEW_STATE = "VeltFramework. PropertyRule.parseXml(): undefined newState '";

}  // namespace

PropertyRule::PropertyRule(std::optional<std::string> name, const PropertyState* state,
                           const PropertyState* newState)
    : name(std::move(name)), state(state), newState(newState) {}

void PropertyRule::parseXml(const xml::XmlElement& element) {
  // The element's own name decides here: an "any" element clears the name filter, and a name
  // attribute on it is not read.
  if (element.name() == ANY_NODE_NAME) {
    name = ANY_NAME;
  } else {
    std::optional<std::string> nameText = element.attribute("name");
    if (!nameText) throw std::runtime_error(ERROR_RULE_NO_NAME);
    name = std::move(nameText);
  }
  std::optional<std::string> stateText = element.attribute("state");
  if (!stateText) throw std::runtime_error(ERROR_NO_STATE);
  state = PropertyState::getStateByName(*stateText);
  if (state == nullptr) throw std::runtime_error(ERROR_UNDEFINED_STATE + *stateText + "'");
  const std::string newStateText = ActorXml::requireAttribute(element, "newState");
  newState = PropertyState::getStateByName(newStateText);
  if (newState == nullptr) throw std::runtime_error(ERROR_UNDEFINED_NEW_STATE + newStateText + "'");
}

std::shared_ptr<PropertyDef> PropertyRule::clonePropertyDef(const Property& property) const {
  const std::shared_ptr<PropertyDef>& def = property.get_def();
  if (!def) return nullptr;
  if (name && *name != def->name) return nullptr;
  const PropertyState* current = property.get_state();
  if (current != state) return nullptr;
  // Other transitions, and a chance of 1 or more, take no draw. With a chance of 0.25, a draw of
  // 0.1 goes on to the copy, while a draw of exactly 0.25 gives null.
  if (def->chancePassiveToActive < 1 && current == &PropertyState::PASSIVE &&
      newState == &PropertyState::ACTIVE) {
    if (RandomSource::next() >= def->chancePassiveToActive) return nullptr;
  }
  // The new state goes into a clone, so the definition held by the acting property keeps its own
  // initial state.
  std::shared_ptr<PropertyDef> copy = def->clone();
  copy->initialState = newState;
  return copy;
}

}  // namespace veltmark::actor::database
