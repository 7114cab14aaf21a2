#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"
#include "veltmark/tdengine/map/GemObject.h"

namespace veltmark::tdengine::map {
class TDMap;
}

namespace veltmark::tdengine {

// The actor of one gem of the map. It keeps its map record at its own
// position, walks home by itself tile by tile along its own path layer and
// stops exactly where it started, stands still while something carries it,
// and walks toward the gem attractors while the map has any.
class Gem : public Kx5Actor {
 public:
  // A gem stops only at its exact home point.
  static constexpr double MOVE_TARGET_TOLERANCE = 0.01;
  // The speed of a gem drawn by an attractor.
  static constexpr double ATTRACTED_SPEED = 1.0;

  Gem(std::shared_ptr<actor::database::ActorDef> def, const std::shared_ptr<actor::IActorsManager>& manager);

  // Parameter read without a presence test: "speed".
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // Stands still (suspended) until clearCarrier.
  void setCarrier(const std::shared_ptr<actor::topdown::TopDownActor>& newCarrier);
  // A carrying unit lets the gem go first; nothing without a carrier.
  void clearCarrier();
  bool get_carried() const { return carrier != nullptr; }
  bool get_attracted() const { return m_attracted; }

  // The centre of the next tile toward home (or toward an attractor), or null.
  std::shared_ptr<actor::topdown::Vector2DTarget> getNextWaypoint();
  void onGemAttractorAdded(int x, int y);
  void onGemAttractorRemoved(int x, int y);

  void setPosition(double newX, double newY, double newZ) override;

  int number = 0;
  // Null after disposal.
  std::shared_ptr<map::GemObject> mapObject;
  std::shared_ptr<actor::topdown::TopDownActor> carrier;
  bool stolen = false;

 protected:
  void onTargetQuery() override;
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  std::string ownLayerId() const;

  bool m_attracted = false;
  // The map whose attractors the gem follows; null when the world had none.
  std::shared_ptr<map::TDMap> ref_attractorMap;
};

}  // namespace veltmark::tdengine
