/*
 * Checks that a store's JSON data passes from one object to the next through a file, and what
 * happens with odd names, damaged files and failed writes. Each test runs in a fresh temporary
 * folder that the fixture installs as the user storage folder, so files can be counted exactly.
 * Changes made through data() reach the file with flush(), and a second store opened under the
 * same name reads them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/SharedObjectStore.h"
#include "platform/Storage.h"
#include "platform/Trace.h"

namespace platform {
namespace {

class SharedObjectStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place and creates the folder, so it needs a writable buffer,
    // which holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "veltmark-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    setUserStorageFolder(m_folder);
  }
  void TearDown() override {
    // The override is dropped before the folder goes; the error code keeps a failed removal from
    // throwing.
    setUserStorageFolder({});
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }

  int filesInFolder() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder)) ++count;
    return count;
  }

  std::filesystem::path m_folder;
};

TEST_F(SharedObjectStoreTest, FlushedFieldsAreFoundByALaterStore) {
  {
    SharedObjectStore store("/kx5_settings.dat");
    EXPECT_TRUE(store.data().empty());
    store.data()["string"] = "s4:AAEC";
    store.flush();
    store.data()["string"] = "s2:AA";
    store.flush();  // replaces the earlier text
  }
  const SharedObjectStore again("/kx5_settings.dat");
  EXPECT_EQ(again.data()["string"], "s2:AA");
  EXPECT_EQ(filesInFolder(), 1);  // no temporary file left beside it
}

TEST_F(SharedObjectStoreTest, EveryNameStaysInsideTheStorageFolder) {
  const char* names[] = {"/kx5_settings.dat", "../escape", "..", ".", "", "a/b/../../c", "%2F", "/"};
  std::set<std::filesystem::path> paths;
  for (const char* name : names) {
    const auto path = SharedObjectStore::pathFor(name);
    EXPECT_EQ(path.parent_path(), m_folder) << name;
    EXPECT_NE(path.filename().string().front(), '.') << name;
    paths.insert(path);
    SharedObjectStore store(name);
    store.data()["string"] = name;
    store.flush();
  }
  EXPECT_EQ(paths.size(), std::size(names));  // distinct names never share a file
  // Read only after every name was written, so two names sharing a file would show up as an
  // overwritten value.
  for (const char* name : names) EXPECT_EQ(SharedObjectStore(name).data()["string"], name);
}

TEST_F(SharedObjectStoreTest, CorruptFileIsTracedAndReadAsEmpty) {
  // The first is broken JSON; the other two parse, but as an array and a string instead of an
  // object.
  for (const char* content : {"{not json", "[1, 2]", "\"text\""}) {
    std::ofstream(SharedObjectStore::pathFor("corrupt"), std::ios::binary) << content;
    TraceCapture capture;
    const SharedObjectStore store("corrupt");
    EXPECT_TRUE(store.data().is_object()) << content;
    EXPECT_TRUE(store.data().empty()) << content;
    EXPECT_EQ(capture.lines(), 1) << content;
  }
}

TEST_F(SharedObjectStoreTest, FailedFlushKeepsTheOldFile) {
  SharedObjectStore store("kept");
  store.data()["string"] = "old";
  store.flush();
  store.data()["string"] = std::string("\xFF\xFE");  // not UTF-8: cannot be stored
  EXPECT_THROW(store.flush(), std::runtime_error);
  EXPECT_EQ(SharedObjectStore("kept").data()["string"], "old");
  // The failed flush must not leave a second file behind either.
  EXPECT_EQ(filesInFolder(), 1);
}

}  // namespace
}  // namespace platform
