/*
 * Object definitions are read from XML and checked for their flags, sizes, patterns and markers,
 * and for the messages of bad input. A MapObject then starts from its definition's base pattern
 * and lays optional patterns over it in the order of the setOption calls. The last test follows a
 * gem whose current position changes while its home stays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/MapFixture.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"

namespace veltmark::tdengine::map {
namespace {

using testing::definitionFromText;
using testing::errorOf;

// Wraps object elements in the smallest definition the reader accepts, since pathLayers, basic,
// additional and objects must be present even when empty.
std::string withObjects(const std::string& objects) {
  return "<d><pathLayers/><tileTypes><basic/><additional/></tileTypes><objects>" + objects + "</objects></d>";
}

// Each object tests its own rules: a the flags and the empty parts, b the number formats and the
// absent list, c two tiles on one cell.
TEST(MapObjectDefinition, ReadsFlagsOnlyFromChildElements) {
  const auto definition = definitionFromText(withObjects(R"(
    <object id="a" width="2" height="1">
      <options checkFlat="1"><checkByPattern/><checkObjectsFlat/><eligibleTiles/></options>
      <basePattern/>
    </object>
    <object id="b" width="0x2" height=" 0 ">
      <options><checkPassable/><checkBuildingAllowed/></options>
      <basePattern/>
    </object>
    <object id="c" width="2" height="1"><options/>
      <basePattern><tiles><tile col="1" row="0" tileTypeId="t"/><tile col="0x1" row="0" tileTypeId="u"/></tiles></basePattern>
    </object>)"));
  const auto a = definition->getObjectDefById("a");
  EXPECT_FALSE(a->checkFlat) << "an attribute is not a flag";
  EXPECT_TRUE(a->checkByPattern && a->checkObjectsFlat);
  EXPECT_FALSE(a->checkPassable || a->checkBuildingAllowed);
  // An empty eligibleTiles element and an absent one differ: a holds an empty list, which no tile
  // can match, while b holds no list and so sets no limit.
  ASSERT_TRUE(a->eligibleTileTypes.has_value());
  EXPECT_TRUE(a->eligibleTileTypes->empty());
  EXPECT_FALSE(a->baseMarkers.has_value());
  // A pattern without tiles still has the full 2 x 1 grid, filled with the void value.
  EXPECT_EQ(a->basePattern->get(1, 0), MapObjectDefinition::PATTERN_VOID);

  const auto b = definition->getObjectDefById("b");
  // Integers may be hexadecimal or have blanks around them: "0x2" gives 2 and " 0 " gives 0. Zero
  // is accepted as a size, a negative number is not.
  EXPECT_EQ(b->width, 2);
  EXPECT_EQ(b->height, 0);
  EXPECT_FALSE(b->eligibleTileTypes.has_value());
  EXPECT_TRUE(b->checkPassable && b->checkBuildingAllowed);
  // The columns "1" and "0x1" name the same cell, so "u" overwrites "t".
  EXPECT_EQ(definition->getObjectDefById("c")->basePattern->get(1, 0), "u")
      << "a later tile replaces the cell";
}

// Sizes and cell positions are strict, unlike the building flag of a tile type: text that is no
// integer stops the reading. A tile must also lie inside the object, so column 1 fails at width 1,
// where only column 0 exists.
TEST(MapObjectDefinition, BadObjectsStopTheReading) {
  const struct {
    const char* object;
    const char* message;
  } cases[] = {
      {R"(<object id="a" width="1" height="1"><options/></object>)", "object is missing element basePattern"},
      {R"(<object id="a" width="1" height="1"><basePattern/></object>)", "object is missing element options"},
      {R"(<object id="a" width="1"><options/><basePattern/></object>)", "object is missing attribute height"},
      {R"(<object id="a" width="-2" height="1"><options/><basePattern/></object>)",
       "Map object definition a has a negative width -2"},
      {R"(<object id="a" width="1" height="x"><options/><basePattern/></object>)",
       "object attribute height is not an integer: \"x\""},
      {R"(<object id="a" width="1" height="1"><options/><basePattern><tiles><tile col="0" row="" tileTypeId="t"/>
          </tiles></basePattern></object>)",
       "tile attribute row is not an integer: \"\""},
      {R"(<object id="a" width="1" height="1"><options/><basePattern><tiles><tile col="1" row="0" tileTypeId="t"/>
          </tiles></basePattern></object>)",
       "Indexes is out of bounds"},
      {R"(<object id="a" width="1" height="1"><options/><basePattern><markers><m col="0"/></markers></basePattern>
          </object>)",
       "m is missing attribute row"},
      {R"(<object id="a" width="1" height="1"><options/><basePattern/><optionalPatterns><pattern/>
          </optionalPatterns></object>)",
       "pattern is missing attribute id"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { definitionFromText(withObjects(c.object)); }), c.message);
}

// The gate has two stones on the diagonal. "open" changes one of them and adds a marker, "moss"
// fills a cell the base left void.
TEST(MapObject, OptionsAreLaidOverTheBase) {
  const auto definition = definitionFromText(withObjects(R"(
    <object id="gate" width="2" height="2">
      <options/>
      <basePattern>
        <tiles><tile col="0" row="0" tileTypeId="stone"/><tile col="1" row="1" tileTypeId="stone"/></tiles>
        <markers><entrance col="0" row="2" pathLayerId="base"/><spawnTile col="5" row="-1"/></markers>
      </basePattern>
      <optionalPatterns>
        <pattern id="open"><tiles><tile col="1" row="1" tileTypeId="road"/></tiles>
          <markers><exit col="1" row="1" pathLayerId="reverse"/></markers></pattern>
        <pattern id="moss"><tiles><tile col="1" row="0" tileTypeId="moss"/></tiles></pattern>
      </optionalPatterns>
    </object>)"));
  const auto object = core::create<MapObject>(definition->getObjectDefById("gate"));
  // Both base markers lie outside the 2 x 2 footprint, at row 2 and at column 5, row -1. Markers
  // are kept there, though a tile would fail.
  ASSERT_EQ(object->markers.size(), 2u);
  EXPECT_EQ(object->markers[1].name, "spawnTile");
  EXPECT_EQ(object->markers[1].patternId, "") << "a marker without pathLayerId names no layer";
  EXPECT_EQ(object->markers[1].col, 5);

  // Setting "open" again after "moss" must neither undo moss nor add the exit twice: two base
  // markers and one exit make three. Cells that an option leaves void keep what lay below, as the
  // stone at (0, 0) shows.
  object->setOption("open");
  object->setOption("moss");
  object->setOption("open");
  EXPECT_TRUE(object->hasOption("moss"));
  EXPECT_EQ(object->pattern.get(0, 0), "stone");
  EXPECT_EQ(object->pattern.get(1, 1), "road");
  EXPECT_EQ(object->pattern.get(1, 0), "moss");
  EXPECT_EQ(object->pattern.get(0, 1), MapObjectDefinition::PATTERN_VOID);
  ASSERT_EQ(object->markers.size(), 3u) << "one variant's markers once, however often it is set";
  EXPECT_EQ(object->markers[2].name, "exit");
  EXPECT_EQ(object->markers[2].patternId, "reverse");
  EXPECT_EQ(definition->getObjectDefById("gate")->basePattern->get(1, 1), "stone")
      << "the definition is untouched";

  // The failed call must not record the option, or hasOption would report a pattern that was not
  // laid.
  EXPECT_EQ(errorOf([&] { object->setOption("closed"); }),
            "Map object definition gate has no optional pattern closed");
  EXPECT_FALSE(object->hasOption("closed"));
}

TEST(GemObject, KeepsItsHomeAndLiesInTheFlooredTile) {
  GemObject gem(3.5, 7.5, 2);
  // The negative column separates flooring from truncation: -0.5 floors to -1, off the map, while
  // truncation would give 0 and put the gem in the first column. Row 1.9 floors to 1.
  gem.setPosition(-0.5, 1.9);
  EXPECT_EQ(gem.xInitial, 3.5);
  EXPECT_EQ(gem.yInitial, 7.5);
  EXPECT_FALSE(gem.touched);
  EXPECT_EQ(gem.get_col(), -1);
  EXPECT_EQ(gem.get_row(), 1);
  EXPECT_EQ(gem.get_z(), 0);
  // The layer id is "gem" followed by the number given as the third constructor argument.
  EXPECT_EQ(gem.get_pathLayerId(), "gem2");
}

}  // namespace
}  // namespace veltmark::tdengine::map
