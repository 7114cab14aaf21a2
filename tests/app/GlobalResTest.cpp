/*
 * Checks how GlobalRes hands out JSON tables and passes XML and sound requests to an installed
 * provider, and how DataManager turns its create calls into file names. Tables come from builders
 * registered under a fixed list of ids, and the current ScreenConst decides which device variant
 * is read. Builders, provider and screen are static state, so the fixture's TearDown clears the
 * three of them. The DataManager tests put a RecordingRes behind GlobalRes and read back the paths
 * it was asked for.
 */
#include "app/base/GlobalRes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DataManager.h"
#include "app/base/ScreenConst.h"
#include "platform/Trace.h"
#include "veltmark/xml/XmlDocument.h"

namespace app {
namespace {

// Constructing one is enough to make it the current screen: the tests only declare a local, and
// the next table request answers for a phone.
class SmallScreen : public ScreenConst {
 public:
  bool getIsIPad() const override { return false; }
  bool getIsIPhone() const override { return true; }
};

// x is 1 for the iPad and 2 for the iPhone, so the number read back tells which subtree was
// chosen.
nlohmann::json deviceTable() {
  return {{"iPad", {{"title", {{"x", 1}}}}}, {"iPhone", {{"title", {{"x", 2}}}}}, {"iPhone5", nullptr}};
}

class GlobalResTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A null builder unregisters the table; the test that walks TABLE_IDS expects to find none
    // left behind.
    for (const std::string& id : GlobalRes::TABLE_IDS) GlobalRes::registerTable(id, nullptr);
    GlobalRes::init(nullptr);
    ScreenConst::m_instance = nullptr;
  }
};

TEST_F(GlobalResTest, OnlyExactTableIdsAnswerAndUnknownOnesSayNothing) {
  // One real table is present, so a lookup that trimmed or ignored case would return it for the
  // near misses below.
  ASSERT_TRUE(GlobalRes::registerTable("SCREEN_MAP", deviceTable));
  platform::TraceCapture capture;
  for (const char* id : {"screen_map", "SCREEN_MAP ", " SCREEN_MAP", "SCREEN_MAPS", "", "Screen_Map"}) {
    EXPECT_TRUE(GlobalRes::loadData(id).is_null()) << id;
    EXPECT_TRUE(GlobalRes::loadDeviceData(id).is_null()) << id;
  }
  EXPECT_EQ(capture.lines(), 0);
  EXPECT_FALSE(GlobalRes::registerTable("SCREEN_MAPS", deviceTable));
  EXPECT_EQ(GlobalRes::loadData("SCREEN_MAP"), deviceTable());
}

TEST_F(GlobalResTest, EveryTableIdIsKnownAndOneWithoutBuilderAnswersNullWithATrace) {
  ASSERT_EQ(GlobalRes::TABLE_IDS.size(), 25u);
  for (const std::string& id : GlobalRes::TABLE_IDS) {
    // A new capture per id, so the exact text compared holds the trace of this id alone.
    platform::TraceCapture capture;
    EXPECT_TRUE(GlobalRes::loadData(id).is_null()) << id;
    EXPECT_EQ(capture.text(), "GlobalRes.loadData: no table builder registered for '" + id + "'\n");
    EXPECT_TRUE(GlobalRes::registerTable(id, [] { return nlohmann::json::object(); })) << id;
    EXPECT_TRUE(GlobalRes::loadData(id).is_object()) << id;
  }
}

TEST_F(GlobalResTest, EveryRequestBuildsANewTree) {
  GlobalRes::registerTable("VERSION", [] { return nlohmann::json{{"version", "1.5.0"}, {"build", "6"}}; });
  nlohmann::json first = GlobalRes::loadData("VERSION");
  first["version"] = "changed";
  EXPECT_EQ(GlobalRes::loadData("VERSION")["version"], "1.5.0");
  // The version record has no device subtree.
  EXPECT_TRUE(GlobalRes::loadDeviceData("VERSION").is_null());
}

TEST_F(GlobalResTest, DeviceDataPicksTheSubtreeOfTheCurrentDevice) {
  GlobalRes::registerTable("SCREEN_TITLE", deviceTable);
  // No SmallScreen exists yet, and the iPad subtree is the one used.
  EXPECT_EQ(GlobalRes::loadDeviceData("SCREEN_TITLE")["title"]["x"], 1);
  SmallScreen phone;
  EXPECT_EQ(GlobalRes::loadDeviceData("SCREEN_TITLE")["title"]["x"], 2);
}

TEST_F(GlobalResTest, TheTemplatesHaveASmallScreenVariant) {
  GlobalRes::registerTable(
      "TEMPLATES",
      [] {
        return nlohmann::json{{"size", "large"}};
      },
      [] {
        return nlohmann::json{{"size", "small"}};
      });
  EXPECT_EQ(GlobalRes::loadData("TEMPLATES")["size"], "large");
  SmallScreen phone;
  EXPECT_EQ(GlobalRes::loadData("TEMPLATES")["size"], "small");
}

TEST_F(GlobalResTest, ProviderCallsBeforeInitTraceOncePerCallAndAnswerNull) {
  platform::TraceCapture capture;
  EXPECT_FALSE(GlobalRes::createXML("Actors.xml"));
  EXPECT_FALSE(GlobalRes::createXML("Actors.xml"));
  EXPECT_FALSE(GlobalRes::loadAssetSound("snd/ButtonClick.ogg"));
  EXPECT_EQ(capture.text(),
            "You must call 'GlobalRes::init' before using 'createXML' function.\n"
            "You must call 'GlobalRes::init' before using 'createXML' function.\n"
            "You must call 'GlobalRes::init' before using 'loadAssetSound' function.\n");
}

// A provider that parses a document for every name it was asked for.
class RecordingRes : public IRes {
 public:
  std::shared_ptr<platform::Sound> loadAssetSound(const std::string&) override { return nullptr; }
  std::shared_ptr<veltmark::xml::XmlDocument> createXML(const std::string& path) override {
    asked.push_back(path);
    return veltmark::xml::XmlDocument::parse("<root name=\"" + path + "\"/>");
  }
  std::vector<std::string> asked;
};

TEST_F(GlobalResTest, TheDataFileRegistryNamesEachDefinitionFile) {
  RecordingRes res;
  // GlobalRes works with the address of this local, so no request may follow the end of the test
  // body until init is called again.
  GlobalRes::init(&res);
  DataManager data;
  IDataManager& files = data;
  files.createMapDefinition();
  files.createActorsMapObjects();
  files.createSpawnerDefs();
  files.createActorsDb();
  files.createSpellsDb();
  files.createMissionSettings();
  files.createMapViewSettings();
  // 1 and 24 are the two ends of the accepted range.
  files.createMap(1);
  files.createMap(24);
  files.createUnitSpawner(10);
  EXPECT_EQ(res.asked, (std::vector<std::string>{
                           "MapDefinition.xml", "ActorsMapObjects.xml", "SpawnerDefs.xml", "Actors.xml",
                           "Spells.xml", "MissionSettings.xml", "MapViewSettings.xml", "maps/Map_1.xml",
                           "maps/Map_24.xml", "maps/Enemies_10.xml"}));
  // RecordingRes parses a new document per request, so two different pointers mean that
  // DataManager keeps no copy of its own.
  const auto first = files.createActorsDb();
  const auto second = files.createActorsDb();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
}

TEST_F(GlobalResTest, TheDataFileRegistryRefusesLevelsOutsideOneToTwentyFour) {
  RecordingRes res;
  GlobalRes::init(&res);
  DataManager files;
  platform::TraceCapture capture;
  for (int level : {0, 25, -1, 100}) {
    EXPECT_FALSE(files.createMap(level)) << level;
    EXPECT_FALSE(files.createUnitSpawner(level)) << level;
    EXPECT_EQ(DataManager::mapName(level), "") << level;
  }
  EXPECT_TRUE(res.asked.empty());
  // Four levels with two create calls each give 8 lines; mapName adds none, and the provider is
  // not reached.
  EXPECT_EQ(capture.lines(), 8);
  EXPECT_EQ(DataManager::enemiesName(7), "maps/Enemies_7.xml");
}

}  // namespace
}  // namespace app
