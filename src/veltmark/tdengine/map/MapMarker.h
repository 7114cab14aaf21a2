#pragma once

#include <string>

namespace veltmark::tdengine::map {

// A named point of an object's pattern, relative to its top-left tile, that
// refers to a path layer; the map uses "entrance" and "exit" markers.
struct MapMarker {
  MapMarker(std::string markerName, std::string layerId, int markerCol, int markerRow)
      : name(std::move(markerName)), patternId(std::move(layerId)), col(markerCol), row(markerRow) {}

  std::string name;
  // The path layer's id; empty when the marker names none.
  std::string patternId;
  int col;
  int row;
};

}  // namespace veltmark::tdengine::map
