#pragma once

#include <set>
#include <string>

namespace app {

// The three user settings that outlive a run, in static fields that any part
// of the program reads and writes; load and save move them between the
// fields and the settings store "/kx5_settings.dat" (a tagged string map
// {"sound", "music", "speedUp"} in local shared-object storage).
class GlobalSettings {
 public:
  static constexpr const char* SETTINGS_NAME = "/kx5_settings.dat";

  GlobalSettings() = delete;

  // Volume of the sound effects.
  static inline double sound = 1.0;
  // Volume of the music.
  static inline double music = 1.0;
  // The fast-speed button: true toggles, false holds.
  static inline bool speedUp = true;

  static void load();
  static void save();

  // A missing store, a value that is not a map and the save lock leave the
  // fields as they are; a failure is traced and keeps what was read so far.
  // A store file that gives no settings is kept aside at once (numbered
  // like every unusable file) and the player is told; when it cannot be
  // kept, the next save tries again and fails rather than write over it.
  static void _load(const std::string& name);
  // A failure is traced and told to the player, once for a streak.
  static void _save(const std::string& name);

 private:
  static void keepAside(const std::string& name);
  // Stores whose unusable file could not be kept aside at load.
  static inline std::set<std::string> s_keepBeforeSave;
};

}  // namespace app
