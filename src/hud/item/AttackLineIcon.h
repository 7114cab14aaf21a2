#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ids/ICON_ID.h"
#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace veltmark::tdengine::spawner {
class SpawnSquad;
class UnitSpawner;
}  // namespace veltmark::tdengine::spawner
namespace data {
struct AttackLineOpt;
}

namespace hud::item {

// One coming wave on the attack line: a stack of unit pictures, one per
// shown squad, each on its back with its unit count, and the wave's hint.
// A wave of three or more squads shows its first squad only.
class AttackLineIcon : public veltmark::core::VltDisposableObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManager = veltmark::graphic::IVltViewManager;
  using Spawner = veltmark::tdengine::spawner::UnitSpawner;

  static constexpr std::int32_t TYPE_REGULAR = 0;
  static constexpr std::int32_t TYPE_CHAMPION = 1;
  static constexpr std::int32_t TYPE_BOSS = 2;
  static constexpr const char* DEFAULT_UNIT_ICON = ids::ICON_ID::DEFAULT_UNIT_ICON.data();

  AttackLineIcon(ViewManager& viewManager, const Spawner& spawner, int index, const data::AttackLineOpt& opt);

  static std::string getUnitIconID(const std::string& subType);
  // Observation point for the panel's capture test, which draws every picture.
  // The unit pictures by subtype, in lookup order.
  static std::span<const std::pair<std::string_view, std::string_view>> unitIconTable();
  bool hitTest(double x, double y) const;
  void ShowOver();
  void HideOver();
  void createIcon(ViewManager& viewManager, const Spawner& spawner, int index,
                  const data::AttackLineOpt& opt);
  ViewPtr createIconView(ViewManager& viewManager, const veltmark::tdengine::spawner::SpawnSquad& squad,
                         const data::AttackLineOpt& opt);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  std::int32_t m_type = TYPE_REGULAR;
  std::string hintText;
  std::string m_hintUnitInfoLines;
  std::vector<ViewPtr> backs_;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
