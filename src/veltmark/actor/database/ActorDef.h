#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor::database {

class ActorsDataBase;
class PropertyDef;

// One actor prototype or actor type: parameter definitions, initial
// properties and named reference lists. A type is a prototype's clone with
// the type's own element read over it, which is why reading overrides rather
// than resets.
class ActorDef {
 public:
  using ParameterDefs = std::map<std::string, std::shared_ptr<core::parameter::ParameterDef>>;
  using PropertyDefs = std::vector<std::shared_ptr<PropertyDef>>;
  using ActorRefs = std::vector<std::shared_ptr<ActorReference>>;
  using ActorRefLists = std::map<std::string, ActorRefs>;

  explicit ActorDef(std::string name = "", std::string subName = "");

  void parseXml(const xml::XmlElement& element, ActorsDataBase& db);
  // Own copies of parameter and property definitions and of the lists; the
  // references inside the lists are shared (they never change after reading).
  std::shared_ptr<ActorDef> clone() const;

  ParameterDefs& get_parameters() { return m_parameters; }
  const ParameterDefs& get_parameters() const { return m_parameters; }
  PropertyDefs& get_properties() { return m_properties; }
  const PropertyDefs& get_properties() const { return m_properties; }

  void addParameterDef(const std::shared_ptr<core::parameter::ParameterDef>& def);
  std::shared_ptr<core::parameter::ParameterDef> getParameterDef(const std::string& parameterName) const;
  void removeParameterDef(const std::string& parameterName);
  bool parameterIsInheritted(const std::string& parameterName) const;

  void addProperty(const std::shared_ptr<PropertyDef>& def);
  // By identity of the definition object.
  bool hasPropertyDef(const PropertyDef* def) const;

  void addActorRef(const std::string& listName, const std::shared_ptr<ActorReference>& reference);
  // The stored list itself, or null.
  ActorRefs* getActorsRefs(const std::string& listName);
  const ActorRefs* getActorsRefs(const std::string& listName) const;

  static ParameterDefs cloneParametersDictionary(const ParameterDefs& source);
  static PropertyDefs clonePropertiesArray(const PropertyDefs& source);
  static ActorRefLists cloneActorRefsDictionary(const ActorRefLists& source);

  std::string name;
  std::string subName;
  std::string originalSubName;

 private:
  ParameterDefs m_parameters;
  std::map<std::string, bool> m_inherittedParams;
  PropertyDefs m_properties;
  ActorRefLists m_actorsRefs;
};

}  // namespace veltmark::actor::database
