#pragma once

#include <memory>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/operation/Operation.h"

namespace veltmark::actor::database {
class TransformOperationDef;
}

namespace veltmark::actor::operation {

// Transforms the actor into the referenced subtype of its own kind; the
// inverse application returns it to the subtype the latest forward one left.
class TransformOperation : public Operation {
 public:
  TransformOperation(const database::TransformOperationDef* def, Property* property);

  void performOnActor(Actor* actor, bool inverse = false) override;

 private:
  const database::TransformOperationDef* m_def;
  std::shared_ptr<database::ActorReference> m_transformBackRef;
};

}  // namespace veltmark::actor::operation
