#pragma once
// The picture of a shipped map ("maps/Map_<n>.xml" of the definition folder)
// built by the map view over the game's visual manager and its generated
// atlases, from the map a real mission loads: the map picture the captures
// keep and the level previews are held against.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "hud/RecordingViewManager.h"
#include "media/MediaLock.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "mission/MissionAtlases.h"
#include "mission/MissionDef.h"
#include "mission/MissionProgress.h"
#include "mission/mapview/MapView.h"
#include "platform/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "render/HeadlessLayerScene.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

namespace map_picture {

namespace fs = std::filesystem;
using veltmark::xml::XmlDocument;

const fs::path DEFS = VELTMARK_DEFS_DIR;

// The numbers n of the folder's "maps/Map_<n>.xml", in order.
inline std::vector<int> shippedMaps() {
  std::vector<int> levels;
  const std::regex name(R"(Map_(\d+)\.xml)");
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(DEFS / "maps", ignored)) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name)) levels.push_back(std::stoi(match[1].str()));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

inline std::shared_ptr<XmlDocument> load(const fs::path& path) {
  std::string error;
  auto document = XmlDocument::load(path.string(), &error);
  if (!document) throw std::runtime_error(path.string() + " does not load: " + error);
  return document;
}

// The shipped definition files, read once for all maps.
struct ShippedDefinitions {
  ShippedDefinitions()
      : mapDefinition(load(DEFS / "MapDefinition.xml")),
        actorsMapObjects(load(DEFS / "ActorsMapObjects.xml")),
        spawnerDefs(load(DEFS / "SpawnerDefs.xml")),
        actors(load(DEFS / "Actors.xml")),
        spells(load(DEFS / "Spells.xml")),
        settings(load(DEFS / "MissionSettings.xml")),
        mapViewSettings(load(DEFS / "MapViewSettings.xml")) {}

  std::shared_ptr<XmlDocument> mapDefinition;
  std::shared_ptr<XmlDocument> actorsMapObjects;
  std::shared_ptr<XmlDocument> spawnerDefs;
  std::shared_ptr<XmlDocument> actors;
  std::shared_ptr<XmlDocument> spells;
  std::shared_ptr<XmlDocument> settings;
  std::shared_ptr<XmlDocument> mapViewSettings;
};

// A mission of a shipped level on the headless scene, and its map view.
class MapPictureScene : protected render::test::HeadlessLayerScene {
 protected:
  // Answers whether the atlases a mission of the level loads did load.
  bool openScene(int level = 1) {
    media::MediaLock::bind([] { return true; });
    if (!buildScene(std::vector<std::string>{mission::actorAtlasOf(level - 1), mission::MapView::KIT_ATLAS}))
      return false;
    recorder = std::make_shared<hud::test::RecordingViewManager>(manager);
    return true;
  }

  void closeScene() {
    closeMission();
    if (!progress.restrictions->get_disposed()) progress.restrictions->dispose();
    disposeScene();
    media::MediaLock::bind({});
  }

  void closeMission() {
    if (mapView) {
      mapView->dispose();
      mapView.reset();
    }
    if (mission && !mission->get_disposed()) mission->dispose();
    mission.reset();
    // The next mission starts from fresh progression objects.
    if (progress.restrictions->get_disposed()) progress = mission::test::MissionProgress{};
  }

  // The map picture of the level as the stage shows it (1024 x 768).
  std::shared_ptr<platform::display::BitmapData> drawMap(int level) {
    startMission(level);
    platform::seedRandom(static_cast<unsigned>(level));
    mapView = std::make_unique<mission::MapView>(recorder);
    mapView->buildMapView(*mapViewSettings, *mission->get_map(), mapView->image);
    layer->addChild(mapView->image);
    mapView->resize();
    layer->process(1.0 / 30);
    layer->processRender(*manager);
    stage->step();
    return stage->capture();
  }

  // The map picture of the level on a screen of width x height pixels, laid
  // out as the game lays out its mission there: the layout's 1024 x 768
  // centred, the map area scaled to the screen's height and the fog strips
  // rebuilt for it.
  // The scene is the caller's to close; the screen's constants are left as
  // the game would have them.
  std::shared_ptr<platform::display::BitmapData> drawMapOnScreen(int level, int width, int height) {
    media::MediaLock::bind([] { return true; });
    app::ScreenConstKX5::create(width, height);
    const double ls = (height - 32) / 736.0;
    app::ScreenConst::screen_window = {-(width - 1024) / 2.0, -(height - 768) / 2.0, double(width),
                                       double(height)};
    app::ScreenConst::level_window = {-(896 * ls - 896) / 2, -(736 * ls - 736) / 2, 896 * ls, 736 * ls};
    const std::string actors = mission::actorAtlasOf(level - 1);
    manager = veltmark::core::create<render::KX5VisualManager>(
        std::make_shared<platform::display::Sprite>(),
        std::vector<std::string>{actors, mission::MapView::KIT_ATLAS}, std::vector<std::string>{});
    for (int steps = 0; !manager->isActive() && steps < ATLAS_STEP_LIMIT; ++steps)
      manager->processAtlasManagerBlock();
    if (!manager->isActive()) return nullptr;
    platform::display::StageOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    stage = platform::display::Stage::create(options);
    layer = manager->createRenderLayer({actors, mission::MapView::KIT_ATLAS});
    layer->image->set_x((width - 1024) / 2.0);
    layer->image->set_y((height - 768) / 2.0);
    stage->root()->addChild(layer->image);
    recorder = std::make_shared<hud::test::RecordingViewManager>(manager);
    startMission(level);
    platform::seedRandom(static_cast<unsigned>(level));
    mapView = std::make_unique<mission::MapView>(recorder);
    mapView->buildMapView(*mapViewSettings, *mission->get_map(), mapView->image);
    layer->addChild(mapView->image);
    mapView->updateScale2(ls);
    mapView->syncView(false);
    mapView->resize();
    layer->process(1.0 / 30);
    layer->processRender(*manager);
    stage->step();
    return stage->capture();
  }

  // The level's map loaded into a mission as the game loads it.
  void startMission(int level) {
    static const ShippedDefinitions defs;
    auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
    mapDef->getData(*defs.mapDefinition);
    auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    spawnerDef->getData(*defs.spawnerDefs);
    auto def = std::make_shared<mission::MissionDef>();
    def->mapDef = mapDef;
    def->spawnerDef = spawnerDef;
    def->levelIndex = level - 1;
    def->regim = "day";
    progress.fill(*def);
    mission = mission::Mission::create(def, *defs.actors, *defs.actorsMapObjects, *defs.spells);
    mission->loadSettings(*defs.settings);
    const std::string n = std::to_string(level);
    mission->loadMap(*load(DEFS / "maps" / ("Map_" + n + ".xml")),
                     load(DEFS / "maps" / ("Enemies_" + n + ".xml")).get());
    mapViewSettings = defs.mapViewSettings;
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::shared_ptr<hud::test::RecordingViewManager> recorder;
  mission::test::MissionProgress progress;
  std::shared_ptr<mission::Mission> mission;
  std::shared_ptr<XmlDocument> mapViewSettings;
  std::unique_ptr<mission::MapView> mapView;
};

}  // namespace map_picture
