#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundTransform.h"

namespace platform {

// A short sound is decoded whole into memory; a music track is streamed.
enum class SoundKind { Sample, Stream };

// Audio data loaded by a back end. Playbacks hold it, so it stays valid while
// a voice plays it even after its sound was closed.
class AudioData {
 public:
  virtual ~AudioData() = default;
  virtual double lengthMs() const = 0;
};

// One voice that ended by itself, with the position at which it stopped.
struct FinishedVoice {
  int voice = 0;
  double positionMs = 0;
};

// What sounds and channels need of an audio device. Voices are numbered from
// 1 and never reused; 0 means no voice. Every call comes from the main
// thread; a back end whose device reports completion elsewhere queues it and
// hands it over in takeFinishedVoices.
class AudioBackend {
 public:
  // Loops at or above this count play for ever.
  static constexpr int LOOP_FOREVER = 0x7fffffff;

  // Where a voice started at startMs of a sound lengthMs long, repeated
  // `loops` more times, is after elapsedMs, and whether it has ended: a
  // finished voice rests at the end; one with nothing after startMs rests
  // there (and ends unless it loops for ever).
  struct Progress {
    double positionMs = 0;
    bool ended = false;
  };
  static Progress progressOf(double lengthMs, double startMs, int loops, double elapsedMs);

  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // `path` is the name the caller asked for, `file` the file it resolves to.
  // Answers null when the file is missing or cannot be decoded.
  virtual std::shared_ptr<AudioData> load(const std::string& path, const std::filesystem::path& file,
                                          SoundKind kind) = 0;
  // Plays from startMs, then `loops` more times from startMs again. Answers
  // the new voice, or 0 when the device refuses (no free voice).
  virtual int startVoice(const std::shared_ptr<AudioData>& data, double startMs, int loops,
                         const SoundTransform& transform) = 0;
  virtual void stopVoice(int voice) = 0;
  virtual bool isVoicePlaying(int voice) = 0;
  virtual double voicePosition(int voice) = 0;
  virtual void setVoiceTransform(int voice, const SoundTransform& transform) = 0;
  // The voices that ended by themselves since the last call; they are
  // forgotten by the back end once handed over.
  virtual std::vector<FinishedVoice> takeFinishedVoices() = 0;
};

}  // namespace platform
