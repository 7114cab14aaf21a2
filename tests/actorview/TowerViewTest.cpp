// The tower view: rank badges, upgrade markers, the base picture swapped in
// place on a transformation with the shooting effects of the new type,
// property graphics, gun pictures, and the bad inputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewFixture.h"
#include "actorview/TowerView.h"
#include "actorview/TypicalGunView.h"
#include "actorview/ViewConstruction.h"

namespace actorview {
namespace {

// Adds two helpers to the shared view fixture: a tower that can be upgraded without earning
// experience first, and a child index lookup. The tests use the index to state drawing order,
// where a higher index is drawn over a lower one.
class TowerViewTest : public testing::ViewTest {
 protected:
  // A tower whose experience allows every rank.
  std::shared_ptr<veltmark::tdengine::Tower> makeRankedTower() {
    auto tower = makeTower("denTower");
    tower->getParameter("xp")->set_value(1000);
    return tower;
  }

  static int indexIn(const SpritePtr& parent, const ViewPtr& child) {
    return parent->getChildIndex(child.get());
  }
};

// The bitmap requests serve as the counter of badges made. There are none at the first rank, one
// after the first upgrade, and still one after a second call at the same rank. The next upgrade
// disposes the old badge and makes the one for rank 3.
TEST_F(TowerViewTest, TheRankBadgeIsRemadeOnlyWhenTheRankChanges) {
  auto tower = makeRankedTower();
  auto view = createView<TowerView>(manager, tower);
  view->processLevelUpBlock(false, false);
  EXPECT_EQ(view->get_rankIcon(), nullptr);
  EXPECT_TRUE(manager->ids("bitmap").empty());

  ASSERT_TRUE(tower->upgrade(0));
  view->processLevelUpBlock(true, false);
  // Held by value so that the old badge can still be asked whether it was disposed once the view
  // has replaced it.
  const ViewPtr second = view->get_rankIcon();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->get_name(), "TowerLevelMarker2Class");
  // The marker is shown in the same holder by the same call, so the badge has to go in at index 0
  // and not at the end, or it would cover the marker.
  EXPECT_EQ(indexIn(view->get_levelUpHolder(), second), 0) << "below the markers";
  view->processLevelUpBlock(true, false);
  EXPECT_EQ(manager->ids("bitmap").size(), 1u);

  ASSERT_TRUE(tower->upgrade(0));
  view->processLevelUpBlock(true, false);
  EXPECT_TRUE(second->get_disposed());
  EXPECT_EQ(view->get_rankIcon()->get_name(), "TowerLevelMarker3Class");
  EXPECT_EQ(indexIn(view->get_levelUpHolder(), view->get_rankIcon()), 0);
  view->dispose();
}

// The first flag says whether a marker is shown at all, the second which one. With the first
// false, the second makes no difference and the holder stays empty.
TEST_F(TowerViewTest, TheMarkersFollowShowAndOnExactlyOneAtATime) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  const SpritePtr& holder = view->get_levelUpHolder();
  const ViewPtr& on = view->get_levelUpOn();
  const ViewPtr& off = view->get_levelUpOff();
  EXPECT_EQ(on->get_name(), "LevelUpOnClass");
  EXPECT_EQ(off->get_name(), "LevelUpOffClass");
  EXPECT_EQ(holder->get_numChildren(), 0) << "none shown before the first frame";
  for (const bool affordable : {false, true}) {
    view->processLevelUpBlock(false, affordable);
    EXPECT_EQ(holder->get_numChildren(), 0);
  }
  // Even frames show the "on" marker and odd frames the "off" one, so over six frames each marker
  // is taken out and comes back twice. That works only if the hidden one is removed from the
  // holder without being disposed.
  for (int frame = 0; frame < 6; ++frame) {
    const bool affordable = frame % 2 == 0;
    view->processLevelUpBlock(true, affordable);
    ASSERT_EQ(holder->get_numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0), affordable ? on : off);
    EXPECT_FALSE((affordable ? off : on)->get_disposed()) << "hidden, kept for later";
  }
  view->dispose();
}

// Only row 1 itself shifts the markers, by 10 pixels down; row 1.5 does not count as the first
// row. The holder's own point is unaffected: column 4 gives 4 * 32 = 128 and row 1.5 gives 48.
// These figures need a tile side of 32.
TEST_F(TowerViewTest, PlacedOnTheFirstRowTheMarkersMoveDown) {
  struct Case {
    double row;
    double markerY;
  };
  for (const Case c : {Case{1, 10}, Case{2, 0}, Case{1.5, 0}}) {
    SCOPED_TRACE(c.row);
    auto tower = makeTower("denTower", 4, c.row);
    auto view = createView<TowerView>(manager, tower);
    auto objects = manager->createSprite();
    auto icons = manager->createSprite();
    // The layers are made as plain sprites, while addToViewContainer takes references to the
    // container interface, hence the casts. The shared pointers above keep both layers alive while
    // the raw pointers are in use.
    auto* objectLayer = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(objects.get());
    auto* iconLayer = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(icons.get());
    view->addToViewContainer(*objectLayer, *iconLayer);
    EXPECT_EQ(view->get_image()->get_parent(), objectLayer);
    EXPECT_EQ(view->get_levelUpHolder()->get_parent(), iconLayer);
    EXPECT_DOUBLE_EQ(view->get_levelUpHolder()->get_x(), 128);
    EXPECT_DOUBLE_EQ(view->get_levelUpHolder()->get_y(), c.row * 32);
    EXPECT_EQ(view->get_levelUpOn()->get_y(), c.markerY);
    EXPECT_EQ(view->get_levelUpOff()->get_y(), c.markerY);
    // The view goes first, while the two layers holding its sprites still exist; the layers
    // follow.
    view->dispose();
    objects->dispose();
    icons->dispose();
  }
}

// The back graphic takes index 0 and the base picture index 1. The new base picture must take over
// exactly that index: appended at the end it would cover the guns, and put at 0 it would slip
// under the frenzy back graphic.
TEST_F(TowerViewTest, ATransformationSwapsTheBasePictureInPlace) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  auto gun = makeGun();
  auto gunView = createView<TypicalGunView>(manager, gun, "GUN_Den");
  view->addGunView(gun.get(), gunView.get());
  addProperty(*tower, "frenzy");
  const SpritePtr& image = view->get_image();
  const ViewPtr back = view->get_propertiesBackGfxs().at("frenzy");
  // A copy, because the view's own pointer moves on to the new picture during the transformation
  // and the old one is examined afterwards.
  const ViewPtr oldBase = view->get_baseView();
  ASSERT_EQ(oldBase->get_name(), "TOWER_Den");
  const int index = indexIn(image, oldBase);
  EXPECT_EQ(index, 1) << "above the frenzy back graphic";

  transform(*tower, "snipersDenTower");
  const ViewPtr& base = view->get_baseView();
  EXPECT_EQ(base->get_name(), "TOWER_SnipersDen");
  EXPECT_EQ(indexIn(image, base), index);
  EXPECT_EQ(oldBase->get_parent(), nullptr);
  EXPECT_FALSE(oldBase->get_disposed()) << "taken out, not disposed";
  EXPECT_LT(indexIn(image, back), indexIn(image, base));
  EXPECT_GT(indexIn(image, view->get_gunHolder()), indexIn(image, base));
  // The gun view was added before the transformation and must still hang in the gun holder
  // afterwards: the swap touches the base picture, not the guns.
  EXPECT_EQ(gunView->get_image()->get_parent(), view->get_gunHolder().get());
  EXPECT_EQ(view->get_shootEffects(), nullptr);
  view->dispose();
  // The gun view was created here and is disposed here, separately from the tower view.
  gunView->dispose();
}

// Follows one set of shooting effects through its life: made by the transformation to the
// catapult, driven by the gun's shot signal, cut off when the gun is removed, and disposed by the
// transformation to a type that has none.
TEST_F(TowerViewTest, TheCatapultsEffectsComeWithItsTypeAndGoWithTheNext) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  auto gun = makeGun();
  // The same gun is added twice, both times before the effects exist. The effects must still hear
  // its shots once they are made, and the single removalGunView call further down must be enough
  // to silence it.
  view->addGunView(gun.get(), nullptr);
  view->addGunView(gun.get(), nullptr);
  transform(*tower, "catapultDenTower");
  // Held by value so that the effects can be asked whether they were disposed after the view has
  // let go of them.
  const std::shared_ptr<ShooterView> effects = view->get_shootEffects();
  ASSERT_TRUE(effects);
  EXPECT_EQ(effects->get_idleAnim()->get_name(), "TowerCatapultDen_idle");
  EXPECT_EQ(effects->get_shootAnim()->get_name(), "TowerCatapultDen_shoot");
  EXPECT_EQ(effects->get_chargeAnim(), nullptr);
  EXPECT_EQ(indexIn(view->get_gunHolder(), effects->get_image()), 0);
  EXPECT_EQ(effects->get_image()->getChildAt(0), effects->get_idleAnim());

  auto* shot = asAnimation(effects->get_shootAnim().get());
  // The idle animation was child 0 before the shot; the shooting animation takes that place as
  // soon as the signal is dispatched, without waiting for a frame to be processed.
  gun->signalShotStarted.dispatch(gun.get());
  EXPECT_EQ(effects->get_image()->getChildAt(0), effects->get_shootAnim());
  // One step of 1/30 second moves the shooting animation from frame 1 to frame 2, so the following
  // shot has something to rewind: back at frame 1 it has been restarted, at frame 2 it would have
  // been left running.
  effects->get_image()->process(1.0 / 30);
  gun->signalShotStarted.dispatch(gun.get());
  EXPECT_EQ(shot->get_currentFrame(), 1) << "each shot plays it from the start, once";

  view->removeGunView(gun.get(), nullptr);
  // The step leads to frame 2 again. This time the shot that follows must not rewind it, so 2 is
  // the sign that the gun is no longer connected.
  effects->get_image()->process(1.0 / 30);
  gun->signalShotStarted.dispatch(gun.get());
  EXPECT_EQ(shot->get_currentFrame(), 2) << "no longer listening";

  transform(*tower, "snipersDenTower");
  EXPECT_TRUE(effects->get_disposed());
  EXPECT_EQ(view->get_shootEffects(), nullptr);
  // Both gun views were null and added no child, so the effects' sprite was the holder's only one
  // and the holder ends up empty.
  EXPECT_EQ(view->get_gunHolder()->get_numChildren(), 0);
  view->dispose();
}

TEST_F(TowerViewTest, FrenzyGraphicsSitByWhenTheyCame) {
  // Carried before the view: made before the base picture existed, so the
  // base picture ends up at the bottom and both graphics above it.
  auto early = makeTower("denTower");
  addProperty(*early, "frenzy");
  auto before = createView<TowerView>(manager, early);
  const SpritePtr& image = before->get_image();
  EXPECT_EQ(indexIn(image, before->get_baseView()), 0);
  EXPECT_GT(indexIn(image, before->get_propertiesBackGfxs().at("frenzy")), 0);
  EXPECT_GT(indexIn(image, before->get_propertiesFrontGfxs().at("frenzy")), 0);
  // The moment of arrival also decides the order against the guns: a front graphic carried from
  // the start lies below the gun holder, while one added later becomes the last child and so lies
  // above it.
  EXPECT_LT(indexIn(image, before->get_propertiesFrontGfxs().at("frenzy")),
            indexIn(image, before->get_gunHolder()));
  before->dispose();

  // Added later: the back at the very bottom, the front on top.
  auto late = makeTower("denTower");
  auto after = createView<TowerView>(manager, late);
  addProperty(*late, "frenzy");
  const SpritePtr& lateImage = after->get_image();
  EXPECT_EQ(indexIn(lateImage, after->get_propertiesBackGfxs().at("frenzy")), 0);
  EXPECT_EQ(indexIn(lateImage, after->get_propertiesFrontGfxs().at("frenzy")),
            lateImage->get_numChildren() - 1);
  after->dispose();
}

TEST_F(TowerViewTest, BadInputGivesAsLittleAsItNames) {
  // A null tower: a holder and a level-up block, nothing else, never placed.
  auto bare = createView<TowerView>(manager, nullptr);
  EXPECT_EQ(bare->get_baseView(), nullptr);
  EXPECT_EQ(bare->get_image()->get_numChildren(), 1);
  EXPECT_EQ(bare->get_image()->getChildAt(0), bare->get_gunHolder());
  ASSERT_TRUE(bare->get_levelUpHolder());
  bare->get_image()->set_x(5);
  bare->synchronizePosition();
  // Both flags are set to ask for as much as possible. Without a tower there is no rank to read,
  // so no badge may appear and the call has to return quietly.
  bare->processLevelUpBlock(true, true);
  EXPECT_EQ(bare->get_image()->get_x(), 5);
  EXPECT_EQ(bare->get_rankIcon(), nullptr);
  bare->dispose();

  // A sub-name no table names: no effects, and the stand-in for unknown art.
  auto unknown = createView<TowerView>(manager, makeTower("watchTower"));
  EXPECT_EQ(unknown->get_shootEffects(), nullptr);
  EXPECT_EQ(unknown->get_baseView()->get_name(), "UnknownClicpClass");
  unknown->dispose();

  // The static lookups answer an unknown name with an empty string, and createTowerViewEffect
  // answers with null, even for "denTower", which has a base picture but no effects.
  EXPECT_EQ(TowerView::getTowerViewId("watchTower"), "");
  EXPECT_EQ(TowerView::getTowerViewId("DenTower"), "") << "names match case and all";
  EXPECT_EQ(TowerView::createTowerViewEffect(manager, "denTower"), nullptr);
}

// The groups in the cases start at 0, 20 and 40, and the second name of each is eight places
// further on. The indices 9 and 49, just past two of those, and -1 name nothing and give an empty
// string, not a neighbour's name.
TEST_F(TowerViewTest, IndicesGroupTheTowersByRace) {
  struct Case {
    int index;
    const char* subName;
  };
  const Case cases[] = {{0, "denTower"},
                        {8, "rocketDenTower"},
                        {9, ""},
                        {20, "cryptTower"},
                        {28, "cryptOfSplittingSoulsTower"},
                        {40, "templeTower"},
                        {48, "templeOfBlackSunTower"},
                        {-1, ""},
                        {49, ""}};
  for (const Case& c : cases) EXPECT_EQ(TowerView::getTowerSubNameByIndex(c.index), c.subName) << c.index;
  // Every index names a tower with a base picture of its own.
  for (const TowerView::TowerArt& row : TowerView::towerArt()) {
    // A round trip from index to sub-name to view id has to end at the row it started from. Two
    // rows with the same index but different pictures would fail here, because an index leads to a
    // single sub-name.
    EXPECT_EQ(TowerView::getTowerViewId(TowerView::getTowerSubNameByIndex(row.index)), *row.viewId);
  }
}

// An empty string in a column means that the kind has no animation for that role. The cases cover
// each role alone and idle together with shoot, so art put into the wrong role shows up as two
// mismatches.
TEST_F(TowerViewTest, EachTowerKindsEffectsHaveTheirOwnArt) {
  struct Case {
    const char* subName;
    const char* idle;
    const char* shoot;
    const char* charge;
  };
  const Case cases[] = {
      {"cryptTower", "", "", "TowerUndeadCryptChargeClass"},
      {"dreadfulCrypt2Tower", "", "", "TowerDreadful2ChargeClass"},
      {"templeTower2", "TOWER_Temple_2R", "", ""},
      {"templeOfInferno2Tower", "", "TOWER_TempleOfInferno_shoot", ""},
      {"templeOfBlackSunTower", "TOWER_TempleOfBlackSun_idle", "TOWER_TempleOfBlackSun_shoot", ""},
  };
  // Turns a null view into an empty string, so a missing animation can be compared with the table
  // like a present one.
  auto name = [](const ViewPtr& view) { return view ? view->get_name() : std::string(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subName);
    auto effects = TowerView::createTowerViewEffect(manager, c.subName);
    ASSERT_TRUE(effects);
    EXPECT_EQ(name(effects->get_idleAnim()), c.idle);
    EXPECT_EQ(name(effects->get_shootAnim()), c.shoot);
    EXPECT_EQ(name(effects->get_chargeAnim()), c.charge);
    effects->dispose();
  }
}

}  // namespace
}  // namespace actorview
