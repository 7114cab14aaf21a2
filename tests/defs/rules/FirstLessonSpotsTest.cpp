// The shipped first level offers the build spots that the first mission's
// tutorial marks: a tower built on each stands exactly on its marker point.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "mission/Mission.h"
#include "mission/MissionFixture.h"
#include "support/TestSupport.h"
#include "tutorial/steps/TutorialMission1BuildHere.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

namespace defs::first_lesson_test {
namespace {

std::shared_ptr<veltmark::xml::XmlDocument> loadShipped(const std::string& file) {
  // Appended in place: GCC 12 takes the chain of + over a folder name of some
  // lengths for a copy out of bounds (-Warray-bounds) and stops the build.
  std::string path = VELTMARK_DEFS_DIR;
  path += '/';
  path += file;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return veltmark::testing::parseDocument(text.str());
}

// Level 1 by day on the shipped definition files.
mission::Mission& startLevel1(mission::test::MissionFixture& fixture) {
  std::shared_ptr<mission::MissionDef> def = fixture.makeDef("day");
  auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  mapDef->getData(*loadShipped("MapDefinition.xml"));
  def->mapDef = mapDef;
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*loadShipped("SpawnerDefs.xml"));
  def->spawnerDef = spawnerDef;
  fixture.mission = mission::Mission::create(
      def, *loadShipped("Actors.xml"), *loadShipped("ActorsMapObjects.xml"), *loadShipped("Spells.xml"));
  fixture.mission->loadSettings(*loadShipped("MissionSettings.xml"));
  fixture.mission->loadMap(*loadShipped("maps/Map_1.xml"), loadShipped("maps/Enemies_1.xml").get());
  fixture.mission->initLightBlock();
  return *fixture.mission;
}

// The orc den, the one tower the first level offers.
constexpr const char* FIRST_TOWER = "denTower";

TEST(FirstLessonSpots, ATowerOnEachMarkedSpotStandsOnItsMarkerPoint) {
  // The footprint of the first tower, from one built anywhere it may stand.
  double halfWidth = 0;
  double halfHeight = 0;
  {
    mission::test::MissionFixture probe;
    mission::Mission& mission = startLevel1(probe);
    bool built = false;
    for (int row = 0; row < 23 && !built; ++row) {
      for (int col = 0; col < 28 && !built; ++col) {
        if (!mission.checkCanBuildTowerAt(FIRST_TOWER, col, row)) continue;
        const auto tower = mission.buildTower(FIRST_TOWER, col, row);
        ASSERT_NE(tower, nullptr);
        halfWidth = tower->x - col;
        halfHeight = tower->y - row;
        built = true;
      }
    }
    ASSERT_TRUE(built);
    ASSERT_GT(halfWidth, 0);
  }
  mission::test::MissionFixture fixture;
  mission::Mission& mission = startLevel1(fixture);
  for (const auto& [x, y] : tutorial::TutorialMission1BuildHere::MARKER_POINTS) {
    const int col = static_cast<int>(x - halfWidth);
    const int row = static_cast<int>(y - halfHeight);
    ASSERT_TRUE(mission.checkCanBuildTowerAt(FIRST_TOWER, col, row)) << x << ", " << y;
    const auto tower = mission.buildTower(FIRST_TOWER, col, row);
    ASSERT_NE(tower, nullptr) << x << ", " << y;
    EXPECT_EQ(tower->x, x);
    EXPECT_EQ(tower->y, y);
  }
}

}  // namespace
}  // namespace defs::first_lesson_test
