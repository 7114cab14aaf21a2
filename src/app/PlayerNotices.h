#pragma once

#include <optional>
#include <string>

namespace app {

// Something the player must be told in the game's own window: a file of his
// that the game could not use or could not write. Anything may post one from
// the start on, before the game's windows are up; the game application shows
// them one at a time, in the order posted, once no screen change or battle
// runs.
struct PlayerNotice {
  std::string title;
  std::string description;

  bool operator==(const PlayerNotice&) const = default;
};

class PlayerNotices {
 public:
  PlayerNotices() = delete;

  static void post(PlayerNotice notice);
  // A failed save of one of the player's files (named by file): posted only
  // for the first failure of a streak; saved ends the streak.
  static void postSaveFailure(const std::string& file, PlayerNotice notice);
  static void saved(const std::string& file);
  // What an unusable file held, for the words of its notice.
  enum class Holding { SETTINGS, ACHIEVEMENTS };
  // The notice of a file of settings (file, in folder) that the game could
  // not use, kept beside it as copy.
  static void postUnusable(const std::string& file, const std::string& folder, const std::string& copy,
                           Holding holding = Holding::SETTINGS);
  // The notice of a settings file (file, in folder) that could not be saved
  // for the reason, once a streak.
  static void postNotSaved(const std::string& file, const std::string& folder, const std::string& reason);
  // The oldest notice not yet shown, taken off the queue.
  static std::optional<PlayerNotice> take();
  static bool empty();
  static void clear();
};

}  // namespace app
