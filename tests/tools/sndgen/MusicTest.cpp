// The music as a player hears it: the three battle tracks are three pieces,
// not one piece three times, and a track that turns at its loop neither
// sinks at its opening nor drops out at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Fluid.h"
#include "Loudness.h"
#include "Mix.h"
#include "Score.h"
#include "SoundFile.h"

// A namespace of its own: the test files are compiled together in a unity build.
namespace sndgen::music {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game plays the battle tracks under the music ids 2, 3 and 4.
const std::set<int> BATTLE_IDS = {2, 3, 4};
// A section may sit this far under or over its whole track.
constexpr double SECTION_SPREAD_LU = 3.0;
// A hole is a 5 ms window this much quieter than the windows 5 ms before and after it.
constexpr double HOLE_DB = 6.0;

const json& score(const std::string& name) {
  static const json music = test::readSoundData("Music.json");
  for (const json& track : music.at("tracks"))
    if (track.at("name") == name) return track;
  throw std::runtime_error("no score for " + name);
}

std::vector<std::string> musicNames(bool battleOnly) {
  const json table = test::readSoundData("SoundTable.json");
  std::vector<std::string> names;
  for (const json& entry : table.at("music"))
    if (!battleOnly || BATTLE_IDS.count(entry.at("id").get<int>()))
      names.push_back(entry.at("name").get<std::string>());
  return names;
}

int pitchClass(const std::string& text, std::size_t& at) {
  static const std::map<char, int> LETTERS = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
  int pc = LETTERS.at(text.at(at++));
  for (; at < text.size() && (text[at] == '#' || text[at] == 'b'); ++at) pc += text[at] == '#' ? 1 : -1;
  return (pc + 12) % 12;
}

// A bar's first chord as heard in the key: its degree above the tonic and
// whether it is minor, diminished or major ("Ab" in G minor is "1M").
std::string degree(const std::string& chord, int tonic) {
  std::size_t at = 0;
  const int root = pitchClass(chord, at);
  const std::string quality = chord.substr(at, chord.find('/') - at);
  const char kind = quality.rfind("dim", 0) == 0                                 ? 'd'
                    : quality.rfind("m", 0) == 0 && quality.rfind("maj", 0) != 0 ? 'm'
                                                                                 : 'M';
  return std::to_string((root - tonic + 12) % 12) + kind;
}

// What makes a battle track sound like itself.
struct Mould {
  double beatsPerBar = 0;
  std::set<long> bassRhythm;      // onsets of the bass part's commonest bar, in 240ths of a bar
  std::set<std::string> phrases;  // four bars of degrees, at every fourth bar of every section
  int leadProgram = -1;           // of the part with the most melody notes
};

Mould mouldOf(const json& track) {
  Mould m;
  m.beatsPerBar = track.value("beats", 4.0);
  std::size_t at = 0;
  const int tonic = pitchClass(track.at("key").get<std::string>(), at);
  for (const auto& name : track.at("form")) {
    const auto bars =
        track.at("sections").at(name.get<std::string>()).at("chords").get<std::vector<std::string>>();
    for (std::size_t from = 0; from + 4 <= bars.size(); from += 4) {
      std::string phrase;
      for (std::size_t b = from; b < from + 4; ++b)
        phrase += degree(bars[b].substr(0, bars[b].find(' ')), tonic) + " ";
      m.phrases.insert(phrase);
    }
  }

  const TrackNotes notes = trackNotes(track);
  std::map<int, int> programs;
  for (const MidiEvent& e : notes.events)
    if (e.kind == MidiEvent::PROGRAM) programs[e.channel] = e.a;
  std::map<std::string, int> channels;
  for (const auto& [part, inst] : track.at("instruments").items())
    channels[part] = inst.at("channel").get<int>();
  const int bass = channels.count("bass") ? channels.at("bass") : -1;
  const double barFrames = 60.0 / track.at("tempo").get<double>() * RATE * m.beatsPerBar;
  std::map<long, std::set<long>> bars;
  for (const MidiEvent& e : notes.events)
    if (e.kind == MidiEvent::NOTE_ON && e.channel == bass) {
      const long tick = std::lround(static_cast<double>(e.frame) / barFrames * 240);
      bars[tick / 240].insert(tick % 240);
    }
  std::map<std::set<long>, int> rhythms;
  for (const auto& [bar, onsets] : bars)
    if (++rhythms[onsets] > rhythms[m.bassRhythm]) m.bassRhythm = onsets;

  std::map<int, int> melodyNotes;  // channel -> notes of its melody parts
  for (const auto& name : track.at("form"))
    for (const auto& [part, spec] : track.at("sections").at(name.get<std::string>()).at("parts").items())
      if (spec.value("style", "melody") == "melody")
        for (const auto& bar : spec.at("bars")) {
          std::istringstream words(bar.get<std::string>());
          for (std::string word; words >> word;)
            melodyNotes[channels.at(part)] += word != "r" && word.rfind("r:", 0) != 0;
        }
  const auto lead = std::max_element(melodyNotes.begin(), melodyNotes.end(),
                                     [](const auto& x, const auto& y) { return x.second < y.second; });
  if (lead != melodyNotes.end()) m.leadProgram = programs[lead->first];
  return m;
}

// How much quieter, K-weighted, a stereo sound becomes summed to mono.
double monoLossDb(const Audio& stereo) {
  Audio mono = stereo;
  for (std::size_t i = 0; i + 1 < mono.samples.size(); i += 2)
    mono.samples[i] = mono.samples[i + 1] = 0.5f * (stereo.samples[i] + stereo.samples[i + 1]);
  double both = 0, summed = 0;
  for (double e : kWeightedEnergy(stereo)) both += e;
  for (double e : kWeightedEnergy(mono)) summed += e;
  return 10 * std::log10(both / summed);
}

// The SoundFont gives some presets a chorus of their own whose left and right
// are out of phase: a chorus send of 0 must keep it out, so that with the
// effects on such a preset sums to mono as well as it does dry.
TEST(MusicSynth, AChorusSendOfZeroKeepsAPresetsOwnChorusOutOfTheMix) {
  struct Case {
    int program;
    int chorusSend;
    bool hollow;  // loses more than 1 dB in mono beyond what the dry preset loses
  };
  const Case cases[] = {{48, 0, false},
                        {49, 0, false},
                        {52, 0, false},
                        {48, 10, true}};  // a little chorus, and the measure hears it
  FluidRender dry(VELTMARK_SOUNDFONT, false), wet(VELTMARK_SOUNDFONT, true);
  for (const Case& c : cases) {
    SCOPED_TRACE("program " + std::to_string(c.program) + ", chorus send " + std::to_string(c.chorusSend));
    std::vector<MidiEvent> events = {{0, MidiEvent::PROGRAM, 0, c.program, 0},
                                     {0, MidiEvent::CONTROL, 0, 91, 0},  // no reverb, which widens too
                                     {0, MidiEvent::CONTROL, 0, 93, c.chorusSend}};
    for (int key : {48, 55, 60, 63, 67}) {
      events.push_back({RATE / 10, MidiEvent::NOTE_ON, 0, key, 100});
      events.push_back({3 * RATE / 2, MidiEvent::NOTE_OFF, 0, key, 0});
    }
    const Audio withEffects = wet.render(events, 2 * RATE);
    ASSERT_GT(measureLoudness(withEffects).integrated, -40.0) << "the chord is not heard";
    const double extraLoss = monoLossDb(withEffects) - monoLossDb(dry.render(events, 2 * RATE));
    if (c.hollow)
      EXPECT_GT(extraLoss, 1.0);
    else
      EXPECT_LT(extraLoss, 0.5);
  }
}

TEST(BattleMusic, EachTrackHasItsOwnMetreOrGrooveItsOwnPhrasesAndALeadOfAnotherKind) {
  const auto names = musicNames(true);
  ASSERT_EQ(names.size(), 3u);
  std::vector<Mould> moulds;
  for (const std::string& name : names) {
    moulds.push_back(mouldOf(score(name)));
    ASSERT_GE(moulds.back().bassRhythm.size(), 2u) << name << ": no bass line found";
    ASSERT_FALSE(moulds.back().phrases.empty()) << name;
    ASSERT_GE(moulds.back().leadProgram, 0) << name << ": no melody found";
  }
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      SCOPED_TRACE(names[i] + " and " + names[j]);
      const Mould &a = moulds[i], &b = moulds[j];
      EXPECT_FALSE(a.beatsPerBar == b.beatsPerBar && a.bassRhythm == b.bassRhythm)
          << "the same metre and bass rhythm";
      for (const std::string& phrase : a.phrases)
        EXPECT_FALSE(b.phrases.count(phrase)) << "both play the phrase " << phrase;
      // General MIDI groups its programs by eights: pianos, organs, strings, brass...
      EXPECT_NE(a.leadProgram / 8, b.leadProgram / 8)
          << "leads " << a.leadProgram << " and " << b.leadProgram;
    }
}

// 5 ms windows, their levels in dB, centred every millisecond from 40 ms
// before the seam to 40 ms after it (the file read round).
std::vector<double> seamWindows(const Audio& audio) {
  const std::size_t frames = audio.frames(), window = RATE / 200, step = RATE / 1000;
  Audio ring;
  ring.channels = audio.channels;
  const std::size_t span = 45 * step, chs = static_cast<std::size_t>(audio.channels);
  for (std::size_t i = frames - span; i < frames + span; ++i)
    for (std::size_t c = 0; c < chs; ++c) ring.samples.push_back(audio.samples[(i % frames) * chs + c]);
  std::vector<double> levels;
  for (std::size_t centre = 5 * step; centre + 5 * step <= 2 * span; centre += step)
    levels.push_back(test::rmsDb(ring, centre - window / 2, window));
  return levels;
}

// A loop plays on through its turn as through any bar line: the score's last
// notes sound up to the end and ring on into the start.
TEST(MusicScore, ALoopPlaysOnThroughItsTurn) {
  const json track = {
      {"name", "t"},
      {"tempo", 120},
      {"beats", 4},
      {"instruments",
       {{"lead", {{"channel", 0}, {"program", 73}}}, {"pad", {{"channel", 1}, {"program", 48}}}}},
      {"sections",
       {{"A",
         {{"chords", {"Am", "F", "C", "E"}},
          {"parts",
           {{"lead", {{"bars", {"A4:1 C5:1 E5:1 A5:0.5 C6:0.5"}}}},
            {"pad", {{"style", "pad"}, {"pattern", "R:4"}}}}}}}}},
      {"form", {"A"}}};
  const TrackNotes notes = trackNotes(track);
  int ons = 0;
  std::int64_t lastOff = 0;
  for (const MidiEvent& e : notes.events) {
    ons += e.kind == MidiEvent::NOTE_ON;
    if (e.kind == MidiEvent::NOTE_OFF) lastOff = std::max(lastOff, e.frame);
  }
  EXPECT_EQ(ons, 4 * 5 + 4 * 3) << "every note of the four bars";
  EXPECT_GT(lastOff, static_cast<std::int64_t>(notes.frames - RATE / 10))
      << "the last notes stop short of the turn";

  const Audio audio = renderTrack(track, VELTMARK_SOUNDFONT);
  ASSERT_EQ(audio.frames(), notes.frames);
  const test::LoopSeam seam = test::measureLoopSeam(audio, 120, 4);
  ASSERT_EQ(seam.bars, 4u);
  EXPECT_LE(seam.dipDb, seam.deepestInsideDb + 0.5);
  EXPECT_NEAR(seam.afterLufs, seam.beforeLufs, test::LOOP_SEAM_STEP_LU);
}

// The game's player loops a track by running its decoded stream from the end
// back into the start; what a player hears there must be no different from a
// bar line inside: no deeper dip than the deepest of them, no step in
// loudness. The measures of every track are written for a look
// (tests/artifacts/sound/music_seams.tsv).
TEST(MusicLoops, TheSeamDipsNoDeeperThanABarLineInsideAndKeepsItsLoudness) {
  fs::create_directories(test::SOUND_PICTURES);
  std::ofstream report(test::SOUND_PICTURES / "music_seams.tsv");
  report << "track\tseam dip dB\tdeepest bar line inside dB\tat bar\tloudness 3 s before LUFS\tafter "
            "LUFS\tstep LU\n";
  int loops = 0;
  for (const std::string& name : musicNames(false)) {
    SCOPED_TRACE(name);
    const json& track = score(name);
    if (!track.value("loop", true)) continue;
    const auto audio = test::decodeGenerated(name);
    ASSERT_TRUE(audio) << "does not decode";
    const test::LoopSeam seam =
        test::measureLoopSeam(*audio, track.at("tempo").get<double>(), track.value("beats", 4.0));
    ASSERT_GE(seam.bars, 8u);
    EXPECT_LE(seam.dipDb, seam.deepestInsideDb)
        << "the seam dips " << seam.dipDb << " dB, the deepest bar line inside (bar " << seam.deepestBar
        << ") " << seam.deepestInsideDb << " dB";
    EXPECT_NEAR(seam.afterLufs, seam.beforeLufs, test::LOOP_SEAM_STEP_LU)
        << "3 s before the seam " << seam.beforeLufs << " LUFS, after it " << seam.afterLufs;
    report << name << '\t' << seam.dipDb << '\t' << seam.deepestInsideDb << '\t' << seam.deepestBar << '\t'
           << seam.beforeLufs << '\t' << seam.afterLufs << '\t' << seam.afterLufs - seam.beforeLufs << '\n';
    ++loops;
  }
  EXPECT_GT(loops, 0);
}

TEST(MusicLoops, NoHoleAtTheSeamAndEverySectionAsLoudAsItsTrack) {
  const auto names = musicNames(false);
  ASSERT_EQ(names.size(), 5u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const json& track = score(name);
    if (!track.value("loop", true)) continue;
    const auto audio = test::decodeGenerated(name);
    ASSERT_TRUE(audio) << "does not decode";

    const std::vector<double> levels = seamWindows(*audio);
    constexpr std::size_t APART = 5;  // windows, one per millisecond
    for (std::size_t i = APART; i + APART < levels.size(); ++i) {
      ASSERT_GT(levels[i], -60.0) << "silent at the seam, " << static_cast<int>(i) - 40 << " ms";
      EXPECT_FALSE(levels[i] < levels[i - APART] - HOLE_DB && levels[i] < levels[i + APART] - HOLE_DB)
          << "a hole " << static_cast<int>(i) - 40 << " ms from the seam: " << levels[i - APART] << ", "
          << levels[i] << ", " << levels[i + APART] << " dB";
    }

    // The file starts at the first section (less the few milliseconds by
    // which the cut comes before its downbeat).
    std::vector<std::size_t> starts = trackNotes(track).sectionStarts;
    ASSERT_GE(starts.size(), 2u);
    starts.push_back(audio->frames());
    const double whole = measureLoudness(*audio).integrated;
    for (std::size_t s = 0; s + 1 < starts.size(); ++s) {
      const double section = integratedLoudness(*audio, starts[s], starts[s + 1] - starts[s]);
      ASSERT_GT(section, SILENT_LUFS);
      EXPECT_NEAR(section, whole, SECTION_SPREAD_LU)
          << "section " << s << " (" << track.at("form")[s] << ") against the whole track";
    }
  }
}

}  // namespace
}  // namespace sndgen::music
