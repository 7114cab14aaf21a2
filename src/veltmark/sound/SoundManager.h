#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/audio/SoundTransform.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/sound/ISoundManager.h"

namespace platform {
class Sound;
class SoundChannel;
}  // namespace platform

namespace veltmark::sound {

// One registered sound and how it is played.
struct SoundEntry {
  std::shared_ptr<platform::Sound> sound;
  std::int32_t sound_id = -1;
  double volume = 1.0;
  double panning = 0.0;
  double start_time = 0.0;  // milliseconds
  // Kept with the sound; whether a playback loops is chosen per play.
  bool loop = false;
};

// One started playback.
struct ChannelRecord {
  std::shared_ptr<platform::SoundChannel> channel;
  std::int32_t channel_id = -1;
  std::int32_t sound_id = -1;
  bool loop = false;
  double pos = 0;  // last position (ms) seen by the stopped-channel sweep
  std::int32_t checks = 0;
  double length = 0;  // the sound's length (ms) when the playback started
};

using SoundMap = std::map<std::int32_t, SoundEntry>;

// Plays registered sounds on channels it numbers itself. Sound ids and
// channel ids are separate number spaces; -1 is "none" in both. The master
// volume scales every playback, the running ones included.
class SoundManager : public core::VltBaseObject, public ISoundManager {
 public:
  // Managers may share one table of sounds; without one they get their own.
  explicit SoundManager(std::shared_ptr<SoundMap> sounds = nullptr);

  void addSound(std::int32_t id, std::shared_ptr<platform::Sound> sound, double start_time = 0,
                double volume = 1, double panning = 0, bool loop = false);
  bool hasSound(int id) const override;

  // Any non-zero loop plays the sound until it is stopped.
  int play(int id, int loop = 0) override;
  // The worker of play: volume, offset and panning come from the registered
  // entry (the master volume rescales them later), so only the loop is asked.
  std::int32_t PlayAdvanced(std::int32_t id, bool loop = false);

  void stopInstance(int channel_id) override;
  void RemoveInstance(std::int32_t channel_id);
  void stopAll() override;

  double get_masterVolume() const override { return master_volume_; }
  double set_masterVolume(double v) override;

  // Keeps every sound; only writes a warning to the trace.
  void clear() override;

  // The manager's queries; nothing in the game asks them, the sound tests do.
  bool IsSoundPlaying(std::int32_t sound_id) const;
  bool HasInstance(std::int32_t channel_id) const;
  platform::SoundTransform CreateSoundTransform(std::int32_t sound_id) const;

  void OnSoundComplete(platform::SoundChannel* channel);
  // Forgets non-looping playbacks whose completion never came: those the
  // device no longer plays and whose position has stopped moving.
  void RemoveStoppedChannels();

  // Stops every playback this manager started and closes its sounds.
  void Dispose();

  // Observation points for the sound tests; the game never reads a record.
  // The records, for inspection.
  const ChannelRecord* getChannelRecord(std::int32_t channel_id) const;
  std::size_t get_numChannels() const { return channels_.size(); }
  const SoundEntry* getSoundEntry(std::int32_t id) const;

 protected:
  void customDispose() override;

 private:
  std::shared_ptr<SoundMap> sounds_;
  std::map<std::int32_t, ChannelRecord> channels_;
  std::int32_t current_channel_id = 0;
  double master_volume_ = 1.0;
};

}  // namespace veltmark::sound
