/*
 * Turns a track's JSON score into timed MIDI events, and those into audio. trackNotes puts the
 * instrument set-up first, then walks the form section by section: it spreads the chord names over
 * the bars and hands each part to melody, drums or followChords. These write through one shared
 * Writer, which holds the event list and the state of the touch variation, so the order of calls
 * affects the velocities. Positions stay in beats until Writer turns them into frames. renderTrack
 * then renders the events, and for a loop it plays the end of the pass ahead of a full pass and
 * cuts that lead-in off.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Numbers.h"

namespace sndgen {

using nlohmann::json;

namespace {

// Longer than any note or reverberation that crosses a track's end.
constexpr double LOOP_LEAD_SECONDS = 12.0;
// The shortest note or step a score may write, in beats: a shorter one would
// let a bar of a few letters hold a bottomless number of notes.
constexpr double SHORTEST_BEATS = 1.0 / 64;
// The most notes a track may play (each pass holds two events a note).
constexpr std::size_t MOST_EVENTS = std::size_t{1} << 20;

// Reads a letter and its accidentals and leaves `at` on the first character after them, where the
// caller reads an octave or a chord quality. The result is not wrapped into 0 to 11: "Cb" gives -1
// and "B#" gives 12, so that noteKey lands in the right octave ("Cb4" is 59, the key just below
// "C4").
int pitchClass(const std::string& text, std::size_t& at) {
  static const std::map<char, int> LETTERS = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
  if (at >= text.size() || !LETTERS.count(text[at])) throw std::runtime_error("bad note \"" + text + "\"");
  int pc = LETTERS.at(text[at++]);
  while (at < text.size() && (text[at] == '#' || text[at] == 'b')) pc += text[at++] == '#' ? 1 : -1;
  return pc;
}

// Turns a loop so that it starts at the frame, between `nearest` and
// `farthest` frames before its downbeat (frame 0), around which both channels
// are nearest to silence: the first playing then starts without a click. The
// seam itself is not faded: the music runs on through it.
void startLoopAtQuietFrame(Audio& audio, std::size_t nearest, std::size_t farthest) {
  const std::size_t frames = audio.frames();
  const auto chs = static_cast<std::size_t>(audio.channels);
  constexpr std::size_t SPAN = 16;  // frames each side
  // The window measured below is 32 frames wide, and in a shorter loop it would wrap round onto
  // itself.
  if (frames <= 2 * SPAN) return;
  std::size_t best = 0;
  double bestLevel = -1;
  for (std::size_t k = std::min(nearest, frames - 1); k <= std::min(farthest, frames - 1); ++k) {
    // k frames before the downbeat, counted back from the loop's end; the modulo turns k = 0 into
    // frame 0.
    const std::size_t at = (frames - k) % frames;
    double level = 0;
    for (std::size_t j = 0; j < 2 * SPAN; ++j)
      for (std::size_t c = 0; c < chs; ++c)
        level = std::max(level, static_cast<double>(
                                    std::fabs(audio.samples[((at + frames - SPAN + j) % frames) * chs + c])));
    // Only a strictly quieter window replaces the best, so among equals the one closest to the
    // downbeat wins. The negative start value lets the first candidate in.
    if (bestLevel < 0 || level < bestLevel) bestLevel = level, best = at;
  }
  // The offset is a whole number of frames, so each channel keeps its place in the interleaved
  // samples.
  std::rotate(audio.samples.begin(), audio.samples.begin() + static_cast<std::ptrdiff_t>(best * chs),
              audio.samples.end());
}

// "F#4" -> MIDI key 66.
int noteKey(const std::string& text) {
  std::size_t at = 0;
  const int pc = pitchClass(text, at);
  if (at >= text.size()) throw std::runtime_error("note \"" + text + "\" has no octave");
  const int octave = std::stoi(text.substr(at));
  if (octave < -1 || octave > 9)
    throw std::runtime_error("note \"" + text + "\" is outside the octaves -1 to 9");
  // Octave -1 starts at key 0, so "F#4" is 12 * 5 + 6 = 66. An accidental at either edge can step
  // outside 0 to 127, as "G#9" does with 128; Writer::note clamps the key.
  return 12 * (octave + 1) + pc;
}

struct Chord {
  int root = 0;  // pitch class
  // Semitones above the root in rising order; they may pass the octave, as the 14 of add9 does.
  std::vector<int> intervals;
  int bass = -1;  // pitch class of a slash bass, -1 for the root
};

// Takes a root, a quality and an optional slash bass: "F#m7/C#" gives root 6, bass 1 and the
// intervals of "m7". The quality must match a table entry exactly, so a misspelt one throws
// instead of falling back to a triad.
Chord parseChord(const std::string& text) {
  static const std::map<std::string, std::vector<int>> QUALITIES = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"dim", {0, 3, 6}},   {"aug", {0, 4, 8}},
      {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},     {"5", {0, 7}},        {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}}, {"m6", {0, 3, 7, 9}}, {"add9", {0, 4, 7, 14}},
      {"madd9", {0, 3, 7, 14}}};
  Chord chord;
  std::size_t at = 0;
  chord.root = pitchClass(text, at);
  std::string rest = text.substr(at);
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    std::size_t b = 0;
    chord.bass = pitchClass(rest.substr(slash + 1), b);
    rest = rest.substr(0, slash);
  }
  const auto it = QUALITIES.find(rest);
  if (it == QUALITIES.end()) throw std::runtime_error("unknown chord \"" + text + "\"");
  chord.intervals = it->second;
  return chord;
}

// The chord tone at index i (0 root, 1 third, ...), going up an octave past the last.
int chordTone(const Chord& c, int i, int baseKey) {
  const int n = static_cast<int>(c.intervals.size());
  // Rounds down for negative indices too, where plain division would round towards zero. On a
  // triad, i = -1 gives octave -1 and idx 2, the fifth below the root; i = 4 gives octave 1 and
  // idx 1, the third an octave up.
  const int octave = i >= 0 ? i / n : -((-i + n - 1) / n);
  const int idx = i - octave * n;
  return baseKey + c.root + c.intervals[static_cast<std::size_t>(idx)] + 12 * octave;
}

// Collects the events of one track. Every note advances the same seed, so inserting a note changes
// the touch of all notes written after it, while an unchanged score gives the same events again.
class Writer {
 public:
  Writer(double tempo, std::uint64_t seed) : m_framesPerBeat(60.0 / tempo * RATE), m_seed(seed) {}
  std::int64_t frame(double beat) const {
    // Each position is rounded from its absolute beat, so rounding errors do not add up along the
    // track.
    return static_cast<std::int64_t>(std::llround(beat * m_framesPerBeat));
  }
  void note(int channel, int key, double beat, double length, int velocity, double gate = 0.92) {
    // A little deterministic unevenness in the touch keeps repeated notes alive.
    m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // Uses the upper bits because the low bits of such a generator repeat in short cycles. The
    // result runs from -4 to 4.
    const int wobble = static_cast<int>((m_seed >> 33) % 9) - 4;
    // The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off. The ceiling also
    // catches velocities that a section's dynamics, up to 4, push past 127.
    velocity = std::clamp(velocity + wobble, 1, 127);
    key = std::clamp(key, 0, 127);
    if (events.size() + 2 > MOST_EVENTS)
      throw std::runtime_error("more than " + std::to_string(MOST_EVENTS / 2) + " notes");
    events.push_back({frame(beat), MidiEvent::NOTE_ON, channel, key, velocity});
    // A gate below 1 leaves a gap before the next note, one above 1 overlaps it.
    events.push_back({frame(beat + length * gate), MidiEvent::NOTE_OFF, channel, key, 0});
  }
  // In the order written, part after part, and not in order of time.
  std::vector<MidiEvent> events;

 private:
  double m_framesPerBeat;
  std::uint64_t m_seed;
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "token:beats" -> (token, beats); a missing length is one beat.
std::pair<std::string, double> split(const std::string& word) {
  const auto colon = word.find(':');
  if (colon == std::string::npos) return {word, 1.0};
  const double beats = std::stod(word.substr(colon + 1));
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
  // The lower bound also keeps the loop in followChords moving forward.
  if (!(beats >= SHORTEST_BEATS && beats <= 64))
    throw std::runtime_error("\"" + word + "\" lasts no length from 1/64 to 64 beats");
  return {word.substr(0, colon), beats};
}

void melody(Writer& w, int channel, const json& part, double start, int bars, double beatsPerBar,
            double dyn) {
  const auto lines = part.at("bars").get<std::vector<std::string>>();
  if (lines.empty()) throw std::runtime_error("a melody has no bars");
  const int velocity = static_cast<int>(checkedInt(part, "velocity", 90, 0, 127) * dyn);
  const double gate = checkedNumber(part, "gate", 0.92, 0.01, 4);
  for (int bar = 0; bar < bars; ++bar) {
    // Each bar starts from its own number, so a line that is too short or too long for the metre
    // does not shift the bars after it.
    double beat = start + bar * beatsPerBar;
    // The lines repeat when the section has more bars than the melody: two lines over four bars
    // play 1, 2, 1, 2.
    for (const std::string& word : words(lines[static_cast<std::size_t>(bar) % lines.size()])) {
      auto [token, length] = split(word);
      int v = velocity;
      if (!token.empty() && token.back() == '!') token.pop_back(), v = std::min(127, v + 20);
      if (token != "r") {
        std::size_t from = 0;
        // Plays "C4+E4+G4" as three notes on the same beat. The `<=` lets a trailing plus reach
        // noteKey as an empty name, which throws, instead of being passed over.
        while (from <= token.size()) {
          const auto plus = token.find('+', from);
          w.note(channel, noteKey(token.substr(from, plus - from)), beat, length, v, gate);
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
      }
      beat += length;
    }
  }
}

void followChords(Writer& w, int channel, const json& part,
                  const std::vector<std::pair<double, Chord>>& chords, double end, double dyn) {
  const std::string style = part.at("style").get<std::string>();
  const int base = 12 * (checkedInt(part, "octave", 3, -1, 9) + 1);
  const int velocity = static_cast<int>(checkedInt(part, "velocity", 80, 0, 127) * dyn);
  const double gate = checkedNumber(part, "gate", 0.95, 0.01, 4);
  for (std::size_t c = 0; c < chords.size(); ++c) {
    // A chord lasts until the next one starts, the last until the section ends.
    const double from = chords[c].first, to = c + 1 < chords.size() ? chords[c + 1].first : end;
    const Chord& chord = chords[c].second;
    const auto pattern = words(part.value("pattern", std::string("R:4")));
    if (pattern.empty()) throw std::runtime_error("a part of style \"" + style + "\" has an empty pattern");
    double beat = from;
    // The pattern begins anew at each chord. The tolerance absorbs rounding in the summed lengths,
    // which could otherwise leave a sliver before `to` and start one more note there.
    for (std::size_t i = 0; beat < to - 1e-9; ++i) {
      auto [token, length] = split(pattern[i % pattern.size()]);
      // Cuts a step at the chord change: "R:3" over a chord of four beats plays three beats, then
      // one.
      length = std::min(length, to - beat);
      int v = velocity;
      if (!token.empty() && token.back() == '!') token.pop_back(), v = std::min(127, v + 18);
      if (token == "r") {
      } else if (style == "pad") {  // the whole chord
        for (std::size_t k = 0; k < chord.intervals.size(); ++k)
          w.note(channel, chordTone(chord, static_cast<int>(k), base), beat, length, v, gate);
      } else if (style == "bass") {  // R root (or slash bass), 5 fifth, 8 octave, 3 third, 7 seventh
        int key = base + (chord.bass >= 0 ? chord.bass : chord.root);
        // The numbered steps count from the root even under a slash bass: over C/G, "5" is base +
        // 7 and "8" is base + 12. Only "3" looks into the chord, so it is 3 semitones up in a
        // minor chord and 4 in a major one.
        if (token == "5")
          key = base + chord.root + 7;
        else if (token == "8")
          key = base + chord.root + 12;
        else if (token == "3")
          key = chordTone(chord, 1, base);
        else if (token == "7")
          key = base + chord.root + 10;
        else if (token == "-5")
          key = base + chord.root - 5;
        w.note(channel, key, beat, length, v, gate);
      } else if (style == "arp") {  // chord-tone indices, going on upward
        const int index = std::stoi(token);
        if (index < -64 || index > 64) throw std::runtime_error("chord tone \"" + token + "\" is beyond 64");
        w.note(channel, chordTone(chord, index, base), beat, length, v, gate);
      } else {
        throw std::runtime_error("unknown part style \"" + style + "\"");
      }
      beat += length;
    }
  }
}

void drums(Writer& w, const json& part, double start, int bars, double beatsPerBar, double dyn) {
  static const std::map<std::string, int> KEYS = {
      {"kick", 36},    {"snare", 38}, {"rim", 37},     {"clap", 39},  {"hat", 42},
      {"openhat", 46}, {"crash", 49}, {"ride", 51},    {"tomlo", 41}, {"tommid", 45},
      {"tomhi", 48},   {"tamb", 54},  {"cowbell", 56}, {"china", 52}};
  for (const auto& [name, line] : part.items()) {
    if (name == "style" || name == "velocity") continue;
    const auto keyIt = KEYS.find(name);
    if (keyIt == KEYS.end()) throw std::runtime_error("unknown drum \"" + name + "\"");
    const std::string steps = line.get<std::string>();
    if (steps.empty()) continue;
    // The number of letters sets the grid, for each drum on its own: in a bar of 4 beats, 16
    // letters are steps of a quarter beat and 12 are triplets.
    const double step = beatsPerBar / static_cast<double>(steps.size());
    for (int bar = 0; bar < bars; ++bar)
      for (std::size_t s = 0; s < steps.size(); ++s) {
        const char c = steps[s];
        // Any other character, a blank included, is a silent step that still takes its time.
        const int v = c == 'X' ? 118 : c == 'x' ? 92 : c == 'o' ? 62 : 0;
        if (v > 0)
          w.note(9, keyIt->second, start + bar * beatsPerBar + static_cast<double>(s) * step, step,
                 static_cast<int>(v * dyn));
      }
  }
}

}  // namespace

TrackNotes trackNotes(const json& track) {
  // Read outside the try block because the handler needs the name for its message.
  const std::string name = track.at("name").get<std::string>();
  try {
    const double beatsPerBar = checkedNumber(track, "beats", 4.0, 1, 32);
    const double tempo = checkedNumber(track.at("tempo"), "tempo", 20, 400);
    Writer w(tempo, 0x7a11 + name.size());
    std::map<std::string, int> channels;
    for (const auto& [part, inst] : track.at("instruments").items()) {
      const int channel = checkedInt(inst.at("channel"), "channel", 0, 15);
      channels[part] = channel;
      // A lambda cannot capture a structured binding before C++20, so it captures this plain
      // reference.
      const json& instrument = inst;
      const auto midi = [&instrument](const char* key, int fallback) {
        return checkedInt(instrument, key, fallback, 0, 127);
      };
      // Set-up events go in at frame 0 ahead of all notes; renderTrack picks them out by kind to
      // repeat them before a loop's lead-in.
      w.events.push_back(
          {0, MidiEvent::PROGRAM, channel, midi("program", 0), checkedInt(inst, "bank", 0, 0, 16383)});
      w.events.push_back({0, MidiEvent::CONTROL, channel, 7, midi("volume", 100)});
      w.events.push_back({0, MidiEvent::CONTROL, channel, 10, midi("pan", 64)});
      w.events.push_back({0, MidiEvent::CONTROL, channel, 91, midi("reverb", 60)});
      w.events.push_back({0, MidiEvent::CONTROL, channel, 93, midi("chorus", 10)});
    }
    const json& sections = track.at("sections");
    double beat = 0;
    std::vector<std::size_t> sectionStarts;
    for (const auto& sectionName : track.at("form")) {
      // Counted from the first beat of the pass; the turn that renderTrack gives a loop is not
      // included. A section named twice in the form gets two entries.
      sectionStarts.push_back(static_cast<std::size_t>(w.frame(beat)));
      const std::string id = sectionName.get<std::string>();
      if (!sections.contains(id)) throw std::runtime_error("the form names no section \"" + id + "\"");
      const json& section = sections.at(id);
      const auto bars = section.at("chords").get<std::vector<std::string>>();
      const int barCount = static_cast<int>(bars.size());
      const double dyn = checkedNumber(section, "dynamics", 1.0, 0, 4);
      std::vector<std::pair<double, Chord>> chords;
      for (int b = 0; b < barCount; ++b) {
        // The names share the bar equally: "C G" in 4 beats changes on beats 0 and 2. A bar
        // without names adds no chord, so the one before it in the section holds on.
        const auto names = words(bars[static_cast<std::size_t>(b)]);
        for (std::size_t k = 0; k < names.size(); ++k)
          chords.emplace_back(beat + b * beatsPerBar +
                                  beatsPerBar * static_cast<double>(k) / static_cast<double>(names.size()),
                              parseChord(names[k]));
      }
      const double end = beat + barCount * beatsPerBar;
      // The result is dropped: the call checks the length reached so far, before this section's
      // parts write their notes.
      framesOf(end * 60 / tempo, "the track", MOST_TRACK_SECONDS);
      for (const auto& [part, spec] : section.at("parts").items()) {
        if (!channels.count(part))
          throw std::runtime_error("section " + id + " plays no instrument \"" + part + "\"");
        const int channel = channels.at(part);
        // Any style other than these two goes to followChords, which knows the rest and throws on
        // an unknown one.
        const std::string style = spec.value("style", "melody");
        if (style == "melody")
          melody(w, channel, spec, beat, barCount, beatsPerBar, dyn);
        else if (style == "drums")
          drums(w, spec, beat, barCount, beatsPerBar, dyn);
        else
          followChords(w, channel, spec, chords, end, dyn);
      }
      beat = end;
    }
    TrackNotes notes;
    // Length by the score, to the end of the last section; notes with a long gate may end later.
    notes.frames = static_cast<std::size_t>(w.frame(beat));
    notes.events = std::move(w.events);
    notes.sectionStarts = std::move(sectionStarts);
    return notes;
  } catch (const std::exception& error) {
    // Also turns the JSON library's own exceptions into the runtime_error that the header
    // promises.
    throw std::runtime_error("track " + name + ": " + error.what());
  }
}

Audio renderTrack(const json& track, const std::string& soundFont) {
  const TrackNotes notes = trackNotes(track);
  const json reverb = track.value("reverb", json::object());
  FluidRender fluid(soundFont, true, checkedNumber(reverb, "room", 0.6, 0, 1),
                    checkedNumber(reverb, "level", 0.5, 0, 1));
  const bool loops = track.value("loop", true);
  Audio audio;
  if (loops) {
    // The pass is played from a few seconds before its end into a second
    // pass, whose frames are kept: they open with what rang over the end.
    const std::size_t lead =
        std::min<std::size_t>(notes.frames, static_cast<std::size_t>(LOOP_LEAD_SECONDS * RATE));
    // For a pass of 60 s the lead is 12 s and `from` lies at 48 s: a note at 50 s is played at 2
    // s, and the full pass starts at 12 s.
    const auto from = static_cast<std::int64_t>(notes.frames - lead);
    std::vector<MidiEvent> played;
    for (MidiEvent e : notes.events) {
      // Copied before the test below, which would drop them in a pass longer than the lead and
      // leave the lead-in without its instruments.
      if (e.kind == MidiEvent::PROGRAM || e.kind == MidiEvent::CONTROL)
        played.push_back(e);  // set-up at frame 0
      if (e.frame < from) continue;
      e.frame -= from;
      played.push_back(e);
    }
    for (MidiEvent e : notes.events) {
      e.frame += static_cast<std::int64_t>(lead);
      played.push_back(e);
    }
    // Rendering stops with the second pass; what would ring past that point is already heard at
    // its start, thanks to the lead-in.
    audio = fluid.render(std::move(played), lead + notes.frames);
    // Two samples per frame, as the audio is interleaved stereo.
    audio.samples.erase(audio.samples.begin(), audio.samples.begin() + static_cast<std::ptrdiff_t>(2 * lead));
    // The file starts shortly before the downbeat, at the quietest frame of
    // the last three eighths of a beat: the first playing opens without a
    // click and not on the downbeat's attack.
    const double beat = 60.0 / checkedNumber(track.at("tempo"), "tempo", 20, 400) * RATE;
    // The search runs from 25 ms before the downbeat to three eighths of a beat before it, which
    // is 187.5 ms at tempo 120.
    startLoopAtQuietFrame(audio, RATE / 40,
                          std::max<std::size_t>(RATE / 40, static_cast<std::size_t>(beat * 3 / 8)));
  } else {
    // The 3 s past the score's end give the last notes and their reverb room to die away.
    audio = fluid.render(notes.events, notes.frames + 3 * RATE);
    trimTail(audio, 0.05);
  }
  // A loop's ends are not faded: the game loops the whole file, and the
  // second pass already runs on into the first, so a fade would only dig a
  // hole into the music at every turn.
  if (!loops) fadeEnds(audio, 0.004);
  return audio;
}

}  // namespace sndgen
