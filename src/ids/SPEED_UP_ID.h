#pragma once

namespace ids {

// How the speed-up control behaves; the user setting speedUp holds one of these.
class SPEED_UP_ID {
 public:
  SPEED_UP_ID() = delete;

  // Fast only while the speed button or key is held down.
  static constexpr int SPEED_UP_HOLD = 0;
  // One tap switches fast speed on, the next one off.
  static constexpr int SPEED_UP_TAP = 1;
};

}  // namespace ids
