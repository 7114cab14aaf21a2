#include "media/SoundManagerKX5.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace media {
namespace {

class SoundManagerKX5Test : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Audio::setBackend(fake);
    for (const char* path : {"snd/ButtonClick.ogg", "snd/ShotTavern.ogg", "snd/AbilityGeneralProtect.ogg"}) {
      fake->addFile(path, 300);
    }
  }
  void TearDown() override {
    manager->dispose();
    platform::Audio::setBackend(nullptr);
  }

  platform::ManualTimerScope timer;
  std::shared_ptr<platform::FakeAudioBackend> fake = std::make_shared<platform::FakeAudioBackend>();
  std::shared_ptr<SoundManagerKX5> manager = veltmark::core::create<SoundManagerKX5>();
};

TEST_F(SoundManagerKX5Test, LoadsAFileOnTheFirstPlayOfItsIdOnly) {
  EXPECT_FALSE(manager->hasSound(101));
  EXPECT_EQ(manager->play(101), 0);
  EXPECT_EQ(manager->play(101), 1);
  EXPECT_EQ(fake->loadCount("snd/ButtonClick.ogg"), 1);
  EXPECT_EQ(manager->getSoundEntry(101)->volume, 0.5);
  EXPECT_EQ(manager->getSoundEntry(101)->start_time, 0);
  EXPECT_FALSE(manager->getSoundEntry(101)->loop);
}

TEST_F(SoundManagerKX5Test, TwoIdsOfOneFileReadItOnceEach) {
  manager->play(1726);
  manager->play(1801);
  EXPECT_EQ(fake->loadCount("snd/ShotTavern.ogg"), 2);
  EXPECT_TRUE(manager->hasSound(1726));
  EXPECT_TRUE(manager->hasSound(1801));
}

TEST_F(SoundManagerKX5Test, IdsWithoutAFileStaySilentAndUnregistered) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int id : {407, 1608, -1, 0}) {
      EXPECT_EQ(manager->play(id), -1) << id;
      EXPECT_FALSE(manager->hasSound(id)) << id;
    }
  }
}

TEST_F(SoundManagerKX5Test, AFileThatFailsToLoadIsTriedAgainOnEveryPlay) {
  platform::Audio::set_assetRoot("/nonexistent-veltmark-assets");
  EXPECT_EQ(manager->play(102), -1);
  EXPECT_EQ(manager->play(102), -1);
  EXPECT_EQ(fake->loadCount("snd/BadgeUnlocked.ogg"), 2);
  fake->addFile("snd/BadgeUnlocked.ogg", 100);
  EXPECT_EQ(manager->play(102), 0);
  platform::Audio::set_assetRoot({});
}

TEST_F(SoundManagerKX5Test, EntryVolumeAboveOneReachesTheTransform) {
  const int channel = manager->play(1702);
  EXPECT_EQ(manager->getChannelRecord(channel)->channel->get_soundTransform().volume, 1.5);
}

TEST_F(SoundManagerKX5Test, LoadSoundIgnoresNullAndReadsAnyNonZeroLoop) {
  manager->loadSound(5, nullptr);
  EXPECT_FALSE(manager->hasSound(5));
  manager->loadSound(5, std::make_shared<platform::Sound>(fake, fake->makeData(10), "x"), 0, 1, 0, -1);
  EXPECT_TRUE(manager->getSoundEntry(5)->loop);
}

}  // namespace
}  // namespace media
