#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Trace.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("atomic_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static void save(const fs::path& path, const std::string& text) {
    writeFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::set<std::string> names(const fs::path& in) const {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(in)) out.insert(entry.path().filename().string());
    return out;
  }

  fs::path folder;
};

// A slot the player made a link (to a synced folder, say) stays a link, and
// the file it leads to gets the new content, however the link is written.
TEST_F(AtomicFileTest, ALinkIsWrittenThroughAndStaysALink) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it holds, in making order
    std::string target;                                      // where the bytes must land
    bool targetExists;
  };
  const std::vector<Case> cases = {
      {"relative", {{"slot", "elsewhere/real"}}, "elsewhere/real", true},
      {"absolute", {{"slot", "@/elsewhere/real"}}, "elsewhere/real", true},
      {"a chain of two", {{"hop", "elsewhere/real"}, {"slot", "hop"}}, "elsewhere/real", true},
      {"to a file not made yet", {{"slot", "elsewhere/later"}}, "elsewhere/later", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder / "elsewhere");
    if (c.targetExists) write(folder / c.target, "old");
    for (const auto& [link, to] : c.links) {
      const fs::path where = to.starts_with("@") ? folder / to.substr(2) : fs::path(to);
      fs::create_symlink(where, folder / link);
    }
    save(folder / "slot", "new");
    EXPECT_TRUE(fs::is_symlink(folder / "slot"));
    EXPECT_EQ(content(folder / c.target), "new");
    EXPECT_EQ(content(folder / "slot"), "new");
    EXPECT_EQ(linkTarget(folder / "slot"), folder / c.target);
    // Nothing else beside the link or its target.
    EXPECT_EQ(names(folder / "elsewhere"), (std::set<std::string>{fs::path(c.target).filename().string()}));
  }
}

TEST_F(AtomicFileTest, OnlyTheGamesOwnTemporaryNamesCount) {
  struct Case {
    const char* file;
    const char* target;
    bool ours;
  };
  const std::vector<Case> cases = {
      {".kx5_profile1.aZ09xY.saving", "kx5_profile1", true},
      {".kx5-config.sav.QWERTY.saving", "kx5-config.sav", true},
      {".kx5_profile1.aZ09xY.saving", "kx5_profile2", false},
      {".kx5_profile1.aZ09x.saving", "kx5_profile1", false},   // five letters
      {".kx5_profile1.aZ0-xY.saving", "kx5_profile1", false},  // not a letter or digit
      {"kx5_profile1.aZ09xY.saving", "kx5_profile1", false},   // no leading dot
      {".kx5_profile1.aZ09xY.saved", "kx5_profile1", false},
      {"kx5_profile1.backup", "kx5_profile1", false},  // a player's copy
      {"kx5_profile1.aZ09xY", "kx5_profile1", false},
      {"..aZ09xY.saving", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isTemporaryFor(c.file, c.target), c.ours) << c.file << " for " << c.target;
}

// A kill in the middle of a write (here the file size limit, whose signal
// ends the writer as a kill would) leaves the file being written; the next
// holder of the folder removes it and nothing of the player's.
TEST_F(AtomicFileTest, WhatAKilledWriteLeftIsRemovedAndNothingElse) {
  const fs::path user = folder / "user";
  const fs::path remote = user / "steam" / "remote";
  write(remote / "kx5_profile1", "saved before");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    save(remote / "kx5_profile1", std::string(1 << 20, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  std::set<std::string> left = names(remote);
  ASSERT_EQ(left.size(), 2u);
  left.erase("kx5_profile1");
  EXPECT_TRUE(isTemporaryFor(*left.begin(), "kx5_profile1")) << *left.begin();

  // The player's own files near it, files of the same look for names that
  // are not the game's, and through a link: only the leftovers of the files
  // the game writes go, the linked one's beside its target.
  const std::vector<std::string> players = {"kx5_profile1.backup", "kx5_profile1.aZ09xY", "notes.txt",
                                            ".kx5_profile1.aZ09x.saving", ".notes.txt.Abc123.saving"};
  for (const auto& name : players) write(remote / name, "mine");
  fs::create_directories(folder / "synced");
  write(folder / "synced" / "real", "theirs");
  write(folder / "synced" / ".real.Abc123.saving", "left by a kill");
  write(folder / "synced" / ".other.Abc123.saving", "another program's");
  fs::create_symlink(folder / "synced" / "real", remote / "kx5_profile2");
  write(user / ".kx5-config.sav.a1b2c3.saving", "left by a kill");
  write(user / "mods" / ".kx5_profile1.Abc123.saving", "a file of the same name elsewhere");
  fs::create_directories(user / ".kx5_profile3.a1b2c3.saving");  // a folder is never ours
  const std::string leftover = *left.begin();

  const std::vector<fs::path> files = {remote / "kx5_profile1", remote / "kx5_profile2",
                                       remote / "kx5_profile3", user / "kx5-config.sav"};
  platform::TraceCapture trace;
  const std::vector<fs::path> removed = removeStaleTemporaries(files);
  // Each removal says what went and why.
  EXPECT_EQ(trace.lines(), 3) << trace.text();
  EXPECT_NE(trace.text().find("removed " + (user / ".kx5-config.sav.a1b2c3.saving").string() + " (" +
                              removalReasonText(RemovalReason::STALE_TEMPORARY) + ")"),
            std::string::npos)
      << trace.text();
  EXPECT_EQ(std::set<fs::path>(removed.begin(), removed.end()),
            (std::set<fs::path>{remote / leftover, folder / "synced" / ".real.Abc123.saving",
                                user / ".kx5-config.sav.a1b2c3.saving"}));
  std::set<std::string> expected(players.begin(), players.end());
  expected.insert({"kx5_profile1", "kx5_profile2"});
  EXPECT_EQ(names(remote), expected);
  EXPECT_EQ(content(remote / "kx5_profile1"), "saved before");
  EXPECT_EQ(names(folder / "synced"), (std::set<std::string>{"real", ".other.Abc123.saving"}));
  EXPECT_TRUE(fs::is_directory(user / ".kx5_profile3.a1b2c3.saving"));
  EXPECT_TRUE(fs::exists(user / "mods" / ".kx5_profile1.Abc123.saving"));
  EXPECT_FALSE(fs::exists(user / ".kx5-config.sav.a1b2c3.saving"));
  EXPECT_TRUE(removeStaleTemporaries(files).empty());
}

TEST_F(AtomicFileTest, KeptAsideNamesAreNumberedAndNeverReused) {
  struct Case {
    std::set<std::string> taken;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{}, "slot.unreadable"},
      {{"slot.unreadable"}, "slot.unreadable.2"},
      {{"slot.unreadable", "slot.unreadable.2"}, "slot.unreadable.3"},
      // A gap is filled: the copies keep their names.
      {{"slot.unreadable", "slot.unreadable.3"}, "slot.unreadable.2"},
      {{"slot.unreadable.2"}, "slot.unreadable"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keptAsideName("slot", [&](const std::string& name) { return c.taken.contains(name); }),
              c.expected);
  EXPECT_THROW(keptAsideName("slot", [](const std::string&) { return true; }), std::runtime_error);

  // On disk: a file, then a folder, each gets a name of its own.
  write(folder / "kx5-config.sav", "first");
  EXPECT_EQ(keepAside(folder / "kx5-config.sav"), folder / "kx5-config.sav.unreadable");
  fs::create_directories(folder / "kx5-config.sav" / "inside");
  EXPECT_EQ(keepAside(folder / "kx5-config.sav"), folder / "kx5-config.sav.unreadable.2");
  EXPECT_EQ(content(folder / "kx5-config.sav.unreadable"), "first");
  EXPECT_TRUE(fs::is_directory(folder / "kx5-config.sav.unreadable.2" / "inside"));
  EXPECT_FALSE(fs::exists(folder / "kx5-config.sav"));
  EXPECT_THROW(keepAside(folder / "kx5-config.sav"), std::runtime_error);
}

// What stands where a file is read: the content, nothing for no file, and a
// failure that names the path and the reason for anything else (a folder
// used to read as a bare "Input/output error").
TEST(ReadWholeFile, AnswersTheContentNothingOrAFailureNamingThePathAndWhy) {
  const fs::path folder = fs::path(::testing::TempDir()) / "read_whole_file";
  fs::remove_all(folder);
  fs::create_directories(folder / "slot1.sav");
  std::ofstream(folder / "kx5-config.sav") << "{}";
  // A save kept on a drive that is not mounted.
  fs::create_symlink(folder / "drive" / "achievements.txt", folder / "achievements.txt");
  struct Case {
    const char* name;
    std::optional<std::string> content;
    const char* failure;  // a part of the message, null when none
  };
  const Case cases[] = {
      {"kx5-config.sav", std::string("{}"), nullptr},
      {"absent.sav", std::nullopt, nullptr},
      {"slot1.sav", std::nullopt, "Is a directory"},
      {"achievements.txt", std::nullopt, "drive/achievements.txt', where nothing is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    try {
      const auto bytes = readWholeFile(path);
      EXPECT_EQ(c.failure, nullptr) << "no failure";
      EXPECT_EQ(bytes.has_value(), c.content.has_value());
      if (bytes && c.content) {
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.content);
      }
    } catch (const std::runtime_error& error) {
      ASSERT_NE(c.failure, nullptr) << error.what();
      const std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.failure), std::string::npos) << message;
    }
  }
  fs::remove_all(folder);
}

// Every deletion of a player's file goes through removePlayerFile with its
// reason: a file or a link goes (a link itself, never what it leads to),
// with a trace line naming the reason; a folder is refused; nothing there
// answers false.
TEST(RemovePlayerFile, RemovesAFileOrALinkItselfWithItsReasonAndRefusesAFolder) {
  const fs::path folder = fs::path(::testing::TempDir()) / "remove_player_file";
  fs::remove_all(folder);
  fs::create_directories(folder / "synced");
  std::ofstream(folder / "kx5_profile1") << "profile";
  std::ofstream(folder / "synced" / "profile") << "linked";
  fs::create_symlink(folder / "synced" / "profile", folder / "kx5_profile2");
  fs::create_symlink(folder / "nowhere", folder / "kx5_profile3");
  fs::create_directories(folder / "kx5-config.sav");
  struct Case {
    const char* name;
    bool removed;
    bool refused;
  };
  const Case cases[] = {
      {"kx5_profile1", true, false}, {"kx5_profile2", true, false},   {"kx5_profile3", true, false},
      {"absent", false, false},      {"kx5-config.sav", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TraceCapture trace;
    const fs::path path = folder / c.name;
    if (c.refused) {
      EXPECT_THROW(removePlayerFile(path, RemovalReason::PLAYER_DELETED_SLOT), std::runtime_error);
      EXPECT_TRUE(fs::is_directory(path));
      continue;
    }
    EXPECT_EQ(removePlayerFile(path, RemovalReason::PLAYER_DELETED_SLOT), c.removed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(
        trace.text(),
        c.removed ? "removed " + path.string() + " (the player deleted the profile of its slot)\n" : "");
  }
  EXPECT_TRUE(fs::is_regular_file(folder / "synced" / "profile"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
