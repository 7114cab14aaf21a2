#pragma once

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/OperationDef.h"

namespace veltmark::actor::database {

// Turns the actor into another subtype of its own kind (and back, inversely).
class TransformOperationDef : public OperationDef {
 public:
  explicit TransformOperationDef(std::optional<std::string> name = std::nullopt,
                                 std::string targetPropertyName = NO_PROPERTY,
                                 std::shared_ptr<ActorReference> actorRef = nullptr);

  // The copy gets its own reference, so reading into the copy never changes
  // the definition it was copied from.
  std::shared_ptr<IOperationDef> clone() const override;
  std::shared_ptr<operation::IOperation> createOperation(Property* property) const override;
  void parseXml(const xml::XmlElement& element, ActorsDataBase& db) override;

  std::shared_ptr<ActorReference> actorRef;
};

}  // namespace veltmark::actor::database
