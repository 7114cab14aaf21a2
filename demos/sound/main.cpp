// Plays the map music and a handful of event sounds through the game's sound
// managers, so that the audio path can be heard end to end:
//
//   veltmark_sound_demo [--seconds N]
//
// Sounds are read from "snd/" beside the program. Without an audio device
// the program runs silently on the device-less back end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/DefaultAssetLibrary.h"
#include "app/base/GlobalRes.h"
#include "app/global/Global.h"
#include "media/MediaManager.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "platform/audio/Audio.h"
#include "platform/display/Assets.h"

int main(int argc, char** argv) {
  double seconds = 10;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
  }
  std::printf("veltmark sound demo: %s back end, sounds from %s/snd\n", platform::Audio::backend()->name(),
              platform::Audio::get_assetRoot().c_str());

  // The managers find their files through the resource facade and the
  // sound manifest laid out beside the program.
  platform::display::Assets::registerLibrary(
      platform::display::Assets::DEFAULT_LIBRARY,
      std::make_shared<app::DefaultAssetLibrary>(
          (platform::Audio::get_assetRoot() / "manifest.snd.json").string(), false));
  app::GlobalRes::init(&app::Global::get_instance());
  MediaManager::create();
  MediaManager::loadData(1.0, 1.0);
  media::MusicConst::playMusicInterface();

  // One event per half second, cycling through a few kinds of sound.
  using Event = void (*)();
  const Event events[] = {
      [] { media::SoundConst::playClick(); },
      [] { media::SoundConst::playBuildSound("Orcs"); },
      [] { media::SoundConst::playProjectileCreated("denArrow"); },
      [] { media::SoundConst::playHit("denArrow"); },
      [] { media::SoundConst::playUnitHit("knight", false); },
      [] { media::SoundConst::playUnitDie("peasant", false); },
      [] { media::SoundConst::playItemPickedUp("goldCoin"); },
      [] { media::SoundConst::playGrandSpellActivated(3); },
      [] { media::SoundConst::playMissionCompleteSound(); },
  };
  const double frameTime = 1.0 / 30.0;
  const int frames = static_cast<int>(seconds / frameTime);
  const int framesPerEvent = 15;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % framesPerEvent == framesPerEvent - 1) {
      events[(frame / framesPerEvent) % (sizeof(events) / sizeof(events[0]))]();
    }
    MediaManager::process(frameTime);
    std::this_thread::sleep_for(std::chrono::duration<double>(frameTime));
  }

  media::MusicConst::stopMusic();
  MediaManager::destroy();
  platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  platform::Audio::setBackend(nullptr);
  std::printf("veltmark sound demo: done\n");
  return 0;
}
