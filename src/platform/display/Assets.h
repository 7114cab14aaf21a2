#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/AssetLibrary.h"

namespace platform::display {

// The framework's asset registry: libraries by name, the one named "default"
// answering every id. Each get operation asks the library whether the id
// exists with a fitting kind first and answers null or nothing otherwise.
// Main thread only.
class Assets {
 public:
  static constexpr const char* DEFAULT_LIBRARY = "default";

  // Installs the registry's change callback on the library.
  static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
  static void unregisterLibrary(const std::string& name);
  static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);

  static bool exists(const std::string& id, std::optional<AssetType> kind = std::nullopt);
  // Pictures are cached by id unless useCache is false.
  static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  static std::optional<Bytes> getBytes(const std::string& id);
  static std::shared_ptr<Font> getFont(const std::string& id);
  static std::shared_ptr<Sound> getMusic(const std::string& id);
  static std::optional<std::string> getPath(const std::string& id);
  static std::shared_ptr<Sound> getSound(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  static std::vector<std::string> list(std::optional<AssetType> kind = std::nullopt);

  static void clearCache();
};

}  // namespace platform::display
