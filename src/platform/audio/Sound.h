#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundTransform.h"

namespace platform {

class SoundChannel;

// How the mixer lets playbacks of a sound be heard together (0: no limit).
// At most `copies` of the sound itself and `groupVoices` of its group are
// heard at once: a playback over a limit silences the oldest heard one under
// it. A copy started within COPY_APART_MS of a heard copy is silent itself:
// copies in step add up to a louder sound, not to more of them. Past
// `fullVoices` heard voices of the group, they share the loudness of that
// many (each at the square root of fullVoices over their number), so that a
// busy wave's stack of hits stays under an explosion. A silenced playback
// plays on unheard to its end (its position, completion and stop are
// unchanged). Loops are never silenced, shared or counted.
struct VoiceLimit {
  static constexpr std::int64_t COPY_APART_MS = 30;
  std::string group;
  int groupVoices = 0;
  int copies = 0;
  int fullVoices = 0;
};

// A loaded sound that can start any number of overlapping playbacks.
class Sound {
 public:
  Sound(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioData> data, std::string path);
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Plays from startTime (milliseconds), then `loops` more times from there;
  // AudioBackend::LOOP_FOREVER loops until stopped. Answers null when the
  // sound was closed or the device has no free voice.
  std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                     const SoundTransform& transform = {});

  // Milliseconds; 0 once closed.
  double get_length() const;
  const std::string& get_path() const { return m_path; }
  bool isClosed() const { return m_data == nullptr; }

  // Releases the sound data; playbacks already started finish normally.
  void close();

  const VoiceLimit& get_voiceLimit() const { return m_voiceLimit; }
  void set_voiceLimit(VoiceLimit limit) { m_voiceLimit = std::move(limit); }

 private:
  std::shared_ptr<AudioBackend> m_backend;
  std::shared_ptr<AudioData> m_data;
  std::string m_path;
  VoiceLimit m_voiceLimit;
};

}  // namespace platform
