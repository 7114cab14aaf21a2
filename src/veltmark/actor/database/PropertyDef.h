#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/IOperationDef.h"
#include "veltmark/actor/database/PropertyState.h"
#include "veltmark/core/VltDisposableReference.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor::database {

class ActorsDataBase;

// The data of a timed effect: its state at start, the durations of its two
// states, its trigger timing and its three operation lists (on add, on every
// trigger, on removal), each keyed by operation name.
class PropertyDef {
 public:
  using Operations = std::map<std::string, std::shared_ptr<IOperationDef>>;

  static constexpr const char* INFINITE_ID = "infinite";
  static constexpr double DEFAULT_TIME = 4000000;

  // A null initial state becomes PASSIVE.
  explicit PropertyDef(std::string name = "", const PropertyState* initialState = nullptr,
                       double durationPassive = DEFAULT_TIME, double durationActive = DEFAULT_TIME,
                       double triggerPeriod = DEFAULT_TIME, double triggerDelay = 0,
                       double chancePassiveToActive = 1, bool timeCumulative = false);

  void parseXml(const xml::XmlElement& element, ActorsDataBase& db);
  void parseOperations(const std::vector<xml::XmlElement>& elements, Operations& operations,
                       ActorsDataBase& db);

  std::shared_ptr<PropertyDef> clone() const;
  static Operations cloneOperationsDictionary(const Operations& source);

  // The add and remove mutators are the definition's editing interface; the
  // game reads its definitions whole from the file and edits none of them.
  void addAddOperation(const std::shared_ptr<IOperationDef>& def);
  void addTriggerOperation(const std::shared_ptr<IOperationDef>& def);
  void addRemoveOperation(const std::shared_ptr<IOperationDef>& def);
  std::shared_ptr<IOperationDef> getAddOperation(const std::string& opName) const;
  std::shared_ptr<IOperationDef> getTriggerOperation(const std::string& opName) const;
  std::shared_ptr<IOperationDef> getRemoveOperation(const std::string& opName) const;
  void removeAddOperation(const std::string& opName);
  void removeTriggerOperation(const std::string& opName);
  void removeRemoveOperation(const std::string& opName);

  Operations& get_addOperations() { return m_addOperations; }
  Operations& get_triggerOperations() { return m_triggerOperations; }
  Operations& get_removeOperations() { return m_removeOperations; }
  const Operations& get_addOperations() const { return m_addOperations; }
  const Operations& get_triggerOperations() const { return m_triggerOperations; }
  const Operations& get_removeOperations() const { return m_removeOperations; }

  std::string toString() const;

  std::string name;
  const PropertyState* initialState;
  double durationPassive;
  double durationActive;
  double triggerPeriod;
  double triggerDelay;
  double chancePassiveToActive;
  // A weak link to the actor whose definition holds this property definition.
  std::shared_ptr<core::VltDisposableReference> initialActor;
  bool timeCumulative;

 private:
  Operations m_addOperations;
  Operations m_triggerOperations;
  Operations m_removeOperations;
};

}  // namespace veltmark::actor::database
