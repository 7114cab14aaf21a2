#pragma once
// Music composed as note data: a track has a tempo, a metre, instruments, and
// sections (chords per bar, a melody, and parts that follow the chords: pads,
// arpeggios, bass lines, drum patterns) played in the order of its form. The
// notes go to FluidSynth; a looping track is played twice and its second pass
// kept, so the reverb that rings over its end is heard again at its start.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Fluid.h"
#include "Mix.h"

namespace sndgen {

// The notes of one track, with the number of frames one pass lasts.
struct TrackNotes {
  std::vector<MidiEvent> events;
  std::size_t frames = 0;
};

// Throws std::runtime_error naming the track and the faulty item.
TrackNotes trackNotes(const nlohmann::json& track);

// The finished stereo samples of a track: rendered, loudness-evened, limited,
// its ends faded; a looping track joins its end to its start.
Audio renderTrack(const nlohmann::json& track, const std::string& soundFont);

}  // namespace sndgen
