#pragma once

#include <memory>
#include <span>
#include <string>

#include "actorview/TopDownActorView.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::tdengine {
class Item;
}
namespace veltmark::tween {
class Tween;
}

namespace actorview {

// The picture of an item lying on the map. A freshly dropped item falls the
// last 30 pixels onto its place with a bounce; items the player must pick up
// by hand carry a pointing hand. The view answers the pointer test with a
// pick radius more generous than the picture, and a pick-up announces the
// view with the item's activation effect (not yet placed in any layer).
class ItemView : public TopDownActorView {
 public:
  using Item = veltmark::tdengine::Item;
  using SignalItemPickedUp = veltmark::signal::VltSignal2<ItemView*, ViewPtr>;

  // One row of the item art: the picture (several: one chosen at random for
  // the looks only), whether it carries the hand, and its squared pick radius.
  struct ItemArt {
    const char* subName;
    std::span<const std::string* const> pictures;
    bool hand;
    double hitTestRad2;
  };
  // The table, for the art and content checks.
  static std::span<const ItemArt> itemArt();

  static constexpr double DEFAULT_HIT_TEST_RAD2 = 350;
  static constexpr double DROP_HEIGHT = 30;
  static constexpr double DROP_TIME = 0.7;

  ItemView(ViewManagerPtr viewManager, std::shared_ptr<Item> item);

  void init() override;

  // Starts the fall onto the item's place (not for the eggs and the crystal).
  void createDrop(Item* item);
  // (x, y) on the stage: on the picture or within the pick radius of the
  // item's point. A view without a visible picture is never hit.
  bool hitTest(double x, double y);
  void pickUp();

  Item* getItem() const { return ref_item.get(); }
  bool isGold() const;
  bool isSkull() const;
  // Answered beside isGold and isSkull; no view asks for mana yet.
  bool isMana() const;

  void initTweenBlock();
  void processTweenBlock(double dt);
  void disposeTweenBlock();

  const ViewPtr& get_view() const { return m_view; }
  double get_posZ() const { return m_posZ; }
  double get_hitTestRad2() const { return m_hitTestRad2; }
  bool get_dropping() const { return m_dropTween != nullptr; }

  SignalItemPickedUp signalItemPickedUp;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  ViewPtr m_view;
  std::shared_ptr<Item> ref_item;
  double m_posZ = 0;
  double m_hitTestRad2 = DEFAULT_HIT_TEST_RAD2;
  std::shared_ptr<veltmark::tween::Tween> m_dropTween;

 private:
  bool subNameIs(const char* subName) const;
};

}  // namespace actorview
