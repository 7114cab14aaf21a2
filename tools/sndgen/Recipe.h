#pragma once
// Event sounds made from recipes: each sound names a family of layers
// (oscillators, noise, plucked strings, struck partials, SoundFont notes) with
// filters and envelopes, and varies it by its own pitch, time, brightness and
// random take, so that sounds of one family are alike but not the same.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "Mix.h"

namespace sndgen {

class FluidRender;

// The loudness a sound is brought to, in LUFS of the file: by its loudest
// stretch (events, eventWindowSeconds) or over the whole of it (loops heard
// as a bed).
struct LevelGoal {
  double lufs = -20;
  bool momentary = true;
};

// Finished mono samples of the sound `name` per the recipes file, at the
// goal's loudness; `notes` plays the SoundFont layers (none for recipes
// without notes). Throws std::runtime_error naming the sound when its recipe
// is missing or wrong.
Audio renderSound(const nlohmann::json& recipes, const std::string& name, FluidRender* notes,
                  const LevelGoal& goal);

// Whether the sound is played looping (its end joins its start).
bool soundLoops(const nlohmann::json& recipes, const std::string& name);

// A stable 64-bit hash of a text (FNV-1a), for seeds that do not depend on the
// standard library's hashing.
std::uint64_t textHash(const std::string& text);

}  // namespace sndgen
