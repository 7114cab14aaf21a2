/*
 * Reads an actor definition from its XML element, holds the result and copies it. Reading lays the
 * element over what the definition already has: a prototype starts empty, while a type starts as
 * its prototype's clone and needs to give only what differs. New parameters and listed properties
 * start from copies of the database prototypes where these exist, so those have to be stored
 * before an actor is read.
 */
#include "veltmark/actor/database/ActorDef.h"

#include <algorithm>
#include <stdexcept>

#include "veltmark/actor/database/ActorXml.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/PropertyDef.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_NO_NAME =
    "VeltFramework. ActorDef.parseXml(): can't parse actor XML node without a 'name' attribute";

}  // namespace

using core::parameter::ParameterDef;

ActorDef::ActorDef(std::string name, std::string subName)
    : name(std::move(name)), subName(std::move(subName)), originalSubName(this->subName) {}

void ActorDef::parseXml(const xml::XmlElement& element, ActorsDataBase& db) {
  std::optional<std::string> nameText = element.attribute("name");
  if (!nameText) throw std::runtime_error(ERROR_NO_NAME);
  name = std::move(*nameText);
  // An absent attribute leaves both fields alone, so a type without a subName keeps the one of its
  // prototype.
  if (std::optional<std::string> subText = element.attribute("subName")) {
    subName = *subText;
    originalSubName = *subText;
  }
  // Everything held at this point counts as inherited until the element names it. With health and
  // speed from the prototype and an element that lists only speed, both are marked here, speed is
  // unmarked in the loop and health stays inherited. A definition that starts empty marks nothing.
  for (const auto& entry : m_parameters) m_inherittedParams[entry.first] = true;

  if (xml::XmlElement parameters = element.firstChild("parameters")) {
    for (const xml::XmlElement& parameter : parameters.children("parameter")) {
      const std::string parameterName = ActorXml::requireAttribute(parameter, "parameterName");
      // A parameter already held is read in place. Otherwise the database prototype is copied
      // first, so that this element cannot alter the template, and a name unknown to both starts
      // from an empty definition.
      std::shared_ptr<ParameterDef> def = getParameterDef(parameterName);
      const bool owned = def != nullptr;
      if (!def) def = db.getParamDefCopy(parameterName);
      if (!def) def = std::make_shared<ParameterDef>();
      def->parseXml(parameter);
      def->requireDefaultInRange(parameter);
      m_inherittedParams.erase(parameterName);
      // The key is the name the definition holds after parseXml, so a new one can be stored only
      // once it has been read.
      if (!owned) m_parameters[def->name] = def;
    }
  }
  if (xml::XmlElement properties = element.firstChild("properties")) {
    for (const xml::XmlElement& property : properties.children("property")) {
      const std::string propertyName = ActorXml::requireAttribute(property, "name");
      // Properties add up rather than override: each element appends a definition, even when one
      // of the same name came with the clone.
      std::shared_ptr<PropertyDef> def = db.getPropertyDefCopy(propertyName);
      if (!def) def = std::make_shared<PropertyDef>();
      m_properties.push_back(def);
      def->parseXml(property, db);
    }
  }
  if (xml::XmlElement references = element.firstChild("actorReferences")) {
    for (const xml::XmlElement& list : references.children()) {
      // The list is created even when it has no references, so getActorsRefs then gives an empty
      // list, not null. A list already held is extended.
      ActorRefs& refs = m_actorsRefs[list.name()];
      for (const xml::XmlElement& referenceElement : list.children("actorReference")) {
        auto reference = std::make_shared<ActorReference>();
        reference->parseXml(referenceElement);
        refs.push_back(reference);
      }
    }
  }
}

// The inherited marks come along, so parameterIsInheritted answers the same for the copy until it
// is read again. The constructor sets the copy's originalSubName from the current subName.
std::shared_ptr<ActorDef> ActorDef::clone() const {
  auto copy = std::make_shared<ActorDef>(name, subName);
  copy->m_parameters = cloneParametersDictionary(m_parameters);
  for (const auto& [key, value] : m_inherittedParams) copy->m_inherittedParams[key] = value;
  copy->m_properties = clonePropertiesArray(m_properties);
  copy->m_actorsRefs = cloneActorRefsDictionary(m_actorsRefs);
  return copy;
}

void ActorDef::addParameterDef(const std::shared_ptr<ParameterDef>& def) {
  if (def) m_parameters[def->name] = def;
}

std::shared_ptr<ParameterDef> ActorDef::getParameterDef(const std::string& parameterName) const {
  const auto it = m_parameters.find(parameterName);
  return it == m_parameters.end() ? nullptr : it->second;
}

void ActorDef::removeParameterDef(const std::string& parameterName) { m_parameters.erase(parameterName); }

bool ActorDef::parameterIsInheritted(const std::string& parameterName) const {
  return m_inherittedParams.contains(parameterName);
}

void ActorDef::addProperty(const std::shared_ptr<PropertyDef>& def) {
  if (def) m_properties.push_back(def);
}

bool ActorDef::hasPropertyDef(const PropertyDef* def) const {
  return std::any_of(m_properties.begin(), m_properties.end(),
                     [def](const std::shared_ptr<PropertyDef>& held) { return held.get() == def; });
}

void ActorDef::addActorRef(const std::string& listName, const std::shared_ptr<ActorReference>& reference) {
  m_actorsRefs[listName].push_back(reference);
}

// Adding other lists does not move this one, so the pointer outlasts that; addActorRef on the same
// list may still move the elements inside it.
ActorDef::ActorRefs* ActorDef::getActorsRefs(const std::string& listName) {
  const auto it = m_actorsRefs.find(listName);
  return it == m_actorsRefs.end() ? nullptr : &it->second;
}

const ActorDef::ActorRefs* ActorDef::getActorsRefs(const std::string& listName) const {
  const auto it = m_actorsRefs.find(listName);
  return it == m_actorsRefs.end() ? nullptr : &it->second;
}

ActorDef::ParameterDefs ActorDef::cloneParametersDictionary(const ParameterDefs& source) {
  ParameterDefs copy;
  for (const auto& [key, def] : source) copy[key] = def ? def->clone() : nullptr;
  return copy;
}

ActorDef::PropertyDefs ActorDef::clonePropertiesArray(const PropertyDefs& source) {
  PropertyDefs copy;
  copy.reserve(source.size());
  for (const auto& def : source) copy.push_back(def ? def->clone() : nullptr);
  return copy;
}

ActorDef::ActorRefLists ActorDef::cloneActorRefsDictionary(const ActorRefLists& source) {
  return source;  // new lists holding the same reference objects
}

}  // namespace veltmark::actor::database
