#pragma once

#include "veltmark/actor/operation/Operation.h"

namespace veltmark::actor::database {
class AddChildActorOperationDef;
}

namespace veltmark::actor::operation {

// Creates an actor of the referenced type through the manager and adds it
// to the target as a child, inverse or not.
class AddChildActorOperation : public Operation {
 public:
  AddChildActorOperation(const database::AddChildActorOperationDef* def, Property* property);

  void performOnActor(Actor* actor, bool inverse = false) override;

 private:
  const database::AddChildActorOperationDef* m_def;
};

}  // namespace veltmark::actor::operation
