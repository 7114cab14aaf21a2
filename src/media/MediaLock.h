#pragma once

#include <functional>

namespace media {

// The global switch that keeps every sound and music track off. The
// application binds it to its own flag at start; unbound, media are on.
class MediaLock {
 public:
  static bool isLocked();
  // An empty source unbinds.
  static void bind(std::function<bool()> source);
};

}  // namespace media
