// Every file of the mix decoded and measured as the mixer plays it, once per
// test program: the mix plan's entries with their audio and in-game loudness.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Loudness.h"
#include "MixPlan.h"
#include "SoundFile.h"

namespace sndgen::test {

struct Measured {
  const MixEntry* entry;
  Audio audio;
  double inGame;  // LUFS at the volume the mixer applies; silent when the file is missing
};

class MeasuredMix {
 public:
  static const MeasuredMix& get() {
    static const MeasuredMix mix;
    return mix;
  }
  const MixPlan plan;
  const nlohmann::json music;
  std::vector<Measured> files;

  const Measured& file(const std::string& name) const {
    for (const Measured& m : files)
      if (m.entry->name == name) return m;
    throw std::runtime_error("no file " + name);
  }

 private:
  MeasuredMix()
      : plan(readSoundData("MixGroups.json"), readSoundData("SoundTable.json"),
             readSoundData("SoundRecipes.json")),
        music(readSoundData("Music.json")) {
    for (const MixEntry& e : plan.entries()) {
      Audio audio = decodeGenerated(e.name).value_or(Audio{});
      const double level = audio.samples.empty() ? SILENT_LUFS : plan.inGameLoudness(e, audio);
      files.push_back({&e, std::move(audio), level});
    }
  }
};

}  // namespace sndgen::test
