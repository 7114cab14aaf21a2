/*
 * On playing an id it has no sound for, looks the id up in the sound table, loads its file, gives
 * it the table's voice limit and volume and registers it, then leaves the playing to the base
 * manager.
 */
#include "media/SoundManagerKX5.h"

#include <utility>

#include "app/base/GlobalRes.h"
#include "media/SoundTable.h"
#include "platform/audio/Sound.h"

namespace media {

int SoundManagerKX5::play(int id, int loop) {
  if (!hasSound(id)) loadSoundNew(id);
  return SoundManager::play(id, loop);
}

void SoundManagerKX5::loadSoundNew(std::int32_t id) {
  const SoundTableEntry* entry = SoundTable::get().findSound(id);
  if (entry == nullptr) return;
  std::shared_ptr<platform::Sound> sound = loadAssetSound(SoundTable::sndPath(entry->name));
  // Must come before the move below, which empties this pointer; a null sound is passed on and
  // ignored by loadSound.
  if (sound) sound->set_voiceLimit(SoundTable::get().voiceLimit(*entry));
  loadSound(id, std::move(sound), 0, entry->volume);
}

void SoundManagerKX5::loadSound(std::int32_t id, std::shared_ptr<platform::Sound> sound, double start_time,
                                double volume, double panning, int loop) {
  if (!sound) return;
  addSound(id, std::move(sound), start_time, volume, panning, loop != 0);
}

std::shared_ptr<platform::Sound> SoundManagerKX5::loadAssetSound(const std::string& path) {
  return app::GlobalRes::loadAssetSound(path);
}

}  // namespace media
