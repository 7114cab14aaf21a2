#pragma once
#include <filesystem>

#include "Mix.h"

namespace sndgen {

// Encodes the samples as Ogg Vorbis at RATE (quality as libvorbis reads it,
// -0.1 to 1). The same samples give the same bytes.
void writeOgg(const std::filesystem::path& file, const Audio& audio, int serial, float quality);

}  // namespace sndgen
