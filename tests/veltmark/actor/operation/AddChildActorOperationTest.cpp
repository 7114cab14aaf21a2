/*
 * Runs a tower whose spawner property triggers an operation over stepped time, and checks that
 * each trigger attaches one new bullet to the tower.
 */
#include "veltmark/actor/operation/AddChildActorOperation.h"

#include <gtest/gtest.h>

#include "veltmark/actor/ActorTestSupport.h"

namespace veltmark::actor::operation {
namespace {

using testing::World;

TEST(AddChildActorOperation, EveryTriggerAddsAChildOfTheReferencedType) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "base");
  tower->addProperty(world.property("spawner"));  // first at 1 s, then every second
  world.step(31);
  ASSERT_EQ(tower->get_children().size(), 1u);
  const std::shared_ptr<Actor> bullet = tower->get_children().front();
  EXPECT_EQ(bullet->get_def()->name, "bullet");
  EXPECT_EQ(bullet->get_parent(), tower);
  world.step(30);
  EXPECT_EQ(tower->get_children().size(), 2u);
  // The tower and its two bullets: children are listed by the manager as well.
  EXPECT_EQ(world.manager->get_actors().size(), 3u);
}

}  // namespace
}  // namespace veltmark::actor::operation
