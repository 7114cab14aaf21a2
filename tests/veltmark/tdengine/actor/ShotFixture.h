#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WorldFixture.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Unit.h"

// The loaded fixture world with helpers for the gun and projectile tests:
// actors of a kind put on a tile, units that stay where they are put, and
// parameters and properties set by name.
namespace veltmark::tdengine::testing {

constexpr double SHOT_STEP = 1.0 / 30.0;

class ShotTest : public ::testing::Test {
 protected:
  template <class T>
  std::shared_ptr<T> make(const std::string& name, const std::string& subName, double x, double y,
                          double z = 0) {
    auto actor = std::dynamic_pointer_cast<T>(world->createActor(name, subName));
    EXPECT_TRUE(actor) << name << "/" << subName;
    if (actor) actor->setPosition(x, y, z);
    return actor;
  }

  std::shared_ptr<Gun> makeGun(const std::string& name, const std::string& subName, double x = 6.5,
                               double y = 4.5) {
    return make<Gun>(name, subName, x, y);
  }

  std::shared_ptr<Unit> makeUnit(double x, double y, const std::string& subName = "walker") {
    std::shared_ptr<Unit> unit = make<Unit>("unit", subName, x, y);
    if (unit) setValue(*unit, "speed", 0);
    return unit;
  }

  // Sets the parameter, adding it first when the actor lacks it.
  static void setValue(actor::Actor& actor, const std::string& name, double value) {
    if (!actor.getParameter(name)) actor.addParameter(std::make_shared<core::parameter::ParameterDef>(name));
    actor.getParameter(name)->set_value(value);
  }

  static std::shared_ptr<actor::Property> addProperty(actor::Actor& actor, const std::string& name) {
    return actor.addProperty(std::make_shared<actor::database::PropertyDef>(name));
  }

  static std::size_t countProperties(const actor::Actor& actor, const std::string& name) {
    const actor::Actor::PropertyList* list = actor.getPropertiesByName(name);
    return list == nullptr ? 0 : list->size();
  }

  // The undisposed actors of the world of that type and subtype.
  std::size_t count(const std::string& name, const std::string& subName) const {
    return world->getActors(name, subName).size();
  }

  WorldScope world{makeWorld()};
};

}  // namespace veltmark::tdengine::testing
