#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltmark::tdengine::map {
class MapDefinition;
}
namespace veltmark::tdengine::spawner {
class SpawnerDef;
}
namespace metagame {
class PlayerBonuses;
class MissionRestrictions;
}  // namespace metagame
namespace badges {
class Badges;
}
namespace purchases {
class PremiumCurrency;
}

namespace mission {

// The start record of the mission model: the parsed map and spawner
// definitions with the level, its mode and the profile's progression
// objects, shared with the profile (a skull spent in the mission is spent
// in the wallet). Its filler sets every field right after creating it.
class MissionDef {
 public:
  std::shared_ptr<const veltmark::tdengine::map::MapDefinition> mapDef;
  std::shared_ptr<const veltmark::tdengine::spawner::SpawnerDef> spawnerDef;
  std::int32_t levelIndex = 0;
  std::string regim;
  std::shared_ptr<metagame::MissionRestrictions> missionRestrictions;
  std::shared_ptr<metagame::PlayerBonuses> playerBonuses;
  std::shared_ptr<badges::Badges> badges;
  std::shared_ptr<purchases::PremiumCurrency> premiumCurrency;
  // Copied from the start record (see MissionAppDef).
  std::function<double()> randomSource;
  std::optional<std::uint64_t> randomSeed;
};

}  // namespace mission
