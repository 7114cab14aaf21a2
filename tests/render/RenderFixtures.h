#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/AssetLibrary.h"

namespace render::test {

// An asset library over one folder: the id is the file's path in it.
class FolderAssetLibrary : public platform::display::AssetLibrary {
 public:
  explicit FolderAssetLibrary(std::filesystem::path root) : m_root(std::move(root)) {}

  bool exists(const std::string& id, std::optional<platform::display::AssetType>) const override;
  std::shared_ptr<platform::display::BitmapData> getBitmapData(const std::string& id) override;
  std::optional<platform::display::Bytes> getBytes(const std::string& id) override;
  std::shared_ptr<platform::display::Font> getFont(const std::string&) override { return nullptr; }
  std::shared_ptr<platform::Sound> getMusic(const std::string&) override { return nullptr; }
  std::optional<std::string> getPath(const std::string& id) const override;
  std::shared_ptr<platform::Sound> getSound(const std::string&) override { return nullptr; }
  std::optional<std::string> getText(const std::string& id) override;
  bool isLocal(const std::string&, std::optional<platform::display::AssetType>) const override {
    return true;
  }
  std::vector<std::string> list(std::optional<platform::display::AssetType>) const override { return {}; }
  void loadBitmapData(const std::string&,
                      std::function<void(std::shared_ptr<platform::display::BitmapData>)>) override {}
  void loadBytes(const std::string&, std::function<void(std::optional<platform::display::Bytes>)>) override {}
  void loadFont(const std::string&, std::function<void(std::shared_ptr<platform::display::Font>)>) override {}
  void loadMusic(const std::string&, std::function<void(std::shared_ptr<platform::Sound>)>) override {}
  void loadSound(const std::string&, std::function<void(std::shared_ptr<platform::Sound>)>) override {}
  void loadText(const std::string&, std::function<void(std::optional<std::string>)>) override {}

 private:
  std::filesystem::path m_root;
};

// Registers a library over `root` as the default one for its lifetime.
class ScopedAssets {
 public:
  explicit ScopedAssets(const std::filesystem::path& root);
  ~ScopedAssets();
  ScopedAssets(const ScopedAssets&) = delete;
  ScopedAssets& operator=(const ScopedAssets&) = delete;
};

// A fresh temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct AtlasFiles {
  // Picture: width x height, filled with the colours of the rectangles below.
  int width = 96;
  int height = 32;
  struct Fill {
    int x, y, w, h;
    std::uint32_t argb;
  };
  std::vector<Fill> fills;
  std::string json;  // the tile-location description
  std::vector<std::string> names;
  std::vector<std::int32_t> res;
  std::vector<double> frames;
  std::vector<std::int32_t> images;
};

// Writes <folder>/<name>.png, .json and _data.bin (folder relative to root).
void writeAtlas(const std::filesystem::path& root, const std::string& folderAndName, const AtlasFiles& files);
void writeText(const std::filesystem::path& file, const std::string& text);

// The small atlas of the tests: red 32 x 32 (tile 0), green 32 x 16 stored
// rotated (tile "0x1", anchor 2, 3), a gap at 2, blue 32 x 32 (tile 3, anchor
// 16, 16); resources "red", "green", "blue", a frame animation "anim" and a
// parts animation "parts".
AtlasFiles smallAtlas();
// An atlas with empty tables and a 1 x 1 picture.
AtlasFiles emptyAtlas();

constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;

}  // namespace render::test
