/*
 * Keeps an object's own tile pattern and markers, made from a definition that is only read. The
 * constructor copies the base; setting an option records its name and rebuilds both from the base.
 */
#include "veltmark/tdengine/map/MapObject.h"

#include <stdexcept>

namespace veltmark::tdengine::map {
namespace {

const char* const UNKNOWN_OPTION = "Map object definition ";
const char* const UNKNOWN_OPTION_TAIL = " has no optional pattern ";

}  // namespace

// Members initialise in declaration order, so def must be declared before pattern, which reads it.
// The definition must not be null.
MapObject::MapObject(std::shared_ptr<const MapObjectDefinition> definition)
    : def(std::move(definition)), pattern(def->basePattern->clone()) {
  if (def->baseMarkers) markers = *def->baseMarkers;
}

void MapObject::setOption(const std::string& name) {
  // Checked before the insert, so an unknown name leaves the object unchanged.
  if (def->getOptionalPattern(name) == nullptr)
    throw std::runtime_error(UNKNOWN_OPTION + def->id + UNKNOWN_OPTION_TAIL + name);
  patternOptions.insert(name);
  rebuildPattern();
}

void MapObject::rebuildPattern() {
  def->basePattern->copyTo(pattern);
  markers = def->baseMarkers ? *def->baseMarkers : MapMarkers{};
  for (const std::string& name : patternOptions) {
    if (const MapPattern* variant = def->getOptionalPattern(name)) {
      for (int c = 0; c < variant->bounds.cols; ++c) {
        for (int r = 0; r < variant->bounds.rows; ++r) {
          const std::string& cell = variant->get(c, r);
          // A void cell lets the base or an earlier option show through.
          if (cell != MapObjectDefinition::PATTERN_VOID) pattern.set(c, r, cell);
        }
      }
    }
    // Markers add up instead of replacing: two from the base and one from an option give three.
    if (const MapMarkers* variantMarkers = def->getOptionalMarkers(name))
      markers.insert(markers.end(), variantMarkers->begin(), variantMarkers->end());
  }
}

}  // namespace veltmark::tdengine::map
