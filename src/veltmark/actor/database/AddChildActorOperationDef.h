#pragma once

#include "veltmark/actor/database/ActorReferenceOperationDef.h"
#include "veltmark/actor/operation/AddChildActorOperation.h"

namespace veltmark::actor::database {

// Creates an actor of the referenced type and adds it as a child.
class AddChildActorOperationDef
    : public ActorReferenceOperationDef<AddChildActorOperationDef, operation::AddChildActorOperation> {
 public:
  using ActorReferenceOperationDef::ActorReferenceOperationDef;
};

}  // namespace veltmark::actor::database
