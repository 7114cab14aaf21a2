#pragma once

#include <memory>
#include <optional>

#include "actorview/BuildingViewBuilder.h"
#include "actorview/TopDownActorView.h"
#include "veltmark/tdengine/GameResources.h"

namespace veltmark::tdengine {
class Building;
}

namespace actorview {

// The picture of a seizable map building: the picture of its current level,
// the row of capture icons under it (one per seize step, gold or mana, taken
// or still to take), the two blinking highlighters shown while the player can
// seize it now, and optionally a mirrored picture. A seize step turns the
// building into its next level; the view then swaps the picture in place and
// plays the kind's seize effect on top.
//
// Inside the root sprite, bottom to top: the building picture, the icon row,
// the seize effects. The highlighters live in the icon layer and follow the
// root sprite.
class BuildingView : public TopDownActorView {
 public:
  using Building = veltmark::tdengine::Building;
  using GameResource = veltmark::tdengine::GameResource;

  // Shared by every building view.
  static const BuildingViewBuilder viewBuilder;

  BuildingView(ViewManagerPtr viewManager, std::shared_ptr<Building> building);

  void init() override;

  // (Re)makes the picture of the building's current sub-name; the old one is
  // left to the caller.
  virtual void createView();
  virtual void onStartSpawn(Building* building);
  virtual void onFinishSpawn(Building* building);

  // The row of count capture icons, centred under the building.
  void createHPBarView(veltmark::graphic::IVltViewManager& viewManager, int count, Building& building);
  // value steps still to take out of maxValue; none left hides the row.
  void updateHPBarView(int value, int maxValue);
  // Every frame: redraws the icons when the structure changed and shows the
  // highlighter of the seize resource while canCapture.
  void updateHP(bool canCapture, std::optional<GameResource> resource);
  void flipImages();
  // The picture into objects, the highlighters into topIcons.
  void addToViewContainer(veltmark::graphic::VltViewObjectContainer& objects,
                          veltmark::graphic::VltViewObjectContainer& topIcons, bool flag = false);
  void onBuildingSiezed(Building* building);

  void customSyncPosition() override;
  // A building never turns.
  void customSyncAngle() override {}

  Building* get_building() const { return m_building; }
  const ViewPtr& get_imageBuilding() const { return m_imageBuilding; }
  const SpritePtr& get_hpBarHolder() const { return m_hpBarHolder; }
  const ViewPtr& get_cuptureGoldHighlighter() const { return m_cuptureGoldHighlighter; }
  const ViewPtr& get_cuptureManaHighlighter() const { return m_cuptureManaHighlighter; }
  bool get_flippedImage() const { return m_flippedImage; }
  double get_initialHp() const { return m_initialHp; }

 protected:
  void customDispose() override;
  // The building picture as an animation, or null.
  veltmark::graphic::IVltAnimation* buildingAnimation() const { return asAnimation(m_imageBuilding.get()); }

  SpritePtr m_hpBarHolder;
  double m_initialHp = 0;
  ViewPtr m_imageBuilding;
  ViewPtr m_imageTransform;
  bool m_flippedImage = false;
  ViewPtr m_cuptureGoldHighlighter;
  ViewPtr m_cuptureManaHighlighter;
  double m_cuptureHighlighter_dx = 0;
  double m_cuptureHighlighter_dy = 0;

 private:
  // The followed actor as a building; the same object as ref_actor.
  Building* m_building = nullptr;
};

}  // namespace actorview
