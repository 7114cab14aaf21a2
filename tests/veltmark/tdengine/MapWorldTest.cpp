/*
 * Loads maps into a MapWorld and checks the result: path layer marks, entries and exits, walls
 * below uplands, gem numbers, error texts and disposal. Maps come from the fixture file, from that
 * text with one piece replaced, or from short inline XML. The fixture class builds a new world
 * before each test, and load turns a thrown error into text, so success reads as "no error". Tiles
 * are given as (col, row) pairs or as the flat index col + row * cols.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/MapFixture.h"
#include "veltmark/tdengine/MapWorld.h"
#include "veltmark/tdengine/map/XmlMapConvertor.h"

namespace veltmark::tdengine {
namespace {

using testing::errorOf;
using testing::fixtureText;
using testing::parseDocument;
using testing::replaced;

// Names the fixture to read and also labels failure messages.
const char* const MAP_FILE = "maps/Map_1.xml";

class MapWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { world = core::create<MapWorld>(testing::fixtureDefinition()); }
  // Only the current world is disposed here, so a test that replaces it must dispose the old one
  // first. It also runs after a test that has already disposed its world, so a second dispose must
  // do no harm.
  void TearDown() override { world->dispose(); }

  // Loads a map text into the world; a failure is reported with its file.
  std::string load(const std::string& text) {
    // Parsing runs inside the lambda too, so malformed XML is reported in the same way as an error
    // of the map.
    return errorOf([&] { world->loadMap(*parseDocument(text), nullptr); });
  }

  // Null once the world is disposed.
  std::shared_ptr<map::TDMap> map() const { return world->get_map(); }
  // The 12 is the column count of the fixture map, so this fits no other width: (3, 2) becomes 3 +
  // 2 * 12 = 27.
  std::vector<int> indexes(std::vector<std::pair<int, int>> tiles) const {
    std::vector<int> result;
    for (const auto& [col, row] : tiles) result.push_back(col + row * 12);
    return result;
  }

  std::shared_ptr<MapWorld> world;
};

TEST_F(MapWorldTest, TheFixtureLoadsWithEveryStandardLayerMarkedInOrder) {
  std::vector<std::string> remarked;
  // The slots must be attached before load, because the signals they record are sent while the map
  // is loading.
  map()->signalMapRemarked.addSlot(signal::VltSlot<std::optional<std::string>>::closure(
      [&](const std::optional<std::string>& id) { remarked.push_back(id.value_or("null")); }));
  std::vector<int> gemNumbers;
  map()->signalGemAdded.addSlot(signal::VltSlot<std::shared_ptr<map::GemObject>>::closure(
      [&](const std::shared_ptr<map::GemObject>& gem) { gemNumbers.push_back(gem->number); }));
  ASSERT_EQ(load(fixtureText(MAP_FILE)), "no error") << MAP_FILE;

  // Only the standard layers are marked during loading, and in exactly this order; a numbered gem
  // layer would appear here as an extra entry.
  EXPECT_EQ(remarked,
            std::vector<std::string>(MapWorld::STANDARD_LAYERS.begin(), MapWorld::STANDARD_LAYERS.end()));
  EXPECT_EQ(gemNumbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(map()->id, "fixture");
  EXPECT_EQ(map()->settingId, "default") << "no setting element";
  EXPECT_EQ(map()->objects.size(), 4u);
  EXPECT_EQ(map()->getPathLayer("base")->front.getTileMark(5, 0), 7)
      << map()->getPathLayer("base")->front.toString();
  EXPECT_FALSE(map()->isExit("base", 5, 7)) << "the cave's rock is not an exit";
  EXPECT_TRUE(map()->isExit("baseObstacle", 6, 6));
  EXPECT_EQ(map()->getPathLayer("baseObstacle")->front.getTileMark(4, 4), 3) << "breakers pass the obstacle";
  EXPECT_EQ(map()->getPathLayer("base")->front.getTileMark(4, 4), -1);
  EXPECT_EQ(map()->getNextTo("gems", 3, 3), (tilemap::TilePoint{3, 2}));

  // Numbered gem layers: their gem's tile as exit (truncated), every entrance as entry; marked later.
  const auto gem1 = map()->getPathLayer("gem1");
  EXPECT_EQ(gem1->back.getExits(), indexes({{3, 2}}));
  EXPECT_EQ(gem1->back.getEntries(), indexes({{5, 0}, {6, 0}}));
  // The gem at 10.5, 6.5 falls into tile (10, 6), index 10 + 6 * 12 = 82.
  EXPECT_EQ(map()->getPathLayer("gem2")->back.getExits(), indexes({{10, 6}}));
  // The definition declares a third gem layer, but this map has two gems, so that layer gets no
  // entries.
  EXPECT_FALSE(map()->getPathLayer("gem3")->back.hasEntries());
  // The shared layer collects the tiles of both gems, while the numbered layers hold one each.
  EXPECT_EQ(map()->getPathLayer("gems")->front.getExits(), indexes({{3, 2}, {10, 6}}));
  // This layer runs the other way: the entrances are its exits.
  EXPECT_EQ(map()->getPathLayer("reverse")->front.getExits(), indexes({{5, 0}, {6, 0}}));
  // A numbered layer has its entries and exits after loading, but its marks are made by this call.
  ASSERT_TRUE(map()->markUpPathLayer("gem2"));
  EXPECT_EQ(map()->getPathLayer("gem2")->front.getTileMark(10, 5), 2);

  // The building took its option and its parameter.
  const auto building = map()->getObjectsInTile(2, 6).at(0);
  EXPECT_TRUE(building->hasOption("ruin"));
  EXPECT_EQ(building->getParameter("seed")->get_value(), 77);
  EXPECT_EQ(map()->getTile(2, 6)->basisType->id, "rock");
}

TEST_F(MapWorldTest, WallsGoBelowUplandEdgesOnly) {
  ASSERT_EQ(load(fixtureText(MAP_FILE)), "no error") << MAP_FILE;
  const auto wall = world->ref_mapDef->getTileTypeById("wall");
  std::set<std::pair<int, int>> walls;
  // Scans the whole 12 by 8 grid, so a wall in an unexpected place fails the comparison as well.
  for (int col = 0; col < 12; ++col) {
    for (int row = 0; row < 8; ++row) {
      if (map()->getTile(col, row)->hasType(wall.get())) walls.insert({col, row});
    }
  }
  // Below the grass of row 0 (the forest lies over grass) and below the snow;
  // the cave's rock lies in the last row, the water is low ground.
  const std::set<std::pair<int, int>> expected = {{0, 1}, {1, 1},  {2, 1},  {3, 1}, {8, 1},
                                                  {9, 1}, {10, 1}, {11, 1}, {1, 7}, {2, 7}};
  EXPECT_EQ(walls, expected);
}

TEST_F(MapWorldTest, WallsFollowTheColumnsFromTopToBottom) {
  // Columns read downwards: grass grass road road; road grass road road;
  // road road road grass.
  const std::string text =
      R"(<map><description id="walls"/><size cols="3" rows="4"/><defaultTile tileTypeId="road"/>
    <tiles><tile tileTypeId="grass" col="0" row="0"/><tile tileTypeId="grass" col="0" row="1"/>
      <tile tileTypeId="grass" col="1" row="1"/><tile tileTypeId="grass" col="2" row="3"/></tiles>
    <objects/><gems/><entrances/></map>)";
  ASSERT_EQ(load(text), "no error");
  const auto wall = world->ref_mapDef->getTileTypeById("wall");
  std::vector<std::pair<int, int>> walls;
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 4; ++row) {
      if (map()->getTile(col, row)->hasType(wall.get())) walls.push_back({col, row});
    }
  }
  // In column 0 the tile under the first grass is grass again, so the wall comes only at row 2.
  // Column 1 has its edge below row 1. The grass of column 2 is in the last row and has no tile
  // below it to become a wall.
  EXPECT_EQ(walls, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
}

TEST_F(MapWorldTest, EntrancesReachGemLayersListedAfterThem) {
  // The entrances come first in the file; they are read after every gem.
  const std::string text = R"(<map><description id="order"/><setting id="winter"/><size cols="4" rows="1"/>
    <defaultTile tileTypeId="road"/><tiles/><objects/>
    <entrances><entrance col="0" row="0"/></entrances>
    <gems><gem x="3.7" y="0.2"/><gem x="2" y="0"/></gems></map>)";
  ASSERT_EQ(load(text), "no error");
  EXPECT_EQ(map()->settingId, "winter");
  // The second gem comes after the entrance in the text, yet its layer has the entrance at index
  // 0.
  EXPECT_TRUE(map()->getPathLayer("gem2")->back.getEntries() == std::vector<int>{0});
  // The gem's x of 3.7 is truncated, not rounded, which gives column 3; rounding would leave the
  // 4-column grid.
  EXPECT_EQ(map()->getPathLayer("gem1")->back.getExits(), std::vector<int>{3});
  EXPECT_EQ(map()->getGemInTile(3, 0)->number, 1);
}

TEST_F(MapWorldTest, BadMapsFailWithAClearError) {
  const std::string fixture = fixtureText(MAP_FILE);
  // Each case replaces one piece of the good map and names the whole message expected. Several sit
  // right at a limit: 0 and 1025 around the sizes 1 to 1024, column 12 and row 8 just past the 12
  // by 8 grid, and a fourth gem where the third is the last with a layer.
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {R"(<defaultTile tileTypeId="road"/>)", R"(<defaultTile tileTypeId="wall"/>)",
       "Veltmark TDEngine ERROR: Tile type wallis additional and can't be used as default tile type for a "
       "map"},
      {R"(<defaultTile tileTypeId="road"/>)", R"(<defaultTile tileTypeId="lava"/>)",
       "Map fixture: defaultTile names tile type lava, which the map definition does not hold"},
      {R"(<defaultTile tileTypeId="road"/>)", "", "map is missing element defaultTile"},
      {R"(<description id="fixture"/>)", "<description/>", "description is missing attribute id"},
      {R"(tileTypeId="snow" col="2" row="6")", R"(tileTypeId="ice" col="2" row="6")",
       "Map fixture: tile names tile type ice, which the map definition does not hold"},
      {R"(tileTypeId="snow" col="2" row="6")", R"(tileTypeId="snow" col="12" row="6")",
       "Map fixture: tile at (12, 6) lies outside the grid"},
      {R"(objectId="cave")", R"(objectId="castle")",
       "Map fixture: object names objectId castle, which the map definition does not hold"},
      {R"(objectId="cave" col="5" row="6")", R"(objectId="cave" col="5" row="-1")",
       "Map fixture: object at (5, -1) lies outside the grid"},
      {R"(<option optionId="ruin"/>)", R"(<option optionId="palace"/>)",
       "Map object definition building has no optional pattern palace"},
      {R"(<size cols="12" rows="8"/>)", R"(<size cols="12" rows="0"/>)",
       "Map fixture: size 12 x 0 is not between 1 and 1024 tiles a side"},
      {R"(<size cols="12" rows="8"/>)", R"(<size cols="1025" rows="8"/>)",
       "Map fixture: size 1025 x 8 is not between 1 and 1024 tiles a side"},
      {R"(<gem x="10.5" y="6.5"/>)", R"(<gem x="10.5" y="6.5"/><gem x="1" y="1"/><gem x="2" y="2"/>)",
       "Map fixture: gem 4 needs the path layer gem4, which the map definition does not declare"},
      {R"(<gem x="10.5" y="6.5"/>)", R"(<gem x="12.5" y="6.5"/>)", "Tile is out of the map(Tile 12, 6)"},
      {R"(<gem x="10.5" y="6.5"/>)", R"(<gem y="6.5"/>)", "gem is missing attribute x"},
      {R"(<entrance col="6" row="0"/>)", R"(<entrance col="6" row="8"/>)", "Tile is out of the map"},
      // An entrance on the water: the marking's error passes through.
      {R"(<entrance col="6" row="0"/>)", R"(<entrance col="0" row="3"/>)",
       "Entries on impassible tiles are not allowed! (Tile 0, 3)"},
  };
  for (const auto& c : cases) {
    // Each variant gets its own world, so nothing from a load that stopped halfway reaches the
    // next case.
    world->dispose();
    world = core::create<MapWorld>(testing::fixtureDefinition());
    EXPECT_EQ(load(replaced(fixture, c.from, c.to)), c.message) << "variant of " << MAP_FILE << ": " << c.to;
  }
}

TEST_F(MapWorldTest, AnUplandEdgeNeedsAWallType) {
  world->dispose();
  // The definition is fixed at construction, so the world from SetUp has to be replaced. Only the
  // id changes: the type still exists as fence, but the lookup of wall finds nothing.
  world = core::create<MapWorld>(testing::definitionFromText(
      replaced(fixtureText("MapDefinition.xml"), R"(id="wall")", R"(id="fence")")));
  EXPECT_EQ(load(fixtureText(MAP_FILE)),
            "Map fixture has an upland edge, but the map definition has no tile type wall");
}

TEST_F(MapWorldTest, StepsAndDisposesItsMap) {
  ASSERT_EQ(load(fixtureText(MAP_FILE)), "no error");
  // Both periods are set to zero before the step, and the full 0.5 must then arrive in the map's
  // lifetime.
  world->processPeriod = 0;
  map()->processPeriod = 0;
  world->process(0.5);
  EXPECT_DOUBLE_EQ(map()->get_lifetime(), 0.5);
  // A reference of its own keeps the map alive, so its disposed flag can still be read after the
  // world has let go of it.
  const std::shared_ptr<map::TDMap> kept = map();
  world->dispose();
  EXPECT_TRUE(kept->get_disposed());
  EXPECT_EQ(world->get_map(), nullptr);
}

TEST(XmlMapConvertor, WritesNothingBack) {
  auto tdMap = core::create<map::TDMap>(testing::fixtureDefinition());
  // The direction from map to XML answers with null instead of a document.
  EXPECT_EQ(map::XmlMapConvertor().getData(*tdMap), nullptr);
  // No world owns this map, so the test disposes it itself.
  tdMap->dispose();
}

}  // namespace
}  // namespace veltmark::tdengine
