#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DataFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// An installed tree (prefix/bin beside prefix/share/ashen-td2), a build
// folder and two folders of the player's, in a temporary folder; a place
// holds the data when the case puts the marker file in it.
class DataFolderSearchTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  // Every folder there and empty.
  void reset() {
    m_root = fs::temp_directory_path() / ("veltmark-data-folder-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    for (const fs::path& folder : {bin(), installed(), build(), option(), environment()})
      fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path bin() const { return m_root / "prefix" / "bin"; }
  fs::path installed() const { return m_root / "prefix" / "share" / "ashen-td2"; }
  fs::path build() const { return m_root / "build" / "src"; }
  fs::path option() const { return m_root / "option"; }
  fs::path environment() const { return m_root / "environment"; }

  static void giveData(const fs::path& folder) { std::ofstream(folder / DATA_MARKER) << "[]\n"; }

  DataFolderPlaces places() const {
    return {bin(), "../share/ashen-td2", build(), option(), environment(), "SOME_GAME_DATA"};
  }

  fs::path m_root;
};

// Each place is taken only when every place before it lacks the data.
TEST_F(DataFolderSearchTest, TakesTheFirstPlaceThatHoldsTheData) {
  struct Case {
    const char* name;
    bool installed, build, environment;
    int expected;  // index into the places in search order; -1 none
  };
  const Case cases[] = {
      {"everywhere", true, true, true, 0},
      {"installed only", true, false, false, 0},
      {"build and the environment's", false, true, true, 1},
      {"environment only", false, false, true, 2},
      {"nowhere", false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    const fs::path order[] = {installed(), build(), environment()};
    const bool holds[] = {c.installed, c.build, c.environment};
    for (int i = 0; i < 3; ++i) {
      if (holds[i]) giveData(order[i]);
    }
    DataFolderPlaces withoutOption = places();
    withoutOption.option.clear();
    const DataFolderSearch search = findDataFolder(withoutOption);
    EXPECT_EQ(search.found, c.expected < 0 ? fs::path() : order[c.expected]);
    // Every place up to the one taken was looked at, in order, and no other.
    const int looked = c.expected < 0 ? 3 : c.expected + 1;
    EXPECT_EQ(search.tried, std::vector<fs::path>(order, order + looked));
    EXPECT_FALSE(search.byOption);
  }
}

// The folder the player names with --data is the only place looked at: it
// wins over the installed and the build data, and one without the data is
// refused with why, never passed over for data elsewhere.
TEST_F(DataFolderSearchTest, TheOptionsFolderIsTakenOrRefusedWithTheReason) {
  for (const fs::path& folder : {installed(), build(), environment()}) giveData(folder);
  fs::create_directories(option());
  std::ofstream(m_root / "a file") << "x";
  struct Case {
    const char* name;
    fs::path folder;
    bool holds;
    const char* reason;
  };
  const Case cases[] = {
      {"holds the data", option(), true, ""},
      {"empty", option(), false, "it holds no game data (the file \"manifest\")"},
      {"missing", m_root / "missing", false, "there is no such folder"},
      {"a file", m_root / "a file", false, "it is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(option() / DATA_MARKER);
    if (c.holds) giveData(option());
    DataFolderPlaces chosen = places();
    chosen.option = c.folder;
    const DataFolderSearch search = findDataFolder(chosen);
    EXPECT_EQ(search.found, c.holds ? c.folder : fs::path());
    EXPECT_EQ(search.tried, std::vector<fs::path>{c.folder});
    if (c.holds) continue;
    const std::string line = noDataFolderMessage(search);
    EXPECT_EQ(line, "--data " + c.folder.string() + ": " + c.reason +
                        "; name the folder that holds the game's data, or start the game without --data");
  }
}

// The installed place is the program's folder's "../share/ashen-td2" as the
// player would write it, not with the ".." in it.
TEST_F(DataFolderSearchTest, NamesTheInstalledPlaceWithoutDotDot) {
  DataFolderPlaces withoutOption = places();
  withoutOption.option.clear();
  const DataFolderSearch search = findDataFolder(withoutOption);
  ASSERT_FALSE(search.tried.empty());
  EXPECT_EQ(search.tried.front(), installed());
}

// A folder that merely exists, or whose marker is a folder, does not hold
// the data; places not given are not tried at all.
TEST_F(DataFolderSearchTest, OnlyTheMarkerFileCounts) {
  fs::create_directories(installed() / DATA_MARKER);
  std::ofstream(installed() / "Actors.xml") << "<actors/>\n";
  giveData(environment());
  DataFolderPlaces without = places();
  without.buildFolder.clear();
  without.option.clear();
  const DataFolderSearch search = findDataFolder(without);
  EXPECT_EQ(search.found, environment());
  EXPECT_EQ(search.tried, (std::vector<fs::path>{installed(), environment()}));
}

// "--data mydata" is the folder of that name in the working folder, named
// whole: the game changes its working folder to it before reading anything.
TEST_F(DataFolderSearchTest, ARelativeFolderIsTakenFromTheWorkingFolder) {
  giveData(option());
  const fs::path before = fs::current_path();
  fs::current_path(m_root);
  DataFolderPlaces relative = places();
  relative.buildFolder.clear();
  relative.option = "./option";
  const DataFolderSearch search = findDataFolder(relative);
  fs::current_path(before);
  EXPECT_EQ(search.found, option());
  EXPECT_TRUE(search.found.is_absolute());
}

// With no data anywhere the player reads one line that names every folder
// tried and both ways to name another.
TEST_F(DataFolderSearchTest, TheMessageNamesEveryFolderTried) {
  DataFolderPlaces withoutOption = places();
  withoutOption.option.clear();
  const DataFolderSearch search = findDataFolder(withoutOption);
  ASSERT_TRUE(search.found.empty());
  const std::string line = noDataFolderMessage(search);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  for (const fs::path& folder : {installed(), build(), environment()})
    EXPECT_NE(line.find(folder.string()), std::string::npos) << folder;
  EXPECT_NE(line.find("--data DIR"), std::string::npos);
  EXPECT_NE(line.find("SOME_GAME_DATA"), std::string::npos);
}

}  // namespace
}  // namespace platform
