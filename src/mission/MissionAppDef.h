#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltmark::graphic {
class IVltViewManager;
class IVltViewObjectContainer;
}  // namespace veltmark::graphic
namespace render {
class IRenderLayer;
}
namespace app {
class IDataManager;
class IDeviceControl;
}  // namespace app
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

// Everything a running mission needs from outside it, filled by the mission
// screen and handed to the controller. A plain record: it links what it
// names and owns none of it.
class MissionAppDef {
 public:
  MissionAppDef() = default;

  // Empties the nine links; levelIndex, regim and the random fields stay.
  void dispose();

  std::shared_ptr<veltmark::graphic::IVltViewManager> visualManager;
  std::shared_ptr<app::IDataManager> dataManager;
  // 0 to 23; the level's files carry levelIndex + 1.
  std::int32_t levelIndex = 0;
  std::shared_ptr<render::IRenderLayer> image;
  std::shared_ptr<veltmark::graphic::IVltViewObjectContainer> imageHud;
  // "night" (exactly) makes a night mission; anything else, empty included,
  // a day mission.
  std::string regim;
  std::shared_ptr<app::IDeviceControl> deviceControl;
  std::shared_ptr<metagame::PlayerBonuses> playerBonuses;
  std::shared_ptr<badges::Badges> badges;
  std::shared_ptr<metagame::MissionRestrictions> missionRestrictions;
  std::shared_ptr<purchases::PremiumCurrency> premiumCurrency;

  // The simulation's random source for this mission: every draw that can
  // change the game's course. A function answering [0, 1) replaces the
  // built-in generator; without one the built-in generator is used, seeded
  // with randomSeed when that is given.
  std::function<double()> randomSource;
  std::optional<std::uint64_t> randomSeed;
};

}  // namespace mission
