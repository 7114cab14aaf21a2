#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

class Sound;
class SoundChannel;
struct VoiceLimit;

// The process's audio output. On first use it opens the SDL_mixer device and,
// when there is none (headless machines), falls back to a back end without a
// device so that sounds still load, play on a virtual clock and complete.
class Audio {
 public:
  static std::shared_ptr<AudioBackend> backend();
  // Replaces the back end (tests install a fake one); every playback of the
  // previous one is stopped. Null returns to the default on next use.
  static void setBackend(std::shared_ptr<AudioBackend> backend);

  // Relative paths are read from the asset folder: by default the folder of
  // the running program, where the build lays out "snd/".
  static std::filesystem::path get_assetRoot();
  static void set_assetRoot(const std::filesystem::path& root);

  // Null when the file is missing or not a sound the back end can decode.
  static std::shared_ptr<Sound> loadSound(const std::string& path, SoundKind kind);

  // Hands completed playbacks to their channels' complete listeners. The
  // frame loop calls it once per frame, on the main thread.
  static void deliverEvents();

  // Playbacks started and not yet ended or stopped.
  // Observation point for the audio tests; nothing in the game asks it.
  static std::size_t activeChannels();

 private:
  friend class Sound;
  friend class SoundChannel;
  static void track(const AudioBackend* backend, const std::shared_ptr<SoundChannel>& channel);
  static void untrack(const AudioBackend* backend, int voice);
  // A new playback of `data` under `limit`: the oldest heard playbacks over
  // the limits are silenced.
  static void admit(const AudioData* data, const VoiceLimit& limit,
                    const std::shared_ptr<SoundChannel>& channel);
};

}  // namespace platform
