#pragma once

namespace ids {

// The game as the system knows it. The programs hand both to the platform:
// the folder under the user's data folder that keeps the players' saves,
// settings and log (a new name would lose them), and the environment
// variable that names a folder of the game's data.
class APPLICATION_ID {
 public:
  APPLICATION_ID() = delete;

  static constexpr const char* FOLDER_NAME = "Ashen TD2";
  static constexpr const char* DATA_VARIABLE = "ASHEN_TD2_DATA";
};

}  // namespace ids
