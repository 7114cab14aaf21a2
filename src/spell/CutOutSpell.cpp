/*
 * Removes the forest plots on the tile under the target point. The usability test and the cast
 * share one search, so both judge a point by the same rule.
 */
#include "spell/CutOutSpell.h"

#include <memory>

#include "spell/SpellSupport.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace spell {
namespace {

// The forest plots covering the tile of the point, in the map's order.
std::vector<std::shared_ptr<veltmark::tdengine::map::MapObject>> forestPlotsAt(
    veltmark::tdengine::TowerDefenseWorld* world, double x, double y) {
  std::vector<std::shared_ptr<veltmark::tdengine::map::MapObject>> plots;
  // With no world or no map the list is empty, which callers read as nothing to cut.
  if (world == nullptr || !world->get_map()) return plots;
  for (auto& object : world->get_map()->getObjectsInTile(support::tileOf(x), support::tileOf(y))) {
    if (object && object->def && object->def->id == CutOutSpell::FOREST_PLOT) plots.push_back(object);
  }
  return plots;
}

}  // namespace

bool CutOutSpell::canBeUsedAt(TowerDefenseWorld* world, double x, double y) {
  return !forestPlotsAt(world, x, y).empty();
}

bool CutOutSpell::customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) {
  const auto plots = forestPlotsAt(world, x, y.value_or(0));
  // The plots were gathered into their own vector first, so removing them does not disturb the
  // loop. An empty vector means the world is not touched.
  for (const auto& plot : plots) world->get_map()->removeObject(plot);
  return !plots.empty();
}

}  // namespace spell
