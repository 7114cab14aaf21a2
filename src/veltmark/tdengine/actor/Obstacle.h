#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"

namespace veltmark::tdengine {

// A wall on the map. It breaks (disposes itself) once its "durability" is 0
// or less; what wears it down is the actor database's business.
class Obstacle : public Kx5Actor {
 public:
  Obstacle(std::shared_ptr<actor::database::ActorDef> def,
           const std::shared_ptr<actor::IActorsManager>& manager);

  // "durability" is read with a presence test: nothing is required.
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // The fixed steps, then the durability test once per call.
  void process(double dt) override;
  void onPropertyAdded(actor::Property* property) override;
  void onPropertyTriggered(actor::Property* property) override;

 protected:
  void customDispose() override;
};

}  // namespace veltmark::tdengine
