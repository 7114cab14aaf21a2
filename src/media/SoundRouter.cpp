#include "media/SoundRouter.h"

#include <utility>

namespace media {

SoundRouter::SoundRouter(std::shared_ptr<ISoundManager> guiManager,
                         std::shared_ptr<ISoundManager> gameManager)
    : m_guiSndManager(std::move(guiManager)), m_gameSndManager(std::move(gameManager)) {}

const std::shared_ptr<SoundRouter::ISoundManager>& SoundRouter::getSoundManager(SoundId id) const {
  // By id: to 300 the interface, from 301 the gameplay manager: 301 and window sounds obey the gameplay lock.
  return soundNumber(id) > GUI_SOUND_LIMIT ? m_gameSndManager : m_guiSndManager;
}

std::int32_t SoundRouter::play(SoundId id, std::int32_t loop) const {
  return getSoundManager(id)->play(soundNumber(id), loop);
}

void SoundRouter::stopSound(SoundId id, std::int32_t channelId) const {
  getSoundManager(id)->stopInstance(channelId);
}

void SoundRouter::process(double dt) const {
  m_gameSndManager->process(dt);
  m_guiSndManager->process(dt);
}

}  // namespace media
