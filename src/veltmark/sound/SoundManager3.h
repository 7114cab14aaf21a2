#pragma once

#include <memory>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/sound/ISoundManager.h"

namespace platform {
class Sound;
}

namespace veltmark::sound {

// A sound manager that plays nothing: it stands in wherever a sound manager
// is expected and remembers only its master volume.
class SoundManager3 : public core::VltBaseObject, public ISoundManager {
 public:
  SoundManager3() = default;

  double get_masterVolume() const override { return m_masterVolume; }
  double set_masterVolume(double volume) override;
  int play(int soundId, int loop = 0) override;
  void stopAll() override {}
  void clear() override {}
  bool hasSound(int soundId) const override;
  void stopInstance(int instanceId) override;

  void addSound(int soundId, std::shared_ptr<platform::Sound> sound, double startTime = 0, double volume = 1,
                double panning = 0, bool loop = false);

 private:
  double m_masterVolume = 0;
};

}  // namespace veltmark::sound
