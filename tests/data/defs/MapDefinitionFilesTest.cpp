// The shipped map definition files ("MapDefinition.xml", "ActorsMapObjects.xml",
// "MapViewSettings.xml") read the way the game reads them: through
// app::DataManager over the built asset folder, into their real readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DataManager.h"
#include "app/DefaultAssetLibrary.h"
#include "app/base/GlobalRes.h"
#include "app/global/Global.h"
#include "data/grimoralia/BuildingStats.h"
#include "data/grimoralia/TowersStats.h"
#include "mission/mapview/MapView.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/map/XmlMapConvertor.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using veltmark::core::create;
using veltmark::tdengine::TowerDefenseWorld;
using veltmark::tdengine::map::MapDefinition;
using veltmark::tdengine::map::TDMap;
using veltmark::xml::XmlDocument;

// The layers besides the gem ones: three groups, each with a plain, a flying and an obstacle
// layer. The definition test adds the gem layers to this list before comparing.
const std::vector<std::string> STANDARD_LAYERS = {
    TDMap::BASE,    TDMap::BASE_FLYING,    TDMap::BASE_OBSTACLE,
    TDMap::REVERSE, TDMap::REVERSE_FLYING, TDMap::REVERSE_OBSTACLE,
    TDMap::GEMS,    TDMap::GEMS_FLYING,    TDMap::GEMS_OBSTACLE};

// An actors file without actors: the table and the map objects need none.
const char* const EMPTY_ACTORS =
    "<actorsFile><prototypes><parameters/><properties/><actors/></prototypes>"
    "<types><actors/></types><rules/></actorsFile>";

// The tests tell the flying and obstacle layers from the others by the end of their names,
// "Flying" or "Obstacle".
bool endsWith(const std::string& text, const std::string& tail) { return text.ends_with(tail); }

// Throws rather than returning null, so callers can dereference the result at once and a slip in a
// test's own XML is reported with the parser's message.
std::shared_ptr<XmlDocument> parse(const std::string& text) {
  std::string error;
  auto document = XmlDocument::parse(text, &error);
  if (!document) throw std::runtime_error("test document does not parse: " + error);
  return document;
}

// The game's asset library over the built asset folder, and the resource
// facade over it, as the game sets them up (it runs in that folder).
class DefinitionFiles : public ::testing::Test {
 protected:
  // The working folder, the default library and the facade are state of the whole process. They
  // are set from the bottom up: the folder first, then the library over it, then the facade.
  void SetUp() override {
    fs::current_path(VELTMARK_ASSET_DIR);
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                               std::make_shared<app::DefaultAssetLibrary>("manifest", false));
    app::GlobalRes::init(&app::Global::get_instance());
  }
  // Undoes SetUp in reverse order, so the facade lets go before the library is unregistered and
  // later tests find the folder they started in.
  void TearDown() override {
    app::GlobalRes::init(nullptr);
    platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
    fs::current_path(startFolder);
  }

  // Reads the shipped file anew on each call, so no two tests share a definition. It throws when
  // the file is absent because ASSERT macros cannot be used in a function that returns a value.
  std::shared_ptr<const MapDefinition> mapDefinition() {
    auto document = files.createMapDefinition();
    if (!document) throw std::runtime_error("MapDefinition.xml is not shipped");
    auto definition = std::make_shared<MapDefinition>();
    definition->getData(*document);
    return definition;
  }

  // A map of the shipped definition read from map-file text by the real reader.
  std::shared_ptr<TDMap> readMap(const std::string& text) {
    // The map is created on a definition first, and the convertor then fills it from the parsed
    // text. The tests call dispose on the map once they are done with it.
    auto map = create<TDMap>(mapDefinition());
    veltmark::tdengine::map::XmlMapConvertor().setData(*parse(text), *map);
    return map;
  }

  // Initialised when the fixture is constructed, which is before SetUp changes the folder, so it
  // holds the folder to return to.
  fs::path startFolder = fs::current_path();
  app::DataManager files;
};

TEST_F(DefinitionFiles, EveryNameTheRegistryAsksForIsShippedFromDataDefsOrAnswersNullWithATrace) {
  // Each name is paired with a function instead of a loaded document, so that the load happens
  // inside the loop, after the trace capture has started.
  const std::vector<std::pair<std::string, std::function<std::shared_ptr<XmlDocument>()>>> names = {
      {"MapDefinition.xml", [&] { return files.createMapDefinition(); }},
      {"ActorsMapObjects.xml", [&] { return files.createActorsMapObjects(); }},
      {"SpawnerDefs.xml", [&] { return files.createSpawnerDefs(); }},
      {"Actors.xml", [&] { return files.createActorsDb(); }},
      {"Spells.xml", [&] { return files.createSpellsDb(); }},
      {"MissionSettings.xml", [&] { return files.createMissionSettings(); }},
      {"MapViewSettings.xml", [&] { return files.createMapViewSettings(); }},
  };
  for (const auto& [name, load] : names) {
    SCOPED_TRACE(name);
    // A new capture for each name keeps the trace of one load out of the checks of the next.
    platform::TraceCapture capture;
    const auto document = load();
    // The source folder decides which outcome is right. A file that is there must load without any
    // trace, and one that is not must give null and exactly one line naming it, so the test holds
    // in both states.
    if (fs::exists(fs::path(VELTMARK_DEFS_DIR) / name)) {
      EXPECT_TRUE(document);
      EXPECT_EQ(capture.lines(), 0) << capture.text();
    } else {
      EXPECT_FALSE(document);
      EXPECT_EQ(capture.text(), "Global.createXML: no text asset with id " + name + "\n");
    }
  }
  // This share's three files are there.
  for (const char* name : {"MapDefinition.xml", "ActorsMapObjects.xml", "MapViewSettings.xml"})
    EXPECT_TRUE(fs::exists(fs::path(VELTMARK_DEFS_DIR) / name)) << name;
}

// Compares the declared layers with the names the code uses, then checks each tile type against
// each layer.
TEST_F(DefinitionFiles, TheMapDefinitionDeclaresEveryLayerAndItsTileTypesBlockWhatTheyShould) {
  const auto definition = mapDefinition();
  // Nine standard layers, the attractor layer and nine numbered gem layers make 19 in all.
  std::vector<std::string> wanted = STANDARD_LAYERS;
  wanted.push_back(TDMap::GEM_ATTRACTORS);
  for (int gem = 1; gem <= 9; ++gem) wanted.push_back(TDMap::GEM + std::to_string(gem));
  const std::vector<std::string>& layers = definition->get_pathLayersIds();
  // Compared as sets because the order of declaration does not matter here. Sets also swallow
  // duplicates, which is why the count is checked separately.
  EXPECT_EQ(std::set<std::string>(layers.begin(), layers.end()),
            std::set<std::string>(wanted.begin(), wanted.end()));
  EXPECT_EQ(layers.size(), wanted.size()) << "no layer twice";

  // Which layers each type lets through, and whether it takes towers.
  const struct {
    const char* type;
    bool additional;
    bool buildingAllowed;
    // Tells for a layer name whether the type lets it through. The numbered gem layers end in a
    // digit, so they match neither suffix and are closed for both hole and obstacle.
    std::function<bool(const std::string&)> passable;
  } cases[] = {
      {"grass", false, true, [](const std::string&) { return false; }},
      {"rock", false, true, [](const std::string&) { return false; }},
      {"snow", false, true, [](const std::string&) { return false; }},
      {"road", false, false, [](const std::string&) { return true; }},
      {"hole", false, false, [](const std::string& layer) { return endsWith(layer, "Flying"); }},
      {"wall", true, false, [](const std::string&) { return false; }},
      {"highGround", true, true, [](const std::string&) { return true; }},
      {"obstacle", true, false, [](const std::string& layer) { return endsWith(layer, "Obstacle"); }},
      {"holyGround", true, false, [](const std::string&) { return true; }},
      {"forest", true, false, [](const std::string&) { return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto type = definition->getTileTypeById(c.type);
    // An unknown type ends the test here, before the null pointer would be read.
    ASSERT_TRUE(type);
    EXPECT_EQ(type->additional, c.additional);
    EXPECT_EQ(type->buildingAllowed, c.buildingAllowed);
    // Goes through all the declared layers, so a layer added to the definition without a rule for
    // some type is caught as well.
    for (const std::string& layer : layers) EXPECT_EQ(type->isPassable(layer), c.passable(layer)) << layer;
  }
}

// The objects on a map read by the real reader: what stands where the rules
// allow, what the rules refuse, and what the placed objects do to the tiles.
TEST_F(DefinitionFiles, TheObjectsStandWhereTheirRulesAllowAndLayTheirTypes) {
  // Upland in the top-left corner (grass, rock, snow), road elsewhere, one water tile.
  auto map = readMap(R"(<map><description id="objects"/><size cols="12" rows="10"/>
    <defaultTile tileTypeId="road"/>
    <tiles>
      <tile tileTypeId="grass" col="0" row="0"/><tile tileTypeId="grass" col="1" row="0"/>
      <tile tileTypeId="grass" col="0" row="1"/><tile tileTypeId="grass" col="1" row="1"/>
      <tile tileTypeId="rock" col="2" row="0"/><tile tileTypeId="rock" col="3" row="0"/>
      <tile tileTypeId="rock" col="2" row="1"/><tile tileTypeId="rock" col="3" row="1"/>
      <tile tileTypeId="snow" col="4" row="0"/><tile tileTypeId="snow" col="5" row="0"/>
      <tile tileTypeId="snow" col="4" row="1"/><tile tileTypeId="snow" col="5" row="1"/>
      <tile tileTypeId="hole" col="10" row="8"/>
    </tiles>
    <objects>
      <object objectId="forestPlot" col="0" row="0"/>
      <object objectId="highGroundPlot" col="2" row="0"/>
      <object objectId="forestPlot" col="6" row="2"/>
      <object objectId="obstaclePlot" col="8" row="3"/>
      <object objectId="obstaclePlot" col="0" row="0"/>
      <object objectId="cave" col="0" row="5"><option optionId="westBlock"/><option optionId="southBlock"/></object>
      <object objectId="townPlot" col="6" row="6"/>
    </objects>
    <gems/><entrances><entrance col="11" row="4"/></entrances></map>)");
  // Lists the ids of all objects that cover a tile, not just those anchored there, so asking at an
  // object's far corner also shows how far it reaches.
  const auto idsAt = [&](int col, int row) {
    std::vector<std::string> ids;
    for (const auto& object : map->getObjectsInTile(col, row)) ids.push_back(object->def->id);
    return ids;
  };
  using Ids = std::vector<std::string>;
  // The forest placed at (0, 0) reaches (1, 1). The list holds it alone, which also shows that the
  // obstaclePlot written later for the same corner was refused.
  EXPECT_EQ(idsAt(1, 1), Ids{"forestPlot"});
  EXPECT_EQ(idsAt(3, 1), Ids{"highGroundPlot"});
  EXPECT_EQ(idsAt(6, 2), Ids{}) << "no forest on a road";
  // The same kind of object that was refused on the forest corner is accepted here on the road.
  EXPECT_EQ(idsAt(8, 3), Ids{"obstaclePlot"});
  // The cave is anchored at (0, 5), so covering (3, 8) means it is at least four tiles wide and
  // high.
  EXPECT_EQ(idsAt(3, 8), Ids{"cave"});
  EXPECT_EQ(idsAt(7, 7), Ids{"townPlot"});

  // Bare grass allows building, so this false can come from the forest alone.
  EXPECT_FALSE(map->getTile(1, 1)->buildingAllowed) << "a forest stops building";
  EXPECT_TRUE(map->getTile(3, 1)->buildingAllowed) << "high ground takes towers";
  // Snow with no object on it, to show that upland keeps its permission when nothing is placed.
  EXPECT_TRUE(map->getTile(4, 0)->buildingAllowed);
  for (const std::string& layer : map->get_mapDefinition().get_pathLayersIds()) {
    // The road below lets every layer through, so what is closed here was closed by the obstacle
    // laid over it.
    EXPECT_EQ(map->getTile(8, 3)->isPassable(layer), endsWith(layer, "Obstacle")) << layer;
    EXPECT_FALSE(map->getTile(7, 7)->isPassable(layer)) << "a building blocks " << layer;
  }
  // The cave: closed west and south sides, open ones elsewhere, exits inside.
  EXPECT_FALSE(map->getTile(0, 6)->isPassable(TDMap::BASE));
  // With rows 5 to 8 and columns 0 to 3, the tile (2, 8) lies on the south side, which the
  // southBlock option closes. The tiles (3, 6) and (2, 5) below are on the east and north sides,
  // for which no block was given.
  EXPECT_FALSE(map->getTile(2, 8)->isPassable(TDMap::BASE));
  EXPECT_TRUE(map->getTile(3, 6)->isPassable(TDMap::BASE));
  EXPECT_TRUE(map->getTile(2, 5)->isPassable(TDMap::BASE));
  for (const char* layer : {TDMap::BASE, TDMap::BASE_FLYING, TDMap::BASE_OBSTACLE}) {
    // The layer is marked up before its exits are asked for. Both tiles lie inside the cave, off
    // its edge.
    map->markUpPathLayer(layer, false);
    EXPECT_TRUE(map->isExit(layer, 1, 6)) << layer;
    EXPECT_TRUE(map->isExit(layer, 2, 7)) << layer;
  }
  map->dispose();
}

// Takes the names from the stats tables, so a tower or building added there without a matching
// footprint in the shipped file fails here.
TEST_F(DefinitionFiles, TheWorldPlacesEveryTowerOnTwoByTwoUplandAndEveryBuildingWithSpawnTilesAround) {
  const auto mapDef = mapDefinition();
  const auto table = files.createActorsMapObjects();
  ASSERT_TRUE(table);
  // The spawner definition and the actors file are left empty: the lookups below concern map
  // objects and need neither.
  auto world = create<TowerDefenseWorld>(mapDef, std::make_shared<veltmark::tdengine::spawner::SpawnerDef>(),
                                         *parse(EMPTY_ACTORS), *table);

  const nlohmann::json towers = data::grimoralia::TowersStats::getData();
  const nlohmann::json buildings = data::grimoralia::BuildingStats::getData();
  for (const auto& [tower, stats] : towers.items()) {
    SCOPED_TRACE(tower);
    const auto footprint = world->getActorMapObjectDef("tower", tower);
    ASSERT_TRUE(footprint);
    EXPECT_EQ(footprint->width, 2);
    EXPECT_EQ(footprint->height, 2);
    // Makes the footprint depend on the buildingAllowed flag of the tiles under it; without it a
    // tower could stand on a road.
    EXPECT_TRUE(footprint->checkBuildingAllowed);
  }
  // Collects the footprint ids. Two kinds sharing one footprint would leave the set smaller than
  // the stats table, which the count after the loop detects.
  std::set<std::string> buildingObjects;
  for (const auto& [kind, stats] : buildings.items()) {
    SCOPED_TRACE(kind);
    const auto footprint = world->getActorMapObjectDef("building", kind);
    ASSERT_TRUE(footprint);
    buildingObjects.insert(footprint->id);
    // The lookup in the other direction, from the map object back to its actor. It must lead to
    // the kind it started from.
    const auto ref = world->getActorRefByMapObject(footprint->id);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->name, "building");
    EXPECT_EQ(ref->subName, kind) << "a map's building starts at its first level";
    // Its units appear beside it, never under it.
    int spawnTiles = 0;
    for (const auto& marker : *footprint->baseMarkers) {
      // Footprints may carry markers of other names, which are not subject to this rule.
      if (marker.name != TowerDefenseWorld::SPAWN_TILE_MARKER) continue;
      ++spawnTiles;
      // Marker positions count from the footprint's top-left tile. For a width of 2, columns 0 and
      // 1 are inside, while -1 and 2 are beside it.
      const bool inside = marker.col >= 0 && marker.col < footprint->width && marker.row >= 0 &&
                          marker.row < footprint->height;
      EXPECT_FALSE(inside) << marker.col << ", " << marker.row;
    }
    // Without this, a building with no spawn marker would pass, since the loop would have nothing
    // to check.
    EXPECT_GT(spawnTiles, 0);
  }
  EXPECT_EQ(buildingObjects.size(), buildings.size()) << "one footprint per kind";
  const auto wall = world->getActorRefByMapObject("obstaclePlot");
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->name, "obstacle");
  world->dispose();
}

// Uses a small map with one obstacle of each sort, so that every refusal below can be traced to
// its own tiles.
TEST_F(DefinitionFiles, ATowerIsBuiltOnFreeUplandOnlyAndABuildingSendsItsUnitsOntoTheRoad) {
  const auto table = files.createActorsMapObjects();
  ASSERT_TRUE(table);
  auto world =
      create<TowerDefenseWorld>(mapDefinition(), std::make_shared<veltmark::tdengine::spawner::SpawnerDef>(),
                                *parse(EMPTY_ACTORS), *table);
  auto map = readMap(R"(<map><description id="towers"/><size cols="6" rows="4"/>
    <defaultTile tileTypeId="grass"/>
    <tiles><tile tileTypeId="road" col="0" row="3"/><tile tileTypeId="road" col="1" row="3"/>
      <tile tileTypeId="road" col="2" row="3"/><tile tileTypeId="hole" col="5" row="0"/></tiles>
    <objects><object objectId="holyPlace" col="3" row="0"/></objects>
    <gems/><entrances><entrance col="0" row="3"/></entrances></map>)");
  // Makes a new tower object for each try and only asks about it without adding it to the map, so
  // the tries do not get in each other's way.
  const auto canPlace = [&](int col, int row) {
    auto object = world->getActorMapObject("tower", "denTower");
    object->col = col;
    object->row = row;
    return map->objectCanBePlaced(*object);
  };
  EXPECT_TRUE(canPlace(0, 0));
  // The footprint covers rows 2 and 3, and the tiles (0, 3) and (1, 3) are road.
  EXPECT_FALSE(canPlace(0, 2)) << "half on the road";
  // Columns 2 and 3 are covered, and the holy place stands at (3, 0).
  EXPECT_FALSE(canPlace(2, 0)) << "on holy ground";
  // Columns 4 and 5 are covered, and (5, 0) is a hole.
  EXPECT_FALSE(canPlace(4, 0)) << "on water";
  // Column 6 would be needed, but the map's six columns end at 5.
  EXPECT_FALSE(canPlace(5, 2)) << "off the map";

  // A building plot above the road: its spawn tiles on the road are passable
  // on the base layer, those on upland are not.
  auto building = world->getActorMapObject("building", "town");
  ASSERT_TRUE(building);
  // The position is set on the object alone. The town is never placed on the map, so the tiles
  // under and around it keep their own types.
  building->col = 0;
  building->row = 1;
  int onRoad = 0;
  for (const auto& marker : building->markers) {
    const auto tile = map->getTile(building->col + marker.col, building->row + marker.row);
    // A marker can point beyond the map, where there is no tile, so the pointer is tested before
    // its layer is asked.
    if (tile && tile->isPassable(TDMap::BASE)) ++onRoad;
  }
  // The map has three road tiles, (0, 3) to (2, 3). Seen from the town at (0, 1) they are the
  // markers in row 2, columns 0 to 2: 1 + 2 = 3.
  EXPECT_EQ(onRoad, 3);
  map->dispose();
  world->dispose();
}

// A view manager without atlases that remembers the bitmaps asked for.
class RecordingViewManager : public render::VltViewMangerNME {
 public:
  // Notes the name before passing the call on, so a request is remembered whatever the base class
  // makes of it.
  ViewPtr createBitmap(const std::string& name) override {
    bitmaps.insert(name);
    return render::VltViewMangerNME::createBitmap(name);
  }
  std::set<std::string> bitmaps;
};

// Draws one and the same map under each setting in turn. The map mixes the upland types, holes and
// objects so that a setting lacking a picture for one of them has a chance to show it.
TEST_F(DefinitionFiles, EverySettingOfTheMapViewDrawsAMapOfEveryKindOfTileAndObject) {
  const auto settings = files.createMapViewSettings();
  ASSERT_TRUE(settings);
  std::vector<std::string> names;
  // A set, so two settings with the same ground image would leave it smaller than the list of
  // names.
  std::set<std::string> grounds;
  for (const auto& setting : settings->root().children("setting")) {
    names.push_back(setting.attributeText("name"));
    grounds.insert(setting.firstChild("groundTile").attributeText("imageId"));
  }
  // Stops the test on a wrong count, since names.front() below needs a list that is not empty.
  ASSERT_EQ(names.size(), 8u) << "one setting per chapter";
  EXPECT_EQ(names.front(), "default");
  EXPECT_EQ(grounds.size(), names.size()) << "each chapter has a ground of its own";

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The raw text is cut open around the setting's id to put the name in; the rest of the map is
    // the same on every pass.
    auto map = readMap(R"(<map><description id="picture"/><size cols="14" rows="10"/>
      <setting id=")" + name +
                       R"("/>
      <defaultTile tileTypeId="road"/>
      <tiles>
        <tile tileTypeId="grass" col="0" row="0"/><tile tileTypeId="grass" col="1" row="0"/>
        <tile tileTypeId="grass" col="0" row="1"/><tile tileTypeId="grass" col="1" row="1"/>
        <tile tileTypeId="rock" col="2" row="0"/><tile tileTypeId="rock" col="3" row="0"/>
        <tile tileTypeId="rock" col="2" row="1"/><tile tileTypeId="rock" col="3" row="1"/>
        <tile tileTypeId="snow" col="4" row="0"/><tile tileTypeId="snow" col="5" row="0"/>
        <tile tileTypeId="snow" col="4" row="1"/><tile tileTypeId="snow" col="5" row="1"/>
        <tile tileTypeId="grass" col="6" row="0"/><tile tileTypeId="grass" col="7" row="0"/>
        <tile tileTypeId="grass" col="6" row="1"/><tile tileTypeId="grass" col="7" row="1"/>
        <tile tileTypeId="hole" col="9" row="5"/><tile tileTypeId="hole" col="10" row="5"/>
        <tile tileTypeId="hole" col="9" row="6"/>
      </tiles>
      <objects>
        <object objectId="forestPlot" col="0" row="0"/>
        <object objectId="forestPlot" col="2" row="0"/>
        <object objectId="forestPlot" col="4" row="0"/>
        <object objectId="highGroundPlot" col="6" row="0"/>
        <object objectId="cave" col="0" row="5"><option optionId="northBlock"/><option optionId="eastBlock"/></object>
        <object objectId="cave" col="5" row="5"><option optionId="westBlock"/><option optionId="southBlock"/></object>
        <object objectId="holyPlace" col="12" row="2"/>
      </objects>
      <gems/><entrances><entrance col="13" row="4"/></entrances></map>)");
    // A new manager for each setting, so that a ground requested on an earlier pass cannot satisfy
    // the check for this one.
    auto manager = create<RecordingViewManager>();
    {
      // The inner block ends the view's life before the map and the manager it was given are
      // disposed.
      mission::MapView view(manager);
      EXPECT_NO_THROW(view.buildMapView(*settings, *map, view.image));
      // The map lists seven objects, but the two caves add nothing to this set: 3 + 1 + 1 = 5.
      EXPECT_EQ(view.m_objectImageSet.size(), 5u) << "three forests, the high ground and the holy place";
      view.dispose();
    }
    // Apart from "default", a setting's name must start with "chapter". The rest is carried over,
    // so a name such as "chapter2" asks for "MapGroundChapter2".
    const std::string ground =
        name == "default" ? "MapGround" : "MapGroundChapter" + name.substr(std::string("chapter").size());
    EXPECT_TRUE(manager->bitmaps.contains(ground));
    map->dispose();
    manager->dispose();
  }
}

}  // namespace
