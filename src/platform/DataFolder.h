#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Where the game's data lies: its generated pictures, sounds, fonts and
// definition files, the folder that its asset "manifest" lists them from.

// The file whose presence marks a folder as holding the data: the asset
// library reads nothing without it, and it is written last by the build.
inline constexpr const char* DATA_MARKER = "manifest";

// Whether the folder holds the data: it has the marker file.
bool holdsData(const std::filesystem::path& folder);

// The places to look, in the order they are tried. Empty entries are
// skipped. A folder named by the player's option is the only place looked
// at: the player chose it, and data found elsewhere would hide the mistake.
struct DataFolderPlaces {
  // The running program's folder and the installed data relative to it
  // ("../share/ashen-td2"): an installed game finds its data wherever its
  // prefix is.
  std::filesystem::path programFolder;
  std::filesystem::path installedRelative;
  // The build folder the program was built in, for runs from the build.
  std::filesystem::path buildFolder;
  // The "--data DIR" option, alone when given; then the folder named by the
  // program's environment variable, whose name the message gives the player.
  std::filesystem::path option;
  std::filesystem::path environment;
  std::string environmentVariable;
};

struct DataFolderSearch {
  std::filesystem::path found;               // empty when no place holds the data
  std::vector<std::filesystem::path> tried;  // every place looked at, in order
  bool byOption = false;                     // the one place tried was the option's
  std::string environmentVariable;           // the places' variable, for the message
};

// The first place that holds the data, and every place looked at, each a
// whole path (a relative one taken from the working folder).
DataFolderSearch findDataFolder(const DataFolderPlaces& places);

// One line for the player when no place holds the data, naming each folder
// tried (or the option's, and why it is refused) and how to name another.
std::string noDataFolderMessage(const DataFolderSearch& search);

}  // namespace platform
