/*
 * Switches actors between types through a TransformOperation, called directly and then through a
 * property's trigger. A transformation applies when the actor's type name equals that of the
 * reference; the operation then records the type being left, and an undo returns to that one.
 */
#include "veltmark/actor/operation/TransformOperation.h"

#include <gtest/gtest.h>

#include "veltmark/actor/ActorTestSupport.h"
#include "veltmark/actor/database/TransformOperationDef.h"

namespace veltmark::actor::operation {
namespace {

using database::ActorReference;
using database::TransformOperationDef;
using testing::World;

TEST(TransformOperation, TransformsWithinItsKindAndBackToTheTypeLastLeft) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  // The property is created but not added to an actor; holder keeps it alive while the operation
  // uses its raw pointer.
  const std::shared_ptr<Property> holder = world.manager->createPropertyByDef(world.property("upgrade"));
  TransformOperationDef def("t", "", std::make_shared<ActorReference>("tower", "rank2"));
  TransformOperation operation(&def, holder.get());

  operation.performOnActor(unit.get(), true);  // nothing to return to yet
  operation.performOnActor(unit.get());        // another kind: nothing, and nothing recorded
  EXPECT_EQ(unit->get_def()->name, "unit");
  operation.performOnActor(tower.get(), true);
  EXPECT_EQ(tower->get_def()->subName, "rank1");

  operation.performOnActor(tower.get());
  EXPECT_EQ(tower->get_def()->subName, "rank2");
  def.actorRef = std::make_shared<ActorReference>("tower", "base");
  operation.performOnActor(tower.get());
  EXPECT_EQ(tower->get_def()->subName, "base");
  operation.performOnActor(tower.get(), true);
  // The second change left rank2, so the undo goes there and not to rank1, where the tower began;
  // originalSubName still tells the starting type.
  EXPECT_EQ(tower->get_def()->subName, "rank2");
  EXPECT_EQ(tower->get_def()->originalSubName, "rank1");
}

TEST(TransformOperation, ATriggeredUpgradeTransformsTheActorInItsStep) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  tower->addProperty(world.property("upgrade"));
  world.step();
  EXPECT_EQ(tower->get_def()->subName, "rank2");
  EXPECT_EQ(testing::countOf(*tower, "upgrade"), 1u);
}

}  // namespace
}  // namespace veltmark::actor::operation
