#pragma once
// Reading the generated sound files back, and pictures of what is in them.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Mix.h"

namespace sndgen::test {

// Where the tests read the sound data and the generated files, and draw their pictures.
inline const std::filesystem::path SOUND_DATA = VELTMARK_SOUND_DATA_DIR;
inline const std::filesystem::path SOUND_FILES = std::filesystem::path(VELTMARK_ASSET_DIR) / "snd";
inline const std::filesystem::path SOUND_PICTURES =
    std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / "sound";

// A file of the sound data (data/sound: the table, the recipes, the score, the mix).
nlohmann::json readSoundData(const std::string& name);

// The decoded samples of an Ogg Vorbis file; nothing when it does not decode.
std::optional<Audio> decodeOgg(const std::filesystem::path& file);

// A generated file as the game finds it, "snd/" + name + ".ogg", decoded.
std::optional<Audio> decodeGenerated(const std::string& name);

// Loudness in dB of full scale of a run of frames (plain RMS over every channel).
double rmsDb(const Audio& audio, std::size_t from, std::size_t count);

// The spectral centroid in Hz, the brightness of a sound.
double centroidHz(const Audio& audio);

// What a listener tells sounds apart by: where the energy lies in frequency
// (the share of it under each of 48 steps from 50 Hz to 16 kHz), the shape of
// the envelope (8 slices of the audible span, dB under the loudest) and the
// audible length.
struct SoundFeatures {
  std::vector<double> bands;  // cumulative: the last is 1
  std::vector<double> envelope;
  double seconds = 0;
};
SoundFeatures soundFeatures(const Audio& audio);

// How far apart two sounds are: about 1 for the spectrum an octave away, for
// a 10 dB difference across the envelope, or for one length twice the other.
double featureDistance(const SoundFeatures& a, const SoundFeatures& b);

// How far apart two sounds are in time alone: their envelopes (10 dB across
// the envelope counting 1) and their lengths (twice as long counting 1).
double timeDistance(const SoundFeatures& a, const SoundFeatures& b);

// The sound through a second-order high-pass at hz: what a small speaker plays of it.
Audio highPassed(const Audio& audio, double hz);

// The pitch of a voice every 10 ms (in Hz, between lowestHz and highestHz)
// where it sounds within 20 dB of its loudest and has a clear period.
std::vector<double> pitchTrack(const Audio& audio, double lowestHz, double highestHz);

// The share of a sound's energy (all of it, not weighted for the ear) that
// lies between loHz and hiHz, over its first `seconds`.
double energyShare(const Audio& audio, double loHz, double hiHz, double seconds = 3.0);

// The timbre of a sound in one vector: its mel-frequency cepstrum (40 mel
// bands from 50 Hz to 16 kHz, in dB, coefficients 1 to 12; the 0th, its
// level, is left out) averaged over the frames within 40 dB of its loudest.
std::vector<double> meanCepstrum(const Audio& audio);

// How far apart two timbres are: the distance between their mean cepstra.
double cepstralDistance(const std::vector<double>& a, const std::vector<double>& b);

// A music track as the game loops it: the player runs the decoded stream from
// its last frame straight into its first, so the seam is heard as one more
// bar line. How it dips there against the bar lines inside (the K-weighted
// level of 50 ms windows every 10 ms; at a bar line, the median of the two
// bars around it less the lowest window within half a beat of it), and its
// loudness over the 3 s (a meter's short term) on either side.
struct LoopSeam {
  std::size_t bars = 0;  // of one pass
  double dipDb = 0;
  double deepestInsideDb = 0;
  std::size_t deepestBar = 0;
  double beforeLufs = 0, afterLufs = 0;
};
LoopSeam measureLoopSeam(const Audio& audio, double tempo, double beatsPerBar);
// The most the loudness may step across a seam.
constexpr double LOOP_SEAM_STEP_LU = 1.0;
// Whether a seam is heard as no more than a bar line.
inline bool seamHolds(const LoopSeam& seam) {
  return seam.dipDb <= seam.deepestInsideDb &&
         std::fabs(seam.afterLufs - seam.beforeLufs) <= LOOP_SEAM_STEP_LU;
}

// Spectrograms of the sounds side by side (time across, log-frequency up,
// 40 Hz to 16 kHz), each `pixelsPerSecond` wide, written as a PNG. False when
// the file cannot be written.
bool writeSpectrogram(const std::filesystem::path& file, const std::vector<Audio>& sounds,
                      double pixelsPerSecond, int height);

}  // namespace sndgen::test
