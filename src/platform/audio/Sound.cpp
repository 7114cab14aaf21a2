/*
 * Starts playbacks of loaded data: play gets a voice from the back end, wraps it in a SoundChannel
 * and registers that with Audio. Closing drops this object's share of the data, after which play
 * answers null.
 */
#include "platform/audio/Sound.h"

#include <utility>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundChannel.h"

namespace platform {

Sound::Sound(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioData> data, std::string path)
    : m_backend(std::move(backend)), m_data(std::move(data)), m_path(std::move(path)) {}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform& transform) {
  if (!m_data) return nullptr;
  // Negative start times and loop counts are treated as 0.
  const int voice =
      m_backend->startVoice(m_data, startTime < 0 ? 0 : startTime, loops < 0 ? 0 : loops, transform);
  if (voice == 0) return nullptr;
  auto channel = std::make_shared<SoundChannel>(m_backend, voice, transform);
  Audio::track(m_backend.get(), channel);
  // Looping playbacks skip this step, so the voice limit does not apply to them.
  if (loops == 0) Audio::admit(m_data.get(), m_voiceLimit, channel);
  return channel;
}

double Sound::get_length() const { return m_data ? m_data->lengthMs() : 0.0; }

void Sound::close() { m_data.reset(); }

}  // namespace platform
