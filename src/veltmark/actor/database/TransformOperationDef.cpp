/*
 * Extends the base operation definition with an actor reference, read from the same XML element as
 * the operation itself, and makes the transform operation from the two.
 */
#include "veltmark/actor/database/TransformOperationDef.h"

#include "veltmark/actor/operation/TransformOperation.h"

namespace veltmark::actor::database {

TransformOperationDef::TransformOperationDef(std::optional<std::string> name, std::string targetPropertyName,
                                             std::shared_ptr<ActorReference> actorRef)
    : OperationDef(std::move(name), std::move(targetPropertyName)), actorRef(std::move(actorRef)) {}

std::shared_ptr<IOperationDef> TransformOperationDef::clone() const {
  // The reference is cloned as well, because parseXml writes into an existing one; a shared
  // reference would let reading into the copy change the original.
  return std::make_shared<TransformOperationDef>(m_name, m_targetPropertyName,
                                                 actorRef ? actorRef->clone() : nullptr);
}

std::shared_ptr<operation::IOperation> TransformOperationDef::createOperation(Property* property) const {
  return std::make_shared<operation::TransformOperation>(this, property);
}

void TransformOperationDef::parseXml(const xml::XmlElement& element, ActorsDataBase& db) {
  // The base goes first, so an element without an opName throws before the reference is created or
  // changed.
  OperationDef::parseXml(element, db);
  if (!actorRef) actorRef = std::make_shared<ActorReference>();
  actorRef->parseXml(element);
}

}  // namespace veltmark::actor::database
