/*
 * Switches an actor to another subtype and back. A forward call records the current subtype and
 * aims at the referenced one, an inverse call aims at the recorded one. From there both go through
 * the owning property and its manager to the database, and the definition found there is handed to
 * the actor.
 */
#include "veltmark/actor/operation/TransformOperation.h"

#include "veltmark/actor/Actor.h"
#include "veltmark/actor/IActorsManager.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/TransformOperationDef.h"

namespace veltmark::actor::operation {

TransformOperation::TransformOperation(const database::TransformOperationDef* def, Property* property)
    : Operation(def, property), m_def(def) {}

void TransformOperation::performOnActor(Actor* actor, bool inverse) {
  Operation::performOnActor(actor, inverse);
  const std::shared_ptr<database::ActorReference>& ref = m_def->actorRef;
  // Only the name has to match; the subtype is what changes.
  if (actor == nullptr || !ref || !actor->get_def() || actor->get_def()->name != ref->name) return;
  std::shared_ptr<database::ActorReference> target;
  if (inverse) {
    // Nothing to return to before a forward transform.
    if (!m_transformBackRef) return;
    target = m_transformBackRef;
  } else {
    // Recorded before transformTo gets the new definition; each forward call replaces the previous
    // record.
    m_transformBackRef =
        std::make_shared<database::ActorReference>(actor->get_def()->name, actor->get_def()->subName);
    target = ref;
  }
  if (m_property == nullptr) return;
  const std::shared_ptr<IActorsManager> manager = m_property->get_actorsManager();
  database::ActorsDataBase* db = manager ? manager->get_dataBase() : nullptr;
  if (db == nullptr) return;
  std::shared_ptr<database::ActorDef> def = db->getActorTypeDefCopy(target->name, target->subName);
  // A type missing from the database leaves the actor as it is.
  if (def) actor->transformTo(def);
}

}  // namespace veltmark::actor::operation
