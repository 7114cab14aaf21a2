// Writes the game's placeholder sounds: one short Ogg Vorbis file for every
// entry of the sound table and a few seconds of looping music for every
// track, each under "snd/" in the output folder, and the asset records of
// those files in "manifest.snd.json".
//
//   veltmark_sndgen <SoundTable.json> <output folder>
//
// Every sound is derived from its id alone, so the files come out the same on
// every build, and neighbouring ids sound different enough to be told apart.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// A small deterministic generator, seeded per sound.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint64_t next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double signedUnit() { return unit() * 2.0 - 1.0; }

 private:
  std::uint64_t m_state;
};

// How one event sound is made: a tone gliding from startHz to endHz with some
// vibrato, mixed with low-passed noise, under an attack-decay envelope.
struct Voice {
  double seconds = 0.3;
  double startHz = 440;
  double endHz = 440;
  double vibratoHz = 0;
  double vibratoDepth = 0;
  double noise = 0;          // 0: pure tone, 1: pure noise
  double noiseCutoff = 0.2;  // one-pole low-pass coefficient
  double attack = 0.01;
  double harmonics = 0.3;  // weight of the second and third partials
  int pulses = 1;          // repeated hits within the sound
};

Voice voiceFor(int id) {
  Noise random(static_cast<std::uint64_t>(id));
  Voice v;
  const int group = id / 100;
  const int index = id % 100;
  // A distinct pitch per id: the group sets the register, the index steps
  // through a pentatonic scale so close ids never share a note.
  static const int SCALE[] = {0, 2, 4, 7, 9};
  const int semitone = SCALE[index % 5] + 12 * ((index / 5) % 3);
  const double base = 110.0 * std::pow(2.0, (group % 7) / 3.0) * std::pow(2.0, semitone / 12.0);
  v.startHz = base;
  v.endHz = base;
  v.seconds = 0.2 + 0.4 * random.unit();
  v.harmonics = 0.1 + 0.5 * random.unit();
  switch (group) {
    case 1:  // interface: bright chime
    case 2:  // mission results
      v.startHz = base * 2;
      v.endHz = base * (index % 2 ? 3 : 2);
      v.seconds = group == 2 ? 0.8 : 0.25;
      v.harmonics = 0.2;
      v.pulses = group == 2 ? 1 + index % 3 : 1;
      break;
    case 3:  // attack horn
      v.seconds = 1.0;
      v.vibratoHz = 5;
      v.vibratoDepth = 0.02;
      v.harmonics = 0.8;
      break;
    case 4:  // windows: rising swoosh
      v.endHz = base * 1.5;
      v.noise = 0.4;
      v.seconds = 0.35;
      break;
    case 5:  // building: thump and rumble
      v.startHz = base / 2;
      v.endHz = base / 4;
      v.noise = 0.5;
      v.pulses = 2 + index % 3;
      break;
    case 6:  // shots and hits: short bursts
    case 7:
    case 8:
      v.startHz = base * 2;
      v.endHz = base / 2;
      v.noise = 0.5 + 0.4 * random.unit();
      v.noiseCutoff = 0.05 + 0.5 * random.unit();
      v.seconds = 0.15 + 0.3 * random.unit();
      v.attack = 0.002;
      break;
    case 10:  // damage: short grunt
      v.endHz = base * 0.8;
      v.noise = 0.3;
      v.seconds = 0.25;
      break;
    case 11:  // death: falling
      v.endHz = base / 3;
      v.noise = 0.2;
      v.seconds = 0.6;
      break;
    case 13:  // escape: rising
      v.endHz = base * 2;
      v.seconds = 0.5;
      break;
    case 14:  // fear: trembling
      v.vibratoHz = 9;
      v.vibratoDepth = 0.06;
      v.seconds = 0.5;
      break;
    case 15:  // status effects: chirps
      v.startHz = base * 2;
      v.endHz = (index % 2) ? base * 3 : base;
      v.pulses = 1 + index % 3;
      break;
    default:  // abilities, items, mines: glides
      v.endHz = base * (0.5 + 1.5 * random.unit());
      v.noise = 0.3 * random.unit();
      v.pulses = 1 + index % 2;
      break;
  }
  return v;
}

std::vector<float> renderVoice(const Voice& v, std::uint64_t seed) {
  Noise random(seed ^ 0xA5A5A5A5ULL);
  const auto count = static_cast<std::size_t>(v.seconds * SAMPLE_RATE);
  std::vector<float> samples(count);
  double phase = 0;
  double lowPassed = 0;
  const double pulseLength = v.seconds / v.pulses;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double progress = t / v.seconds;
    const double pulseT = std::fmod(t, pulseLength);
    const double envelope = std::min(1.0, pulseT / v.attack) * std::exp(-4.0 * pulseT / pulseLength) *
                            std::min(1.0, (v.seconds - t) * 50.0);  // no click at the end
    const double hz = v.startHz * std::pow(v.endHz / v.startHz, progress) *
                      (1.0 + v.vibratoDepth * std::sin(2 * PI * v.vibratoHz * t));
    phase += 2 * PI * hz / SAMPLE_RATE;
    const double tone =
        (std::sin(phase) + v.harmonics * (0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase))) /
        (1.0 + 0.8 * v.harmonics);
    lowPassed += v.noiseCutoff * (random.signedUnit() - lowPassed);
    const double mixed = (1.0 - v.noise) * tone + v.noise * lowPassed * 2.5;
    samples[i] = static_cast<float>(0.7 * envelope * mixed);
  }
  return samples;
}

// A loop of a few seconds: a chord progression plucked as arpeggios over a
// bass line, in a key and tempo of its own per track.
std::vector<float> renderMusic(int track) {
  static const int ROOTS[][4] = {{0, 5, 3, 7}, {0, 7, 9, 5}, {0, 3, 8, 7}, {0, 8, 3, 10}, {0, 5, 10, 7}};
  const int* roots = ROOTS[track % 5];
  const double beat = 0.18 + 0.03 * track;
  const double keyHz = 110.0 * std::pow(2.0, (track * 2) / 12.0);
  const bool minor = track != 1;
  const int chordSteps = 8;
  const auto count = static_cast<std::size_t>(beat * chordSteps * 4 * SAMPLE_RATE);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const int step = static_cast<int>(t / beat);
    const double inStep = t - step * beat;
    const int chord = (step / chordSteps) % 4;
    const int third = minor ? 3 : 4;
    const int notes[] = {0, third, 7, 12, 7, third, 0, 12};
    const double noteHz = keyHz * 2 * std::pow(2.0, (roots[chord] + notes[step % 8]) / 12.0);
    const double bassHz = keyHz / 2 * std::pow(2.0, roots[chord] / 12.0);
    const double pluck = std::exp(-6.0 * inStep / beat) * std::min(1.0, inStep * 400);
    const double bassT = t - (step / 2) * 2 * beat;
    const double bass = std::exp(-2.0 * bassT / (2 * beat)) * std::min(1.0, bassT * 200);
    double value = 0.35 * pluck * std::sin(2 * PI * noteHz * t) + 0.3 * bass * std::sin(2 * PI * bassHz * t);
    value += 0.08 * std::sin(2 * PI * keyHz * std::pow(2.0, roots[chord] / 12.0) * t);  // pad
    const double edge = std::min({1.0, t * 100, (static_cast<double>(count) / SAMPLE_RATE - t) * 100});
    samples[i] = static_cast<float>(value * edge);
  }
  return samples;
}

void writeOgg(const std::filesystem::path& file, const std::vector<float>& samples, int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, SAMPLE_RATE, 0.3f) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused its settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "veltmark_sndgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  ogg_page page;
  auto writePage = [&]() {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  const std::size_t chunk = 1024;
  bool ended = false;
  std::size_t offset = 0;
  while (!ended) {
    const std::size_t n = std::min(chunk, samples.size() - offset);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      offset += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

int run(const std::filesystem::path& tablePath, const std::filesystem::path& outDir) {
  std::ifstream in(tablePath);
  if (!in) throw std::runtime_error("cannot read " + tablePath.string());
  const nlohmann::json table = nlohmann::json::parse(in);
  std::filesystem::create_directories(outDir / "snd");

  nlohmann::json manifest = nlohmann::json::array();
  std::set<std::string> written;
  for (const auto& entry : table.at("sounds")) {
    const int id = entry.at("id").get<int>();
    const std::string name = entry.at("name").get<std::string>();
    if (!written.insert(name).second) continue;  // two ids may share a file
    const std::string path = "snd/" + name + ".ogg";
    writeOgg(outDir / path, renderVoice(voiceFor(id), static_cast<std::uint64_t>(id)), id);
    manifest.push_back({{"id", path}, {"path", path}, {"type", "SOUND"}});
  }
  for (const auto& entry : table.at("music")) {
    const int id = entry.at("id").get<int>();
    const std::string path = "snd/" + entry.at("name").get<std::string>() + ".ogg";
    writeOgg(outDir / path, renderMusic(id), 100000 + id);
    manifest.push_back({{"id", path}, {"path", path}, {"type", "MUSIC"}});
  }
  std::ofstream(outDir / "manifest.snd.json") << manifest.dump(1) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: veltmark_sndgen <SoundTable.json> <output folder>\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "veltmark_sndgen: " << error.what() << '\n';
    return 1;
  }
}
