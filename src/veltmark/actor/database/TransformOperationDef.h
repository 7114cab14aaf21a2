#pragma once

#include "veltmark/actor/database/ActorReferenceOperationDef.h"
#include "veltmark/actor/operation/TransformOperation.h"

namespace veltmark::actor::database {

// Turns the actor into another subtype of its own kind (and back, inversely).
class TransformOperationDef
    : public ActorReferenceOperationDef<TransformOperationDef, operation::TransformOperation> {
 public:
  using ActorReferenceOperationDef::ActorReferenceOperationDef;
};

}  // namespace veltmark::actor::database
