#pragma once
// Reading the generated sound files back, and pictures of what is in them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Mix.h"

namespace sndgen::test {

// The decoded samples of an Ogg Vorbis file; nothing when it does not decode.
std::optional<Audio> decodeOgg(const std::filesystem::path& file);

// Loudness in dB of full scale of a run of frames (plain RMS over every channel).
double rmsDb(const Audio& audio, std::size_t from, std::size_t count);

// The spectral centroid in Hz, the brightness of a sound.
double centroidHz(const Audio& audio);

// Spectrograms of the sounds side by side (time across, log-frequency up,
// 40 Hz to 16 kHz), each `pixelsPerSecond` wide, written as a PNG. False when
// the file cannot be written.
bool writeSpectrogram(const std::filesystem::path& file, const std::vector<Audio>& sounds, double pixelsPerSecond,
                      int height);

}  // namespace sndgen::test
