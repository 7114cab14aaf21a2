/*
 * A small map is built by hand and asked where objects may stand, what they leave on tiles and
 * layers, and how gems and attractors become goals of path layers. Changes go to a layer's back,
 * and marking carries them to its front, the field that isEntrance, isExit and the distance texts
 * answer from. In those texts an exit counts 1, a further step adds 1, and 0 means that no exit is
 * reached. The gem tests also log the map's signals in one list, so the order of announcements is
 * checked along with their number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Trace.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/MapFixture.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace veltmark::tdengine::map {
namespace {

using testing::definitionFromText;
using testing::errorOf;
using tilemap::TilePoint;

// Types "a" and "b" (basic, building allowed), "mark" (additional, allowed)
// and "no" (additional, forbidden); objects that each test one rule.
const char* const PLACEMENT_DEFINITION = R"(<d>
  <pathLayers><l id="base"/><l id="gems"/><l id="gemsFlying"/><l id="gemsObstacle"/><l id="gemAttractors"/></pathLayers>
  <tileTypes>
    <basic><tileType id="a" buildingAllowed="1"/><tileType id="b" buildingAllowed="1"/></basic>
    <additional><tileType id="mark" buildingAllowed="1"/><tileType id="no" buildingAllowed="0"/>
      <tileType id="water" buildingAllowed="0"><impassable pashtLayerId="gems"/>
        <impassable pashtLayerId="gemAttractors"/></tileType></additional>
  </tileTypes>
  <objects>
    <object id="plain" width="2" height="2"><options/>
      <basePattern><tiles><tile col="0" row="0" tileTypeId="mark"/></tiles></basePattern></object>
    <object id="byPattern" width="2" height="2"><options><checkByPattern/></options>
      <basePattern><tiles><tile col="0" row="0" tileTypeId="mark"/></tiles></basePattern></object>
    <object id="building" width="1" height="1"><options><checkBuildingAllowed/></options><basePattern/></object>
    <object id="nowhere" width="1" height="1"><options><eligibleTiles/></options><basePattern/></object>
    <object id="onA" width="1" height="1"><options><eligibleTiles><tileType id="a"/></eligibleTiles></options>
      <basePattern/></object>
    <object id="flat" width="2" height="1"><options><checkFlat/></options><basePattern/></object>
    <object id="objectsFlat" width="2" height="1"><options><checkObjectsFlat/></options><basePattern/></object>
    <object id="passable" width="1" height="1"><options><checkPassable/></options><basePattern/></object>
    <object id="cover" width="2" height="1"><options/>
      <basePattern><tiles><tile col="0" row="0" tileTypeId="mark"/><tile col="1" row="0" tileTypeId="mark"/></tiles>
      </basePattern></object>
    <object id="holed" width="3" height="1"><options/>
      <basePattern><tiles><tile col="0" row="0" tileTypeId="mark"/><tile col="2" row="0" tileTypeId="mark"/></tiles>
        <markers><entrance col="0" row="0" pathLayerId="base"/><exit col="2" row="0" pathLayerId="base"/></markers>
      </basePattern></object>
    <object id="bad" width="1" height="1"><options/>
      <basePattern><tiles><tile col="0" row="0" tileTypeId="lava"/></tiles></basePattern></object>
  </objects></d>)";

class TDMapTest : public ::testing::Test {
 protected:
  // 4 x 3: row 0 "a a a b", row 1 "a a a a", row 2 "a(no) a - -" (the last
  // two without any type); a cover object over (0, 1) and (1, 1).
  void SetUp() override {
    // The order matters: init makes the grid that getTile needs, the types follow, and the cover
    // object comes last, on tiles that already have their basis.
    map = core::create<TDMap>(definitionFromText(PLACEMENT_DEFINITION));
    map->init("placement", "default", 4, 3);
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 3; ++row) {
        // These two tiles stay as init made them. The "building" and "flat" cases at (2, 2) depend
        // on that.
        if (row == 2 && col >= 2) continue;
        map->getTile(col, row)->setType(type(col == 3 && row == 0 ? "b" : "a"));
      }
    }
    map->getTile(0, 2)->setType(type("no"));
    cover = place("cover", 0, 1);
    ASSERT_EQ(map->objects.size(), 1u);
  }
  void TearDown() override { map->dispose(); }

  std::shared_ptr<const MapTileType> type(const std::string& id) const {
    return map->mapDefinition->getTileTypeById(id);
  }
  // Creates an object with a position but doesn't add it, so a placement can be asked about
  // without changing the map.
  std::shared_ptr<MapObject> object(const std::string& id, int col, int row) const {
    auto created = core::create<MapObject>(map->mapDefinition->getObjectDefById(id));
    created->col = col;
    created->row = row;
    return created;
  }
  // Adds without asking objectCanBePlaced first. An error from addObject passes through to the
  // caller.
  std::shared_ptr<MapObject> place(const std::string& id, int col, int row) {
    std::shared_ptr<MapObject> placed = object(id, col, row);
    map->addObject(placed);
    return placed;
  }

  std::shared_ptr<TDMap> map;
  std::shared_ptr<MapObject> cover;
};

// An object may lie on top of another unless an option forbids it: "objectsFlat" at (0, 1) rests
// wholly on the cover object. The footprint test is also an option's matter: "plain" at (3, 0)
// needs column 4 of a map 4 wide and fails, while "byPattern" looks only at its single tile in
// column 3.
TEST_F(TDMapTest, PlacementFollowsTheDefinitionsRules) {
  const struct {
    const char* id;
    int col, row;
    bool placeable;
  } cases[] = {
      {"plain", 3, 0, false},                                   // footprint beyond the grid
      {"byPattern", 3, 0, true},                                // only the one pattern cell is tested
      {"byPattern", -1, 0, false},                              // ... and it lies off the map
      {"plain", 2, 0, true},                                    // every cell tested, all inside and eligible
      {"building", 0, 2, false},                                // an extra type forbids building
      {"building", 1, 2, true},     {"building", 2, 2, false},  // a tile that never got a type allows nothing
      {"nowhere", 1, 1, false},                                 // an empty eligible list matches no tile
      {"onA", 3, 0, false},         {"onA", 0, 0, true},
      {"flat", 2, 0, false},         // basis a beside basis b
      {"flat", 2, 2, true},          // two tiles without a basis
      {"objectsFlat", 0, 1, true},   // both under the same first object
      {"objectsFlat", 1, 1, false},  // one covered, one free
      {"objectsFlat", 2, 1, true},   // both free
      {"passable", 2, 2, true},      // checkPassable is not a placement rule
  };
  // Nothing is added to the map in this loop, so no case influences the next and the order of the
  // table is free.
  for (const auto& c : cases)
    EXPECT_EQ(map->objectCanBePlaced(*object(c.id, c.col, c.row)), c.placeable)
        << c.id << " at " << c.col << ", " << c.row;
  // The tile tested is the one given by the last two arguments, not the object's own position: the
  // same object at (0, 0) passes for (1, 1) and fails for column 4, the first one beyond the grid.
  EXPECT_TRUE(map->checkEligibleTileTypes(*object("onA", 0, 0), 1, 1));
  EXPECT_FALSE(map->checkEligibleTileTypes(*object("onA", 0, 0), 4, 1)) << "off the map";
}

TEST_F(TDMapTest, ObjectsLayTheirPatternAndMarkersAndTakeThemOff) {
  // The three cells land on columns 1 to 3 of row 0, the middle one void. Marker positions shift
  // in the same way: the entrance at column 0 goes to map column 1, the exit at column 2 to map
  // column 3.
  const std::shared_ptr<MapObject> holed = place("holed", 1, 0);
  ASSERT_EQ(map->objects.size(), 2u);
  EXPECT_TRUE(map->getTile(1, 0)->hasType(type("mark").get()));
  EXPECT_FALSE(map->getTile(2, 0)->hasType(type("mark").get()));
  EXPECT_EQ(map->getObjectsInTile(2, 0).size(), 0u) << "a void cell is not covered";
  EXPECT_EQ(map->getObjectsInTile(3, 0), (std::vector<std::shared_ptr<MapObject>>{holed}));
  EXPECT_EQ(map->getObjectsInTile(1, 1), (std::vector<std::shared_ptr<MapObject>>{cover}));
  // Markers land in the working layer and reach walkers with the marking.
  EXPECT_FALSE(map->isEntrance("base", 1, 0));
  ASSERT_TRUE(map->markUpPathLayer("base"));
  EXPECT_TRUE(map->isEntrance("base", 1, 0));
  EXPECT_TRUE(map->isExit("base", 3, 0));

  std::vector<std::shared_ptr<MapObject>> removed;
  map->signalMapObjectRemoved.addSlot(signal::VltSlot<std::shared_ptr<MapObject>>::closure(
      [&](const std::shared_ptr<MapObject>& o) { removed.push_back(o); }));
  map->removeObject(holed);
  // The repeated call must neither fail nor send the signal a second time.
  map->removeObject(holed);
  EXPECT_EQ(removed.size(), 1u) << "an object that is not on the map is not removed again";
  EXPECT_FALSE(map->getTile(1, 0)->hasType(type("mark").get()));
  // No marking is called after the removal, so the test looks at back, where the object's markers
  // were laid.
  EXPECT_TRUE(map->getPathLayer("base")->back.getEntries().empty());
  EXPECT_TRUE(map->getPathLayer("base")->back.getExits().empty());
}

// Types are looked up before the object is listed or a tile is touched. Otherwise a failed
// placement would leave half an object behind.
TEST_F(TDMapTest, AnUnknownPatternTypeFailsBeforeAnythingChanges) {
  EXPECT_EQ(errorOf([&] { place("bad", 1, 1); }),
            "Map placement: object bad lays tile type lava, which the map definition does not hold");
  EXPECT_EQ(map->objects.size(), 1u);
  // The one extra type is the "mark" of the cover object, which lies on this tile.
  EXPECT_EQ(map->getTile(1, 1)->get_extraTypes().size(), 1u);
}

TEST_F(TDMapTest, UndeclaredLayersAddressNoLayer) {
  // The capture has to start before the first "ghost" call, because the single trace line is
  // counted over all of them.
  platform::TraceCapture trace;
  map->addEntrance("base", 0, 0);
  map->addExit("base", 3, 0);
  ASSERT_TRUE(map->markUpPathLayer("base"));
  // "base" is the first declared layer, the one that a lookup falling back to index 0 would hit.
  // Its field is kept as text to compare after the calls below.
  const std::string before = map->getPathLayer("base")->front.toString();

  map->addExit("ghost", 1, 0);
  map->addEntrance("ghost", 9, 9);  // would fail on a real layer
  // The cell is that of the real exit in "base", so a misdirected removal would show in the exit
  // count below.
  map->removeExit("ghost", 3, 0);
  EXPECT_FALSE(map->markUpPathLayer("ghost"));
  EXPECT_FALSE(map->hasExits("ghost"));
  EXPECT_FALSE(map->isExit("ghost", 3, 0));
  EXPECT_TRUE(map->getEntrances("ghost").empty());
  EXPECT_EQ(map->getPathLayer("ghost"), nullptr);
  EXPECT_EQ(map->getPathLayer("base")->front.toString(), before) << "the first layer is untouched";
  EXPECT_EQ(map->getPathLayer("base")->back.getExits().size(), 1u);
  EXPECT_EQ(trace.lines(), 1) << trace.text();
  EXPECT_NE(trace.text().find("ghost"), std::string::npos);
}

TEST_F(TDMapTest, RemovedLayersLeaveTheOtherIdsOnTheirLayers) {
  // "gems" is declared second and "gemAttractors" fifth. If ids were tied to positions, removing
  // "gems" would shift the later layers and this id would find another layer or none. The test
  // compares the layer object itself, not its content.
  const std::shared_ptr<tilemap::TileMapSafeLayer> attractors = map->getPathLayer("gemAttractors");
  map->removePathLayer("gems");
  EXPECT_EQ(map->getPathLayer("gems"), nullptr);
  EXPECT_EQ(map->getPathLayer("gemAttractors"), attractors);
}

// A 5 x 1 strip entered at (0, 0), gems on the right.
class TDMapGemsTest : public TDMapTest {
 protected:
  // Replaces the base SetUp without calling it: the tiles have no types, which leaves them
  // passable, and cover stays null. The inherited TearDown disposes this map too.
  void SetUp() override {
    map = core::create<TDMap>(definitionFromText(PLACEMENT_DEFINITION));
    map->init("strip", "default", 5, 1);
    for (const char* layerId : {"gems", "gemsFlying", "gemsObstacle"}) map->addEntrance(layerId, 0, 0);
    // The slots are added after the entrances and write into one list, with an empty id shown as
    // "null". That makes the order between markings and gem signals visible.
    map->signalMapRemarked.addSlot(signal::VltSlot<std::optional<std::string>>::closure(
        [this](const std::optional<std::string>& id) { remarked.push_back(id.value_or("null")); }));
    map->signalGemAdded.addSlot(signal::VltSlot<std::shared_ptr<GemObject>>::closure(
        [this](const std::shared_ptr<GemObject>&) { remarked.push_back("added"); }));
    map->signalGemRemoved.addSlot(signal::VltSlot<std::shared_ptr<GemObject>>::closure(
        [this](const std::shared_ptr<GemObject>&) { remarked.push_back("removed"); }));
  }

  std::vector<std::string> remarked;
};

TEST_F(TDMapGemsTest, GemsAreExitsOfTheGemLayers) {
  // Both gems floor to tile (4, 0), 4.5 as well as 4.2, so they share one exit.
  const auto first = std::make_shared<GemObject>(4.5, 0.5, 1);
  const auto second = std::make_shared<GemObject>(4.2, 0.9, 2);
  map->addGem(first);
  // The gem is announced last, so a listener to signalGemAdded finds the three fields already
  // marked.
  EXPECT_EQ(remarked, (std::vector<std::string>{"gems", "gemsFlying", "gemsObstacle", "null", "added"}));
  // The exit at column 4 counts 1, and four steps to the left the entrance counts 5.
  EXPECT_EQ(map->getPathLayer("gems")->front.toString(), "5 4 3 2 1\n");
  map->addGem(second, false, false);
  // With several gems on a tile, the one added first is returned. Once it is removed, the second
  // takes its place.
  EXPECT_EQ(map->getGemInTile(4, 0), first);

  // Another gem still lies on the tile: it stays an exit, nothing is re-marked.
  remarked.clear();
  map->removeGem(first);
  EXPECT_EQ(remarked, (std::vector<std::string>{"removed"}));
  EXPECT_TRUE(map->isExit("gems", 4, 0));
  EXPECT_EQ(map->getGemInTile(4, 0), second);

  // The last gem: the fields empty out, announced once with null.
  remarked.clear();
  map->removeGem(second);
  // As with adding, the gem's own signal comes after the fields have changed.
  EXPECT_EQ(remarked, (std::vector<std::string>{"null", "removed"}));
  EXPECT_EQ(map->getPathLayer("gemsFlying")->front.toString(), "0 0 0 0 0\n");
  EXPECT_FALSE(map->hasExits("gemsObstacle"));
  EXPECT_TRUE(map->get_gems().empty());
}

TEST_F(TDMapGemsTest, MovedGemGoesLastAndSilently) {
  const auto moving = std::make_shared<GemObject>(4.5, 0.5, 1);
  const auto staying = std::make_shared<GemObject>(3.5, 0.5, 2);
  map->addGem(moving);
  map->addGem(staying);
  remarked.clear();
  moving->setPosition(1.5, 0.5);
  // The gem must have its new position before this call. The map is told only the tile it left,
  // (4, 0), and takes the new one from the gem.
  map->moveGem(moving, 4, 0);
  EXPECT_EQ(remarked, (std::vector<std::string>{"gems", "gemsFlying", "gemsObstacle", "null"}));
  // The moved gem goes to the end of the list, so code that relies on the order of gems sees it as
  // the newest.
  EXPECT_EQ(map->get_gems(), (std::vector<std::shared_ptr<GemObject>>{staying, moving}));
  EXPECT_EQ(moving->x, 1.5);
  EXPECT_FALSE(map->isExit("gems", 4, 0));
  // The exits are now columns 1 and 3, and every other column is one step from one of them.
  EXPECT_EQ(map->getPathLayer("gems")->front.toString(), "2 1 2 1 2\n");
}

// The signals are written as sign, column and row without a separator, so "+20" is an attractor
// added at column 2, row 0.
TEST_F(TDMapGemsTest, AttractorsAreCountedPerTile) {
  std::vector<std::string> signals;
  map->signalGemAttractorAdded.addSlot(signal::VltSlot<int, int>::closure(
      [&](int c, int r) { signals.push_back("+" + std::to_string(c) + std::to_string(r)); }));
  map->signalGemAttractorRemoved.addSlot(signal::VltSlot<int, int>::closure(
      [&](int c, int r) { signals.push_back("-" + std::to_string(c) + std::to_string(r)); }));
  EXPECT_FALSE(map->hasGemAttractors());
  map->addGemAttractor(2, 0);
  map->addGemAttractor(2, 0);
  // Two were added and one is taken away, so the count is 1 and the exit stays. Dropping the exit
  // at the first removal would leave the remaining attractor without effect.
  map->removeGemAttractor(2, 0);
  EXPECT_TRUE(map->hasGemAttractors());
  EXPECT_TRUE(map->isExit("gemAttractors", 2, 0)) << "one attractor is still there";
  EXPECT_EQ(map->getPathLayer("gemAttractors")->front.toString(), "3 2 1 2 3\n");

  map->removeGemAttractor(2, 0);
  EXPECT_FALSE(map->hasGemAttractors());
  EXPECT_FALSE(map->isExit("gemAttractors", 2, 0)) << "the last removal reaches the accepted field";
  EXPECT_EQ(map->getPathLayer("gemAttractors")->front.toString(), "0 0 0 0 0\n");
  // The count is already zero here. The call does nothing and sends no signal, which is why the
  // list ends with two removals and not three.
  map->removeGemAttractor(2, 0);
  EXPECT_EQ(signals, (std::vector<std::string>{"+20", "+20", "-20", "-20"}));
  EXPECT_TRUE(remarked.empty()) << "attractor markings are not announced";
}

TEST_F(TDMapGemsTest, GemWhereALayerCannotGoIsNoGoalOfThatLayer) {
  // A carrier shot down over water: walkers cannot reach the gem, fliers can.
  map->getTile(2, 0)->setType(type("water"));
  const auto drowned = std::make_shared<GemObject>(2.5, 0.5, 1);
  ASSERT_NO_THROW(map->addGem(drowned));
  EXPECT_FALSE(map->isExit("gems", 2, 0));
  EXPECT_TRUE(map->isExit("gemsFlying", 2, 0));
  EXPECT_EQ(map->getPathLayer("gemsFlying")->front.toString(), "3 2 1 2 3\n");
  ASSERT_NO_THROW(map->addGemAttractor(2, 0));
  // The attractor is counted though its tile is no exit, so hasGemAttractors alone doesn't promise
  // a goal that can be reached.
  EXPECT_TRUE(map->hasGemAttractors());
  EXPECT_FALSE(map->isExit("gemAttractors", 2, 0));

  // Picked up again, and dropped on dry ground: a goal of every gem layer.
  ASSERT_NO_THROW(map->removeGem(drowned));
  map->removeGemAttractor(2, 0);
  EXPECT_FALSE(map->hasGemAttractors());
  // The gem is off the map at this moment, so its position can change without a moveGem call.
  drowned->setPosition(1.5, 0.5);
  map->addGem(drowned);
  EXPECT_TRUE(map->isExit("gems", 1, 0));
  // Column 7 lies outside a strip 5 wide. A blocked tile is passed over quietly, but a position
  // off the grid is an error.
  EXPECT_THROW(map->addGem(std::make_shared<GemObject>(7.5, 0.5, 2)), std::runtime_error)
      << "off the map still fails";
}

// The two lookups differ for the obstacle layers: the reverse of "baseObstacle" keeps the suffix
// and gives "reverseObstacle", while the fear variant drops it and gives "reverse". Reversing
// twice leads back to the start for the obstacle pair and the "gem" pair, but fear from
// "baseObstacle" doesn't. A layer without a counterpart, such as "gem1", gives no value.
TEST(TDMapReverseLayers, AnswerTheirCounterpart) {
  const struct {
    const char* id;
    std::optional<std::string> reverse, fear;
  } cases[] = {
      {"baseObstacle", "reverseObstacle", "reverse"},
      {"reverseObstacle", "baseObstacle", "base"},
      {"gemsFlying", "reverseFlying", "reverseFlying"},
      {"gem", "gemAttractors", "gemAttractors"},
      {"gemAttractors", "gem", "gem"},
      {"gem1", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDMap::getReverseLayer(c.id), c.reverse) << c.id;
    EXPECT_EQ(TDMap::getFearReverseLayer(c.id), c.fear) << c.id;
  }
}

}  // namespace
}  // namespace veltmark::tdengine::map
