// Every generated sound and music file, read back as the game reads it:
// decodes, no click at either end, no clipping, loops that join (the
// loudness of each file is the mix's checks); and a picture of each family and track for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Recipe.h"
#include "SoundFile.h"

namespace sndgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path SND = test::SOUND_FILES;
const fs::path PICTURES = test::SOUND_PICTURES;

// A sound starts and ends in silence when its first and last 16 frames stay this small.
constexpr double EDGE_LEVEL = 0.05;
constexpr double FULL_SCALE = 0.99;
// Across the seam of a loop: the sample step, and how much louder one side may be.
constexpr double SEAM_STEP = 0.05;
constexpr double SEAM_LEVEL_DB = 12.0;

struct Item {
  std::string name;
  std::string family;
  bool loops;
};

std::vector<Item> items() {
  const json table = test::readSoundData("SoundTable.json");
  const json recipes = test::readSoundData("SoundRecipes.json");
  const json music = test::readSoundData("Music.json");
  std::vector<Item> out;
  std::set<std::string> seen;
  for (const auto& entry : table.at("sounds")) {
    const std::string name = entry.at("name").get<std::string>();
    if (!seen.insert(name).second) continue;
    const json& sound = recipes.at("sounds").at(name);
    out.push_back({name, sound.at("family").get<std::string>(), soundLoops(recipes, name)});
  }
  for (const auto& track : music.at("tracks"))
    out.push_back({track.at("name").get<std::string>(), "music", track.value("loop", true)});
  return out;
}

// The event sounds, decoded once per test program (the music, minutes long, is read where used).
const Audio& decodedSound(const std::string& name) {
  static std::map<std::string, Audio> cache;
  auto it = cache.find(name);
  if (it == cache.end())
    it = cache.emplace(name, test::decodeOgg(SND / (name + ".ogg")).value_or(Audio{})).first;
  return it->second;
}

std::optional<Audio> decoded(const Item& item) {
  if (item.family == "music") return test::decodeOgg(SND / (item.name + ".ogg"));
  const Audio& audio = decodedSound(item.name);
  if (audio.samples.empty()) return std::nullopt;
  return audio;
}

double edgeLevel(const Audio& a, bool end) {
  const auto channels = static_cast<std::size_t>(a.channels);
  const std::size_t n = std::min<std::size_t>(16, a.frames()) * channels;
  double level = 0;
  for (std::size_t i = 0; i < n; ++i)
    level = std::max(level, std::fabs(static_cast<double>(a.samples[end ? a.samples.size() - 1 - i : i])));
  return level;
}

TEST(GeneratedSounds, EveryFileDecodesStartsAndEndsQuietlyAndStaysUnderFullScale) {
  const auto all = items();
  ASSERT_EQ(all.size(), 209u + 5u) << "every sound of the table (two ids share a file) and the five tracks";
  for (const Item& item : all) {
    SCOPED_TRACE(item.name);
    const auto audio = decoded(item);
    ASSERT_TRUE(audio) << "does not decode";
    ASSERT_GT(audio->frames(), static_cast<std::size_t>(RATE / 50));
    EXPECT_LT(edgeLevel(*audio, false), EDGE_LEVEL) << "clicks at its start";
    EXPECT_LT(edgeLevel(*audio, true), EDGE_LEVEL) << "clicks at its end";
    EXPECT_LT(peak(*audio), FULL_SCALE);
    if (item.family == "music") {
      const double seconds = static_cast<double>(audio->frames()) / RATE;
      EXPECT_GE(seconds, 60.0);
      EXPECT_LE(seconds, 180.0);
      EXPECT_EQ(audio->channels, 2);
    }
    if (!item.loops) continue;
    // The last frames lead into the first with no step; music, which never
    // rests, has no gap there either: neither 20 ms side falls silent.
    const std::size_t frames = audio->frames();
    const auto channels = static_cast<std::size_t>(audio->channels);
    for (std::size_t c = 0; c < channels; ++c)
      EXPECT_LT(std::fabs(audio->samples[c] - audio->samples[(frames - 1) * channels + c]), SEAM_STEP);
    if (item.family != "music") continue;
    const std::size_t window = RATE / 50;
    const double before = test::rmsDb(*audio, frames - window, window),
                 after = test::rmsDb(*audio, 0, window);
    EXPECT_GT(before, -50.0) << "a gap before the loop's end";
    EXPECT_GT(after, -50.0) << "a gap after the loop's start";
    EXPECT_LT(std::fabs(before - after), SEAM_LEVEL_DB);
  }
}

// Sounds of one family share a likeness but are not the same sound: no two
// members have nearly the same length and the same brightness.
TEST(GeneratedSounds, MembersOfAFamilyDifferFromEachOther) {
  std::map<std::string, std::vector<std::pair<std::string, Audio>>> families;
  for (const Item& item : items())
    if (item.family != "music")
      if (auto audio = decoded(item)) families[item.family].emplace_back(item.name, std::move(*audio));
  for (const auto& [family, members] : families) {
    std::vector<double> centroids;
    for (const auto& m : members) centroids.push_back(test::centroidHz(m.second));
    for (std::size_t i = 0; i < members.size(); ++i)
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        const double lengths = std::fabs(std::log(static_cast<double>(members[i].second.frames()) /
                                                  static_cast<double>(members[j].second.frames())));
        const double brightness = std::fabs(std::log(centroids[i] / centroids[j]));
        EXPECT_TRUE(lengths > 0.03 || brightness > 0.03)
            << family << ": " << members[i].first << " and " << members[j].first << " sound alike";
      }
  }
}

// Pictures for a look: one per family (its members side by side) and one per track.
TEST(GeneratedSounds, SpectrogramsOfEveryFamilyAndTrack) {
  std::map<std::string, std::vector<Audio>> families;
  std::vector<std::pair<std::string, Audio>> tracks;
  for (const Item& item : items()) {
    auto audio = decoded(item);
    ASSERT_TRUE(audio) << item.name;
    if (item.family == "music")
      tracks.emplace_back(item.name, std::move(*audio));
    else
      families[item.family].push_back(std::move(*audio));
  }
  for (const auto& [family, members] : families)
    EXPECT_TRUE(test::writeSpectrogram(PICTURES / ("family_" + family + ".png"), members, 150, 160))
        << family;
  for (const auto& [name, audio] : tracks)
    EXPECT_TRUE(test::writeSpectrogram(PICTURES / ("music" + name + ".png"), {audio}, 12, 200)) << name;
}

}  // namespace
}  // namespace sndgen
