#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The application identity under which per-user files are kept.
inline constexpr const char* APP_COMPANY = "veltmark";
inline constexpr const char* APP_FILE_NAME = "Ashen TD2";

// The per-user storage folder, created on demand:
// $VELTMARK_USER_DIR when set (tests point it at a temporary folder), else
// $XDG_DATA_HOME/veltmark/Ashen TD2, else ~/.local/share/veltmark/Ashen TD2.
std::filesystem::path userStorageFolder();

// Overrides the folder for this process (tests); an empty path restores the
// environment's choice.
void setUserStorageFolder(const std::filesystem::path& folder);

}  // namespace platform
