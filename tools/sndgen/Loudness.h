#pragma once
// Loudness as a listener hears it (ITU-R BS.1770): the signal is K-weighted
// (a high shelf of about +4 dB over 1.5 kHz, the head's effect, and a high-pass
// under 60 Hz, the ear's low sensitivity), squared, summed over the channels
// and averaged over 400 ms blocks; the integrated loudness gates out blocks
// under -70 LUFS and then those 10 LU under the mean of the rest. Levelling by
// this in place of plain RMS stops bass-heavy sounds from coming out quiet.
#include <cstddef>
#include <vector>

#include "Mix.h"

namespace sndgen {

// What the meter reads for silence.
constexpr double SILENT_LUFS = -120.0;

struct Loudness {
  double integrated = SILENT_LUFS;    // gated, over the whole sound
  double momentaryMax = SILENT_LUFS;  // the loudest 400 ms
  double shortTermMax = SILENT_LUFS;  // the loudest 3 s
};

// The K-weighted energy of every frame, summed over the channels (each with
// weight 1, as for left and right).
std::vector<double> kWeightedEnergy(const Audio& audio);

// The meter's readings of a sound. A sound shorter than a window is measured
// in one window with silence around it (a 100 ms click reads its energy
// spread over 400 ms), as a meter reading it in a quiet room would.
Loudness measureLoudness(const Audio& audio);

// The loudest stretch of `seconds` of a sound, silence assumed around it.
double loudestStretch(const Audio& audio, double seconds);

// The gated integrated loudness of frames [from, from + count) only.
double integratedLoudness(const Audio& audio, std::size_t from, std::size_t count);

// The highest peak between the samples too (four times oversampled), as a
// converter would output it; in full-scale units.
double truePeak(const Audio& audio);

// LUFS of a mean K-weighted energy; SILENT_LUFS at or under zero.
double lufsOfEnergy(double energy);

}  // namespace sndgen
