#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "render/RenderLayerNME.h"

namespace render {
namespace {

std::uint32_t alphaAt(const RenderLayerNME& layer, int x, int y) {
  return layer.spotBitmap->get_bitmapData()->getPixel32(x, y) >> 24;
}

TEST(LightSpot, TheMaskCoversTheWidthPlusBothMarginsInTheDarkness) {
  auto layer = veltmark::core::create<RenderLayerNME>(std::vector<std::string>{});
  layer->initSpotLayer(1000, 700, 0xCC000000);
  ASSERT_TRUE(layer->spotBitmap);
  const auto& data = *layer->spotBitmap->get_bitmapData();
  EXPECT_EQ(data.width(), 1800);
  EXPECT_EQ(data.height(), 700);
  EXPECT_EQ(data.getPixel32(0, 0), 0xCC000000u);
  EXPECT_EQ(data.getPixel32(1799, 699), 0xCC000000u);
  EXPECT_EQ(layer->image->getChildAt(layer->image->numChildren() - 1), layer->spotBitmap) << "mask on top";
  layer->updateSpotLayerView(0, 0, 1, 1);
  EXPECT_EQ(layer->spotBitmap->get_x(), -400);
  layer->dispose();
}

TEST(LightSpot, HolesEraseAroundTheirShiftedCentreAndUpdateHolesRedrawsThem) {
  auto layer = veltmark::core::create<RenderLayerNME>(std::vector<std::string>{});
  layer->initSpotLayer(1000, 700, 0xCC000000);
  const HoleData hole = layer->ctreateHole(100, 200, 35);
  EXPECT_DOUBLE_EQ(layer->__spot->get_scaleX(), 0.5);
  EXPECT_EQ(alphaAt(*layer, 500, 200), 0u) << "centre fully lit";
  EXPECT_EQ(alphaAt(*layer, 500 + 40, 200), 0xCCu) << "outside the rim untouched";
  EXPECT_LT(alphaAt(*layer, 500 + 25, 200), 0xCCu);
  layer->ctreateHole(700, 200, 35);
  layer->updateHoles({hole});
  EXPECT_EQ(alphaAt(*layer, 1100, 200), 0xCCu) << "a removed light leaves darkness";
  EXPECT_EQ(alphaAt(*layer, 500, 200), 0u);
  layer->dispose();
  EXPECT_FALSE(layer->spotBitmap);
}

}  // namespace
}  // namespace render
