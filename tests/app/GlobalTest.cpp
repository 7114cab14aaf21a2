/*
 * Checks the Global singleton and its static helpers: choosing image folders, loading binary, JSON
 * and XML assets, emptying display trees, and starting the services. The loading tests write files
 * into a temporary folder and register a manifest over them as the default library, so a load runs
 * from asset id through the library to a file on disk. loadBinData and loadJson report failure by
 * throwing, while createXML returns null and leaves a trace line. The init test works on static
 * state and takes the services down again in its last lines.
 */
#include "app/global/Global.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DefaultAssetLibrary.h"
#include "app/base/GlobalRes.h"
#include "app/base/ScreenConst.h"
#include "ids/Flag.h"
#include "media/MediaLock.h"
#include "media/MediaManager.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "veltmark/stream/VltStreamFileOutput.h"
#include "veltmark/xml/XmlDocument.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(GlobalAtlasFolders, InterfaceAtlasesLieInThePlainFolderAndOthersInObj) {
  // Types 5 and 6 have a folder of their own only for interface atlases; other atlases fall back
  // to the folders of types 4 and 2. A type without a folder, such as 0 or 9, gives just the
  // ending, "/" or "Obj/".
  const struct {
    int type;
    const char* atlas;
    const char* folder;
  } cases[] = {
      {2, "interface", "imgIPadRetina/"},
      {2, "ground", "imgIPadRetinaObj/"},
      {2, "unkimage", "imgIPadRetina/"},
      {3, "scrmap", "imgIPhone/"},
      {4, "ground", "imgIPhone4Obj/"},
      {5, "scrmap", "imgIPhone6/"},
      {5, "ground", "imgIPhone4Obj/"},
      {6, "lock", "imgIPhone6L/"},
      {6, "ground", "imgIPadRetinaObj/"},
      {7, "ground", "imgIPhone4RObj/"},
      {0, "interface", "/"},
      {9, "ground", "Obj/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Global::getImageResPathPrefix(c.type, c.atlas), c.folder) << c.type << " " << c.atlas;
  }
  platform::TraceCapture capture;
  Global::getImageResPathPrefix(5, "ground");
  EXPECT_EQ(capture.text(), "PATH: imgIPhone4\n");
  // The answer is a position, so 0 is a hit and -1 a miss; the name must match in case.
  EXPECT_EQ(Global::seekAtGuiAtlass("interface"), 0);
  EXPECT_EQ(Global::seekAtGuiAtlass("unkimage"), 14);
  EXPECT_EQ(Global::seekAtGuiAtlass("ground"), -1);
  EXPECT_EQ(Global::seekAtGuiAtlass("Interface"), -1);
}

class GlobalAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("global_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The library lists paths in the folder deleted next, so it must not stay registered.
    platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
    fs::remove_all(folder);
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  // A manifest of the given (id, file, kind) records, registered as the default library.
  void useLibrary(const std::vector<std::array<std::string, 3>>& records) {
    nlohmann::json manifest = nlohmann::json::array();
    for (const auto& [id, file, kind] : records) {
      // The id a caller asks for and the path on disk are independent, which lets a test put a
      // game asset id on a temporary file.
      manifest.push_back({{"id", id}, {"path", (folder / file).string()}, {"type", kind}});
    }
    write("manifest", manifest.dump());
    platform::display::Assets::registerLibrary(
        platform::display::Assets::DEFAULT_LIBRARY,
        std::make_shared<DefaultAssetLibrary>((folder / "manifest").string(), false));
  }

  fs::path folder;
};

TEST_F(GlobalAssets, LoadBinDataReadsTheFourArraysOfADescription) {
  {
    veltmark::stream::VltStreamFileOutput out((folder / "atlas_data.bin").string(), false);
    // Each array is an int count followed by its elements, in the order names, res, frames,
    // images. The count of frames is in doubles: 7 here for one run of seven values.
    out.writeInt(2);
    out.writeString("tower");
    out.writeString("gem");
    out.writeInt(3);
    for (int v : {7, 0, 4}) out.writeInt(v);
    out.writeInt(7);
    for (double v : {1.0, 1.0, 0.0, 0.0, 1.0, 10.5, -4.0}) out.writeDouble(v);
    out.writeInt(3);
    for (int v : {0, 16, 32}) out.writeInt(v);
    out.close();
  }
  useLibrary({{"imgIPadRetinaObj/atlas_data.bin", "atlas_data.bin", "BINARY"}});
  const AtlasBinData data = Global::loadBinData("imgIPadRetinaObj/atlas_data.bin");
  EXPECT_EQ(data.names, (std::vector<std::string>{"tower", "gem"}));
  EXPECT_EQ(data.res, (std::vector<std::int32_t>{7, 0, 4}));
  EXPECT_EQ(data.frames, (std::vector<double>{1.0, 1.0, 0.0, 0.0, 1.0, 10.5, -4.0}));
  EXPECT_EQ(data.images, (std::vector<std::int32_t>{0, 16, 32}));
}

TEST_F(GlobalAssets, LoadJsonParsesAnewOnEveryCall) {
  write("c.json", R"({"CompositionRes": [{"id": "a", "compositionID": ["b"]}]})");
  useLibrary({{"c.json", "c.json", "TEXT"}});
  nlohmann::json first = Global::loadJson("c.json");
  // Changing the first tree would show in the second load if the two shared anything.
  first["CompositionRes"][0]["id"] = "changed";
  EXPECT_EQ(Global::loadJson("c.json")["CompositionRes"][0]["id"], "a");
}

// A broken install is found from the message alone: each failure names the
// file (or, for an asset the library does not know, the folder it was looked
// for in) and what is wrong with it.
TEST_F(GlobalAssets, LoaderFailuresNameTheFileAndWhatIsWrong) {
  {
    veltmark::stream::VltStreamFileOutput out((folder / "short_data.bin").string(), false);
    // No names, then a res array that claims 1000000 ints and holds one, so reading runs out of
    // input.
    out.writeInt(0);
    out.writeInt(1000000);  // a count far beyond what follows
    out.writeInt(5);
    out.close();
  }
  write("bad.json", "{not json");
  useLibrary({{"short", "short_data.bin", "BINARY"}, {"bad.json", "bad.json", "TEXT"}});
  const std::string here = fs::current_path().string();
  struct Case {
    const char* what;
    std::function<void()> load;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a description that ends early",
       [] { Global::loadBinData("short"); },
       {(folder / "short_data.bin").string(), "End of input"}},
      {"an unknown description", [] { Global::loadBinData("absent_data.bin"); }, {"absent_data.bin", here}},
      {"a tile list that does not parse",
       [] { Global::loadJson("bad.json"); },
       {(folder / "bad.json").string(), "parse error"}},
      {"an unknown tile list",
       [] { Global::loadJson("CompositionRes.json"); },
       {"CompositionRes.json", here}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stays empty when nothing is thrown, which the ASSERT below reports as a missing failure.
    std::string message;
    try {
      c.load();
    } catch (const std::exception& error) {
      message = error.what();
    }
    ASSERT_FALSE(message.empty()) << "no failure";
    for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST_F(GlobalAssets, CreateXmlParsesTheTextAssetOrTracesWhyNot) {
  write("Actors.xml", "<actors><actor id=\"knight\"/></actors>");
  write("Broken.xml", "<actors><actor></actors>");
  useLibrary({{"Actors.xml", "Actors.xml", "TEXT"}, {"Broken.xml", "Broken.xml", "TEXT"}});
  Global& global = Global::get_instance();
  const auto document = global.createXML("Actors.xml");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->root().name(), "actors");
  // The first document is still held here, so its address cannot be reused and a different pointer
  // proves a second parse.
  EXPECT_NE(global.createXML("Actors.xml"), document);
  platform::TraceCapture capture;
  EXPECT_FALSE(global.createXML("Broken.xml"));
  EXPECT_FALSE(global.createXML("maps/Map_25.xml"));
  EXPECT_EQ(capture.lines(), 2);
  EXPECT_EQ(capture.text().rfind("Global.createXML: 'Broken.xml' is not well-formed XML: ", 0), 0u);
}

// A definition file far larger than any of the game's is refused before it
// is read, and a listed one that cannot be read is not called unknown: each
// line names the file and why.
TEST_F(GlobalAssets, CreateXmlRefusesAHugeFileAndNamesAnUnreadableOne) {
  write("Huge.xml", "<map/>");
  // One byte over the limit. resize_file fills the added length with zero bytes, so no large text
  // has to be built.
  fs::resize_file(folder / "Huge.xml", Global::MAX_DEFINITION_BYTES + 1);
  write("Fits.xml", "<map/>");
  fs::resize_file(folder / "Fits.xml", Global::MAX_DEFINITION_BYTES);
  // Gone.xml is listed but was not written, which separates a file that cannot be read from an id
  // that is unknown.
  useLibrary(
      {{"Huge.xml", "Huge.xml", "TEXT"}, {"Fits.xml", "Fits.xml", "TEXT"}, {"Gone.xml", "Gone.xml", "TEXT"}});
  Global& global = Global::get_instance();
  struct Case {
    const char* id;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"Huge.xml",
       {(folder / "Huge.xml").string(), std::to_string(Global::MAX_DEFINITION_BYTES + 1), "more than"}},
      {"Gone.xml", {(folder / "Gone.xml").string(), "cannot be read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    platform::TraceCapture capture;
    EXPECT_FALSE(global.createXML(c.id));
    EXPECT_EQ(capture.lines(), 1);
    for (const std::string& part : c.named)
      EXPECT_NE(capture.text().find(part), std::string::npos) << capture.text();
  }
  platform::TraceCapture capture;
  // The result is not checked, because the zero bytes after the markup may keep the text from
  // parsing; only a refusal for size would be wrong.
  global.createXML("Fits.xml");
  EXPECT_EQ(capture.text().find("more than"), std::string::npos) << "the limit itself is allowed";
}

TEST(GlobalBitmaps, DestroyAllBitmapEmptiesNestedContainersAndDisposesEveryPicture) {
  using platform::display::Bitmap;
  using platform::display::BitmapData;
  using platform::display::Sprite;
  auto root = std::make_shared<Sprite>();
  auto nested = std::make_shared<Sprite>();
  std::vector<std::shared_ptr<BitmapData>> pictures;
  // Keeps a second reference to each picture, so its disposed state can be read after the
  // containers have let go of the bitmaps.
  auto bitmap = [&] {
    pictures.push_back(std::make_shared<BitmapData>(2, 2));
    return std::make_shared<Bitmap>(pictures.back());
  };
  // Held apart to see that the bitmap itself gives up its picture, beyond being removed from root.
  const auto top = bitmap();
  root->addChild(top);
  root->addChild(nested);
  nested->addChild(bitmap());
  nested->addChild(bitmap());
  Global::destroyAllBitmap(*root);
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_EQ(nested->numChildren(), 0);
  EXPECT_EQ(nested->parent(), nullptr);
  for (const auto& picture : pictures) EXPECT_TRUE(picture->disposed());
  EXPECT_EQ(top->get_bitmapData(), nullptr);
}

TEST(GlobalInit, BringsUpTheServicesAndSwitchesEveryDebugFlagOff) {
  // Switched on first, so that finding them off afterwards shows that init did it.
  ids::Flag::LOCK_MEDIA = true;
  ids::Flag::LOCK_SAVES = true;
  ids::Flag::DISABLE_IN_GAME_GRIMORALIA = true;
  ids::Flag::ENABLE_RADIUS_BY_GRAPHICS = true;
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = true;
  // Shared and captured by value, because the registered reset is kept by Global and may outlive
  // this test's locals.
  auto visualManagerReset = std::make_shared<bool>(false);
  // The registered resets run after the global flags, which they can see off.
  Global::addDebugSwitchReset([visualManagerReset] { *visualManagerReset = !ids::Flag::LOCK_MEDIA; });
  Global::init(1024, 768);
  EXPECT_EQ(GlobalRes::get_res(), &Global::get_instance());
  EXPECT_TRUE(MediaManager::musicManager);
  EXPECT_EQ(ScreenConst::get_width(), 1024);
  EXPECT_TRUE(*visualManagerReset);
  EXPECT_FALSE(ids::Flag::LOCK_MEDIA || ids::Flag::LOCK_SAVES || ids::Flag::DISABLE_IN_GAME_GRIMORALIA ||
               ids::Flag::ENABLE_RADIUS_BY_GRAPHICS || ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN);
  // Set after init to show that MediaLock follows the flag as it changes and did not copy it at
  // start.
  ids::Flag::LOCK_MEDIA = true;
  EXPECT_TRUE(media::MediaLock::isLocked());
  ids::Flag::LOCK_MEDIA = false;
  EXPECT_EQ(Global::ATLAS_BLACK_LIST, std::vector<std::string>{"scrgrimoralia1"});
  // Undoes by hand what init set up, as this test has no fixture.
  MediaManager::destroy();
  media::MediaLock::bind(nullptr);
  GlobalRes::init(nullptr);
}

TEST(GlobalMemory, CallGcReturnsAfterACollectionAndUsageIsReadable) {
  const std::int64_t before = Global::getMemUsage();
  Global::callGC();
  // The two readings are not compared, since a collection does not promise a lower figure.
  EXPECT_GE(before, 0);
  EXPECT_GE(Global::getMemUsage(), 0);
}

}  // namespace
}  // namespace app
