/*
 * Makes, copies and reads the definition of an operation whose own data is a single actor
 * reference; the operation made from it receives this definition and the property it works for.
 */
#include "veltmark/actor/database/AddChildActorOperationDef.h"

#include "veltmark/actor/operation/AddChildActorOperation.h"

namespace veltmark::actor::database {

AddChildActorOperationDef::AddChildActorOperationDef(std::optional<std::string> name,
                                                     std::string targetPropertyName,
                                                     std::shared_ptr<ActorReference> actorRef)
    : OperationDef(std::move(name), std::move(targetPropertyName)), actorRef(std::move(actorRef)) {}

std::shared_ptr<IOperationDef> AddChildActorOperationDef::clone() const {
  return std::make_shared<AddChildActorOperationDef>(m_name, m_targetPropertyName,
                                                     actorRef ? actorRef->clone() : nullptr);
}

// The operation gets a plain pointer, so this call does nothing to keep the definition alive for
// it.
std::shared_ptr<operation::IOperation> AddChildActorOperationDef::createOperation(Property* property) const {
  return std::make_shared<operation::AddChildActorOperation>(this, property);
}

void AddChildActorOperationDef::parseXml(const xml::XmlElement& element, ActorsDataBase& db) {
  OperationDef::parseXml(element, db);
  // A reference that is already there, as in a clone, is read over instead of replaced.
  if (!actorRef) actorRef = std::make_shared<ActorReference>();
  actorRef->parseXml(element);
}

}  // namespace veltmark::actor::database
