#pragma once

#include <cstdint>
#include <memory>

#include "media/SoundId.h"
#include "veltmark/sound/ISoundManager.h"

namespace media {

// Hands each event sound to the manager that plays it: the interface
// manager or the gameplay manager, whose master volume the gameplay lock
// silences. The media manager makes the router and its two managers at start
// and owns them for the run; the sound facade plays and stops through it.
class SoundRouter {
 public:
  using ISoundManager = veltmark::sound::ISoundManager;

  // Ids up to this one are interface sounds, higher ids gameplay sounds.
  static constexpr std::int32_t GUI_SOUND_LIMIT = 300;

  SoundRouter(std::shared_ptr<ISoundManager> guiManager, std::shared_ptr<ISoundManager> gameManager);

  const std::shared_ptr<ISoundManager>& getSoundManager(SoundId id) const;
  // The channel, or -1; any non-zero loop plays the sound until it is stopped.
  std::int32_t play(SoundId id, std::int32_t loop) const;
  void stopSound(SoundId id, std::int32_t channelId) const;
  // The gameplay manager, then the interface manager.
  void process(double dt) const;

  const std::shared_ptr<ISoundManager>& get_guiManager() const { return m_guiSndManager; }
  const std::shared_ptr<ISoundManager>& get_gameManager() const { return m_gameSndManager; }

 private:
  std::shared_ptr<ISoundManager> m_guiSndManager;
  std::shared_ptr<ISoundManager> m_gameSndManager;
};

}  // namespace media
