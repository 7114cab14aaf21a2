#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Audio output through SDL_mixer: sounds are decoded into samples and played
// on mixer channels, music tracks are streamed (one at a time: starting a
// track ends the previous one as if it had completed). SDL_mixer reports the
// end of a playback on its audio thread; the report is queued and handed to
// the main thread by takeFinishedVoices. Only one instance can be open.
class SdlAudioBackend : public AudioBackend {
 public:
  // The mixer's channels: how many samples can sound at once.
  static constexpr int CHANNELS = 32;

  // Opens the default audio device; null when there is none or one is
  // already open, with the reason in whyNot when given. The search for a
  // device prints nothing.
  static std::shared_ptr<SdlAudioBackend> open(std::string* whyNot = nullptr);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  const char* name() const override { return "SDL_mixer"; }
  std::shared_ptr<AudioData> load(const std::string& path, const std::filesystem::path& file,
                                  SoundKind kind) override;
  int startVoice(const std::shared_ptr<AudioData>& data, double startMs, int loops,
                 const SoundTransform& transform) override;
  void stopVoice(int voice) override;
  bool isVoicePlaying(int voice) override;
  double voicePosition(int voice) override;
  void setVoiceTransform(int voice, const SoundTransform& transform) override;
  std::vector<FinishedVoice> takeFinishedVoices() override;

  // SDL_mixer's volume (0 to 128) for a volume of 0 to 1: values above 1
  // are clamped, and the muting volume 1e-7 rounds to silence.
  static int mixerVolume(double volume);

  struct Impl;

 private:
  SdlAudioBackend();
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
