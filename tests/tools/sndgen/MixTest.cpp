// The mix as the player hears it: every generated file at the sound table's
// volume against its group's target, peaks, the music's mono sum, and sounds
// of different meanings kept apart; with a one-page chart of every group's
// loudness and of the music's loop seams (tests/artifacts/sound/mix_loudness.png;
// the seams are checked with the music).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Loudness.h"
#include "MeasuredMix.h"
#include "MixPlan.h"
#include "Recipe.h"
#include "SoundFile.h"
#include "media/SoundConst.h"

// Fontconfig, behind the chart's captions, keeps its configuration until the
// process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace sndgen::mixcheck {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Effects sit within this of their group's target in the game.
constexpr double GROUP_TOLERANCE_LU = 3.0;
// The music, as the player hears it.
constexpr double MUSIC_LOWEST = -24.0, MUSIC_HIGHEST = -20.0;
// No peak reaches -1 dBFS, between the samples either.
const double PEAK_LIMIT = std::pow(10.0, -1.0 / 20.0);
constexpr double MONO_LOSS_DB = 1.0;
// Feature distances (test::featureDistance). The alternatives of one meaning
// lay 0.11 to 1.09 apart when these were set (median 0.41), their tenth part
// closer than 0.2: two sounds of different meanings as close as that are
// taken for one. Before the alternatives were made one family they spread to
// 2.2 (a grunt against a death cry), hence their own bound.
constexpr double MEANINGS_APART = 0.2;
constexpr double ALTERNATIVES_APART = 1.2;

using test::Measured;
using Mix = test::MeasuredMix;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// One column per group: its target as a band, each file a mark.
// Under them, a line per music track: how its loop's seam sounds as the game
// plays it, red when it is heard as more than a bar line.
bool drawChart(const fs::path& path, const MixPlan& plan, const std::vector<Measured>& files,
               const std::vector<std::pair<std::string, test::LoopSeam>>& seams) {
  constexpr int W = 1400, H = 776, LEFT = 70, RIGHT = 20, TOP = 76, BOTTOM = 110, SEAM_LINE = 20;
  const int imageHeight = H + SEAM_LINE * (static_cast<int>(seams.size()) + 2);
  constexpr double LOW = -50, HIGH = -5;
  const auto& groups = plan.groups();
  const double column = static_cast<double>(W - LEFT - RIGHT) / static_cast<double>(groups.size());
  auto y = [&](double lufs) {
    return TOP + (HIGH - std::clamp(lufs, LOW, HIGH)) / (HIGH - LOW) * (H - TOP - BOTTOM);
  };
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, imageHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  cairo_set_line_width(cr, 1);
  for (double v = LOW; v <= HIGH; v += 5) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, LEFT, y(v));
    cairo_line_to(cr, W - RIGHT, y(v));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    const std::string label = std::to_string(static_cast<int>(v));
    cairo_move_to(cr, 20, y(v) + 4);
    cairo_show_text(cr, label.c_str());
  }
  cairo_set_font_size(cr, 16);
  cairo_move_to(cr, LEFT, 22);
  cairo_show_text(
      cr,
      "Loudness in the game by group: LUFS at the mixer's volume, the table's capped at full (events: "
      "loudest stretch of their length, 100-400 ms)");
  cairo_set_font_size(cr, 13);
  cairo_move_to(cr, LEFT, 42);
  cairo_show_text(
      cr,
      "Green bands: the group's target +-3 LU (music: -24 to -20); line: the target; a mark per file, "
      "red when outside its band, blue: ButtonClick, orange: the result fanfares");
  cairo_move_to(cr, LEFT, 58);
  cairo_show_text(cr,
                  "Dashed: the rare cues (spells and results, median); grey: 3 to 5 LU under them, where the "
                  "sounds of every hit and the shots sit; loops and music: integrated loudness");
  // The rare cues' level across the chart, and the band under it that the
  // sounds of every hit and the shots keep to.
  std::vector<double> rare;
  for (const Measured& m : files)
    if (m.entry->group == "spells" || m.entry->name == "Mission_Complete_Sound" ||
        m.entry->name == "Mission_Failed")
      rare.push_back(m.inGame);
  const double rareLevel = median(rare);
  cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
  cairo_rectangle(cr, LEFT, y(rareLevel - 3), W - RIGHT - LEFT, y(rareLevel - 5) - y(rareLevel - 3));
  cairo_fill(cr);
  const double dash = 6;
  cairo_set_dash(cr, &dash, 1, 0);
  cairo_set_source_rgb(cr, 0.95, 0.55, 0.0);
  cairo_move_to(cr, LEFT, y(rareLevel));
  cairo_line_to(cr, W - RIGHT, y(rareLevel));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const double x0 = LEFT + column * static_cast<double>(g), mid = x0 + column / 2;
    const bool music = groups[g].name == "music";
    const double bandLow = music ? MUSIC_LOWEST : groups[g].target - GROUP_TOLERANCE_LU;
    const double bandHigh = music ? MUSIC_HIGHEST : groups[g].target + GROUP_TOLERANCE_LU;
    cairo_set_source_rgb(cr, 0.82, 0.93, 0.82);
    cairo_rectangle(cr, x0 + 6, y(bandHigh), column - 12, y(bandLow) - y(bandHigh));
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.5, 0.1);
    cairo_move_to(cr, x0 + 6, y(groups[g].target));
    cairo_line_to(cr, x0 + column - 6, y(groups[g].target));
    cairo_stroke(cr);
    std::vector<double> levels;
    int k = 0;
    for (const Measured& m : files) {
      if (m.entry->group != groups[g].name) continue;
      levels.push_back(m.inGame);
      // Spread the marks across the column so that equal levels stay apart.
      const double dx = (static_cast<double>((k++ * 37) % 23) / 22.0 - 0.5) * (column - 30);
      const bool out = m.inGame < bandLow || m.inGame > bandHigh;
      const bool fanfare = m.entry->name == "Mission_Complete_Sound" || m.entry->name == "Mission_Failed";
      if (m.entry->name == "ButtonClick")
        cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
      else if (fanfare)
        cairo_set_source_rgb(cr, 0.95, 0.55, 0.0);
      else if (out)
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
      else
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
      cairo_arc(cr, mid + dx, y(m.inGame), m.entry->name == "ButtonClick" || fanfare ? 5 : 3, 0,
                2 * 3.14159265);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x0 + 6, H - BOTTOM + 22);
    cairo_show_text(cr, groups[g].title.c_str());
    char line[80];
    std::snprintf(line, sizeof line, "target %g", groups[g].target);
    cairo_move_to(cr, x0 + 6, H - BOTTOM + 42);
    cairo_show_text(cr, line);
    if (!levels.empty()) {
      std::snprintf(line, sizeof line, "median %.1f", median(levels));
      cairo_move_to(cr, x0 + 6, H - BOTTOM + 60);
      cairo_show_text(cr, line);
      std::snprintf(line, sizeof line, "%.1f to %.1f", *std::min_element(levels.begin(), levels.end()),
                    *std::max_element(levels.begin(), levels.end()));
      cairo_move_to(cr, x0 + 6, H - BOTTOM + 78);
      cairo_show_text(cr, line);
      std::snprintf(line, sizeof line, "%zu files", levels.size());
      cairo_move_to(cr, x0 + 6, H - BOTTOM + 96);
      cairo_show_text(cr, line);
    }
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_move_to(cr, LEFT, H + SEAM_LINE);
  cairo_show_text(
      cr,
      "Music loops, the end run into the start as the game plays them: the seam's dip against the "
      "deepest bar line inside, and the loudness of the 3 s on either side");
  for (std::size_t t = 0; t < seams.size(); ++t) {
    const test::LoopSeam& s = seams[t].second;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%-20s seam dips %.1f dB (deepest bar line inside: %.1f dB, bar %zu); %.1f LUFS before, "
                  "%.1f after: a step of %+.1f LU",
                  seams[t].first.c_str(), s.dipDb, s.deepestInsideDb, s.deepestBar, s.beforeLufs, s.afterLufs,
                  s.afterLufs - s.beforeLufs);
    if (test::seamHolds(s))
      cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    else
      cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_move_to(cr, LEFT + 10, H + SEAM_LINE * (static_cast<int>(t) + 2));
    cairo_show_text(cr, line);
  }
  cairo_destroy(cr);
  fs::create_directories(path.parent_path());
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

TEST(MixChecks, EveryGroupSitsAtItsTargetInTheGame) {
  const Mix& mix = Mix::get();
  ASSERT_EQ(mix.files.size(), 209u + 5u);
  fs::create_directories(test::SOUND_PICTURES);
  std::ofstream report(test::SOUND_PICTURES / "mix_loudness.tsv");
  report
      << "group\tfile\ttable volume\tmixer volume\tin-game LUFS\ttarget\tunder 200 Hz\t2 to 5 kHz\tseconds\n";
  for (const MixGroup& group : mix.plan.groups()) {
    std::vector<double> levels;
    for (const Measured& m : mix.files) {
      if (m.entry->group != group.name) continue;
      SCOPED_TRACE(m.entry->name);
      ASSERT_FALSE(m.audio.samples.empty()) << "does not decode";
      ASSERT_GT(m.inGame, -70.0) << "the meter hears nothing";
      levels.push_back(m.inGame);
      report << group.name << '\t' << m.entry->name << '\t' << m.entry->volume << '\t'
             << m.entry->mixerVolume() << '\t' << m.inGame << '\t' << group.target + m.entry->offset << '\t'
             << test::energyShare(m.audio, 0, 200) << '\t' << test::energyShare(m.audio, 2000, 5000) << '\t'
             << static_cast<double>(m.audio.frames()) / RATE << '\n';
      if (group.name == "music") {
        EXPECT_GE(m.inGame, MUSIC_LOWEST);
        EXPECT_LE(m.inGame, MUSIC_HIGHEST);
      } else {
        EXPECT_NEAR(m.inGame, group.target, GROUP_TOLERANCE_LU) << "group " << group.name;
        // The music plays under every effect.
        EXPECT_GT(group.target, mix.plan.group("music").target);
      }
    }
    ASSERT_FALSE(levels.empty()) << "group " << group.name << " has no file";
    std::printf("%-12s median %6.1f LUFS, %6.1f to %6.1f, target %6.1f (%zu files)\n", group.name.c_str(),
                median(levels), *std::min_element(levels.begin(), levels.end()),
                *std::max_element(levels.begin(), levels.end()), group.target, levels.size());
  }
  // The most frequent interface sound at the level of the others.
  std::vector<double> interface;
  for (const Measured& m : mix.files)
    if (m.entry->group == "interface" && m.entry->name != "ButtonClick") interface.push_back(m.inGame);
  EXPECT_NEAR(mix.file("ButtonClick").inGame, median(interface), GROUP_TOLERANCE_LU);
  std::vector<std::pair<std::string, test::LoopSeam>> seams;
  for (const auto& track : mix.music.at("tracks"))
    if (track.value("loop", true))
      seams.emplace_back(track.at("name").get<std::string>(),
                         test::measureLoopSeam(mix.file(track.at("name").get<std::string>()).audio,
                                               track.at("tempo").get<double>(), track.value("beats", 4.0)));
  EXPECT_TRUE(drawChart(test::SOUND_PICTURES / "mix_loudness.png", mix.plan, mix.files, seams));
}

TEST(MixChecks, NoPeakReachesMinusOneDecibelAndTheMusicSurvivesAMonoSum) {
  for (const Measured& m : Mix::get().files) {
    SCOPED_TRACE(m.entry->name);
    EXPECT_LT(truePeak(m.audio), PEAK_LIMIT);
    if (m.audio.channels != 2) continue;
    Audio mono;
    mono.channels = 1;
    for (std::size_t i = 0; i < m.audio.frames(); ++i)
      mono.samples.push_back(m.audio.samples[2 * i] + m.audio.samples[2 * i + 1]);
    // Left and right summed into one speaker lose nothing unless they cancel.
    const double loss = measureLoudness(m.audio).integrated - measureLoudness(mono).integrated;
    EXPECT_LE(loss, MONO_LOSS_DB) << "left and right cancel in a mono sum";
  }
}

// Sounds that the table plays for one meaning: the alternatives among which
// an event picks, and the numbered takes of one name (Fear_Bird_1, _2).
std::vector<std::vector<std::string>> meanings(const MixPlan& plan) {
  std::map<std::int32_t, std::string> fileOf;
  const json table = test::readSoundData("SoundTable.json");
  for (const auto& s : table.at("sounds"))
    fileOf[s.at("id").get<std::int32_t>()] = s.at("name").get<std::string>();
  std::map<std::string, std::string> parent;
  std::function<std::string(const std::string&)> root = [&](const std::string& n) {
    auto it = parent.find(n);
    if (it == parent.end() || it->second == n) return n;
    return it->second = root(it->second);
  };
  auto join = [&](const std::string& a, const std::string& b) { parent[root(a)] = root(b); };
  auto stem = [](const std::string& n) {
    const auto cut = n.find_last_not_of("0123456789");
    return cut + 1 < n.size() && cut != std::string::npos && n[cut] == '_' ? n.substr(0, cut) : n;
  };
  std::vector<std::string> names;
  for (const MixEntry& e : plan.entries())
    if (e.group != "music") names.push_back(e.name), parent[e.name] = e.name;
  for (const auto& a : names)
    for (const auto& b : names)
      if (a < b && stem(a) != a && stem(a) == stem(b)) join(a, b);
  using media::SoundConst;
  for (const auto* list :
       {&SoundConst::SNDS_DAMAGE_MALE, &SoundConst::SNDS_DAMAGE_FEMALE, &SoundConst::SNDS_DAMAGE_FLESH,
        &SoundConst::SNDS_DAMAGE_CHICKEN, &SoundConst::SNDS_DAMAGE_WOOD, &SoundConst::SNDS_DAMAGE_METAL,
        &SoundConst::SNDS_DAMAGE_ELEMENTAL, &SoundConst::SNDS_DAMAGE_BIRD, &SoundConst::SNDS_DAMAGE_MONKEY,
        &SoundConst::SNDS_DEATH_MALE, &SoundConst::SNDS_DEATH_FEMALE, &SoundConst::SNDS_DEATH_WOOD,
        &SoundConst::SNDS_DEATH_BIRD, &SoundConst::SNDS_ESCAPE_MALE, &SoundConst::SNDS_ESCAPE_FEMALE,
        &SoundConst::SNDS_ESCAPE_ARTIFICAL})
    for (media::SoundId sound : *list) {
      const std::int32_t id = media::soundNumber(sound);
      if (!fileOf.count(id) || !parent.count(fileOf[id]))
        throw std::runtime_error("no file for the id " + std::to_string(id));
      join(fileOf[id], fileOf[media::soundNumber(list->front())]);
    }
  std::map<std::string, std::vector<std::string>> classes;
  for (const auto& n : names) classes[root(n)].push_back(n);
  std::vector<std::vector<std::string>> out;
  for (auto& [r, members] : classes) out.push_back(members);
  return out;
}

TEST(MixChecks, SoundsOfDifferentMeaningsStayFurtherApartThanAlternativesDo) {
  const Mix& mix = Mix::get();
  const auto classes = meanings(mix.plan);
  std::map<std::string, std::size_t> meaningOf;
  std::map<std::string, test::SoundFeatures> features;
  for (std::size_t c = 0; c < classes.size(); ++c)
    for (const auto& n : classes[c]) meaningOf[n] = c, features[n] = test::soundFeatures(mix.file(n).audio);
  std::vector<double> alternatives;
  for (auto a = features.begin(); a != features.end(); ++a)
    for (auto b = std::next(a); b != features.end(); ++b) {
      const double d = test::featureDistance(a->second, b->second);
      if (meaningOf[a->first] == meaningOf[b->first]) {
        alternatives.push_back(d);
        EXPECT_LE(d, ALTERNATIVES_APART)
            << a->first << " and " << b->first << " are alternatives of one meaning";
      } else {
        EXPECT_GE(d, MEANINGS_APART) << a->first << " and " << b->first << " mean different things";
      }
    }
  ASSERT_GT(alternatives.size(), 40u) << "the alternatives were not found";
  std::printf("distances between alternatives: median %.2f, largest %.2f\n", median(alternatives),
              *std::max_element(alternatives.begin(), alternatives.end()));
}

// Explosions keep their weight on a laptop's speakers: through the high-pass
// such speakers are, they stay as loud as the click at least (the hits and
// shots are held to what they lose: EventSoundChecks).
TEST(MixChecks, ExplosionsAreHeardOnSmallSpeakers) {
  const Mix& mix = Mix::get();
  const double click = mix.file("ButtonClick").inGame;
  int checked = 0;
  for (const Measured& m : mix.files) {
    if (m.entry->group != "explosions") continue;
    EXPECT_GE(mix.plan.inGameLoudness(*m.entry, test::highPassed(m.audio, 200)), click) << m.entry->name;
    ++checked;
  }
  EXPECT_GE(checked, 9);
}

// Event sounds start when their event happens, end when they have faded and
// carry no offset; a sound played as a loop sounds all through.
TEST(MixChecks, EventSoundsStartAtOnceFadeOutAndCarryNoOffset) {
  const Mix& mix = Mix::get();
  const json recipes = test::readSoundData("SoundRecipes.json");
  const std::size_t slice = RATE / 100;
  for (const Measured& m : mix.files) {
    if (m.entry->group == "music") continue;
    SCOPED_TRACE(m.entry->name);
    const Audio& a = m.audio;
    const std::size_t slices = a.frames() / slice;
    ASSERT_GE(slices, 2u);
    std::vector<double> level(slices);
    for (std::size_t i = 0; i < slices; ++i) level[i] = test::rmsDb(a, i * slice, slice);
    const double loudest = *std::max_element(level.begin(), level.end());
    double mean = 0;
    for (float v : a.samples) mean += v;
    EXPECT_LT(std::fabs(mean / static_cast<double>(a.samples.size())), 0.01) << "an offset";
    if (soundLoops(recipes, m.entry->name)) {
      // Beams and cycles sound all through; the ambience (steps, breath) may pause.
      if (m.entry->group != "ambience") {
        EXPECT_GT(*std::min_element(level.begin(), level.end()), loudest - 30) << "a loop falls silent";
      }
      continue;
    }
    EXPECT_GT(level[0], loudest - 50) << "starts late";
    EXPECT_LT(level[slices - 1], loudest - 30) << "stops while it still sounds";
    std::size_t audible = 0;
    for (std::size_t i = 0; i < slices; ++i)
      if (level[i] > loudest - 50) audible = i + 1;
    EXPECT_GT(static_cast<double>(audible), 0.8 * static_cast<double>(slices)) << "ends in silence";
  }
  EXPECT_TRUE(soundLoops(recipes, "ShotDemonFire")) << "the demon fire is only played as a loop";
}

}  // namespace
}  // namespace sndgen::mixcheck
