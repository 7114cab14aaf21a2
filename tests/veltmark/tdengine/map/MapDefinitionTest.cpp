/*
 * Small XML texts go through the map definition reader, and the tests look at the tile types, path
 * layers and objects that come out, or at the message of a reading that stopped. A second group
 * stacks such types on a MapTile and checks what the tile derives from them: which layers may pass
 * and whether building is allowed. Its types come from a definition read anew in SetUp, while the
 * tile is local to the test, so the order of setType and clearType calls inside one test decides
 * its state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "veltmark/tdengine/MapFixture.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"

namespace veltmark::tdengine::map {
namespace {

using testing::definitionFromText;
using testing::errorOf;

// The flag falls only when the text reads as the integer zero, so "0" and "0x0" forbid building.
// Text that is no integer, such as "true" or the empty string, leaves building allowed instead of
// stopping the reading.
TEST(MapDefinition, BuildingIsForbiddenOnlyByAnIntegerZero) {
  const auto definition = definitionFromText(R"(<d><pathLayers/><tileTypes><basic>
      <tileType id="zero" buildingAllowed="0"/>
      <tileType id="two" buildingAllowed="2"/>
      <tileType id="minus" buildingAllowed="-1"/>
      <tileType id="word" buildingAllowed="true"/>
      <tileType id="empty" buildingAllowed=""/>
      <tileType id="hexZero" buildingAllowed="0x0"/>
    </basic><additional/></tileTypes><objects/></d>)");
  const struct {
    const char* id;
    bool allowed;
  } cases[] = {{"zero", false}, {"two", true},   {"minus", true},
               {"word", true},  {"empty", true}, {"hexZero", false}};
  // The lookup result is used without a null check, so an id in the table must also stand in the
  // XML text above.
  for (const auto& c : cases)
    EXPECT_EQ(definition->getTileTypeById(c.id)->buildingAllowed, c.allowed) << c.id;
}

TEST(MapDefinition, ReadsTheFixtureAndLetsLaterDuplicatesWin) {
  const auto fixture = testing::fixtureDefinition();
  EXPECT_EQ(fixture->get_pathLayersIds().size(), 13u);
  EXPECT_EQ(fixture->get_pathLayersIds().back(), "gem3");
  EXPECT_TRUE(fixture->getTileTypeById("wall")->additional);
  EXPECT_FALSE(fixture->getTileTypeById("wall")->isPassable("gem2"));
  EXPECT_EQ(fixture->getObjectDefById("cave")->baseMarkers->size(), 6u);
  // An unknown id is answered with null, not with an error.
  EXPECT_EQ(fixture->getTileTypeById("lava"), nullptr);
  EXPECT_EQ(fixture->getObjectDefById("lava"), nullptr);

  // Under pathLayers every child counts; elsewhere other names are skipped.
  const auto definition = definitionFromText(R"(<d>
    <pathLayers><a id="base"/><b id="base"/></pathLayers>
    <tileTypes>
      <basic><tileType id="t" buildingAllowed="0"/><other id="x" buildingAllowed="1"/>
             <tileType id="t" buildingAllowed="1"><impassable pashtLayerId="base"/><skip pashtLayerId="y"/></tileType></basic>
      <additional><tileType id="t" buildingAllowed="0"/></additional>
    </tileTypes>
    <objects><thing id="x" width="1" height="1"/></objects></d>)");
  // Layer ids form a plain list: a repeated id stays in it twice, while a repeated tile type id
  // replaces the earlier type.
  EXPECT_EQ(definition->get_pathLayersIds(), (std::vector<std::string>{"base", "base"}));
  EXPECT_EQ(definition->getTileTypeById("x"), nullptr);
  EXPECT_EQ(definition->getObjectDefById("x"), nullptr);
  // Three types share the id "t": two basic ones and an additional one. The last is taken whole
  // and not merged, so the impassable "base" of the second is gone as well.
  const auto t = definition->getTileTypeById("t");
  EXPECT_TRUE(t->additional) << "the additional type read last replaces the basic one";
  EXPECT_TRUE(t->isPassable("base"));
}

// Several texts lack more than one item, which pins the reading order: layers before tile types,
// tile types before objects. The second text has no tileTypes either, yet the complaint is about
// the layer's id.
TEST(MapDefinition, MissingItemsStopTheReading) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"<d><tileTypes/><objects/></d>", "d is missing element pathLayers"},
      {"<d><pathLayers><l/></pathLayers></d>", "l is missing attribute id"},
      {"<d><pathLayers/><tileTypes><additional/></tileTypes><objects/></d>",
       "tileTypes is missing element basic"},
      {"<d><pathLayers/><tileTypes><basic/></tileTypes><objects/></d>",
       "tileTypes is missing element additional"},
      {"<d><pathLayers/><tileTypes><basic><tileType id='a'/></basic><additional/></tileTypes></d>",
       "tileType is missing attribute buildingAllowed"},
      {"<d><pathLayers/><tileTypes><basic><tileType id='a' buildingAllowed='1'><impassable layer='x'/>"
       "</tileType></basic><additional/></tileTypes><objects/></d>",
       "impassable is missing attribute pashtLayerId"},
      {"<d><pathLayers/><tileTypes><basic/><additional/></tileTypes></d>", "d is missing element objects"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf([&] { definitionFromText(c.text); }), c.message) << c.text;
}

// ground blocks "base" and fence blocks "baseFlying", so a blocked layer tells which of the two
// types is at work on the tile.
class MapTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    definition = definitionFromText(R"(<d><pathLayers/><tileTypes>
      <basic>
        <tileType id="ground" buildingAllowed="1"><impassable pashtLayerId="base"/></tileType>
        <tileType id="sand" buildingAllowed="1"/>
      </basic>
      <additional>
        <tileType id="fence" buildingAllowed="0"><impassable pashtLayerId="baseFlying"/></tileType>
      </additional></tileTypes><objects/></d>)");
    ground = definition->getTileTypeById("ground");
    sand = definition->getTileTypeById("sand");
    fence = definition->getTileTypeById("fence");
  }

  std::shared_ptr<const MapDefinition> definition;
  std::shared_ptr<const MapTileType> ground, sand, fence;
};

TEST_F(MapTileTest, DerivesPassabilityAndBuildingFromEveryType) {
  MapTile tile;
  EXPECT_FALSE(tile.buildingAllowed) << "a fresh tile allows nothing until a type is set";
  EXPECT_TRUE(tile.isPassable("base"));

  // The basic type becomes the basis and fence is added to it. Passability combines both, and one
  // forbidding type is enough to forbid building.
  tile.setType(ground);
  tile.setType(fence);
  tile.setType(fence);
  EXPECT_FALSE(tile.isPassable("base"));
  EXPECT_FALSE(tile.isPassable("baseFlying"));
  EXPECT_TRUE(tile.isPassable("reverse"));
  // A layer that no type lists as impassable is passable, even if the definition doesn't declare
  // it.
  EXPECT_TRUE(tile.isPassable("nowhere"));
  EXPECT_FALSE(tile.buildingAllowed);
  EXPECT_TRUE(tile.hasType(fence.get()));

  tile.clearType(fence);
  EXPECT_TRUE(tile.buildingAllowed);
  EXPECT_TRUE(tile.isPassable("baseFlying")) << "a type set twice and cleared once leaves no trace";
  EXPECT_FALSE(tile.hasType(fence.get()));

  // Clearing any basic type clears the basis, whichever it is.
  tile.setType(fence);
  // The basis is ground here, not sand, and is cleared all the same. The additional fence stays
  // and goes on blocking "baseFlying".
  tile.clearType(sand);
  EXPECT_EQ(tile.basisType, nullptr);
  EXPECT_TRUE(tile.isPassable("base"));
  EXPECT_FALSE(tile.isPassable("baseFlying"));
  // This emptied tile differs from the fresh one at the start of the test: both have no types, but
  // only a tile whose types have changed has worked out its building flag.
  tile.clearType(fence);
  EXPECT_TRUE(tile.buildingAllowed) << "a tile without types allows building";
  EXPECT_EQ(ground->toString(), "ground buildingAllowed = true");
  EXPECT_EQ(fence->toString(), "fence (add) buildingAllowed = false");
}

// A tile holds one basis, so ground leaves without a clearType call and takes its block on "base"
// with it.
TEST_F(MapTileTest, ABasicTypeReplacesTheBasis) {
  MapTile tile;
  tile.setType(ground);
  tile.setType(sand);
  EXPECT_EQ(tile.basisType, sand);
  EXPECT_FALSE(tile.hasType(ground.get()));
  EXPECT_TRUE(tile.isPassable("base"));
}

}  // namespace
}  // namespace veltmark::tdengine::map
