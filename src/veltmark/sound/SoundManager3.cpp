#include "veltmark/sound/SoundManager3.h"

namespace veltmark::sound {

double SoundManager3::set_masterVolume(double volume) {
  m_masterVolume = volume;
  return m_masterVolume;
}

int SoundManager3::play(int /*soundId*/, int /*loop*/) { return -1; }

bool SoundManager3::hasSound(int /*soundId*/) const { return false; }

void SoundManager3::stopInstance(int /*instanceId*/) {}

void SoundManager3::addSound(int /*soundId*/, std::shared_ptr<platform::Sound> /*sound*/,
                             double /*startTime*/, double /*volume*/, double /*panning*/, bool /*loop*/) {}

}  // namespace veltmark::sound
