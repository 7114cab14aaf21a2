/*
 * Finds an asset type by the place of its name in a table; the match is exact, including case.
 */
#include "platform/display/AssetLibrary.h"

#include <iterator>

namespace platform::display {
namespace {

// Must keep the order of AssetType, since the index is cast to it: "IMAGE" at 2 becomes IMAGE.
constexpr const char* TYPE_NAMES[] = {"BINARY", "FONT",  "IMAGE",    "MOVIE_CLIP",
                                      "MUSIC",  "SOUND", "TEMPLATE", "TEXT"};

}  // namespace

std::optional<AssetType> assetTypeFromName(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(TYPE_NAMES)); ++i) {
    if (name == TYPE_NAMES[i]) return static_cast<AssetType>(i);
  }
  return std::nullopt;
}

}  // namespace platform::display
