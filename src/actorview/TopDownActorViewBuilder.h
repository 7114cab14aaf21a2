#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "actorview/ViewTypes.h"

namespace veltmark::tdengine {
class Building;
class Gun;
class Item;
class Projectile;
class Tower;
class Unit;
}  // namespace veltmark::tdengine

namespace actorview {

class BuildingView;
class IGunView;
class TowerView;
class UnitView;

// The factory that decides how the actors of a running mission are drawn:
// the views of towers, units and buildings, the pictures of guns and projectiles,
// and the one-shot effects of shots, starts, hits and used items. Every
// choice is made from the actor's exact sub-name; a kind that no table names
// gets nothing. The builder only creates: the caller places and keeps what
// it gets.
class TopDownActorViewBuilder {
 public:
  using Building = veltmark::tdengine::Building;
  using Gun = veltmark::tdengine::Gun;
  using Item = veltmark::tdengine::Item;
  using Projectile = veltmark::tdengine::Projectile;
  using Tower = veltmark::tdengine::Tower;
  using Unit = veltmark::tdengine::Unit;
  using ViewManager = veltmark::graphic::IVltViewManager;

  // The radius in tiles that an effect's art covers at scale 1.
  static constexpr double HEALING_WAVE_BLAST_RADIUS = 2;
  static constexpr double DWARF_COMMANDER_AURA_RADIUS = 2;
  static constexpr double POISON_CLOUD_RADIUS = 2;
  static constexpr double LAVA_POOL_RADIUS = 3;
  static constexpr double SMOKE_CLOUD_RADIUS = 2;
  static constexpr double POWDER_BLAST_RADIUS = 2;
  static constexpr double SCROLL_BLAST_RADIUS = 6;
  static constexpr double INFERNO_BLAST_RADIUS = 2.5;
  static constexpr double IFRIT_BLAST_RADIUS = 1.5;
  static constexpr double EXPLOSION_CRATER_RADIUS = 3;
  static constexpr double TERROR_BLAST_RADIUS = 2.5;
  static constexpr double WIZARD_DISCHARGE_RADIUS = 2;
  static constexpr double SNOW_BLAST_RADIUS = 1;
  static constexpr double SMOKE_BLAST_RADIUS = 1;
  static constexpr double CHARM_BLAST_RADIUS = 4;
  static constexpr double EXPLOSION_SMALL_RADIUS = 3;
  static constexpr double BEER_EXPLOSION_RADIUS = 3;

  // How a table row draws: a still picture, a looping animation, a one-shot
  // effect, or one of the last two scaled by the projectile's splash radius
  // over the art radius.
  enum class Kind { bitmap, animation, effect, scaledAnimation, scaledEffect };
  // One row: the sub-names it serves, its art, how it draws, its art radius
  // (scaled kinds), and whether it turns to the projectile's heading.
  struct ArtRow {
    std::span<const char* const> subNames;
    const std::string* art;
    Kind kind;
    double artRadius;
    bool rotated;
  };

  // The tables, for the art checks.
  static std::span<const ArtRow> projectileArt();
  static std::span<const ArtRow> blastArt();
  static std::span<const ArtRow> groundBlastArt();
  // The gun kinds that have a picture.
  static std::span<const char* const> gunSubNames();

  // A TowerView for the three kinds a tower is built as; null otherwise.
  static std::shared_ptr<TowerView> createTowerView(const std::shared_ptr<Tower>& tower,
                                                    const ViewManagerPtr& viewManager);
  // A UnitView for every unit; its art is chosen by the unit view builder.
  static std::shared_ptr<UnitView> createUnitView(const std::shared_ptr<Unit>& unit,
                                                  const ViewManagerPtr& viewManager);
  // A BuildingView for every building; its art is its own business.
  static std::shared_ptr<BuildingView> createBuildingView(const std::shared_ptr<Building>& building,
                                                          const ViewManagerPtr& viewManager);
  static std::shared_ptr<IGunView> createGunView(const std::shared_ptr<Gun>& gun,
                                                 const ViewManagerPtr& viewManager);
  // The same by an explicit sub-name (the gun may be null).
  static std::shared_ptr<IGunView> createGunViewOf(const std::string& subName,
                                                   const std::shared_ptr<Gun>& gun,
                                                   const ViewManagerPtr& viewManager);
  static ViewPtr createGunFireView(const Gun* gun, ViewManager& viewManager);
  static ViewPtr createProjectileView(const Projectile* projectile, ViewManager& viewManager);
  static ViewPtr createProjectileStartGfx(const Projectile* projectile, ViewManager& viewManager);
  // The streak an arrow or a bolt leaves behind it in one step of its
  // flight, fading out by itself; null for the shots that leave none.
  static ViewPtr createProjectileTrailGfx(const Projectile* projectile, ViewManager& viewManager);
  static ViewPtr createBlastGfx(const Projectile* projectile, ViewManager& viewManager);
  static ViewPtr createGroundBlastGfx(const Projectile* projectile, ViewManager& viewManager);
  static ViewPtr createWaterTopBlastGfx(const Projectile* projectile, ViewManager& viewManager);
  // Never null; empty for an item without effects.
  static std::vector<ViewPtr> createItemGfxs(const Item* item, ViewManager& viewManager);
  static std::vector<ViewPtr> createItemGfxsOf(const std::string& subName, ViewManager& viewManager);
  // No item leaves a mark on the ground.
  static ViewPtr createGroundItemGfx(const Item* item);
  static ViewPtr __createGfxSplashEffect(const std::string& id, double artRadius,
                                         const Projectile* projectile, ViewManager& viewManager);
  // Scales the effect by the projectile's "splashRadius" over artRadius; a
  // projectile without one leaves the scale alone.
  static void scaleEffect(veltmark::graphic::VltViewObject& effect, const Projectile* projectile,
                          double artRadius);
};

}  // namespace actorview
