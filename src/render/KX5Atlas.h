#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/global/Global.h"
#include "veltmark/graphic/atlas/VltAtlasData.h"
#include "veltmark/graphic/atlas/VltTileLocation.h"

namespace platform::display {
class BitmapData;
}

namespace render {

// The game's atlas: built from three files ("<name>.png", "<name>.json" and
// "<name>_data.bin") in small stages, one per processLoading call, so that
// frames keep running while it loads. Stages: 1 tiles, 2 sheet, 3 names,
// 4 images, 5 frame data, 6 and later resource records; stages 4 to 6 read at
// most STEP array values per call.
class KX5Atlas : public veltmark::graphic::atlas::VltAtlasData {
 public:
  static constexpr int STEP = 6000;

  // A new atlas record for the atlas name, ready to load: its folder follows
  // the screen profile's resource type, its render scale is 1 / screen scale.
  static std::shared_ptr<KX5Atlas> createAtlas(std::int32_t textureID, const std::string& name,
                                               bool smooth = true);
  // The picture asset of an atlas name as createAtlas sets it (without ".png").
  static std::string imageNameFor(const std::string& name);

  void createData(std::int32_t textureID, const std::string& imageName, const std::string& imageDataName,
                  const std::string& animationDataName, bool smooth = true, double renderScale = 1.0);
  // Runs the next stage; true once the atlas is complete. Missing or
  // truncated files throw std::runtime_error.
  bool processLoading();
  // Stores the translation negated, like every scene-graph matrix.
  void addFrameData(std::int32_t imageNumber, double a, double b, double c, double d, double tx, double ty);
  void reloadTileSheet(const std::shared_ptr<platform::display::BitmapData>& picture);
  // The picture asset name + ".png", not cached; throws when it is missing.
  static std::shared_ptr<platform::display::BitmapData> LoadBitmapData(const std::string& name);
  // Why the picture "<name>.png" did not load: no such asset, or a damaged file.
  static std::runtime_error pictureFailure(const std::string& name);

  // Where the sheet stage takes its picture when set (a picture decoded
  // ahead of time); null from it fails the stage as a missing picture does.
  std::function<std::shared_ptr<platform::display::BitmapData>()> pictureSource;

  std::shared_ptr<veltmark::graphic::VltViewObject> createViewObject(const std::string& name) override;
  bool isLoaded() const override { return m_complete && tileSheet != nullptr; }
  bool get_complete() const { return m_complete; }

  std::string imageName;
  std::string imageDataName;
  std::string animationDataName;
  int m_loadingStep = 0;
  int m_resCounter = 0;
  int m_imgsCounter = 0;
  int m_framesCounter = 0;
  // Only while loading.
  std::vector<std::optional<veltmark::graphic::atlas::VltTileLocation>> tiles;
  std::unique_ptr<app::AtlasBinData> data;

 protected:
  void customDispose() override;

 private:
  void loadTiles();
  void loadSheet();
  void loadNames();
  void loadImages();
  void loadFrames();
  bool loadResources();

  bool m_complete = false;
};

}  // namespace render
