#pragma once
// Music composed as note data: a track has a tempo, a metre, instruments, and
// sections (chords per bar, a melody, and parts that follow the chords: pads,
// arpeggios, bass lines, drum patterns) played in the order of its form. The
// notes go to FluidSynth; a looping track is played twice and its second pass
// kept, so the notes and the reverb that ring over its end are heard again at
// its start: the music plays on through the turn as through any bar line. Its
// loudness is the mix's (MixGroups.json), the same for every track.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Fluid.h"
#include "Mix.h"

namespace sndgen {

// The notes of one track, with the number of frames one pass lasts and the
// frame at which each section of its form starts.
struct TrackNotes {
  std::vector<MidiEvent> events;
  std::size_t frames = 0;
  std::vector<std::size_t> sectionStarts;
};

// Throws std::runtime_error naming the track and the faulty item.
TrackNotes trackNotes(const nlohmann::json& track);

// The stereo samples of a track as the synthesiser plays them (the mix levels
// them); a looping track runs on from its end into its start with nothing
// faded, any other has its ends faded.
Audio renderTrack(const nlohmann::json& track, const std::string& soundFont);

}  // namespace sndgen
