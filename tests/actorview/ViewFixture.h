#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "RecordingViewManager.h"
#include "ViewWorld.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"

// The fixture of the actor views' tests: a bare world (ViewWorld.h) and a
// view manager that records what it is asked for.
namespace actorview::testing {

// The world and the view manager of a view test; everything made here is
// disposed with the world.
class ViewTest : public ::testing::Test {
 protected:
  ~ViewTest() override { world->dispose(); }

  std::shared_ptr<veltmark::tdengine::Tower> makeTower(const std::string& subName, double x = 3,
                                                       double y = 5) {
    auto tower = std::dynamic_pointer_cast<veltmark::tdengine::Tower>(world->createActor("tower", subName));
    if (!tower) throw std::runtime_error("no tower " + subName);
    tower->setPosition(x, y, 0);
    return tower;
  }

  std::shared_ptr<veltmark::tdengine::Gun> makeGun(const std::string& subName = "denGun") {
    auto gun = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(world->createActor("gun", subName));
    if (!gun) throw std::runtime_error("no gun " + subName);
    return gun;
  }

  std::shared_ptr<veltmark::actor::Property> addProperty(veltmark::actor::Actor& actor,
                                                         const std::string& name) {
    return actor.addProperty(world->get_dataBase()->getPropertyDefCopy(name));
  }

  // Transforms the actor into another type of its kind.
  void transform(veltmark::actor::Actor& actor, const std::string& subName) {
    actor.transformTo(world->get_dataBase()->getActorTypeDefCopy(actor.get_def()->name, subName));
  }

  std::shared_ptr<veltmark::tdengine::TowerDefenseWorld> world = makeViewWorld();
  std::shared_ptr<RecordingViewManager> manager = veltmark::core::create<RecordingViewManager>();
};

}  // namespace actorview::testing
