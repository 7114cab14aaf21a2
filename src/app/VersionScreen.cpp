/*
 * Adds music and a tap sound to the base screen's life cycle, with each override also calling the
 * base version.
 */
#include "app/VersionScreen.h"

#include <string>
#include <vector>

#include "app/IDeviceControl.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"

namespace app {

VersionScreen::VersionScreen(std::shared_ptr<render::IVisualManager> visualManager,
                             std::shared_ptr<IDeviceControl> device)
    : GameScreen(std::move(visualManager), std::vector<std::string>{}), ref_device(std::move(device)) {}

void VersionScreen::initAfterLoading() {
  GameScreen::initAfterLoading();
  media::MusicConst::playMusicIntro();
}

void VersionScreen::processScreen(double dt) {
  GameScreen::processScreen(dt);
  if (ref_device && ref_device->get_isTap()) media::SoundConst::playClick();
}

void VersionScreen::customDispose() {
  // processScreen tests this pointer, so a step after disposal finds no device and plays no click.
  ref_device.reset();
  GameScreen::customDispose();
}

}  // namespace app
