#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/audio/SoundTransform.h"

namespace platform {

class AudioBackend;

// One playback of a sound. The playback goes on whether or not anyone holds
// the channel; its complete listener is called on the main thread, from
// Audio::deliverEvents, when it ends by itself (not when it is stopped).
class SoundChannel {
 public:
  // A plain function, as the stage's listeners are: the platform lies below
  // the engine's signals, whose users adapt it (veltmark::sound::SoundManager).
  using CompleteListener = std::function<void(SoundChannel&)>;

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

  // The mixer took this playback's voice for a newer one (VoiceLimit): it
  // plays on at volume 0, whatever transform it is given later.
  void silence();
  bool isSilenced() const { return m_silenced; }
  // The share of its group's loudness the mixer gives it (VoiceLimit), a
  // factor of its transform's volume: 1 alone.
  void set_groupShare(double share);
  double get_groupShare() const { return m_groupShare; }

  // The one listener of the end of the playback; another call replaces it,
  // an empty function removes it. It may be replaced or removed while it runs.
  void setCompleteListener(CompleteListener listener) { m_completeListener = std::move(listener); }

 private:
  friend class Audio;
  // The back end reported the end of the playback at positionMs; then the
  // listener is told.
  void finish(double positionMs);
  // What the back end plays: the transform as the mixer lets it be heard.
  void sendTransform();

  std::shared_ptr<AudioBackend> m_backend;
  int m_voice;
  SoundTransform m_transform;
  bool m_ended = false;
  bool m_silenced = false;
  double m_groupShare = 1.0;
  double m_endPosition = 0;
  CompleteListener m_completeListener;
};

}  // namespace platform
