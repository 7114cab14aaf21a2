// The building view: the capture icons by seize resource and step, their
// place under the building (also when the picture is narrower than the row,
// or missing), the highlighters, the picture swapped in place by a seize with
// its effect, mirroring, the print-screen switch, and the builder's tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildingWorld.h"
#include "actorview/BuildingView.h"
#include "actorview/BuildingViewBuilder.h"
#include "actorview/ViewConstruction.h"
#include "app/base/ScreenConst.h"
#include "ids/Flag.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace actorview {
namespace {

using veltmark::graphic::IVltAnimation;
using veltmark::tdengine::GameResource;

// Checks the building view through its display tree and through the art it asks for. A test takes
// a building from the fixture's mission, builds a view on it with createView, then acts in one of
// two ways: it calls the view's own methods, or it seizes the building so that the view reacts to
// the signal. The recording manager supplies pictures of preset sizes and keeps each request, so a
// size must be set before the view is created. The fixture tests dispose their view before the
// fixture's destructor disposes the world. The last two tests need no world and look up the
// builder's tables directly.
class BuildingViewTest : public testing::BuildingWorldTest {
 protected:
  BuildingViewTest() {
    // Wide enough for any icon row of the tests unless a test narrows it.
    for (const char* id :
         {"BUILDING_Academy", "BUILDING_Academy_2", "BUILDING_Academy_3", "BUILDING_Academy_4"}) {
      // Three nine-pixel icons with gaps of three need 33 pixels, so a width of 96 leaves the
      // usual gap alone.
      manager->sizes[id] = {96, 60};
    }
  }

  // The icon named "i" + index.
  static int frameOf(const BuildingView& view, int index) {
    // The icon is found by its name, not its depth. A missing one is reported without ending the
    // test and yields 0, which matches neither frame 1 nor frame 2 that the tests expect.
    const ViewPtr icon = view.get_hpBarHolder()->getChildByName("i" + std::to_string(index));
    EXPECT_TRUE(icon) << index;
    const IVltAnimation* animation = icon ? asAnimation(icon.get()) : nullptr;
    EXPECT_TRUE(animation == nullptr || !animation->get_playing()) << "icons stand still";
    return animation == nullptr ? 0 : animation->get_currentFrame();
  }
  // A view that was never made counts as not shown, so callers need no null check.
  static bool shown(const ViewPtr& view) { return view && view->get_visible(); }
};

TEST_F(BuildingViewTest, ThreeStepsForGoldManaGoldShowTheirIconsCentredUnderTheBuilding) {
  ASSERT_TRUE(app::ScreenConst::isIPad()) << "the icons of the large layouts";
  auto building = makeBuilding("academy");
  auto view = createView<BuildingView>(manager, building);
  const SpritePtr& holder = view->get_hpBarHolder();
  ASSERT_EQ(holder->get_numChildren(), 3);
  const std::vector<std::string> art{"StructureIconGoldClass", "StructureIconManaClass",
                                     "StructureIconGoldClass"};
  for (int i = 0; i < 3; ++i) {
    const ViewPtr icon = holder->getChildAt(i);
    EXPECT_EQ(icon->get_name(), "i" + std::to_string(i));
    // The view requests three other animations before its icons, so the icons' requests sit at
    // indices 3, 4 and 5. A new request ahead of them would shift these.
    EXPECT_EQ(manager->ids("animation")[static_cast<std::size_t>(3 + i)], art[static_cast<std::size_t>(i)]);
    EXPECT_EQ(frameOf(*view, i), 2) << "a step to take";
    // Nine-pixel icons three apart, centred: 33 pixels from -12; the row
    // hangs half the footprint (2 tiles) under the building, 12 pixels up.
    EXPECT_EQ(icon->get_x(), -12 + 12 * i);
    // Across, half an icon less half the row gives 4.5 - 16.5 = -12, and each icon adds 9 + 3 =
    // 12. Down, half of two 32-pixel tiles is 32, less 12 makes 20.
    EXPECT_EQ(icon->get_y(), 20);
  }
  EXPECT_EQ(view->get_image()->getChildIndex(holder.get()), 1) << "above the picture";

  seize(*building);
  ASSERT_EQ(building->get_def()->subName, "academy2");
  // Passing false keeps both highlighters off, so this call concerns only the icons: one of the
  // three steps is now behind the building.
  view->updateHP(false, building->get_seizeResource());
  EXPECT_EQ(frameOf(*view, 0), 1) << "taken";
  EXPECT_EQ(frameOf(*view, 1), 2);
  EXPECT_EQ(frameOf(*view, 2), 2);
  EXPECT_TRUE(holder->get_visible());

  // Two more steps use up the three, and the last level has nothing left to take. The holder
  // itself is hidden then, not its icons one by one.
  seize(*building);
  seize(*building);
  ASSERT_EQ(building->get_def()->subName, "academy4");
  view->updateHP(false, building->get_seizeResource());
  EXPECT_FALSE(holder->get_visible()) << "a fully seized building shows no icons";
  view->dispose();
}

TEST_F(BuildingViewTest, ARowWiderThanThePictureShrinksToItAndIconsPastTheResourceListShowMana) {
  // The width must be in place before the view is made, since the row is already laid out when
  // createView returns.
  manager->sizes["BUILDING_Town"] = {30, 30};
  auto view = createView<BuildingView>(manager, makeBuilding("town"));
  const SpritePtr& holder = view->get_hpBarHolder();
  ASSERT_EQ(holder->get_numChildren(), 5);
  // Five icons in 30 pixels: the gap int((30 - 45) / 4) = -3 makes them overlap.
  const double x0 = static_cast<int>(4.5 - 15);
  // Both casts cut towards zero: -3.75 becomes a gap of -3 and -10.5 a start of -10. Each icon
  // then lies 9 - 3 = 6 pixels after the last, at -10, -4, 2, 8 and 14. Rounding down instead
  // would move the whole row.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(holder->getChildAt(i)->get_x(), x0 + i * 6) << i;
  // The town's one level pays gold; the steps the list does not reach take mana.
  const std::vector<std::string> requested = manager->ids("animation");
  // Counting from the end makes this independent of how many requests came before the icons.
  const std::vector<std::string> iconArt(requested.end() - 5, requested.end());
  EXPECT_EQ(iconArt, (std::vector<std::string>{"StructureIconGoldClass", "StructureIconManaClass",
                                               "StructureIconManaClass", "StructureIconManaClass",
                                               "StructureIconManaClass"}));
  view->dispose();
}

TEST_F(BuildingViewTest, ASingleIconWiderThanAMissingPictureKeepsTheUsualGap) {
  // "hut" has no art: the picture is 0 wide, and one icon has no gap to divide.
  auto view = createView<BuildingView>(manager, makeBuilding("hut"));
  EXPECT_EQ(view->get_imageBuilding(), nullptr);
  ASSERT_EQ(view->get_hpBarHolder()->get_numChildren(), 1);
  const ViewPtr icon = view->get_hpBarHolder()->getChildAt(0);
  // The row is taken to be as wide as the picture, 0 pixels, so nothing is subtracted from the
  // half icon and the cast drops the fraction. Centred on its own width the icon would stand at
  // 4.5 - 4.5 = 0.
  EXPECT_EQ(icon->get_x(), 4) << "int(4.5 - 0)";
  // The height comes from the footprint and not from the picture, so it is the same 20 as for a
  // building with art.
  EXPECT_EQ(icon->get_y(), 20);
  // Mirroring has to cope with a null picture.
  view->flipImages();
  EXPECT_TRUE(view->get_flippedImage()) << "only the flag without a picture";
  view->dispose();
}

TEST_F(BuildingViewTest, TheHighlighterOfTheSeizeResourceShowsWhileTheBuildingCanBeSeized) {
  auto view = createView<BuildingView>(manager, makeBuilding("academy"));
  const ViewPtr& gold = view->get_cuptureGoldHighlighter();
  const ViewPtr& mana = view->get_cuptureManaHighlighter();
  ASSERT_TRUE(gold && mana);
  EXPECT_EQ(gold->get_name(), "StructureIconGoldBlinkClass");
  EXPECT_EQ(mana->get_name(), "StructureIconManaBlinkClass");
  struct Case {
    bool canCapture;
    std::optional<GameResource> resource;
    bool gold;
    bool mana;
  };
  // The resource picks the highlighter and canCapture gates both. The cases run on one view in
  // this order, so each call must also hide what the one before it showed, as when MANA follows
  // GOLD.
  const Case cases[] = {
      {true, GameResource::GOLD, true, false},     {true, GameResource::MANA, false, true},
      {true, GameResource::PREMIUM, false, false}, {true, std::nullopt, false, false},
      {false, GameResource::GOLD, false, false},   {false, GameResource::MANA, false, false},
  };
  for (const Case& c : cases) {
    view->updateHP(c.canCapture, c.resource);
    EXPECT_EQ(gold->get_visible(), c.gold) << c.canCapture;
    EXPECT_EQ(mana->get_visible(), c.mana) << c.canCapture;
  }

  // They lie in the icon layer and follow the building, a third of its
  // footprint to the right and up.
  auto objects = veltmark::core::create<veltmark::graphic::VltSpriteNME>();
  auto topIcons = veltmark::core::create<veltmark::graphic::VltSpriteNME>();
  // The picture goes into the first container and the highlighters into the second, gold before
  // mana, so they can be drawn on a layer of their own.
  view->addToViewContainer(*objects, *topIcons);
  EXPECT_EQ(view->get_image()->get_parent(), objects.get());
  ASSERT_EQ(topIcons->get_numChildren(), 2);
  EXPECT_EQ(topIcons->getChildAt(0), gold);
  EXPECT_EQ(topIcons->getChildAt(1), mana);
  // The building stands at tile (5, 7), which is (5 x 32, 7 x 32) = (160, 224) in pixels. Both
  // highlighters are hidden after the last case, yet they must still be moved; they share one spot
  // because at most one of them shows.
  view->synchronizePosition();
  EXPECT_EQ(view->get_image()->get_x(), 160);
  EXPECT_EQ(view->get_image()->get_y(), 224);
  for (const ViewPtr& highlighter : {gold, mana}) {
    EXPECT_EQ(highlighter->get_x(), 160 + 32);
    EXPECT_EQ(highlighter->get_y(), 224 - 10.5);
  }
  view->dispose();
  // Disposing the view must also empty the layer it was added to. The two containers belong to the
  // test, which disposes them itself.
  EXPECT_EQ(topIcons->get_numChildren(), 0);
  objects->dispose();
  topIcons->dispose();
}

TEST_F(BuildingViewTest, ASeizeSwapsThePictureInPlaceKeepsItMirroredAndPlaysTheEffectOnce) {
  auto building = makeBuilding("academy");
  // Seized once before the view exists, the building starts at its second level. The effect
  // checked below is therefore the one of the first level's name, as the builder has none for
  // "academy2".
  seize(*building);
  auto view = createView<BuildingView>(manager, building);
  const ViewPtr before = view->get_imageBuilding();
  EXPECT_EQ(before->get_name(), "BUILDING_Academy_2");
  view->flipImages();
  EXPECT_EQ(before->get_scaleX(), -1);
  const SpritePtr& image = view->get_image();
  // The new picture must take over this very depth; appended at the end it would cover the icons.
  const int depth = image->getChildIndex(before.get());

  // No call to the view follows: the building's own step makes it change the picture.
  seize(*building);
  const ViewPtr after = view->get_imageBuilding();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->get_name(), "BUILDING_Academy_3");
  EXPECT_EQ(image->getChildIndex(after.get()), depth);
  EXPECT_EQ(before->get_parent(), nullptr);
  EXPECT_EQ(after->get_scaleX(), -1) << "still mirrored";
  EXPECT_TRUE(view->get_flippedImage());
  EXPECT_LT(image->getChildIndex(after.get()), image->getChildIndex(view->get_hpBarHolder().get()));

  const ViewPtr effect = image->getChildAt(image->get_numChildren() - 1);
  EXPECT_EQ(effect->get_name(), "BUILDING_Transform_P") << "the original kind's effect, on top";
  auto* animation = asAnimation(effect.get());
  EXPECT_TRUE(animation->get_selfDestroy());
  EXPECT_TRUE(animation->get_playing());
  EXPECT_EQ(animation->get_currentFrame(), 1);
  // At most four frames are stepped, and the loop stops once the effect has disposed of itself.
  // The effect pointer keeps the object alive, so the raw animation pointer stays valid after it
  // has left the picture.
  for (int step = 0; step < 4 && !effect->get_disposed(); ++step) animation->process(1.0 / 30);
  EXPECT_TRUE(effect->get_disposed()) << "one run, then gone";
  view->dispose();
}

TEST_F(BuildingViewTest, ASeizeOfAKindWithoutAnEffectSkipsTheEffect) {
  auto building = makeBuilding("hut");
  auto view = createView<BuildingView>(manager, building);
  const int children = view->get_image()->get_numChildren();
  // Forgets the requests made during construction, so that whatever is recorded from here on comes
  // from the signal.
  manager->requests.clear();
  building->signalSiezed.dispatch(building.get());
  EXPECT_TRUE(manager->requests.empty());
  EXPECT_EQ(view->get_image()->get_numChildren(), children);
  view->dispose();
}

TEST_F(BuildingViewTest, WithThePrintScreenSwitchNeitherIconsNorHighlightersEverShow) {
  // The switch is a global shared with other tests, so it is on only around the calls under test
  // and off again before the checks. It is turned on twice because creation and updateHP must each
  // respect it.
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = true;
  auto building = makeBuilding("academy");
  auto view = createView<BuildingView>(manager, building);
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = false;
  EXPECT_EQ(view->get_hpBarHolder()->get_parent(), nullptr);
  EXPECT_FALSE(shown(view->get_cuptureGoldHighlighter()));
  EXPECT_FALSE(shown(view->get_cuptureManaHighlighter()));
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = true;
  view->updateHP(true, GameResource::GOLD);
  view->updateHP(true, GameResource::MANA);
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = false;
  EXPECT_FALSE(shown(view->get_cuptureGoldHighlighter()));
  EXPECT_FALSE(shown(view->get_cuptureManaHighlighter()));
  view->dispose();
}

TEST_F(BuildingViewTest, ABuildingWithoutStepsHasNoIconsNorHighlighters) {
  auto building = makeBuilding("academy4");
  auto view = createView<BuildingView>(manager, building);
  EXPECT_EQ(view->get_hpBarHolder()->get_numChildren(), 0);
  EXPECT_EQ(view->get_cuptureGoldHighlighter(), nullptr);
  EXPECT_EQ(view->get_cuptureManaHighlighter(), nullptr);
  // With no highlighters made, updateHP must accept null ones even when told that the building can
  // be seized.
  view->updateHP(true, GameResource::GOLD);
  EXPECT_EQ(view->get_initialHp(), 0);
  view->dispose();
}

TEST(BuildingViewBuilder, PicturesByLevel) {
  // The names follow no single pattern, and several levels may share one picture, as graveyard2
  // and graveyard6 do. The match is exact, and an unknown name gives an empty id.
  const std::pair<const char*, const char*> cases[] = {
      {"academy", "BUILDING_Academy"},
      {"academy3", "BUILDING_Academy_3"},
      {"elevator3", "BuildingElevator3"},
      {"goldMineBuilding", "BUILDING_GoldMine_R"},
      {"graveyard2", "BUILDING_Graveyard_Seized_R"},
      {"graveyard6", "BUILDING_Graveyard_Seized_R"},
      {"sacredStoneBuilding2", "BUILDING_SacredStone_Seized"},
      {"supplyDepot7", "BuildingSupplyDepot7"},
      {"lighthouse7", "BUILDING_Lighthouse_7"},
      // Past the last level, a level 1 spelled out, a leading zero, another
      // case, a longer name: no art.
      {"lighthouse8", ""},
      {"academy1", ""},
      {"academy03", ""},
      {"Academy", ""},
      {"academyX", ""},
      {"graveyard7", ""},
      {"", ""},
  };
  for (const auto& [subName, art] : cases) EXPECT_EQ(BuildingViewBuilder::getViewId(subName), art) << subName;
}

TEST(BuildingViewBuilder, SeizeEffectsByKindAndCaptureIconsByLevel) {
  // An effect belongs to the name without a level number: "academy" has one, "academy2" has none.
  // A view of a later level must therefore look it up by the original kind.
  const std::pair<const char*, const char*> effects[] = {
      {"academy", "BUILDING_Transform_P"},
      {"town", "BUILDING_Transform_P"},
      {"tavern", "ManapoolEffect_P"},
      {"elevator", "ManapoolEffect_P"},
      {"academy2", ""},
      {"hut", ""},
  };
  for (const auto& [subName, art] : effects)
    EXPECT_EQ(BuildingViewBuilder::getSeizeGfxId(subName), art) << subName;
  // The numbers cannot be computed from the level: lighthouse goes from 4 to 7 where tavern goes
  // from 8 to 9. Names the table does not know, a level past the last and the empty name all fall
  // back to 1, which is also the icon of manaPoolBuilding.
  const std::pair<const char*, int> icons[] = {
      {"lighthouse3", 4},   {"lighthouse4", 7},
      {"supplyDepot3", 16}, {"supplyDepot4", 17},
      {"tavern3", 8},       {"tavern4", 9},
      {"graveyard6", 2},    {"fort", 14},
      {"elevator4", 15},    {"manaPoolBuilding", 1},
      {"lighthouse8", 1},   {"tower", 1},
      {"Academy", 1},       {"", 1},
  };
  for (const auto& [subName, icon] : icons)
    EXPECT_EQ(BuildingViewBuilder::getCaptureIconNum(subName), icon) << subName;
}

}  // namespace
}  // namespace actorview
