/*
 * Turns a pick-up into its yield exactly where it lies. Activation reports the resource through a
 * signal, creates the listed actors at the item's position, announces the collection and then
 * disposes the item. The activated flag links the two ways out: disposal looks at it to decide
 * whether the item still owes its ordinary drop.
 */
#include "veltmark/tdengine/actor/Item.h"

#include <cmath>
#include <string_view>

#include "platform/Trace.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"

namespace veltmark::tdengine {
namespace {

const char* const NOT_CREATED = "Item.activate(): no actor of the kind ";
// Starts with the closing quote of the name that checkDefinition opens.
const char* const NOT_IN_DATABASE = "\", which is not a type of the file";
const char* const NO_ACTIVE = "Item.activate(): a kind without \"active\" cannot be collected: ";

constexpr std::string_view ACTIVE = "active";
constexpr std::string_view ITEM_RESOURCE_ID = "resourceId";
const char* const ITEM_RESOURCE_GENERATION = "resourceGeneration";
const char* const CREATE = "create";
const char* const TARGET = "target";
const char* const TARGET_SELF = "self";
const char* const ITEM_DROP_LAYER = "base";

// The whole part of a resource code; a code that names no resource otherwise.
int codeOf(double value) {
  // The fraction is cut off, so 2.9 gives 2. NaN, infinities and values from 1e9 up give -1,
  // because casting a double that int cannot hold is undefined.
  const double code = std::trunc(value);
  return std::isfinite(code) && std::fabs(code) < 1e9 ? static_cast<int>(code) : -1;
}

}  // namespace

Item::Item(std::shared_ptr<actor::database::ActorDef> def,
           const std::shared_ptr<actor::IActorsManager>& manager)
    : Kx5Actor(std::move(def), manager) {}

void Item::checkDefinition(const actor::database::ActorDef& def,
                           const actor::database::ActorsDataBase& dataBase,
                           std::vector<std::string>& problems) {
  Kx5Actor::checkDefinition(def, dataBase, problems);
  requireParameter(def, std::string(ACTIVE), problems);
  if (const actor::database::ActorDef::ActorRefs* created = def.getActorsRefs(CREATE)) {
    for (const std::shared_ptr<actor::database::ActorReference>& reference : *created) {
      // Reports a bad name when the definition is checked; activate would only trace it and go on
      // with the next reference.
      if (reference && !dataBase.getActorTypeDef(reference->name, reference->subName)) {
        problems.push_back(std::string("\"") + CREATE + "\" names \"" + reference->name + "\" / \"" +
                           reference->subName + NOT_IN_DATABASE);
      }
    }
  }
}

std::shared_ptr<core::parameter::Parameter> Item::getGenerationParam() const {
  return getParameter(ITEM_RESOURCE_GENERATION);
}

void Item::activate() {
  if (get_disposed()) return;
  const core::parameter::Parameter* active = findParameter(ACTIVE);
  if (active == nullptr) {
    platform::trace(NO_ACTIVE + toString());
    return;
  }
  if (active->get_alignedValue() == 0) return;
  // Set before any signal or creation, so that the disposal at the end does not add the drop of an
  // uncollected item.
  m_activated = true;

  const core::parameter::Parameter* resourceId = findParameter(ITEM_RESOURCE_ID);
  const std::shared_ptr<core::parameter::Parameter> generation = getGenerationParam();
  // Both parameters are needed; an item with only one of them yields no resource but still creates
  // its actors.
  if (resourceId != nullptr && generation) {
    signalResourceGenerated.dispatch(this,
                                     GameResources::getResourceByCode(codeOf(resourceId->get_alignedValue())),
                                     generation->get_alignedValue());
  }

  TowerDefenseWorld* world = get_tdWorld();
  const actor::database::ActorDef::ActorRefs* created = get_def()->getActorsRefs(CREATE);
  if (world != nullptr && created != nullptr) {
    // A copy, so the loop stays valid even if creating an actor changes the definition's list.
    const actor::database::ActorDef::ActorRefs references = *created;
    for (const std::shared_ptr<actor::database::ActorReference>& reference : references) {
      if (!reference) continue;
      const std::shared_ptr<actor::topdown::TopDownActor> actor =
          std::dynamic_pointer_cast<actor::topdown::TopDownActor>(
              world->createActor(reference->name, reference->subName));
      if (!actor) {
        platform::trace(NOT_CREATED + reference->name + " " + reference->subName);
        continue;
      }
      actor->setPosition(xGlobal, yGlobal, zGlobal);
      const auto target = reference->attributes.find(TARGET);
      if (target != reference->attributes.end() && target->second == TARGET_SELF) {
        // The target is a fixed point where the item lies, not the item itself, which is disposed
        // a few lines below.
        actor->setTarget(std::make_shared<actor::topdown::Vector2DTarget>(xGlobal, yGlobal, zGlobal));
      }
    }
  }

  // Has to come before dispose(), since customDispose disposes this signal.
  signalActivated.dispatch(this);
  dispose();
}

void Item::customDispose() {
  // Gone uncollected, the item leaves its own drop; not while its world goes.
  TowerDefenseWorld* world = get_tdWorld();
  // The drop needs the item's definition, parameters and position, so it is made before the base
  // class disposes its part.
  if (!m_activated && world != nullptr && !world->get_disposed()) createDrop(ITEM_DROP_LAYER);
  signalActivated.dispose();
  signalResourceGenerated.dispose();
  Kx5Actor::customDispose();
}

}  // namespace veltmark::tdengine
