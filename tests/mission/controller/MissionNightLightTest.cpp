/*
 * Checks how the mission controller lights a night map and draws holy places. Lights arrive
 * through onLightSourceAdded and leave through onLightSourceRemoved, and each known light keeps a
 * spot that pairs it with a hole in pixels, at 32 per tile. The first light lays the darkness, an
 * added light cuts its hole, and a removal refills the darkness with the holes that remain. A
 * recording render layer keeps these calls as darkness, cut and refills for the tests to compare.
 * The last test follows the same path through a full night build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../MissionFixture.h"
#include "MissionAppTestParts.h"
#include "app/IDataManager.h"
#include "light/LightSource.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "platform/display/Geometry.h"
#include "render/HoleData.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission::test::parts::night {
namespace {

using LightPtr = MissionApp::LightSourcePtr;

// Each call makes a new object. The controller tells lights apart by object, so two calls with the
// same numbers give two different lights.
LightPtr makeLight(double x, double y, double radius) {
  return std::make_shared<light::LightSource>(light::LightSource{x, y, radius});
}

::testing::AssertionResult sameHoles(const std::vector<render::HoleData>& actual,
                                     const std::vector<render::HoleData>& expected) {
  // Order matters and numbers are compared exactly. That works for the hand-written holes because
  // their tile values are whole or half, and 32 times such a value is exact in a double.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " holes, expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const render::HoleData& a = actual[i];
    const render::HoleData& e = expected[i];
    if (a.x != e.x || a.y != e.y || a.radius != e.radius) {
      return ::testing::AssertionFailure()
             << "hole " << i << " is (" << a.x << ", " << a.y << ", " << a.radius << "), expected (" << e.x
             << ", " << e.y << ", " << e.radius << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// A night controller whose map picture measures 640 x 384 (20 x 12 tiles).
class MissionNightLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns night mode on, but no darkness is laid until a light is announced.
    parts.app->createLightBlock(true);
    // The picture does not start at 0, 0, yet the expected holes are plain tile values times 32,
    // so this offset must not find its way into them.
    parts.app->mapView->mapViewRect = platform::display::Rectangle{-16, 8, 640, 384};
  }

  MissionApp& app() { return *parts.app; }
  RecordingRenderLayer& layer() { return *parts.image; }

  ControllerParts parts{"night"};
};

TEST_F(MissionNightLightTest, TheFirstLightSetsUpTheDarknessAndCutsItsHole) {
  EXPECT_FALSE(app().initNightBuffer);
  ASSERT_TRUE(app().m_lightSpots.has_value());
  EXPECT_TRUE(app().m_lightSpots->empty());

  const LightPtr light = makeLight(10.5, 4.5, 3);
  app().onLightSourceAdded(light);
  ASSERT_EQ(layer().darkness.size(), 1u);
  EXPECT_EQ(layer().darkness[0].width, 640);
  EXPECT_EQ(layer().darkness[0].height, 384);
  EXPECT_EQ(layer().darkness[0].argb, 0xCC000000u);
  EXPECT_TRUE(app().initNightBuffer);
  // 10.5 x 32 = 336 and 4.5 x 32 = 144 give the centre, 3 x 32 = 96 the radius.
  EXPECT_TRUE(sameHoles(layer().cut, {{336, 144, 96}}));
  ASSERT_EQ(app().m_lightSpots->size(), 1u);
  EXPECT_EQ(app().m_lightSpots->front().first, light);

  // Later lights only cut.
  app().onLightSourceAdded(makeLight(1, 2, 0.5));
  EXPECT_EQ(layer().darkness.size(), 1u);
  EXPECT_TRUE(sameHoles(app().lightHoles(), {{336, 144, 96}, {32, 64, 16}}));
  EXPECT_TRUE(layer().refills.empty());
}

TEST_F(MissionNightLightTest, TheDarknessTakesTheWholePixelsOfThePicture) {
  // Fractions are dropped, not rounded: 640.9 becomes 640 where rounding would give 641, and 383.5
  // becomes 383.
  parts.app->mapView->mapViewRect = platform::display::Rectangle{0, 0, 640.9, 383.5};
  app().onLightSourceAdded(makeLight(0, 0, 1));
  ASSERT_EQ(layer().darkness.size(), 1u);
  EXPECT_EQ(layer().darkness[0].width, 640);
  EXPECT_EQ(layer().darkness[0].height, 383);
}

TEST_F(MissionNightLightTest, AGrowingLightKeepsOneSpotAndItsRemovalLeavesNoHole) {
  const LightPtr cave = makeLight(4, 4, 12);
  const LightPtr tower = makeLight(10.5, 4.5, 2);
  app().onLightSourceAdded(cave);
  app().onLightSourceAdded(tower);
  // The same object is announced again, so its spot is updated in place: the radius goes from 2 x
  // 32 = 64 to 4 x 32 = 128. No refill is needed, because the larger disc covers the old one.
  tower->radiusLight = 4;
  app().onLightSourceAdded(tower);
  // The larger hole is cut over the smaller one; the spot keeps the larger.
  EXPECT_TRUE(sameHoles(layer().cut, {{128, 128, 384}, {336, 144, 64}, {336, 144, 128}}));
  EXPECT_TRUE(sameHoles(app().lightHoles(), {{128, 128, 384}, {336, 144, 128}}));
  EXPECT_TRUE(layer().refills.empty());

  app().onLightSourceRemoved(tower);
  ASSERT_EQ(layer().refills.size(), 1u);
  // The tower's disc lies inside the cave's: the centres are about 209 pixels apart, and 209 + 128
  // = 337 is less than 384. The refill therefore has to carry the cave's hole, or ground the cave
  // still lights would go dark.
  EXPECT_TRUE(sameHoles(layer().refills[0], {{128, 128, 384}}));
  EXPECT_TRUE(sameHoles(app().lightHoles(), {{128, 128, 384}}));
}

TEST_F(MissionNightLightTest, AShrinkingLightIsRefilledWithoutItThenCutSmaller) {
  const LightPtr first = makeLight(1, 1, 3);
  const LightPtr second = makeLight(5, 5, 3);
  app().onLightSourceAdded(first);
  app().onLightSourceAdded(second);
  // The removal has to come before the smaller cut. A small hole cut over a large one would leave
  // the large one open.
  app().onLightSourceRemoved(first);
  first->radiusLight = 1;
  app().onLightSourceAdded(first);
  ASSERT_EQ(layer().refills.size(), 1u);
  EXPECT_TRUE(sameHoles(layer().refills[0], {{160, 160, 96}}));
  // A light added again goes to the end of the spots, so the first light's hole now comes second.
  EXPECT_TRUE(sameHoles(app().lightHoles(), {{160, 160, 96}, {32, 32, 32}}));
}

TEST_F(MissionNightLightTest, RemovingAnUnknownLightChangesNothing) {
  app().onLightSourceAdded(makeLight(1, 1, 3));
  // Equal numbers in another object match no spot, and null is ignored in the same way.
  app().onLightSourceRemoved(makeLight(1, 1, 3));
  app().onLightSourceRemoved(nullptr);
  EXPECT_TRUE(layer().refills.empty());
  EXPECT_EQ(app().m_lightSpots->size(), 1u);
}

TEST_F(MissionNightLightTest, ResizeRedrawsEveryHoleAndNothingElse) {
  app().onLightSourceAdded(makeLight(1, 1, 3));
  app().onLightSourceAdded(makeLight(5, 5, 2));
  app().resize();
  ASSERT_EQ(layer().refills.size(), 1u);
  // Resizing hands over the holes in a single refill, in the order the lights were added. The two
  // cuts counted below are those made by the additions.
  EXPECT_TRUE(sameHoles(layer().refills[0], {{32, 32, 96}, {160, 160, 64}}));
  EXPECT_EQ(layer().darkness.size(), 1u);
  EXPECT_EQ(layer().cut.size(), 2u);
}

TEST_F(MissionNightLightTest, DisposalDropsTheSpots) {
  app().onLightSourceAdded(makeLight(1, 1, 3));
  app().disposeLightBlock();
  // The optional itself is reset, not merely emptied, and lightHoles must still answer with an
  // empty list.
  EXPECT_FALSE(app().m_lightSpots.has_value());
  EXPECT_TRUE(app().lightHoles().empty());
}

// The fixture level's sacred stone lies among holy places from the start;
// one more is laid before the update.
TEST(MissionHolyPlaces, AnUpdateDrawsEveryHolyPlaceOnce) {
  ControllerParts parts;
  veltmark::tdengine::map::TDMap& map = *parts.fixture.mission->get_map();
  auto extra = veltmark::core::create<veltmark::tdengine::map::MapObject>(
      map.get_mapDefinition().getObjectDefById("holyPlace"));
  extra->col = 10;
  extra->row = 1;
  // Added after the level's own objects, so its picture is expected last among the animations
  // checked below.
  map.addObject(extra);
  int places = 0;
  // Counted from the map, so the test does not depend on how many holy places the level has.
  for (const auto& object : map.objects) places += object->def->id == "holyPlace" ? 1 : 0;
  ASSERT_GE(places, 1);

  auto& objects = parts.layer("objects");
  ASSERT_EQ(objects.get_numChildren(), 0);
  parts.app->onUpdateHolyPlace();
  ASSERT_EQ(objects.get_numChildren(), places);
  ASSERT_EQ(parts.viewManager->animations.size(), static_cast<std::size_t>(places));
  for (const auto& made : parts.viewManager->animations) EXPECT_EQ(made.art, "HolyTile");
  const MissionApp::ViewPtr last = parts.viewManager->animations.back().view;
  // Pictures sit at the tile's centre: column 10 gives 10.5 x 32 = 336 and row 1 gives 1.5 x 32 =
  // 48.
  EXPECT_EQ(last->get_x(), 10.5 * 32);
  EXPECT_EQ(last->get_y(), 1.5 * 32);
  // Places already drawn are not drawn twice.
  parts.app->onUpdateHolyPlace();
  EXPECT_EQ(objects.get_numChildren(), places);
}

TEST(MissionDayLight, ADayMissionHasNoSpotsAndNoDarkness) {
  ControllerParts parts{"day"};
  MissionApp& app = *parts.app;
  app.createLightBlock(false);
  EXPECT_FALSE(app.isNightMode());
  // By day the spots have no value at all, which differs from the empty list of a night mission
  // before its first light.
  EXPECT_FALSE(app.m_lightSpots.has_value());
  // Even a stray announcement cuts nothing by day.
  app.onLightSourceAdded(makeLight(1, 1, 3));
  app.onLightSourceRemoved(makeLight(1, 1, 3));
  app.resize();
  EXPECT_FALSE(app.m_lightSpots.has_value());
  EXPECT_FALSE(app.initNightBuffer);
  EXPECT_TRUE(parts.image->darkness.empty());
  EXPECT_TRUE(parts.image->cut.empty());
  EXPECT_TRUE(parts.image->refills.empty());
}

// The fixture level's map picture settings for a whole build.
class PictureDataManager : public FixtureDataManager {
 public:
  std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() override {
    return loadFixture("mapview/MapViewSettings.xml");
  }
};

// Built whole at night, the controller hears the mission's lights: the
// fixture level's cave, a 2 x 2 object at (18, 10), lights 12 tiles around
// its centre, under a darkness of the 20 x 12 tile picture.
TEST(MissionNightLightBuild, TheCaveIsLitUnderADarknessOfThePicture) {
  MissionFixture fixture;
  auto viewManager = veltmark::core::create<RecordingViewManager>();
  auto image = veltmark::core::create<RecordingRenderLayer>();
  auto def = std::make_shared<MissionAppDef>();
  def->visualManager = viewManager;
  def->dataManager = std::make_shared<PictureDataManager>();
  def->image = image;
  // createSprite returns a general view, while the definition takes a container. The cast would
  // give null if the sprite were not one.
  def->imageHud =
      std::dynamic_pointer_cast<veltmark::graphic::IVltViewObjectContainer>(viewManager->createSprite());
  def->regim = "night";
  def->levelIndex = 0;
  def->playerBonuses = fixture.bonuses;
  def->badges = fixture.badges;
  def->missionRestrictions = fixture.restrictions;
  def->premiumCurrency = fixture.wallet;
  auto app = veltmark::core::create<MissionApp>(nullptr);
  // The lights are announced during this call; the test itself never calls onLightSourceAdded.
  app->initMissionApp(def);

  EXPECT_TRUE(app->isNightMode());
  ASSERT_EQ(image->darkness.size(), 1u);
  // Unlike in the fixture class above, the picture's size is not set by hand here but comes out of
  // the build.
  EXPECT_EQ(image->darkness[0].width, 640);
  EXPECT_EQ(image->darkness[0].height, 384);
  // Every light has the hole of its disc; the cave's is among them (the
  // sacred stone is lit as well).
  ASSERT_TRUE(app->m_lightSpots.has_value());
  bool caveLit = false;
  for (const auto& [light, hole] : *app->m_lightSpots) {
    // Each hole is worked out again from its own light, so the check holds for whatever lights the
    // level contains.
    EXPECT_TRUE(sameHoles({hole}, {{light->xLight * 32, light->yLight * 32, light->radiusLight * 32}}));
    // A 2 x 2 object at (18, 10) has its centre at (19, 11), which gives 19 x 32 = 608 and 11 x 32
    // = 352, with a radius of 12 x 32 = 384.
    caveLit = caveLit || sameHoles({hole}, {{608, 352, 384}});
  }
  EXPECT_TRUE(caveLit);
  // One cut for each spot: a light cut twice during the build would make the cuts outnumber the
  // spots.
  EXPECT_EQ(image->cut.size(), app->m_lightSpots->size());
  app->dispose();
  EXPECT_FALSE(app->m_lightSpots.has_value());
  viewManager->dispose();
}

}  // namespace
}  // namespace mission::test::parts::night
