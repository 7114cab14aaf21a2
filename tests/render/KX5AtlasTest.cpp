/*
 * Drives KX5Atlas from files on disk to finished views and checks the tables it builds on the way.
 * Most tests write a small atlas into a temporary folder, name its files with createData and then
 * call processLoading until it answers true; the tables of tiles, images, frames and resources are
 * compared number by number. Others feed it long, damaged or missing files, or sheets made by the
 * atlas generator. Nothing is read before the first processLoading, so files may be written up to
 * that point.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/base/ScreenConstKX5.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/AtlasBuilder.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "render/KX5Atlas.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/AdvTilesheet.h"
#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltImageTT.h"

namespace render {
namespace {

using test::AtlasFiles;

class KX5AtlasTest : public ::testing::Test {
 protected:
  // The atlas comes back with its files named but not yet loaded, so each test decides how many
  // loading calls to make. The last argument is the render scale: 0.5 shows a picture of 32 pixels
  // 16 wide.
  std::shared_ptr<KX5Atlas> atlasOf(const AtlasFiles& files,
                                    const std::string& name = "imgIPadRetinaObj/fix") {
    test::writeAtlas(folder.path(), name, files);
    auto atlas = veltmark::core::create<KX5Atlas>();
    atlas->createData(7, name, name + ".json", name + "_data.bin", true, 0.5);
    return atlas;
  }
  // Calls processLoading until it answers true; answers the number of calls.
  static int loadAll(KX5Atlas& atlas) {
    // Counts the calls that answer false, and the final one is added on return: five times false
    // and then true gives 6. An atlas that is still unfinished after more than 1000 calls gives
    // -1, so a stuck loader fails the test instead of hanging it.
    int calls = 0;
    while (!atlas.processLoading()) {
      if (++calls > 1000) return -1;
    }
    return calls + 1;
  }

  // Must stay above assets, whose initializer takes the path of this folder.
  test::TempFolder folder;
  test::ScopedAssets assets{folder.path()};
};

TEST_F(KX5AtlasTest, LoadsTheSmallAtlasThroughEveryStage) {
  auto atlas = atlasOf(test::smallAtlas());
  // Each call does one stage of a small atlas. The atlas may not report itself loaded until the
  // sixth, even though some tables are filled earlier.
  for (int stage = 1; stage <= 5; ++stage) {
    EXPECT_FALSE(atlas->processLoading()) << "stage " << stage;
    EXPECT_FALSE(atlas->isLoaded());
  }
  EXPECT_TRUE(atlas->processLoading());
  EXPECT_TRUE(atlas->isLoaded());
  EXPECT_TRUE(atlas->tiles.empty()) << "loading tables are released";
  EXPECT_FALSE(atlas->data);

  // Hex names, and the gap at 2 repeats tile 0's rectangle.
  ASSERT_EQ(atlas->tileSheet->tileCount(), 4);
  EXPECT_EQ(atlas->tileSheet->tileRects()[1], (platform::display::Rectangle{32, 0, 32, 16}));
  EXPECT_EQ(atlas->tileSheet->tileRects()[2], (platform::display::Rectangle{0, 0, 32, 32}));

  EXPECT_EQ(atlas->resNames.at("parts"), 4);
  ASSERT_EQ(atlas->images.size(), 3u);
  const auto& green = *atlas->images[1];  // rotated, anchor (2, 3)
  EXPECT_EQ(green.tileIndex, 1);
  EXPECT_TRUE(green.anchor.has_value());
  // The corners are measured from the anchor. The tile lies as 32 x 16 on the sheet, so the
  // upright picture is 16 x 32, and the anchor (2, 3) puts its corners at (-2, -3) and (14, 29).
  EXPECT_EQ(green.TLx, -2);
  EXPECT_EQ(green.TLy, -3);
  EXPECT_EQ(green.BRx, 16 - 2);
  EXPECT_EQ(green.BRy, 32 - 3);
  EXPECT_EQ(atlas->images[2]->tileIndex, 3);
  EXPECT_EQ(atlas->images[2]->TLx, -16);

  EXPECT_EQ(atlas->framesDataImage, (std::vector<std::int32_t>{0, 2}));
  // Six numbers for each frame, with the translation negated. A zero translation therefore becomes
  // -0.0, which compares equal to 0.
  EXPECT_EQ(atlas->framesDataMatrix, (std::vector<double>{1, 0, 0, 1, -10, 4, 1, 0, 0, 1, -0.0, -0.0}));
  // Where each resource starts in resourceDataFrames, by resource number: number 3 starts at 6 and
  // takes the four values 1, 2, 0, 2, and "parts", number 4, starts at 10.
  EXPECT_EQ(atlas->resourceDataInfo, (std::vector<std::int32_t>{0, 2, 4, 6, 10}));
  EXPECT_EQ(atlas->resourceDataFrames,
            (std::vector<std::int32_t>{0, 0, 0, 1, 0, 2, 1, 2, 0, 2, 2, 0, 1, 0, 2, 0, 1}));
  // 12 and 14 are positions in resourceDataFrames too, where the runs 1, 0 and 2, 0, 1 of "parts"
  // begin.
  EXPECT_EQ(atlas->framesNumbersIndex, (std::vector<std::int32_t>{2, 12, 14}));

  auto view = atlas->createViewObject("blue");
  auto* bitmap = dynamic_cast<veltmark::graphic::VltBitmapNME*>(view.get());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->get_image(), atlas->images[2]);
  EXPECT_DOUBLE_EQ(bitmap->get_width(), 16);
  view->dispose();
  atlas->dispose();
}

// A stage with nothing to read still takes its own call, so the count is the same as for the small
// atlas.
TEST_F(KX5AtlasTest, AnEmptyAtlasCompletesOnTheSixthCall) {
  auto atlas = atlasOf(test::emptyAtlas());
  EXPECT_EQ(loadAll(*atlas), 6);
  atlas->dispose();
}

TEST_F(KX5AtlasTest, LongTablesAreReadInBudgetsOfStepValues) {
  AtlasFiles files = test::emptyAtlas();
  files.json = R"({"elements":[{"name":"0","x":0,"y":0,"w":1,"h":1,"a":0}]})";
  files.images.assign(9000, 0);  // 3000 records
  // 1999 records of three values end at 5997, just under the budget. The next record starts inside
  // it and ends at 5997 + 8 = 6005, which is the counter expected below.
  for (int i = 0; i < 1999; ++i) files.res.insert(files.res.end(), {9, 0, 0});
  files.res.insert(files.res.end(), {9, 1, 5, 0, 0, 0, 0, 0});  // crosses the 6000 budget: read whole
  for (int i = 0; i < 1000; ++i) files.res.insert(files.res.end(), {9, 0, 0});
  files.names.assign(3000, "n");
  auto atlas = atlasOf(files);
  // These three calls pass the stages before the images. The fourth reads 6000 of the 9000 image
  // values, or 2000 records, and leaves the step where it is so that the fifth can read the rest.
  for (int i = 0; i < 3; ++i) atlas->processLoading();
  atlas->processLoading();
  EXPECT_EQ(atlas->m_imgsCounter, 6000);
  EXPECT_EQ(atlas->m_loadingStep, 3) << "stage 4 runs again";
  atlas->processLoading();
  EXPECT_EQ(atlas->images.size(), 3000u);
  atlas->processLoading();  // frames
  EXPECT_FALSE(atlas->processLoading());
  EXPECT_EQ(atlas->m_resCounter, 6005);
  EXPECT_TRUE(atlas->processLoading());
  // 1999 + 1 + 1000 records: neither the split between two calls nor the repeated name loses one.
  EXPECT_EQ(atlas->resourceDataInfo.size(), 3000u);
  atlas->dispose();
}

TEST_F(KX5AtlasTest, FailuresOfTheFilesAreClearErrors) {
  AtlasFiles bad = test::emptyAtlas();
  // The second value of a record is its format. The loader is expected to refuse 3, and only on
  // the sixth call, when the resource table is read.
  bad.res = {9, 3, 0};
  auto atlas = atlasOf(bad);
  for (int i = 0; i < 5; ++i) atlas->processLoading();
  try {
    atlas->processLoading();
    // Records the failure without leaving the test, so the atlas is still disposed of.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Nado realizovat drugie formati");
  }
  atlas->dispose();
  auto missing = veltmark::core::create<KX5Atlas>();
  // Naming files that do not exist is accepted; the error comes with the first loading call.
  missing->createData(1, "nope", "nope.json", "nope_data.bin");
  EXPECT_THROW(missing->processLoading(), std::runtime_error);
  missing->dispose();
}

// A page whose file is there but cut short is named as damaged, with its
// file, not as missing; a page that is not there is missing.
TEST_F(KX5AtlasTest, ADamagedPageIsNamedAsDamagedAndAMissingOneAsMissing) {
  test::writeAtlas(folder.path(), "imgIPadRetinaObj/fix", test::smallAtlas());
  const std::filesystem::path page = folder.path() / "imgIPadRetinaObj" / "fix.png";
  // A PNG signature and header chunk take 8 + 25 = 33 bytes, so a page cut to 40 still begins like
  // a picture but has lost its pixels.
  std::filesystem::resize_file(page, 40);
  const auto messageOf = [](const std::string& name) {
    try {
      KX5Atlas::LoadBitmapData(name);
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    // A call that does not throw gives a text that fails the comparisons below.
    return std::string("no error");
  };
  const std::string damaged = messageOf("imgIPadRetinaObj/fix");
  EXPECT_NE(damaged.find("is damaged"), std::string::npos) << damaged;
  EXPECT_NE(damaged.find("fix.png"), std::string::npos) << damaged;
  EXPECT_EQ(damaged.find("no picture asset"), std::string::npos) << damaged;
  EXPECT_EQ(messageOf("imgIPadRetinaObj/none"),
            "KX5Atlas.LoadBitmapData(): no picture asset imgIPadRetinaObj/none.png");
}

TEST_F(KX5AtlasTest, DamagedNumbersNeverReadOutsideTheTables) {
  AtlasFiles files = test::smallAtlas();
  // Two image records of three values each. Their tiles, 99 and -4, lie on either side of the
  // sheet's range, and both must be caught.
  files.images = {99, 0, 0, -4, 0, 0};       // tiles the sheet does not have
  files.res = {9, 0, 77, 9, 1, 1000000, 1};  // a missing picture, then a count far past the end
  auto atlas = atlasOf(files);
  EXPECT_EQ(loadAll(*atlas), 6);
  EXPECT_EQ(atlas->images[0]->tileIndex, -1) << "draws nothing";
  // The count of 1000000 is cut to the one value left in the table. Picture number 77 is kept as
  // read, and the view made from it has no image.
  EXPECT_EQ(atlas->resourceDataFrames, (std::vector<std::int32_t>{0, 77, 1, 1, 1}));
  auto view = atlas->createViewObject("red");  // names picture 77
  auto* bitmap = dynamic_cast<veltmark::graphic::VltBitmapNME*>(view.get());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->get_image(), nullptr);
  view->dispose();
  atlas->dispose();
}

TEST_F(KX5AtlasTest, CreateAtlasPicksTheFolderAndRenderScaleOfTheProfile) {
  app::ScreenConstKX5::create(1024, 768);
  // No files are written for these names: the test looks only at what createAtlas sets and never
  // starts loading.
  auto gui = KX5Atlas::createAtlas(4, "interface", false);
  EXPECT_EQ(gui->imageName, "imgIPadRetina/interface");
  EXPECT_EQ(gui->imageDataName, "imgIPadRetina/interface.json");
  EXPECT_EQ(gui->animationDataName, "imgIPadRetina/interface_data.bin");
  EXPECT_FALSE(gui->smooth);
  EXPECT_DOUBLE_EQ(gui->renderScale, 0.5);
  auto obj = KX5Atlas::createAtlas(5, "ground");
  EXPECT_EQ(obj->imageName, "imgIPadRetinaObj/ground");
  EXPECT_TRUE(obj->smooth);
  gui->dispose();
  obj->dispose();
}

// The generator puts a picture drawn twice on the sheet once; the loader
// gives both images that tile, each with its own anchor, and a different
// picture keeps a tile of its own.
TEST_F(KX5AtlasTest, PicturesDrawnTwiceShareOneTileOfTheGeneratedSheet) {
  // Stand-in pictures depend on size, category and colour only: "twin" is
  // "one" anchored elsewhere. Taller than wide, they lie turned on the sheet.
  const tools::atlasgen::ArtCatalogue catalogue = tools::atlasgen::parseArtCatalogue(
      "atlas fix obj\n"
      "art fix one   pic 1 10x20 center item #E04020\n"
      "art fix other pic 1 10x20 center item #2040E0\n"
      "art fix twin  pic 1 10x20 bottom item #E04020\n",
      {});
  ASSERT_EQ(catalogue.atlases.size(), 1u);
  const tools::atlasgen::AtlasFiles built = tools::atlasgen::buildAtlas(catalogue.atlases[0]);
  // The twin's picture is 10 x 20 in the catalogue and 20 x 40 in pixels, so sharing its tile
  // saves 800 pixels.
  EXPECT_EQ(built.sharedPixels, 20 * 40);
  const std::string name = "imgIPadRetinaObj/fix";
  test::writeText(folder.path() / (name + ".png"), built.png);
  test::writeText(folder.path() / (name + ".json"), built.json);
  test::writeText(folder.path() / (name + "_data.bin"), built.bin);
  auto atlas = veltmark::core::create<KX5Atlas>();
  atlas->createData(7, name, name + ".json", name + "_data.bin", true, 0.5);
  ASSERT_GT(loadAll(*atlas), 0);

  ASSERT_EQ(atlas->tileSheet->tileCount(), 2) << "three pictures, two of them alike";
  ASSERT_TRUE(atlas->hasRes("one") && atlas->hasRes("other") && atlas->hasRes("twin"));
  // The image is held by its own pointer and so outlives the view it was taken from. A view of
  // another kind gives null, which the assertion after the three calls stops at.
  const auto imageOf = [&](const std::string& id) {
    auto view = atlas->createViewObject(id);
    auto* bitmap = dynamic_cast<veltmark::graphic::VltBitmapNME*>(view.get());
    EXPECT_NE(bitmap, nullptr) << id;
    auto image = bitmap != nullptr ? bitmap->get_image() : nullptr;
    view->dispose();
    return image;
  };
  const auto one = imageOf("one"), other = imageOf("other"), twin = imageOf("twin");
  ASSERT_TRUE(one && other && twin);
  EXPECT_EQ(one->tileIndex, twin->tileIndex);
  EXPECT_NE(one->tileIndex, other->tileIndex);
  // The same 20 x 40 picture, stored lying down, hung by its centre and by
  // its bottom.
  EXPECT_EQ(atlas->tileSheet->tileRects()[static_cast<std::size_t>(one->tileIndex)].width, 40);
  // In pixels the picture is 20 x 40. Hung by its centre it starts at (-10, -20); hung by the
  // middle of its bottom edge it runs from (-10, -40) to (10, 0).
  EXPECT_EQ(std::make_pair(one->TLx, one->TLy), std::make_pair(-10.0, -20.0));
  EXPECT_EQ(std::make_pair(twin->TLx, twin->TLy), std::make_pair(-10.0, -40.0));
  EXPECT_EQ(std::make_pair(twin->BRx, twin->BRy), std::make_pair(10.0, 0.0));

  // Each tile shows its own colour at its middle.
  const auto middle = [&](std::int32_t tile) {
    const platform::display::Rectangle& rect = atlas->tileSheet->tileRects()[static_cast<std::size_t>(tile)];
    // The mask drops alpha, so that shifting by 16 leaves red alone.
    return atlas->tileSheetBitmapData->getPixel32(static_cast<int>(rect.x + rect.width / 2),
                                                  static_cast<int>(rect.y + rect.height / 2)) &
           0xFFFFFFu;
  };
  // "one" is #E04020 and "other" #2040E0. A threshold of 0x80 tells the strong channel 0xE0 from
  // the weak 0x20 and leaves room for shading.
  EXPECT_GT(middle(one->tileIndex) >> 16, 0x80u) << std::hex << middle(one->tileIndex);
  EXPECT_GT(middle(other->tileIndex) & 0xFF, 0x80u) << std::hex << middle(other->tileIndex);
  atlas->dispose();
}

TEST(KX5AtlasFrames, AddFrameDataStoresTheTranslationNegated) {
  auto atlas = veltmark::core::create<KX5Atlas>();
  atlas->addFrameData(5, 1, 0, 0, 1, 10, -4);
  EXPECT_EQ(atlas->framesDataImage, (std::vector<std::int32_t>{5}));
  EXPECT_EQ(atlas->framesDataMatrix, (std::vector<double>{1, 0, 0, 1, -10, 4}));
  atlas->dispose();
}

#ifdef VELTMARK_ART_DIR
// Loads every sheet found in the two art folders, going by the files on disk and not by the
// catalogue. Each resource name must lead to an entry of resourceDataInfo; a number past its end
// makes at() throw and fails the test.
TEST(GeneratedAtlases, EveryGeneratedAtlasLoadsCompletely) {
  namespace fs = std::filesystem;
  test::ScopedAssets assets(VELTMARK_ART_DIR);
  int loaded = 0;
  for (const char* folder : {"imgIPadRetina", "imgIPadRetinaObj"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(VELTMARK_ART_DIR) / folder)) {
      const std::string file = entry.path().filename().string();
      // One page stands for one atlas. The json and bin files beside it are reached through its
      // name without the four characters of ".png".
      if (entry.path().extension() != ".png") continue;
      const std::string name = std::string(folder) + "/" + file.substr(0, file.size() - 4);
      auto atlas = veltmark::core::create<KX5Atlas>();
      atlas->createData(1, name, name + ".json", name + "_data.bin");
      int calls = 0;
      while (!atlas->processLoading() && calls < 10000) ++calls;
      EXPECT_TRUE(atlas->isLoaded()) << name;
      for (const auto& [resource, number] : atlas->resNames) {
        EXPECT_GE(atlas->resourceDataInfo.at(static_cast<std::size_t>(number)), 0) << name << " " << resource;
      }
      atlas->dispose();
      ++loaded;
    }
  }
  // Without this floor, folders holding no pages would pass.
  EXPECT_GE(loaded, 17);
}
#endif

}  // namespace
}  // namespace render
