/*
 * Checks the sound table against fixed samples and against the manifest and files the build
 * produces. The samples pin ids, names and volumes; the last test then compares the whole set of
 * paths, so a change to the table has to be matched by the generated assets.
 */
#include "media/SoundTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace media {
namespace {

TEST(SoundTable, HoldsEveryGameSoundWithItsFileAndVolume) {
  const SoundTable& table = SoundTable::get();
  EXPECT_EQ(table.sounds().size(), 210u);
  struct Case {
    int id;
    const char* name;
    double volume;
  };
  const Case cases[] = {
      {101, "ButtonClick", 0.5},
      {201, "Mission_Complete_Sound", 0.6},
      {403, "WindowTowerDemons", 0.7},
      {701, "RechargeCrypt", 0.4},
      {1007, "Damage_Flesh_1", 0.3},
      {1306, "Escape_Artifical_1", 1.0},
      {1702, "AbilityGeneralProtect", 1.5},
      {1726, "ShotTavern", 1.0},
      {1801, "ShotTavern", 1.0},
      {2102, "AbilityDrill", 0.35},
      {2108, "ShowWinSupplyDepot", 1.0},
  };
  for (const Case& c : cases) {
    const SoundTableEntry* entry = table.findSound(c.id);
    ASSERT_NE(entry, nullptr) << c.id;
    EXPECT_EQ(entry->name, c.name) << c.id;
    EXPECT_EQ(entry->volume, c.volume) << c.id;
  }
  // These ids include gaps inside the used ranges; a lookup must give null there, not a
  // neighbouring entry.
  for (int id : {-1, 0, 407, 409, 416, 418, 421, 423, 1608, 1802})
    EXPECT_EQ(table.findSound(id), nullptr) << id;
  EXPECT_EQ(SoundTable::sndPath("ButtonClick"), "snd/ButtonClick.ogg");
}

TEST(SoundTable, ListsTheFiveMusicTracks) {
  const auto& music = SoundTable::get().music();
  // Stops the test before the loop indexes a list of another length.
  ASSERT_EQ(music.size(), 5u);
  const char* names[] = {"_Music_intro_boss", "_Music_map", "_Music_mission", "_Music_mission2",
                         "_Music_mission3"};
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(music[id].id, id);
    EXPECT_EQ(music[id].name, names[id]);
  }
}

TEST(SoundTable, EveryFileIsGeneratedAndListedInTheManifest) {
  const std::filesystem::path root = VELTMARK_ASSET_DIR;
  std::ifstream in(root / "manifest.snd.json");
  ASSERT_TRUE(in) << "the build writes manifest.snd.json beside the programs";
  const nlohmann::json manifest = nlohmann::json::parse(in);
  std::set<std::string> listed;
  for (const auto& record : manifest) {
    EXPECT_EQ(record.at("id"), record.at("path"));
    // insert reports false for a path already present, so a duplicate record fails here.
    EXPECT_TRUE(listed.insert(record.at("path").get<std::string>()).second) << record;
  }
  // A set, because ids may share a file: 1726 and 1801 both use ShotTavern, which is listed once.
  std::set<std::string> expected;
  for (const auto& [id, entry] : SoundTable::get().sounds()) expected.insert(SoundTable::sndPath(entry.name));
  for (const auto& track : SoundTable::get().music()) expected.insert(SoundTable::sndPath(track.name));
  // Fails for a sound missing from the manifest and for a leftover record alike.
  EXPECT_EQ(listed, expected);
  for (const std::string& path : expected) {
    // file_size throws if the file is missing; the size bound catches an empty or stub file.
    EXPECT_GT(std::filesystem::file_size(root / path), 1000u) << path;
  }
}

}  // namespace
}  // namespace media
