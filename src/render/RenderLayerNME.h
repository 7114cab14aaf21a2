#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/IRenderLayer.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace platform::display {
class Bitmap;
class Sprite;
}  // namespace platform::display

namespace render {

class VltViewMangerNME;

// The root of one view tree and the unit in which the scene reaches the
// display framework: each frame the tree becomes tile batches drawn with one
// call per run of same-atlas tiles. Inside `image`, from the bottom: the
// backdrop, the vector drawings, the tiles, the text fields, the light-spot
// mask. The layer also takes the pointer events the visual manager offers.
class RenderLayerNME : public veltmark::graphic::VltSpriteNME, public virtual IRenderLayer {
 public:
  // The light spot: gradient colours, alphas and ratios from centre to rim,
  // and the radius the shared spot shape is built at.
  static inline const std::vector<std::uint32_t> colors = {0x000000, 0xFFFFFF};
  static inline const std::vector<double> alphas = {1.0, 0.0};
  static inline const std::vector<int> rations = {100, 255};
  static constexpr double maxRad = 70.0;

  // backAlpha < 0: no backdrop.
  explicit RenderLayerNME(std::vector<std::string> atlasNames, double backAlpha = -1.0,
                          std::uint32_t backColor = 0);

  // Renders this frame; answers the statistics line when the manager's FPS
  // switch is on, else the empty string.
  std::string processRender(VltViewMangerNME& viewManager);

  bool eventDown(double x, double y, int button);
  bool eventUp(double x, double y, int button);
  bool eventMove(double x, double y);
  bool eventClick(double x, double y, int button);

  void enableBack(bool enable, std::uint32_t color, double alpha) override;
  double get_backAlpha() const override;
  double set_backAlpha(double value) override;
  bool hasBack() const { return back != nullptr; }
  void resize();

  bool set_visible(bool value) override;
  double set_alpha(double value) override;
  void onChildTouch(veltmark::graphic::VltViewObject*, double, double, int) override {}
  void onChildTouchUp(veltmark::graphic::VltViewObject*, double, double, int) override {}
  void onChildTouchDown(veltmark::graphic::VltViewObject*, double, double, int) override {}

  const std::vector<std::string>& get_atlasNames() const override { return atlasNames; }

  void initSpotLayer(int width, int height, std::uint32_t argb) override;
  void updateSpotLayerView(double x, double y, double scaleX, double scaleY) override;
  HoleData ctreateHole(double x, double y, double radius) override;
  void updateHoles(const std::vector<HoleData>& holes) override;
  void drawHole(const HoleData& hole);
  std::shared_ptr<platform::display::Sprite> createSpot(double radius);
  static std::shared_ptr<platform::display::Sprite> createSpotSprite(double radius);
  // Lays a hole's warm glow into the glow bitmap, under the darkness: where
  // glows overlap the stronger one stays, so that lights join without
  // piling up into white.
  void drawGlow(double x, double y, double radius);
  void destroySpotBitmap();

  std::shared_ptr<platform::display::Sprite> image;
  std::shared_ptr<veltmark::graphic::VltRenderData> renderData;
  std::shared_ptr<platform::display::Sprite> renderPlace;
  std::shared_ptr<platform::display::Sprite> textsPlace;
  std::shared_ptr<platform::display::Sprite> drawPlace;
  std::shared_ptr<platform::display::Sprite> back;
  std::uint32_t m_backColor = 0;
  std::vector<std::string> atlasNames;
  std::shared_ptr<platform::display::Bitmap> spotBitmap;
  double spotWidth = 0;
  double spotHeight = 0;
  std::uint32_t spotARGB = 0;
  int spotDX = 0;
  std::shared_ptr<platform::display::Sprite> __spot;
  // The light under the darkness: as wide as the mask and moved with it.
  std::shared_ptr<platform::display::Bitmap> glowBitmap;

 protected:
  void customDispose() override;
};

}  // namespace render
