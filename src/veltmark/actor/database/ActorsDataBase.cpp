/*
 * Fills the definition tables from the actor document and hands out stored definitions or copies
 * of them. Reading goes from parameters through properties and actor prototypes to actor types and
 * then rules, because definitions look up the ones they build on while they are being read. Tables
 * are keyed by the name a definition has when it is added, and adding the same name again replaces
 * the earlier entry. Rules are different: they form a list that keeps duplicates and order.
 */
#include "veltmark/actor/database/ActorsDataBase.h"

#include <stdexcept>

#include "veltmark/actor/database/ActorXml.h"
#include "veltmark/actor/database/AddChildActorOperationDef.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/RemoveOperationDef.h"
#include "veltmark/actor/database/TransformOperationDef.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_NO_PROTOTYPE =
    "VeltFramework: ActorsDataBase.parseXml(): Can't find actor prototype with name ";

// Uses find rather than operator[], so a failed lookup gives null and never leaves an empty entry
// behind. The mapped type has to be constructible from null, as the shared pointers here are.
template <class Map>
typename Map::mapped_type lookup(const Map& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

using core::parameter::ParameterDef;

void ActorsDataBase::parseXml(const xml::XmlDocument& document) {
  const xml::XmlElement root = document.root();
  if (!root) throw std::runtime_error("XML document has no root element");
  const xml::XmlElement prototypes = ActorXml::requireChild(root, "prototypes");

  for (const xml::XmlElement& element :
       ActorXml::requireChild(prototypes, "parameters").children("parameter")) {
    auto def = std::make_shared<ParameterDef>();
    def->parseXml(element);
    def->requireDefaultInRange(element);
    // Each definition is added only after it has been read, since the table key is its name field.
    addParamDef(def);
  }
  // Modify operations take their parameters from the parameter table, so this loop has to come
  // after the one that fills it.
  for (const xml::XmlElement& element :
       ActorXml::requireChild(prototypes, "properties").children("property")) {
    auto def = std::make_shared<PropertyDef>();
    def->parseXml(element, *this);
    addPropertyDef(def);
  }
  for (const xml::XmlElement& element : ActorXml::requireChild(prototypes, "actors").children("actor")) {
    auto def = std::make_shared<ActorDef>();
    def->parseXml(element, *this);
    addActorDef(def);
  }

  const xml::XmlElement types = ActorXml::requireChild(root, "types");
  for (const xml::XmlElement& element : ActorXml::requireChild(types, "actors").children("actor")) {
    const std::string name = ActorXml::requireAttribute(element, "name");
    // Each type gets its own copy of the prototype, so one prototype can serve several types
    // without their elements mixing. Two "tower" elements with the subNames "a" and "b" end up as
    // two entries under "tower", both built from the same untouched prototype. Unlike a parameter
    // or property, a type cannot start from nothing: a missing prototype ends the reading.
    std::shared_ptr<ActorDef> def = getActorDefCopy(name);
    if (!def) throw std::runtime_error(ERROR_NO_PROTOTYPE + name);
    def->parseXml(element, *this);
    // The key uses the subName after reading. Elements of one name that give no subName all keep
    // the prototype's, so the last of them replaces the others.
    addActorTypeDef(def);
  }

  for (const xml::XmlElement& element : ActorXml::requireChild(root, "rules").children("rule")) {
    Rule rule;
    rule.parseXml(element);
    addRule(rule);
  }
}

void ActorsDataBase::addParamDef(const std::shared_ptr<ParameterDef>& def) {
  if (def) m_paramsDefs[def->name] = def;
}
// Returns the stored template itself: a change made through it shows in every copy taken later.
// Use getParamDefCopy for a definition that is to be modified. The property, actor and type
// getters below follow the same pattern.
std::shared_ptr<ParameterDef> ActorsDataBase::getParamDef(const std::string& name) const {
  return lookup(m_paramsDefs, name);
}
std::shared_ptr<ParameterDef> ActorsDataBase::getParamDefCopy(const std::string& name) const {
  std::shared_ptr<ParameterDef> def = getParamDef(name);
  return def ? def->clone() : nullptr;
}
void ActorsDataBase::removeParamDef(const std::string& name) { m_paramsDefs.erase(name); }

void ActorsDataBase::addPropertyDef(const std::shared_ptr<PropertyDef>& def) {
  if (def) m_propertiesDefs[def->name] = def;
}
std::shared_ptr<PropertyDef> ActorsDataBase::getPropertyDef(const std::string& name) const {
  return lookup(m_propertiesDefs, name);
}
std::shared_ptr<PropertyDef> ActorsDataBase::getPropertyDefCopy(const std::string& name) const {
  std::shared_ptr<PropertyDef> def = getPropertyDef(name);
  return def ? def->clone() : nullptr;
}
void ActorsDataBase::removePropertyDef(const std::string& name) { m_propertiesDefs.erase(name); }

void ActorsDataBase::addActorDef(const std::shared_ptr<ActorDef>& def) {
  if (def) m_actorsDefs[def->name] = def;
}
std::shared_ptr<ActorDef> ActorsDataBase::getActorDef(const std::string& name) const {
  return lookup(m_actorsDefs, name);
}
std::shared_ptr<ActorDef> ActorsDataBase::getActorDefCopy(const std::string& name) const {
  std::shared_ptr<ActorDef> def = getActorDef(name);
  return def ? def->clone() : nullptr;
}
void ActorsDataBase::removeActorDef(const std::string& name) { m_actorsDefs.erase(name); }

void ActorsDataBase::addActorTypeDef(const std::shared_ptr<ActorDef>& def) {
  // The inner map for a name is created on its first type.
  if (def) m_actorsTypesDefs[def->name][def->subName] = def;
}

std::shared_ptr<ActorDef> ActorsDataBase::getActorTypeDef(const std::string& name,
                                                          const std::string& subName) const {
  const auto it = m_actorsTypesDefs.find(name);
  return it == m_actorsTypesDefs.end() ? nullptr : lookup(it->second, subName);
}

std::shared_ptr<ActorDef> ActorsDataBase::getActorTypeDefCopy(const std::string& name,
                                                              const std::string& subName) const {
  std::shared_ptr<ActorDef> def = getActorTypeDef(name, subName);
  return def ? def->clone() : nullptr;
}

void ActorsDataBase::removeActorTypeDef(const std::string& name, const std::string& subName) {
  const auto it = m_actorsTypesDefs.find(name);
  if (it == m_actorsTypesDefs.end()) return;
  it->second.erase(subName);
  // Drops a name together with its last subtype, so that a walk over get_actorTypeDefs meets no
  // name without types.
  if (it->second.empty()) m_actorsTypesDefs.erase(it);
}

void ActorsDataBase::addRule(const Rule& rule) { m_rules.push_back(rule); }

// The rules come in the order they were added. The pointers lead into m_rules, and addRule may
// move its elements, so a result must not be kept across a later addRule.
std::vector<const Rule*> ActorsDataBase::getRulesFor(const std::string& sourceName,
                                                     const std::string& actionName,
                                                     const std::string& targetName) const {
  std::vector<const Rule*> rules;
  for (const Rule& rule : m_rules) {
    if (rule.hasSource(sourceName) && rule.hasAction(actionName) && rule.hasTarget(targetName)) {
      rules.push_back(&rule);
    }
  }
  return rules;
}

// Matches element names exactly, including case. Each call makes a separate object, which the
// caller then fills through parseXml. A new kind of operation has to be listed here before the
// actor file can use it.
std::shared_ptr<IOperationDef> ActorsDataBase::getOperationDef(const std::string& name) const {
  if (name == "addChildActor") return std::make_shared<AddChildActorOperationDef>();
  if (name == "modify") return std::make_shared<ModifyOperationDef>();
  if (name == "remove") return std::make_shared<RemoveOperationDef>();
  if (name == "transform") return std::make_shared<TransformOperationDef>();
  return nullptr;
}

}  // namespace veltmark::actor::database
