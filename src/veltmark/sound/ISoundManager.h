#pragma once

#include "veltmark/core/IVltBaseObject.h"

namespace veltmark::sound {

// What the sound and music facades need of a sound manager.
class ISoundManager : public virtual core::IVltProcessable {
 public:
  virtual double get_masterVolume() const = 0;
  virtual double set_masterVolume(double volume) = 0;
  // Answers the id of the playing instance, or -1 when nothing plays.
  virtual int play(int soundId, int loop = 0) = 0;
  virtual void stopAll() = 0;
  virtual void clear() = 0;
  virtual bool hasSound(int soundId) const = 0;
  virtual void stopInstance(int instanceId) = 0;
};

}  // namespace veltmark::sound
