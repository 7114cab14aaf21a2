/*
 * Decodes the generated Ogg files for the tests and measures what they hold: levels, loop seams,
 * spectra, pitch and cepstra. Samples are interleaved, and positions and counts are in frames
 * unless a name says otherwise. The seam is measured on a copy of the file read round, over prefix
 * sums of its K-weighted energy. The spectral measures and the spectrogram picture share one path,
 * a windowed block through spectrum() and fft(). The fft factors and the mel weights are static
 * tables built at first use; otherwise no state outlives a call.
 */
#include "SoundFile.h"

#include <png.h>
#include <vorbis/vorbisfile.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <vector>

#include "Loudness.h"
#include "platform/RepeatedValue.h"

namespace sndgen::test {

// A file that cannot be opened reads as empty input, so the parser throws instead of returning an
// empty value.
nlohmann::json readSoundData(const std::string& name) {
  std::ifstream in(SOUND_DATA / name);
  return nlohmann::json::parse(in);
}

// Gives nullopt for a file that does not open, has another rate than RATE, has more than two
// channels, or fails part way through. Once the file is open, each way out passes through
// ov_clear, which also closes it.
std::optional<Audio> decodeOgg(const std::filesystem::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (!info || info->rate != RATE || info->channels < 1 || info->channels > 2) {
    ov_clear(&vorbis);
    return std::nullopt;
  }
  Audio audio;
  audio.channels = info->channels;
  // The total may come back negative as an error code. It only sizes the reservation, so the
  // decoding does not depend on it.
  if (const ogg_int64_t total = ov_pcm_total(&vorbis, -1); total > 0)
    audio.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(audio.channels));
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&vorbis, &pcm, 4096, &section);
    // Vorbisfile reports a gap in the data as a negative count too, so a damaged file gives
    // nullopt and not a shorter sound.
    if (frames < 0) {
      ov_clear(&vorbis);
      return std::nullopt;
    }
    if (frames == 0) break;
    // Written through a pointer, not pushed sample by sample, after room made
    // from a range of this file's own (platform/RepeatedValue.h): the vector's
    // own functions may be the unoptimised copies of a debug build's other
    // files, and minutes of music pass through here.
    const std::size_t at = audio.samples.size();
    platform::appendRepeated(
        audio.samples, static_cast<std::size_t>(frames) * static_cast<std::size_t>(audio.channels), 0.0f);
    // Taken after the append, which may have moved the buffer; the index `at` stays valid across
    // that move.
    float* out = audio.samples.data() + at;
    // The decoder hands out one array per channel, and Audio wants the channels interleaved.
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < audio.channels; ++c) *out++ = pcm[c][i];
  }
  ov_clear(&vorbis);
  return audio;
}

std::optional<Audio> decodeGenerated(const std::string& name) {
  return decodeOgg(SOUND_FILES / (name + ".ogg"));
}

// Averages over the samples of all channels together, so a steady 0.5 in each gives -6 dB. A range
// that runs past the end is cut there; an empty or silent one gives -120.
double rmsDb(const Audio& audio, std::size_t from, std::size_t count) {
  const auto channels = static_cast<std::size_t>(audio.channels);
  double energy = 0;
  std::size_t n = 0;
  for (std::size_t i = from * channels; i < std::min(audio.samples.size(), (from + count) * channels);
       ++i, ++n)
    energy += static_cast<double>(audio.samples[i]) * audio.samples[i];
  return n == 0 || energy <= 0 ? -120.0 : 10 * std::log10(energy / static_cast<double>(n));
}

namespace {

// The file read round, with `lead` frames of its end before its start and of
// its start after its end.
Audio readRound(const Audio& audio, std::size_t lead) {
  // Needs at least one frame, since positions are taken modulo the length. With 10 frames and a
  // lead of 3, the ring starts at frame 7 and reaches frame 0 at index 3; a lead of 23 also starts
  // at frame 7, after going round twice more.
  const std::size_t frames = audio.frames(), chs = static_cast<std::size_t>(audio.channels);
  Audio ring;
  ring.channels = audio.channels;
  // Sized as in decodeOgg, from a range of this file's own.
  ring.samples = platform::repeatedVector((frames + 2 * lead) * chs, 0.0f);
  float* out = ring.samples.data();
  for (std::size_t i = 0; i < frames + 2 * lead; ++i)
    for (std::size_t c = 0; c < chs; ++c)
      *out++ = audio.samples[((i + frames - lead % frames) % frames) * chs + c];
  return ring;
}

// Levels around the bar lines of a looped track. The constructor sums the K-weighted energy of the
// ring once, so that the mean of a window costs two lookups however many windows dipDb asks for.
// The lead of two bars and a second leaves room for the bar before the seam and the bar after the
// last line.
class BarLines {
 public:
  BarLines(const Audio& audio, double tempo, double beatsPerBar)
      : m_frames(audio.frames()),
        m_beat(60.0 / tempo * RATE),
        m_bar(m_beat * beatsPerBar),
        m_lead(static_cast<std::size_t>(2 * m_bar) + RATE) {
    const std::vector<double> energy = kWeightedEnergy(readRound(audio, m_lead));
    // m_prefix[i] is the energy of the i frames before i, hence one entry more than there are
    // frames.
    m_prefix = platform::repeatedVector(energy.size() + 1, 0.0);
    for (std::size_t i = 0; i < energy.size(); ++i) m_prefix[i + 1] = m_prefix[i] + energy[i];
  }

  // Bar line 0 is the seam.
  std::size_t bars() const {
    // Rounded, so that a file a few milliseconds off still counts right: at 2 s a bar, 8.01 s is 4
    // bars.
    return static_cast<std::size_t>(std::lround(static_cast<double>(m_frames) / m_bar));
  }

  // How far the level falls near a bar line below what is usual there: the median over the bar
  // before and the bar after, less the lowest window within half a beat of the line. At 120 beats
  // a minute in four, that is a median over 4 s and a search from 0.25 s before to 0.25 s after.
  double dipDb(std::size_t barLine) const {
    const double at = static_cast<double>(barLine) * m_bar;
    std::vector<double> around;
    for (double f = at - m_bar; f < at + m_bar; f += HOP) around.push_back(levelDb(f));
    std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2),
                     around.end());
    // Starting from the median keeps the result from going below 0 where no window is quieter.
    double lowest = around[around.size() / 2];
    for (double f = at - m_beat / 2; f <= at + m_beat / 2; f += HOP) lowest = std::min(lowest, levelDb(f));
    return around[around.size() / 2] - lowest;
  }

 private:
  // Windows of 50 ms every 10 ms, so neighbours overlap and a short dip cannot fall between two of
  // them.
  static constexpr double HOP = RATE / 100.0;
  static constexpr std::size_t WINDOW = RATE / 20;
  // The window centred at frame `centre` of the pass (negative: before the seam).
  double levelDb(double centre) const {
    // The shift by m_lead turns a position in the pass into one in the ring. The centre must lie
    // at least half a window after the ring's start, or the unsigned index wraps.
    const auto from =
        static_cast<std::size_t>(std::lround(centre + static_cast<double>(m_lead))) - WINDOW / 2;
    // The floor makes digital silence -120 dB instead of minus infinity.
    return 10 * std::log10(std::max(1e-12, (m_prefix[from + WINDOW] - m_prefix[from]) / WINDOW));
  }
  // The declaration order matters: m_bar is computed from m_beat, and m_lead from m_bar.
  std::size_t m_frames;
  double m_beat, m_bar;
  std::size_t m_lead;
  std::vector<double> m_prefix;
};

}  // namespace

LoopSeam measureLoopSeam(const Audio& audio, double tempo, double beatsPerBar) {
  LoopSeam seam;
  const BarLines lines(audio, tempo, beatsPerBar);
  seam.bars = lines.bars();
  if (seam.bars < 2) return seam;
  seam.dipDb = lines.dipDb(0);
  for (std::size_t b = 1; b < seam.bars; ++b)
    if (const double d = lines.dipDb(b); d > seam.deepestInsideDb)
      seam.deepestInsideDb = d, seam.deepestBar = b;
  // The ring begins 3.1 s before the seam. Its first 0.1 s is left out as run-in, so the spans
  // measured are 0.1 to 3.1 s and 3.1 to 6.1 s, with the seam between them.
  const std::size_t span = 3 * RATE, settle = RATE / 10;
  const Audio ring = readRound(audio, span + settle);
  seam.beforeLufs = integratedLoudness(ring, settle, span);
  seam.afterLufs = integratedLoudness(ring, settle + span, span);
  return seam;
}

namespace {

// Must stay a power of two for fft(); one bin is RATE / FFT Hz wide.
constexpr std::size_t FFT = 1024;

// Radix-2 transform in place. The size must be a power of two no larger than FFT, because the
// factors are picked out of one table made for that size.
void fft(std::vector<std::complex<double>>& a) {
  static const std::vector<std::complex<double>> TWIDDLES = [] {
    std::vector<std::complex<double>> w(FFT / 2);
    for (std::size_t k = 0; k < FFT / 2; ++k) w[k] = std::polar(1.0, -2 * PI * static_cast<double>(k) / FFT);
    return w;
  }();
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order, j being i with its bits mirrored: among 8 values, 1
  // (001) changes places with 4 (100). The test i < j swaps each pair once; without it a second
  // swap would undo the first.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    // A block of 8 needs every 128th factor of the table of 1024.
    const std::size_t stride = FFT / len;
    for (std::size_t i = 0; i < n; i += len)
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * TWIDDLES[k * stride];
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
  }
}

// Magnitudes (FFT / 2 bins) of the Hann-windowed mono mix starting at frame.
std::vector<double> spectrum(const Audio& audio, std::size_t frame) {
  std::vector<std::complex<double>> a(FFT);
  const auto channels = static_cast<std::size_t>(audio.channels);
  for (std::size_t i = 0; i < FFT; ++i) {
    double v = 0;
    // Frames past the end count as silence, so a sound shorter than the window can still be
    // measured.
    if (frame + i < audio.frames())
      for (std::size_t c = 0; c < channels; ++c) v += audio.samples[(frame + i) * channels + c];
    const double hann = 0.5 - 0.5 * std::cos(2 * PI * static_cast<double>(i) / FFT);
    a[i] = v / static_cast<double>(channels) * hann;
  }
  fft(a);
  std::vector<double> out(FFT / 2);
  // A sine of amplitude 1 on a bin's centre gives FFT / 2, halved again by the Hann window's mean
  // of 0.5; the factor 4 / FFT brings it back to 1.
  for (std::size_t k = 0; k < FFT / 2; ++k) out[k] = std::abs(a[k]) * 4.0 / FFT;
  return out;
}

// Black through purple and red to yellow and white, as level rises.
void colour(double level, png_byte* rgb) {
  static const double STOPS[][3] = {{0, 0, 0}, {60, 0, 110}, {200, 20, 60}, {255, 150, 0}, {255, 255, 200}};
  const double x = std::clamp(level, 0.0, 1.0) * 4;
  // Level 1 gives x = 4, which has no stop after it, so it takes the last pair with f = 1. Level
  // 0.375 gives x = 1.5, halfway from the second stop to the third: 130, 10, 85.
  const int i = std::min(3, static_cast<int>(x));
  const double f = x - i;
  for (int c = 0; c < 3; ++c)
    rgb[c] = static_cast<png_byte>(STOPS[i][c] + (STOPS[i + 1][c] - STOPS[i][c]) * f);
}

// Nothing here changes after setjmp, so libpng's error jump clobbers nothing.
bool savePng(const std::filesystem::path& file, const std::vector<png_byte>& image, const png_uint_32 width,
             const png_uint_32 height) {
  std::filesystem::create_directories(file.parent_path());
  FILE* const out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A libpng error in any call below returns to this setjmp with a nonzero value, so failed setup
  // and failed writing share one cleanup. The null checks come first because png_jmpbuf needs a
  // valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y)
    png_write_row(png, &image[static_cast<std::size_t>(y) * width * 3]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(out) == 0;
}

}  // namespace

// The mean frequency weighted by energy: equal energy at 1000 and 3000 Hz gives 2000. Bin 0, the
// constant offset, is left out, and silence gives 0.
double centroidHz(const Audio& audio) {
  double weighted = 0, total = 0;
  // The windows do not overlap, and a rest of half a window or less is dropped, except that the
  // first window is always taken.
  for (std::size_t frame = 0; frame + FFT / 2 < audio.frames() || frame == 0; frame += FFT) {
    const auto s = spectrum(audio, frame);
    for (std::size_t k = 1; k < s.size(); ++k) {
      const double e = s[k] * s[k];
      weighted += e * static_cast<double>(k) * RATE / FFT;
      total += e;
    }
    if (frame > 40 * FFT) break;  // the first two seconds are enough
  }
  return total > 0 ? weighted / total : 0;
}

// Describes a sound by its length, spectrum and envelope, after trimming the slices at either end
// that lie 40 dB or more under the loudest. Silence around a sound therefore changes none of the
// three.
SoundFeatures soundFeatures(const Audio& audio) {
  SoundFeatures f;
  constexpr std::size_t SLICE = RATE / 100;  // 10 ms
  const std::size_t slices = audio.frames() / SLICE;
  std::vector<double> level(slices);
  double loudest = -120;
  for (std::size_t i = 0; i < slices; ++i)
    loudest = std::max(loudest, level[i] = rmsDb(audio, i * SLICE, SLICE));
  std::size_t first = slices, last = 0;
  for (std::size_t i = 0; i < slices; ++i)
    if (level[i] > loudest - 40) first = std::min(first, i), last = i;
  if (first > last) first = last = 0;
  f.seconds = static_cast<double>(last - first + 1) * SLICE / RATE;
  constexpr int BANDS = 48, SLICES = 8;
  // The tiny start value keeps the total above zero, so silence gives an even spread and no
  // division by zero.
  std::vector<double> power(BANDS, 1e-12);
  const std::size_t from = first * SLICE, to = std::min(audio.frames(), (last + 1) * SLICE + FFT);
  for (std::size_t frame = from; frame < to && frame < from + 3 * RATE; frame += FFT / 2) {
    const auto s = spectrum(audio, frame);
    for (std::size_t k = 1; k < s.size(); ++k) {
      const double hz = static_cast<double>(k) * RATE / FFT;
      // 48 bands equally wide in log frequency from 50 to 16000 Hz, about two semitones each: 1000
      // Hz gives 24.9, so band 24. Bins outside that range are dropped.
      const int band = static_cast<int>(std::floor(BANDS * std::log(hz / 50.0) / std::log(16000.0 / 50.0)));
      if (band >= 0 && band < BANDS) power[static_cast<std::size_t>(band)] += s[k] * s[k];
    }
  }
  double total = 0;
  for (double p : power) total += p;
  double below = 0;
  // Stored as a running sum that ends at 1, which is the form featureDistance needs.
  for (double p : power) f.bands.push_back(below += p / total);
  const std::size_t span = last - first + 1;
  std::vector<double> slice(SLICES);
  double top = -120;
  for (int k = 0; k < SLICES; ++k) {
    const std::size_t a = first + span * static_cast<std::size_t>(k) / SLICES;
    // Each part covers at least one slice, so a very short sound repeats some: with 3 slices, the
    // first three parts all read slice 0.
    const std::size_t b = std::max(a + 1, first + span * static_cast<std::size_t>(k + 1) / SLICES);
    top = std::max(top, slice[static_cast<std::size_t>(k)] = rmsDb(audio, a * SLICE, (b - a) * SLICE));
  }
  // Relative to the loudest part, so that overall volume cancels out, and cut at -40 dB so that
  // near silence does not dominate a distance.
  for (double v : slice) f.envelope.push_back(std::max(-40.0, v - top));
  return f;
}

namespace {

// The mean square of the differences of two envelopes, 10 dB counting 1.
double envelopeSquare(const std::vector<double>& x, const std::vector<double>& y) {
  // Both envelopes must have the same length. One point of eight that is 20 dB off gives 400 / 100
  // / 8 = 0.5.
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += (x[i] - y[i]) * (x[i] - y[i]) / 100.0;
  return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

}  // namespace

double timeDistance(const SoundFeatures& a, const SoundFeatures& b) {
  // One sound twice as long as the other counts 1, as much as envelopes 10 dB apart throughout;
  // squaring drops the sign. Both lengths must be above zero, which soundFeatures ensures by
  // counting at least one slice.
  const double length = std::log2(a.seconds / b.seconds);
  return std::sqrt(envelopeSquare(a.envelope, b.envelope) + length * length);
}

double featureDistance(const SoundFeatures& a, const SoundFeatures& b) {
  // How far the spectrum's energy must move, in octaves (the earth mover's
  // distance over log frequency): a pitch a semitone off is close, another
  // instrument's register far.
  double moved = 0;
  // The bands are running sums, so their gaps add up to the distance moved in bands. All energy in
  // band 10 against all in band 12 differs by 1 in two entries, which the next line turns into 2 *
  // 8.32 / 48 = 0.35 octaves.
  for (std::size_t i = 0; i < a.bands.size(); ++i) moved += std::fabs(a.bands[i] - b.bands[i]);
  moved *= std::log2(16000.0 / 50.0) / static_cast<double>(a.bands.size());
  const double time = timeDistance(a, b);
  return std::sqrt(moved * moved + time * time);
}

// A second-order Butterworth high-pass, about 3 dB down at hz. The coefficients are already
// divided by a0, and b0 serves for the third input term too, as the two are equal; b0 + b1 + b0 is
// 0, so a constant offset dies away.
Audio highPassed(const Audio& audio, double hz) {
  const double w = 2 * PI * hz / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
  const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0,
               a2 = (1 - alpha) / a0;
  Audio out = audio;
  const auto channels = static_cast<std::size_t>(audio.channels);
  for (std::size_t ch = 0; ch < channels; ++ch) {
    // Each channel starts from rest with its own history, or one would leak into the next.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < audio.frames(); ++i) {
      const double x = audio.samples[i * channels + ch];
      const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      // The older values must be moved on before the newer ones overwrite them.
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      out.samples[i * channels + ch] = static_cast<float>(y);
    }
  }
  return out;
}

// Pitches in Hz of the frames that are loud and periodic enough. The others are left out, not
// marked, so an index into the result is no measure of time.
std::vector<double> pitchTrack(const Audio& audio, double lowestHz, double highestHz) {
  constexpr std::size_t FRAME = RATE * 3 / 100, HOP = RATE / 100;  // 30 ms every 10 ms
  const std::size_t frames = audio.frames();
  std::vector<double> level;
  for (std::size_t at = 0; at + FRAME <= frames; at += HOP) level.push_back(rmsDb(audio, at, FRAME));
  if (level.empty()) return {};
  const double loudest = *std::max_element(level.begin(), level.end());
  // A lag is a period in frames, so the highest pitch gives the shortest lag.
  const auto shortest = static_cast<std::size_t>(RATE / highestHz),
             longest = static_cast<std::size_t>(RATE / lowestHz);
  // The channels are summed without averaging; the scale cancels in the normalised correlation.
  auto sample = [&](std::size_t i) {
    double v = 0;
    for (int c = 0; c < audio.channels; ++c)
      v += audio.samples[i * static_cast<std::size_t>(audio.channels) + static_cast<std::size_t>(c)];
    return v;
  };
  std::vector<double> track;
  for (std::size_t k = 0; k < level.size(); ++k) {
    if (level[k] < loudest - 20) continue;
    const std::size_t at = k * HOP;
    // The comparison reads up to `longest` frames beyond the window, and later windows would reach
    // further still.
    if (at + FRAME + longest > frames) break;
    // The lag whose normalised autocorrelation is highest; a lag half as
    // long that correlates almost as well wins (no octave below).
    std::vector<double> r(longest + 1, 0.0);
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (std::size_t i = 0; i < FRAME; ++i) {
        const double x = sample(at + i), y = sample(at + i + lag);
        xy += x * y, xx += x * x, yy += y * y;
      }
      r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    std::size_t best = shortest;
    for (std::size_t lag = shortest; lag <= longest; ++lag)
      if (r[lag] > r[best]) best = lag;
    // A tone with a period of 100 frames also repeats after 200. If 200 wins with 0.99 and 100 has
    // 0.95, more than 0.9 * 0.99, the answer is 100.
    if (best / 2 >= shortest && r[best / 2] > 0.9 * r[best]) best /= 2;
    // A weaker best match counts as noise or as no clear pitch.
    if (r[best] > 0.5) track.push_back(RATE / static_cast<double>(best));
  }
  return track;
}

// The share of energy from loHz up to but not including hiHz, so adjoining bands never count a bin
// twice. `seconds` limits where windows start; the last may reach beyond it.
double energyShare(const Audio& audio, double loHz, double hiHz, double seconds) {
  double inside = 0, total = 0;
  const auto last = static_cast<std::size_t>(seconds * RATE);
  for (std::size_t frame = 0; frame < std::min(audio.frames(), last) || frame == 0; frame += FFT / 2) {
    const auto s = spectrum(audio, frame);
    for (std::size_t k = 1; k < s.size(); ++k) {
      const double hz = static_cast<double>(k) * RATE / FFT, e = s[k] * s[k];
      total += e;
      if (hz >= loHz && hz < hiHz) inside += e;
    }
  }
  return total > 0 ? inside / total : 0;
}

// The timbre as 12 mel cepstrum coefficients, averaged over windows from the first three seconds.
// Coefficient 0 is left out: a change of volume adds the same dB to every band, which the cosines
// of the others sum to zero, so loudness hardly matters.
std::vector<double> meanCepstrum(const Audio& audio) {
  constexpr int BANDS = 40, COEFFICIENTS = 12;
  const auto mel = [](double hz) { return 2595 * std::log10(1 + hz / 700); };
  const double low = mel(50), high = mel(16000);
  // The triangle of each band over the FFT bins, on the mel scale.
  static const std::vector<std::vector<double>> WEIGHTS = [&] {
    std::vector<std::vector<double>> w(BANDS, std::vector<double>(FFT / 2, 0.0));
    for (int b = 0; b < BANDS; ++b) {
      // The band edges are evenly spaced in mel, and each triangle peaks where the next one
      // begins.
      const double left = low + (high - low) * b / (BANDS + 1),
                   centre = low + (high - low) * (b + 1) / (BANDS + 1),
                   right = low + (high - low) * (b + 2) / (BANDS + 1);
      for (std::size_t k = 1; k < FFT / 2; ++k) {
        const double m = mel(static_cast<double>(k) * RATE / FFT);
        if (m > left && m < right)
          w[static_cast<std::size_t>(b)][k] =
              m <= centre ? (m - left) / (centre - left) : (right - m) / (right - centre);
      }
    }
    return w;
  }();
  std::vector<std::vector<double>> frames;
  std::vector<double> energy;
  for (std::size_t frame = 0; frame < std::min(audio.frames(), std::size_t{3} * RATE) || frame == 0;
       frame += FFT / 2) {
    const auto s = spectrum(audio, frame);
    std::vector<double> bands(BANDS);
    double e = 0;
    for (int b = 0; b < BANDS; ++b) {
      double sum = 0;
      for (std::size_t k = 1; k < s.size(); ++k) sum += WEIGHTS[static_cast<std::size_t>(b)][k] * s[k] * s[k];
      bands[static_cast<std::size_t>(b)] = 10 * std::log10(sum + 1e-12);
      e += sum;
    }
    frames.push_back(std::move(bands));
    energy.push_back(e);
  }
  const double loudest = *std::max_element(energy.begin(), energy.end());
  std::vector<double> mean(COEFFICIENTS, 0.0);
  int counted = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    // Windows more than 40 dB under the loudest are left out, so that pauses and tails do not blur
    // the mean.
    if (energy[f] < loudest * 1e-4) continue;
    for (int c = 1; c <= COEFFICIENTS; ++c) {
      double sum = 0;
      for (int b = 0; b < BANDS; ++b)
        sum += frames[f][static_cast<std::size_t>(b)] * std::cos(PI * c * (b + 0.5) / BANDS);
      mean[static_cast<std::size_t>(c - 1)] += sum * std::sqrt(2.0 / BANDS);
    }
    ++counted;
  }
  for (double& v : mean) v /= std::max(1, counted);
  return mean;
}

// Euclidean distance over the coefficients both have; extra ones in the longer list are ignored.
double cepstralDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

// Draws the sounds side by side on one time scale, each at least 8 pixels wide and followed by 2
// columns of the white the image is filled with. The height must be at least 2, as the frequency
// scale divides by height - 1.
bool writeSpectrogram(const std::filesystem::path& file, const std::vector<Audio>& sounds,
                      double pixelsPerSecond, int height) {
  std::vector<int> widths;
  int width = 0;
  for (const Audio& a : sounds) {
    widths.push_back(std::max(8, static_cast<int>(static_cast<double>(a.frames()) / RATE * pixelsPerSecond)));
    width += widths.back() + 2;
  }
  std::vector<png_byte> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
  int x0 = 0;
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    const Audio& a = sounds[s];
    for (int x = 0; x < widths[s]; ++x) {
      const auto frame = static_cast<std::size_t>(static_cast<double>(x) / pixelsPerSecond * RATE);
      // Centres the window on the pixel's time, except near the start, where it begins at frame 0.
      const auto mag = spectrum(a, frame >= FFT / 2 ? frame - FFT / 2 : 0);
      for (int y = 0; y < height; ++y) {
        // Logarithmic from 16000 Hz in the top row to 40 Hz in the bottom one; the middle row is
        // 40 * 20 = 800 Hz.
        const double hz = 40 * std::pow(16000.0 / 40, static_cast<double>(height - 1 - y) / (height - 1));
        const auto bin = std::min(mag.size() - 1, static_cast<std::size_t>(hz * FFT / RATE));
        const double db = 20 * std::log10(mag[bin] + 1e-9);
        // -100 dB and below is black and 0 dB the brightest; -50 dB gives 0.5, the red stop.
        colour((db + 100) / 100, &image[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x0 + x)) *
                                        3]);
      }
    }
    x0 += widths[s] + 2;
  }
  return savePng(file, image, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
}

}  // namespace sndgen::test
