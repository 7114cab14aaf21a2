#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The folder of the engine's programs among the user's data folders.
inline constexpr const char* APP_COMPANY = "veltmark";

// The program names its application before it asks for the per-user folder:
// the folder's last part, the one its players' saves are found under.
void setApplicationName(const std::string& name);
const std::string& applicationName();

// The per-user storage folder, created on demand:
// $VELTMARK_USER_DIR when set (tests point it at a temporary folder), else
// $XDG_DATA_HOME/veltmark/<application>, else
// <home>/.local/share/veltmark/<application> with $HOME or, without it, the
// home folder of the user database. Empty when none of these is known, or
// the program named no application: never a folder that other users or
// other programs share. The game then plays without saving (see
// userStorageProblem).
std::filesystem::path userStorageFolder();

// Why there is no per-user folder, for the player; empty when there is one.
std::string userStorageProblem();

// Why the per-user folder is not a folder the game can have (it could not
// be made: a parent the user cannot write, a link to nothing, a file in the
// way), with what to do about it; empty when it is a folder.
std::string storageFolderRefusal(const std::filesystem::path& folder);

// The choice above from the environment's values (null or empty: unset);
// relative XDG and home paths are not used, as XDG's rules say.
std::filesystem::path storageFolderFrom(const char* userDir, const char* xdgDataHome, const char* home,
                                        const char* databaseHome);

// Overrides the folder for this process (tests); an empty path restores the
// environment's choice.
void setUserStorageFolder(const std::filesystem::path& folder);
// Tests: as if no per-user folder were known (HOME unset and no home in the
// user database), until setUserStorageFolder is called.
void forgetUserStorageFolder();

}  // namespace platform
