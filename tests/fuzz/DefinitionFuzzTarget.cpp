/*
 * Reads arbitrary text as one of the game's definition files, with the first byte of the input
 * choosing which reader gets it. The text is parsed as XML once, and read() passes the document to
 * that reader. Maps and enemies are read against definitions parsed from the shipped files, while
 * spells and settings go into a mission built from them. These shared objects are made on first
 * use and kept for the life of the process. A std::exception from a reader counts as a refusal,
 * not as a failure.
 */
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "platform/AtomicFile.h"
#include "support/JoinPath.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/map/XmlMapConvertor.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/XmlDocument.h"

namespace fuzz {
namespace {

using veltmark::xml::XmlDocument;

// The shipped file of the folder the build hands over, read once: the
// definitions a fuzzed map or enemies file is read against.
std::shared_ptr<XmlDocument> shipped(const char* name) {
  const auto bytes = platform::readWholeFile(test_support::joinPath(VELTMARK_DEFS_DIR, "/", name)).value();
  return XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::shared_ptr<veltmark::tdengine::map::MapDefinition> mapDefinition() {
  // Parsed on the first call only. Later maps and the shipped mission share this one object, so a
  // change made to it would carry over into the inputs that follow.
  static const auto definition = [] {
    auto made = std::make_shared<veltmark::tdengine::map::MapDefinition>();
    made->getData(*shipped("MapDefinition.xml"));
    return made;
  }();
  return definition;
}

std::shared_ptr<veltmark::tdengine::spawner::SpawnerDef> spawnerDefinition() {
  static const auto definition = [] {
    auto made = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    made->getData(*shipped("SpawnerDefs.xml"));
    return made;
  }();
  return definition;
}

// A mission made once from the shipped files, which reads fuzzed spells and
// settings as a starting mission reads the shipped ones.
mission::Mission& shippedMission() {
  // One mission serves all later inputs, because building it means parsing several files. What one
  // input loads into it is still there for the next unless the loader replaces it.
  static const std::shared_ptr<mission::Mission> made = [] {
    auto def = std::make_shared<mission::MissionDef>();
    def->mapDef = mapDefinition();
    def->spawnerDef = spawnerDefinition();
    def->levelIndex = 0;
    def->regim = "day";
    return mission::Mission::create(def, *shipped("Actors.xml"), *shipped("ActorsMapObjects.xml"),
                                    *shipped("Spells.xml"));
  }();
  return *made;
}

void read(DefinitionKind kind, const XmlDocument& document) {
  // There is no default case, so a compiler that warns about unhandled enumerators points out a
  // kind added without a reader.
  switch (kind) {
    case DefinitionKind::Map: {
      auto map = veltmark::core::create<veltmark::tdengine::map::TDMap>(mapDefinition());
      veltmark::tdengine::map::XmlMapConvertor().setData(document, *map);
      map->dispose();
      break;
    }
    case DefinitionKind::Enemies:
      veltmark::tdengine::spawner::UnitSpawner(spawnerDefinition()).setData(document);
      break;
    case DefinitionKind::Actors: {
      veltmark::actor::database::ActorsDataBase dataBase;
      dataBase.parseXml(document);
      // Parsing alone does not run this check, so it is called here on whatever the parser
      // accepted.
      veltmark::tdengine::TowerDefenseWorld::checkActorDataBase(dataBase);
      break;
    }
    case DefinitionKind::Spells:
      shippedMission().loadSpells(document);
      break;
    case DefinitionKind::Settings:
      shippedMission().loadSettings(document);
      break;
    case DefinitionKind::MapDefinition:
      // A fresh object takes the fuzzed definition, which keeps the shared one from
      // mapDefinition() as shipped for later maps. The spawner definition below is treated the
      // same way.
      veltmark::tdengine::map::MapDefinition().getData(document);
      break;
    case DefinitionKind::SpawnerDefinition:
      veltmark::tdengine::spawner::SpawnerDef().getData(document);
      break;
  }
}

}  // namespace

int definition(const std::uint8_t* data, std::size_t size) {
  // Without this, data[0] would be read past the end and size - 1 would wrap round to a huge
  // length.
  if (size == 0) return 0;
  // The modulo keeps the value within the enumerators: byte 9 gives 9 % 7 = 2, which is Actors,
  // and byte 48 gives 6, SpawnerDefinition. DEFINITION_KINDS must grow with the enum, or the new
  // kind is never chosen.
  const auto kind = static_cast<DefinitionKind>(data[0] % DEFINITION_KINDS);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // A file that is no XML is refused by the loader before any reader.
  const std::shared_ptr<XmlDocument> document = XmlDocument::parse(text);
  if (!document) return 0;
  try {
    read(kind, *document);
  } catch (const std::exception&) {
    // The mission refuses to start and names the fault.
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::definition(data, size);
}
#endif
