/*
 * Checks when a BitmapData gives up its pixels, how it gets them back from its file, and how
 * PictureBatchLoader hands decoded pictures over. The fixture draws with a software renderer onto
 * a 16 x 16 surface, so what was drawn can be read straight from memory. The tests write PNG files
 * into the fixture's folder and load them again; a first draw uploads the texture, and that upload
 * is what may release the pixels. Where a TraceCapture is in scope, the test also checks what was
 * traced.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureBatchLoader.h"

namespace platform::display {
namespace {

namespace fs = std::filesystem;

// Colours are 0xAARRGGBB, the same layout as the surface's ARGB8888 pixels, so values read from a
// picture and from the surface compare directly.
constexpr std::uint32_t PAGE_RED = 0xFFFF0000;
constexpr std::uint32_t PAGE_CLEAR = 0x00000000;

// A picture file 8 x 4: red left half, transparent right half.
std::string writeHalfRed(const fs::path& folder, const std::string& name) {
  BitmapData picture(8, 4, true, PAGE_CLEAR);
  // The rectangle is x, y, width, height: columns 0 to 3 become red in all four rows, and columns
  // 4 to 7 stay clear.
  picture.fillRect({0, 0, 4, 4}, PAGE_RED);
  const std::string file = (folder / name).string();
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns a string.
  EXPECT_TRUE(picture.savePng(file));
  return file;
}

// A software renderer over a surface: textures live in memory, no window.
class PictureMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: other test processes (and other builds) run
    // these tests at the same time.
    folder = fs::path(::testing::TempDir()) / ("picture_memory_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // 32 bits a pixel is what lets drawnPixel read the surface as an array of uint32.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    // The order matters: destroying an SDL renderer also destroys its textures, so the pictures
    // let go of theirs first. The surface goes last, since the renderer draws onto it.
    BitmapData::releaseTexturesOf(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code error;
    fs::remove_all(folder, error);
  }
  // Draws the picture at the origin and reads the screen pixel (x, y).
  std::uint32_t drawnPixel(BitmapData& picture, int x, int y) {
    // Opaque black behind the picture makes a transparent pixel read 0xFF000000, which differs
    // from the 0 returned when there is no texture.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = picture.texture(renderer, false);
    if (texture == nullptr) return 0;
    const SDL_Rect target{0, 0, picture.width(), picture.height()};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    // SDL may queue drawing commands; presenting makes them run, so the surface is up to date
    // before it is read.
    SDL_RenderPresent(renderer);
    // The pitch is the length of a row in bytes, so a quarter of it is the row length in pixels.
    // With a pitch of 64, pixel (2, 1) is at index 1 * 16 + 2 = 18.
    return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
  }

  fs::path folder;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(PictureMemory, ADrawnOnlyPageKeepsNoPixelsAndStillDrawsAfterItsRendererWent) {
  auto page = BitmapData::loadFile(writeHalfRed(folder, "page.png"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getPixel32(1, 1), PAGE_RED);  // before upload the pixels are there
  EXPECT_EQ(drawnPixel(*page, 1, 1), PAGE_RED);
  EXPECT_TRUE(page->pixelsReleased());
  EXPECT_TRUE(page->pixels().empty());
  // An empty vector may still hold its memory; a capacity of 0 shows that the memory itself was
  // given back.
  EXPECT_EQ(page->pixels().capacity(), 0u);
  // A renderer taking its textures back: the page reads its file again.
  BitmapData::releaseTexturesOf(renderer);
  // Texture and pixels are both gone here, so the red can only come from reading the file again.
  EXPECT_EQ(drawnPixel(*page, 2, 2), PAGE_RED);
  EXPECT_TRUE(page->pixelsReleased());
}

// Covers both pictures that a file could not restore: one loaded and then changed, and one made in
// memory. Drawing them must not release anything.
TEST_F(PictureMemory, PicturesDrawnIntoKeepTheirPixels) {
  auto page = BitmapData::loadFile(writeHalfRed(folder, "drawn.png"));
  ASSERT_NE(page, nullptr);
  // The green pixel lies in the transparent half and is not in the file, so it would be lost if
  // the page were released and read again.
  page->setPixel32(6, 1, 0xFF00FF00);
  BitmapData made(4, 4, true, PAGE_CLEAR);
  drawnPixel(*page, 0, 0);
  drawnPixel(made, 0, 0);
  EXPECT_FALSE(page->pixelsReleased());
  EXPECT_EQ(page->getPixel32(6, 1), 0xFF00FF00u);
  EXPECT_FALSE(made.pixelsReleased());
  EXPECT_EQ(made.pixels().size(), 16u);
}

TEST_F(PictureMemory, AnAlphaMaskAnswersHitTestsAfterTheRelease) {
  auto page = BitmapData::loadFile(writeHalfRed(folder, "mask.png"));
  ASSERT_NE(page, nullptr);
  // Set before the first draw, because that draw releases the pixels and the mask has to be made
  // from them.
  page->setPixelRetention(PixelRetention::ALPHA_MASK);
  drawnPixel(*page, 0, 0);
  ASSERT_TRUE(page->pixelsReleased());
  TraceCapture capture;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(page->hitTest(x, y), x < 4) << x << "," << y;
      // The shift leaves only the alpha byte, 0xFFFF0000 >> 24 = 0xFF; the colour is not checked,
      // as a mask holds alpha alone.
      EXPECT_EQ(page->getPixel32(x, y) >> 24, x < 4 ? 0xFFu : 0u);
    }
  }
  // -1 and 8 are the first columns outside the valid range 0 to 7; they miss and are not traced
  // either.
  EXPECT_FALSE(page->hitTest(-1, 0));
  EXPECT_FALSE(page->hitTest(8, 0));
  EXPECT_EQ(capture.lines(), 0);
}

TEST_F(PictureMemory, APictureThatKeptNothingReadsTransparentTracesOnceAndWritesBringItBack) {
  auto page = BitmapData::loadFile(writeHalfRed(folder, "nothing.png"));
  ASSERT_NE(page, nullptr);
  drawnPixel(*page, 0, 0);
  ASSERT_TRUE(page->pixelsReleased());
  {
    TraceCapture capture;
    EXPECT_EQ(page->getPixel32(1, 1), 0u);
    EXPECT_FALSE(page->hitTest(1, 1));
    EXPECT_FALSE(page->savePng((folder / "copy.png").string()));
    // Three calls failed but only two lines came: getPixel32 and hitTest share one.
    EXPECT_EQ(capture.lines(), 2);  // one for the reads, one for the refused save
  }
  // A write reads the file again, then keeps the pixels.
  page->setPixel32(7, 3, 0xFF0000FF);
  EXPECT_FALSE(page->pixelsReleased());
  // The write touched only (7, 3), so red at (1, 1) shows that the whole picture was read back
  // before the write was applied.
  EXPECT_EQ(page->getPixel32(1, 1), PAGE_RED);
  EXPECT_EQ(drawnPixel(*page, 7, 3), 0xFF0000FFu);
  EXPECT_FALSE(page->pixelsReleased());

  // Without a file, what a write brings back is transparent.
  auto lost = BitmapData::loadFile(writeHalfRed(folder, "lost.png"));
  ASSERT_NE(lost, nullptr);
  drawnPixel(*lost, 0, 0);
  // Removed after the release, so neither pixels nor file are left to restore the picture from.
  fs::remove(folder / "lost.png");
  TraceCapture capture;
  lost->fillRect({0, 0, 1, 1}, 0xFF0000FF);
  EXPECT_EQ(lost->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(lost->getPixel32(1, 1), 0u);
  EXPECT_GE(capture.lines(), 1);
}

TEST_F(PictureMemory, TheBatchLoaderHandsPagesOverInListOrderAndFailsOnlyBrokenOnes) {
  const auto write = [&](const std::string& name, int w, int h) {
    const std::string file = (folder / name).string();
    EXPECT_TRUE(BitmapData(w, h, true, PAGE_RED).savePng(file));
    return file;
  };
  // The big page takes far longer to decode than the 1 x 1 one after it, so list order cannot come
  // about just by decoding order.
  const std::string big = write("big.png", 2048, 1024);
  const std::string tiny = write("tiny.png", 1, 1);
  const std::string truncated = (folder / "truncated.png").string();
  {
    std::ifstream in(big, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary stream closes at the end of the statement, so the cut file is complete on disk
    // before the loader opens it.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  const std::string garbage = (folder / "garbage.png").string();
  // These are the eight signature bytes of a PNG, so the file looks like one at its start and
  // fails only after that.
  std::ofstream(garbage, std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing more";
  const std::vector<std::string> files = {big, tiny, truncated, write("mid.png", 300, 200), garbage, tiny};

  TraceCapture capture;
  std::vector<std::size_t> order;
  std::vector<bool> loaded;
  {
    PictureBatchLoader loader(files, 3);
    // Called for failed entries too, with a null picture. The vectors it fills are declared
    // outside the block so that they outlive the loader.
    loader.delivery = [&](std::size_t index, std::shared_ptr<BitmapData> picture) {
      order.push_back(index);
      loaded.push_back(picture != nullptr);
    };
    // The tiny page waits for the big one before it; the middle one comes
    // with the failed one before it.
    EXPECT_EQ(loader.take(1)->width(), 1);
    // Asking for entry 3 first delivers the broken entry 2 as null, then returns 3.
    const auto middle = loader.take(3);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->width(), 300);
    EXPECT_EQ(loader.take(1), nullptr);  // handed over once
    while (!loader.done()) loader.poll();
  }
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(loaded, (std::vector<bool>{true, true, false, true, false, true}));
  EXPECT_NE(capture.text().find("truncated.png"), std::string::npos);
  EXPECT_NE(capture.text().find("garbage.png"), std::string::npos);
  EXPECT_GE(PictureBatchLoader::defaultThreads(), 2);
}

TEST_F(PictureMemory, PagesForASoftwareRendererAreDecodedStraightIntoTheirTextures) {
  const std::string page = writeHalfRed(folder, "direct.png");
  const std::string truncated = (folder / "direct_truncated.png").string();
  {
    const std::string big = (folder / "direct_big.png").string();
    ASSERT_TRUE(BitmapData(512, 256, true, PAGE_RED).savePng(big));
    std::ifstream in(big, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  TraceCapture capture;
  std::vector<std::size_t> order;
  std::shared_ptr<BitmapData> first, last;
  {
    PictureBatchLoader loader({page, truncated, page}, 2, renderer);
    loader.delivery = [&](std::size_t index, std::shared_ptr<BitmapData> picture) {
      order.push_back(index);
      if (index == 0) first = picture;
      if (index == 1) {
        EXPECT_EQ(picture, nullptr);
      }
    };
    // Taking the last entry delivers the ones before it on the way, so no polling is needed.
    last = loader.take(2);
  }
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_NE(capture.text().find("direct_truncated.png"), std::string::npos);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  // Nothing has been drawn yet: with a renderer given, the pictures arrive already released.
  EXPECT_TRUE(first->pixelsReleased());
  EXPECT_EQ(first->pixels().capacity(), 0u);
  EXPECT_EQ(first->width(), 8);
  EXPECT_EQ(drawnPixel(*first, 1, 1), PAGE_RED);
  EXPECT_EQ(drawnPixel(*first, 6, 1), 0xFF000000u);  // transparent over black
  EXPECT_EQ(drawnPixel(*last, 2, 2), PAGE_RED);

  // The renderer taking its textures back while pages load: they read their
  // files again at their next upload.
  PictureBatchLoader loader({page, page}, 2, renderer);
  // This also takes the texture of the earlier page, so both draws below depend on reading the
  // file again.
  BitmapData::releaseTexturesOf(renderer);
  const auto again = loader.take(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(drawnPixel(*again, 2, 2), PAGE_RED);
  EXPECT_EQ(drawnPixel(*first, 3, 3), PAGE_RED);
}

TEST_F(PictureMemory, TheBatchLoaderDecodesOnlyAFewPagesAheadOfTheOnesHandedOver) {
  // Pages decoded into pixel vectors wait for the consumer; files beyond the
  // few allowed ahead are not even read until earlier ones are handed over.
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) files.push_back(writeHalfRed(folder, "ahead" + std::to_string(i) + ".png"));
  TraceCapture capture;
  PictureBatchLoader loader(files, 6);
  // Gives a loader that reads too far ahead the time to do so; without the pause the files could
  // vanish before it got to them and the test would pass by luck.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::size_t ahead = PictureBatchLoader::MAX_DECODED_AHEAD;
  // The limit must be below the six files for this test to check anything, otherwise nothing is
  // removed here.
  for (std::size_t i = ahead; i < files.size(); ++i) fs::remove(files[i]);
  // Each take lets the loader move on, but the later files are gone by then, so a null picture
  // proves that the file had not been read early.
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(loader.take(i) != nullptr, i < ahead) << i;
}

}  // namespace
}  // namespace platform::display
