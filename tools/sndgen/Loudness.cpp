#include "Loudness.h"

#include <algorithm>
#include <cmath>

#include "platform/RepeatedValue.h"

namespace sndgen {

namespace {

constexpr double METER_BLOCK_SECONDS = 0.4;
constexpr double SHORT_TERM_SECONDS = 3.0;
constexpr double ABSOLUTE_GATE = -70.0;
constexpr double RELATIVE_GATE = -10.0;

struct WeightingStage {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// The two stages of the K-weighting, derived from their analogue prototypes
// for our rate (the standard gives the coefficients at 48 kHz only).
WeightingStage headShelf() {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(PI * f0 / RATE), vh = std::pow(10.0, gainDb / 20.0),
               vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

WeightingStage lowCut() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(PI * f0 / RATE), a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The K-weighted energy of each frame, summed over the channels, after
// `lead` zeros. The vector is made from a range of this file's own
// (platform/RepeatedValue.h): `vector(n, 0.0)` filled at a debug build's pace.
std::vector<double> weightedEnergy(const Audio& audio, std::size_t lead) {
  const std::size_t frames = audio.frames();
  const auto channels = static_cast<std::size_t>(audio.channels);
  std::vector<double> energy = platform::repeatedVector(lead + frames, 0.0);
  double* const out = energy.data() + lead;
  for (std::size_t c = 0; c < channels; ++c) {
    WeightingStage shelf = headShelf(), cut = lowCut();
    for (std::size_t i = 0; i < frames; ++i) {
      const double y = cut.run(shelf.run(audio.samples[i * channels + c]));
      out[i] += y * y;
    }
  }
  return energy;
}

// prefix[i] = energy of frames [0, i); made in place of the energies, which
// leave room for prefix[0] (a minute of music is tens of megabytes a copy).
std::vector<double> prefixSums(const Audio& audio) {
  std::vector<double> energy = weightedEnergy(audio, 1);
  for (std::size_t i = 1; i < energy.size(); ++i) energy[i] += energy[i - 1];
  return energy;
}

// The loudest window of `width` frames, silence assumed around the sound.
double loudestWindow(const std::vector<double>& prefix, std::size_t width) {
  const auto n = static_cast<std::ptrdiff_t>(prefix.size() - 1), w = static_cast<std::ptrdiff_t>(width);
  const std::ptrdiff_t hop = RATE / 200;  // 5 ms
  double best = 0;
  for (std::ptrdiff_t start = -w + hop; start < n; start += hop) {
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, start));
    const auto to = static_cast<std::size_t>(std::min(n, start + w));
    best = std::max(best, (prefix[to] - prefix[from]) / static_cast<double>(width));
  }
  return best;
}

double gatedMean(const std::vector<double>& prefix, std::size_t from, std::size_t count) {
  const auto width = static_cast<std::size_t>(METER_BLOCK_SECONDS * RATE), hop = width / 4;
  std::vector<double> blocks;
  for (std::size_t start = from; start + width <= from + count; start += hop)
    blocks.push_back((prefix[start + width] - prefix[start]) / static_cast<double>(width));
  if (blocks.empty()) blocks.push_back((prefix[from + count] - prefix[from]) / static_cast<double>(width));
  auto meanAbove = [&](double gateLufs) {
    double sum = 0;
    std::size_t kept = 0;
    for (double e : blocks)
      if (lufsOfEnergy(e) > gateLufs) sum += e, ++kept;
    return kept ? sum / static_cast<double>(kept) : 0.0;
  };
  const double ungated = meanAbove(ABSOLUTE_GATE);
  if (ungated <= 0) return 0;
  return meanAbove(std::max(ABSOLUTE_GATE, lufsOfEnergy(ungated) + RELATIVE_GATE));
}

}  // namespace

double lufsOfEnergy(double energy) { return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : SILENT_LUFS; }

std::vector<double> kWeightedEnergy(const Audio& audio) { return weightedEnergy(audio, 0); }

Loudness measureLoudness(const Audio& audio) {
  Loudness out;
  if (audio.frames() == 0) return out;
  const std::vector<double> prefix = prefixSums(audio);
  out.integrated = lufsOfEnergy(gatedMean(prefix, 0, audio.frames()));
  out.momentaryMax =
      lufsOfEnergy(loudestWindow(prefix, static_cast<std::size_t>(METER_BLOCK_SECONDS * RATE)));
  out.shortTermMax = lufsOfEnergy(loudestWindow(prefix, static_cast<std::size_t>(SHORT_TERM_SECONDS * RATE)));
  return out;
}

double loudestStretch(const Audio& audio, double seconds) {
  if (audio.frames() == 0) return SILENT_LUFS;
  const auto width = std::max<std::size_t>(1, static_cast<std::size_t>(seconds * RATE));
  return lufsOfEnergy(loudestWindow(prefixSums(audio), width));
}

double integratedLoudness(const Audio& audio, std::size_t from, std::size_t count) {
  from = std::min(from, audio.frames());
  count = std::min(count, audio.frames() - from);
  if (count == 0) return SILENT_LUFS;
  // The filters settle over the 100 ms before the span, as they would in a sound playing on.
  const std::size_t lead = std::min<std::size_t>(from, RATE / 10);
  Audio part;
  part.channels = audio.channels;
  const auto channels = static_cast<std::size_t>(audio.channels);
  part.samples.assign(audio.samples.begin() + static_cast<std::ptrdiff_t>((from - lead) * channels),
                      audio.samples.begin() + static_cast<std::ptrdiff_t>((from + count) * channels));
  return lufsOfEnergy(gatedMean(prefixSums(part), lead, count));
}

double truePeak(const Audio& audio) {
  // Windowed-sinc interpolation at the three points between two samples.
  constexpr int TAPS = 16, FACTOR = 4;
  double kernel[FACTOR - 1][TAPS];
  for (int p = 1; p < FACTOR; ++p)
    for (int t = 0; t < TAPS; ++t) {
      const double x = (t - TAPS / 2 + 1) - static_cast<double>(p) / FACTOR;
      const double window = 0.5 + 0.5 * std::cos(PI * x / (TAPS / 2));
      kernel[p - 1][t] = std::sin(PI * x) / (PI * x) * window;
    }
  const auto frames = static_cast<std::ptrdiff_t>(audio.frames());
  const auto channels = static_cast<std::ptrdiff_t>(audio.channels);
  double best = peak(audio);
  for (std::ptrdiff_t c = 0; c < channels; ++c)
    for (std::ptrdiff_t i = 0; i + 1 < frames; ++i) {
      // Only where a peak could hide: between samples that are already loud.
      const double here = std::fabs(audio.samples[static_cast<std::size_t>(i * channels + c)]);
      const double next = std::fabs(audio.samples[static_cast<std::size_t>((i + 1) * channels + c)]);
      if (std::max(here, next) < 0.5 * best) continue;
      for (int p = 0; p < FACTOR - 1; ++p) {
        double v = 0;
        for (int t = 0; t < TAPS; ++t) {
          const std::ptrdiff_t at = i + t - TAPS / 2 + 1;
          if (at >= 0 && at < frames)
            v += kernel[p][t] * audio.samples[static_cast<std::size_t>(at * channels + c)];
        }
        best = std::max(best, std::fabs(v));
      }
    }
  return best;
}

}  // namespace sndgen
