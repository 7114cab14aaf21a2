#pragma once

#include <nlohmann/json_fwd.hpp>

namespace veltmark::core {

// An object that saves itself into a string-keyed map of plain values
// (numbers, strings, booleans, lists and nested maps) and reads itself back.
// The map is the same JSON value the tagged value stream writes, so a saved
// map goes to disk as it is. Reading applies only the keys that are present
// over the object as it stands, so older or partial maps load.
class IVltMapSerializable {
 public:
  virtual ~IVltMapSerializable() = default;

  // A new map (a JSON object) holding the object's state.
  virtual nlohmann::json serializeMap() const = 0;
  // Reads what it knows from the map; anything that is not a map, unknown
  // keys and values of an unexpected kind are passed over.
  virtual void deserializeMap(const nlohmann::json& map) = 0;
};

}  // namespace veltmark::core
