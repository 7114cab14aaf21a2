/*
 * Holds the process-wide audio state: the back end, the asset folder, the channels still playing
 * and the playbacks that count against voice limits. Loading resolves a path and lets the back end
 * decode it, and the resulting Sound keeps both the back end and the data. Channels are tracked by
 * back end and voice number until they are stopped or deliverEvents finds their voice finished.
 * The state has no lock, so calls belong on the main thread.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Trace.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform {
namespace {

struct AudioState {
  // Null until the first call of Audio::backend, and again after setBackend was given null.
  std::shared_ptr<AudioBackend> backend;
  std::filesystem::path assetRoot;
  bool assetRootSet = false;
  // Playbacks that have not ended, by voice: a channel stays alive while it
  // plays, so its completion reaches whoever listens even if nobody holds it.
  std::map<std::pair<const AudioBackend*, int>, std::shared_ptr<SoundChannel>> channels;
  // Sound files already reported as missing or broken: a sound asked for on
  // every shot is told about once.
  std::set<std::filesystem::path> reported;
  // The playbacks heard under a voice limit, oldest first.
  struct Heard {
    // Only compared by address, to recognise playbacks of the same loaded data.
    const AudioData* data;
    std::string group;
    std::int64_t startMs;
    // Weak, so that this list does not keep an ended channel alive.
    std::weak_ptr<SoundChannel> channel;
  };
  std::vector<Heard> heard;
};

AudioState& state() {
  static AudioState s;
  return s;
}

void stopEveryChannel() {
  AudioState& s = state();
  // Stopping removes the channel from the table: walk a copy.
  const auto channels = s.channels;
  for (const auto& [key, channel] : channels) channel->stop();
  s.channels.clear();
}

// Why a sound file gave no sound, from what stands at its path.
std::string whyNoSound(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  // Tested before the error code, which may be set for a missing file as well.
  if (status.type() == std::filesystem::file_type::not_found) return "there is no such file";
  if (error) return error.message();
  if (std::filesystem::is_directory(status)) return "it is a folder, not a file";
  return "it cannot be read or is not a sound this game can decode";
}

}  // namespace

std::shared_ptr<AudioBackend> Audio::backend() {
  AudioState& s = state();
  if (!s.backend) {
    std::string whyNot;
    s.backend = SdlAudioBackend::open(&whyNot);
    if (!s.backend) {
      trace("Audio: no sound device (" + whyNot + "), sounds play silently");
      // The replacement is kept like a real back end, so the device is not tried again on each
      // call.
      s.backend = std::make_shared<FakeAudioBackend>();
    }
  }
  return s.backend;
}

void Audio::setBackend(std::shared_ptr<AudioBackend> backend) {
  // Must come before the exchange: the table's keys hold only the raw address of the old back end.
  stopEveryChannel();
  state().backend = std::move(backend);
}

std::filesystem::path Audio::get_assetRoot() {
  AudioState& s = state();
  if (!s.assetRootSet) {
    s.assetRoot = programFolder();
    s.assetRootSet = true;
  }
  return s.assetRoot;
}

void Audio::set_assetRoot(const std::filesystem::path& root) {
  state().assetRoot = root;
  // An empty root clears the mark, so the next get_assetRoot returns to the program's folder.
  state().assetRootSet = !root.empty();
}

std::shared_ptr<Sound> Audio::loadSound(const std::string& path, SoundKind kind) {
  if (path.empty()) return nullptr;
  std::filesystem::path file(path);
  if (file.is_relative()) file = get_assetRoot() / file;
  std::shared_ptr<AudioBackend> device = backend();
  std::shared_ptr<AudioData> data = device->load(path, file, kind);
  if (!data) {
    // insert reports true only for a path not yet in the set, which limits the warning to once per
    // file.
    if (state().reported.insert(file).second)
      warn("Audio: no sound from " + file.string() + ": " + whyNoSound(file));
    return nullptr;
  }
  return std::make_shared<Sound>(std::move(device), std::move(data), path);
}

void Audio::deliverEvents() {
  AudioState& s = state();
  // With no back end yet nothing can have finished, and polling alone should not open the device.
  if (!s.backend) return;
  for (const FinishedVoice& finished : s.backend->takeFinishedVoices()) {
    auto it = s.channels.find({s.backend.get(), finished.voice});
    // A listener called earlier in this loop may have stopped this voice or replaced the back end.
    if (it == s.channels.end()) continue;
    // Keep the channel for the dispatch: its listeners may drop every holder.
    const std::shared_ptr<SoundChannel> channel = it->second;
    // Erased before the dispatch, because listeners may change the table and make the iterator
    // invalid.
    s.channels.erase(it);
    channel->finish(finished.positionMs);
  }
}

std::size_t Audio::activeChannels() { return state().channels.size(); }

void Audio::track(const AudioBackend* backend, const std::shared_ptr<SoundChannel>& channel) {
  // The back end is part of the key because two back ends can give out the same voice number.
  state().channels[{backend, channel->get_voice()}] = channel;
}

void Audio::untrack(const AudioBackend* backend, int voice) { state().channels.erase({backend, voice}); }

void Audio::admit(const AudioData* data, const VoiceLimit& limit,
                  const std::shared_ptr<SoundChannel>& channel) {
  auto& heard = state().heard;
  // Ended, released and silenced playbacks leave first, so the counts below cover only what is
  // still heard.
  std::erase_if(heard, [](const AudioState::Heard& h) {
    const std::shared_ptr<SoundChannel> c = h.channel.lock();
    return !c || !c->isPlaying() || c->isSilenced();
  });
  const std::int64_t now = getTimer();
  const auto sameSound = [data](const AudioState::Heard& h) { return h.data == data; };
  const auto sameGroup = [&limit](const AudioState::Heard& h) {
    // An empty group matches nothing, so ungrouped sounds do not compete with each other.
    return !limit.group.empty() && h.group == limit.group;
  };
  // A copy that starts too soon after another is silenced itself and never enters the list, so it
  // displaces no older playback.
  if (limit.copies > 0 && std::any_of(heard.begin(), heard.end(), [&](const AudioState::Heard& h) {
        return sameSound(h) && now - h.startMs < VoiceLimit::COPY_APART_MS;
      })) {
    channel->silence();
    return;
  }
  heard.push_back({data, limit.group, now, channel});
  // Silences the oldest heard playbacks that `same` picks while more than `most` are heard.
  const auto keep = [&heard](int most, const auto& same) {
    // Zero or less means no limit.
    if (most <= 0) return;
    auto count = std::count_if(heard.begin(), heard.end(), same);
    // New entries go to the back, so walking from the front meets the oldest first: with a limit
    // of 3 and 4 matches, only the first match is silenced.
    for (auto it = heard.begin(); count > most && it != heard.end();) {
      if (!same(*it)) {
        ++it;
        continue;
      }
      if (const std::shared_ptr<SoundChannel> c = it->channel.lock()) c->silence();
      it = heard.erase(it);
      --count;
    }
  };
  keep(limit.copies, sameSound);
  keep(limit.groupVoices, sameGroup);
  if (limit.fullVoices <= 0 || limit.group.empty()) return;
  const auto voices = static_cast<double>(std::count_if(heard.begin(), heard.end(), sameGroup));
  // The squares of the shares add up to fullVoices: with 4 full voices and 16 heard, each gets
  // sqrt(4 / 16) = 0.5, and 16 * 0.25 = 4.
  const double share = voices > limit.fullVoices ? std::sqrt(limit.fullVoices / voices) : 1.0;
  // The older voices are set too, since each admission can change the share of the whole group.
  for (const AudioState::Heard& h : heard)
    if (sameGroup(h))
      if (const std::shared_ptr<SoundChannel> c = h.channel.lock()) c->set_groupShare(share);
}

}  // namespace platform
