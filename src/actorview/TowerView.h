#pragma once

#include <memory>
#include <span>
#include <string>

#include "actorview/GunHolderView.h"

namespace veltmark::tdengine {
class Tower;
}

namespace actorview {

// The picture of one tower: its base picture and shooting effects chosen by
// its sub-name, its property effects (charm, consecration, smoke, frenzy,
// protection), and, on a sprite of its own drawn above all map objects, the
// upgrade markers and the rank badge. An upgrade transforms the same actor
// into another tower type; the view then swaps its base picture and effects
// in place, keeping guns, property graphics, markers and badge.
//
// Inside the root sprite, bottom to top: back graphics of properties added
// after the view was made; the base picture; graphics of the properties
// carried when it was made; the gun holder (the shooting effects at its
// bottom, then the guns); front graphics of properties added later.
class TowerView : public GunHolderView {
 public:
  using Tower = veltmark::tdengine::Tower;

  // One row of the tower art: the index the encyclopedia and tools know the
  // tower by, its sub-name, its base picture and its own idle, shot and
  // charge animations (null: none; a row without any has no effects).
  struct TowerArt {
    int index;
    const std::string* subName;
    const std::string* viewId;
    const std::string* idle;
    const std::string* shoot;
    const std::string* charge;
  };
  // The front and back graphics of a property name (null: none).
  struct PropertyArt {
    const char* propertyName;
    const std::string* front;
    const std::string* back;
  };

  // The tables, for the art and scale checks.
  static std::span<const TowerArt> towerArt();
  static std::span<const PropertyArt> propertyArt();
  // The rank badges of ranks 2 to 5, in order.
  static std::span<const std::string* const> rankBadgeArt();

  // A null tower gives a view with a gun holder and a level-up block only.
  TowerView(ViewManagerPtr viewManager, std::shared_ptr<Tower> tower);

  void init() override;

  // Puts the picture into container and the markers and badge into
  // iconContainer, and places the view once (towers do not move).
  void addToViewContainer(veltmark::graphic::VltViewObjectContainer& container,
                          veltmark::graphic::VltViewObjectContainer& iconContainer);
  // Every frame: show = the tower has an allowed upgrade, on = the player can
  // pay for one. Remakes the badge only when the rank changes.
  void processLevelUpBlock(bool show, bool on);

  void createTowerBaseView(const std::string& subName, int index);
  void onTowerTransformed(veltmark::actor::Actor* actor);
  void createLevelUpBlock();
  void disposeLevelUpBlock();
  // The tower's own effects, or null for a sub-name without them.
  static std::shared_ptr<ShooterView> createTowerViewEffect(const ViewManagerPtr& viewManager,
                                                            const std::string& subName);
  // Empty for a sub-name (index) outside the tower art.
  static std::string getTowerViewId(const std::string& subName);
  static std::string getTowerSubNameByIndex(int index);

  Tower* get_tower() const { return m_tower; }
  bool get_highLight() const { return m_highLight; }
  bool set_highLight(bool value) { return m_highLight = value; }

  const ViewPtr& get_baseView() const { return m_baseView; }
  const SpritePtr& get_levelUpHolder() const { return m_levelUpHolder; }
  const ViewPtr& get_levelUpOn() const { return m_levelUpOn; }
  const ViewPtr& get_levelUpOff() const { return m_levelUpOff; }
  const ViewPtr& get_rankIcon() const { return m_rankIcon; }

  void customSyncPosition() override;
  // Towers never turn.
  void customSyncAngle() override {}
  ViewPtr createPropertyFrontGfx(Property* property) override;
  ViewPtr createPropertyBackGfx(Property* property) override;

 protected:
  void customDispose() override;

  ViewPtr m_baseView;
  SpritePtr m_levelUpHolder;
  ViewPtr m_levelUpOn;
  ViewPtr m_levelUpOff;
  // The rank the badge was last made for; set before the base's body runs.
  int m_savedRank = 1;
  bool m_highLight = false;
  ViewPtr m_rankIcon = nullptr;

 private:
  // The followed actor as a tower, read every frame without a cast; the
  // same object as ref_actor and dropped with it.
  Tower* m_tower = nullptr;
};

}  // namespace actorview
