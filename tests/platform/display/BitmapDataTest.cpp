#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"

namespace platform::display {
namespace {

std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

TEST(BitmapData, FillIsClippedAndOpaquePicturesStayOpaque) {
  BitmapData data(4, 3, true, 0);
  data.fillRect({-2, 1, 4, 10}, 0x80112233);
  EXPECT_EQ(data.getPixel32(0, 1), 0x80112233u);
  EXPECT_EQ(data.getPixel32(1, 2), 0x80112233u);
  EXPECT_EQ(data.getPixel32(2, 1), 0u);
  EXPECT_EQ(data.getPixel32(0, 0), 0u);
  EXPECT_EQ(data.getPixel32(9, 9), 0u);  // outside reads 0

  BitmapData opaque(2, 2, false, 0x00ABCDEF);
  EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
  opaque.setPixel32(0, 0, 0x00000001);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000001u);
}

TEST(BitmapData, InvalidSizesAreRefused) {
  for (const auto& size : {std::pair{0, 1}, std::pair{1, -1}, std::pair{BitmapData::MAX_SIZE + 1, 1}}) {
    EXPECT_THROW(BitmapData(size.first, size.second), std::invalid_argument);
  }
}

TEST(BitmapData, DisposedPictureIsEmptyAndInert) {
  BitmapData data(8, 8, true, 0xFFFFFFFF);
  data.dispose();
  EXPECT_TRUE(data.disposed());
  EXPECT_EQ(data.width(), 0);
  EXPECT_EQ(data.getPixel32(0, 0), 0u);
  data.fillRect({0, 0, 8, 8}, 0xFF000000);
  data.setPixel32(0, 0, 1);
  Sprite sprite;
  data.draw(sprite, Matrix{});
  EXPECT_TRUE(data.pixels().empty());
}

TEST(BitmapData, UnreadablePicturesAnswerNullAndTrace) {
  const auto folder = std::filesystem::path(::testing::TempDir());
  const std::string garbage = (folder / "garbage.png").string();
  std::ofstream(garbage) << "not a picture";
  for (const std::string& file : {(folder / "missing.png").string(), garbage}) {
    TraceCapture capture;
    EXPECT_EQ(BitmapData::loadFile(file), nullptr);
    EXPECT_NE(capture.text().find(file), std::string::npos);
  }
}

// A saved picture reads back pixel for pixel, translucent ones with their own
// colour (the file holds straight, not premultiplied, alpha); a file that
// cannot be written answers false and names itself.
TEST(BitmapData, SavedPicturesReadBackExactly) {
  const auto folder = std::filesystem::path(::testing::TempDir());
  const std::uint32_t pixels[] = {0xFF102030, 0x80FF0000, 0x4000FF80, 0x01FFFFFF, 0xFFFFFFFF, 0xC0123456};
  BitmapData picture(3, 2, true, 0);
  for (int i = 0; i < 6; ++i) picture.setPixel32(i % 3, i / 3, pixels[i]);
  const std::string file = (folder / "saved.png").string();
  ASSERT_TRUE(picture.savePng(file));
  const auto loaded = BitmapData::loadFile(file);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->width(), 3);
  ASSERT_EQ(loaded->height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(loaded->getPixel32(i % 3, i / 3), pixels[i]) << "pixel " << i;

  const std::string refused = (folder / "no-such-folder" / "saved.png").string();
  TraceCapture capture;
  EXPECT_FALSE(picture.savePng(refused));
  EXPECT_NE(capture.text().find("BitmapData: cannot save " + refused), std::string::npos) << capture.text();
}

// Kept decodes stand for the file only as long as it is unchanged: a file
// written again with the same size and time still reads as kept (which shows
// it was copied, not decoded), a new time or size decodes it again, and
// without keeping every load decodes.
TEST(BitmapData, KeptDecodesLastWhileTheFileIsUnchanged) {
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "kept.png").string();
  const auto write = [&file](std::uint32_t colour, int width) {
    BitmapData picture(width, 2, true, colour);
    ASSERT_TRUE(picture.savePng(file));
  };
  const auto firstPixel = [&file] {
    const auto loaded = BitmapData::loadFile(file);
    return loaded ? loaded->getPixel32(0, 1) : 0u;
  };
  write(0xFF102030, 3);
  BitmapData::keepDecodedFiles(true);
  EXPECT_EQ(firstPixel(), 0xFF102030u);
  const auto time = std::filesystem::last_write_time(file);
  const auto size = std::filesystem::file_size(file);
  write(0xFF405060, 3);
  ASSERT_EQ(std::filesystem::file_size(file), size) << "the colours are chosen to keep the size";
  std::filesystem::last_write_time(file, time);
  EXPECT_EQ(firstPixel(), 0xFF102030u) << "same size and time: the kept decode";
  std::filesystem::last_write_time(file, time + std::chrono::seconds(1));
  EXPECT_EQ(firstPixel(), 0xFF405060u) << "a new time: decoded again";
  write(0xFF708090, 4);
  std::filesystem::last_write_time(file, time + std::chrono::seconds(1));
  EXPECT_EQ(firstPixel(), 0xFF708090u) << "a new size: decoded again";
  BitmapData::keepDecodedFiles(false);
  write(0xFFA0B0C0, 4);
  std::filesystem::last_write_time(file, time + std::chrono::seconds(1));
  EXPECT_EQ(firstPixel(), 0xFFA0B0C0u) << "not kept: decoded";
}

// The darkness mask of a night level: a translucent fill with soft holes cut
// by a radial gradient circle drawn with the erase blend.
TEST(BitmapData, EraseBlendCutsSoftHoles) {
  BitmapData mask(1000, 300, true, 0);
  mask.fillRect(mask.rect(), 0xCC000000);
  Sprite spot;
  const double r = 70;
  spot.graphics().beginRadialGradientFill({0x000000, 0xFFFFFF}, {1.0, 0.0}, {100, 255},
                                          {-r, -r, 2 * r, 2 * r});
  spot.graphics().drawCircle(0, 0, r);
  spot.graphics().endFill();
  // Scaled by 0.5 for a hole of radius 35, centred on (500, 200).
  mask.draw(spot, Matrix{0.5, 0, 0, 0.5, 500, 200}, BlendMode::ERASE, true);

  EXPECT_EQ(alphaOf(mask.getPixel32(500, 200)), 0u);     // centre
  EXPECT_EQ(alphaOf(mask.getPixel32(510, 200)), 0u);     // inside 100/255 of the radius
  EXPECT_EQ(alphaOf(mask.getPixel32(540, 200)), 0xCCu);  // past the rim
  EXPECT_EQ(alphaOf(mask.getPixel32(300, 100)), 0xCCu);
  const std::uint32_t partial = alphaOf(mask.getPixel32(528, 200));
  EXPECT_GT(partial, 0u);
  EXPECT_LT(partial, 0xCCu);
  EXPECT_EQ(mask.getPixel32(540, 200) & 0xFFFFFF, 0u);  // colour kept

  // A second, overlapping hole erases more.
  mask.draw(spot, Matrix{0.5, 0, 0, 0.5, 540, 200}, BlendMode::ERASE, true);
  EXPECT_LT(alphaOf(mask.getPixel32(528, 200)), partial);
  // Refilling restores the darkness.
  mask.fillRect(mask.rect(), 0xCC000000);
  EXPECT_EQ(alphaOf(mask.getPixel32(500, 200)), 0xCCu);
}

TEST(BitmapData, DrawUsesChildTransformsAndNormalBlend) {
  BitmapData target(10, 10, true, 0);
  Sprite source;
  auto child = std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2, true, 0xFF00FF00));
  child->set_x(3);
  source.addChild(child);
  source.set_x(100);  // the source's own transform is not used
  target.draw(source, Matrix{1, 0, 0, 1, 1, 0});
  EXPECT_EQ(target.getPixel32(4, 0), 0xFF00FF00u);
  EXPECT_EQ(target.getPixel32(5, 1), 0xFF00FF00u);
  EXPECT_EQ(target.getPixel32(3, 0), 0u);
  EXPECT_EQ(target.getPixel32(6, 0), 0u);
}

TEST(DisplayList, ChildrenMoveBetweenParentsAndCyclesAreRefused) {
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  auto child = std::make_shared<Sprite>();
  auto other = std::make_shared<Sprite>();
  a->addChild(child);
  a->addChild(other);
  b->addChild(child);
  EXPECT_EQ(a->numChildren(), 1);
  EXPECT_EQ(child->parent(), b.get());
  a->addChildAt(child, 0);
  EXPECT_EQ(a->getChildIndex(child.get()), 0);
  EXPECT_EQ(b->numChildren(), 0);
  a->addChild(child);  // re-adding moves it to the top
  EXPECT_EQ(a->getChildIndex(child.get()), 1);
  EXPECT_THROW(child->addChild(a), std::invalid_argument);
  EXPECT_THROW(child->addChild(child), std::invalid_argument);
  EXPECT_THROW(b->addChildAt(other, 2), std::out_of_range);
  EXPECT_FALSE(b->removeChild(other.get()));
  EXPECT_EQ(a->getChildAt(5), nullptr);
  EXPECT_TRUE(a->contains(child.get()));
  a.reset();  // a parent that goes away leaves its children parentless
  EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayList, MatrixComposesScaleRotationTranslationAndConcatenates) {
  Sprite parent;
  parent.set_x(10);
  parent.set_scaleX(2);
  auto child = std::make_shared<Sprite>();
  child->set_rotation(90);
  child->set_y(5);
  parent.addChild(child);
  const Point p = child->concatenatedMatrix().transformPoint(1, 0);
  EXPECT_NEAR(p.x, 10, 1e-9);  // (1, 0) turns to (0, 1), moves to (0, 6), scales to (0, 6), moves to (10, 6)
  EXPECT_NEAR(p.y, 6, 1e-9);
  child->set_matrix({0, 2, -2, 0, 3, 4});
  EXPECT_NEAR(child->get_scaleX(), 2, 1e-9);
  EXPECT_NEAR(child->get_rotation(), 90, 1e-9);
  child->set_x(7);
  EXPECT_EQ(child->get_matrix(), (Matrix{0, 2, -2, 0, 7, 4}));
}

}  // namespace
}  // namespace platform::display
