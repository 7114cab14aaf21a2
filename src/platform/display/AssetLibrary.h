#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
// Sounds are the audio layer's: the library loads them through it.
class Sound;
}  // namespace platform

namespace platform::display {

class BitmapData;
class Font;

// The kinds of asset, in the framework's order.
enum class AssetType { BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE, TEXT };

// The kind of that name ("BINARY" ... "TEXT"); unknown names answer nothing.
std::optional<AssetType> assetTypeFromName(const std::string& name);

using Bytes = std::vector<std::uint8_t>;

// A source of assets by id, held by the registry (Assets). A kind of
// nullopt means "any kind". Get operations answer null or nothing for what
// they cannot give; load operations answer later, on the main thread.
class AssetLibrary {
 public:
  // Installed by the registry: tells it that the library changed ("change").
  using EventCallback = std::function<void(AssetLibrary& library, const std::string& type)>;

  virtual ~AssetLibrary() = default;

  virtual bool exists(const std::string& id, std::optional<AssetType> kind) const = 0;
  virtual std::shared_ptr<BitmapData> getBitmapData(const std::string& id) = 0;
  virtual std::optional<Bytes> getBytes(const std::string& id) = 0;
  virtual std::shared_ptr<Font> getFont(const std::string& id) = 0;
  virtual std::shared_ptr<Sound> getMusic(const std::string& id) = 0;
  virtual std::optional<std::string> getPath(const std::string& id) const = 0;
  virtual std::shared_ptr<Sound> getSound(const std::string& id) = 0;
  virtual std::optional<std::string> getText(const std::string& id) = 0;
  virtual bool isLocal(const std::string& id, std::optional<AssetType> kind) const = 0;
  virtual std::vector<std::string> list(std::optional<AssetType> kind) const = 0;

  virtual void loadBitmapData(const std::string& id,
                              std::function<void(std::shared_ptr<BitmapData>)> handler) = 0;
  virtual void loadBytes(const std::string& id, std::function<void(std::optional<Bytes>)> handler) = 0;
  virtual void loadFont(const std::string& id, std::function<void(std::shared_ptr<Font>)> handler) = 0;
  virtual void loadMusic(const std::string& id, std::function<void(std::shared_ptr<Sound>)> handler) = 0;
  virtual void loadSound(const std::string& id, std::function<void(std::shared_ptr<Sound>)> handler) = 0;
  virtual void loadText(const std::string& id, std::function<void(std::optional<std::string>)> handler) = 0;

  EventCallback eventCallback;
};

}  // namespace platform::display
