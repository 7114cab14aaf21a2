/*
 * Measures and reshapes whole sounds held as interleaved float samples: level, peak, gain,
 * limiting, fades, tail cutting and loop making. Nothing is kept between calls; functions that
 * change a sound do so in place. The levelling path is a cycle: measure with loudnessDb, scale
 * with applyGain, hold the peaks with limit, then measure again.
 */
#include "Mix.h"

#include <algorithm>
#include <cmath>

namespace sndgen {

namespace {

// The mean over the channels, not the sum, so the same signal on both sides of a stereo sound
// reads as it would in mono.
double frameEnergy(const Audio& a, std::size_t frame) {
  double e = 0;
  for (int c = 0; c < a.channels; ++c) {
    const double v = a.samples[frame * static_cast<std::size_t>(a.channels) + static_cast<std::size_t>(c)];
    e += v * v;
  }
  return e / a.channels;
}
}  // namespace

// Gated level over half-overlapping 50 ms blocks, so pauses don't pull the reading down. Blocks of
// energy 0.1 and 0.001 have mean 0.0505 and gate 0.00505; only the first counts, giving -10 dB.
// Empty or silent sounds read -120.
double loudnessDb(const Audio& audio) {
  const std::size_t frames = audio.frames();
  if (frames == 0) return -120;
  const std::size_t block = RATE / 20;
  std::vector<double> energies;
  if (frames <= block) {
    double e = 0;
    for (std::size_t i = 0; i < frames; ++i) e += frameEnergy(audio, i);
    energies.push_back(e / static_cast<double>(frames));
  } else {
    for (std::size_t start = 0; start + block <= frames; start += block / 2) {
      double e = 0;
      for (std::size_t i = start; i < start + block; ++i) e += frameEnergy(audio, i);
      energies.push_back(e / static_cast<double>(block));
    }
  }
  const double audible = 1e-7;  // -70 dB
  double sum = 0;
  int count = 0;
  for (double e : energies)
    if (e > audible) sum += e, ++count;
  if (count == 0) return -120;
  // A tenth of a mean lies under the loudest block, so at least one block passes and the division
  // below is sound.
  const double gate = std::max(audible, 0.1 * sum / count);
  sum = 0;
  count = 0;
  for (double e : energies)
    if (e >= gate) sum += e, ++count;
  return 10.0 * std::log10(sum / count);
}

double peak(const Audio& audio) {
  double p = 0;
  for (float v : audio.samples) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

void applyGain(Audio& audio, double gain) {
  for (float& v : audio.samples) v = static_cast<float>(v * gain);
}

// Builds one gain curve for all channels, which keeps the stereo balance.
void limit(Audio& audio, double ceiling) {
  const std::size_t frames = audio.frames();
  if (frames == 0 || peak(audio) <= ceiling) return;
  std::vector<double> gain(frames, 1.0);
  for (std::size_t i = 0; i < frames; ++i) {
    double p = 0;
    for (int c = 0; c < audio.channels; ++c)
      p = std::max(
          p, static_cast<double>(std::fabs(
                 audio.samples[i * static_cast<std::size_t>(audio.channels) + static_cast<std::size_t>(c)])));
    if (p > ceiling) gain[i] = ceiling / p;
  }
  // Recover slowly going forward, fall gradually going backward (ahead of the peak).
  const double release = 1.0 / (0.06 * RATE);
  const double attack = 1.0 / (0.003 * RATE);
  // Both passes only lower the gain, so no frame rises over its own limit. A peak at twice the
  // ceiling needs 0.5: the gain starts down 1.5 ms before it and is back at 1 after 30 ms.
  for (std::size_t i = 1; i < frames; ++i) gain[i] = std::min(gain[i], gain[i - 1] + release);
  for (std::size_t i = frames - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attack);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < audio.channels; ++c) {
      float& v = audio.samples[i * static_cast<std::size_t>(audio.channels) + static_cast<std::size_t>(c)];
      v = static_cast<float>(std::clamp(v * gain[i], -ceiling, ceiling));
    }
}

// Limiting takes some loudness away again, hence up to four rounds; a low ceiling can still leave
// the sound under the target. Silence is left alone.
void normalise(Audio& audio, double targetDb, double ceiling) {
  for (int round = 0; round < 4; ++round) {
    const double now = loudnessDb(audio);
    if (now <= -119) return;
    const double step = targetDb - now;
    if (std::fabs(step) < 0.05) return;
    applyGain(audio, std::pow(10.0, step / 20.0));
    limit(audio, ceiling);
  }
}

void fadeEnds(Audio& audio, double seconds) {
  const std::size_t frames = audio.frames();
  // At most half the sound, so the two fades never overlap.
  const std::size_t n = std::min(frames / 2, static_cast<std::size_t>(seconds * RATE));
  for (std::size_t i = 0; i < n; ++i) {
    const double s = std::sin(0.5 * PI * static_cast<double>(i) / static_cast<double>(n));
    const double g = s * s;
    for (int c = 0; c < audio.channels; ++c) {
      const auto ch = static_cast<std::size_t>(c), chs = static_cast<std::size_t>(audio.channels);
      audio.samples[i * chs + ch] = static_cast<float>(audio.samples[i * chs + ch] * g);
      audio.samples[(frames - 1 - i) * chs + ch] =
          static_cast<float>(audio.samples[(frames - 1 - i) * chs + ch] * g);
    }
  }
}

// A silent sound keeps its first `keep` seconds, and at least one frame remains.
void trimTail(Audio& audio, double keep) {
  const std::size_t frames = audio.frames();
  std::size_t last = 0;
  for (std::size_t i = 0; i < frames; ++i)
    if (frameEnergy(audio, i) > 1e-7) last = i;  // above -70 dB
  const std::size_t end = std::min(frames, last + static_cast<std::size_t>(keep * RATE));
  audio.samples.resize(std::max<std::size_t>(end, 1) * static_cast<std::size_t>(audio.channels));
}

// Crossfades what lies past `frames` into the start. Frame 0 becomes the old frame `frames`, the
// natural successor of the last one kept, so the wrap is smooth. With 1300 frames folded to 1000,
// the first 300 are blended; a shorter sound is padded with silence.
void foldLoop(Audio& audio, std::size_t frames) {
  const auto chs = static_cast<std::size_t>(audio.channels);
  const std::size_t over = std::min(audio.frames() - std::min(audio.frames(), frames), frames);
  for (std::size_t i = 0; i < over; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(over);
    // The squares of the two gains add up to 1, which holds the energy steady when the parts are
    // unrelated.
    const double in = std::sin(0.5 * PI * u), out = std::cos(0.5 * PI * u);
    for (std::size_t c = 0; c < chs; ++c)
      audio.samples[i * chs + c] =
          static_cast<float>(audio.samples[i * chs + c] * in + audio.samples[(frames + i) * chs + c] * out);
  }
  audio.samples.resize(frames * chs);
}

// Moves the loop's seam to the quietest place in the `window` frames up to `around`; ties go to
// the one nearest `around`. The end must already flow into the start, since that join ends up
// inside the sound.
void rotateLoopToQuietPoint(Audio& audio, std::size_t around, std::size_t window) {
  const std::size_t frames = audio.frames();
  if (frames < 2) return;
  const std::size_t span = RATE / 500;  // 2 ms around each candidate
  std::size_t best = around % frames;
  double bestEnergy = -1;
  for (std::size_t k = 0; k <= window; ++k) {
    // Adding `frames` first keeps the unsigned difference from wrapping, as long as `window` is at
    // most `around + frames`.
    const std::size_t at = (around + frames - k) % frames;
    double e = 0;
    for (std::size_t j = 0; j < 2 * span; ++j) e += frameEnergy(audio, (at + frames - span + j) % frames);
    if (bestEnergy < 0 || e < bestEnergy) bestEnergy = e, best = at;
  }
  const auto chs = static_cast<std::ptrdiff_t>(audio.channels);
  std::rotate(audio.samples.begin(), audio.samples.begin() + static_cast<std::ptrdiff_t>(best) * chs,
              audio.samples.end());
}

}  // namespace sndgen
