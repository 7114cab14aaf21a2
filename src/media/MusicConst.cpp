/*
 * Plays music through one shared manager. Requests for a track end in playMusic, which silences
 * the manager before starting the new track and remembers its id. The choice of battle track is
 * static, so it is kept apart from the instance and survives destroy. Calls that reach the manager
 * throw until create has run.
 */
#include "media/MusicConst.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "media/MediaLock.h"
#include "platform/Random.h"

namespace media {
namespace {

constexpr const char* ERROR_NO_INSTANCE = "You must call 'MusicConst::create' before using 'MusicConst'.";
// Tracks loop until stopped; the manager reads any non-zero count as looping.
constexpr std::int32_t LOOP = 99999;

}  // namespace

MusicConst::MusicConst(std::shared_ptr<ISoundManager> manager) : musicManager(std::move(manager)) {
  // Each new instance redraws the shared mission track from all three, with nothing excluded.
  m_missionTrack = chooseMusicGameplay();
}

void MusicConst::create(std::shared_ptr<ISoundManager> manager) {
  m_instance = std::make_shared<MusicConst>(std::move(manager));
}

MusicConst& MusicConst::get_instance() {
  if (!m_instance) throw std::runtime_error(ERROR_NO_INSTANCE);
  return *m_instance;
}

void MusicConst::destroy() { m_instance.reset(); }

std::int32_t MusicConst::playMusic(std::int32_t id) {
  if (MediaLock::isLocked()) return -1;
  // This test must precede stopMusic, or a repeated request would cut the track and restart it.
  if (id == m_currentSoundID) return -1;
  stopMusic();
  // The old track has stopped by now, so an unknown id leaves silence and a current id of -1.
  if (!musicManager->hasSound(id)) return -1;
  const std::int32_t channelId = musicManager->play(id, LOOP);
  m_currentSoundID = id;
  return channelId;
}

void MusicConst::playMusicIntro() { get_instance().playMusic(MUS_INTRO_BOSS); }
void MusicConst::playMusicBoss() { get_instance().playMusic(MUS_INTRO_BOSS); }
void MusicConst::playMusicInterface() { get_instance().playMusic(MUS_MAP); }

void MusicConst::playMusicGameplay() {
  get_instance().playMusic(m_missionTrack);
  m_missionTrack = chooseMusicGameplay(m_missionTrack);
}

std::int32_t MusicConst::chooseMusicGameplay(std::optional<std::int32_t> exclude) {
  std::vector<std::int32_t> tracks{MUS_IN_BATTLE_1, MUS_IN_BATTLE_2, MUS_IN_BATTLE_3};
  if (exclude && *exclude != -1) {
    auto it = std::find(tracks.begin(), tracks.end(), *exclude);
    if (it != tracks.end()) tracks.erase(it);
  }
  // With two tracks left, a random value of 0.6 gives 1.2, hence index 1. The clamp below keeps a
  // value of 1.0 inside the list.
  const auto index = static_cast<std::size_t>(platform::random() * static_cast<double>(tracks.size()));
  return tracks[std::min(index, tracks.size() - 1)];
}

void MusicConst::stopMusic() {
  MusicConst& self = get_instance();
  self.musicManager->stopAll();
  self.m_currentSoundID = -1;
}

void MusicConst::process(double dt) { get_instance().musicManager->process(dt); }

double MusicConst::get_volume() { return get_instance().musicManager->get_masterVolume(); }

double MusicConst::set_volume(double v) { return get_instance().musicManager->set_masterVolume(v); }

}  // namespace media
