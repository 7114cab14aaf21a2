/*
 * Drives the music rules through a fake audio backend and a hand-moved timer, so playback can be
 * checked without sound hardware or waiting. The fixture registers a handful of tracks and puts
 * the static music interface on top of that manager; its tests then compare what a call returns
 * with the channels left alive and the current track id. The last test builds the whole media
 * layer instead, loads the real assets and follows one sound from start to its completion in the
 * frame step. Backend, lock and asset root are process-wide, so they are set before use and put
 * back afterwards.
 */
#include "media/MusicConst.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include "media/MediaLock.h"
#include "media/MediaManager.h"
#include "media/SoundConst.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "veltmark/sound/SoundManager.h"

namespace media {
namespace {

using veltmark::sound::SoundManager;

class MusicConstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty binding clears any lock, so a test that locks the media cannot silence the next
    // one.
    MediaLock::bind({});
    platform::seedRandom(7);
    platform::Audio::setBackend(fake);
    // Ids 0 to 4 are registered; the tests rely on 9 being free.
    for (int id = 0; id < 5; ++id) {
      manager->addSound(id, std::make_shared<platform::Sound>(fake, fake->makeData(4000), "track"), 0, 0.35);
    }
    MusicConst::create(manager);
  }
  void TearDown() override {
    MusicConst::destroy();
    manager->dispose();
    platform::Audio::setBackend(nullptr);
    MediaLock::bind({});
  }

  // The track ids of the music manager's live channels.
  std::vector<int> playingTracks() {
    std::vector<int> tracks;
    // A channel without a record is skipped. A track on two channels would be listed twice, so
    // comparing with a one-element list also proves that nothing plays doubled.
    for (int channel = 0; channel < 50; ++channel) {
      if (const auto* record = manager->getChannelRecord(channel)) tracks.push_back(record->sound_id);
    }
    return tracks;
  }

  // Declared first, so the timer is in place before the backend and manager are built and outlives
  // them.
  platform::ManualTimerScope timer;
  std::shared_ptr<platform::FakeAudioBackend> fake = std::make_shared<platform::FakeAudioBackend>();
  std::shared_ptr<SoundManager> manager = veltmark::core::create<SoundManager>();
};

TEST_F(MusicConstTest, TheTrackAlreadyPlayingGoesOnUndisturbed) {
  MusicConst& music = MusicConst::get_instance();
  const int channel = music.playMusic(MusicConst::MUS_MAP);
  EXPECT_EQ(channel, 0);
  EXPECT_TRUE(manager->getChannelRecord(channel)->loop);
  platform::advanceTimer(1500);
  EXPECT_EQ(music.playMusic(MusicConst::MUS_MAP), -1);
  EXPECT_EQ(playingTracks(), std::vector<int>{MusicConst::MUS_MAP});
  // A restart would have put the position back to 0 instead of the 1500 the timer moved.
  EXPECT_EQ(manager->getChannelRecord(channel)->channel->get_position(), 1500) << "not restarted";

  MusicConst::playMusicIntro();
  EXPECT_EQ(playingTracks(), std::vector<int>{MusicConst::MUS_INTRO_BOSS}) << "another track replaces it";
  MusicConst::playMusicBoss();
  EXPECT_EQ(playingTracks(), std::vector<int>{MusicConst::MUS_INTRO_BOSS});
  // The map track had channel 0 and its replacement channel 1; the second request must leave it
  // there.
  EXPECT_EQ(manager->getChannelRecord(1)->sound_id, MusicConst::MUS_INTRO_BOSS) << "started once";
  EXPECT_EQ(music.m_currentSoundID, MusicConst::MUS_INTRO_BOSS);

  MusicConst::stopMusic();
  EXPECT_TRUE(playingTracks().empty());
  EXPECT_EQ(music.m_currentSoundID, -1);
}

TEST_F(MusicConstTest, UnregisteredTrackStopsTheMusic) {
  MusicConst::playMusicInterface();
  EXPECT_EQ(MusicConst::get_instance().playMusic(9), -1);
  EXPECT_TRUE(playingTracks().empty());
  EXPECT_EQ(MusicConst::get_instance().m_currentSoundID, -1);
}

TEST_F(MusicConstTest, MissionsRotateTheBattleTracks) {
  for (int mission = 0; mission < 20; ++mission) {
    // Read before playing, because playMusicGameplay already moves the rotation on to the
    // following mission's track.
    const int expected = MusicConst::get_missionTrack();
    MusicConst::playMusicGameplay();
    EXPECT_EQ(MusicConst::get_instance().m_currentSoundID, expected);
    EXPECT_NE(MusicConst::get_missionTrack(), expected) << "two missions in a row never open alike";
    MusicConst::playMusicInterface();
  }
}

TEST_F(MusicConstTest, ChoosesABattleTrackOtherThanTheExcludedOne) {
  // No value, -1 and 7 exclude nothing, as none is a battle track; excluding 3 leaves 2 and 4.
  const std::pair<std::optional<int>, std::set<int>> cases[] = {
      {std::nullopt, {2, 3, 4}}, {-1, {2, 3, 4}}, {7, {2, 3, 4}}, {3, {2, 4}}, {2, {3, 4}}};
  for (const auto& [exclude, expected] : cases) {
    std::set<int> seen;
    // With 200 draws each permitted track should turn up, so the set shows both that none is
    // missing and that the excluded one never came. The fixed seed keeps the outcome repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(MusicConst::chooseMusicGameplay(exclude));
    EXPECT_EQ(seen, expected) << exclude.value_or(-99);
  }
}

TEST_F(MusicConstTest, LockedMediaPlayNoTrackButStopAndVolumeStillWork) {
  MediaLock::bind([] { return true; });
  EXPECT_EQ(MusicConst::get_instance().playMusic(MusicConst::MUS_MAP), -1);
  MusicConst::playMusicGameplay();
  EXPECT_TRUE(playingTracks().empty());
  MusicConst::stopMusic();
  EXPECT_EQ(MusicConst::set_volume(0.4), 0.4);
  EXPECT_EQ(MusicConst::get_volume(), 0.4);
}

TEST_F(MusicConstTest, EveryOperationNeedsTheInstance) {
  // TearDown calls destroy again, so it has to accept that the instance is already gone.
  MusicConst::destroy();
  const std::vector<std::function<void()>> operations = {
      [] { MusicConst::get_instance(); },      [] { MusicConst::playMusicIntro(); },
      [] { MusicConst::playMusicBoss(); },     [] { MusicConst::playMusicInterface(); },
      [] { MusicConst::playMusicGameplay(); }, [] { MusicConst::stopMusic(); },
      [] { MusicConst::process(0.1); },        [] { MusicConst::get_volume(); },
      [] { MusicConst::set_volume(1); },
  };
  for (const auto& operation : operations) {
    try {
      operation();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "You must call 'MusicConst::create' before using 'MusicConst'.");
    }
  }
  // Choosing a track needs no instance, unlike the operations above.
  const int track = MusicConst::chooseMusicGameplay();
  EXPECT_TRUE(track >= 2 && track <= 4);
}

TEST(MediaManager, LoadsTheTracksAppliesTheSettingsAndDeliversCompletionsEachFrame) {
  platform::ManualTimerScope timer;
  auto fake = std::make_shared<platform::FakeAudioBackend>();
  platform::Audio::setBackend(fake);
  platform::Audio::set_assetRoot(VELTMARK_ASSET_DIR);
  MediaManager::create();
  MediaManager::loadData(0.6, 0.3);

  ASSERT_NE(MediaManager::musicManager, nullptr);
  EXPECT_EQ(MediaManager::musicManager->get_masterVolume(), 0.6);
  for (int id = 0; id < 5; ++id) {
    const auto* entry = MediaManager::musicManager->getSoundEntry(id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_NE(entry->sound, nullptr) << "generated track " << id;
    // The per-track volume stays 0.35; the 0.6 setting acts on the manager's master volume.
    EXPECT_EQ(entry->volume, 0.35);
  }
  EXPECT_EQ(fake->loadCount("snd/_Music_mission3.ogg"), 1);
  EXPECT_EQ(SoundConst::get_volume(), 0.3);
  EXPECT_EQ(SoundConst::getSoundManager(SoundId{301})->get_masterVolume(), 0.3);
  EXPECT_EQ(MediaManager::sndPath("x"), "snd/x.ogg");
  EXPECT_EQ(MediaManager::sndCompressPath("x"), "snd/x.ogg");

  MusicConst::playMusicInterface();
  auto game = std::dynamic_pointer_cast<SoundManager>(SoundConst::getSoundManager(SoundId{301}));
  ASSERT_NE(game, nullptr);
  const int channel = SoundConst::playSoundID(SoundId::DenArrow);  // a generated file, read from disk
  ASSERT_EQ(channel, 0);
  // Time alone does not release the channel: the instance stays until process delivers the
  // completion.
  platform::advanceTimer(5000);
  EXPECT_TRUE(game->HasInstance(channel));
  MediaManager::process(1.0 / 30);
  EXPECT_FALSE(game->HasInstance(channel)) << "the frame delivered the completion";
  EXPECT_TRUE(MediaManager::musicManager->HasInstance(0)) << "the track loops";

  // Destroyed while the backend is still set; the looping track must have given up its voice too.
  MediaManager::destroy();
  EXPECT_EQ(fake->playingVoices(), 0u);
  platform::Audio::set_assetRoot({});
  platform::Audio::setBackend(nullptr);
}

}  // namespace
}  // namespace media
