// One step of the tower-defence world in a full scene: 300 walking units
// (every sixth behind a shield, which each hit first aims the damage at),
// 60 towers and 200 projectiles in flight on a 40 x 30 map. The second case
// holds the same scene still (every gun charmed, every unit and projectile
// suspended): such a step creates nothing, so it must allocate nothing.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

using veltmark::actor::topdown::TopDownActor;
using veltmark::actor::topdown::Vector2DTarget;
using veltmark::tdengine::Gun;
using veltmark::tdengine::Projectile;
using veltmark::tdengine::TowerDefenseWorld;
using veltmark::tdengine::Unit;
using veltmark::xml::XmlDocument;

constexpr int COLS = 40;
constexpr int ROWS = 30;
constexpr int UNITS = 300;
constexpr int PROJECTILES = 200;
constexpr double STEP = 1.0 / 30;
// Every this many units one carries a shield.
constexpr int SHIELDED_EVERY = 6;
// Steps run on one scene before it is built anew (the units walk on).
constexpr int STEPS_PER_SCENE = 90;

std::string fixtureText(const std::string& name) {
  std::ifstream file(std::string(VELTMARK_TD_FIXTURES) + "/" + name);
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::shared_ptr<XmlDocument> parse(const std::string& text) {
  std::string error;
  std::shared_ptr<XmlDocument> document = XmlDocument::parse(text, &error);
  if (!document) throw std::runtime_error("bench document: " + error);
  return document;
}

// The fixture database with units that no arrow kills within a scene.
std::string actorsText() {
  std::string text = fixtureText("actor/Actors.xml");
  const std::string from = "parameterName=\"hp\" minValue=\"0\" maxValue=\"30\"";
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("bench: no unit hp in the actor fixture");
  text.replace(at, from.size(), "parameterName=\"hp\" minValue=\"0\" maxValue=\"1000000\"");
  return text;
}

// Road, with tower spots (one grass tile each) in five rows of twelve,
// entered on the top row and left through a cave on the bottom rows.
std::string mapText() {
  std::string text = "<map><description id=\"bench\"/><size cols=\"" + std::to_string(COLS) + "\" rows=\"" +
                     std::to_string(ROWS) + "\"/><defaultTile tileTypeId=\"road\"/><tiles>";
  for (int row = 4; row <= 24; row += 5) {
    for (int k = 0; k < 12; ++k) {
      text += "<tile tileTypeId=\"grass\" col=\"" + std::to_string(2 + 3 * k) + "\" row=\"" +
              std::to_string(row) + "\"/>";
    }
  }
  text +=
      "</tiles><objects><object objectId=\"cave\" col=\"19\" row=\"28\"/></objects>"
      "<gems><gem x=\"30.5\" y=\"2.5\"/></gems><entrances>"
      "<entrance col=\"0\" row=\"0\"/><entrance col=\"20\" row=\"0\"/><entrance col=\"39\" row=\"0\"/>"
      "</entrances></map>";
  return text;
}

struct Documents {
  std::shared_ptr<const veltmark::tdengine::map::MapDefinition> mapDef;
  std::shared_ptr<const veltmark::tdengine::spawner::SpawnerDef> spawnerDef;
  std::shared_ptr<XmlDocument> actors = parse(actorsText());
  std::shared_ptr<XmlDocument> table = parse(fixtureText("actor/ActorsMapObjects.xml"));
  std::shared_ptr<XmlDocument> spells = parse("<spells/>");
  std::shared_ptr<XmlDocument> map = parse(mapText());
  std::shared_ptr<XmlDocument> enemies = parse(fixtureText("actor/Enemies.xml"));

  Documents() {
    auto definition = std::make_shared<veltmark::tdengine::map::MapDefinition>();
    definition->getData(*parse(fixtureText("MapDefinition.xml")));
    mapDef = definition;
    auto spawner = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    spawner->getData(*parse(fixtureText("actor/SpawnerDefs.xml")));
    spawnerDef = spawner;
  }
};

const Documents& documents() {
  static const Documents shared;
  return shared;
}

void setParameter(TopDownActor& actor, const std::string& name, double value) {
  std::shared_ptr<veltmark::core::parameter::Parameter> parameter = actor.getParameter(name);
  if (!parameter)
    parameter = actor.addParameter(std::make_shared<veltmark::core::parameter::ParameterDef>(name));
  parameter->set_value(value);
}

struct Scene {
  std::shared_ptr<TowerDefenseWorld> world;
  std::vector<std::shared_ptr<TopDownActor>> units;
  // Where the units stood once the scene was ready.
  std::vector<std::pair<double, double>> unitStarts;
  std::vector<std::shared_ptr<TopDownActor>> towers;
  std::vector<std::shared_ptr<TopDownActor>> projectiles;

  ~Scene() {
    if (world) world->dispose();
  }
};

std::unique_ptr<Scene> buildScene(bool still) {
  veltmark::math::RandomSource::seed(21);
  const Documents& docs = documents();
  auto scene = std::make_unique<Scene>();
  scene->world =
      veltmark::core::create<TowerDefenseWorld>(docs.mapDef, docs.spawnerDef, *docs.actors, *docs.table);
  TowerDefenseWorld& world = *scene->world;
  world.init(*docs.spells);
  world.spawnTimerOn = false;
  world.loadMap(*docs.map, docs.enemies.get());

  for (int row = 4; row <= 24; row += 5) {
    for (int k = 0; k < 12; ++k) {
      auto tower = std::dynamic_pointer_cast<TopDownActor>(world.createActor("tower", "archer"));
      if (!world.addActorOnMap(2 + 3 * k, row, tower))
        throw std::runtime_error("bench: a tower spot is taken");
      scene->towers.push_back(tower);
    }
  }
  // Units on the road between the tower rows, spread over the map.
  for (int i = 0; i < UNITS; ++i) {
    const char* kind = i % SHIELDED_EVERY == 0 ? "guarded" : "walker";
    auto unit = std::dynamic_pointer_cast<TopDownActor>(world.createActor("unit", kind));
    const int band = i % 5;
    unit->setPosition(0.5 + (i * 7) % COLS, 2.5 + 5 * band + (i / 5) % 2, 0);
    scene->units.push_back(unit);
  }
  // Slow projectiles aimed at far ground points: in flight for the whole scene.
  for (int i = 0; i < PROJECTILES; ++i) {
    auto projectile = std::dynamic_pointer_cast<TopDownActor>(world.createActor("projectile", "arrow"));
    const double x = 0.5 + (i * 13) % COLS;
    const double y = 1.5 + (i * 3) % (ROWS - 3);
    projectile->setPosition(x, y, 0);
    setParameter(*projectile, "speed", 0.2);
    projectile->setTarget(std::make_shared<Vector2DTarget>(COLS - x, ROWS - y, 0));
    scene->projectiles.push_back(projectile);
  }
  if (still) {
    for (const auto& tower : scene->towers) {
      for (const auto& child : tower->get_children()) {
        if (auto* gun = dynamic_cast<Gun*>(child.get())) setParameter(*gun, "charmed", 1);
      }
    }
    for (const auto& unit : scene->units) unit->setSuspended();
    for (const auto& projectile : scene->projectiles) projectile->setSuspended();
  }
  // Past the first steps, where the walkers choose their paths.
  for (int i = 0; i < 3; ++i) world.process(STEP);
  for (const auto& unit : scene->units) scene->unitStarts.emplace_back(unit->x, unit->y);
  return scene;
}

void runScene(benchmark::State& state, bool still) {
  std::unique_ptr<Scene> scene = buildScene(still);
  long long allocations = 0;
  long long steps = 0;
  int sceneSteps = 0;
  for (auto _ : state) {
    if (sceneSteps == STEPS_PER_SCENE) {
      state.PauseTiming();
      scene.reset();
      scene = buildScene(still);
      sceneSteps = 0;
      state.ResumeTiming();
    }
    const long long before = allocationCount();
    scene->world->process(STEP);
    allocations += allocationCount() - before;
    ++steps;
    ++sceneSteps;
  }
  state.counters["allocations/step"] =
      steps > 0 ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
  state.counters["actors"] = static_cast<double>(scene->world->get_actors().size());
  int moved = 0;
  for (std::size_t i = 0; i < scene->units.size(); ++i) {
    if (scene->units[i]->x != scene->unitStarts[i].first || scene->units[i]->y != scene->unitStarts[i].second)
      ++moved;
  }
  state.counters["units moved"] = moved;
  veltmark::math::RandomSource::set(nullptr);
}

void BM_TDWorldStep(benchmark::State& state) { runScene(state, false); }
void BM_TDWorldStepStill(benchmark::State& state) { runScene(state, true); }

}  // namespace

BENCHMARK(BM_TDWorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TDWorldStepStill)->Unit(benchmark::kMicrosecond);
