/*
 * Covers the two ways an item ends: activation, which yields its resource and makes its "create"
 * actors, and running out of time uncollected, which leaves its drop. The fixture records the
 * items that the world announces, and makeItem clears that record so it covers only what follows.
 * The tests then activate the item or step the world and compare the record with the item's own
 * signals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/tdengine/actor/Item.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = 1.0 / 30.0;

class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record holds shared pointers, so the items can still be examined after the call that
    // made them.
    world->signalItemCreated.addSlot(signal::VltSlot<Item*>::closure(
        [this](Item* item) { created.push_back(core::sharedAs<Item>(item)); }));
  }

  std::shared_ptr<Item> makeItem(const std::string& subName, double x = 3.5, double y = 2.5) {
    auto item = std::dynamic_pointer_cast<Item>(world->createActor("item", subName));
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed creation is noted
    // here and null goes back to the caller.
    EXPECT_TRUE(item) << subName;
    if (item) item->setPosition(x, y, 0);
    // Must come last: the counts in the tests are of items announced after this one was made.
    created.clear();
    return item;
  }

  testing::WorldScope world{testing::makeWorld()};
  std::vector<std::shared_ptr<Item>> created;
};

struct Yield {
  // Empty when the item's code matches no known resource.
  std::optional<GameResource> resource;
  double amount;
};

TEST_F(ItemTest, AnInactiveItemIgnoresActivationUntilItBecomesActive) {
  const auto coin = makeItem("goldCoin");
  int activated = 0;
  std::vector<Yield> yields;
  coin->signalActivated.addSlot(signal::VltSlot<Item*>::closure([&](Item*) { ++activated; }));
  coin->signalResourceGenerated.addSlot(signal::VltSlot<Item*, std::optional<GameResource>, double>::closure(
      [&](Item*, std::optional<GameResource> resource, double amount) {
        yields.push_back({resource, amount});
      }));
  // An activation while inactive has no effect and is not remembered: the item is neither
  // activated nor disposed, and signals nothing.
  coin->getParameter("active")->set_value(0);
  coin->activate();
  EXPECT_FALSE(coin->get_activated());
  EXPECT_FALSE(coin->get_disposed());
  EXPECT_EQ(activated, 0);
  EXPECT_TRUE(yields.empty());

  coin->getParameter("active")->set_value(1);
  // The second call does everything at once: one signal, one yield of 5 gold, and the item's
  // disposal.
  coin->activate();
  EXPECT_TRUE(coin->get_activated());
  EXPECT_TRUE(coin->get_disposed());
  EXPECT_EQ(activated, 1);
  ASSERT_EQ(yields.size(), 1u);
  EXPECT_EQ(yields[0].resource, GameResource::GOLD);
  EXPECT_EQ(yields[0].amount, 5);
  EXPECT_TRUE(created.empty()) << "an activated item drops nothing";
}

TEST_F(ItemTest, TheResourceFollowsTheCodeAndNeedsAnAmount) {
  struct Case {
    const char* subName;
    std::optional<double> resourceId;  // Overrides the type's code.
    bool withAmount;
    std::vector<std::optional<GameResource>> yielded;
  };
  // A list holding std::nullopt means one signal without a resource, as for the code 3; the empty
  // list means no signal at all, as when the amount is missing.
  const Case cases[] = {
      {"goldCoin", std::nullopt, true, {GameResource::GOLD}},
      {"manaPotion", std::nullopt, true, {GameResource::MANA}},
      {"skull", std::nullopt, true, {GameResource::PREMIUM}},
      {"goldCoin", 3, true, {std::nullopt}},
      {"goldCoin", std::nullopt, false, {}},
  };
  for (const Case& c : cases) {
    const auto item = makeItem(c.subName);
    if (c.resourceId) item->getParameter("resourceId")->set_value(*c.resourceId);
    if (!c.withAmount) item->removeParameter("resourceGeneration");
    EXPECT_EQ(item->getGenerationParam() != nullptr, c.withAmount);
    std::vector<std::optional<GameResource>> yielded;
    item->signalResourceGenerated.addSlot(
        signal::VltSlot<Item*, std::optional<GameResource>, double>::closure(
            [&](Item*, std::optional<GameResource> resource, double) { yielded.push_back(resource); }));
    int activated = 0;
    item->signalActivated.addSlot(signal::VltSlot<Item*>::closure([&](Item*) { ++activated; }));
    item->activate();
    EXPECT_EQ(yielded, c.yielded) << c.subName;
    // Activation is still signalled once when nothing is yielded.
    EXPECT_EQ(activated, 1) << c.subName;
  }
}

TEST_F(ItemTest, CreatedActorsAppearOnTheItemAndOnlySelfTargetsHeadForIt) {
  const auto chest = makeItem("treasureChest", 3.5, 2.5);
  auto other = std::make_shared<actor::database::ActorReference>("item", "manaPotion");
  // Any value other than the item itself will do; the created potion must then get no target.
  other->attributes["target"] = "elsewhere";
  // Has to be added before activate, which reads the references. It comes after the chest's own
  // gold coin, hence the order of the record.
  chest->get_def()->addActorRef("create", other);
  chest->activate();
  ASSERT_EQ(created.size(), 2u) << "the two created actors and no drop";
  EXPECT_EQ(created[0]->get_def()->subName, "goldCoin");
  EXPECT_EQ(created[1]->get_def()->subName, "manaPotion");
  for (const auto& item : created) {
    EXPECT_DOUBLE_EQ(item->x, 3.5);
    EXPECT_DOUBLE_EQ(item->y, 2.5);
  }
  // The coin is both placed on the chest and sent to that same point.
  ASSERT_TRUE(created[0]->get_target());
  EXPECT_DOUBLE_EQ(created[0]->get_target()->get_xTarget(), 3.5);
  EXPECT_DOUBLE_EQ(created[0]->get_target()->get_yTarget(), 2.5);
  EXPECT_FALSE(created[1]->get_target());
}

TEST_F(ItemTest, AnItemThatExpiresUncollectedLeavesItsDropOnce) {
  const auto chest = makeItem("treasureChest", 3.5, 2.5);
  int expired = 0;
  chest->signalSelfDisposed.addSlot(
      signal::VltSlot<actor::Actor*>::closure([&](actor::Actor*) { ++expired; }));
  // The limit of 11 s leaves a second beyond the item's 10 s and keeps the loop finite if it never
  // expires.
  for (double t = 0; t < 11 && !chest->get_disposed(); t += STEP) world->process(STEP);
  EXPECT_TRUE(chest->get_disposed()) << "its self-dispose time is 10 s";
  EXPECT_EQ(expired, 1);
  ASSERT_EQ(created.size(), 3u) << "one coin and two more";
  for (const auto& item : created) {
    EXPECT_EQ(item->get_def()->subName, "goldCoin");
    EXPECT_DOUBLE_EQ(item->x, 3.5) << "no drop radius";
  }
  // The item is already disposed; a further call must not leave a second drop.
  chest->dispose();
  EXPECT_EQ(created.size(), 3u);
}

TEST_F(ItemTest, TheDefinitionCheckWantsActiveAndKnownCreatedTypes) {
  const auto* dataBase = world->get_dataBase();
  std::vector<std::string> problems;
  Item::checkDefinition(*dataBase->getActorTypeDefCopy("item", "treasureChest"), *dataBase, problems);
  // The message is evaluated only on failure, so front() is not reached while the vector is empty.
  EXPECT_TRUE(problems.empty()) << problems.front();

  const auto def = dataBase->getActorTypeDefCopy("item", "treasureChest");
  def->removeParameterDef("active");
  def->addActorRef("create", std::make_shared<actor::database::ActorReference>("item", "ghost"));
  // The vector is still empty from the first check, so it ends up with just these two problems.
  // Both come from one pass, the parameter before the reference.
  Item::checkDefinition(*def, *dataBase, problems);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "missing parameter \"active\"",
                          "\"create\" names \"item\" / \"ghost\", which is not a type of the file"}));
}

}  // namespace
}  // namespace veltmark::tdengine
