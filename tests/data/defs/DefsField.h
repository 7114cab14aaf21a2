#pragma once

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "media/MediaLock.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "mission/MissionProgress.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

// The shipped definition files in a real mission, on the field of
// field/ beside this file: "Map.xml" (30 x 20, free upland in the top-left
// corner for towers, a town, a tavern, a gold mine and a sacred stone by the
// road), its waves "Enemies.xml" and its spawner definition "Spawner.xml",
// which is read next to the shipped "SpawnerDefs.xml" as a level's own is.
namespace data_defs::test {

// The files a mission reads, in the order the game reads them, and the map
// picture's settings, which only the map view reads.
inline constexpr std::array<const char*, 7> DEFS_FILES = {
    "MapDefinition.xml", "ActorsMapObjects.xml", "SpawnerDefs.xml",    "Actors.xml",
    "Spells.xml",        "MissionSettings.xml",  "MapViewSettings.xml"};
inline constexpr std::array<const char*, 3> FIELD_FILES = {"Map.xml", "Enemies.xml", "Spawner.xml"};

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts of the ten files, read once: parsing them is part of the start.
struct FieldTexts {
  std::array<std::string, DEFS_FILES.size()> defs;
  std::array<std::string, FIELD_FILES.size()> field;

  static FieldTexts read(const std::string& defsFolder, const std::string& fieldFolder) {
    FieldTexts texts;
    for (std::size_t i = 0; i < DEFS_FILES.size(); ++i)
      texts.defs[i] = readText(defsFolder + "/" + DEFS_FILES[i]);
    for (std::size_t i = 0; i < FIELD_FILES.size(); ++i)
      texts.field[i] = readText(fieldFolder + "/" + FIELD_FILES[i]);
    return texts;
  }
};

inline std::shared_ptr<veltmark::xml::XmlDocument> parseNamed(const std::string& text,
                                                              const std::string& name) {
  std::string error;
  std::shared_ptr<veltmark::xml::XmlDocument> document = veltmark::xml::XmlDocument::parse(text, &error);
  if (!document) throw std::runtime_error(name + " does not parse: " + error);
  return document;
}

// One mission of the field on fresh progression objects, sounds off while it
// lives. start parses every file, builds the world and loads the field.
struct FieldMission : mission::test::MissionProgress {
  FieldMission() {
    media::MediaLock::bind([] { return true; });
  }
  ~FieldMission() {
    if (mission && !mission->get_disposed()) mission->dispose();
    if (!restrictions->get_disposed()) restrictions->dispose();
    media::MediaLock::bind({});
  }
  FieldMission(const FieldMission&) = delete;
  FieldMission& operator=(const FieldMission&) = delete;

  mission::Mission& start(const FieldTexts& texts) {
    std::array<std::shared_ptr<veltmark::xml::XmlDocument>, DEFS_FILES.size()> defs;
    for (std::size_t i = 0; i < DEFS_FILES.size(); ++i) defs[i] = parseNamed(texts.defs[i], DEFS_FILES[i]);
    std::array<std::shared_ptr<veltmark::xml::XmlDocument>, FIELD_FILES.size()> field;
    for (std::size_t i = 0; i < FIELD_FILES.size(); ++i)
      field[i] = parseNamed(texts.field[i], FIELD_FILES[i]);
    const auto& [mapDefinition, actorsMapObjects, spawnerDefs, actors, spells, settings, mapViewSettings] =
        defs;
    const auto& [map, enemies, spawner] = field;

    auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
    mapDef->getData(*mapDefinition);
    auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    spawnerDef->getData(*spawnerDefs);
    spawnerDef->getSpawnerDef(spawner->root());

    auto def = std::make_shared<mission::MissionDef>();
    def->mapDef = mapDef;
    def->spawnerDef = spawnerDef;
    def->levelIndex = 0;
    def->regim = "day";
    fill(*def);
    mission = mission::Mission::create(def, *actors, *actorsMapObjects, *spells);
    mission->loadSettings(*settings);
    mission->loadMap(*map, enemies.get());
    mission->initLightBlock();
    return *mission;
  }

  std::shared_ptr<mission::Mission> mission;
};

}  // namespace data_defs::test
