#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltAnimation.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"

// The actor views' fixtures: a view manager that records what it is asked
// for, and a bare world over "Actors.xml" and "MapDefinition.xml" beside
// this file (VELTMARK_ACTORVIEW_FIXTURES) that makes towers, guns and
// properties.
namespace actorview::testing {

using veltmark::graphic::VltViewObject;

// An animation of a number of frames and a size, centred on its origin.
class TestAnimation : public veltmark::graphic::VltAnimation {
 public:
  TestAnimation(const std::string& id, int frames, double width, double height)
      : m_width(width), m_height(height) {
    set_name(id);
    m_totalFrame = frames;
    m_endFrame = frames;
    m_currentFrame = 1;
  }
  platform::display::Rectangle getBounds(VltViewObject*) override {
    return {-m_width / 2, -m_height / 2, m_width, m_height};
  }
  void process(double dt) override {
    ++processCalls;
    VltAnimation::process(dt);
  }

  int processCalls = 0;

 private:
  double m_width;
  double m_height;
};

// A still picture of a size, hanging from its top-left corner.
class TestBitmap : public VltViewObject {
 public:
  TestBitmap(const std::string& id, double width) : m_width(width) { set_name(id); }
  platform::display::Rectangle getBounds(VltViewObject*) override { return {0, 0, m_width, 4}; }

 private:
  double m_width;
};

// Records every art request in order; animations have 4 frames and are
// 20 x 20, pictures are 20 wide, unless told otherwise by id.
class RecordingViewManager : public veltmark::core::VltDisposableObject,
                             public veltmark::graphic::IVltViewManager {
 public:
  struct Request {
    std::string kind;  // "bitmap" or "animation"
    std::string id;
    bool operator==(const Request&) const = default;
  };

  ViewPtr createBitmap(const std::string& name) override {
    if (name.empty()) throw std::invalid_argument("createBitmap Unknow ID !!");
    requests.push_back({"bitmap", name});
    const auto width = widths.find(name);
    return veltmark::core::create<TestBitmap>(name, width == widths.end() ? 20.0 : width->second);
  }
  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override {
    if (name.empty()) throw std::invalid_argument("createAnimation Unknow ID !!");
    requests.push_back({"animation", name});
    const auto frameCount = frames.find(name);
    const auto size = sizes.find(name);
    auto animation = veltmark::core::create<TestAnimation>(name, frameCount == frames.end() ? 4 : frameCount->second,
                                                           size == sizes.end() ? 20.0 : size->second.first,
                                                           size == sizes.end() ? 20.0 : size->second.second);
    animation->set_selfDestroy(selfDestroy);
    return animation;
  }
  ViewPtr createSprite() override { return veltmark::core::create<veltmark::graphic::VltSpriteNME>(); }
  ViewPtr createTextField() override { return createSprite(); }
  ViewPtr createGraphics() override { return createSprite(); }
  ViewPtr createButton(const ViewPtr&, const ViewPtr&, const ViewPtr&, const ViewPtr&, const ViewPtr&) override {
    return createSprite();
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t color, double alpha, double blurX, double blurY,
                                                 double strength, int quality, bool inner, bool knockout) override {
    return {color, alpha, blurX, blurY, strength, quality, inner, knockout};
  }

  // The ids asked for, of one kind, in order.
  std::vector<std::string> ids(const std::string& kind) const {
    std::vector<std::string> result;
    for (const Request& request : requests) {
      if (request.kind == kind) result.push_back(request.id);
    }
    return result;
  }

  std::vector<Request> requests;
  std::map<std::string, int> frames;
  std::map<std::string, std::pair<double, double>> sizes;
  std::map<std::string, double> widths;
};

inline std::string fixtureText(const std::string& name) {
  std::ifstream file(std::string(VELTMARK_ACTORVIEW_FIXTURES) + "/" + name);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A world without a map: enough to make towers, guns and properties.
inline std::shared_ptr<veltmark::tdengine::TowerDefenseWorld> makeViewWorld() {
  using veltmark::testing::parseDocument;
  auto mapDefinition = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  mapDefinition->getData(*parseDocument(fixtureText("MapDefinition.xml")));
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*parseDocument("<spawners><units/><champions/><bosses/><spawnerDefs/></spawners>"));
  auto world = veltmark::core::create<veltmark::tdengine::TowerDefenseWorld>(
      mapDefinition, spawnerDef, *parseDocument(fixtureText("Actors.xml")),
      *parseDocument("<actorsMapObjects/>"));
  world->init(*parseDocument("<spells/>"));
  return world;
}

// The world and the view manager of a view test; everything made here is
// disposed with the world.
class ViewTest : public ::testing::Test {
 protected:
  ~ViewTest() override { world->dispose(); }

  std::shared_ptr<veltmark::tdengine::Tower> makeTower(const std::string& subName, double x = 3, double y = 5) {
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

  std::shared_ptr<veltmark::actor::Property> addProperty(veltmark::actor::Actor& actor, const std::string& name) {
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
