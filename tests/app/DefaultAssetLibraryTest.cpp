/*
 * Checks the asset library that answers requests by id from a JSON manifest: direct reads, the
 * rules for kinds, broken manifests, live reload, loads on a worker thread, the registry in front
 * of it, and the display font's figures. The fixture writes small real files, and each of its
 * tests writes a manifest before building a library, because the constructor reads it. The audio
 * backend, command line, registry entry and working folder belong to the whole process, so the
 * tests that change them put them back. The load counters are shared too, and are compared with
 * their value at the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Timer.h"
#include "platform/Trace.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/display/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Font.h"
#include "platform/display/TextEngine.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::display::AssetType;

class AssetLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the running test keeps tests from seeing each other's files, even
    // when they run side by side in separate processes.
    folder = fs::path(::testing::TempDir()) /
             ("assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an earlier run left behind, so that a file a test expects to be missing really
    // is.
    fs::remove_all(folder);
    fs::create_directories(folder);
    manifest = (folder / "manifest").string();
    write("MapDefinition.xml", "<map/>");
    write("blob.bin", "bytes");
    // The colour is opaque and PNG is lossless, so the same 0xFF123456 can be expected when the
    // picture is read back.
    platform::display::BitmapData(2, 2, true, 0xFF123456).savePng((folder / "pic.png").string());
  }

  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next line runs.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  std::string entry(const std::string& id, const std::string& file, const std::string& kind) {
    // Nothing is escaped for JSON here: ids, paths and kinds must contain no quotes or
    // backslashes.
    return R"({"id":")" + id + R"(","path":")" + (folder / file).string() + R"(","type":")" + kind + R"("})";
  }

  void writeManifest(const std::vector<std::string>& entries) {
    std::string text = "[";
    // The comma goes before each entry but the first, so one entry gives [a], two give [a,b], and
    // an empty list gives a valid [].
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
    std::ofstream(manifest) << text + "]";
  }

  fs::path folder;
  std::string manifest;
};

TEST_F(AssetLibrary, ManifestRecordsAnswerRequests) {
  writeManifest({entry("MapDefinition.xml", "MapDefinition.xml", "TEXT"), entry("blob", "blob.bin", "BINARY"),
                 entry("pic.png", "pic.png", "IMAGE"), entry("snd/hit.ogg", "blob.bin", "SOUND"),
                 entry("music/theme.ogg", "blob.bin", "MUSIC")});
  DefaultAssetLibrary library(manifest, false);
  EXPECT_EQ(library.getText("MapDefinition.xml"), "<map/>");
  EXPECT_EQ(library.getBytes("blob")->size(), 5u);
  EXPECT_EQ(library.getPath("blob"), (folder / "blob.bin").string());
  EXPECT_EQ(library.getPath("nothing"), std::nullopt);
  EXPECT_EQ(library.getText("nothing"), std::nullopt);
  const auto picture = library.getBitmapData("pic.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->getPixel32(1, 1), 0xFF123456u);
  // Sounds are the audio layer's, loaded from the manifest's file each time.
  const auto fake = std::make_shared<platform::FakeAudioBackend>();
  // The fake backend knows a file by its path, so this must be the very string that the manifest
  // entry carries.
  fake->addFile((folder / "blob.bin").string(), 100);
  platform::Audio::setBackend(fake);
  const std::shared_ptr<platform::Sound> hit = library.getSound("snd/hit.ogg");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->get_path(), (folder / "blob.bin").string());
  EXPECT_TRUE(library.getMusic("music/theme.ogg"));
  EXPECT_NE(library.getSound("snd/hit.ogg"), hit);
  // Three loads of one file: the first sound, the music, and the sound asked for again. A cache in
  // the library would bring the count below 3.
  EXPECT_EQ(fake->loadCount((folder / "blob.bin").string()), 3);
  EXPECT_FALSE(library.getSound("nothing"));
  // The backend is shared by the process, so the fake is taken out before later tests can meet it.
  platform::Audio::setBackend(nullptr);
  // Listing by TEXT also brings in the BINARY entry, since bytes can be read as text, while the
  // picture and the sounds stay out. The order is the manifest's.
  EXPECT_EQ(library.list(AssetType::TEXT), (std::vector<std::string>{"MapDefinition.xml", "blob"}));
  EXPECT_EQ(library.list(std::nullopt).size(), 5u);
  EXPECT_TRUE(library.isLocal("anything", AssetType::IMAGE));
  // By full paths: a text drawn after the working folder changed finds them.
  EXPECT_EQ(platform::display::Font::pathOf("Roboto Bold"),
            std::filesystem::absolute("fonts/Roboto-Bold.ttf").string());
  // The expected path is made absolute from the present working folder, which is the one the
  // library was built in.
  EXPECT_EQ(platform::display::Font::pathOf("PT Sans"),
            std::filesystem::absolute("fonts/PTS55F.ttf").string());
}

TEST_F(AssetLibrary, ExistsFollowsTheKindCompatibilityRules) {
  writeManifest({entry("b", "blob.bin", "BINARY"), entry("i", "pic.png", "IMAGE"),
                 entry("m", "blob.bin", "MUSIC"), entry("s", "blob.bin", "SOUND"),
                 entry("t", "blob.bin", "TEXT"), entry("f", "blob.bin", "FONT")});
  DefaultAssetLibrary library(manifest, false);
  const struct {
    const char* id;
    // No kind means that any will do, so only the id has to be known.
    std::optional<AssetType> kind;
    bool expected;
  } cases[] = {
      {"m", AssetType::MUSIC, true},   {"m", AssetType::SOUND, true},  {"m", AssetType::BINARY, true},
      {"s", AssetType::MUSIC, true},   {"b", AssetType::TEXT, true},   {"i", AssetType::TEXT, false},
      {"i", std::nullopt, true},       {"t", AssetType::IMAGE, false}, {"t", AssetType::BINARY, true},
      {"f", AssetType::FONT, true},    {"f", AssetType::SOUND, false}, {"b", AssetType::IMAGE, false},
      {"x", AssetType::BINARY, false}, {"x", std::nullopt, false},
  };
  // The rows pin down three groups: MUSIC and SOUND stand in for each other, TEXT and BINARY do
  // too, and MUSIC also passes as BINARY. IMAGE and FONT entries do not pass for the unrelated
  // kinds tried, and an unknown id fails even with no kind given.
  for (const auto& c : cases) {
    EXPECT_EQ(library.exists(c.id, c.kind), c.expected)
        << c.id << " as kind " << (c.kind ? static_cast<int>(*c.kind) : -1);
  }
}

TEST_F(AssetLibrary, ManifestFailuresAreTracedAndKeepWhatWasRead) {
  {
    // The capture has to be in place first, because the warning is written while the library is
    // being constructed.
    platform::TraceCapture trace;
    DefaultAssetLibrary library((folder / "missing").string(), false);
    // The text as it always was, then the file looked for.
    EXPECT_EQ(trace.text(), "Warning: Could not load asset manifest (bytes was null): " +
                                (folder / "missing").string() + "\n");
    EXPECT_TRUE(library.list(std::nullopt).empty());
  }
  {
    std::ofstream(manifest) << "";
    platform::TraceCapture trace;
    DefaultAssetLibrary library(manifest, false);
    // An empty manifest is not the same as a missing one: it is accepted without a warning.
    EXPECT_EQ(trace.lines(), 0);
  }
  {
    std::ofstream(manifest) << "[{\"id\": ";
    platform::TraceCapture trace;
    DefaultAssetLibrary library(manifest, false);
    // Only the beginning is compared, since the reason in the brackets comes from the parsing.
    // rfind with position 0 can match at the start alone, so it works as a test for a prefix.
    EXPECT_EQ(trace.text().rfind("Warning: Could not load asset manifest (", 0), 0u) << trace.text();
    EXPECT_EQ(trace.lines(), 1);
  }
  {
    // Entries are taken in order and reading stops at the first bad one: "first" is already
    // registered and stays, while "odd" and "last" never get in.
    writeManifest({entry("first", "blob.bin", "BINARY"), entry("odd", "blob.bin", "PICTURE"),
                   entry("last", "blob.bin", "BINARY")});
    platform::TraceCapture trace;
    DefaultAssetLibrary library(manifest, false);
    EXPECT_EQ(trace.text(), "Warning: Could not load asset manifest (unknown asset type 'PICTURE'): " +
                                fs::absolute(manifest).string() + "\n");
    EXPECT_TRUE(library.exists("first", AssetType::BINARY));
    EXPECT_FALSE(library.exists("odd", std::nullopt));
    EXPECT_FALSE(library.exists("last", std::nullopt));
  }
}

TEST_F(AssetLibrary, LiveReloadPicksUpALaterManifestWithinTwoSeconds) {
  // Time stands at 0 and moves only through advanceTimer, so the two seconds can be tested to the
  // millisecond.
  platform::ManualTimerScope clock(0);
  writeManifest({entry("old", "blob.bin", "BINARY")});
  platform::setCommandLine({});
  DefaultAssetLibrary still(manifest);
  // The switch is read when a library is built, so setting it between the two gives one library
  // without a timer and one with. It is cleared right after, for the sake of later tests.
  platform::setCommandLine({"-livereload"});
  DefaultAssetLibrary live(manifest);
  platform::setCommandLine({});
  EXPECT_EQ(still.timer, nullptr);
  ASSERT_NE(live.timer, nullptr);
  std::vector<std::string> events;
  live.eventCallback = [&](platform::display::AssetLibrary&, const std::string& type) {
    events.push_back(type);
  };

  const auto before = fs::last_write_time(manifest);
  writeManifest({entry("new", "blob.bin", "TEXT")});
  // Two writes in quick succession can get the same file time. Moving it five seconds on makes the
  // change certain to be noticed.
  fs::last_write_time(manifest, before + std::chrono::seconds(5));
  platform::advanceTimer(1999);
  platform::pollTimers();
  EXPECT_FALSE(live.exists("new", std::nullopt));
  // 1999 + 1 = 2000: the check falls due exactly now, and not a millisecond earlier.
  platform::advanceTimer(1);
  platform::pollTimers();
  EXPECT_TRUE(live.exists("new", AssetType::TEXT));
  EXPECT_TRUE(live.exists("old", AssetType::BINARY));  // dropped ids keep their entries
  EXPECT_FALSE(still.exists("new", std::nullopt));
  EXPECT_EQ(events, (std::vector<std::string>{"change"}));

  platform::advanceTimer(2000);  // unchanged since: no reload
  platform::pollTimers();
  // The next check comes at 4000 and finds the file time as it was, so the count of events stays
  // at 1.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(AssetLibrary, AsynchronousLoadsArriveInRequestOrderOnThePollingThread) {
  writeManifest(
      {entry("MapDefinition.xml", "MapDefinition.xml", "TEXT"), entry("pic.png", "pic.png", "IMAGE")});
  DefaultAssetLibrary library(manifest, false);
  // The counter is static and may already have been raised by other loads in this process, so only
  // the difference of 3 is checked.
  const int loadingBefore = DefaultAssetLibrary::loading;
  std::vector<std::string> delivered;
  const auto mainThread = std::this_thread::get_id();
  // The callbacks write to locals of this test without a lock. That works because they run inside
  // __poll on this thread and not on the worker.
  library.loadText("MapDefinition.xml", [&](std::optional<std::string> text) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    delivered.push_back(text.value_or("null"));
  });
  library.loadBitmapData("pic.png", [&](std::shared_ptr<platform::display::BitmapData> picture) {
    delivered.push_back(picture ? "picture" : "null");
  });
  // An unknown id still counts as a load and answers null in its turn. Otherwise loaded would
  // never catch up with loading.
  library.loadBytes("unknown", [&](std::optional<platform::display::Bytes> bytes) {
    delivered.push_back(bytes ? "bytes" : "null");
  });
  EXPECT_EQ(DefaultAssetLibrary::loading, loadingBefore + 3);
  // Bounded at 500 rounds of at least 2 ms, so a worker that hangs makes the test fail after about
  // a second and does not block the run.
  for (int i = 0; i < 500 && DefaultAssetLibrary::loaded < DefaultAssetLibrary::loading; ++i) {
    DefaultAssetLibrary::__poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(delivered, (std::vector<std::string>{"<map/>", "picture", "null"}));
  // The worker outlives the last delivery. It takes one more poll, with nothing left to do, to end
  // it.
  EXPECT_TRUE(DefaultAssetLibrary::workerThread());
  DefaultAssetLibrary::__poll();  // nothing outstanding: the worker is told to end and joined
  EXPECT_FALSE(DefaultAssetLibrary::workerThread());
  EXPECT_EQ(delivered.size(), 3u);
  // A missing callback is refused at the call itself and does not wait for a poll, where the
  // caller could no longer be told.
  EXPECT_THROW(library.loadText("MapDefinition.xml", nullptr), std::invalid_argument);
}

TEST_F(AssetLibrary, TheRegistryAsksTheDefaultLibraryWhetherAKindFitsFirst) {
  writeManifest({entry("pic.png", "pic.png", "IMAGE"), entry("blob", "blob.bin", "BINARY")});
  platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                             std::make_shared<DefaultAssetLibrary>(manifest, false));
  // The picture's file does exist, but an IMAGE entry does not pass as TEXT, so the registry
  // answers with nothing and does not hand out PNG bytes as a string.
  EXPECT_EQ(platform::display::Assets::getText("pic.png"), std::nullopt);
  EXPECT_EQ(platform::display::Assets::getText("blob"), "bytes");
  const auto first = platform::display::Assets::getBitmapData("pic.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(platform::display::Assets::getBitmapData("pic.png"), first);
  // The registry keeps the picture it gave out and returns the same object again. Passing false
  // goes round that cache and yields a separate one.
  EXPECT_NE(platform::display::Assets::getBitmapData("pic.png", false), first);
  EXPECT_EQ(platform::display::Assets::getBitmapData("blob"), nullptr);
  // The registry is shared by the process, and the library's files belong to this test's folder,
  // so the entry must not outlive the test.
  platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  EXPECT_FALSE(platform::display::Assets::exists("blob"));
}

// The inked rows of a drawn text: from its highest to its lowest set pixel.
int inkHeight(const platform::display::BitmapData& picture) {
  // Starting with top below the picture and bottom above it means that the first inked pixel sets
  // both, and that a picture without ink ends with bottom < top.
  int top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.getPixel32(x, y) >> 24) > 128) {
        // Pixels count from an opacity above 128 of 255, which leaves out the faint edges that
        // smoothing adds and that would make a letter seem a row taller.
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Both ends count: ink in rows 3 to 7 is 7 - 3 + 1 = 5 rows high.
  return bottom < top ? 0 : bottom - top + 1;
}

// The display face's own figures are old-style: its 0 is a small ring, its
// 1 an I. The game's library gives it figures that stand as tall as its
// capitals, so that "0%" and "12" read as numbers.
TEST(DisplayFont, ItsFiguresStandAsTallAsItsCapitals) {
  const fs::path before = fs::current_path();
  // The game's manifest is named relative to the asset folder, so the library has to be built from
  // there. The fonts are registered by full path, so they can still be found once the old folder
  // is restored and the library is gone.
  fs::current_path(VELTMARK_ASSET_DIR);
  { DefaultAssetLibrary library("manifest", false); }
  fs::current_path(before);
  platform::display::TextEngine::install(nullptr);
  platform::display::TextStyle style;
  style.font = DefaultAssetLibrary::DISPLAY_FONT_NAME;
  style.size = 40;
  const auto drawn = [&](const std::string& text) {
    const auto picture = platform::display::TextEngine::current().renderRun(text, style, 1.0);
    return picture ? inkHeight(*picture) : 0;
  };
  const int capital = drawn("H");
  // A failed drawing counts as height 0, and then 0 >= 0 would let the figures pass. Requiring a
  // real capital first rules that out.
  ASSERT_GT(capital, 15);
  // With a capital of 30 rows, each figure needs at least 27, while the small "o" below must stay
  // under 24. The second bound shows that the letters were not enlarged along with the figures.
  for (const std::string figure : {"0", "1", "2"})
    EXPECT_GE(drawn(figure), capital * 0.9) << figure << " against a capital of " << capital;
  EXPECT_LT(drawn("o"), capital * 0.8) << "the face's own letters stay its own";
}

}  // namespace
}  // namespace app
