#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Sound;
}
namespace veltmark::sound {
class SoundManager;
}
namespace media {
class SoundRouter;
}

// The hub of sound and music: creates the three sound managers, the router
// of the event sounds and both facades at start, loads the music tracks and
// steps sound and music once per frame. Lives for the whole run; static, as
// the game's design makes it, so its members are the run's one owner.
class MediaManager {
 public:
  // The manager that holds and plays the music tracks; null until create.
  static inline std::shared_ptr<veltmark::sound::SoundManager> musicManager;
  // The interface and gameplay sound managers and the routing between them;
  // the sound facade plays through it. Null until create.
  static inline std::shared_ptr<media::SoundRouter> soundRouter;

  static void create();
  // Registers the music tracks and applies the player's saved volumes (the
  // settings `music` and `sound`). Skipped while media are locked.
  static void loadData(double musicSetting, double soundSetting);
  // Hands finished playbacks to their listeners, then steps music and sounds.
  static void process(double dt);

  static void loadMusic(std::int32_t id, std::shared_ptr<platform::Sound> sound,
                        std::optional<double> start_time = std::nullopt, double volume = 1,
                        std::optional<double> panning = std::nullopt,
                        std::optional<bool> loop = std::nullopt);
  // The sound asset at path through the resource facade, read afresh on
  // every call; null when it cannot be read.
  static std::shared_ptr<platform::Sound> loadSound(const std::string& path);
  static std::string sndPath(const std::string& name);
  static std::string sndCompressPath(const std::string& name);

  // Stops and releases every manager and drops both facades (shutdown and
  // tests).
  static void destroy();
};
