/*
 * Loads the generated atlases through the game's visual manager and checks that what the catalogue
 * promises can really be drawn. The catalogue is parsed afresh for each test, and its atlas names,
 * ids, kinds and frame counts then serve as the expected values. One test creates a view for every
 * entry and composition; the other draws a sample of small entries on a headless stage and saves
 * the picture. Both must call load and see the manager active before they ask for views.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/AtlasBuilder.h"
#include "ids/IMG_ID.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/VltAnimationCompositionNME.h"
#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/graphic/atlas/VltPartsAnimationNME.h"
#include "veltmark/graphic/atlas/VltRasterAnimationNME.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using namespace tools::atlasgen;
using veltmark::core::create;

// The id table is filled from the IMG_ID list compiled into the program, so the catalogue is
// parsed against the ids the game itself uses. A file that cannot be opened gives an empty text
// here, not an error.
ArtCatalogue catalogue() {
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  return parseArtCatalogue(text.str(), tables);
}

// The generated art beside the programs, loaded by the game's visual
// manager: every atlas, or the few a test draws from.
class GeneratedArtViews : public testing::Test {
 protected:
  void SetUp() override {
    app::ScreenConstKX5::create(1024, 768);
    art = catalogue();
  }
  // An empty list stands for every atlas of the catalogue, so art must be filled first, as SetUp
  // does.
  void load(std::vector<std::string> names = {}) {
    if (names.empty()) {
      for (const auto& atlas : art.atlases) names.push_back(atlas.name);
    }
    manager = create<KX5VisualManager>(std::make_shared<platform::display::Sprite>(), names,
                                       std::vector<std::string>{});
    // Loading goes in small steps. The limit turns a load that never ends into a failed isActive
    // check in the test instead of a hang.
    for (int steps = 0; !manager->isActive() && steps < 100000; ++steps) manager->processAtlasManagerBlock();
  }
  void TearDown() override {
    if (manager) manager->dispose();
  }

  // Declared first and so destroyed last: the asset folder stays served until the manager is gone.
  test::ScopedAssets assets{VELTMARK_ART_DIR};
  ArtCatalogue art;
  std::shared_ptr<KX5VisualManager> manager;
};

TEST_F(GeneratedArtViews, EveryCatalogueIdResolvesToAViewOfItsKindAndFrameCount) {
  load();
  ASSERT_TRUE(manager->isActive());
  int checked = 0;
  for (const auto& atlas : art.atlases) {
    ASSERT_NE(manager->getAtlasData(atlas.name), nullptr) << atlas.name;
    for (const auto& entry : atlas.entries) {
      SCOPED_TRACE(atlas.name + " " + entry.id);
      if (entry.kind == ArtKind::Picture) {
        auto view = manager->createBitmap(entry.id);
        auto* bitmap = dynamic_cast<veltmark::graphic::VltBitmapNME*>(view.get());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->get_image());
        view->dispose();
      } else {
        auto view = manager->createAnimation(entry.id);
        auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get());
        ASSERT_NE(animation, nullptr);
        // An animation kept at a lower density plays as a parts animation.
        if (entry.kind == ArtKind::Frames && tools::atlasgen::storedReduction(entry) == 1) {
          EXPECT_NE(dynamic_cast<veltmark::graphic::VltRasterAnimationNME*>(view.get()), nullptr);
        } else {
          EXPECT_NE(dynamic_cast<veltmark::graphic::VltPartsAnimationNME*>(view.get()), nullptr);
        }
        EXPECT_EQ(animation->get_totalFrames(), entry.frames);
        view->dispose();
      }
      ++checked;
    }
  }
  // A floor on the count, so that a catalogue parsed to almost nothing cannot pass by checking
  // nothing.
  EXPECT_GT(checked, 600);
  ASSERT_FALSE(art.compositions.empty());
  for (const auto& composition : art.compositions) {
    SCOPED_TRACE(composition.id);
    auto view = manager->createAnimation(composition.id);
    auto* result = dynamic_cast<veltmark::graphic::VltAnimationCompositionNME*>(view.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->get_animSet().size(), composition.members.size());
    view->dispose();
  }
}

// A grid of generated pictures and animation frames drawn headless, kept in
// the build tree for a look.
TEST_F(GeneratedArtViews, AGridOfGeneratedPicturesRendersHeadless) {
  load({"object", "interface", "scrbadges"});
  ASSERT_TRUE(manager->isActive());
  platform::display::StageOptions options;
  options.headless = true;
  options.width = 1024;
  options.height = 768;
  auto stage = platform::display::Stage::create(options);
  auto layer = manager->createRenderLayer({"object", "interface", "scrbadges"});
  stage->root()->addChild(layer->image);
  std::vector<std::string> ids;
  for (const char* atlasName : {"object", "interface", "scrbadges"}) {
    for (const auto& entry : art.findAtlas(atlasName)->entries) {
      // At the scale of 2 used below, 48 becomes 96 pixels, which leaves 6 free in a cell of 102.
      if (entry.width <= 48 && entry.height <= 48) ids.push_back(entry.id);
    }
  }
  // At twice the design size: the pictures' own pixels, labels readable.
  constexpr int COLUMNS = 10, ROWS = 7;
  // Ten columns take 1020 of the 1024 pixels across, seven rows 714 of the 768 down.
  constexpr double CELL = 102;
  int shown = 0;
  // The stride spreads the 70 cells over the whole list: 210 ids give a stride of 3 and end at
  // index 207. With fewer than 70 ids the division gives 0, and the maximum keeps the loop moving.
  for (std::size_t i = 0; i < ids.size() && shown < COLUMNS * ROWS;
       i += std::max<std::size_t>(1, ids.size() / (COLUMNS * ROWS))) {
    auto view = manager->createAnimation(ids[i]);
    if (auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get())) {
      // Frames count from 1. Cell 6 of a four-frame animation shows frame 1 + 6 % 4 = 3; the
      // maximum avoids a remainder by zero.
      animation->gotoFrame(1 + shown % std::max(1, animation->get_totalFrames()));
    }
    view->set_scaleX(2);
    view->set_scaleY(2);
    // Cell 23 is column 3 of row 2, so its centre lies at x 51 + 306 = 357 and y 61 + 204 = 265.
    view->set_x(CELL / 2 + (shown % COLUMNS) * CELL);
    view->set_y(CELL / 2 + 10 + (shown / COLUMNS) * CELL);
    layer->addChild(view);
    ++shown;
  }
  for (int i = 0; i < 2; ++i) {
    layer->process(1.0 / 30);
    layer->processRender(*manager);
  }
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  int lit = 0;
  // The mask drops alpha, so an opaque black pixel counts as unlit.
  for (std::uint32_t pixel : frame->pixels()) lit += (pixel & 0xFFFFFF) != 0;
  EXPECT_GT(lit, frame->width() * frame->height() / 8) << "the pictures cover much of the screen";
  const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "generated_art_grid.png";
  fs::create_directories(artifact.parent_path());
  EXPECT_TRUE(frame->savePng(artifact.string()));
  // The layer goes before its manager, which TearDown disposes of.
  layer->dispose();
}

}  // namespace
}  // namespace render
