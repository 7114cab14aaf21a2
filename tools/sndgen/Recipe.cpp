#include "Recipe.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "Fluid.h"
#include "Loudness.h"
#include "MixPlan.h"
#include "Numbers.h"

namespace sndgen {

using nlohmann::json;

namespace {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
  std::uint64_t next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  double signedUnit() { return unit() * 2.0 - 1.0; }

 private:
  std::uint64_t m_state;
};

// What one sound changes in its family's recipe.
struct Mods {
  double pitch = 1, time = 1, bright = 1;
  std::uint64_t seed = 0;
};

// Any number of a recipe: every one is finite, and none is beyond a million.
double num(const json& j, const char* key, double fallback) {
  return checkedNumber(j, key, fallback, -1e6, 1e6);
}

// A value that moves through the layer: one number, or points spread evenly
// from its start to its end, joined geometrically (pitches, cut-offs).
class Contour {
 public:
  Contour(const json& layer, const char* key, double fallback, double scale) {
    const auto it = layer.find(key);
    if (it == layer.end()) {
      m_points.push_back(fallback * scale);
    } else if (it->is_array()) {
      for (const auto& p : *it) m_points.push_back(checkedNumber(p, key, -1e6, 1e6) * scale);
    } else {
      m_points.push_back(checkedNumber(*it, key, -1e6, 1e6) * scale);
    }
    if (m_points.empty()) m_points.push_back(fallback * scale);
  }
  double at(double u) const {
    if (m_points.size() == 1) return m_points[0];
    const double x = std::clamp(u, 0.0, 1.0) * static_cast<double>(m_points.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(x), m_points.size() - 2);
    const double f = x - static_cast<double>(i), a = m_points[i], b = m_points[i + 1];
    return a > 0 && b > 0 ? a * std::pow(b / a, f) : a + (b - a) * f;
  }

 private:
  std::vector<double> m_points;
};

// A biquad (the usual audio-cookbook forms) whose cut-off may move; a high
// shelf lifts (or, with a gain under 0 dB, lowers) everything over its corner.
class Biquad {
 public:
  Biquad(std::string type, double q, double gainDb = 0) : m_type(std::move(type)), m_q(q), m_gainDb(gainDb) {}
  void tune(double hz) {
    hz = std::clamp(hz, 20.0, 0.45 * RATE);
    const double w = 2 * PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * m_q);
    if (m_type == "highshelf") {
      const double a = std::pow(10.0, m_gainDb / 40.0), root = 2 * std::sqrt(a) * alpha;
      const double a0 = (a + 1) - (a - 1) * c + root;
      m_b0 = a * ((a + 1) + (a - 1) * c + root) / a0, m_b1 = -2 * a * ((a - 1) + (a + 1) * c) / a0,
      m_b2 = a * ((a + 1) + (a - 1) * c - root) / a0, m_a1 = 2 * ((a - 1) - (a + 1) * c) / a0,
      m_a2 = ((a + 1) - (a - 1) * c - root) / a0;
      return;
    }
    double b0, b1, b2;
    if (m_type == "highpass") {
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    } else if (m_type == "bandpass") {
      b0 = alpha, b1 = 0, b2 = -alpha;
    } else {
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    }
    const double a0 = 1 + alpha;
    m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0, m_a1 = -2 * c / a0, m_a2 = (1 - alpha) / a0;
  }
  double run(double x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1, m_x1 = x, m_y2 = m_y1, m_y1 = y;
    return y;
  }

 private:
  std::string m_type;
  double m_q, m_gainDb;
  double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0, m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

double wave(const std::string& shape, double phase, double duty) {
  phase -= std::floor(phase);
  if (shape == "square") return phase < duty ? 1.0 : -1.0;
  if (shape == "saw") return 2 * phase - 1;
  if (shape == "triangle") return 1 - 4 * std::fabs(phase - 0.5);
  return std::sin(2 * PI * phase);
}

std::vector<double> sourceOsc(const json& layer, const Mods& m, std::size_t n, double seconds) {
  const Contour freq(layer, "freq", 440, m.pitch);
  const std::string shape = layer.value("wave", "sine");
  const double duty = num(layer, "duty", 0.5);
  double vibRate = 0, vibDepth = 0, fmRatio = 0, fmIndex = 0;
  if (const auto v = layer.find("vibrato"); v != layer.end())
    vibRate = checkedNumber(v->at(0), "vibrato", -1e6, 1e6),
    vibDepth = checkedNumber(v->at(1), "vibrato", -1e6, 1e6);
  if (const auto f = layer.find("fm"); f != layer.end())
    fmRatio = checkedNumber(f->at(0), "fm", -1e6, 1e6), fmIndex = checkedNumber(f->at(1), "fm", -1e6, 1e6);
  std::vector<double> out(n);
  double phase = 0, modPhase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double hz = freq.at(t / seconds) * (1 + vibDepth * std::sin(2 * PI * vibRate * t));
    const double mod = fmIndex > 0 ? fmIndex * std::sin(2 * PI * modPhase) / (2 * PI) : 0;
    out[i] = wave(shape, phase + mod, duty);
    phase += hz / RATE;
    modPhase += hz * fmRatio / RATE;
    phase -= std::floor(phase);
    modPhase -= std::floor(modPhase);
  }
  return out;
}

std::vector<double> sourceNoise(const json& layer, const Mods& m, Rng& rng, std::size_t n) {
  const std::string color = layer.value("color", "white");
  std::vector<double> out(n);
  if (color == "crackle") {
    // Sparse snaps, each a tiny decaying burst: fire, sparks, splinters.
    const double density = num(layer, "density", 60) / m.time;
    double level = 0, sign = 1;
    const double fall = std::exp(-1.0 / (0.0015 * RATE));
    for (std::size_t i = 0; i < n; ++i) {
      if (rng.unit() < density / RATE) level = 0.3 + 0.7 * rng.unit(), sign = rng.unit() < 0.5 ? -1 : 1;
      out[i] = sign * level * rng.signedUnit();
      level *= fall;
    }
    return out;
  }
  double b0 = 0, b1 = 0, b2 = 0, brown = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = rng.signedUnit();
    if (color == "pink") {
      b0 = 0.99765 * b0 + w * 0.0990460;
      b1 = 0.96300 * b1 + w * 0.2965164;
      b2 = 0.57000 * b2 + w * 1.0526913;
      out[i] = (b0 + b1 + b2 + w * 0.1848) * 0.25;
    } else if (color == "brown") {
      brown = 0.995 * brown + 0.1 * w;
      out[i] = brown * 2.0;
    } else {
      out[i] = w;
    }
  }
  return out;
}

// A plucked string (Karplus-Strong): bows, crossbows, harps of our own.
std::vector<double> sourcePluck(const json& layer, const Mods& m, Rng& rng, std::size_t n) {
  const double hz = num(layer, "freq", 220) * m.pitch;
  const double damp = num(layer, "damp", 0.996);
  // A string sounds from 20 Hz up: its delay line is at most a twentieth of a second.
  if (!(hz >= 20)) throw std::runtime_error("a plucked string of " + json(hz).dump() + " Hz");
  const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(RATE / hz));
  std::vector<double> line(period);
  double smooth = 0;
  const double soft = std::clamp(num(layer, "soft", 0.5) / m.bright, 0.0, 0.95);
  for (double& v : line) v = smooth = soft * smooth + (1 - soft) * rng.signedUnit();
  std::vector<double> out(n);
  std::size_t at = 0;
  double previous = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = line[at];
    line[at] = damp * 0.5 * (v + previous);
    previous = v;
    out[i] = v;
    at = (at + 1) % period;
  }
  return out;
}

// Struck partials (bells, metal, glass): each ratio of the base pitch rings
// with its own loudness and decay.
std::vector<double> sourcePartials(const json& layer, const Mods& m, std::size_t n, double seconds) {
  const Contour freq(layer, "freq", 440, m.pitch);
  std::vector<double> ratios, amps, decays;
  for (const auto& ratio : layer.at("ratios")) ratios.push_back(checkedNumber(ratio, "ratios", -1e6, 1e6));
  for (const auto& amp : layer.value("amps", json(std::vector<double>(ratios.size(), 1.0))))
    amps.push_back(checkedNumber(amp, "amps", -1e6, 1e6));
  for (const auto& decay : layer.value("decays", json(std::vector<double>(ratios.size(), 0.5))))
    decays.push_back(checkedNumber(decay, "decays", -1e6, 1e6));
  std::vector<double> out(n, 0.0);
  for (std::size_t k = 0; k < ratios.size(); ++k) {
    double phase = 0.13 * static_cast<double>(k);
    const double amp = k < amps.size() ? amps[k] : 0.5,
                 decay = (k < decays.size() ? decays[k] : 0.5) * m.time;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / RATE;
      out[i] += amp * std::exp(-t / decay) * std::sin(2 * PI * phase);
      phase += freq.at(t / seconds) * ratios[k] / RATE;
      phase -= std::floor(phase);
    }
  }
  return out;
}

std::vector<double> sourceNotes(const json& layer, const Mods& m, FluidRender* fluid, double& seconds) {
  const int bank = checkedInt(layer, "bank", 0, 0, 16383);
  const int channel = bank == 128 ? 9 : 0;
  const int transpose = bank == 128 ? 0 : static_cast<int>(std::lround(12 * std::log2(m.pitch)));
  std::vector<MidiEvent> events;
  events.push_back({0, MidiEvent::PROGRAM, channel, checkedInt(layer, "program", 0, 0, 127), bank});
  events.push_back({0, MidiEvent::CONTROL, channel, 7, 127});
  double end = 0;
  for (const auto& note : layer.at("notes")) {
    const int key = std::clamp(checkedInt(note.at(0), "note key", -1000, 1000) + transpose, 0, 127);
    const double start = checkedNumber(note.at(1), "note start", 0, 1e6) * m.time;
    const double length = checkedNumber(note.at(2), "note length", 0, 1e6) * m.time;
    const int velocity =
        std::clamp(note.size() > 3 ? checkedInt(note.at(3), "note velocity", -1000, 1000) : 100, 1, 127);
    const auto on = framesOf(start, "a note's start"), off = framesOf(start + length, "a note");
    events.push_back({static_cast<std::int64_t>(on), MidiEvent::NOTE_ON, channel, key, velocity});
    events.push_back({static_cast<std::int64_t>(off), MidiEvent::NOTE_OFF, channel, key, 0});
    end = std::max(end, start + length);
  }
  seconds = end + num(layer, "tail", 1.2);
  const auto frames = framesOf(seconds, "a layer of notes");
  if (!fluid) throw std::runtime_error("its notes need the SoundFont");
  const Audio stereo = fluid->render(std::move(events), frames);
  std::vector<double> out(frames);
  for (std::size_t i = 0; i < frames; ++i) out[i] = 0.5 * (stereo.samples[2 * i] + stereo.samples[2 * i + 1]);
  return out;
}

void applyFilters(const json& layer, const Mods& m, std::vector<double>& x, double seconds) {
  const double scale = m.pitch * m.bright;
  if (const auto fs = layer.find("filters"); fs != layer.end()) {
    for (const auto& f : *fs) {
      Biquad biquad(f.value("type", "lowpass"), num(f, "q", 0.707));
      const Contour cut(f, "freq", 1000, scale);
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (i % 16 == 0) biquad.tune(cut.at(static_cast<double>(i) / RATE / seconds));
        x[i] = biquad.run(x[i]);
      }
    }
  }
  if (const auto fs = layer.find("formants"); fs != layer.end()) {
    // Parallel resonances shape a buzz into a voice; they move less than the pitch does.
    std::vector<double> sum(x.size(), 0.0);
    for (const auto& f : *fs) {
      Biquad biquad("bandpass", checkedNumber(f.at(1), "formant q", -1e6, 1e6));
      biquad.tune(checkedNumber(f.at(0), "formant", -1e6, 1e6) * std::sqrt(m.pitch) * m.bright);
      const double gain = f.size() > 2 ? checkedNumber(f.at(2), "formant gain", -1e6, 1e6) : 1.0;
      for (std::size_t i = 0; i < x.size(); ++i) sum[i] += gain * biquad.run(x[i]);
    }
    x.swap(sum);
  }
}

double envelope(const json& layer, const Mods& m, double t, double seconds) {
  const double attack = num(layer, "attack", 0.003) * m.time;
  const double hold = num(layer, "hold", 0) * m.time;
  const double decay = num(layer, "decay", 0) * m.time;
  const double release = std::min(num(layer, "release", 0.01) * m.time, seconds);
  double e = attack > 0 && t < attack ? t / attack : 1.0;
  if (decay > 0 && t > attack + hold) e *= std::exp(-(t - attack - hold) / decay);
  if (t > seconds - release) e *= std::max(0.0, (seconds - t) / release);
  if (const auto tr = layer.find("tremolo"); tr != layer.end())
    e *= 1 - checkedNumber(tr->at(1), "tremolo", -1e6, 1e6) *
                 (0.5 + 0.5 * std::sin(2 * PI * checkedNumber(tr->at(0), "tremolo", -1e6, 1e6) * t));
  return e;
}

// One pass of a layer, starting at its own time zero.
std::vector<double> renderOnce(const json& layer, const Mods& m, Rng& rng, FluidRender* fluid) {
  const std::string type = layer.value("type", "osc");
  double seconds = num(layer, "length", 0.3) * m.time;
  std::vector<double> x;
  if (type == "notes") {
    x = sourceNotes(layer, m, fluid, seconds);
  } else {
    const auto n = framesOf(seconds, "a layer");
    if (type == "osc")
      x = sourceOsc(layer, m, n, seconds);
    else if (type == "noise")
      x = sourceNoise(layer, m, rng, n);
    else if (type == "pluck")
      x = sourcePluck(layer, m, rng, n);
    else if (type == "partials")
      x = sourcePartials(layer, m, n, seconds);
    else
      throw std::runtime_error("unknown layer type \"" + type + "\"");
  }
  applyFilters(layer, m, x, seconds);
  const double drive = num(layer, "drive", 0);
  const double gain = num(layer, "gain", 1);
  for (std::size_t i = 0; i < x.size(); ++i) {
    double v = x[i];
    if (drive > 0) v = std::tanh(drive * v) / std::tanh(drive);
    x[i] = gain * v * (type == "notes" ? 1.0 : envelope(layer, m, static_cast<double>(i) / RATE, seconds));
  }
  return x;
}

void mixInto(std::vector<double>& mix, const std::vector<double>& x, double at) {
  const auto offset = framesOf(std::max(0.0, at), "a layer's start");
  if (offset + x.size() > framesOf(MOST_SOUND_SECONDS, "a sound"))
    throw std::runtime_error("its layers end after " + json(MOST_SOUND_SECONDS).dump() + " s");
  if (mix.size() < offset + x.size()) mix.resize(offset + x.size(), 0.0);
  for (std::size_t i = 0; i < x.size(); ++i) mix[offset + i] += x[i];
}

// The most frames a sound's layers may render together, repeats counted
// (three times the busiest recipe): a sound whose layers ask for more is
// refused before its step would take minutes.
constexpr std::size_t MOST_RENDERED_FRAMES = std::size_t{60} * RATE;

void renderLayer(const json& layer, const Mods& base, std::uint64_t seed, FluidRender* fluid,
                 std::vector<double>& mix, std::size_t& rendered) {
  const json repeat = layer.value("repeat", json::object());
  const int count = checkedInt(repeat, "count", 1, 0, 64);
  const double every = num(repeat, "every", 0.1) * base.time;
  const double at = num(layer, "at", 0) * base.time;
  Rng jitter(seed ^ 0x5bd1e995ULL);
  for (int k = 0; k < count; ++k) {
    Mods m = base;
    m.pitch *= std::pow(num(repeat, "pitchStep", 1.0), k);
    Rng rng(seed + static_cast<std::uint64_t>(k) * 7919);
    std::vector<double> x = renderOnce(layer, m, rng, fluid);
    rendered += x.size();
    if (rendered > MOST_RENDERED_FRAMES)
      throw std::runtime_error("its layers render more than 60 s of sound");
    const double g = std::pow(num(repeat, "gainStep", 1.0), k);
    for (double& v : x) v *= g;
    const double wobble = num(repeat, "jitter", 0) * every * jitter.signedUnit();
    mixInto(mix, x, at + k * every + (k > 0 ? wobble : 0));
  }
}

void echo(const json& e, const Mods& m, std::vector<double>& x) {
  const auto delay = framesOf(num(e, "delay", 0.08) * m.time, "an echo's delay");
  const double feedback = num(e, "feedback", 0.3), mix = num(e, "mix", 0.3);
  if (delay == 0) return;
  x.resize(x.size() + framesOf(num(e, "tail", 0.4), "an echo's tail"), 0.0);
  std::vector<double> line(delay, 0.0);
  double damped = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double delayed = line[i % delay];
    damped = 0.6 * damped + 0.4 * delayed;  // a darker room
    line[i % delay] = x[i] + feedback * damped;
    x[i] += mix * damped;
  }
}

// The whole sound's filters: a steep high-pass ("highpass": its corner in
// Hz, fourth order) takes out a sub that small speakers drop and that only
// muddies a stack of hits, and a high shelf ("shelf": [corner Hz, gain dB])
// tames a bright top.
void shapeWhole(const json& highpass, const json& shelf, std::vector<double>& x) {
  if (!highpass.is_null()) {
    const double hz = checkedNumber(highpass, "highpass", 20, 2000);
    for (const double q : {0.5412, 1.3066}) {  // two stages of a Butterworth
      Biquad cut("highpass", q);
      cut.tune(hz);
      for (double& v : x) v = cut.run(v);
    }
  }
  if (!shelf.is_null()) {
    Biquad top("highshelf", 0.7071, checkedNumber(shelf.at(1), "shelf gain", -24, 24));
    top.tune(checkedNumber(shelf.at(0), "shelf", 20, 20000));
    for (double& v : x) v = top.run(v);
  }
}

// The encoder lifts the peaks of sharp attacks by up to half a decibel: the
// events' peaks are held under -2 dBFS, so that none reaches -1 dBFS decoded.
constexpr double EVENT_CEILING = 0.79;

// A 20 Hz high-pass (second order): nothing audible goes, the offsets do.
void removeOffset(std::vector<double>& x) {
  Biquad cut("highpass", 0.707);
  cut.tune(20);
  for (double& v : x) v = cut.run(v);
}

// Drops the silence before the sound starts (under -60 dB of its peak), so
// that a sound is heard when its event happens.
void trimHead(Audio& audio) {
  const double threshold = 0.001 * peak(audio);
  std::size_t first = 0;
  while (first < audio.frames() && std::fabs(audio.samples[first]) <= threshold) ++first;
  first -= std::min<std::size_t>(first, RATE / 1000);  // a millisecond of lead for the fade-in
  audio.samples.erase(audio.samples.begin(), audio.samples.begin() + static_cast<std::ptrdiff_t>(first));
}

// Drops the tail under -50 dB of the peak (an echo's last repeats, a layer
// longer than the sound), keeping 20 ms of it.
void trimQuietTail(Audio& audio) {
  const double threshold = 0.003 * peak(audio);
  std::size_t last = audio.frames();
  while (last > 0 && std::fabs(audio.samples[last - 1]) <= threshold) --last;
  audio.samples.resize(std::max<std::size_t>(1, std::min(audio.frames(), last + RATE / 50)));
}

// A sound whose layers stop while it still sounds is closed by a fade long
// enough to be heard as a decay rather than a cut.
void fadeOutIfSounding(Audio& audio) {
  const std::size_t frames = audio.frames(), window = RATE / 50;
  if (frames < 4 * window) return;
  double loudest = 0, end = 0;
  for (std::size_t i = 0; i < frames; ++i)
    loudest = std::max(loudest, std::fabs(static_cast<double>(audio.samples[i])));
  for (std::size_t i = frames - window; i < frames; ++i)
    end = std::max(end, std::fabs(static_cast<double>(audio.samples[i])));
  if (end < 0.01 * loudest) return;  // already 40 dB down
  const std::size_t n = std::min(frames / 3, static_cast<std::size_t>(0.12 * RATE));
  for (std::size_t i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(n);
    audio.samples[frames - n + i] =
        static_cast<float>(audio.samples[frames - n + i] * (0.5 + 0.5 * std::cos(PI * u)));
  }
}

// A layer as written, or one of the recipes' shared layers ("use": its name)
// with the keys written beside "use" in place of the shared layer's.
json resolveLayer(const json& recipes, const json& layer) {
  const auto use = layer.find("use");
  if (use == layer.end()) return layer;
  const std::string name = use->get<std::string>();
  const json shared = recipes.value("layers", json::object());
  if (!shared.contains(name)) throw std::runtime_error("no shared layer \"" + name + "\"");
  json out = shared.at(name);
  if (out.contains("use")) throw std::runtime_error("the shared layer \"" + name + "\" uses another");
  for (const auto& [key, value] : layer.items())
    if (key != "use") out[key] = value;
  return out;
}

const json& familyOf(const json& recipes, const std::string& name, const json& sound) {
  const std::string family = sound.at("family").get<std::string>();
  const auto& families = recipes.at("families");
  if (!families.contains(family))
    throw std::runtime_error("sound " + name + ": no family \"" + family + "\"");
  return families.at(family);
}

const json& soundOf(const json& recipes, const std::string& name) {
  const auto& sounds = recipes.at("sounds");
  if (!sounds.contains(name)) throw std::runtime_error("sound " + name + " has no recipe");
  return sounds.at(name);
}

}  // namespace

std::uint64_t textHash(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

bool soundLoops(const json& recipes, const std::string& name) {
  const json& sound = soundOf(recipes, name);
  const json& loop =
      sound.contains("loop") ? sound.at("loop") : familyOf(recipes, name, sound).value("loop", json());
  return !loop.is_null();
}

Audio renderSound(const json& recipes, const std::string& name, FluidRender* fluid, const LevelGoal& goal) {
  try {
    const json& sound = soundOf(recipes, name);
    const json& family = familyOf(recipes, name, sound);
    Mods m;
    m.seed = textHash(name) + static_cast<std::uint64_t>(checkedInt(sound, "take", 0, 0, 1000000)) * 104729;
    Rng vary(m.seed);
    const json spread = family.value("vary", json::object());
    // Each is a factor: above 0, and no more than a thousandfold either way.
    const auto factor = [&](const char* key) {
      const double base = checkedNumber(sound, key, 1.0, 1e-3, 1e3);
      return base * std::pow(1 + checkedNumber(spread, key, 0, 0, 1), vary.signedUnit());
    };
    m.pitch = factor("pitch");
    m.time = factor("time");
    m.bright = factor("bright");

    std::vector<double> mix;
    std::uint64_t layerSeed = m.seed;
    const json& layers = sound.contains("layers") ? sound.at("layers") : family.at("layers");
    std::size_t rendered = 0;
    for (const auto& layer : layers)
      renderLayer(resolveLayer(recipes, layer), m, ++layerSeed * 31, fluid, mix, rendered);
    for (const auto& layer : sound.value("extra", json::array()))
      renderLayer(resolveLayer(recipes, layer), m, ++layerSeed * 31, fluid, mix, rendered);
    if (sound.contains("echo") || family.contains("echo"))
      echo(sound.contains("echo") ? sound.at("echo") : family.at("echo"), m, mix);
    shapeWhole(sound.contains("highpass") ? sound.at("highpass") : family.value("highpass", json()),
               sound.contains("shelf") ? sound.at("shelf") : family.value("shelf", json()), mix);

    // Sub-bass drift and offsets carry no sound but take headroom and move the speaker.
    removeOffset(mix);
    Audio audio;
    audio.samples.assign(mix.begin(), mix.end());
    const json loop = sound.contains("loop") ? sound.at("loop") : family.value("loop", json());
    if (!loop.is_null()) {
      const auto frames = framesOf(checkedNumber(loop, "loop", 0, 1e6) * m.time, "its loop");
      if (audio.frames() <= frames) throw std::runtime_error("its layers are shorter than its loop");
      foldLoop(audio, frames);
      // What is left of the offset over one turn of the loop is its mean: taken out whole, the seam stays.
      double mean = 0;
      for (float v : audio.samples) mean += v;
      mean /= static_cast<double>(audio.samples.size());
      for (float& v : audio.samples) v = static_cast<float>(v - mean);
      rotateLoopToQuietPoint(audio, 0, frames / 4);
    } else {
      trimHead(audio);
      trimQuietTail(audio);
      fadeOutIfSounding(audio);
    }
    limit(audio, EVENT_CEILING);
    levelTo(audio, goal.lufs, goal.momentary, EVENT_CEILING);
    // Hard, driven attacks peak between the samples too, and the encoder follows those peaks.
    if (const double over = truePeak(audio); over > EVENT_CEILING) applyGain(audio, EVENT_CEILING / over);
    fadeEnds(audio, loop.is_null() ? 0.004 : 0.003);
    return audio;
  } catch (const json::exception& error) {
    throw std::runtime_error("sound " + name + ": " + error.what());
  } catch (const std::runtime_error& error) {
    const std::string what = error.what();
    if (what.rfind("sound ", 0) == 0) throw;
    throw std::runtime_error("sound " + name + ": " + what);
  }
}

}  // namespace sndgen
