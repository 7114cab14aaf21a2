#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundTransform.h"

namespace platform {

class SoundChannel;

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

 private:
  std::shared_ptr<AudioBackend> m_backend;
  std::shared_ptr<AudioData> m_data;
  std::string m_path;
};

}  // namespace platform
