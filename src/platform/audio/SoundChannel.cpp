/*
 * Controls one back end voice until it ends, through stop() or through finish(). Either way
 * m_ended is set and the position frozen, and from then on the voice is no longer queried or
 * changed.
 */
#include "platform/audio/SoundChannel.h"

#include <utility>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"

namespace platform {

SoundChannel::SoundChannel(std::shared_ptr<AudioBackend> backend, int voice, const SoundTransform& transform)
    : m_backend(std::move(backend)), m_voice(voice), m_transform(transform) {}

double SoundChannel::get_position() const {
  if (m_ended) return m_endPosition;
  return m_backend->voicePosition(m_voice);
}

bool SoundChannel::isPlaying() const { return !m_ended && m_backend->isVoicePlaying(m_voice); }

void SoundChannel::stop() {
  if (m_ended) return;
  // Read before stopVoice, after which the back end may have forgotten the voice and its position.
  m_endPosition = m_backend->voicePosition(m_voice);
  m_ended = true;
  m_backend->stopVoice(m_voice);
  Audio::untrack(m_backend.get(), m_voice);
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
  m_transform = transform;
  sendTransform();
}

void SoundChannel::silence() {
  if (m_silenced) return;
  m_silenced = true;
  sendTransform();
}

void SoundChannel::set_groupShare(double share) {
  if (share == m_groupShare) return;
  m_groupShare = share;
  sendTransform();
}

// The caller's transform is stored unscaled and combined here: volume 0.8 with a share of 0.5 is
// sent as 0.4, and a silenced channel sends 0.
void SoundChannel::sendTransform() {
  if (m_ended) return;
  m_backend->setVoiceTransform(m_voice,
                               {m_silenced ? 0.0 : m_transform.volume * m_groupShare, m_transform.pan});
}

void SoundChannel::finish(double positionMs) {
  // Set before the listener runs, so that it sees a channel that has ended, with its final
  // position.
  m_ended = true;
  m_endPosition = positionMs;
  // A copy runs: the listener may replace or remove itself.
  const CompleteListener listener = m_completeListener;
  if (listener) listener(*this);
}

}  // namespace platform
