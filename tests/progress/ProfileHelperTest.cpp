#include "progress/ProfileHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "badges/Badges.h"
#include "ids/Flag.h"
#include "metagame/SkillTreeSet.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/steam/Steam.h"
#include "progress/Base64.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "purchases/PremiumCurrency.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/metrics/Metric.h"

namespace progress {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::steam::Steam;
using veltmark::core::create;

using Bytes = std::vector<std::uint8_t>;

Bytes asBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Every profile storage test gets a per-user folder of its own; Steam is
// active unless a test switches it off.
class ProfileHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("profiles_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    platform::setUserStorageFolder(folder);
    Steam::setActive(true);
  }
  void TearDown() override {
    for (const auto& profile : created) profile->dispose();
    ProfileHelper::setStore(nullptr);
    ids::Flag::LOCK_SAVES = false;
    Steam::setActive(true);
    platform::setUserStorageFolder({});
    fs::remove_all(folder);
  }

  // A profile with a few values away from a new one.
  std::shared_ptr<Profile> profile(std::int32_t xp) {
    auto made = create<Profile>(true);
    made->set_xp(xp);
    made->premiumCurrency->addSkulls(xp % 97);
    made->checkLetterItem("skull");
    created.push_back(made);
    return made;
  }
  std::shared_ptr<Profile> keep(std::shared_ptr<Profile> loaded) {
    if (loaded) created.push_back(loaded);
    return loaded;
  }
  std::vector<std::shared_ptr<Profile>> keep(std::vector<std::shared_ptr<Profile>> loaded) {
    for (const auto& p : loaded) keep(p);
    return loaded;
  }

  fs::path file(const std::string& name) const { return Steam::remoteFolder() / name; }
  std::string content(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void writeRaw(const std::string& name, const Bytes& bytes) const {
    fs::create_directories(Steam::remoteFolder());
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path folder;
  std::vector<std::shared_ptr<Profile>> created;
};

// The files of the local folder, behind a store that counts every call and
// can refuse to write, delete and move, or to read some files, as a full
// disk, a read-only folder or a damaged file would.
class SpyStore : public IProfileStore {
 public:
  static constexpr const char* FULL = "No space left on device";
  static constexpr const char* DAMAGED = "Input/output error";

  bool fileExists(const std::string& name) override {
    ++calls;
    return fs::exists(fs::symlink_status(Steam::remoteFolder() / name));
  }
  std::optional<Bytes> fileRead(const std::string& name) override {
    ++calls;
    if (unreadable.contains(name)) throw std::runtime_error(DAMAGED);
    std::ifstream in(Steam::remoteFolder() / name, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void fileWrite(const std::string& name, const Bytes& bytes) override {
    ++calls;
    if (refuse || refusedNames.contains(name)) throw std::runtime_error(FULL);
    fs::create_directories(Steam::remoteFolder());
    std::ofstream out(Steam::remoteFolder() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void fileDelete(const std::string& name) override {
    ++calls;
    if (refuse) throw std::runtime_error(FULL);
    fs::remove(Steam::remoteFolder() / name);
  }
  void fileMove(const std::string& from, const std::string& to) override {
    ++calls;
    if (refuse) throw std::runtime_error(FULL);
    fs::rename(Steam::remoteFolder() / from, Steam::remoteFolder() / to);
  }
  std::string location() const override { return Steam::remoteFolder().string(); }

  int calls = 0;
  bool refuse = false;
  std::set<std::string> refusedNames;
  std::set<std::string> unreadable;
};

// Records what the game would show the player through one of the helper's
// listeners, for as long as it lives.
template <typename Shown, typename Listener, void (*Listen)(Listener)>
struct ListenerSpy {
  ListenerSpy() {
    Listen([this](const Shown& what) { shown.push_back(what); });
  }
  ~ListenerSpy() { Listen(nullptr); }
  std::vector<Shown> shown;
};
using FailureSpy =
    ListenerSpy<SaveResult, ProfileHelper::SaveFailureListener, &ProfileHelper::setSaveFailureListener>;

TEST_F(ProfileHelperTest, SavedSlotLoadsBackWithEveryKey) {
  auto saved = profile(45000);
  ProfileHelper::_saveProfile(saved, "kx5_profile2");
  EXPECT_EQ(saved->path, "kx5_profile2");
  const std::string text = content("kx5_profile2");
  ASSERT_FALSE(text.empty());
  EXPECT_NO_THROW(Base64::decode(text));  // plain Base64 text on disk

  auto loaded = keep(ProfileHelper::loadProfile("kx5_profile2"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->path, "kx5_profile2");
  EXPECT_EQ(loaded->serializeMap(), saved->serializeMap());
  EXPECT_EQ(loaded->get_xp(), 45000);
}

TEST_F(ProfileHelperTest, SameFilesWithAndWithoutSteam) {
  for (const bool writeActive : {true, false}) {
    Steam::setActive(writeActive);
    auto saved = profile(writeActive ? 700 : 1300);
    ProfileHelper::saveProfiles({saved});
    ASSERT_EQ(saved->path, "kx5_profile1") << writeActive;
    Steam::setActive(!writeActive);
    auto loaded = keep(ProfileHelper::loadProfile("kx5_profile1"));
    ASSERT_NE(loaded, nullptr) << writeActive;
    EXPECT_EQ(loaded->serializeMap(), saved->serializeMap()) << writeActive;
  }
}

TEST_F(ProfileHelperTest, SaveProfilesDeletesSlotsBeyondTheList) {
  ProfileHelper::saveProfiles({profile(1), profile(2), profile(3)});
  for (const char* slot : ProfileHelper::SLOTS) ASSERT_TRUE(fs::exists(file(slot))) << slot;
  ProfileHelper::saveProfiles({profile(4)});
  EXPECT_TRUE(fs::exists(file("kx5_profile1")));
  EXPECT_FALSE(fs::exists(file("kx5_profile2")));
  EXPECT_FALSE(fs::exists(file("kx5_profile3")));
  const auto loaded = keep(ProfileHelper::loadProfiles());
  ASSERT_EQ(loaded.size(), 3u);
  ASSERT_NE(loaded[0], nullptr);
  EXPECT_EQ(loaded[0]->get_xp(), 4);
  EXPECT_EQ(loaded[1], nullptr);
  EXPECT_EQ(loaded[2], nullptr);
}

TEST_F(ProfileHelperTest, LockSavesTouchesNoStore) {
  ProfileHelper::saveProfiles({profile(1), profile(2), profile(3)});
  auto spy = std::make_shared<SpyStore>();
  ProfileHelper::setStore(spy);
  ids::Flag::LOCK_SAVES = true;
  const auto loaded = ProfileHelper::loadProfiles();
  EXPECT_EQ(loaded, (std::vector<std::shared_ptr<Profile>>{nullptr, nullptr, nullptr}));
  ProfileHelper::saveProfiles({});
  ProfileHelper::saveProfile(profile(5));
  EXPECT_EQ(spy->calls, 0);
  for (const char* slot : ProfileHelper::SLOTS) EXPECT_TRUE(fs::exists(file(slot))) << slot;
}

TEST_F(ProfileHelperTest, CorruptSlotReadsNullAndOthersLoad) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += std::string("\x00\x04\x00\x00\x00\x01", 6);  // nested one-entry lists
  const Bytes deepBytes(deep.begin(), deep.end());
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"not Base64", asBytes("this is no profile!!")},
      {"Base64 with a line break", asBytes("AAMA\nAAA")},
      {"Base64 of an unknown tag", asBytes(Base64::encode(Bytes{0, 9, 1, 2, 3}))},
      {"stream ending early", asBytes(Base64::encode(Bytes{0, 3, 0, 0}))},
      {"version byte other than 0", asBytes(Base64::encode(Bytes{1, 3, 0, 0, 0, 0}))},
      {"value that is no map", asBytes(Base64::encode(Bytes{0, 6, 1}))},
      {"nesting beyond the limit", asBytes(Base64::encode(deepBytes))},
      {"empty file", {}},
  };
  ProfileHelper::saveProfiles({profile(10), profile(20), profile(30)});
  for (const Case& c : cases) {
    writeRaw("kx5_profile2", c.bytes);
    platform::TraceCapture trace;
    const auto loaded = keep(ProfileHelper::loadProfiles());
    ASSERT_EQ(loaded.size(), 3u);
    ASSERT_NE(loaded[0], nullptr) << c.name;
    EXPECT_EQ(loaded[1], nullptr) << c.name;
    ASSERT_NE(loaded[2], nullptr) << c.name;
    EXPECT_EQ(loaded[2]->get_xp(), 30) << c.name;
    EXPECT_NE(trace.text().find("loadProfile 'kx5_profile2' exception: "), std::string::npos) << c.name;
    EXPECT_NE(trace.text().find("profile slot 'kx5_profile2' does not load; kept as "), std::string::npos)
        << c.name;
    EXPECT_EQ(trace.lines(), 2) << c.name;
  }
}

// A save that fails says so to its caller and to the player, keeps the old
// file, and keeps the progress: the slot loads the unsaved profile, and the
// next save of the profile tries the same slot again.
TEST_F(ProfileHelperTest, FailedSaveIsReportedKeptAndTriedAgain) {
  auto saved = profile(300);
  ASSERT_TRUE(ProfileHelper::_saveProfile(saved, "kx5_profile1"));
  const std::string before = content("kx5_profile1");
  auto spy = std::make_shared<SpyStore>();
  spy->refuse = true;
  ProfileHelper::setStore(spy);
  FailureSpy player;

  // A new profile whose first save fails still belongs to its slot.
  auto fresh = profile(0);
  platform::TraceCapture trace;
  const SaveResult first = ProfileHelper::saveProfiles({fresh, nullptr, nullptr});
  EXPECT_FALSE(first);
  EXPECT_EQ(first.slot, "kx5_profile1");
  EXPECT_EQ(first.folder, Steam::remoteFolder().string());
  EXPECT_EQ(first.reason, SpyStore::FULL);
  EXPECT_TRUE(first.refusedSlots.empty());
  EXPECT_EQ(fresh->path, "kx5_profile1");
  EXPECT_EQ(content("kx5_profile1"), before);
  EXPECT_NE(trace.text().find(std::string("saveProfile 'kx5_profile1' exception: ") + SpyStore::FULL),
            std::string::npos);
  ASSERT_EQ(player.shown.size(), 1u);  // one message for the three slots
  EXPECT_EQ(player.shown[0].reason, SpyStore::FULL);

  // The won level is not lost with the title screen's reload. The second
  // failure in a row is not shown again.
  fresh->set_xp(2550);
  EXPECT_FALSE(ProfileHelper::saveProfile(fresh));
  EXPECT_EQ(player.shown.size(), 1u);
  auto reloaded = keep(ProfileHelper::loadProfile("kx5_profile1"));
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->get_xp(), 2550);
  EXPECT_EQ(reloaded->path, "kx5_profile1");

  // Once the store takes it again the next save writes it.
  spy->refuse = false;
  const SaveResult retried = ProfileHelper::saveProfile(reloaded);
  EXPECT_TRUE(retried);
  EXPECT_EQ(player.shown.size(), 1u);
  ProfileHelper::setStore(nullptr);  // drops what the game kept: the file speaks
  auto stored = keep(ProfileHelper::loadProfile("kx5_profile1"));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->get_xp(), 2550);

  // A profile that was never loaded or saved has no slot to go to: traced,
  // not shown.
  trace.clear();
  EXPECT_FALSE(ProfileHelper::saveProfile(profile(5)));
  EXPECT_NE(trace.text().find("saveProfile '' exception: "), std::string::npos);
  EXPECT_EQ(player.shown.size(), 1u);
}

// The real folder, made unwritable by a file standing where it should be.
TEST_F(ProfileHelperTest, FolderThatCannotBeWrittenFailsWithItsReason) {
  fs::create_directories(Steam::remoteFolder().parent_path());
  std::ofstream(Steam::remoteFolder()) << "in the way";
  FailureSpy player;
  auto fresh = profile(40);
  const SaveResult result = ProfileHelper::_saveProfile(fresh, "kx5_profile3");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.folder, Steam::remoteFolder().string());
  EXPECT_NE(result.reason.find("Cannot create the folder"), std::string::npos) << result.reason;
  EXPECT_EQ(fresh->path, "kx5_profile3");
  ASSERT_EQ(player.shown.size(), 1u);

  // A deleted slot is not brought back by an unsaved copy (there is no file
  // to delete).
  EXPECT_TRUE(ProfileHelper::_saveProfile(nullptr, "kx5_profile3"));
  fs::remove(Steam::remoteFolder());
  EXPECT_EQ(keep(ProfileHelper::loadProfile("kx5_profile3")), nullptr);
}

TEST_F(ProfileHelperTest, UnreadableSlotIsKeptBeforeItIsReplaced) {
  const Bytes corrupt = asBytes("damaged profile");
  writeRaw("kx5_profile2", corrupt);
  writeRaw("kx5_profile3", corrupt);
  platform::TraceCapture trace;
  // A new profile in slot 2; slot 3, which held no profile the player saw,
  // is left as it is.
  ProfileHelper::saveProfiles({profile(1), profile(2)});
  EXPECT_EQ(content("kx5_profile2.unreadable"), "damaged profile");
  EXPECT_EQ(content("kx5_profile3"), "damaged profile");
  EXPECT_NE(trace.text().find("kx5_profile2.unreadable"), std::string::npos);
  auto loaded = keep(ProfileHelper::loadProfile("kx5_profile2"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->get_xp(), 2);

  // Readable slots are replaced without a copy.
  fs::remove(file("kx5_profile2.unreadable"));
  ProfileHelper::saveProfiles({profile(1), profile(3)});
  EXPECT_FALSE(fs::exists(file("kx5_profile2.unreadable")));
}

// A slot whose file is there but cannot be read at all (here a folder in its
// place) is not an empty slot: it is moved aside, never replaced or removed.
TEST_F(ProfileHelperTest, SlotThatCannotBeReadIsMovedAside) {
  fs::create_directories(file("kx5_profile1") / "inside");
  fs::create_directories(file("kx5_profile3") / "inside");
  platform::TraceCapture trace;
  const auto loaded = keep(ProfileHelper::loadProfiles());
  EXPECT_EQ(loaded, (std::vector<std::shared_ptr<Profile>>{nullptr, nullptr, nullptr}));
  EXPECT_NE(trace.text().find("loadProfile 'kx5_profile1' exception: Cannot read"), std::string::npos)
      << trace.text();

  EXPECT_TRUE(ProfileHelper::saveProfiles({profile(7)}));
  EXPECT_TRUE(fs::exists(file("kx5_profile1.unreadable") / "inside"));
  EXPECT_TRUE(fs::exists(file("kx5_profile3.unreadable") / "inside"));
  EXPECT_FALSE(fs::exists(file("kx5_profile3")));
  auto saved = keep(ProfileHelper::loadProfile("kx5_profile1"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->get_xp(), 7);
}

// When the file can neither be read nor kept aside the slot refuses: the
// file stays as it is, and the refused profile is no progress of the slot.
TEST_F(ProfileHelperTest, SlotThatCanNeitherBeReadNorKeptRefuses) {
  writeRaw("kx5_profile2", asBytes("someone's profile"));
  auto spy = std::make_shared<SpyStore>();
  spy->unreadable = {"kx5_profile2"};
  spy->refuse = true;
  ProfileHelper::setStore(spy);
  FailureSpy player;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const SaveResult result = ProfileHelper::_saveProfile(profile(9), "kx5_profile2");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.refusedSlots, std::vector<std::string>{"kx5_profile2"});
    EXPECT_NE(result.reason.find("could not be kept aside"), std::string::npos) << result.reason;
    EXPECT_EQ(content("kx5_profile2"), "someone's profile");
    EXPECT_FALSE(fs::exists(file("kx5_profile2.unreadable")));
    EXPECT_EQ(keep(ProfileHelper::loadProfile("kx5_profile2")), nullptr);
    EXPECT_FALSE(result.kept) << "nothing of a refused save is kept";
  }
  EXPECT_EQ(player.shown.size(), 1u) << "one failure streak";
  // Emptying the slot is no deletion of a profile the player saw: the file
  // stays, and nothing fails.
  EXPECT_TRUE(ProfileHelper::_saveProfile(nullptr, "kx5_profile2"));
  EXPECT_EQ(content("kx5_profile2"), "someone's profile");
}

// A slot damaged again after the player replaced it: each file that did not
// load keeps a name of its own, and none is ever written over. A save that
// keeps failing after the copy was made does not copy the same file again.
TEST_F(ProfileHelperTest, EveryUnreadableFileGetsACopyOfItsOwn) {
  struct Damage {
    const char* what;
    std::string text;  // empty: a folder stands in the slot's place
    const char* keptAs;
  };
  const std::vector<Damage> damages = {
      {"edited by hand", "damaged once", "kx5_profile2.unreadable"},
      {"edited again", "damaged twice", "kx5_profile2.unreadable.2"},
      {"a folder in its place", "", "kx5_profile2.unreadable.3"},
      {"edited a third time", "damaged thrice", "kx5_profile2.unreadable.4"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    if (d.text.empty()) {
      fs::remove(file("kx5_profile2"));
      fs::create_directories(file("kx5_profile2") / "inside");
    } else {
      writeRaw("kx5_profile2", asBytes(d.text));
    }
    ASSERT_TRUE(ProfileHelper::_saveProfile(profile(2), "kx5_profile2"));
    if (d.text.empty()) {
      EXPECT_TRUE(fs::is_directory(file(d.keptAs) / "inside"));
    } else {
      EXPECT_EQ(content(d.keptAs), d.text);
    }
  }
  EXPECT_EQ(content("kx5_profile2.unreadable"), "damaged once");
  EXPECT_EQ(content("kx5_profile2.unreadable.2"), "damaged twice");

  // The slot cannot be written (the copy can): one copy for the streak.
  writeRaw("kx5_profile3", asBytes("damaged"));
  auto spy = std::make_shared<SpyStore>();
  spy->refusedNames = {"kx5_profile3"};
  ProfileHelper::setStore(spy);
  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_FALSE(ProfileHelper::_saveProfile(profile(3), "kx5_profile3"));
  EXPECT_EQ(content("kx5_profile3.unreadable"), "damaged");
  EXPECT_FALSE(fs::exists(file("kx5_profile3.unreadable.2")));
}

// A slot opened in a text editor and saved again may end with a line end or
// carry blanks around its text: it still loads. Blanks alone are no profile.
TEST_F(ProfileHelperTest, BlanksAroundASlotsTextAreNoPartOfIt) {
  ASSERT_TRUE(ProfileHelper::_saveProfile(profile(1234), "kx5_profile1"));
  const std::string text = content("kx5_profile1");
  struct Case {
    const char* name;
    std::string stored;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"a line end", text + "\n", true},
      {"a Windows line end", text + "\r\n", true},
      {"blanks both sides", "  \t" + text + " \n\n", true},
      {"a line end before", "\n" + text, true},
      {"blanks only", " \n", false},
      {"a break inside", text.substr(0, 8) + "\n" + text.substr(8), false},
  };
  for (const Case& c : cases) {
    writeRaw("kx5_profile1", asBytes(c.stored));
    const auto loaded = keep(ProfileHelper::loadProfile("kx5_profile1"));
    ASSERT_EQ(loaded != nullptr, c.loads) << c.name;
    if (loaded) {
      EXPECT_EQ(loaded->get_xp(), 1234) << c.name;
    }
  }
}

// A slot that is a symbolic link (to a synced folder, say) is saved into the
// file it leads to and stays a link.
TEST_F(ProfileHelperTest, ASlotThatIsALinkStaysALink) {
  const fs::path synced = folder / "synced";
  fs::create_directories(synced);
  fs::create_directories(Steam::remoteFolder());
  fs::create_symlink(synced / "profile", file("kx5_profile1"));
  ASSERT_TRUE(ProfileHelper::_saveProfile(profile(777), "kx5_profile1"));
  ASSERT_TRUE(ProfileHelper::_saveProfile(profile(778), "kx5_profile1"));
  EXPECT_TRUE(fs::is_symlink(file("kx5_profile1")));
  EXPECT_TRUE(fs::is_regular_file(synced / "profile"));
  auto loaded = keep(ProfileHelper::loadProfile("kx5_profile1"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->get_xp(), 778);
}

// However many saves a streak of failures takes down (a won level on a full
// disk saves several times), the player is told once; a save that succeeds
// ends the streak. The result says whether the progress is kept.
TEST_F(ProfileHelperTest, AStreakOfFailuresIsToldOnceAndSaysWhatIsKept) {
  auto spy = std::make_shared<SpyStore>();
  ProfileHelper::setStore(spy);
  FailureSpy player;
  auto playing = profile(10);
  ASSERT_TRUE(ProfileHelper::saveProfiles({playing}));
  spy->refuse = true;
  for (int save = 0; save < 6; ++save) EXPECT_FALSE(ProfileHelper::saveProfile(playing));
  ASSERT_EQ(player.shown.size(), 1u);
  EXPECT_TRUE(player.shown[0].kept);

  // A success ends the streak; a delete that fails starts the next one,
  // and nothing of it is kept (the slot's file stays).
  spy->refuse = false;
  ASSERT_TRUE(ProfileHelper::saveProfiles({playing, profile(20)}));
  spy->refuse = true;
  const SaveResult deleted = ProfileHelper::_saveProfile(nullptr, "kx5_profile2");
  EXPECT_FALSE(deleted);
  EXPECT_FALSE(deleted.kept);
  ASSERT_EQ(player.shown.size(), 2u);
  EXPECT_FALSE(player.shown[1].kept);
  EXPECT_TRUE(fs::exists(file("kx5_profile2")));
}

// With no per-user folder at all (HOME unset, no home in the user database)
// nothing is written anywhere, the shared temporary folder least of all;
// every save fails with the reason, and the slots read empty.
TEST_F(ProfileHelperTest, WithoutAUserFolderSavesAreRefusedWithTheReason) {
  const fs::path shared = fs::temp_directory_path() / platform::APP_COMPANY;
  const bool sharedBefore = fs::exists(shared);
  platform::forgetUserStorageFolder();
  FailureSpy player;
  const SaveResult result = ProfileHelper::saveProfiles({profile(42)});
  EXPECT_FALSE(result);
  EXPECT_NE(result.reason.find("HOME"), std::string::npos) << result.reason;
  EXPECT_TRUE(result.kept);
  ASSERT_EQ(player.shown.size(), 1u);
  EXPECT_EQ(player.shown[0].folder, "");
  EXPECT_EQ(fs::exists(shared), sharedBefore);
  EXPECT_FALSE(fs::exists(fs::current_path() / Steam::FOLDER));
  EXPECT_FALSE(fs::exists(fs::current_path() / "kx5_profile1"));
  ProfileHelper::setStore(nullptr);
  EXPECT_EQ(keep(ProfileHelper::loadProfiles()),
            (std::vector<std::shared_ptr<Profile>>{nullptr, nullptr, nullptr}));
}

// A completed tutorial step stored as text that is not UTF-8 is skipped;
// the profile loads with everything else.
TEST_F(ProfileHelperTest, BadTutorialEntryIsSkippedNotTheProfile) {
  json map = profile(1234)->serializeMap();
  map["tutman"]["showed"] = json::array({1, std::string("\xff\xfe step"), 5});
  writeRaw("kx5_profile1", ProfileHelper::encode(map));
  platform::TraceCapture trace;
  auto loaded = keep(ProfileHelper::loadProfile("kx5_profile1"));
  ASSERT_NE(loaded, nullptr) << trace.text();
  EXPECT_EQ(loaded->get_xp(), 1234);
  EXPECT_EQ(loaded->tutorialManager->get_showed(), (std::vector<std::int32_t>{1, 5}));
  EXPECT_NE(trace.text().find("skipped a completed step"), std::string::npos);
}

TEST_F(ProfileHelperTest, StoredProfileOfThisVersionStillLoads) {
  // A slot file as this version writes it; stored profiles must keep loading
  // to the same values.
  std::ifstream in(fs::path(VELTMARK_PROGRESS_FIXTURES) / "kx5_profile_compat.txt", std::ios::binary);
  ASSERT_TRUE(in);
  writeRaw("kx5_profile3", Bytes(std::istreambuf_iterator<char>(in), {}));
  auto loaded = keep(ProfileHelper::loadProfile("kx5_profile3"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->path, "kx5_profile3");
  EXPECT_EQ(loaded->get_xp(), 123456);
  EXPECT_EQ(loaded->prevXP, 120000);
  EXPECT_TRUE(loaded->enabled);
  EXPECT_EQ(loaded->m_srollItemHelp, 17);
  EXPECT_TRUE(loaded->m_pickUpHelp);
  EXPECT_FALSE(loaded->nightLevelAppeared);
  EXPECT_EQ(loaded->premiumCurrency->getSkulls(), 42);
  EXPECT_EQ(loaded->tutorialManager->get_showed(), (std::vector<std::int32_t>{1, 5}));
  EXPECT_EQ(loaded->levelsStats->getLevelStars(0, "day"), 3);
  EXPECT_EQ(loaded->levelsStats->getLevelStars(1, "day"), 2);
  EXPECT_EQ(loaded->levelsStats->getLevelStars(0, "night"), 1);
  EXPECT_EQ(loaded->levelsStats->getLevelData("day2")->m_result, -1);
  EXPECT_EQ(loaded->levelsStats->bestLevelIndex, 2);
  EXPECT_EQ(loaded->levelsStats->bestLevelWave, 5);
  EXPECT_EQ(loaded->skillTreeSet->getSkillTree(1)->getSkill(0)->getAddedPoints(), 2);
  EXPECT_EQ(loaded->skillTreeSet->calcSkillAddedPoints(), 2);
  EXPECT_EQ(loaded->get_badges()->getMetric("METRIC_BOSS_1_KILLS")->get_value(), 7);
  EXPECT_EQ(loaded->get_badges()->getMetric(badges::Badges::METRIC_PLAYER_RANK)->get_value(), 20);
  EXPECT_FALSE(fs::exists(file("kx5_profile3.original"))) << "nothing of it is out of range";
}

using DamageSpy = ListenerSpy<DamagedSlot, ProfileHelper::DamageListener, &ProfileHelper::setDamageListener>;

// A slot whose file does not load is kept aside by the load itself, not
// only by a later save, and the player is told once a run for each copy;
// the slot counts as damaged until a save or a delete replaces it.
TEST_F(ProfileHelperTest, DamagedSlotIsKeptAsideAtLoadAndToldOnce) {
  ProfileHelper::saveProfiles({profile(10), profile(20)});
  writeRaw("kx5_profile2", asBytes("scrambled"));
  DamageSpy player;
  for (int start = 0; start < 2; ++start) {
    const auto loaded = keep(ProfileHelper::loadProfiles());
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_TRUE(ProfileHelper::isDamaged("kx5_profile2"));
    EXPECT_FALSE(ProfileHelper::isDamaged("kx5_profile1"));
    EXPECT_FALSE(ProfileHelper::isDamaged("kx5_profile3")) << "an empty slot is no damaged one";
  }
  EXPECT_EQ(content("kx5_profile2.unreadable"), "scrambled");
  EXPECT_FALSE(fs::exists(file("kx5_profile2.unreadable.2"))) << "the same file is kept once";
  ASSERT_EQ(player.shown.size(), 1u);
  EXPECT_EQ(player.shown[0].slot, "kx5_profile2");
  EXPECT_EQ(player.shown[0].copy, "kx5_profile2.unreadable");
  EXPECT_EQ(player.shown[0].folder, Steam::remoteFolder().string());

  ASSERT_TRUE(ProfileHelper::_saveProfile(profile(2), "kx5_profile2"));
  EXPECT_FALSE(ProfileHelper::isDamaged("kx5_profile2"));
  writeRaw("kx5_profile2", {});
  EXPECT_EQ(keep(ProfileHelper::loadProfile("kx5_profile2")), nullptr);
  ASSERT_EQ(player.shown.size(), 2u) << "a new damage is told again";
  EXPECT_EQ(player.shown[1].copy, "kx5_profile2.unreadable.2");
  ASSERT_TRUE(ProfileHelper::_saveProfile(nullptr, "kx5_profile2"));
  EXPECT_TRUE(ProfileHelper::isDamaged("kx5_profile2")) << "a save of another slot leaves it";

  // A file that can neither be read nor kept aside: told without a copy,
  // with the reason.
  writeRaw("kx5_profile3", asBytes("locked"));
  auto spy = std::make_shared<SpyStore>();
  spy->unreadable = {"kx5_profile3"};
  spy->refuse = true;
  ProfileHelper::setStore(spy);
  EXPECT_EQ(keep(ProfileHelper::loadProfile("kx5_profile3")), nullptr);
  EXPECT_TRUE(ProfileHelper::isDamaged("kx5_profile3"));
  ASSERT_EQ(player.shown.size(), 3u);
  EXPECT_EQ(player.shown[2].copy, "");
  EXPECT_NE(player.shown[2].reason.find(SpyStore::FULL), std::string::npos) << player.shown[2].reason;
  EXPECT_EQ(content("kx5_profile3"), "locked");
}

// A slot whose file is a link to a place where nothing is (a save kept on a
// drive that is not mounted) is no empty slot: it reads as damaged, the
// player is told once where its file should be, and it is left as it is by
// the loads and by the saves of the other slots, so that it loads again
// once its file is back.
TEST_F(ProfileHelperTest, ALinkToNothingIsToldAndLeftAsItIs) {
  const fs::path drive = folder / "drive";
  fs::create_directories(Steam::remoteFolder());
  fs::create_symlink(drive / "kx5_profile1", file("kx5_profile1"));
  DamageSpy player;
  for (int start = 0; start < 2; ++start) {
    const auto loaded = keep(ProfileHelper::loadProfiles());
    EXPECT_EQ(loaded[0], nullptr);
    EXPECT_TRUE(ProfileHelper::isDamaged("kx5_profile1"));
    // A new game in slot 2, as the title screen saves it.
    ASSERT_TRUE(ProfileHelper::saveProfiles({nullptr, profile(20)}));
    ASSERT_TRUE(fs::is_symlink(file("kx5_profile1")));
    EXPECT_EQ(fs::read_symlink(file("kx5_profile1")), drive / "kx5_profile1");
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(file("kx5_profile1.unreadable"))));
  ASSERT_EQ(player.shown.size(), 1u) << "told once";
  EXPECT_EQ(player.shown[0].kind, DamagedSlot::Kind::LINK_TO_NOTHING);
  EXPECT_EQ(player.shown[0].linkTarget, (drive / "kx5_profile1").string());

  // The drive comes back.
  fs::create_directories(drive);
  const Bytes saved = ProfileHelper::encode(profile(10)->serializeMap());
  std::ofstream(drive / "kx5_profile1", std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  const auto back = keep(ProfileHelper::loadProfile("kx5_profile1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_xp(), 10);
  EXPECT_FALSE(ProfileHelper::isDamaged("kx5_profile1"));

  // A new game chosen in a slot whose link leads into a folder that is not
  // there: the link is kept aside, the game saved in its place.
  const fs::path away = folder / "drive not mounted" / "kx5_profile3";
  fs::create_symlink(away, file("kx5_profile3"));
  ASSERT_TRUE(ProfileHelper::_saveProfile(profile(30), "kx5_profile3"));
  ASSERT_TRUE(fs::is_symlink(file("kx5_profile3.unreadable")));
  EXPECT_EQ(fs::read_symlink(file("kx5_profile3.unreadable")), away);
  const auto chosen = keep(ProfileHelper::loadProfile("kx5_profile3"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->get_xp(), 30);
}

// A slot's file is deleted for one reason only: the player deleted the
// profile he saw in it (RemovalReason::PLAYER_DELETED_SLOT). A null entry
// of a save deletes nothing else; a link is removed itself, never the file
// it leads to.
TEST_F(ProfileHelperTest, ASlotIsDeletedOnlyForThePlayersDeletionOfItsProfile) {
  struct Case {
    const char* what;
    std::function<void()> make;
    bool seen;     // loaded as a profile before the save of nothing
    bool deleted;  // the slot's file gone after it
  };
  const fs::path synced = folder / "synced";
  const auto savedBytes = [this] { return ProfileHelper::encode(profile(5)->serializeMap()); };
  const std::vector<Case> cases = {
      {"a profile the player saw", [&] { writeRaw("kx5_profile2", savedBytes()); }, true, true},
      {"a link to a profile the player saw",
       [&] {
         fs::create_directories(synced);
         const Bytes bytes = savedBytes();
         std::ofstream(synced / "profile") << std::string(bytes.begin(), bytes.end());
         fs::create_symlink(synced / "profile", file("kx5_profile2"));
       },
       true, true},
      {"a profile put there after the slots were read", [&] { writeRaw("kx5_profile2", savedBytes()); },
       false, false},
      {"a file that does not load", [&] { writeRaw("kx5_profile2", asBytes("x")); }, true, false},
      {"a link to nothing", [&] { fs::create_symlink(folder / "nowhere", file("kx5_profile2")); }, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProfileHelper::setStore(nullptr);
    fs::remove_all(folder);
    fs::create_directories(Steam::remoteFolder());
    if (!c.seen) keep(ProfileHelper::loadProfiles());
    c.make();
    if (c.seen) keep(ProfileHelper::loadProfiles());
    platform::TraceCapture trace;
    ASSERT_TRUE(ProfileHelper::saveProfiles({profile(1)}));
    EXPECT_EQ(fs::exists(fs::symlink_status(file("kx5_profile2"))), !c.deleted);
    EXPECT_EQ(trace.text().find("the player deleted the profile of its slot") != std::string::npos, c.deleted)
        << trace.text();
    if (fs::exists(synced)) {
      EXPECT_TRUE(fs::is_regular_file(synced / "profile")) << "what a link leads to stays";
    }
    fs::remove_all(synced);
  }
}

// Values no play reaches are set to their bounds when the slot loads, and
// the file as it was is kept beside the slot, once, and told once.
TEST_F(ProfileHelperTest, ValuesOutOfRangeAreClampedAndTheOriginalKept) {
  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    std::function<void(const Profile&)> check;
  };
  const auto rank = [](const Profile& p) {
    return p.get_badges()->getMetric(badges::Badges::METRIC_PLAYER_RANK)->get_value();
  };
  const std::vector<Case> cases = {
      {"negative experience", [](json& m) { m["xp"] = -5000; },
       [](const Profile& p) { EXPECT_EQ(p.get_xp(), 0); }},
      {"experience beyond the cap", [](json& m) { m["xp"] = 1e12; },
       [](const Profile& p) { EXPECT_EQ(p.get_xp(), 2097500); }},
      {"shown experience beyond the experience", [](json& m) { m["pxp"] = 5000; },
       [](const Profile& p) { EXPECT_EQ(p.prevXP, 300); }},
      {"a level result of 99", [](json& m) { m["lst"]["lvlMap"]["day6"]["result"] = 99; },
       [](const Profile& p) { EXPECT_EQ(p.levelsStats->getLevelData("day6")->m_result, 3); }},
      {"a level result of -7", [](json& m) { m["lst"]["lvlMap"]["day0"]["result"] = -7; },
       [](const Profile& p) { EXPECT_EQ(p.levelsStats->getLevelData("day0")->m_result, -1); }},
      {"a best level beyond the campaign", [](json& m) { m["lst"]["bstLvl"] = 99; },
       [](const Profile& p) { EXPECT_EQ(p.levelsStats->bestLevelIndex, 23); }},
      {"a message wave of NaN", [](json& m) { m["lst"]["lstWv"] = std::nan(""); },
       [](const Profile& p) { EXPECT_EQ(p.levelsStats->lastMessageWave, -2.0); }},
      {"a skill at 1e9",
       [](json& m) {
         m["xp"] = 300300;  // rank 27: 78 points
         m["skl"]["t1"]["o00"] = 1e9;
       },
       [](const Profile& p) {
         EXPECT_EQ(p.skillTreeSet->getSkillTree(1)->getSkill(0)->getAddedPoints(), 5);
         EXPECT_EQ(p.getFreeSkillPoints(), 73);
       }},
      {"more points spent than the rank grants",
       [](json& m) {
         m["xp"] = 0;
         m["skl"]["t0"]["o00"] = 2;
       },
       [](const Profile& p) {
         EXPECT_EQ(p.skillTreeSet->calcSkillAddedPoints(), 0);
         EXPECT_EQ(p.getFreeSkillPoints(), 0) << "not -2";
       }},
      {"skulls at -1e15", [](json& m) { m["prcu"]["skulls"] = -1e15; },
       [](const Profile& p) { EXPECT_EQ(p.premiumCurrency->getSkulls(), 0); }},
      {"a rank metric beyond the top rank", [](json& m) { m["bdg"]["METRIC_PLAYER_RANK"] = 99; },
       [&](const Profile& p) { EXPECT_EQ(rank(p), 51); }},
      {"a badge counter below 0", [](json& m) { m["bdg"]["METRIC_BOSS_1_KILLS"] = -3; },
       [](const Profile& p) { EXPECT_EQ(p.get_badges()->getMetric("METRIC_BOSS_1_KILLS")->get_value(), 0); }},
  };
  // Rank 2 with one point spent: 3 points granted, 2 free.
  auto base = profile(300);
  base->skillTreeSet->getSkillTree(1)->getSkill(0)->addPoint();
  base->prevXP = 300;
  const json good = base->serializeMap();
  json unchanged = good;
  ASSERT_EQ(Profile::clampToRanges(unchanged), std::vector<std::string>{})
      << "the game's own map is in range";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Steam::remoteFolder());
    json map = good;
    c.damage(map);
    const Bytes original = ProfileHelper::encode(map);
    writeRaw("kx5_profile1", original);
    platform::TraceCapture trace;
    DamageSpy player;
    auto loaded = keep(ProfileHelper::loadProfile("kx5_profile1"));
    ASSERT_NE(loaded, nullptr);
    c.check(*loaded);
    EXPECT_EQ(content("kx5_profile1.original"), std::string(original.begin(), original.end()));
    EXPECT_NE(trace.text().find("kx5_profile1.original"), std::string::npos) << trace.text();
    keep(ProfileHelper::loadProfile("kx5_profile1"));
    EXPECT_FALSE(fs::exists(file("kx5_profile1.original.2"))) << "the same original is kept once";
    // The player is told once, of the original kept.
    ASSERT_EQ(player.shown.size(), 1u);
    EXPECT_EQ(player.shown[0].kind, DamagedSlot::Kind::OUT_OF_RANGE);
    EXPECT_EQ(player.shown[0].copy, "kx5_profile1.original");
    EXPECT_FALSE(ProfileHelper::isDamaged("kx5_profile1")) << "the slot loads";
    // What loaded saves and loads again unchanged, with nothing more kept.
    ASSERT_TRUE(ProfileHelper::saveProfile(loaded));
    const json saved = loaded->serializeMap();
    auto again = keep(ProfileHelper::loadProfile("kx5_profile1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->serializeMap(), saved);
    EXPECT_FALSE(fs::exists(file("kx5_profile1.original.2")));
  }
}

// Every value a long game reaches stays in range: the checks change nothing
// the game writes itself.
TEST_F(ProfileHelperTest, AFullyPlayedProfileIsInRange) {
  auto played = profile(2097500);
  played->levelsStats->__cheetOpenLevel(24);
  played->levelsStats->updateBestLevel(23, 1000);
  played->levelsStats->updateShowedMessage(24, 1001);
  for (std::int32_t tree = 0; tree < 3; ++tree) {
    for (std::int32_t skill = 0; skill < 10; ++skill) {
      const auto points = played->skillTreeSet->getSkillTree(tree)->getSkill(skill);
      while (played->getFreeSkillPoints() > 0 && points->addPoint()) {
      }
    }
  }
  played->premiumCurrency->addSkulls(2000000000);
  played->stopXPAnimation();
  json map = played->serializeMap();
  EXPECT_EQ(Profile::clampToRanges(map), std::vector<std::string>{});
}

}  // namespace
}  // namespace progress
