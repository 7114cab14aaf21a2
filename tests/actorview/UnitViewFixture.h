/*
 * Gives unit view tests a world that creates units, guns and gems by name, and a view manager that
 * records what the views ask for. A test makes an actor, builds a view over it, changes the actor
 * and then drives the view by hand, tick by tick. SetUp puts the sound router in place before the
 * test body runs, and TearDown disposes the world before the router goes. The fixture keeps no
 * list of views, so a test disposes its own.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "RecordingViewManager.h"
#include "UnitViewWorld.h"
#include "ViewWorld.h"
#include "actorview/UnitView.h"
#include "actorview/ViewConstruction.h"
#include "media/MediaLock.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundConst.h"
#include "support/TestSupport.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Unit.h"

// The unit views' tests: the world of UnitViewWorld.h, a recording view
// manager and sound managers that record what the views play.
namespace actorview::testing {

// The world, a recording view manager and sound managers that record what
// the views play.
class UnitViewTest : public ::testing::Test {
 protected:
  // Seconds per tick: a span of 0.3 s takes nine of them.
  static constexpr double STEP = 1.0 / 30;

  void SetUp() override {
    media::MediaLock::bind({});
    media::SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
  }
  void TearDown() override {
    world->dispose();
    media::SoundConst::destroy();
  }

  std::shared_ptr<veltmark::tdengine::Unit> makeUnit(const std::string& subName, double x = 2.5,
                                                     double y = 4.5) {
    // A failed creation and an actor of another class both end as null here, so a wrong name stops
    // the test at once.
    auto unit = std::dynamic_pointer_cast<veltmark::tdengine::Unit>(world->createActor("unit", subName));
    if (!unit) throw std::runtime_error("no unit " + subName);
    unit->setPosition(x, y, 0);
    return unit;
  }

  std::shared_ptr<veltmark::tdengine::Gun> makeGun(const std::string& subName) {
    auto gun = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(world->createActor("gun", subName));
    if (!gun) throw std::runtime_error("no gun " + subName);
    return gun;
  }

  std::shared_ptr<veltmark::tdengine::Gem> makeGem(int number) {
    auto gem = std::dynamic_pointer_cast<veltmark::tdengine::Gem>(world->createActor("gem", "gem"));
    if (!gem) throw std::runtime_error("no gem");
    // Every gem is created from the same type, so the number alone tells them apart: 1 leads to
    // Gem_Indicator_1.
    gem->number = number;
    return gem;
  }

  std::shared_ptr<veltmark::actor::Property> addProperty(veltmark::actor::Actor& actor,
                                                         const std::string& name) {
    return actor.addProperty(world->get_dataBase()->getPropertyDefCopy(name));
  }

  void transform(veltmark::actor::Actor& actor, const std::string& subName) {
    actor.transformTo(world->get_dataBase()->getActorTypeDefCopy("unit", subName));
  }

  std::shared_ptr<UnitView> makeView(const std::shared_ptr<veltmark::tdengine::Unit>& unit) {
    return createView<UnitView>(manager, unit);
  }

  // Steps the view's own work and its pictures, as the mission's tick and
  // its layers do.
  static void step(UnitView& view, int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      view.process(STEP);
      // The picture is looked up again after the view's own work, which may have left the view
      // without one.
      if (view.get_image()) view.get_image()->process(STEP);
    }
  }

  std::shared_ptr<media::testing::RecordingSoundManager> gui =
      veltmark::core::create<media::testing::RecordingSoundManager>();
  std::shared_ptr<media::testing::RecordingSoundManager> game =
      veltmark::core::create<media::testing::RecordingSoundManager>();
  std::shared_ptr<UnitViewWorld> world = makeUnitViewWorld();
  std::shared_ptr<RecordingViewManager> manager = veltmark::core::create<RecordingViewManager>();
};

}  // namespace actorview::testing
