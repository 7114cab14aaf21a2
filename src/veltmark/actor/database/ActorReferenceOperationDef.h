#pragma once

#include <memory>
#include <optional>
#include <string>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/OperationDef.h"

namespace veltmark::actor::database {

// An operation definition whose only field is the actor type it refers to.
// `Self` is the concrete definition and `Op` the operation it makes from
// (the definition, the property).
template <class Self, class Op>
class ActorReferenceOperationDef : public OperationDef {
 public:
  explicit ActorReferenceOperationDef(std::optional<std::string> name = std::nullopt,
                                      std::string targetPropertyName = NO_PROPERTY,
                                      std::shared_ptr<ActorReference> actorRef = nullptr)
      : OperationDef(std::move(name), std::move(targetPropertyName)), actorRef(std::move(actorRef)) {}

  // The copy gets its own reference, so reading into the copy never changes
  // the definition it was copied from.
  std::shared_ptr<IOperationDef> clone() const override {
    return std::make_shared<Self>(m_name, m_targetPropertyName, actorRef ? actorRef->clone() : nullptr);
  }

  std::shared_ptr<operation::IOperation> createOperation(Property* property) const override {
    return std::make_shared<Op>(static_cast<const Self*>(this), property);
  }

  void parseXml(const xml::XmlElement& element, ActorsDataBase& db) override {
    OperationDef::parseXml(element, db);
    if (!actorRef) actorRef = std::make_shared<ActorReference>();
    actorRef->parseXml(element);
  }

  std::shared_ptr<ActorReference> actorRef;
};

}  // namespace veltmark::actor::database
