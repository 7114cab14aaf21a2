/*
 * Keeps a root sprite in step with one actor and holds the graphics of its properties in two maps
 * keyed by property name. init makes the sprite, subscribes to the actor's property signals and
 * replays what the actor already carries; from then on the signals add and remove graphics, while
 * synchronizePosition places the sprite. Disposal lets go of the actor but leaves the maps filled.
 */
#include "actorview/TopDownActorView.h"

#include <utility>
#include <vector>

#include "mission/mapview/MapView.h"
#include "veltmark/actor/Actor.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/topdown/TopDownActor.h"

namespace actorview {

namespace {

// The name that keys a property's graphics, or null for a property that
// cannot have any.
const std::string* propertyKey(const veltmark::actor::Property* property) {
  if (property == nullptr || !property->get_def()) return nullptr;
  return &property->get_def()->name;
}

void disposeEntry(std::map<std::string, ViewPtr>& graphics, const std::string& key) {
  const auto found = graphics.find(key);
  if (found == graphics.end()) return;
  // The entry leaves the map before the graphic is disposed, so code run by the disposal no longer
  // finds it; this local keeps the graphic alive meanwhile.
  const ViewPtr graphic = std::move(found->second);
  graphics.erase(found);
  if (graphic) graphic->dispose();
}

}  // namespace

TopDownActorView::TopDownActorView(ViewManagerPtr viewManager, std::shared_ptr<TopDownActor> actor)
    : ref_actor(std::move(actor)), ref_viewManager(std::move(viewManager)) {}

void TopDownActorView::init() {
  m_image = createSpriteOf(*ref_viewManager);
  initView();
  rotationEnabled = true;
  if (!ref_actor) return;
  TopDownActor& actor = *ref_actor;
  // Subscribing comes before the replay, so a property that a hook adds during the replay is still
  // reported.
  actor.signalPropertyAdded.addSlot(this, &TopDownActorView::onActorPropertyAdded);
  actor.signalPropertyTriggered.addSlot(this, &TopDownActorView::onActorPropertyTriggered);
  actor.signalPropertyRemoved.addSlot(this, &TopDownActorView::onActorPropertyRemoved);
  // A copy: a hook may make the actor change its lists.
  std::vector<std::shared_ptr<Property>> carried;
  for (const auto& entry : actor.get_properties()) {
    carried.insert(carried.end(), entry.second.begin(), entry.second.end());
  }
  for (const std::shared_ptr<Property>& property : carried) onActorPropertyAdded(&actor, property.get());
}

void TopDownActorView::synchronizePosition() {
  customSyncPosition();
  if (rotationEnabled) customSyncAngle();
}

void TopDownActorView::customSyncPosition() {
  if (!ref_actor || !m_image) return;
  const double side = mission::MapView::MAP_TILE_SIDE;
  m_image->set_x(side * ref_actor->xGlobal);
  // Height lifts the sprite up the map: an actor at y 5 and z 2 is drawn 3 tile sides down.
  m_image->set_y((ref_actor->yGlobal - ref_actor->zGlobal) * side);
}

void TopDownActorView::customSyncAngle() {
  if (!ref_actor || !m_image) return;
  m_image->set_rotation(ref_actor->get_angle());
}

ViewPtr TopDownActorView::createPropertyFrontGfx(Property* /*property*/) { return nullptr; }

ViewPtr TopDownActorView::createPropertyBackGfx(Property* /*property*/) { return nullptr; }

void TopDownActorView::onActorPropertyAdded(Actor* /*actor*/, Property* property) {
  const std::string* key = propertyKey(property);
  // A disposed view has no sprite left to draw into.
  if (key == nullptr || get_disposed()) return;
  // Only a real graphic is recorded, so after a null the hook is asked again for the next property
  // of that name.
  if (!m_propertiesFrontGfxs.contains(*key)) {
    if (ViewPtr graphic = createPropertyFrontGfx(property)) m_propertiesFrontGfxs[*key] = std::move(graphic);
  }
  if (!m_propertiesBackGfxs.contains(*key)) {
    if (ViewPtr graphic = createPropertyBackGfx(property)) m_propertiesBackGfxs[*key] = std::move(graphic);
  }
}

void TopDownActorView::onActorPropertyTriggered(Actor* /*actor*/, Property* /*property*/) {}

void TopDownActorView::onActorPropertyRemoved(Actor* actor, Property* property) {
  const std::string* found = propertyKey(property);
  if (found == nullptr) return;
  // The definition may go with the property: keep the name.
  const std::string key = *found;
  // With no actor given there is nothing to search, and the graphics go at once.
  if (actor != nullptr) {
    if (const Actor::PropertyList* list = actor->getPropertiesByName(key)) {
      for (const std::shared_ptr<Property>& other : *list) {
        // Another live property of the name still needs the graphics.
        if (other && !other->get_disposed()) return;
      }
    }
  }
  disposeEntry(m_propertiesFrontGfxs, key);
  disposeEntry(m_propertiesBackGfxs, key);
}

void TopDownActorView::customDispose() {
  if (m_image) m_image->dispose();
  // From here on the sync hooks return early, although m_image stays set.
  ref_actor.reset();
  ref_viewManager.reset();
  VltBaseObject::customDispose();
}

}  // namespace actorview
