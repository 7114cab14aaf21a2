#pragma once
// Notes played by FluidSynth from a General MIDI SoundFont, rendered offline
// (no audio device) into stereo samples at RATE.
#include <cstdint>
#include <string>
#include <vector>

#include "Mix.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace sndgen {

struct MidiEvent {
  enum Kind { NOTE_OFF, NOTE_ON, PROGRAM, CONTROL };
  std::int64_t frame = 0;
  Kind kind = NOTE_ON;
  int channel = 0;
  int a = 0;  // key, program or controller
  int b = 0;  // velocity, bank or value
};

class FluidRender {
 public:
  // effects: FluidSynth's own reverb and chorus (for music; event sounds bring
  // their own room). Throws when the SoundFont cannot be loaded.
  FluidRender(const std::string& soundFont, bool effects, double reverbRoom = 0.6, double reverbLevel = 0.4);
  ~FluidRender();
  FluidRender(const FluidRender&) = delete;
  FluidRender& operator=(const FluidRender&) = delete;

  // Plays the events (stably sorted by frame here) on a fresh synthesiser and
  // returns `frames` frames of stereo. Not to be called from two threads at once.
  Audio render(std::vector<MidiEvent> events, std::size_t frames);

 private:
  fluid_settings_t* m_settings = nullptr;
  void applyEffects(fluid_synth_t* synth) const;

  fluid_synth_t* m_synth = nullptr;  // holds the loaded SoundFont
  bool m_effects;
  double m_reverbRoom;
  double m_reverbLevel;
};

}  // namespace sndgen
