#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/IDataManager.h"
#include "media/MediaLock.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "mission/MissionProgress.h"
#include "support/JoinPath.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

// The mission tests' level and its start: the definition files beside this
// file ("MapDefinition.xml", "ActorsMapObjects.xml", "SpawnerDefs.xml",
// "Actors.xml", "Spells.xml", "MissionSettings.xml") and the fixture level
// "maps/Map_1.xml" with its 25 waves "maps/Enemies_1.xml".
namespace mission::test {

inline std::string fixturePath(const std::string& relative) {
  return test_support::joinPath(VELTMARK_MISSION_FIXTURES, "/", relative);
}

// The parsed fixture file; a missing or malformed one fails the test at once.
inline std::shared_ptr<veltmark::xml::XmlDocument> loadFixture(const std::string& relative) {
  std::string error;
  std::shared_ptr<veltmark::xml::XmlDocument> document =
      veltmark::xml::XmlDocument::load(fixturePath(relative), &error);
  if (!document) throw std::runtime_error("fixture " + fixturePath(relative) + " does not load: " + error);
  return document;
}

// The game's definitions as the fixture folder holds them: a fresh document
// on every call; the one level is level 1, any other level (and the map
// picture settings, which the fixture lacks) answers null.
class FixtureDataManager : public app::IDataManager {
 public:
  std::shared_ptr<veltmark::xml::XmlDocument> createMapDefinition() override {
    return loadFixture("MapDefinition.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsMapObjects() override {
    return loadFixture("ActorsMapObjects.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createSpawnerDefs() override {
    return loadFixture("SpawnerDefs.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsDb() override { return loadFixture("Actors.xml"); }
  std::shared_ptr<veltmark::xml::XmlDocument> createSpellsDb() override { return loadFixture("Spells.xml"); }
  std::shared_ptr<veltmark::xml::XmlDocument> createMissionSettings() override {
    return loadFixture("MissionSettings.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() override { return nullptr; }
  std::shared_ptr<veltmark::xml::XmlDocument> createMap(int level) override {
    return level == 1 ? loadFixture("maps/Map_1.xml") : nullptr;
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createUnitSpawner(int level) override {
    return level == 1 ? loadFixture("maps/Enemies_1.xml") : nullptr;
  }
};

// One mission of the fixture level with fresh progression objects; sounds
// stay off while the fixture lives, as in every headless run.
struct MissionFixture : MissionProgress {
  static constexpr double STEP = 1.0 / 30;

  MissionFixture() {
    media::MediaLock::bind([] { return true; });
  }

  std::shared_ptr<mission::Mission> mission;

  // The start record of the fixture files: level index 0, day.
  std::shared_ptr<mission::MissionDef> makeDef(const std::string& regim = "day") const {
    FixtureDataManager data;
    auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
    mapDef->getData(*data.createMapDefinition());
    auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    spawnerDef->getData(*data.createSpawnerDefs());
    auto def = std::make_shared<mission::MissionDef>();
    def->mapDef = mapDef;
    def->spawnerDef = spawnerDef;
    def->levelIndex = 0;
    def->regim = regim;
    fill(*def);
    return def;
  }

  // The whole start: the start record (changed by adjust when given), then
  // create, loadSettings (the document given or the fixture's), loadMap (the
  // map file given, with the fixture's enemies) and initLightBlock.
  mission::Mission& start(const std::string& regim = "day",
                          std::function<void(mission::MissionDef&)> adjust = {},
                          const std::string& mapFile = "maps/Map_1.xml",
                          std::shared_ptr<veltmark::xml::XmlDocument> settings = nullptr) {
    std::shared_ptr<mission::MissionDef> def = makeDef(regim);
    if (adjust) adjust(*def);
    FixtureDataManager data;
    mission = mission::Mission::create(def, *data.createActorsDb(), *data.createActorsMapObjects(),
                                       *data.createSpellsDb());
    mission->loadSettings(settings ? *settings : *data.createMissionSettings());
    const std::shared_ptr<veltmark::xml::XmlDocument> enemies = data.createUnitSpawner(1);
    mission->loadMap(*loadFixture(mapFile), enemies.get());
    mission->initLightBlock();
    return *mission;
  }

  // Steps the mission in ticks of 1/30 s.
  void step(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) mission->process(STEP);
  }

  ~MissionFixture() {
    if (mission && !mission->get_disposed()) mission->dispose();
    media::MediaLock::bind({});
  }

  MissionFixture(const MissionFixture&) = delete;
  MissionFixture& operator=(const MissionFixture&) = delete;
};

}  // namespace mission::test
