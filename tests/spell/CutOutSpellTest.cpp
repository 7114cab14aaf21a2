/*
 * Checks that the "cutOut" spell works only on a tile where a forest plot stands, removes what it
 * finds there and makes the tile free to build on again. Each test gets a fresh world built from
 * edited XML texts, plants objects by hand and then asks the spell about a point in tile units.
 * The dense variant changes the object rules so that two plots can share a tile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SpellFixture.h"
#include "veltmark/tdengine/map/MapObject.h"

namespace spell::testing {
namespace {

using veltmark::tdengine::map::MapObject;

// The fixture map with one more upland tile, (3, 7), to plant forests on.
SpellTexts forestTexts() {
  SpellTexts texts;
  // The new tile goes in right after the opening tag, so the match depends on the exact text of
  // the fixture map.
  texts.map = replaced(texts.map, "<tiles>", "<tiles>\n    <tile tileTypeId=\"grass\" col=\"3\" row=\"7\"/>");
  return texts;
}

class CutOutSpellTest : public ::testing::Test {
 protected:
  // A derived fixture passes its own texts here, because the world is built in this constructor
  // and a later change to the texts would not reach it.
  explicit CutOutSpellTest(const SpellTexts& texts = forestTexts()) : m_world(makeSpellWorld(texts)) {}

  std::shared_ptr<MapObject> plant(const char* objectId, int col, int row) {
    auto object = veltmark::core::create<MapObject>(map()->mapDefinition->getObjectDefById(objectId));
    // The position is set before addObject, which receives no coordinates of its own and so can
    // only take them from the object.
    object->col = col;
    object->row = row;
    map()->addObject(object);
    return object;
  }
  std::shared_ptr<veltmark::tdengine::map::TDMap> map() const { return m_world->get_map(); }
  std::size_t objectsAt(int col, int row) const { return map()->getObjectsInTile(col, row).size(); }
  std::shared_ptr<veltmark::tdengine::spells::Spell> cutOut() const { return m_world->getSpell("cutOut"); }

  // Declared before the world, so it is constructed first and destroyed last, and covers the
  // world's whole lifetime.
  SoundsLocked m_sounds;
  SpellWorldScope m_world;
};

TEST_F(CutOutSpellTest, UsableOnlyOnTheTileOfTheForestPlot) {
  plant("forestPlot", 3, 7);
  ASSERT_EQ(objectsAt(3, 7), 1U);
  struct Case {
    double x, y;
    bool usable;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Tile (3, 7) spans 3 up to but not including 4, and 7 up to but not including 8: 3.0 and 7.99
  // are inside, 4.0 and 6.99 outside. NaN and 1e300 fit no int, and converting them would be
  // undefined in C++, so they have to be answered with false.
  const Case cases[] = {{3.9, 7.2, true}, {3.0, 7.99, true}, {4.0, 7.2, false},  {3.5, 6.99, false},
                        {-0.5, 2, false}, {nan, 7.5, false}, {1e300, 7.5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(cutOut()->canBeUsedAt(m_world.get(), c.x, c.y), c.usable) << c.x << ", " << c.y;
  }
}

TEST_F(CutOutSpellTest, ClearsTheTileAndAnswersFalseWhereNoForestStands) {
  plant("forestPlot", 3, 7);
  // Another kind of object on another tile stays.
  plant("obstaclePlot", 2, 8);
  ASSERT_EQ(objectsAt(2, 8), 1U);
  // Makes sure the forest really blocks building beforehand; otherwise the check after the spell
  // would prove nothing.
  ASSERT_FALSE(map()->getTile(3, 7)->buildingAllowed);

  EXPECT_TRUE(cutOut()->activate(m_world.get(), 3.9, 7.2));
  EXPECT_EQ(objectsAt(3, 7), 0U);
  EXPECT_TRUE(map()->getTile(3, 7)->buildingAllowed);
  EXPECT_EQ(objectsAt(2, 8), 1U);

  const std::size_t objects = map()->objects.size();
  // Three ways to find no forest: the tile just cleared, a point left of column 0, and tile (2,
  // 8), which holds an object of another kind. The unchanged object count shows that a refused
  // cast removes nothing.
  EXPECT_FALSE(cutOut()->activate(m_world.get(), 3.9, 7.2));
  EXPECT_FALSE(cutOut()->activate(m_world.get(), -0.5, 2));
  EXPECT_FALSE(cutOut()->activate(m_world.get(), 2.5, 8.5));
  EXPECT_EQ(map()->objects.size(), objects);
}

// A map whose forests may grow over one another.
class DenseForestTest : public CutOutSpellTest {
 protected:
  static SpellTexts denseTexts() {
    SpellTexts texts = forestTexts();
    // A planted plot makes its tile closed to building, which would keep a second one out.
    // Dropping the building check and adding "building" to the eligible tile types lets both
    // stand. The searched text must match the definition down to its spaces.
    texts.definition = replaced(texts.definition,
                                "<object id=\"forestPlot\" width=\"1\" height=\"1\">\n"
                                "      <options>\n"
                                "        <checkBuildingAllowed/>\n"
                                "        <eligibleTiles>\n",
                                "<object id=\"forestPlot\" width=\"1\" height=\"1\">\n"
                                "      <options>\n"
                                "        <eligibleTiles>\n"
                                "          <tileType id=\"building\"/>\n");
    return texts;
  }
  DenseForestTest() : CutOutSpellTest(denseTexts()) {}
};

TEST_F(DenseForestTest, TwoForestPlotsOnOneTileBothGo) {
  plant("forestPlot", 3, 7);
  plant("forestPlot", 3, 7);
  // Confirms that the second plot was accepted; with only one on the tile, the test would not show
  // that the spell removes both.
  ASSERT_EQ(objectsAt(3, 7), 2U);
  EXPECT_TRUE(cutOut()->activate(m_world.get(), 3.5, 7.5));
  EXPECT_EQ(objectsAt(3, 7), 0U);
}

}  // namespace
}  // namespace spell::testing
