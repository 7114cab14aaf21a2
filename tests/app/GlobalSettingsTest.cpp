/*
 * Checks that GlobalSettings saves and loads sound, music and speedUp, and what becomes of a store
 * it cannot use. The fields are static and the store is a file in the user storage folder, so the
 * fixture gives each test its own folder and resets the fields before and after. A load that
 * yields no settings leaves the fields as they are and moves the file aside; a save must not write
 * over a damaged file that is still in place. PlayerNotices carries the messages for the player,
 * and take removes the one it returns.
 */
#include "app/GlobalSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/PlayerNotices.h"
#include "ids/Flag.h"
#include "platform/SharedObjectStore.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "text/TextRes.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamSharedObjectOutput.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class GlobalSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not meet each other's stores; a leftover from an
    // earlier run is removed before use.
    folder = fs::path(::testing::TempDir()) /
             ("settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    platform::setUserStorageFolder(folder);
    startValues();
  }
  void TearDown() override {
    // Reset here as well as in the test, since a test that stops early would leave saving locked
    // for the following ones.
    ids::Flag::LOCK_SAVES = false;
    startValues();
    platform::setUserStorageFolder({});
    fs::remove_all(folder);
  }

  static void startValues() {
    GlobalSettings::sound = 1.0;
    GlobalSettings::music = 1.0;
    GlobalSettings::speedUp = true;
  }

  // Stores one tagged value under the settings name, as a save would.
  static void store(const nlohmann::json& value) {
    veltmark::stream::VltStreamSharedObjectOutput output(GlobalSettings::SETTINGS_NAME);
    veltmark::stream::VltStreamHelper::serialize(value, output);
    output.flush();
  }

  // Writes the bytes as given, without the serializer, so a test can store forms that a save does
  // not produce.
  static void storeBytes(const std::vector<std::uint8_t>& bytes) {
    veltmark::stream::VltStreamSharedObjectOutput output(GlobalSettings::SETTINGS_NAME);
    output.writeBytes(bytes, 0, static_cast<int>(bytes.size()));
    output.flush();
  }

  fs::path folder;
};

TEST_F(GlobalSettingsTest, SaveThenLoadGivesBackTheSameValues) {
  GlobalSettings::sound = 0.3;
  GlobalSettings::music = 0.0;
  GlobalSettings::speedUp = false;
  platform::TraceCapture capture;
  GlobalSettings::save();
  EXPECT_EQ(capture.text(), "save: /kx5_settings.dat\n");
  // Puts other values in the fields first; otherwise a load that did nothing would pass.
  startValues();
  GlobalSettings::load();
  EXPECT_EQ(GlobalSettings::sound, 0.3);
  EXPECT_EQ(GlobalSettings::music, 0.0);
  EXPECT_FALSE(GlobalSettings::speedUp);
}

TEST_F(GlobalSettingsTest, StoresThatGiveNoMapLeaveTheStartValues) {
  const std::vector<std::vector<std::uint8_t>> stores = {
      {},                  // first run: nothing stored
      {1, 3, 0, 0, 0, 0},  // version byte other than 0
      {0, 9},              // a tag the reader does not accept
      {0, 6, 1},           // a boolean, not a map
  };
  for (const auto& bytes : stores) {
    if (!bytes.empty()) storeBytes(bytes);
    platform::TraceCapture capture;
    GlobalSettings::load();
    EXPECT_EQ(GlobalSettings::sound, 1.0);
    EXPECT_EQ(GlobalSettings::music, 1.0);
    EXPECT_TRUE(GlobalSettings::speedUp);
    // What the game never writes is kept aside, and says so.
    EXPECT_EQ(capture.lines(), bytes.empty() ? 0 : 1) << bytes.size();
  }
}

TEST_F(GlobalSettingsTest, KeysSetOnlyTheirOwnFieldsAndNullReadsAsZeroOrFalse) {
  store({{"music", 0.25}});
  GlobalSettings::load();
  EXPECT_EQ(GlobalSettings::music, 0.25);
  EXPECT_EQ(GlobalSettings::sound, 1.0);
  EXPECT_TRUE(GlobalSettings::speedUp);
  // The writer never stores null, but a reserved tag inside a map reads as one.
  veltmark::stream::VltStreamSharedObjectOutput output(GlobalSettings::SETTINGS_NAME);
  // Built by hand: version byte 0, the map tag, a count of 2, then for each entry its key and a
  // value that starts with its own version byte and tag. The two tags used for the values carry no
  // further bytes.
  output.writeByte(0);
  output.writeByte(veltmark::stream::VltStreamHelper::c_typeMapStringDynamic);
  output.writeInt(2);
  output.writeString("sound");
  output.writeByte(0);
  output.writeByte(veltmark::stream::VltStreamHelper::c_typeInt);
  output.writeString("speedUp");
  output.writeByte(0);
  output.writeByte(veltmark::stream::VltStreamHelper::c_typeObject);
  output.flush();
  GlobalSettings::load();
  // A key that is present with null sets its field to 0 or false, whereas an absent key leaves the
  // field alone.
  EXPECT_EQ(GlobalSettings::sound, 0.0);
  EXPECT_FALSE(GlobalSettings::speedUp);
}

TEST_F(GlobalSettingsTest, AValueThatIsNoNumberKeepsItsFieldAndIsTraced) {
  store({{"sound", "loud"}, {"music", "0.5"}, {"speedUp", 0}});
  platform::TraceCapture capture;
  GlobalSettings::load();
  EXPECT_EQ(GlobalSettings::sound, 1.0);
  // Text that reads as a number is converted, so only "loud" is refused, and the refusal does not
  // stop the other keys.
  EXPECT_EQ(GlobalSettings::music, 0.5);
  EXPECT_FALSE(GlobalSettings::speedUp);
  EXPECT_EQ(capture.text(), "GlobalSettings.load '/kx5_settings.dat' ignores the value of 'sound'\n");
}

TEST_F(GlobalSettingsTest, AStoreThatCannotBeDecodedIsTracedThroughTheHook) {
  platform::SharedObjectStore entry(GlobalSettings::SETTINGS_NAME);
  // The record itself is well formed here; it is the text inside it that cannot be decoded.
  entry.data()["string"] = "this is not the stored form";
  entry.flush();
  platform::TraceCapture capture;
  GlobalSettings::load();
  EXPECT_EQ(capture.text().rfind("GlobalSettings.load '/kx5_settings.dat' exception: ", 0), 0u)
      << capture.text();
  EXPECT_EQ(GlobalSettings::sound, 1.0);
}

TEST_F(GlobalSettingsTest, AStoreCutShortIsTracedAndChangesNothing) {
  // A map of two entries whose second entry ends in the middle of its value.
  veltmark::stream::VltStreamSharedObjectOutput output(GlobalSettings::SETTINGS_NAME);
  nlohmann::json full = {{"music", 0.5}, {"sound", 0.125}};
  veltmark::stream::VltStreamHelper::serialize(full, output);
  std::vector<std::uint8_t> bytes = output.getBytes();
  // nlohmann::json sorts its keys, so music is written whole and it is sound that loses its last
  // four bytes.
  bytes.resize(bytes.size() - 4);
  storeBytes(bytes);
  platform::TraceCapture capture;
  GlobalSettings::load();
  EXPECT_EQ(capture.lines(), 2) << "the exception, and where the file is kept";
  // music came before the cut and was readable, yet it is not applied: a store that fails part way
  // changes neither field.
  EXPECT_EQ(GlobalSettings::music, 1.0);
  EXPECT_EQ(GlobalSettings::sound, 1.0);
}

TEST_F(GlobalSettingsTest, TheSaveLockStopsBothDirections) {
  GlobalSettings::sound = 0.5;
  GlobalSettings::save();
  ids::Flag::LOCK_SAVES = true;
  GlobalSettings::sound = 0.75;
  GlobalSettings::save();
  GlobalSettings::sound = 0.9;
  GlobalSettings::load();
  EXPECT_EQ(GlobalSettings::sound, 0.9);
  ids::Flag::LOCK_SAVES = false;
  // The file still holds 0.5 and not 0.75, which shows that the locked save wrote nothing; 0.9
  // surviving above shows that the locked load applied nothing.
  GlobalSettings::load();
  EXPECT_EQ(GlobalSettings::sound, 0.5);
}

// Worked out at each call, because the path depends on the storage folder set at that moment.
fs::path storeFile() { return platform::SharedObjectStore::pathFor(GlobalSettings::SETTINGS_NAME); }

void writeStoreFile(const std::string& text) {
  fs::create_directories(storeFile().parent_path());
  std::ofstream(storeFile(), std::ios::binary) << text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A settings file that gives no settings is the player's: it is kept aside
// when the game starts, before an options change writes the defaults, and
// the player is told once.
TEST_F(GlobalSettingsTest, ADamagedStoreIsKeptAsideAtOnceAndToldOnce) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The rows fail at different depths: no record at all, a record that ends inside its string, 64
  // zero bytes, a valid record lacking the entry, and 3 MiB of text (3 << 20 bytes).
  const std::vector<Case> cases = {
      {"scrambled", "q8#\x01{]]not a record"}, {"cut short", R"({"string":"AAM)"},
      {"zeroed", std::string(64, '\0')},       {"a record without the settings", "{}"},
      {"large", std::string(3 << 20, 'x')},
  };
  const std::string copy = storeFile().filename().string() + ".unreadable";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    PlayerNotices::clear();
    writeStoreFile(c.text);
    // 0.5 differs from the starting 1.0, so the check after load can tell untouched fields from
    // reset ones.
    GlobalSettings::sound = 0.5;
    GlobalSettings::load();
    EXPECT_EQ(GlobalSettings::sound, 0.5);
    EXPECT_FALSE(fs::exists(storeFile()));
    EXPECT_EQ(readFile(folder / copy), c.text);
    const auto notice = PlayerNotices::take();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->title, text::TextRes::instance().SETTINGS_DAMAGED_TITLE());
    EXPECT_NE(notice->description.find(copy), std::string::npos) << notice->description;
    // With the damaged file out of the way a save works again, and it must leave the copy as it
    // was.
    GlobalSettings::save();
    GlobalSettings::sound = 1.0;
    GlobalSettings::load();
    EXPECT_EQ(GlobalSettings::sound, 0.5);
    EXPECT_EQ(readFile(folder / copy), c.text);
    EXPECT_FALSE(PlayerNotices::take().has_value()) << "told once";
  }
}

// A damaged file that cannot be kept aside is not written over: the save
// fails, and the player is told once for the streak.
TEST_F(GlobalSettingsTest, ADamagedStoreThatCannotBeKeptIsNotWrittenOver) {
  PlayerNotices::clear();
  writeStoreFile("damaged");
  // Every name a copy could take is in use.
  const std::string copy = storeFile().filename().string() + ".unreadable";
  std::ofstream(folder / copy) << "older";
  // The unnumbered name and the suffixes 2 to 1000 make 1000 names in all.
  for (int n = 2; n <= 1000; ++n) std::ofstream(folder / (copy + "." + std::to_string(n))) << "older";
  GlobalSettings::load();
  for (int attempt = 0; attempt < 2; ++attempt) GlobalSettings::save();
  EXPECT_EQ(readFile(storeFile()), "damaged");
  const auto notice = PlayerNotices::take();
  ASSERT_TRUE(notice.has_value());
  // The notice is about the failed save; the load that could not move the file adds none of its
  // own.
  EXPECT_EQ(notice->title, text::TextRes::instance().SETTINGS_NOT_SAVED_TITLE());
  EXPECT_FALSE(PlayerNotices::take().has_value()) << "once for the streak";
}

// A save that fails (the folder is a file) is shown to the player in the
// game's window, once for a streak; a save that works ends the streak.
TEST_F(GlobalSettingsTest, AFailedSaveIsToldOnceAStreak) {
  PlayerNotices::clear();
  fs::create_directories(folder);
  const fs::path blocker = folder / "blocker";
  std::ofstream(blocker) << "x";
  platform::setUserStorageFolder(blocker);
  for (int attempt = 0; attempt < 3; ++attempt) GlobalSettings::save();
  const auto notice = PlayerNotices::take();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->title, text::TextRes::instance().SETTINGS_NOT_SAVED_TITLE());
  EXPECT_NE(notice->description.find(blocker.string()), std::string::npos) << notice->description;
  EXPECT_FALSE(PlayerNotices::take().has_value());
  platform::setUserStorageFolder(folder);
  GlobalSettings::save();
  platform::setUserStorageFolder(blocker);
  GlobalSettings::save();
  EXPECT_TRUE(PlayerNotices::take().has_value()) << "a new streak is told again";
}

}  // namespace
}  // namespace app
