#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/IOperationDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/database/Rule.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::actor::database {

// Every definition the actors are made from, read once from the actor file:
// parameter, property and actor prototypes, actor types (name, then subtype
// name) and rules. The stored definitions are templates; actors are built
// from copies.
class ActorsDataBase {
 public:
  ActorsDataBase() = default;

  // Throws std::runtime_error naming what is missing or wrong; what was
  // stored before the failure stays.
  void parseXml(const xml::XmlDocument& document);

  void addParamDef(const std::shared_ptr<core::parameter::ParameterDef>& def);
  std::shared_ptr<core::parameter::ParameterDef> getParamDef(const std::string& name) const;
  std::shared_ptr<core::parameter::ParameterDef> getParamDefCopy(const std::string& name) const;
  // The definition table's editing interface; the game reads it whole from
  // the file and removes nothing.
  void removeParamDef(const std::string& name);

  void addPropertyDef(const std::shared_ptr<PropertyDef>& def);
  std::shared_ptr<PropertyDef> getPropertyDef(const std::string& name) const;
  std::shared_ptr<PropertyDef> getPropertyDefCopy(const std::string& name) const;
  void removePropertyDef(const std::string& name);

  void addActorDef(const std::shared_ptr<ActorDef>& def);
  std::shared_ptr<ActorDef> getActorDef(const std::string& name) const;
  std::shared_ptr<ActorDef> getActorDefCopy(const std::string& name) const;
  void removeActorDef(const std::string& name);

  void addActorTypeDef(const std::shared_ptr<ActorDef>& def);
  std::shared_ptr<ActorDef> getActorTypeDef(const std::string& name, const std::string& subName) const;
  std::shared_ptr<ActorDef> getActorTypeDefCopy(const std::string& name, const std::string& subName) const;
  void removeActorTypeDef(const std::string& name, const std::string& subName);

  // Every actor type, by name then subtype name (the content checks walk them).
  const std::map<std::string, std::map<std::string, std::shared_ptr<ActorDef>>>& get_actorTypeDefs() const {
    return m_actorsTypesDefs;
  }

  void addRule(const Rule& rule);
  std::vector<const Rule*> getRulesFor(const std::string& sourceName, const std::string& actionName,
                                       const std::string& targetName) const;
  const std::vector<Rule>& get_rules() const { return m_rules; }

  // A new, unread operation definition for an operation element's name, or
  // null for a name that is not an operation.
  std::shared_ptr<IOperationDef> getOperationDef(const std::string& name) const;

 private:
  std::map<std::string, std::shared_ptr<core::parameter::ParameterDef>> m_paramsDefs;
  std::map<std::string, std::shared_ptr<PropertyDef>> m_propertiesDefs;
  std::map<std::string, std::shared_ptr<ActorDef>> m_actorsDefs;
  std::map<std::string, std::map<std::string, std::shared_ptr<ActorDef>>> m_actorsTypesDefs;
  std::vector<Rule> m_rules;
};

}  // namespace veltmark::actor::database
