#include "Fluid.h"

#include <fluidsynth.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sndgen {

namespace {
constexpr int CHORUS_SEND = 93;  // MIDI controller
}  // namespace

FluidRender::FluidRender(const std::string& soundFont, bool effects, double reverbRoom, double reverbLevel)
    : m_effects(effects), m_reverbRoom(reverbRoom), m_reverbLevel(reverbLevel) {
  // FluidSynth's warnings (missing presets of a small SoundFont) would fill the build log.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  m_settings = new_fluid_settings();
  fluid_settings_setnum(m_settings, "synth.sample-rate", RATE);
  fluid_settings_setint(m_settings, "synth.reverb.active", effects ? 1 : 0);
  fluid_settings_setint(m_settings, "synth.chorus.active", effects ? 1 : 0);
  fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
  fluid_settings_setint(m_settings, "synth.polyphony", 128);
  fluid_settings_setnum(m_settings, "synth.gain", 0.4);
  m_synth = new_fluid_synth(m_settings);
  if (!m_synth || fluid_synth_sfload(m_synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    if (m_synth) delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
    throw std::runtime_error("cannot load the SoundFont " + soundFont);
  }
}

void FluidRender::applyEffects(fluid_synth_t* synth) const {
  if (!m_effects) return;
  fluid_synth_set_reverb_group_roomsize(synth, -1, m_reverbRoom);
  fluid_synth_set_reverb_group_level(synth, -1, m_reverbLevel);
  fluid_synth_set_reverb_group_damp(synth, -1, 0.4);
  fluid_synth_set_reverb_group_width(synth, -1, 0.9);
}

FluidRender::~FluidRender() {
  delete_fluid_synth(m_synth);
  delete_fluid_settings(m_settings);
}

Audio FluidRender::render(std::vector<MidiEvent> events, std::size_t frames) {
  std::stable_sort(events.begin(), events.end(),
                   [](const MidiEvent& x, const MidiEvent& y) { return x.frame < y.frame; });
  // A synthesiser of its own for each playing, borrowing the SoundFont that
  // m_synth loaded: FluidSynth's state after a reset still depends on what was
  // played before (its blocks, its voices), and the same notes must give the
  // same samples.
  fluid_synth_t* synth = new_fluid_synth(m_settings);
  if (!synth) throw std::runtime_error("FluidSynth cannot start");
  fluid_sfont_t* font = fluid_synth_get_sfont(m_synth, 0);
  fluid_synth_add_sfont(synth, font);
  applyEffects(synth);
  Audio out;
  out.channels = 2;
  out.samples.assign(frames * 2, 0.0f);
  std::size_t done = 0;
  auto writeUntil = [&](std::size_t frame) {
    frame = std::min(frame, frames);
    while (done < frame) {
      const int n = static_cast<int>(std::min<std::size_t>(frame - done, 4096));
      fluid_synth_write_float(synth, n, out.samples.data(), static_cast<int>(2 * done), 2, out.samples.data(),
                              static_cast<int>(2 * done + 1), 2);
      done += static_cast<std::size_t>(n);
    }
  };
  for (const MidiEvent& e : events) {
    writeUntil(static_cast<std::size_t>(std::max<std::int64_t>(0, e.frame)));
    switch (e.kind) {
      case MidiEvent::NOTE_ON:
        fluid_synth_noteon(synth, e.channel, e.a, e.b);
        break;
      case MidiEvent::NOTE_OFF:
        fluid_synth_noteoff(synth, e.channel, e.a);
        break;
      case MidiEvent::PROGRAM:
        fluid_synth_bank_select(synth, e.channel, static_cast<unsigned>(e.b));
        fluid_synth_program_change(synth, e.channel, e.a);
        break;
      case MidiEvent::CONTROL:
        fluid_synth_cc(synth, e.channel, e.a, e.b);
        // A chorus send of 0 silences the preset's own send too: the SoundFont
        // gives some presets (the string ensemble) a chorus whose left and
        // right are out of phase, so they go hollow when summed to mono.
        if (e.a == CHORUS_SEND && e.b == 0) fluid_synth_set_gen(synth, e.channel, GEN_CHORUSSEND, -1000.0f);
        break;
    }
  }
  writeUntil(frames);
  fluid_synth_remove_sfont(synth, font);  // still m_synth's
  delete_fluid_synth(synth);
  return out;
}

}  // namespace sndgen
