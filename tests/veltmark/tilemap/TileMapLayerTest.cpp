/*
 * Checks the distance fields that lead from entries to exits on a tile map. Setting passability,
 * exits and entries only edits a layer; mark() then numbers the tiles outward from the exits, 1 on
 * an exit and one more per step, with -1 on a wall and 0 on a tile not reached. Queries such as
 * getNextTo follow these numbers downward. TileMapSafeLayer pairs a back layer for edits with a
 * front one that takes over the back's field on accept, and TileMap holds a list of such pairs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tilemap/ScriptedRandom.h"
#include "veltmark/tilemap/TileMap.h"
#include "veltmark/tilemap/TileMapDynamicLayer.h"
#include "veltmark/tilemap/TileMapSafeLayer.h"

namespace veltmark::tilemap {
namespace {

std::shared_ptr<const math::MatrixBounds> grid(int cols, int rows) {
  return std::make_shared<const math::MatrixBounds>(cols, rows);
}

TEST(TileMapDynamicLayer, MarksRingsFromTheExitsWithAndWithoutDiagonalSteps) {
  struct Case {
    bool diagonal;
    std::vector<TilePoint> impassable;
    const char* marks;
  };
  const Case cases[] = {
      {false, {}, "1 2 3\n2 3 4\n3 4 5\n"},
      {true, {}, "1 2 3\n2 2 3\n3 3 3\n"},
      // The impassable corner (1, 0) blocks the diagonal steps past it:
      // (1, 1) and (2, 0) are reached later, by side steps.
      {true, {{1, 0}}, "1 -1 5\n2 3 4\n3 3 4\n"},
  };
  for (const Case& c : cases) {
    TileMapDynamicLayer layer(grid(3, 3));
    layer.diagonalMoves = c.diagonal;
    for (const TilePoint& tile : c.impassable) layer.setPassability(tile.x, tile.y, false);
    layer.addExit(0, 0);
    layer.mark();
    EXPECT_TRUE(layer.marked);
    // toString prints one row per y. In the third case (0, 1) gets 2, then (1, 1) gets 3 by a side
    // step and (1, 2) gets 3 by a diagonal one; (2, 1) follows with 4 and (2, 0) with 5.
    EXPECT_EQ(layer.toString(), c.marks) << "diagonal " << c.diagonal;
  }
}

TEST(TileMapDynamicLayer, MarkedFlagFollowsRealChangesOnly) {
  TileMapDynamicLayer layer(grid(4, 1));
  layer.addExit(0, 0);
  layer.addEntry(3, 0);
  layer.mark();
  ASSERT_TRUE(layer.marked);
  layer.addEntry(3, 0);
  layer.addExit(0, 0);
  layer.setPassability(1, 0, true);
  layer.removeEntry(2, 0);
  EXPECT_TRUE(layer.marked) << "edits that change nothing keep the marking";

  // A wall between entry and exit: the entry stays unreached, and marking
  // again computes the whole field again and stays unmarked.
  layer.setPassability(2, 0, false);
  EXPECT_FALSE(layer.marked);
  layer.mark();
  EXPECT_FALSE(layer.marked);
  // The field is filled as far as it gets, 1 2 before the wall, yet marked stays false because the
  // entry at (3, 0) still holds 0. So a false flag can also mean that mark() ran and an entry was
  // not reached.
  EXPECT_EQ(layer.toString(), "1 2 -1 0\n");
  layer.mark();
  EXPECT_FALSE(layer.marked);
  EXPECT_EQ(layer.getTileMark(3, 0), TileMapLayer::NOT_MARKED);
}

TEST(TileMapSafeLayer, AnUnreachedEntryKeepsTheAcceptedFront) {
  TileMapSafeLayer layer(grid(4, 1));
  layer.back.addExit(0, 0);
  layer.back.addEntry(3, 0);
  layer.back.mark();
  ASSERT_TRUE(layer.back.marked);
  layer.accept();
  ASSERT_EQ(layer.front.toString(), "1 2 3 4\n");

  layer.back.setPassability(1, 0, false);
  layer.back.mark();
  EXPECT_FALSE(layer.back.marked);
  EXPECT_EQ(layer.back.getTileMark(3, 0), TileMapLayer::NOT_MARKED);
  EXPECT_EQ(layer.front.toString(), "1 2 3 4\n") << "walkers keep the last accepted field";

  // reject goes the other way from accept and copies front over back, so the -1 of the wall at (1,
  // 0) turns into 2 again.
  layer.reject();
  EXPECT_EQ(layer.back.toString(), "1 2 3 4\n");
  EXPECT_FALSE(layer.back.marked) << "reject leaves the flag alone";
}

TEST(TileMapLayer, FailuresNameTheirTile) {
  struct Case {
    const char* what;
    std::function<void()> action;
    const char* message;
  };
  const Case cases[] = {
      {"entry on a wall",
       [] {
         // Both the exit and the entry stand on walls here, and the error names the entry, so
         // entries are checked before exits.
         TileMapDynamicLayer layer(grid(5, 5));
         layer.setPassability(3, 1, false);
         layer.setPassability(4, 2, false);
         layer.addExit(4, 2);
         layer.addEntry(3, 1);
         layer.mark();
       },
       "Entries on impassible tiles are not allowed! (Tile 3, 1)"},
      {"exit on a wall",
       [] {
         TileMapDynamicLayer layer(grid(5, 5));
         layer.setPassability(4, 2, false);
         layer.addExit(0, 0);
         layer.addExit(4, 2);
         layer.mark();
       },
       "Exits on impassible tiles are not allowed! (Tile 4, 2)"},
      {"exit off the map", [] { TileMapDynamicLayer(grid(5, 5)).addExit(5, -1); },
       "Tile is out of the map(Tile 5, -1)"},
      {"entry off the map", [] { TileMapDynamicLayer(grid(5, 5)).addEntry(0, 5); }, "Tile is out of the map"},
      {"passability off the map", [] { TileMapDynamicLayer(grid(5, 5)).setPassability(-1, 0, true); },
       "Tile is out of the map"},
      {"mark off the map", [] { TileMapLayer(grid(5, 5)).getTileMark(5, 0); }, "Tile is out of the map"},
      {"neighbour off the map", [] { TileMapLayer(grid(5, 5)).getNeighbourTile(0, -1, 2); },
       "Tile is out of the map"},
      {"straight exit of a plain tile", [] { TileMapLayer(grid(5, 5)).getStraightExit(0, 0); },
       "A straight exit can be found only for an exit tile"},
      {"straight entry from inside", [] { TileMapLayer(grid(5, 5)).getStraightEntry(4, 4); },
       "A straight entry can be found only for a tile that is out of bounds of the map"},
      {"copy between sizes",
       [] {
         // Both sizes hold 80 tiles, so comparing the tile count would not be enough; columns and
         // rows must match.
         TileMapLayer wide(grid(10, 8));
         TileMapLayer tall(grid(8, 10));
         wide.copyTo(tall);
       },
       "Layer can be copied into a layer with equal definition only"},
  };
  for (const Case& c : cases) {
    // The whole message is compared, so it matters that addExit appends the tile while the other
    // off-map failures do not. An action that returns normally lands on ADD_FAILURE.
    try {
      c.action();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message) << c.what;
    }
  }
}

TEST(TileMapLayer, QueriesOffTheMapAnswerNothing) {
  // Off the map these queries answer false or nullopt, whereas getTileMark and getNeighbourTile
  // throw. getRandomExit and getRandomEntry give (0, 0) when the layer has none, so that answer
  // does not prove that an exit or entry is there.
  TileMapLayer layer(grid(3, 3));
  EXPECT_FALSE(layer.isExit(-1, 0));
  EXPECT_EQ(layer.getNextTo(3, 0), std::nullopt);
  EXPECT_EQ(layer.getPrevTo(0, 3), std::nullopt);
  EXPECT_EQ(layer.getRandomTo(-1, -1), std::nullopt);
  EXPECT_EQ(layer.getRandomExit(), (TilePoint{0, 0}));
  EXPECT_EQ(layer.getRandomEntry(), (TilePoint{0, 0}));
}

TEST(TileMapLayer, NextToPrefersSideNeighbours) {
  // Diagonal marking from (0, 0) and (2, 0): (2, 2) carries 3, its side
  // neighbour (2, 1) and its diagonal neighbour (1, 1) both carry 2.
  TileMapDynamicLayer layer(grid(3, 3));
  layer.diagonalMoves = true;
  layer.addExit(0, 0);
  layer.addExit(2, 0);
  layer.mark();
  ASSERT_EQ(layer.toString(), "1 2 1\n2 2 2\n3 3 3\n");
  testing::ScriptedRandom draws({0.0, 0.5, 0.999});
  // The scripted values are low, middle and high, and each round gives (2, 1): the diagonal tile
  // is no candidate while a side neighbour has the lower mark.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layer.getNextTo(2, 2), (TilePoint{2, 1}));
  // Without a side candidate the diagonal one is taken.
  TileMapDynamicLayer corner(grid(3, 3));
  corner.diagonalMoves = true;
  corner.addExit(0, 0);
  corner.mark();
  // The side neighbours (2, 1) and (1, 2) hold 3 here, like the tile itself, and only (1, 1) holds
  // 2.
  EXPECT_EQ(corner.getNextTo(2, 2), (TilePoint{1, 1}));
  // An exit looks for unmarked neighbours; there are none here.
  EXPECT_EQ(layer.getNextTo(0, 0), std::nullopt);
  // Away from the exits: from (1, 1), marked 2, to a tile marked 3.
  const std::optional<TilePoint> away = layer.getPrevTo(1, 1);
  ASSERT_TRUE(away.has_value());
  EXPECT_EQ(layer.getTileMark(away->x, away->y), 3);
}

TEST(TileMapLayer, StraightExitsAndEntries) {
  TileMapDynamicLayer layer(grid(10, 8));
  struct ExitCase {
    TilePoint exit;
    int dx;
    TilePoint expected;
  };
  const ExitCase exits[] = {
      {{0, 3}, 1, {-1, 3}}, {{9, 3}, 1, {10, 3}}, {{0, 0}, 1, {-1, -1}},
      {{9, 7}, 1, {10, 8}}, {{4, 4}, 1, {4, 4}},  {{0, 5}, 2, {-2, 5}},
  };
  // getStraightExit throws for a tile that is not an exit, so all of them are added first. The
  // answer lies dx tiles beyond the edge: (0, 5) with 2 gives (-2, 5), a corner moves out along
  // both axes, and the inner tile (4, 4) stays where it is.
  for (const ExitCase& c : exits) layer.addExit(c.exit.x, c.exit.y);
  for (const ExitCase& c : exits)
    EXPECT_EQ(layer.getStraightExit(c.exit.x, c.exit.y, c.dx), c.expected) << c.exit.x << ", " << c.exit.y;

  EXPECT_EQ(layer.getStraightEntry(-1, 4), std::nullopt) << "no entries";
  layer.addEntry(0, 4);
  layer.addEntry(0, 2);
  EXPECT_EQ(layer.getStraightEntry(-1, 4), (TilePoint{0, 4}));
  // (0, 2) is one row away and (0, 4) three, so the nearer entry wins although it was added later.
  EXPECT_EQ(layer.getStraightEntry(-1, 1), (TilePoint{0, 2}));
  EXPECT_EQ(layer.getStraightEntry(-1, 3), (TilePoint{0, 4})) << "the earlier entry wins a tie";
}

TEST(TileMapLayer, SeededSourceRepeatsNeighbourChoices) {
  TileMapLayer open(grid(5, 5));
  auto walk = [&open](bool drawPlatform) {
    std::vector<TilePoint> steps;
    TilePoint at{2, 2};
    for (int i = 0; i < 20; ++i) {
      // Sound and music draw from the platform source: it must not shift the walk.
      if (drawPlatform) platform::random();
      at = *open.getRandomTo(at.x, at.y);
      steps.push_back(at);
    }
    return steps;
  };
  math::RandomSource::seed(42);
  const std::vector<TilePoint> first = walk(false);
  // The first walk has used up draws, so the seed must be set again for the second walk to start
  // from the same point.
  math::RandomSource::seed(42);
  EXPECT_EQ(walk(true), first);
}

TEST(TileMap, LayersTakeTheDiagonalSwitchAndKeepTheirOrder) {
  TileMap map(4, 3, 2);
  EXPECT_FALSE(map.getLayer(0)->get_diagonalMoves());
  map.set_diagonalMoves(true);
  EXPECT_TRUE(map.getLayer(1)->back.diagonalMoves);
  const std::shared_ptr<TileMapSafeLayer> third = map.addLayer();
  EXPECT_TRUE(third->front.diagonalMoves && third->back.diagonalMoves);
  EXPECT_EQ(third->front.bounds, map.bounds) << "layers share the map's size";

  const std::shared_ptr<TileMapSafeLayer> first = map.getLayer(0);
  EXPECT_EQ(map.removeLayer(0), first);
  EXPECT_EQ(map.get_layersNum(), 2);
  // Removing layer 0 moves the later ones down by one: third goes from index 2 to 1, and index 2
  // is then past the end and gives null.
  EXPECT_EQ(map.getLayer(1), third);
  EXPECT_EQ(map.removeLayer(2), nullptr);
  EXPECT_EQ(map.getLayer(-1), nullptr);

  third->back.addExit(3, 2);
  third->back.mark();
  const std::unique_ptr<TileMap> copy = map.clone();
  ASSERT_EQ(copy->get_layersNum(), 2);
  // The clone has its own layers with the marks and the flag of the originals, but its diagonal
  // switch is at the default false although map has it on.
  EXPECT_FALSE(copy->get_diagonalMoves());
  EXPECT_EQ(copy->getLayer(1)->back.toString(), third->back.toString());
  EXPECT_TRUE(copy->getLayer(1)->back.marked);
  EXPECT_NE(copy->getLayer(1), third);
}

}  // namespace
}  // namespace veltmark::tilemap
