/*
 * Gives the target a freshly created child: the owning property leads to the actors manager, the
 * manager makes the actor from the definition's reference, and the target attaches it.
 */
#include "veltmark/actor/operation/AddChildActorOperation.h"

#include "veltmark/actor/Actor.h"
#include "veltmark/actor/IActorsManager.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/AddChildActorOperationDef.h"

namespace veltmark::actor::operation {

AddChildActorOperation::AddChildActorOperation(const database::AddChildActorOperationDef* def,
                                               Property* property)
    : Operation(def, property), m_def(def) {}

void AddChildActorOperation::performOnActor(Actor* actor, bool inverse) {
  Operation::performOnActor(actor, inverse);
  // A missing target, property or reference ends the call quietly with no child added.
  if (actor == nullptr || m_property == nullptr || !m_def->actorRef) return;
  const std::shared_ptr<IActorsManager> manager = m_property->get_actorsManager();
  if (!manager) return;
  std::shared_ptr<Actor> child = manager->createActor(m_def->actorRef->name, m_def->actorRef->subName);
  if (child) actor->addChildActor(child);
}

}  // namespace veltmark::actor::operation
