#pragma once

#include <memory>

#include "platform/audio/SoundTransform.h"
#include "veltmark/signal/VltSignal.h"

namespace platform {

class AudioBackend;

// One playback of a sound. The playback goes on whether or not anyone holds
// the channel; signalSoundComplete is dispatched on the main thread, from
// Audio::deliverEvents, when it ends by itself (not when it is stopped).
class SoundChannel {
 public:
  SoundChannel(std::shared_ptr<AudioBackend> backend, int voice, const SoundTransform& transform);
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  // Milliseconds into the sound; frozen where the playback ended or stopped.
  double get_position() const;
  bool isPlaying() const;
  void stop();

  const SoundTransform& get_soundTransform() const { return m_transform; }
  void set_soundTransform(const SoundTransform& transform);

  // The back end's voice, for tests that drive a fake device.
  int get_voice() const { return m_voice; }

  veltmark::signal::VltSignal1<SoundChannel*> signalSoundComplete;

 private:
  friend class Audio;
  // The back end reported the end of the playback at positionMs.
  void finish(double positionMs);

  std::shared_ptr<AudioBackend> m_backend;
  int m_voice;
  SoundTransform m_transform;
  bool m_ended = false;
  double m_endPosition = 0;
};

}  // namespace platform
