#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

// An audio back end without a device, for headless runs and tests. Its clock
// is the platform timer (manual in tests): a voice is at startMs plus the time
// since it started, wrapping when it loops, and completes once its length has
// passed. Files are only measured (Ogg Vorbis), never decoded; tests can also
// declare files that do not exist on disk, pin positions and end voices.
class FakeAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "fake"; }

  std::shared_ptr<AudioData> load(const std::string& path, const std::filesystem::path& file,
                                  SoundKind kind) override;
  int startVoice(const std::shared_ptr<AudioData>& data, double startMs, int loops,
                 const SoundTransform& transform) override;
  void stopVoice(int voice) override;
  bool isVoicePlaying(int voice) override;
  double voicePosition(int voice) override;
  void setVoiceTransform(int voice, const SoundTransform& transform) override;
  std::vector<FinishedVoice> takeFinishedVoices() override;

  // A file that loads under this exact path without touching the disk.
  void addFile(const std::string& path, double lengthMs);
  // Audio data of a given length, for sounds made directly in tests.
  std::shared_ptr<AudioData> makeData(double lengthMs) const;
  // How many times `path` was asked for, found or not.
  int loadCount(const std::string& path) const;

  // The voice stays at positionMs and does not complete by itself.
  void pinPosition(int voice, double positionMs);
  // The voice completes now; the completion is delivered like any other.
  void finishVoice(int voice);
  // At most this many voices play at once (negative: no limit).
  void set_voiceLimit(int limit) { m_voiceLimit = limit; }

  // Observation points for the sound tests: what each voice was asked to play.
  std::size_t playingVoices();
  bool hasVoice(int voice) const { return m_voices.count(voice) != 0; }
  SoundTransform voiceTransform(int voice) const;
  int voiceLoops(int voice) const;
  double voiceStart(int voice) const;
  int lastVoice() const { return m_nextVoice - 1; }

 private:
  struct Voice {
    std::shared_ptr<AudioData> data;
    double startMs = 0;
    int loops = 0;
    std::int64_t startClock = 0;
    SoundTransform transform;
    std::optional<double> pinned;
    bool forcedEnd = false;
  };

  // Where the voice is now, and whether it has ended.
  static Progress progress(const Voice& voice);

  std::map<std::string, double> m_files;
  std::map<std::string, int> m_loads;
  std::map<int, Voice> m_voices;
  int m_nextVoice = 1;
  int m_voiceLimit = -1;
};

}  // namespace platform
