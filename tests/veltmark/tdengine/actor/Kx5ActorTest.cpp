/*
 * Tests what an actor leaves behind and how it is tied to its world. createDrop rolls the actor's
 * item references, setDropPosition finds where a made item is to land, and the world link answers
 * tile, bounds and exit queries while a tower-defence world manages the actor. A ScriptedRandom is
 * set up just before the code under test, so its values have to follow the order in which that
 * code draws. Tests with several cases start each one with a new world and an empty record of
 * drops.
 */
#include "veltmark/tdengine/actor/Kx5Actor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "veltmark/actor/topdown/TopDownActorsManager.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine::testing {
namespace {

using actor::topdown::TopDownActor;
using veltmark::testing::ScriptedRandom;

// Used as the text to replace in the definitions, so it has to match the walker's entry exactly.
// In the group "coins" a roll below 0.5 gives gold and one from 0.5 up to 0.8 mana, while the rest
// gives nothing; the skull rolls alone against 0.2.
const char* const WALKER_DROPS =
    "            <actorReference name=\"item\" subName=\"goldCoin\" group=\"coins\" dropChance=\"0.5\" "
    "dropRadius=\"1\"/>\n"
    "            <actorReference name=\"item\" subName=\"manaPotion\" group=\"coins\" dropChance=\"0.3\"/>\n"
    "            <actorReference name=\"item\" subName=\"skull\" dropChance=\"0.2\"/>\n";

// The items a drop makes, in the order they are made, with where they land.
struct Dropped {
  std::vector<std::string> kinds;
  std::vector<std::shared_ptr<Item>> items;
};

class DropTest : public ::testing::Test {
 protected:
  void build(const WorldTexts& texts = {}) {
    // The slot is connected before the walker exists, so no later drop is missed.
    world = std::make_unique<WorldScope>(makeWorld(texts));
    (*world)->signalItemCreated.addSlot(signal::VltSlot<Item*>::closure([this](Item* item) {
      dropped.kinds.push_back(item->get_def()->subName);
      dropped.items.push_back(core::sharedAs<Item>(item));
    }));
    walker = std::dynamic_pointer_cast<Unit>((*world)->createActor("unit", "walker"));
    // Off the tile's middle, so landing on the actor can be told from landing on the tile's
    // centre.
    walker->setPosition(7.3, 2.6, 0);
  }
  void setParameter(const std::string& name, double value) {
    std::shared_ptr<core::parameter::Parameter> parameter = walker->getParameter(name);
    // The walker's definition need not have the parameter; it is then added on the spot.
    if (!parameter) parameter = walker->addParameter(std::make_shared<core::parameter::ParameterDef>(name));
    parameter->set_value(value);
  }

  // Declared before the world and so destroyed after it, because the slot from build() writes
  // here.
  Dropped dropped;
  std::unique_ptr<WorldScope> world;
  std::shared_ptr<Unit> walker;
};

TEST_F(DropTest, EachGroupRollsOnceAndDropsAtMostOneReference) {
  struct Case {
    double coinsRoll, skullRoll;
    std::vector<std::string> kinds;
  };
  // With 0.6 the coins roll falls in the mana slice, and 0.5 is too high for the skull. With 0.9
  // the group gives nothing, while 0.19 is just under the skull's 0.2.
  const Case cases[] = {
      {0.1, 0.1, {"goldCoin", "skull"}},
      {0.6, 0.5, {"manaPotion"}},
      {0.9, 0.19, {"skull"}},
      // Each slice's upper end belongs to the next one.
      {0.8, 0.2, {}},
  };
  for (const Case& c : cases) {
    build();
    // The rolls, then the gold's landing point (half its radius, no turn).
    ScriptedRandom random({c.coinsRoll, c.skullRoll, 0.5, 0.0});
    walker->createDrop("base");
    EXPECT_EQ(dropped.kinds, c.kinds) << c.coinsRoll << " " << c.skullRoll;
    dropped = {};
    world.reset();
  }
}

TEST_F(DropTest, ASkippedSkullStillTakesItsSliceOfTheRoll) {
  WorldTexts texts;
  texts.actors =
      replaced(texts.actors, WALKER_DROPS,
               "<actorReference name=\"item\" subName=\"skull\" group=\"g\" dropChance=\"0.2\"/>"
               "<actorReference name=\"item\" subName=\"goldCoin\" group=\"g\" dropChance=\"0.3\"/>");
  // The roll of 0.1 lies below the skull's 0.2. If the skull is permitted it drops; if not, the
  // same roll goes on to the gold coin, the next reference of the group, instead of dropping
  // nothing.
  for (const double canSkullDrop : {0.0, 1.0}) {
    build(texts);
    setParameter("canSkullDrop", canSkullDrop);
    ScriptedRandom random({0.1});
    walker->createDrop("base");
    EXPECT_EQ(dropped.kinds, std::vector<std::string>{canSkullDrop == 0 ? "goldCoin" : "skull"});
    dropped = {};
    world.reset();
  }
}

TEST_F(DropTest, ReferencesWithoutAGroupRollEachOnTheirOwn) {
  WorldTexts texts;
  texts.actors = replaced(texts.actors, WALKER_DROPS,
                          "<actorReference name=\"item\" subName=\"goldCoin\" dropChance=\"0.5\"/>"
                          "<actorReference name=\"item\" subName=\"goldCoin\" dropChance=\"0.5\"/>"
                          "<actorReference name=\"item\" subName=\"manaPotion\" dropChance=\"0.5\"/>");
  build(texts);
  // One scripted value serves all three draws, and 0.4 is below each chance of 0.5.
  ScriptedRandom random({0.4});
  walker->createDrop("base");
  EXPECT_EQ(dropped.kinds, (std::vector<std::string>{"goldCoin", "goldCoin", "manaPotion"}));
  // None of these references has a radius, so every draw is a roll. The two equal gold references
  // are not merged into one.
  EXPECT_EQ(random.draws(), 3u);
}

TEST_F(DropTest, AGroupRestrictsTheDropAndSummonedActorsDropNothing) {
  build();
  {
    ScriptedRandom random({0.6});
    walker->createDrop("base", std::string("coins"));
    EXPECT_EQ(dropped.kinds, std::vector<std::string>{"manaPotion"});
    // Only the named group is rolled; the skull, which is outside it, does not draw.
    EXPECT_EQ(random.draws(), 1u);
  }
  dropped = {};
  setParameter("summoned", 1);
  // A roll of 0 would let every reference succeed, so the empty result comes from "summoned"
  // alone, and no draw is made.
  ScriptedRandom random({0.0});
  walker->createDrop("base");
  EXPECT_TRUE(dropped.kinds.empty());
  EXPECT_EQ(random.draws(), 0u);
}

TEST_F(DropTest, ExtraCopies) {
  struct Case {
    const char* chance;
    double draw;
    std::size_t copies;
  };
  // Two extra items beside the first make 3. Without a chance they are certain, whatever the draw;
  // with a chance of 0.5 a draw of 0.4 grants both and 0.6 neither, which leaves 1.
  const Case cases[] = {
      {"", 0.9, 3}, {" addItemsChance=\"0.5\"", 0.4, 3}, {" addItemsChance=\"0.5\"", 0.6, 1}};
  for (const Case& c : cases) {
    WorldTexts texts;
    texts.actors = replaced(
        texts.actors, WALKER_DROPS,
        std::string("<actorReference name=\"item\" subName=\"manaPotion\" addItems=\"2\"") + c.chance + "/>");
    build(texts);
    // The leading 0 lets the drop itself succeed; the second value decides about the extra copies.
    ScriptedRandom random({0.0, c.draw});
    walker->createDrop("base");
    EXPECT_EQ(dropped.kinds.size(), c.copies) << c.chance << " " << c.draw;
    dropped = {};
    world.reset();
  }
}

TEST_F(DropTest, WithoutARadiusTheDropLandsOnTheActor) {
  build();
  // 0.6 picks the mana potion, which has no radius, and 0.9 rules out the skull.
  ScriptedRandom random({0.6, 0.9});
  walker->createDrop("base");
  ASSERT_EQ(dropped.items.size(), 1u);
  EXPECT_DOUBLE_EQ(dropped.items[0]->x, 7.3);
  EXPECT_DOUBLE_EQ(dropped.items[0]->y, 2.6);
  EXPECT_EQ(dropped.items[0]->get_target(), nullptr);
}

TEST_F(DropTest, FromOffTheMapADropLandsOnTheNearestEntryIfTheLayerHasOne) {
  struct Case {
    const char* layer;
    double x, y;
  };
  // "gem3" is a layer of the definition with no entry on this map.
  const Case cases[] = {{"base", 0, 0}, {"gem3", -3, 0.5}};
  for (const Case& c : cases) {
    build();
    walker->setPosition(-3, 0.5, 0);
    ScriptedRandom random({0.6, 0.9});
    walker->createDrop(c.layer);
    ASSERT_EQ(dropped.items.size(), 1u);
    EXPECT_DOUBLE_EQ(dropped.items[0]->x, c.x) << c.layer;
    EXPECT_DOUBLE_EQ(dropped.items[0]->y, c.y) << c.layer;
    dropped = {};
    world.reset();
  }
}

TEST_F(DropTest, ADroppedActorIsSentToAPassablePointWithinTheRadius) {
  struct Case {
    double length, turn, x, y;
  };
  // The length is a share of the radius 1 and the turn a share of a full circle. 0.5 and 0.5 lead
  // from (7.5, 2.5) to (7, 2.5); a turn of 0.25 leads to (7.5, 3).
  const Case cases[] = {
      // Half a tile to the left: every neighbour is passable, the point stays.
      {0.5, 0.5, 7.0, 2.5},
      // Half a tile down to (7.5, 3): grass lies right of it, so x goes to the tile's middle.
      {0.5, 0.25, 7.5, 3.0},
  };
  for (const Case& c : cases) {
    build();
    const auto item = std::dynamic_pointer_cast<TopDownActor>((*world)->createActor("item", "goldCoin"));
    ScriptedRandom random({c.length, c.turn});
    walker->setDropPosition(*item, 7.5, 2.5, 0, 1, "base");
    // The item itself starts at the given position; only its target is the scattered point.
    EXPECT_DOUBLE_EQ(item->x, 7.5);
    ASSERT_TRUE(item->get_target());
    // The point is compared with a tolerance because turning the offset brings rounding.
    EXPECT_NEAR(item->get_target()->get_xTarget(), c.x, 1e-9);
    EXPECT_NEAR(item->get_target()->get_yTarget(), c.y, 1e-9);
    // One length and one turn: the first try was accepted.
    EXPECT_EQ(random.draws(), 2u);
    world.reset();
  }
}

TEST_F(DropTest, TheSearchForAPassablePointGivesUp) {
  build();
  const auto item = std::dynamic_pointer_cast<TopDownActor>((*world)->createActor("item", "goldCoin"));
  ScriptedRandom random({0.5});
  // No point within 2 of (-50, -50) is on the map, so every try fails.
  walker->setDropPosition(*item, -50, -50, 0.5, 2, "base");
  // Each try costs two draws, so the count shows that the search stops at its limit. The item then
  // stays at the given position, height included, and gets no target.
  EXPECT_EQ(random.draws(), 2u * Kx5Actor::MAX_DROP_POSITION_TRIES);
  EXPECT_DOUBLE_EQ(item->x, -50);
  EXPECT_DOUBLE_EQ(item->y, -50);
  EXPECT_DOUBLE_EQ(item->z, 0.5);
  EXPECT_EQ(item->get_target(), nullptr);
}

TEST(Kx5ActorTest, TheWorldLinkAndTheTileHelpers) {
  WorldScope world(makeWorld());
  const auto walker = std::dynamic_pointer_cast<Kx5Actor>(world->createActor("unit", "walker"));
  EXPECT_EQ(walker->get_tdWorld(), world.get().get());
  // Coordinates are rounded down to tile indices, so (3.9, 4.2) is tile (3, 4).
  EXPECT_EQ(walker->getTile(3.9, 4.2), world->get_map()->getTile(3, 4));
  // Plain truncation would turn -0.5 into 0 and return a tile of the map.
  EXPECT_EQ(walker->getTile(-0.5, 1), nullptr);
  EXPECT_TRUE(walker->isOutOfBounds(-0.5, 1));
  // The upper bound is exclusive: 16 is already outside, 15.9 still inside.
  EXPECT_TRUE(walker->isOutOfBounds(16, 1));
  EXPECT_FALSE(walker->isOutOfBounds(15.9, 9.9));
  EXPECT_TRUE(walker->isExit("base", 6.7, 8.2));
  EXPECT_FALSE(walker->isExit("base", 6.7, 7.2));
  world->dispose();
  // The walker is still held here but has lost its link, so tile queries give null instead of
  // reaching into a disposed world.
  EXPECT_EQ(walker->get_tdWorld(), nullptr);
  EXPECT_EQ(walker->getTile(3.9, 4.2), nullptr);
}

TEST(Kx5ActorTest, OnlyATowerDefenceWorldCanManageIt) {
  WorldScope world(makeWorld());
  const auto def = world->get_dataBase()->getActorTypeDefCopy("obstacle", "rubble");
  const auto plain = core::create<actor::topdown::TopDownActorsManager>();
  // The constructor refuses a general manager, and the setter below gives the same message.
  EXPECT_EQ(errorOf([&] { core::create<Kx5Actor>(def, plain); }),
            "A tower-defence actor needs a TowerDefenseWorld as its actors manager");
  const auto rubble = core::create<Kx5Actor>(def, world.get());
  EXPECT_EQ(errorOf([&] { rubble->set_actorsManager(plain); }),
            "A tower-defence actor needs a TowerDefenseWorld as its actors manager");
  // The refused call left the former manager and the world link in place.
  EXPECT_EQ(rubble->get_actorsManager(), world.get());
  EXPECT_EQ(rubble->get_tdWorld(), world.get().get());
  // Null is accepted, unlike the wrong kind of manager, and clears the link.
  rubble->set_actorsManager(nullptr);
  EXPECT_EQ(rubble->get_tdWorld(), nullptr);
  // No WorldScope holds this manager, so it is disposed by hand.
  plain->dispose();
}

TEST(Kx5ActorTest, ASkullDropNeedsItsPermissionParameter) {
  WorldTexts texts;
  texts.actors = replaced(texts.actors, "          <parameter parameterName=\"canSkullDrop\"/>\n", "");
  // The walker can drop a skull, so the missing parameter is reported when the world is made and
  // not at the first drop.
  EXPECT_EQ(errorOf([&] { makeUnloadedWorld(texts); }),
            "Actor type \"unit\" subtype \"walker\": missing parameter \"canSkullDrop\"");
}

}  // namespace
}  // namespace veltmark::tdengine::testing
