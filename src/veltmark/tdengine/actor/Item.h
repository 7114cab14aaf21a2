#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"

namespace veltmark::tdengine {

// A pick-up lying on the map (coins, potions, chests). Collected, it yields
// its resource, creates the actors its type lists, announces itself and
// goes; gone uncollected, it leaves its own drop behind.
class Item : public Kx5Actor {
 public:
  Item(std::shared_ptr<actor::database::ActorDef> def, const std::shared_ptr<actor::IActorsManager>& manager);

  // Parameter read without a presence test: "active".
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // Nothing while "active" is 0. A created actor that cannot be placed is
  // traced and skipped.
  void activate();
  // The "resourceGeneration" parameter, or null.
  std::shared_ptr<core::parameter::Parameter> getGenerationParam() const;
  bool get_activated() const { return m_activated; }

  signal::VltSignal1<Item*> signalActivated;
  // No resource for a code that names none.
  signal::VltSignal3<Item*, std::optional<GameResource>, double> signalResourceGenerated;

 protected:
  void customDispose() override;

 private:
  bool m_activated = false;
};

}  // namespace veltmark::tdengine
