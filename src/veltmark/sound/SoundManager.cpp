#include "veltmark/sound/SoundManager.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/Trace.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::sound {
namespace {

constexpr const char* CLEAR_WARNING = "!!! WARRNING !!! SoundMAnager::clear is EMPTY";
// How many sweeps must find a finished channel's position unchanged before
// it is forgotten.
constexpr std::int32_t MAX_UNCHANGED_CHECKS = 20;

template <class Map>
std::vector<std::int32_t> keysOf(const Map& map) {
  std::vector<std::int32_t> keys;
  keys.reserve(map.size());
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

}  // namespace

SoundManager::SoundManager(std::shared_ptr<SoundMap> sounds)
    : sounds_(sounds ? std::move(sounds) : std::make_shared<SoundMap>()) {}

void SoundManager::addSound(std::int32_t id, std::shared_ptr<platform::Sound> sound, double start_time,
                            double volume, double panning, bool loop) {
  SoundEntry entry;
  entry.sound = std::move(sound);
  entry.sound_id = id;
  entry.volume = volume;
  entry.panning = panning;
  entry.start_time = start_time;
  entry.loop = loop;
  (*sounds_)[id] = std::move(entry);
}

bool SoundManager::hasSound(int id) const { return sounds_->count(id) != 0; }

const SoundEntry* SoundManager::getSoundEntry(std::int32_t id) const {
  auto it = sounds_->find(id);
  return it == sounds_->end() ? nullptr : &it->second;
}

int SoundManager::play(int id, int loop) {
  if (id == -1) return -1;
  const SoundEntry* entry = getSoundEntry(id);
  if (entry == nullptr || !entry->sound) return -1;
  return PlayAdvanced(id, loop != 0);
}

std::int32_t SoundManager::PlayAdvanced(std::int32_t id, bool loop) {
  RemoveStoppedChannels();
  if (id == -1) return -1;
  const SoundEntry* entry = getSoundEntry(id);
  if (entry == nullptr || !entry->sound) return -1;

  const platform::SoundTransform transform = CreateSoundTransform(id);
  const int loops = loop ? platform::AudioBackend::LOOP_FOREVER : 0;
  std::shared_ptr<platform::SoundChannel> channel = entry->sound->play(entry->start_time, loops, transform);
  if (!channel) return -1;
  // The platform's channel takes a plain listener; the manager is held by
  // its weak reference, so a playback that outlives the manager tells no one.
  channel->setCompleteListener([reference = getReference()](platform::SoundChannel& ended) {
    auto* self = dynamic_cast<SoundManager*>(reference->getObject());
    if (self == nullptr) return;
    // Kept alive for the call when shared (it may drop its last owner).
    const std::shared_ptr<SoundManager> owner = core::sharedAs<SoundManager>(self);
    self->OnSoundComplete(&ended);
  });

  ChannelRecord record;
  record.channel = std::move(channel);
  record.channel_id = current_channel_id;
  record.sound_id = id;
  record.loop = loop;
  record.length = entry->sound->get_length();
  ++current_channel_id;
  const std::int32_t channelId = record.channel_id;
  channels_[channelId] = std::move(record);
  return channelId;
}

void SoundManager::RemoveStoppedChannels() {
  for (std::int32_t channelId : keysOf(channels_)) {
    auto it = channels_.find(channelId);
    if (it == channels_.end()) continue;
    ChannelRecord& record = it->second;
    if (record.loop) continue;
    const double position = record.channel->get_position();
    if (position != record.pos) {
      record.pos = position;
      continue;
    }
    ++record.checks;
    // An unchanged position alone proves nothing: many plays within one
    // frame see every channel at the same place. Only a channel the device
    // no longer plays is forgotten.
    if (record.checks > MAX_UNCHANGED_CHECKS && !record.channel->isPlaying()) RemoveInstance(channelId);
  }
}

void SoundManager::stopInstance(int channel_id) { RemoveInstance(channel_id); }

void SoundManager::RemoveInstance(std::int32_t channel_id) {
  if (channel_id == -1) return;
  auto it = channels_.find(channel_id);
  if (it == channels_.end()) return;
  // Out of the table first: stopping may reach back into this manager.
  std::shared_ptr<platform::SoundChannel> channel = std::move(it->second.channel);
  channels_.erase(it);
  if (!channel) return;
  channel->stop();
  channel->setCompleteListener(nullptr);
}

void SoundManager::stopAll() {
  for (std::int32_t channelId : keysOf(channels_)) RemoveInstance(channelId);
}

double SoundManager::set_masterVolume(double v) {
  master_volume_ = v;
  for (auto& [channelId, record] : channels_) {
    if (record.channel) record.channel->set_soundTransform(CreateSoundTransform(record.sound_id));
  }
  return v;
}

void SoundManager::clear() { platform::trace(CLEAR_WARNING); }

bool SoundManager::IsSoundPlaying(std::int32_t sound_id) const {
  for (const auto& [channelId, record] : channels_) {
    if (record.sound_id == sound_id) return true;
  }
  return false;
}

bool SoundManager::HasInstance(std::int32_t channel_id) const { return channels_.count(channel_id) != 0; }

const ChannelRecord* SoundManager::getChannelRecord(std::int32_t channel_id) const {
  auto it = channels_.find(channel_id);
  return it == channels_.end() ? nullptr : &it->second;
}

platform::SoundTransform SoundManager::CreateSoundTransform(std::int32_t sound_id) const {
  platform::SoundTransform transform;
  if (const SoundEntry* entry = getSoundEntry(sound_id)) {
    transform.volume = entry->volume * master_volume_;
    transform.pan = entry->panning;
  } else {
    transform.volume = master_volume_;
  }
  return transform;
}

void SoundManager::OnSoundComplete(platform::SoundChannel* channel) {
  for (const auto& [channelId, record] : channels_) {
    if (record.channel.get() == channel) {
      // The walk ends here, before the table changes.
      RemoveInstance(channelId);
      return;
    }
  }
}

void SoundManager::Dispose() {
  // Every playback stops, looping or not: a sound left playing would outlive
  // the manager that is the only one able to stop it.
  stopAll();
  channels_.clear();
  for (auto& [id, entry] : *sounds_) {
    if (entry.sound) entry.sound->close();
    entry.sound.reset();
  }
  sounds_ = std::make_shared<SoundMap>();
}

void SoundManager::customDispose() { Dispose(); }

}  // namespace veltmark::sound
