// The night light map (one lit-or-dark flag per tile, lit by caves, towers
// and buildings) and the holy places around intact sacred stones.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "mission/Mission.h"
#include "platform/Trace.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/GunHolder.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission {

namespace {

using LightMapObject = veltmark::tdengine::map::MapObject;

constexpr const char* LIGHT_CAVE_OBJECT = "cave";
constexpr const char* LIGHT_HOLY_PLACE_OBJECT = "holyPlace";
const char* const LIGHT_SACRED_STONE = ids::ACTOR_SUBTYPE_ID::SacredStone.c_str();
constexpr const char* LIGHT_RADIUS_PARAMETER_NAME = "lightRadius";
constexpr const char* LIGHT_NO_HOLY_PLACE_DEFINITION =
    "Mission: the map definition has no object \"holyPlace\"; no holy places are made";

// A lit cell's centre lies within the radius plus this margin.
constexpr double LIGHT_CELL_MARGIN = 0.25;
// The holy disc: offsets 0 to LIGHT_HOLY_RADIUS - 1 whose rounded distance is below LIGHT_HOLY_RADIUS.
constexpr int LIGHT_HOLY_RADIUS = 4;

bool lightIsSacredStone(const Mission::Building& building) {
  return building.get_def() && building.get_def()->subName == LIGHT_SACRED_STONE;
}

// An object without a definition is no holy place. createHolyPlaces relies on this test before it
// reads object->def->width and height.
bool lightIsHolyPlace(const LightMapObject& object) {
  return object.def && object.def->id == LIGHT_HOLY_PLACE_OBJECT;
}

}  // namespace

// ---- Light map ----------------------------------------------------------------

void Mission::initLightBlock() {
  // By day, or without a map, nothing is built and m_lightBlockOn is not switched on here. The add
  // and remove methods return at once while that flag is false.
  if (!isNightMode() || !m_map) return;
  // Built again from scratch: the old lights' actors are no longer watched.
  for (const auto& [actor, light] : actorLightSources) {
    actor->signalDisposed.removeSlot(this, &Mission::onActorLightSourceDisposed);
  }
  actorLightSources.clear();
  const veltmark::math::MatrixBounds& bounds = m_map->get_bounds();
  lightMap = std::make_unique<veltmark::math::Matrix<int>>(bounds.cols, bounds.rows);
  lightMap->fill(0);
  // The flag must be set before the loops below, because addLightSource and addBuildingLights do
  // nothing while it is false.
  m_lightBlockOn = true;

  // The loop walks a copy, since addLightSource dispatches a signal and a slot that changes the
  // map's objects would otherwise invalidate the iteration.
  const std::vector<std::shared_ptr<LightMapObject>> objects = m_map->objects;
  for (const std::shared_ptr<LightMapObject>& object : objects) {
    if (!object->def || object->def->id != LIGHT_CAVE_OBJECT) continue;
    auto light = std::make_shared<light::LightSource>();
    // The light sits at the middle of the object's footprint: a cave 3 wide and 2 high at column
    // 5, row 4 shines from (6.5, 5.0).
    light->xLight = object->col + object->def->width * 0.5;
    light->yLight = object->row + object->def->height * 0.5;
    light->radiusLight = CAVE_LIGHT_RADIUS;
    // With a null actor the cells are lit and the signal is sent, but no entry goes into
    // actorLightSources, so removeLightSource cannot find a cave's light.
    addLightSource(light, nullptr);
  }

  const auto placed = m_actorsMapObjects;
  for (const auto& [actor, mapObject] : placed) {
    if (auto* building = dynamic_cast<Building*>(actor.get())) addBuildingLights(*building);
  }
}

// The scan starts at the floor of the disc's low side, so that every cell
// whose centre the disc reaches is lit (a ceiling would leave the low column
// and row dark although the night layer draws them lit).
void Mission::addLightSource(const LightSourcePtr& light, TopDownActor* actor) {
  if (!m_lightBlockOn || !lightMap || !light) return;
  const double x = light->xLight;
  const double y = light->yLight;
  const double r = light->radiusLight;
  const veltmark::math::MatrixBounds& bounds = lightMap->bounds;
  // The range is clamped to the map while still in double, so a huge radius cannot overflow the
  // casts to int below. A light wholly off the map gives first > last: x = -10 with r = 2 yields
  // columns 0 to -8, and the loop is skipped.
  const double firstCol = std::max(0.0, std::floor(x - r));
  const double firstRow = std::max(0.0, std::floor(y - r));
  const double lastCol = std::min(bounds.cols - 1.0, std::ceil(x + r));
  const double lastRow = std::min(bounds.rows - 1.0, std::ceil(y + r));
  // Comparisons with NaN are false: a light without a finite place lights nothing.
  if (firstCol <= lastCol && firstRow <= lastRow) {
    // Squared distances are compared, which saves a square root per cell. For a light at (5.5,
    // 5.5) with r = 1, reach is 1.5625: cell (4, 5) at squared distance 1 is lit, while cell (4,
    // 4) at 2 stays as it was.
    const double reach = (r + LIGHT_CELL_MARGIN) * (r + LIGHT_CELL_MARGIN);
    for (int c = static_cast<int>(firstCol); c <= static_cast<int>(lastCol); ++c) {
      for (int w = static_cast<int>(firstRow); w <= static_cast<int>(lastRow); ++w) {
        const double dx = x - (c + 0.5);
        const double dy = y - (w + 0.5);
        if (reach > dx * dx + dy * dy) lightMap->set(c, w, 1);
      }
    }
  }

  // A disposed actor's light still marks its cells but is not recorded. The list holds raw actor
  // pointers and at most one light per actor, so a second light replaces the first.
  if (actor != nullptr && !actor->get_disposed()) {
    auto entry = std::find_if(actorLightSources.begin(), actorLightSources.end(),
                              [actor](const auto& pair) { return pair.first == actor; });
    if (entry == actorLightSources.end()) {
      actorLightSources.emplace_back(actor, light);
    } else {
      entry->second = light;
    }
    // The slot drops the entry when the actor is disposed, so that the raw pointer in the list
    // does not outlive its actor.
    actor->signalDisposed.addSlot(this, &Mission::onActorLightSourceDisposed);
  }
  signalLightSourceAdded.dispatch(light);
}

void Mission::addLight(TopDownActor& actor, double radius) {
  if (!m_lightBlockOn) return;
  LightSourcePtr light = getActorLightSource(&actor);
  // A known light keeps its object and its place, and just its radius changes. The same radius
  // again is a no-op, without any signal.
  if (light) {
    if (light->radiusLight == radius) return;
    // Shrinking goes through a removal first, and before the new radius is stored, so slots of
    // signalLightSourceRemoved still see the old radius. Growing needs no removal, as the larger
    // disc is simply lit over the smaller one.
    if (radius < light->radiusLight) removeLightSource(&actor);
    light->radiusLight = radius;
  } else {
    light = std::make_shared<light::LightSource>();
    light->xLight = actor.xGlobal;
    light->yLight = actor.yGlobal;
    light->radiusLight = radius;
  }
  addLightSource(light, &actor);
}

namespace {

// The radius of a tower's or building's light, or nothing for an actor
// without "lightRadius": 0 stands for the gun range, a negative value for
// half the larger side of the actor's map object (when it has one).
std::optional<double> lightRadiusOfHolder(const Mission& mission,
                                          const veltmark::tdengine::GunHolder& holder) {
  const std::shared_ptr<veltmark::core::parameter::Parameter> parameter =
      holder.getParameter(LIGHT_RADIUS_PARAMETER_NAME);
  if (!parameter) return std::nullopt;
  double radius = parameter->get_alignedValue();
  if (radius == 0) {
    radius = holder.get_range();
  } else if (radius < 0 && holder.get_def()) {
    const auto mapObjectDef =
        mission.getActorMapObjectDef(holder.get_def()->name, holder.get_def()->originalSubName);
    // A value of -1 on a map object 2 wide and 3 high gives max(2, 3) * 0.5 = 1.5.
    if (mapObjectDef) radius = std::max(mapObjectDef->width, mapObjectDef->height) * 0.5;
  }
  return radius;
}

}  // namespace

void Mission::addTowerLights(Tower& tower) {
  if (!m_lightBlockOn) return;
  // The condition tests whether there is a radius, not its value, so a radius of 0 is still passed
  // on to addLight.
  if (const std::optional<double> radius = lightRadiusOfHolder(*this, tower)) addLight(tower, *radius);
}

void Mission::addBuildingLights(Building& building) {
  if (!m_lightBlockOn) return;
  if (const std::optional<double> radius = lightRadiusOfHolder(*this, building)) addLight(building, *radius);
}

void Mission::removeLightSource(TopDownActor* actor) {
  if (!m_lightBlockOn || actor == nullptr) return;
  auto entry = std::find_if(actorLightSources.begin(), actorLightSources.end(),
                            [actor](const auto& pair) { return pair.first == actor; });
  if (entry == actorLightSources.end()) return;
  actor->signalDisposed.removeSlot(this, &Mission::onActorLightSourceDisposed);
  // The pointer is copied before the erase destroys the entry, which keeps the light alive for the
  // dispatch. Slots run after the erase, so getActorLightSource no longer returns this light to
  // them.
  const LightSourcePtr light = entry->second;
  actorLightSources.erase(entry);
  signalLightSourceRemoved.dispatch(light);
}

void Mission::onActorLightSourceDisposed(veltmark::core::VltDisposableObject* actor) {
  // The stored pointers are converted up to the base type for the comparison, so the object being
  // disposed never has to be cast down to TopDownActor.
  auto entry = std::find_if(actorLightSources.begin(), actorLightSources.end(), [actor](const auto& pair) {
    return static_cast<veltmark::core::VltDisposableObject*>(pair.first) == actor;
  });
  if (entry != actorLightSources.end()) removeLightSource(entry->first);
}

bool Mission::checkLightPlace(int col, int row, int width, int height) const {
  // By day every place counts as lit. At night each tile of the rectangle must be lit: a 2 by 2
  // place at (3, 4) needs columns 3 and 4 in rows 4 and 5.
  if (!isNightMode()) return true;
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      // The bounds test has to come before get. A missing light map or a tile outside it counts as
      // dark.
      if (!lightMap || lightMap->bounds.getPlainIndex(col + i, row + j) == -1) return false;
      if (lightMap->get(col + i, row + j) != 1) return false;
    }
  }
  return true;
}

Mission::LightSourcePtr Mission::getActorLightSource(const TopDownActor* actor) const {
  for (const auto& [lit, light] : actorLightSources) {
    if (lit == actor) return light;
  }
  return nullptr;
}

void Mission::disposeLightBlock() {
  // The slots are removed while the list still holds the actors; after clear() there would be no
  // way to reach them.
  for (const auto& [actor, light] : actorLightSources) {
    actor->signalDisposed.removeSlot(this, &Mission::onActorLightSourceDisposed);
  }
  signalLightSourceAdded.dispose();
  signalLightSourceRemoved.dispose();
  actorLightSources.clear();
  lightMap.reset();
  m_lightBlockOn = false;
}

// ---- Holy places ----------------------------------------------------------------

void Mission::createHolyPlaces(const Building& building) {
  if (!m_map) return;
  const std::shared_ptr<const veltmark::tdengine::map::MapObjectDefinition> holyDef =
      m_map->get_mapDefinition().getObjectDefById(LIGHT_HOLY_PLACE_OBJECT);
  if (!holyDef) {
    platform::trace(LIGHT_NO_HOLY_PLACE_DEFINITION);
    return;
  }
  // Casting NaN or an infinity to int is undefined, so such a position is refused before the casts
  // below.
  if (!std::isfinite(building.xGlobal) || !std::isfinite(building.yGlobal)) return;
  const int c0 = static_cast<int>(std::floor(building.xGlobal));
  const int r0 = static_cast<int>(std::floor(building.yGlobal));

  // Reads the live object list, so it also sees the holy places added earlier in this same call
  // and those of other stones. Overlapping discs therefore get one holy place per tile.
  const auto covered = [this](int col, int row) {
    for (const std::shared_ptr<LightMapObject>& object : m_map->objects) {
      if (!lightIsHolyPlace(*object)) continue;
      const int width = std::max(1, object->def->width);
      const int height = std::max(1, object->def->height);
      if (col >= object->col && col < object->col + width && row >= object->row && row < object->row + height)
        return true;
    }
    return false;
  };

  for (int i = 0; i < LIGHT_HOLY_RADIUS; ++i) {
    for (int j = 0; j < LIGHT_HOLY_RADIUS; ++j) {
      // Offset (3, 1) has distance 3.16, rounds to 3 and is kept; (3, 2) has 3.61, rounds to 4 and
      // is dropped. Of the 16 offsets 13 remain.
      if (std::floor(std::sqrt(static_cast<double>(i * i + j * j)) + 0.5) >= LIGHT_HOLY_RADIUS) continue;
      // Each offset is mirrored into the four quadrants around the corner (c0, r0). With c0 = 10,
      // i = 0 gives columns 9 and 10, and i = 3 gives 6 and 13.
      const std::pair<int, int> cells[] = {
          {c0 - 1 - i, r0 - 1 - j}, {c0 - 1 - i, r0 + j}, {c0 + i, r0 - 1 - j}, {c0 + i, r0 + j}};
      for (const auto& [col, row] : cells) {
        // The four cells touching the corner stay free, which leaves at most 13 * 4 - 4 = 48 holy
        // places per stone.
        const bool centre = (col == c0 - 1 || col == c0) && (row == r0 - 1 || row == r0);
        if (centre || !m_map->getTile(col, row) || covered(col, row)) continue;
        auto holyPlace = veltmark::core::create<LightMapObject>(holyDef);
        holyPlace->col = col;
        holyPlace->row = row;
        m_map->addObject(holyPlace);
      }
    }
  }
}

void Mission::resetHolyPlaces() {
  if (!m_map) return;
  // A copy is walked because removeObject changes the map's own list during the loop.
  const std::vector<std::shared_ptr<LightMapObject>> objects = m_map->objects;
  for (const std::shared_ptr<LightMapObject>& object : objects) {
    if (lightIsHolyPlace(*object)) m_map->removeObject(object);
  }
}

void Mission::updateHolyPlaces(const Building* excluded) {
  // All holy places are cleared and rebuilt, because a tile shared by two stones carries a single
  // object that belongs to neither of them alone.
  resetHolyPlaces();
  if (m_map) {
    // createHolyPlaces adds objects to the map inside this loop, so it must run over a copy.
    const std::vector<std::shared_ptr<LightMapObject>> objects = m_map->objects;
    for (const std::shared_ptr<LightMapObject>& object : objects) {
      const std::shared_ptr<TopDownActor> actor = getActorByMapObject(object.get());
      const auto* building = dynamic_cast<const Building*>(actor.get());
      // The excluded building is passed over even though its map object is still on the map; null
      // excludes none. Objects without an actor fail the cast and are skipped too.
      if (building != nullptr && building != excluded && lightIsSacredStone(*building))
        createHolyPlaces(*building);
    }
  }
  signalUpdateHolyPlace.dispatch();
}

void Mission::createHolyPlacesByBuilding(const Building& building) {
  // Adds to the existing holy places without a reset, and does not dispatch signalUpdateHolyPlace
  // as updateHolyPlaces does.
  if (lightIsSacredStone(building)) createHolyPlaces(building);
}

void Mission::onActorAddedOnMap(TopDownActor* actor) {
  if (const auto* building = dynamic_cast<const Building*>(actor)) createHolyPlacesByBuilding(*building);
}

}  // namespace mission
