#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "veltmark/sound/ISoundManager.h"

namespace media {

// Plays the game's music tracks, one at a time and looping, and rotates the
// three battle tracks so that two missions in a row do not open alike.
class MusicConst {
 public:
  using ISoundManager = veltmark::sound::ISoundManager;

  // Track ids: the sound ids of the tracks in the music manager.
  static constexpr std::int32_t MUS_INTRO_BOSS = 0;
  static constexpr std::int32_t MUS_MAP = 1;
  static constexpr std::int32_t MUS_IN_BATTLE_1 = 2;
  static constexpr std::int32_t MUS_IN_BATTLE_2 = 3;
  static constexpr std::int32_t MUS_IN_BATTLE_3 = 4;

  explicit MusicConst(std::shared_ptr<ISoundManager> musicManager);

  static void create(std::shared_ptr<ISoundManager> musicManager);
  static MusicConst& get_instance();
  // Drops the instance (shutdown and tests); the manager is not disposed.
  static void destroy();

  // Plays a track looping; the track already playing goes on undisturbed
  // (answers -1). Answers the channel id or -1.
  std::int32_t playMusic(std::int32_t id);

  static void playMusicIntro();
  static void playMusicBoss();
  static void playMusicInterface();
  // Plays the next mission's battle track and picks the one after it.
  static void playMusicGameplay();
  // A random battle track other than `exclude`.
  static std::int32_t chooseMusicGameplay(std::optional<std::int32_t> exclude = std::nullopt);
  static void stopMusic();
  static void process(double dt);
  static double get_volume();
  static double set_volume(double v);

  // The battle track the next mission opens with.
  static std::int32_t get_missionTrack() { return m_missionTrack; }

  std::shared_ptr<ISoundManager> musicManager;
  std::int32_t m_currentSoundID = -1;

 private:
  static inline std::shared_ptr<MusicConst> m_instance;
  static inline std::int32_t m_missionTrack = MUS_IN_BATTLE_1;
};

}  // namespace media
