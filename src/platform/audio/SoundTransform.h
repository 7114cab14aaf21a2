#pragma once

namespace platform {

// How loud a playback sounds and where: volume 0 (silent) to 1 (full; louder
// values are clamped by the back end), pan -1 (left) to 1 (right).
struct SoundTransform {
  double volume = 1.0;
  double pan = 0.0;
};

}  // namespace platform
