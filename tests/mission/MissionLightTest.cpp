// The night light map of a mission and the holy places around sacred
// stones, on the field "maps/OpsField.xml": a dark free area around
// (10.5, 10.5), a stone in open ground on (20, 4), a stone in the map's
// top-right corner on (30, 0) and the cave on (28, 22).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MissionFixture.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission::test {
namespace light_test {

using veltmark::tdengine::Building;
using veltmark::tdengine::Tower;
using Cell = std::pair<int, int>;
using LightPtr = std::shared_ptr<light::LightSource>;

// Passed to start() as its map file in place of Map_1.xml. The settings, definitions and enemies
// still come from the fixture's usual files.
constexpr const char* FIELD = "maps/OpsField.xml";
// The stones' top-left tiles on the field.
constexpr Cell OPEN_STONE{20, 4};
// The stone covers columns 30 and 31 and rows 0 and 1 of a map 32 columns wide, so much of its
// surroundings falls off the top and right edges.
constexpr Cell CORNER_STONE{30, 0};

// Takes a snapshot of the lit cells by value, so a test can compare it with a later one. It
// dereferences the light map without a check: call it only on a night mission whose light block is
// still alive, because by day get_lightMap() is null.
std::set<Cell> litCells(const Mission& mission) {
  std::set<Cell> cells;
  const auto& lightMap = *mission.get_lightMap();
  for (int c = 0; c < lightMap.bounds.cols; ++c)
    for (int r = 0; r < lightMap.bounds.rows; ++r)
      if (lightMap.get(c, r) == 1) cells.insert({c, r});
  return cells;
}

// The cells of a that are not in b. The cave and the stones have lit cells before a test adds its
// own light, so the new light shows only as "after minus before"; a cell that was already lit
// drops out of the result.
std::set<Cell> minus(const std::set<Cell>& a, const std::set<Cell>& b) {
  std::set<Cell> result;
  for (const Cell& cell : a)
    if (b.count(cell) == 0) result.insert(cell);
  return result;
}

// Fills the fields as given, with no range check, which lets a test pass in NaN. The light belongs
// to no actor until one is named in addLightSource.
LightPtr makeLight(double x, double y, double radius) {
  auto light = std::make_shared<light::LightSource>();
  light->xLight = x;
  light->yLight = y;
  light->radiusLight = radius;
  return light;
}

// Every light signal of the mission, in order: ('+' or '-', the light).
struct LightLog {
  // The closures capture this, so a log must stay where it was built: a copy's slots would still
  // write into the first object's events. The tests build it after start(), so the lights of the
  // cave and the stones are not among the events.
  explicit LightLog(Mission& mission) {
    added = veltmark::signal::VltSlot<LightPtr>::closure([this](const LightPtr& l) {
      events.push_back({'+', l});
    });
    removed = veltmark::signal::VltSlot<LightPtr>::closure([this](const LightPtr& l) {
      events.push_back({'-', l});
    });
    mission.signalLightSourceAdded.addSlot(added);
    mission.signalLightSourceRemoved.addSlot(removed);
  }
  veltmark::signal::VltSlot<LightPtr> added;
  veltmark::signal::VltSlot<LightPtr> removed;
  std::vector<std::pair<char, LightPtr>> events;
};

// A tower of the mission's database, not on the map, standing at (x, y).
std::shared_ptr<Tower> looseTower(Mission& mission, const std::string& subName, double x, double y) {
  // The cast gives null both when no actor was made and when the actor is not a tower, so one
  // check covers both cases.
  auto tower = std::dynamic_pointer_cast<Tower>(mission.createActor("tower", subName));
  if (!tower) throw std::runtime_error("no tower " + subName);
  // addLight and addTowerLights take no coordinates; the light is expected at the actor's own
  // position, so this must come before them.
  tower->setPosition(x, y, 0);
  return tower;
}

// Finds the building by the top-left tile of its map object; asking for another tile of the same
// building finds nothing. It throws rather than return null, so callers can dereference the result
// directly.
std::shared_ptr<Building> stoneAt(const Mission& mission, Cell cell) {
  for (const auto& object : mission.get_map()->objects) {
    if (object->col != cell.first || object->row != cell.second) continue;
    // An object on the right tile whose actor is missing or not a building does not end the
    // search, since several objects may share a tile.
    if (auto building = std::dynamic_pointer_cast<Building>(mission.getActorByMapObject(object.get())))
      return building;
  }
  throw std::runtime_error("no stone on the field");
}

// Returns a vector and not a set, so a tile that was made holy twice is counted twice and the size
// checks notice it.
std::vector<Cell> holyCells(const Mission& mission) {
  std::vector<Cell> cells;
  for (const auto& object : mission.get_map()->objects)
    if (object->def->id == "holyPlace") cells.push_back({object->col, object->row});
  return cells;
}

// The holy cells within the 8 x 8 square around a stone's 2 x 2 centre.
std::vector<Cell> holyCellsAround(const Mission& mission, Cell stone) {
  // For the stone on (20, 4) the square spans columns 17 to 24 and rows 1 to 8; for the one on
  // (30, 0) it starts at column 27. The two squares do not overlap, so no tile is counted for both
  // stones.
  std::vector<Cell> cells;
  for (const Cell& cell : holyCells(mission))
    if (cell.first >= stone.first - 3 && cell.first <= stone.first + 4 && cell.second >= stone.second - 3 &&
        cell.second <= stone.second + 4)
      cells.push_back(cell);
  return cells;
}

// ---- Light map --------------------------------------------------------------------

TEST(MissionLight, DayMissionKeepsNoLightMapAndAllowsEveryPlace) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, FIELD);
  LightLog log(mission);
  std::shared_ptr<Tower> tower = looseTower(mission, "orcTower", 10.5, 10.5);

  // Each way of adding or removing a light is tried once. By day none of them may store a light or
  // send a signal.
  mission.addLightSource(makeLight(10.5, 10.5, 2), nullptr);
  mission.addLight(*tower, 3);
  mission.addTowerLights(*tower);
  mission.addBuildingLights(*stoneAt(mission, OPEN_STONE));
  mission.removeLightSource(tower.get());

  EXPECT_FALSE(mission.isNightMode());
  EXPECT_EQ(mission.get_lightMap(), nullptr);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(mission.getActorLightSource(tower.get()), nullptr);
  EXPECT_TRUE(mission.checkLightPlace(10, 10, 2, 2));
  // This place is off the map, yet it is allowed: by day there is no light map to refuse it.
  EXPECT_TRUE(mission.checkLightPlace(-5, 40, 1, 1));
  tower->dispose();
}

TEST(MissionLight, NightMapLightsTheCaveAndTheStonesAtStart) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, FIELD);
  ASSERT_NE(mission.get_lightMap(), nullptr);
  EXPECT_EQ(mission.get_lightMap()->bounds.cols, 32);
  EXPECT_EQ(mission.get_lightMap()->bounds.rows, 24);

  const std::set<Cell> lit = litCells(mission);
  // The cave's light, radius 12 around (29, 23).
  EXPECT_EQ(lit.count({29, 12}), 1u);
  // Row 12 is 11 rows above the cave's centre row 23 and is lit; row 10 is 13 above it, beyond the
  // radius of 12. Column 17 below is 29 - 12, the farthest column the light reaches on the left.
  EXPECT_EQ(lit.count({29, 10}), 0u);
  EXPECT_EQ(lit.count({17, 22}), 1u);
  // Each intact stone carries its own light of radius 2 around its centre.
  EXPECT_EQ(lit.count({20, 3}), 1u);
  // The stone on (20, 4) has its centre at (21, 5), so the lit cell (20, 3) above lies in the top
  // row of its light, 5 - 2 = 3.
  EXPECT_NE(mission.getActorLightSource(stoneAt(mission, OPEN_STONE).get()), nullptr);
  EXPECT_DOUBLE_EQ(mission.getActorLightSource(stoneAt(mission, CORNER_STONE).get())->radiusLight, 2);
  // The free area stays dark.
  EXPECT_EQ(lit.count({10, 10}), 0u);
  EXPECT_FALSE(mission.checkLightPlace(10, 10, 1, 1));
}

// The disc reaches from floor(x - r): the low column and row are lit too.
TEST(MissionLight, RadiusTwoAtTheMiddleOfATileLightsTwentyOneCells) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, FIELD);
  LightLog log(mission);
  const std::set<Cell> before = litCells(mission);
  const LightPtr light = makeLight(10.5, 10.5, 2);

  mission.addLightSource(light, nullptr);

  // Columns and rows run from floor(10.5 - 2) = 8 to floor(10.5 + 2) = 12, a square of 25 cells;
  // without its four corners 21 remain.
  std::set<Cell> expected;
  for (int c = 8; c <= 12; ++c)
    for (int r = 8; r <= 12; ++r)
      if (!((c == 8 || c == 12) && (r == 8 || r == 12))) expected.insert({c, r});
  ASSERT_EQ(expected.size(), 21u);
  // The difference can equal the whole disc only because no cell of it was lit before.
  EXPECT_EQ(minus(litCells(mission), before), expected);
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], std::make_pair('+', light));
  EXPECT_TRUE(mission.checkLightPlace(9, 9, 3, 3));
  EXPECT_TRUE(mission.checkLightPlace(8, 10, 1, 1));
  // Of these four cells only the corner (8, 8) is dark, and one dark cell is enough to refuse the
  // place.
  EXPECT_FALSE(mission.checkLightPlace(8, 8, 2, 2));
}

TEST(MissionLight, LightsAreClampedToTheMapAndPlacesOffTheMapAreDark) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, FIELD);
  // This light reaches past the left edge and past the last row, 23, so both ranges have to be cut
  // to the map.
  mission.addLightSource(makeLight(0.5, 23.5, 3), nullptr);
  // NaN fails every ordered comparison and has no valid integer value, so it gives no usable
  // column. The checks below run after this call and also show that the map is still usable.
  mission.addLightSource(makeLight(std::nan(""), 5, 3), nullptr);

  EXPECT_EQ(mission.get_lightMap()->get(0, 23), 1);
  EXPECT_EQ(mission.get_lightMap()->get(3, 23), 1);
  EXPECT_TRUE(mission.checkLightPlace(0, 22, 2, 2));
  EXPECT_FALSE(mission.checkLightPlace(-1, 22, 2, 2));
  // The place takes rows 23 and 24, and row 24 is already off the map.
  EXPECT_FALSE(mission.checkLightPlace(0, 23, 1, 2));
}

// A grown light is announced again as the same object; a shrunk one is
// taken away first; lit cells are never cleared; a disposed actor's light
// is taken away.
TEST(MissionLight, ActorLightGrowsShrinksAndLeavesWithTheActor) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, FIELD);
  LightLog log(mission);
  std::shared_ptr<Tower> tower = looseTower(mission, "orcTower", 10.5, 10.5);

  mission.addLight(*tower, 3);
  const LightPtr light = mission.getActorLightSource(tower.get());
  ASSERT_NE(light, nullptr);
  EXPECT_DOUBLE_EQ(light->xLight, 10.5);
  EXPECT_DOUBLE_EQ(light->yLight, 10.5);
  EXPECT_EQ(mission.get_lightMap()->get(13, 10), 1);
  // Column 15 is out of reach at radius 3 but within it at radius 5 (10.5 + 5 = 15.5), so this
  // cell tells the two sizes apart in the steps below.
  EXPECT_EQ(mission.get_lightMap()->get(15, 10), 0);

  mission.addLight(*tower, 3);  // the same radius changes nothing
  mission.addLight(*tower, 5);
  EXPECT_EQ(mission.get_lightMap()->get(15, 10), 1);
  mission.addLight(*tower, 3);
  EXPECT_DOUBLE_EQ(light->radiusLight, 3);
  EXPECT_EQ(mission.get_lightMap()->get(15, 10), 1);
  EXPECT_EQ(mission.getActorLightSource(tower.get()), light);

  tower->dispose();
  // The test's shared pointer keeps the disposed tower in memory, so its address is still a valid
  // key to ask with.
  EXPECT_EQ(mission.getActorLightSource(tower.get()), nullptr);
  // In order: '+' for radius 3, nothing for the repeated 3, '+' for the growth to 5, '-' and '+'
  // for the shrink back to 3, and '-' when the tower is disposed.
  const std::vector<std::pair<char, LightPtr>> expected{
      {'+', light}, {'+', light}, {'-', light}, {'+', light}, {'-', light}};
  EXPECT_EQ(log.events, expected);

  // A light of an actor that has none, or a second removal, is ignored.
  mission.removeLightSource(tower.get());
  EXPECT_EQ(log.events.size(), expected.size());
}

// "lightRadius" is the radius; 0 means the gun range; a negative value half
// the larger side of the map object, or itself when the type has none; an
// actor without the parameter gets no light.
TEST(MissionLight, TowerLightRadiusFollowsItsParameter) {
  enum class Expect { VALUE, GUN_RANGE, NO_LIGHT };
  struct Case {
    const char* subName;
    std::optional<double> lightRadius;  // replaces the data's value when set
    Expect kind;
    double value;
    bool unlistedMapObject = false;  // the tower's kind has no map object
  };
  // The orcTower with -3 expects 0.5, half of a larger side of 1: only the sign of the parameter
  // matters there. With no map object to measure, -1 stays -1.
  const std::vector<Case> cases{
      {"orcTower", std::nullopt, Expect::VALUE, 2.5},    {"undeadTower", std::nullopt, Expect::GUN_RANGE, 0},
      {"demonTower", std::nullopt, Expect::VALUE, 1},    {"orcTower", -3, Expect::VALUE, 0.5},
      {"plainTower", std::nullopt, Expect::NO_LIGHT, 0}, {"orcTower", -1, Expect::VALUE, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subName) + " " + (c.lightRadius ? std::to_string(*c.lightRadius) : "data") +
                 (c.unlistedMapObject ? " unlisted" : ""));
    // Each case gets its own mission, because the override below edits the type definition in that
    // mission's database and lit cells would carry over.
    MissionFixture fixture;
    Mission& mission = fixture.start("night", {}, FIELD);
    auto typeDef = mission.get_dataBase()->getActorTypeDef("tower", c.subName);
    ASSERT_NE(typeDef, nullptr);
    if (c.lightRadius) {
      // The old definition goes out before one of the same name goes in, and both happen before
      // the tower is created from this type.
      typeDef->removeParameterDef("lightRadius");
      typeDef->addParameterDef(std::make_shared<veltmark::core::parameter::ParameterDef>(
          "lightRadius", -100, 100, *c.lightRadius));
    }
    std::shared_ptr<Tower> tower = looseTower(mission, c.subName, 10.5, 10.5);
    if (c.unlistedMapObject) tower->get_def()->originalSubName = "unlistedTower";
    const std::set<Cell> before = litCells(mission);

    mission.addTowerLights(*tower);

    const LightPtr light = mission.getActorLightSource(tower.get());
    if (c.kind == Expect::NO_LIGHT) {
      EXPECT_EQ(light, nullptr);
    } else {
      ASSERT_NE(light, nullptr);
      const double expected = c.kind == Expect::GUN_RANGE ? tower->get_range() : c.value;
      EXPECT_DOUBLE_EQ(light->radiusLight, expected);
      // A negative radius still gives the actor a light source, but that light must not light a
      // single cell. A radius of 0.5, by contrast, still lights the tower's own tile.
      if (expected < 0) {
        EXPECT_EQ(litCells(mission), before);
      } else {
        EXPECT_EQ(mission.get_lightMap()->get(10, 10), 1);
      }
    }
    if (c.kind == Expect::GUN_RANGE) {
      // With a range of 0 the case could not tell the gun range from the plain parameter value 0.
      EXPECT_GT(tower->get_range(), 0);
    }
    tower->dispose();
  }
}

TEST(MissionLight, DisposedLightBlockDropsMapLightsAndSignals) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, FIELD);
  std::shared_ptr<Tower> tower = looseTower(mission, "orcTower", 10.5, 10.5);
  // Gives the block an actor's light to drop, so that the null answer after disposal means
  // something.
  mission.addLight(*tower, 2);

  mission.disposeLightBlock();

  EXPECT_EQ(mission.get_lightMap(), nullptr);
  EXPECT_TRUE(mission.signalLightSourceAdded.isDisposed());
  EXPECT_TRUE(mission.signalLightSourceRemoved.isDisposed());
  EXPECT_EQ(mission.getActorLightSource(tower.get()), nullptr);
  // After disposal a new light must be ignored, and the tower's own disposal must cope with a
  // light block that is already gone.
  mission.addLight(*tower, 4);
  tower->dispose();
  EXPECT_EQ(mission.getActorLightSource(tower.get()), nullptr);
}

// ---- Holy places ---------------------------------------------------------------------

TEST(MissionHolyPlaces, StoneInOpenGroundGetsFortyEightTilesAndOneAtTheCornerFewer) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, FIELD);

  const std::vector<Cell> open = holyCellsAround(mission, OPEN_STONE);
  // Each quadrant has offsets 0 to 3 both ways, 16 tiles, and loses (2, 3), (3, 2) and (3, 3),
  // whose distances 3.61 and 4.24 round to 4. That leaves 4 x 13 = 52, less the 4 tiles under the
  // stone: 48.
  EXPECT_EQ(open.size(), 48u);
  // Only the 18 that fall on the map around the corner stone.
  EXPECT_EQ(holyCellsAround(mission, CORNER_STONE).size(), 18u);
  // 48 + 18 = 66, so no holy tile lies outside the two squares.
  EXPECT_EQ(holyCells(mission).size(), 66u);

  const std::set<Cell> unique(open.begin(), open.end());
  EXPECT_EQ(unique.size(), open.size());
  // The centre lines lie between the stone's two columns and its two rows, here at 21 and 5. Tiles
  // 20 and 21 both get offset 0, and tiles 17 and 24 both get 3, so the two sides mirror each
  // other.
  const double cx = OPEN_STONE.first + 1;
  const double cy = OPEN_STONE.second + 1;
  for (const Cell& cell : open) {
    const bool centre = (cell.first == 20 || cell.first == 21) && (cell.second == 4 || cell.second == 5);
    EXPECT_FALSE(centre) << cell.first << "," << cell.second;
    // Each quadrant's offsets i, j from the centre lines keep round(|(i, j)|) < 4.
    const int i = cell.first < cx ? static_cast<int>(cx - 1 - cell.first) : static_cast<int>(cell.first - cx);
    const int j =
        cell.second < cy ? static_cast<int>(cy - 1 - cell.second) : static_cast<int>(cell.second - cy);
    EXPECT_LT(std::floor(std::sqrt(i * i + j * j) + 0.5), 4) << cell.first << "," << cell.second;
  }
  EXPECT_EQ(unique.count({17, 4}), 1u);
  EXPECT_EQ(unique.count({24, 5}), 1u);
  // Tile (17, 1) has offsets (3, 3), which round to 4; the two tiles above have (3, 0), exactly 3.
  EXPECT_EQ(unique.count({17, 1}), 0u);
}

TEST(MissionHolyPlaces, TilesAlreadyHolyAreNotDoubled) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, FIELD);
  const std::size_t before = holyCells(mission).size();

  // Both stones got their tiles at the start, so each of the two calls meets only tiles that are
  // already holy or not allowed.
  mission.createHolyPlacesByBuilding(*stoneAt(mission, OPEN_STONE));
  mission.createHolyPlaces(*stoneAt(mission, CORNER_STONE));

  EXPECT_EQ(holyCells(mission).size(), before);
}

TEST(MissionHolyPlaces, UpdateLeavesOnlyTheIntactStonesNotExcluded) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, FIELD);
  int updates = 0;
  auto counter = veltmark::signal::VltSlot<>::closure([&updates] { ++updates; });
  mission.signalUpdateHolyPlace.addSlot(counter);

  mission.updateHolyPlaces(stoneAt(mission, CORNER_STONE).get());
  // The excluded corner stone loses its 18 tiles and the open one keeps its 48.
  EXPECT_EQ(holyCells(mission).size(), 48u);
  EXPECT_TRUE(holyCellsAround(mission, CORNER_STONE).empty());
  EXPECT_EQ(updates, 1);

  mission.resetHolyPlaces();
  EXPECT_TRUE(holyCells(mission).empty());
  // Null excludes no stone, so the full 66 come back. The count then goes from 1 to 2, which shows
  // that resetHolyPlaces sent no update signal of its own.
  mission.updateHolyPlaces(nullptr);
  EXPECT_EQ(holyCells(mission).size(), 66u);
  EXPECT_EQ(updates, 2);
}

TEST(MissionHolyPlaces, SeizingOneOfTwoStonesKeepsTheOthersHolyPlaces) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, FIELD);
  int updates = 0;
  auto counter = veltmark::signal::VltSlot<>::closure([&updates] { ++updates; });
  mission.signalUpdateHolyPlace.addSlot(counter);
  LightLog log(mission);
  fixture.wallet->addSkulls(3);
  std::shared_ptr<Building> corner = stoneAt(mission, CORNER_STONE);
  // Fetched before the seizure, so that the check at the end can show the light object survives
  // the building's change of type.
  const LightPtr light = mission.getActorLightSource(corner.get());

  ASSERT_TRUE(mission.seizeBuilding(corner.get()));
  // The new type may appear only some ticks after seizeBuilding returns. The loop stops as soon as
  // it does and gives up after 10 ticks, a third of a second; the assertion after it reports a
  // stone that never changed.
  for (int tick = 0; tick < 10 && corner->get_def()->subName != "sacredStoneBuilding2"; ++tick)
    fixture.step();

  ASSERT_EQ(corner->get_def()->subName, "sacredStoneBuilding2");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(holyCellsAround(mission, OPEN_STONE).size(), 48u);
  // A captured stone no longer counts as intact, so its tiles go while those of the other stone
  // stay.
  EXPECT_TRUE(holyCellsAround(mission, CORNER_STONE).empty());
  EXPECT_EQ(mission.get_missionStats()->sacredStonesCaptured, 1);
  // The captured stone's light grows from 2 to 5: announced again as the same light.
  EXPECT_EQ(mission.getActorLightSource(corner.get()), light);
  EXPECT_DOUBLE_EQ(light->radiusLight, 5);
  EXPECT_EQ(log.events, (std::vector<std::pair<char, LightPtr>>{{'+', light}}));
}

}  // namespace light_test
}  // namespace mission::test
