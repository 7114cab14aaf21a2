/*
 * Reads a timed effect's timing and its three operation maps from XML, and makes independent
 * copies of the result. parseXml works in place: an optional value that the element leaves out
 * keeps what it had, and an operation whose opName is already in its map is updated rather than
 * added. New operations start from the definition the database gives for the element's name. The
 * maps are keyed by the operation's name at the time it was stored, and the editing methods go
 * through the same lookup and store helpers as the parser.
 */
#include "veltmark/actor/database/PropertyDef.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "veltmark/actor/database/ActorXml.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/math/NumberOperator.h"
#include "veltmark/xml/NumberScanner.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_PROPERTY_NO_NAME =
    "VeltFramework. PropertyDef.parseXml(): can't parse property XML node without a 'name' attribute";
const char* const ERROR_UNKNOWN_OPERATION_PREFIX = "VeltFramework: PropertyDef.parseXml(): Operation '";
const char* const ERROR_UNKNOWN_OPERATION_SUFFIX = "' isn't attached to ActorsManager";
const char* const ERROR_UNKNOWN_OPERATOR_PREFIX = "VeltFramework. PropertyDef.parseXml(): unknown operator '";

// Uses the map's find rather than operator[], which would insert a null entry for each unknown
// name asked about.
std::shared_ptr<IOperationDef> find(const PropertyDef::Operations& operations, const std::string& opName) {
  const auto it = operations.find(opName);
  return it == operations.end() ? nullptr : it->second;
}

// Ignores a null definition and replaces an earlier one of the same name. The key is taken once,
// so renaming a stored definition later does not move its entry.
void store(PropertyDef::Operations& operations, const std::shared_ptr<IOperationDef>& def) {
  if (def) operations[def->get_name().value_or("")] = def;
}

}  // namespace

PropertyDef::PropertyDef(std::string name, const PropertyState* initialState, double durationPassive,
                         double durationActive, double triggerPeriod, double triggerDelay,
                         double chancePassiveToActive, bool timeCumulative)
    : name(std::move(name)),
      initialState(initialState != nullptr ? initialState : &PropertyState::PASSIVE),
      durationPassive(durationPassive),
      durationActive(durationActive),
      triggerPeriod(triggerPeriod),
      triggerDelay(triggerDelay),
      chancePassiveToActive(chancePassiveToActive),
      timeCumulative(timeCumulative) {}

// Values are written as they are read, so an exception from a later part, such as an unknown
// operation, leaves the earlier changes in place. A missing name is refused before anything has
// changed.
void PropertyDef::parseXml(const xml::XmlElement& element, ActorsDataBase& db) {
  std::optional<std::string> nameText = element.attribute("name");
  if (!nameText) throw std::runtime_error(ERROR_PROPERTY_NO_NAME);
  name = std::move(*nameText);
  if (std::optional<std::string> state = element.attribute("state")) {
    initialState = PropertyState::getStateByName(*state);
  }
  if (xml::XmlElement passive = element.firstChild("passive")) {
    if (auto value = ActorXml::optionalNumber(passive, "duration", true)) durationPassive = *value;
  }
  if (xml::XmlElement active = element.firstChild("active")) {
    if (auto value = ActorXml::optionalNumber(active, "duration", true)) durationActive = *value;
    if (auto value = ActorXml::optionalNumber(active, "triggerPeriod", true)) triggerPeriod = *value;
    if (auto value = ActorXml::optionalNumber(active, "triggerDelay")) triggerDelay = *value;
  }
  if (xml::XmlElement chances = element.firstChild("chances")) {
    if (auto value = ActorXml::optionalNumber(chances, "passiveToActive")) chancePassiveToActive = *value;
  }
  // Each list fills its own map, so the same opName under onAdd and onTrigger makes two separate
  // entries.
  if (xml::XmlElement operations = element.firstChild("operations")) {
    if (xml::XmlElement list = operations.firstChild("onAdd"))
      parseOperations(list.children(), m_addOperations, db);
    if (xml::XmlElement list = operations.firstChild("onTrigger")) {
      parseOperations(list.children(), m_triggerOperations, db);
    }
    if (xml::XmlElement list = operations.firstChild("onRemove")) {
      parseOperations(list.children(), m_removeOperations, db);
    }
  }
  if (auto text = element.attribute("timeCumulative")) {
    const std::optional<long long> value = ActorXml::readInteger(*text);
    // A positive integer turns the flag on: 1 and 2 give true, 0 and -1 give false, and so does a
    // text from which no integer is read. Without the attribute the flag stays as it was.
    timeCumulative = value && *value > 0;
  }
}

void PropertyDef::parseOperations(const std::vector<xml::XmlElement>& elements, Operations& operations,
                                  ActorsDataBase& db) {
  for (const xml::XmlElement& element : elements) {
    const std::string key = element.attributeText("opName");
    // The opName is looked up before the element name. If two elements in one list share an
    // opName, the second is read into the definition the first one made, and its element name is
    // not used to choose a kind.
    std::shared_ptr<IOperationDef> def = find(operations, key);
    const bool existing = def != nullptr;
    if (!def) def = db.getOperationDef(element.name());
    if (!def) {
      throw std::runtime_error(ERROR_UNKNOWN_OPERATION_PREFIX + element.name() +
                               ERROR_UNKNOWN_OPERATION_SUFFIX);
    }
    // A misspelt operator would otherwise leave an operation that silently
    // changes nothing (or, in every copy, assigns): refuse the file instead.
    if (dynamic_cast<ModifyOperationDef*>(def.get()) != nullptr) {
      // Checked before the definition reads the element, so a refused operator leaves it
      // untouched. An absent operator attribute passes.
      if (std::optional<std::string> op = element.attribute("operator");
          op && math::NumberOperator::getOperatorByName(*op) == nullptr) {
        throw std::runtime_error(ERROR_UNKNOWN_OPERATOR_PREFIX + *op + "' in property '" + name + "'");
      }
    }
    def->parseXml(element, db);
    // Storing has to follow parseXml, because the key is the name that parseXml has just set. A
    // definition found above is already in the map under that name.
    if (!existing) store(operations, def);
  }
}

// The constructor carries over the plain values, while the operations are cloned one by one, so
// editing an operation in the copy does not reach this definition. The initialActor pointer is
// shared: both definitions refer to the same reference object.
std::shared_ptr<PropertyDef> PropertyDef::clone() const {
  auto copy =
      std::make_shared<PropertyDef>(name, initialState, durationPassive, durationActive, triggerPeriod,
                                    triggerDelay, chancePassiveToActive, timeCumulative);
  copy->m_addOperations = cloneOperationsDictionary(m_addOperations);
  copy->m_triggerOperations = cloneOperationsDictionary(m_triggerOperations);
  copy->m_removeOperations = cloneOperationsDictionary(m_removeOperations);
  copy->initialActor = initialActor;
  return copy;
}

PropertyDef::Operations PropertyDef::cloneOperationsDictionary(const Operations& source) {
  Operations copy;
  // Keeps the source's key even if the definition has been renamed since it was stored, and keeps
  // a null entry as null instead of calling clone on it.
  for (const auto& [key, def] : source) copy[key] = def ? def->clone() : nullptr;
  return copy;
}

void PropertyDef::addAddOperation(const std::shared_ptr<IOperationDef>& def) { store(m_addOperations, def); }
void PropertyDef::addTriggerOperation(const std::shared_ptr<IOperationDef>& def) {
  store(m_triggerOperations, def);
}
void PropertyDef::addRemoveOperation(const std::shared_ptr<IOperationDef>& def) {
  store(m_removeOperations, def);
}

std::shared_ptr<IOperationDef> PropertyDef::getAddOperation(const std::string& opName) const {
  return find(m_addOperations, opName);
}
std::shared_ptr<IOperationDef> PropertyDef::getTriggerOperation(const std::string& opName) const {
  return find(m_triggerOperations, opName);
}
std::shared_ptr<IOperationDef> PropertyDef::getRemoveOperation(const std::string& opName) const {
  return find(m_removeOperations, opName);
}

// Erasing a name that is not in the map does nothing, here and in the two methods below.
void PropertyDef::removeAddOperation(const std::string& opName) { m_addOperations.erase(opName); }
void PropertyDef::removeTriggerOperation(const std::string& opName) { m_triggerOperations.erase(opName); }
void PropertyDef::removeRemoveOperation(const std::string& opName) { m_removeOperations.erase(opName); }

std::string PropertyDef::toString() const {
  return "Name=" + name + ", durationPassive=" + xml::NumberScanner::toText(durationPassive) +
         ", durationActive=" + xml::NumberScanner::toText(durationActive) +
         ", triggerPeriod=" + xml::NumberScanner::toText(triggerPeriod);
}

}  // namespace veltmark::actor::database
