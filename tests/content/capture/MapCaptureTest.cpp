// The picture of every shipped map (each "maps/Map_<n>.xml" of the
// definition folder) built by the map view over the game's visual manager
// and its generated atlases, from the map a real mission loads, and kept as
// Map_<n>.png in the build folder. Every art id the picture asks for must be
// in an atlas: the game would draw a stand-in for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "media/MediaLock.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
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

namespace {

namespace fs = std::filesystem;
using veltmark::graphic::IVltViewManager;
using veltmark::xml::XmlDocument;

const fs::path DEFS = VELTMARK_DEFS_DIR;

// The numbers n of the folder's "maps/Map_<n>.xml", in order.
std::vector<int> shippedMaps() {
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

std::shared_ptr<XmlDocument> load(const fs::path& path) {
  std::string error;
  auto document = XmlDocument::load(path.string(), &error);
  if (!document) throw std::runtime_error(path.string() + " does not load: " + error);
  return document;
}

// Hands every request to the game's visual manager and keeps the art ids asked for.
class RecordingViewManager : public IVltViewManager {
 public:
  explicit RecordingViewManager(std::shared_ptr<render::KX5VisualManager> manager)
      : m_manager(std::move(manager)) {}

  ViewPtr createBitmap(const std::string& name) override {
    asked.insert(name);
    return m_manager->createBitmap(name);
  }
  ViewPtr createAnimation(const std::string& name, bool selfDestroy) override {
    asked.insert(name);
    return m_manager->createAnimation(name, selfDestroy);
  }
  ViewPtr createSprite() override { return m_manager->createSprite(); }
  ViewPtr createTextField() override { return m_manager->createTextField(); }
  ViewPtr createGraphics() override { return m_manager->createGraphics(); }
  ViewPtr createButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
                       const ViewPtr& hit) override {
    return m_manager->createButton(up, down, over, disabled, hit);
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t color, double alpha, double blurX,
                                                 double blurY, double strength, int quality, bool inner,
                                                 bool knockout) override {
    return m_manager->createGlowFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout);
  }
  void dispose() override {}

  std::set<std::string> asked;

 private:
  std::shared_ptr<render::KX5VisualManager> m_manager;
};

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

class MapCapture : public ::testing::TestWithParam<int>, protected render::test::HeadlessLayerScene {
 protected:
  void SetUp() override {
    media::MediaLock::bind([] { return true; });
    ASSERT_TRUE(buildScene("object"));
    recorder = std::make_shared<RecordingViewManager>(manager);
  }

  void TearDown() override {
    if (mapView) mapView->dispose();
    if (mission && !mission->get_disposed()) mission->dispose();
    if (!progress.restrictions->get_disposed()) progress.restrictions->dispose();
    disposeScene();
    media::MediaLock::bind({});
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
  std::shared_ptr<RecordingViewManager> recorder;
  mission::test::MissionProgress progress;
  std::shared_ptr<mission::Mission> mission;
  std::shared_ptr<XmlDocument> mapViewSettings;
  std::unique_ptr<mission::MapView> mapView;
};

TEST_P(MapCapture, ThePictureIsDrawnFromArtTheAtlasesHold) {
  const int level = GetParam();
  ASSERT_NO_THROW(startMission(level));
  platform::seedRandom(static_cast<unsigned>(level));
  mapView = std::make_unique<mission::MapView>(recorder);
  mapView->buildMapView(*mapViewSettings, *mission->get_map(), mapView->image);
  layer->addChild(mapView->image);
  mapView->resize();
  layer->process(1.0 / 30);
  layer->processRender(*manager);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  const fs::path picture = fs::path(VELTMARK_CAPTURE_DIR) / ("Map_" + std::to_string(level) + ".png");
  fs::create_directories(picture.parent_path());
  EXPECT_TRUE(frame->savePng(picture.string())) << picture;

  EXPECT_FALSE(recorder->asked.empty());
  std::string missing;
  for (const std::string& id : recorder->asked) {
    if (!manager->getResourceDescriptor(id)) missing += " " + id;
  }
  EXPECT_EQ(missing, "") << "art ids no atlas holds";
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapCapture, ::testing::ValuesIn(shippedMaps()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Map_" + std::to_string(info.param);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MapCapture);

}  // namespace
