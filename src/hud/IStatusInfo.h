#pragma once

#include <memory>
#include <optional>
#include <string>

#include "veltmark/tdengine/GameResources.h"

namespace veltmark::core::parameter {
class Parameter;
}

namespace hud {

// What the status panel shows of the object the player selected on the map.
// The neutral answers ("", -1, null) mean that a quantity is not shown.
class IStatusInfo {
 public:
  using ParameterPtr = std::shared_ptr<veltmark::core::parameter::Parameter>;

  virtual ~IStatusInfo() = default;

  virtual std::string get_subName() const = 0;
  virtual std::string get_caption() const = 0;
  virtual double get_damage() const = 0;
  virtual double get_range() const = 0;
  virtual double get_fireRate() const = 0;
  virtual ParameterPtr get_seizeParameter() const = 0;
  virtual std::optional<veltmark::tdengine::GameResource> get_seizeResource() const = 0;
  virtual ParameterPtr get_health() const = 0;
  virtual double get_speed() const = 0;

  // Set by the object when its answers changed; cleared by the status panel
  // once it has shown them.
  bool isUpdated = false;
};

}  // namespace hud
