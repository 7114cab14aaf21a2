/*
 * Builds the sound managers, wires them to the music and sound facades, and drives both each
 * frame. Music has a manager of its own, while the event sounds share two behind the router.
 * create has to run before loadData, loadMusic and process, because these use the music manager or
 * facades that throw without an instance.
 */
#include "media/MediaManager.h"

#include "app/base/GlobalRes.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "media/SoundManagerKX5.h"
#include "media/SoundRouter.h"
#include "media/SoundTable.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "veltmark/sound/SoundManager.h"

namespace {

// Every track plays at this share of the player's music volume.
constexpr double MUSIC_TRACK_VOLUME = 0.35;

}  // namespace

void MediaManager::create() {
  musicManager = veltmark::core::create<veltmark::sound::SoundManager>();
  media::MusicConst::create(musicManager);
  soundRouter = std::make_shared<media::SoundRouter>(veltmark::core::create<media::SoundManagerKX5>(),
                                                     veltmark::core::create<media::SoundManagerKX5>());
  media::SoundConst::create(soundRouter);
}

void MediaManager::loadData(double musicSetting, double soundSetting) {
  for (const media::SoundTableEntry& track : media::SoundTable::get().music()) {
    loadMusic(track.id, loadSound(sndPath(track.name)), std::nullopt, MUSIC_TRACK_VOLUME);
  }
  media::MusicConst::set_volume(musicSetting);
  media::SoundConst::set_volume(soundSetting);
}

void MediaManager::process(double dt) {
  platform::Audio::deliverEvents();
  media::MusicConst::process(dt);
  media::SoundConst::process(dt);
}

void MediaManager::loadMusic(std::int32_t id, std::shared_ptr<platform::Sound> sound,
                             std::optional<double> start_time, double volume, std::optional<double> panning,
                             std::optional<bool> loop) {
  // Start time and panning default to 0 and loop to false. loadData leaves them unset, since the
  // looping of music comes from the count that MusicConst passes when it plays a track.
  musicManager->addSound(id, std::move(sound), start_time.value_or(0), volume, panning.value_or(0),
                         loop.value_or(false));
}

std::shared_ptr<platform::Sound> MediaManager::loadSound(const std::string& path) {
  return app::GlobalRes::loadAssetSound(path);
}

std::string MediaManager::sndPath(const std::string& name) { return media::SoundTable::sndPath(name); }

std::string MediaManager::sndCompressPath(const std::string& name) {
  return media::SoundTable::sndPath(name);
}

void MediaManager::destroy() {
  // The facades go first, so that a later call through them throws instead of reaching a disposed
  // manager.
  media::SoundConst::destroy();
  media::MusicConst::destroy();
  if (soundRouter) {
    for (const auto& manager : {soundRouter->get_gameManager(), soundRouter->get_guiManager()}) {
      // dispose is called on the concrete manager, hence the downcast; a manager of another type
      // is merely released.
      if (auto owned = std::dynamic_pointer_cast<veltmark::sound::SoundManager>(manager)) owned->dispose();
    }
  }
  soundRouter.reset();
  if (musicManager) musicManager->dispose();
  musicManager.reset();
}
