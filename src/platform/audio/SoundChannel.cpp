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
  m_endPosition = m_backend->voicePosition(m_voice);
  m_ended = true;
  m_backend->stopVoice(m_voice);
  Audio::untrack(m_backend.get(), m_voice);
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
  m_transform = transform;
  if (!m_ended) m_backend->setVoiceTransform(m_voice, transform);
}

void SoundChannel::finish(double positionMs) {
  m_ended = true;
  m_endPosition = positionMs;
  // A copy runs: the listener may replace or remove itself.
  const CompleteListener listener = m_completeListener;
  if (listener) listener(*this);
}

}  // namespace platform
