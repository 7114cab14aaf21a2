#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "veltmark/sound/SoundManager.h"

namespace media {

// The game's sound manager: knows the file and volume of every game sound id
// and loads a file the first time its id is played. A file that fails to
// load is tried again on the next play of its id.
class SoundManagerKX5 : public veltmark::sound::SoundManager {
 public:
  SoundManagerKX5() = default;

  int play(int id, int loop = 0) override;

  // Registers the table's file for id; ids outside the table do nothing.
  void loadSoundNew(std::int32_t id);
  // Registers sound under id; a null sound does nothing. Any non-zero loop
  // marks the entry looping.
  void loadSound(std::int32_t id, std::shared_ptr<platform::Sound> sound, double start_time = 0,
                 double volume = 1, double panning = 0, int loop = 0);

  // The game's sound asset at path through the resource facade, or null.
  static std::shared_ptr<platform::Sound> loadAssetSound(const std::string& path);
};

}  // namespace media
