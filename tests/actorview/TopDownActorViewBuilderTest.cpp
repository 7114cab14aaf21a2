// The view builder: which towers get a view, the gun views and how they play
// and turn, projectile pictures, hit blasts, ground marks and water-top
// splashes scaled by the splash radius, the energy charges' crossed hit art,
// item effects, and the kinds no table names.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BuildingWorld.h"
#include "ViewFixture.h"
#include "actorview/BuildingView.h"
#include "actorview/InvisibleShootGunView.h"
#include "actorview/PhaseGunView.h"
#include "actorview/SingleImageGunView.h"
#include "actorview/TopDownActorViewBuilder.h"
#include "actorview/TowerView.h"
#include "actorview/TypicalGunView.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace actorview {
namespace {

using Builder = TopDownActorViewBuilder;

// Calls the builder's static functions with game objects or sub-names and checks the art they ask
// for, the class of view they return and the scale, turning and self-destruction they set. Effects
// are reduced to a small record, so that a whole table of cases can be compared by value. A null
// result is as much part of the contract as a view: kinds without art, and null objects, must give
// nothing.
class TopDownActorViewBuilderTest : public testing::BuildingWorldTest {
 protected:
  // The effect's art, self-destruction and scale.
  struct Made {
    std::string id;
    bool selfDestroy;
    double scale;
    // Scales are compared exactly, without tolerance, so an expected value such as 5.0 / 6.0 is
    // written as the division and not as a rounded decimal.
    bool operator==(const Made&) const = default;
  };
  // The view must not be null. A still picture is no animation and therefore counts as not
  // self-destroying.
  static Made made(const ViewPtr& view) {
    auto* animation = asAnimation(view.get());
    EXPECT_NEAR(view->get_scaleX(), view->get_scaleY(), 1e-12) << "scaled evenly";
    return {view->get_name(), animation != nullptr && animation->get_selfDestroy(), view->get_scaleX()};
  }
};

TEST_F(TopDownActorViewBuilderTest, SplashEffectsScaleBySplashRadiusOverTheirArtRadius) {
  struct Case {
    const char* projectile;
    // The blast, ground, water-top and projectile functions share this signature, so one table can
    // exercise them all.
    ViewPtr (*make)(const Builder::Projectile*, Builder::ViewManager&);
    Made expected;
  };
  // A scale of 1.5 means a splash radius one and a half times the radius the art was drawn for.
  // The same shell scales its blast but leaves its crater at 1, and the priestess missile's
  // picture is scaled yet does not destroy itself, because it is the projectile and not a passing
  // effect.
  const Case cases[] = {
      {"catapultDenShell", &Builder::createBlastGfx, {"GFX_BallistaDen_Bolt_Splash", true, 1.5}},
      {"catapultDenShell", &Builder::createGroundBlastGfx, {"GFX_ExplosionCrater", true, 1}},
      {"amazonCharmMissile", &Builder::createBlastGfx, {"GFX_AmazonCharmSplash", true, 0.5}},
      {"smokeMissilesRocket", &Builder::createBlastGfx, {"RocketSmokeGroundSplashClass", true, 0.25}},
      {"priestessMissile", &Builder::createProjectileView, {"GFX_Priestess_Splash", false, 1.5}},
      {"wizardChargeMissile", &Builder::createGroundBlastGfx, {"GFX_Wizard_DischargeSplash", true, 0.5}},
      {"wizardChargeMissile", &Builder::createWaterTopBlastGfx, {"GFX_Wizard_DischargeSplash", true, 0.5}},
  };
  for (const Case& c : cases) {
    auto projectile = makeProjectile(c.projectile);
    const ViewPtr view = c.make(projectile.get(), *manager);
    ASSERT_TRUE(view) << c.projectile;
    EXPECT_EQ(made(view), c.expected) << c.projectile;
  }
  // Without a splash radius the effect keeps its size.
  auto bare = makeProjectile("catapultDenShell");
  // The missing parameter must fall back to a scale of 1; treating it as a radius of 0 would
  // shrink the blast to nothing.
  bare->removeParameter("splashRadius");
  EXPECT_EQ(made(Builder::createBlastGfx(bare.get(), *manager)),
            (Made{"GFX_BallistaDen_Bolt_Splash", true, 1}));
}

TEST_F(TopDownActorViewBuilderTest, ProjectilePicturesAndTheCrossedEnergyHits) {
  auto arrow = makeProjectile("denArrow");
  const ViewPtr picture = Builder::createProjectileView(arrow.get(), *manager);
  // This reads the newest request, so it has to come before any other call that asks for art.
  EXPECT_EQ(manager->requests.back(), (testing::RecordingViewManager::Request{"bitmap", "PROJ_Den_Arrow"}));
  EXPECT_EQ(asAnimation(picture.get()), nullptr) << "a still picture";
  EXPECT_EQ(Builder::createBlastGfx(arrow.get(), *manager), nullptr);
  EXPECT_EQ(Builder::createGroundBlastGfx(arrow.get(), *manager), nullptr);
  EXPECT_EQ(Builder::createWaterTopBlastGfx(arrow.get(), *manager), nullptr);
  EXPECT_EQ(Builder::createProjectileStartGfx(arrow.get(), *manager), nullptr);

  auto charge = makeProjectile("energyCryptCharge");
  // The heading is set before the blast is made, since the effect takes its rotation from the
  // projectile when it is created.
  charge->set_angle(1.25);
  ASSERT_NEAR(charge->get_angle(), 1.25, 1e-9);
  EXPECT_EQ(made(Builder::createProjectileView(charge.get(), *manager)),
            (Made{"PROJ_EnergyCrypt_Charge", false, 1}));
  const ViewPtr hit = Builder::createBlastGfx(charge.get(), *manager);
  EXPECT_EQ(made(hit), (Made{"GFX_EnergyMine_Charge_Hit", true, 1}))
      << "the mine's art for the crypt's charge";
  // Compared with the projectile's own angle and not with 1.25, because the check above allows the
  // stored value a tiny difference.
  EXPECT_EQ(hit->get_rotation(), charge->get_angle()) << "turned to the heading";

  auto gem = makeProjectile("gemReturn");
  EXPECT_EQ(made(Builder::createProjectileStartGfx(gem.get(), *manager)),
            (Made{"GFX_ReturnGem_Start", true, 1}));
  EXPECT_EQ(made(Builder::createBlastGfx(gem.get(), *manager)), (Made{"GFX_ReturnGem_End", true, 1}));
  // A null projectile is accepted and gives no view.
  EXPECT_EQ(Builder::createProjectileView(nullptr, *manager), nullptr);
}

TEST_F(TopDownActorViewBuilderTest, GunViewsPlayAndTurnByKind) {
  // The sub-name alone decides the kind of view; no gun is needed to create one.
  auto mine = std::dynamic_pointer_cast<SingleImageGunView>(
      Builder::createGunViewOf("energyMineGun", nullptr, manager));
  ASSERT_TRUE(mine);
  EXPECT_EQ(manager->ids("animation").front(), "GUN_EnergyMine");
  EXPECT_TRUE(mine->get_playIdleAnime());
  EXPECT_FALSE(mine->rotating);
  auto ballista = std::dynamic_pointer_cast<SingleImageGunView>(
      Builder::createGunViewOf("ballistaDenGun", nullptr, manager));
  ASSERT_TRUE(ballista);
  EXPECT_FALSE(ballista->get_playIdleAnime()) << "its idle picture stands still";
  EXPECT_TRUE(ballista->rotating);
  auto eyes = Builder::createGunViewOf("templeOfManyEyes2Gun", nullptr, manager);
  EXPECT_TRUE(std::dynamic_pointer_cast<TypicalGunView>(eyes));
  // Both casts are needed to pin the kind down: the view is a typical gun view, but not the
  // single-image sort.
  EXPECT_FALSE(std::dynamic_pointer_cast<SingleImageGunView>(eyes));
  EXPECT_TRUE(std::dynamic_pointer_cast<InvisibleShootGunView>(
      Builder::createGunViewOf("templeOfBeholderGun", nullptr, manager)));
  EXPECT_TRUE(std::dynamic_pointer_cast<PhaseGunView>(
      Builder::createGunViewOf("templeOfIfritGun", nullptr, manager)));
  // Sub-names match by exact case, so the capital T is enough to find nothing, and an empty name
  // gives null as well.
  for (const char* none : {"denGun", "TempleOfIfritGun", ""}) {
    EXPECT_EQ(Builder::createGunViewOf(none, nullptr, manager), nullptr) << none;
  }
  // The casts give the braced list one element type, without which the loop could not deduce it.
  for (const auto& view : {std::shared_ptr<IGunView>(mine), std::shared_ptr<IGunView>(ballista), eyes})
    view->dispose();

  auto volcanic = make<veltmark::tdengine::Gun>("gun", "volcanicMineGun");
  auto depotGun = make<veltmark::tdengine::Gun>("gun", "depotGun");
  EXPECT_EQ(made(Builder::createGunFireView(volcanic.get(), *manager)),
            (Made{"VolcanicMineFireEffect", true, 1}));
  // Lacking a fire effect or a gun view is an ordinary answer, given as null and not as an error.
  EXPECT_EQ(Builder::createGunFireView(depotGun.get(), *manager), nullptr);
  EXPECT_EQ(Builder::createGunView(depotGun, manager), nullptr);
}

TEST_F(TopDownActorViewBuilderTest, ItemEffectsComeInOrderAndOtherItemsGetNone) {
  auto scroll = makeItem("scrollNova");
  const std::vector<ViewPtr> effects = Builder::createItemGfxs(scroll.get(), *manager);
  // The size is asserted before the elements are indexed, and the order matters because callers
  // receive the effects as a plain list.
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(made(effects[0]), (Made{"GFX_ScrollThunder_Splash", true, 5.0 / 6.0})) << "the splash first";
  EXPECT_EQ(made(effects[1]), (Made{"GFX_ScrollThunder_Collect", true, 1}));
  // Items without effects, and a null item, give an empty list, so a caller can loop over the
  // result without a check.
  EXPECT_TRUE(Builder::createItemGfxs(makeItem("goldCoin").get(), *manager).empty());
  EXPECT_TRUE(Builder::createItemGfxs(nullptr, *manager).empty());
  // Even the scroll, which has two collection effects, gets nothing for lying on the ground.
  EXPECT_EQ(Builder::createGroundItemGfx(scroll.get()), nullptr);
}

TEST_F(TopDownActorViewBuilderTest, EveryBuildingGetsABuildingView) {
  for (const char* subName : {"academy", "hut"}) {
    auto view = Builder::createBuildingView(makeBuilding(subName), manager);
    ASSERT_TRUE(view) << subName;
    // Only the academy has art. The hut still gets a view, just one without a picture, so callers
    // need not treat it as a special case.
    EXPECT_EQ(view->get_imageBuilding() != nullptr, std::string(subName) == "academy");
    view->dispose();
  }
}

// The first row that names a sub-name decides: a second row for it would
// never be used.
TEST(TopDownActorViewBuilderTables, NoSubNameIsNamedTwiceInATable) {
  for (const auto table : {Builder::projectileArt(), Builder::blastArt(), Builder::groundBlastArt()}) {
    // The set starts empty for each table, so a sub-name may stand in several tables but only once
    // in each.
    std::set<std::string> seen;
    for (const Builder::ArtRow& row : table) {
      for (const char* subName : row.subNames) EXPECT_TRUE(seen.insert(subName).second) << subName;
      const bool scaled =
          row.kind == Builder::Kind::scaledAnimation || row.kind == Builder::Kind::scaledEffect;
      // The art radius divides the splash radius, so scaled rows need a positive one, and a radius
      // on any other row would have no effect.
      EXPECT_EQ(row.artRadius > 0, scaled) << *row.art;
    }
  }
}

class TopDownActorViewBuilderTowerTest : public testing::ViewTest {};

TEST_F(TopDownActorViewBuilderTowerTest, OnlyTheKindsATowerIsBuiltAsGetAView) {
  // A tower whose sub-name is not among the kinds built gets null, even though the name resembles
  // one that does.
  EXPECT_EQ(Builder::createTowerView(makeTower("snipersDenTower"), manager), nullptr);
  auto view = Builder::createTowerView(makeTower("denTower"), manager);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->get_baseView()->get_name(), "TOWER_Den");
  view->dispose();
  EXPECT_EQ(Builder::createTowerView(nullptr, manager), nullptr);
}

}  // namespace
}  // namespace actorview
