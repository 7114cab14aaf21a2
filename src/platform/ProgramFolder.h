#pragma once

#include <filesystem>

namespace platform {

// The folder that holds the running program (its data lies beside it in a
// build and in ../share/ashen-td2 when installed): the executable as the
// kernel sees it (/proc/self/exe), so that a start through a symbolic link,
// or from another working directory, finds the same folder.
// Where that cannot be read, the working directory.
std::filesystem::path programFolder();

}  // namespace platform
