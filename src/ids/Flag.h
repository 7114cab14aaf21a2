#pragma once

namespace ids {

// Developer switches that strip parts of the game from a run. All are off;
// the global initialisation switches them off again before any screen exists,
// and their readers decide what each one leaves out.
class Flag {
 public:
  Flag() = delete;

  // No sound and no music: nothing is loaded, every play request answers -1.
  static inline bool LOCK_MEDIA = false;
  // No persistence: profiles and user settings are neither loaded nor saved.
  static inline bool LOCK_SAVES = false;
  // No encyclopedia inside a mission.
  static inline bool DISABLE_IN_GAME_GRIMORALIA = false;
  // Switched off with the others at start.
  static inline bool ENABLE_RADIUS_BY_GRAPHICS = false;
  // A bare scene for screenshots: straight into a mission with the HUD's
  // map view and the building overlays hidden.
  static inline bool DISABLE_LAYERS_FOR_PRINTSCREEN = false;
};

}  // namespace ids
