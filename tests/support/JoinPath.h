#pragma once

#include <string>
#include <string_view>

namespace test_support {

// A folder baked into the build and the names under it, appended in place: GCC
// 12 takes a chain of + from std::string(FOLDER) for a copy out of bounds
// (-Warray-bounds) at some lengths of the folder's path, so that a checkout in
// another place stops the build.
inline std::string joinPath(std::string_view folder, std::string_view rest, std::string_view more = {}) {
  std::string path(folder);
  path += rest;
  path += more;
  return path;
}

}  // namespace test_support
