// The view base: placement at the actor's map point and heading, and the
// property graphics kept one front and one back per property name (drawn
// by the tower view's hooks, which make both for "frenzy").
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "ViewFixture.h"
#include "actorview/TopDownActorView.h"
#include "actorview/TowerView.h"
#include "actorview/ViewConstruction.h"
#include "mission/mapview/MapView.h"

namespace actorview {
namespace {

using testing::RecordingViewManager;

// Keeps the map view's tile side for the life of the scope.
class ScopedTileSide {
 public:
  // The initializer list reads the current side before the body overwrites it, so the destructor
  // can put the old value back. The side is one static value shared by the whole process, so
  // without the restore a later test would compute its map points with the wrong scale.
  explicit ScopedTileSide(int side) : m_saved(mission::MapView::MAP_TILE_SIDE) {
    mission::MapView::MAP_TILE_SIDE = side;
  }
  ~ScopedTileSide() { mission::MapView::MAP_TILE_SIDE = m_saved; }
  // Copying is ruled out because a copy's destructor would also write the saved side back, at a
  // moment unrelated to the original scope.
  ScopedTileSide(const ScopedTileSide&) = delete;
  ScopedTileSide& operator=(const ScopedTileSide&) = delete;

 private:
  int m_saved;
};

class TopDownActorViewTest : public testing::ViewTest {};

// The position is in tiles and the sprite's point in pixels: x is column times side, y is row less
// height, times side. With side 32 that is 3 * 32 = 96 and (5 - 0.65) * 32 = 139.2; with side 20
// it is 60 and 4.35 * 20 = 87.
TEST_F(TopDownActorViewTest, PlacesTheSpriteAtTheActorsMapPointLiftedByItsHeight) {
  struct Case {
    int side;
    double x, y;
  };
  const Case cases[] = {{32, 96, 139.2}, {20, 60, 87}};
  auto tower = makeTower("denTower", 3, 5);
  tower->setPosition(3, 5, 0.65);
  auto view = createView<TopDownActorView>(manager, tower);
  // One view serves both sides, so the second case passes only if the side is read again on each
  // synchronizePosition and not kept from construction.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ScopedTileSide side(c.side);
    view->synchronizePosition();
    EXPECT_DOUBLE_EQ(view->get_image()->get_x(), c.x);
    EXPECT_DOUBLE_EQ(view->get_image()->get_y(), c.y);
  }
  view->dispose();
}

// The sprite gets a rotation of 0.5 that differs from the actor's 1.25, so the first check can
// tell "left alone" from "turned". Switching rotationEnabled has no effect by itself here; each
// change is followed by a synchronizePosition that applies it.
TEST_F(TopDownActorViewTest, TurnsWithTheActorOnlyWhileRotationIsEnabled) {
  auto tower = makeTower("denTower");
  tower->set_angle(1.25);
  auto view = createView<TopDownActorView>(manager, tower);
  view->get_image()->set_rotation(0.5);
  view->rotationEnabled = false;
  view->synchronizePosition();
  EXPECT_DOUBLE_EQ(view->get_image()->get_rotation(), 0.5);
  view->rotationEnabled = true;
  view->synchronizePosition();
  EXPECT_NEAR(view->get_image()->get_rotation(), 1.25, 1e-12);
  view->dispose();
}

TEST_F(TopDownActorViewTest, TwoPropertiesOfOneNameShareOneFrontAndOneBackGraphic) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  auto first = addProperty(*tower, "frenzy");
  auto second = addProperty(*tower, "frenzy");
  ASSERT_TRUE(first && second && first != second);
  int frenzyGraphics = 0;
  // Each comparison yields a bool that adds 0 or 1, so the sum counts the requests for either
  // frenzy picture since the manager was made. A second pair for the second property would bring
  // it to 4.
  for (const auto& id : manager->ids("animation"))
    frenzyGraphics += id == "GFX_Frenzy_Front" || id == "GFX_Frenzy_Back";
  EXPECT_EQ(frenzyGraphics, 2) << "one front and one back in all";
  // Both pointers are held by value. The map entries are gone after the second removal, and a
  // reference into the maps could not be used for the checks that follow.
  const ViewPtr front = view->get_propertiesFrontGfxs().at("frenzy");
  const ViewPtr back = view->get_propertiesBackGfxs().at("frenzy");

  // One property named "frenzy" remains after this, so the shared pair has to stay alive and on
  // the sprite. Only the removal of the last one of that name may take the graphics away,
  // whichever was added first.
  tower->removeProperty(first.get());
  EXPECT_FALSE(front->get_disposed());
  EXPECT_FALSE(back->get_disposed());
  EXPECT_EQ(front->get_parent(), view->get_image().get());

  tower->removeProperty(second.get());
  EXPECT_TRUE(front->get_disposed());
  EXPECT_TRUE(back->get_disposed());
  EXPECT_EQ(front->get_parent(), nullptr) << "off the screen at once";
  EXPECT_FALSE(view->get_propertiesFrontGfxs().contains("frenzy"));
  EXPECT_FALSE(view->get_propertiesBackGfxs().contains("frenzy"));
  view->dispose();
}

// The frenzy property is there so that the back map is not empty: removing "charm", which has no
// back graphic, must neither fail on the missing entry nor take the frenzy entry with it.
TEST_F(TopDownActorViewTest, AFrontOnlyNameLeavesTheBackMapAlone) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  addProperty(*tower, "frenzy");
  auto charm = addProperty(*tower, "charm");
  EXPECT_TRUE(view->get_propertiesFrontGfxs().contains("charm"));
  EXPECT_FALSE(view->get_propertiesBackGfxs().contains("charm"));
  const ViewPtr frenzyBack = view->get_propertiesBackGfxs().at("frenzy");

  tower->removeProperty(charm.get());
  EXPECT_FALSE(view->get_propertiesFrontGfxs().contains("charm"));
  ASSERT_EQ(view->get_propertiesBackGfxs().size(), 1u);
  EXPECT_EQ(view->get_propertiesBackGfxs().at("frenzy"), frenzyBack);
  EXPECT_FALSE(frenzyBack->get_disposed());
  view->dispose();
}

// These properties were added before the view could hear of it, so construction itself has to go
// through what the tower already carries. A property without art leaves no entry in the front map,
// not an entry holding null.
TEST_F(TopDownActorViewTest, PropertiesCarriedBeforeTheViewGetTheirGraphicsInConstruction) {
  auto tower = makeTower("denTower");
  addProperty(*tower, "charm");
  addProperty(*tower, "haste");
  auto view = createView<TowerView>(manager, tower);
  EXPECT_TRUE(view->get_propertiesFrontGfxs().contains("charm"));
  EXPECT_FALSE(view->get_propertiesFrontGfxs().contains("haste")) << "no art for it";
  EXPECT_EQ(view->get_propertiesFrontGfxs().at("charm")->get_parent(), view->get_image().get());
  view->dispose();
}

TEST_F(TopDownActorViewTest, ARemovalAfterDisposalStillDisposesTheGraphics) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  auto frenzy = addProperty(*tower, "frenzy");
  const ViewPtr front = view->get_propertiesFrontGfxs().at("frenzy");
  // Disposing the view takes the front graphic along as a child of the root sprite. The later
  // removal therefore meets graphics that are already disposed, and has to leave both maps empty
  // all the same.
  view->dispose();
  EXPECT_TRUE(front->get_disposed()) << "it went with the root sprite";
  tower->removeProperty(frenzy.get());
  EXPECT_TRUE(view->get_propertiesFrontGfxs().empty());
  EXPECT_TRUE(view->get_propertiesBackGfxs().empty());
  // A property added to a disposed view makes nothing.
  const auto before = manager->requests.size();
  addProperty(*tower, "frenzy");
  EXPECT_EQ(manager->requests.size(), before);
}

TEST_F(TopDownActorViewTest, NullPropertiesAndAViewWithoutActorAreIgnored) {
  auto tower = makeTower("denTower");
  auto view = createView<TowerView>(manager, tower);
  const auto before = manager->requests.size();
  // The handlers are called directly, since the tower is not asked to carry a null property. The
  // unchanged request count shows that no art was asked for.
  view->onActorPropertyAdded(tower.get(), nullptr);
  view->onActorPropertyRemoved(tower.get(), nullptr);
  EXPECT_EQ(manager->requests.size(), before);
  view->dispose();

  auto bare = createView<TopDownActorView>(manager, nullptr);
  // The 7 is a marker value: with no actor there is no map point to take, so synchronizePosition
  // must leave the sprite where it was and not move it to zero.
  bare->get_image()->set_x(7);
  bare->synchronizePosition();
  EXPECT_EQ(bare->get_image()->get_x(), 7);
  bare->dispose();
}

}  // namespace
}  // namespace actorview
