#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hud/win/BaseHudWindow.h"
#include "metagame/MissionRestrictions.h"

namespace veltmark::actor {
class Actor;
class Property;
}  // namespace veltmark::actor
namespace veltmark::tdengine {
class Tower;
}
namespace hud::item {
class ButtonWithLock;
class HWCompleteIcon;
class UpgradeButton;
}  // namespace hud::item

namespace hud::win {

// The window on a tower: the sell icon with the sell price, one or two
// upgrade icons with the next rank's price (locked in the race colour while
// the mission keeps a branch closed), the rank, the experience bar and the
// range circle. Its icons only signal; the window manager sends the sale and
// the upgrades.
class TowerHudWindow : public BaseHudWindow {
 public:
  static constexpr const char* XP_BAR_ID = "ClassTowerWindowXpBar";
  // The sell icon's own price until the first tower.
  static constexpr double SELL_PLACEHOLDER = 888.0;

  explicit TowerHudWindow(std::shared_ptr<mission::MissionApp> missionApp);

  void reInitWindow(veltmark::tdengine::Tower* tower);
  veltmark::tdengine::Tower* get_ref_tower() const { return __refTower.get(); }
  veltmark::tdengine::Tower* set_ref_tower(veltmark::tdengine::Tower* tower);
  bool hasUpgrade1() const;
  bool hasUpgrade2() const;
  // A negative or NaN factor shows the first frame.
  void updateXPIndicator(double factor);
  void onSwitchSelected(item::HWCompleteIcon* icon, bool selected);
  // A tap on a branch's lock shows that branch's hint with the reason.
  void onLockTouched(item::ButtonWithLock* button);
  // Why the branch cannot be upgraded now (locked, not enough experience,
  // not enough gold), or the empty string when it can.
  std::string upgradeReason(int branch) const;
  void onTowerPropertyAdded(veltmark::actor::Actor* actor, veltmark::actor::Property* property);
  void onTowerPropertyRemoved(veltmark::actor::Actor* actor, veltmark::actor::Property* property);

  void showAt(double x, double y) override;
  void hide() override;
  bool hitTest(double x, double y) override;
  void setSector(int sector) override;
  double createAllTween() override;
  std::string get_subName() const override;
  std::string get_caption() const override;
  double get_range() const override;
  double get_fireRate() const override;
  double get_damage() const override;

  std::shared_ptr<item::HWCompleteIcon> butSell;
  std::shared_ptr<item::UpgradeButton> butUpgrade1;
  std::shared_ptr<item::UpgradeButton> butUpgrade2;
  // A plain link the window drops when it hides; kept alive meanwhile.
  std::shared_ptr<veltmark::tdengine::Tower> __refTower;
  ViewPtr xpIndicator;
  ViewPtr txtRank;
  int colorFrame = 1;
  double __rank_width = 30;
  double m_xpFactor = -1;
  bool towerChanged = false;
  // The branch whose lock was tapped and whose hint stays up for it, or -1.
  int m_lockShown = -1;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // Shows or removes the hint of one branch by its icon's selection; the
  // radius the selected branch would have, or -1.
  double processBranchHint(int branch, std::int32_t hintId, double next);
  // Refills a branch's hint when its reason changed (always with force).
  void updateBranchHint(int branch, bool force);
  // Where a locked upgrade opens, looked up once for each upgrade and point
  // of the campaign: the reason line asks for it every frame, and the lookup
  // walks the lock tables wave by wave.
  std::optional<metagame::MissionRestrictions::OpenPoint> openingOf(
      int branch, const metagame::MissionRestrictions& locks, const std::string& upgrade) const;
  std::string m_hintReasons[2];
  struct OpeningSeen {
    std::string upgrade;
    std::int32_t mission = -1;
    std::int32_t wave = -1;
    std::optional<metagame::MissionRestrictions::OpenPoint> opening;
  };
  mutable OpeningSeen m_openingSeen[2];
};

}  // namespace hud::win
