#pragma once

#include <memory>
#include <set>
#include <string>

#include "veltmark/core/parameter/ParameterizedBaseObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"

namespace veltmark::tdengine::map {

// One placed object: its top-left tile, the variants chosen for it, the
// pattern and markers that result, and named parameters.
class MapObject : public core::parameter::ParameterizedBaseObject {
 public:
  explicit MapObject(std::shared_ptr<const MapObjectDefinition> definition);

  // Throws std::runtime_error, changing nothing, for a name that is not a
  // variant of the definition.
  void setOption(const std::string& name);
  bool hasOption(const std::string& name) const { return patternOptions.count(name) > 0; }
  // The base pattern with every chosen variant laid over it, in the order of
  // the variants' names.
  void rebuildPattern();

  int col = 0;
  int row = 0;
  const std::shared_ptr<const MapObjectDefinition> def;
  std::set<std::string> patternOptions;
  MapPattern pattern;
  MapMarkers markers;
};

}  // namespace veltmark::tdengine::map
