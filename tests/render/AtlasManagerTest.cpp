/*
 * Drives the atlas manager step by step and checks when atlases are loaded, disposed and swapped.
 * Small atlases are written to a temporary folder, a manager is made over them, and each call of
 * processAtlasManagerBlock moves its state machine by one step, first waiting for memory and then
 * loading. The wanted atlases come from the system list, the live render layers and the extra
 * names passed to reloadAtlases. Memory use is faked through static hooks, so the length of a wait
 * is exact and repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"

namespace render {
namespace {

using veltmark::core::create;
using Strings = std::vector<std::string>;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping matches count too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Nine empty atlases e0 ... e8 and the manager's memory probe answering
// `memory`, a figure the test moves by hand.
class AtlasManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ScreenConstKX5::create(1024, 768);
    test::writeText(folder.path() / "CompositionRes.json", R"({"CompositionRes":[]})");
    for (int i = 0; i < 9; ++i) {
      test::writeAtlas(folder.path(), "imgIPadRetinaObj/e" + std::to_string(i), test::emptyAtlas());
    }
    // The hooks are static and capture this fixture, so TearDown has to clear them before the
    // fixture is destroyed. The manager is disposed first, while they still work.
    KX5VisualManager::getMemUsage = [this] { return memory; };
    KX5VisualManager::callGC = [this] { ++collections; };
  }
  void TearDown() override {
    if (manager) manager->dispose();
    KX5VisualManager::getMemUsage = nullptr;
    KX5VisualManager::callGC = nullptr;
    // These switches are static as well; a test that sets them would otherwise change what the
    // following tests can load.
    KX5VisualManager::DISABLE_ALL_RES = false;
    KX5VisualManager::ATLAS_BLACK_LIST_ON = false;
    KX5VisualManager::ATLAS_BLACK_LIST.clear();
  }
  void makeManager(const Strings& system, const Strings& noSmooth = {}) {
    manager = create<KX5VisualManager>(std::make_shared<platform::display::Sprite>(), system, noSmooth);
  }
  int stepUntilIdle() {
    int steps = 0;
    // The limit keeps a manager that never becomes idle from hanging the run; the checks after the
    // call then fail instead.
    while (!manager->isActive() && steps < 1000) {
      manager->processAtlasManagerBlock();
      ++steps;
    }
    return steps;
  }
  std::shared_ptr<RenderLayerNME> listLayer(const Strings& names) {
    auto layer = manager->createRenderLayer(names);
    // From here on the layer's names count as wanted at the next reloadAtlases. Disposing the
    // layer withdraws them, which is how the tests get an atlas thrown away.
    manager->addRenderLayer(layer);
    return layer;
  }

  test::TempFolder folder;
  // Built from the folder, so it must be declared after it; members are also destroyed in reverse,
  // which ends the asset override before the folder goes.
  test::ScopedAssets assets{folder.path()};
  std::shared_ptr<KX5VisualManager> manager;
  std::int64_t memory = 1000;
  int collections = 0;
};

TEST_F(AtlasManagerTest, NineEmptySystemAtlasesLoadInOneWaitStepAndSixtyFourLoadingSteps) {
  makeManager({"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8"});
  EXPECT_EQ(manager->state, KX5VisualManager::STATE_WAIT_MEMORY);
  EXPECT_FALSE(manager->isActive());
  // Nothing was disposed beforehand, so a single step is enough to end the wait.
  EXPECT_EQ(stepUntilIdle(), 1 + 64);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(manager->getAtlasData("e" + std::to_string(i))->isLoaded());
  // Naming only loaded atlases starts nothing.
  manager->reloadAtlases();
  EXPECT_TRUE(manager->isActive());
}

TEST_F(AtlasManagerTest, AfterDisposingAnAtlasTheManagerWaitsFifteenStepsForMemory) {
  makeManager({});
  auto first = listLayer({"e0"});
  manager->reloadAtlases();
  stepUntilIdle();
  // The test's own pointer keeps the atlas readable after the manager has dropped it.
  const auto e0 = manager->getAtlasData("e0");
  const int id = manager->geIntIdByName("e0");
  first->dispose();
  listLayer({"e1"});
  // Capturing starts after the first load, so only the lines of the coming wait are counted. They
  // count down from 14 to 0.
  platform::TraceCapture trace;
  manager->reloadAtlases();
  EXPECT_TRUE(e0->get_disposed());
  for (int step = 0; step < 15; ++step) manager->processAtlasManagerBlock();
  EXPECT_EQ(count(trace.text(), "WAIT GC"), 15);
  EXPECT_NE(trace.text().find("WAIT GC 14"), std::string::npos);
  EXPECT_NE(trace.text().find("WAIT GC 0"), std::string::npos);
  EXPECT_EQ(manager->state, KX5VisualManager::STATE_WAIT_MEMORY);
  manager->processAtlasManagerBlock();
  EXPECT_EQ(manager->state, KX5VisualManager::STATE_LOADING) << "loading starts in the 16th step";
  stepUntilIdle();
  // Texture ids survive disposal.
  const Strings again{"e0"};
  // No layer names e0 any more; the extra list alone brings it back.
  manager->reloadAtlases(&again);
  stepUntilIdle();
  EXPECT_EQ(manager->getAtlasData("e0")->textureID, id);
}

TEST_F(AtlasManagerTest, MemoryGivenBackHalvesTheRemainingWait) {
  makeManager({});
  auto first = listLayer({"e0"});
  manager->reloadAtlases();
  stepUntilIdle();
  first->dispose();
  listLayer({"e1"});
  manager->reloadAtlases();
  // Lowered only after the reload, so the drop from 1000 to 500 happens during the wait, where the
  // manager looks for it.
  memory = 500;
  platform::TraceCapture trace;
  int steps = 0;
  while (manager->state == KX5VisualManager::STATE_WAIT_MEMORY) {
    manager->processAtlasManagerBlock();
    ++steps;
  }
  // The figure stays low for the rest of the wait, yet the halving must happen just once. The wait
  // takes 9 steps instead of the 16 it needs when no memory comes back.
  EXPECT_EQ(count(trace.text(), "GC WORKED!!"), 1);
  EXPECT_EQ(steps, 9) << "15 -> 14, halved to 7, six more, then the step that ends the wait";
}

TEST_F(AtlasManagerTest, RestartingWhileAnAtlasIsHalfLoadedDisposesItAndLoadsItAgain) {
  makeManager({});
  listLayer({"e0"});
  manager->reloadAtlases();
  for (int i = 0; i < 4; ++i) manager->processAtlasManagerBlock();  // wait, create, two stages
  const auto half = manager->curLoadingAtlas;
  ASSERT_TRUE(half);
  EXPECT_FALSE(half->get_complete());
  const Strings extra{"e1"};
  // A restart does not resume the partly loaded atlas: it is disposed and a new object takes its
  // name, which the pointer comparison below confirms.
  manager->reloadAtlases(&extra);
  EXPECT_TRUE(half->get_disposed());
  stepUntilIdle();
  ASSERT_TRUE(manager->getAtlasData("e0"));
  EXPECT_NE(manager->getAtlasData("e0"), half);
  EXPECT_TRUE(manager->getAtlasData("e0")->isLoaded());
  EXPECT_TRUE(manager->getAtlasData("e1")->isLoaded());
}

TEST_F(AtlasManagerTest, SmoothingBlackListAndDisabledResources) {
  makeManager({"e0", "e1"}, {"e1"});
  stepUntilIdle();
  EXPECT_TRUE(manager->getAtlasData("e0")->smooth);
  EXPECT_FALSE(manager->getAtlasData("e1")->smooth);
  KX5VisualManager::ATLAS_BLACK_LIST_ON = true;
  KX5VisualManager::ATLAS_BLACK_LIST = {"e2"};
  const Strings extra{"e2", "e3"};
  manager->reloadAtlases(&extra);
  stepUntilIdle();
  // The blacklisted name is skipped without holding up e3, which was requested in the same call.
  EXPECT_FALSE(manager->getAtlasData("e2"));
  EXPECT_TRUE(manager->getAtlasData("e3"));
  KX5VisualManager::DISABLE_ALL_RES = true;
  // A reload also applies the switch to atlases that are already loaded, so even the system atlas
  // e0 goes.
  manager->reloadAtlases(&extra);
  stepUntilIdle();
  EXPECT_FALSE(manager->getAtlasData("e0")) << "only \"unkimage\" may load";
  EXPECT_FALSE(manager->getAtlasData("e3"));
}

TEST_F(AtlasManagerTest, FreedPicturesAreSwappedForTheEmptyPictureAndBack) {
  makeManager({"e0"});
  stepUntilIdle();
  const auto atlas = manager->getAtlasData("e0");
  manager->freeAllAtlassBitmap();
  // The tile sheet object stays and only its picture is replaced, so whatever refers to the sheet
  // remains valid while the pictures are out of memory.
  EXPECT_EQ(atlas->tileSheet->bitmapData(), manager->emptyBitmapData);
  manager->loadAllAtlassBitmap();
  EXPECT_NE(atlas->tileSheet->bitmapData(), manager->emptyBitmapData);
  EXPECT_EQ(atlas->tileSheetBitmapData->width(), 1);
}

TEST_F(AtlasManagerTest, PagesDecodedAheadCompleteInTheWalksOrderAndABrokenPageFailsAlone) {
  // Pages of very different sizes; "p2" is cut short.
  const std::vector<std::pair<std::string, int>> pages = {{"p0", 1024}, {"p1", 1}, {"p2", 256}, {"p3", 512}};
  for (const auto& [name, side] : pages) {
    test::AtlasFiles files = test::emptyAtlas();
    files.width = side;
    files.height = side;
    test::writeAtlas(folder.path(), "imgIPadRetinaObj/" + name, files);
  }
  // Forty bytes keep the PNG signature and the size header, 33 bytes together, but cut off the
  // image data, so the size can be read and the decoding must fail.
  std::filesystem::resize_file(folder.path() / "imgIPadRetinaObj/p2.png", 40);
  // The names are given out of order on purpose: neither this order nor the time a page takes to
  // decode may decide the order of completion.
  makeManager({"p3", "p1", "p0", "p2"});
  Strings completed;
  int failures = 0;
  for (int step = 0; step < 1000 && !manager->isActive(); ++step) {
    // The error of a broken page surfaces from the step that finishes it. Catching it and stepping
    // on shows that the manager can continue with the remaining pages.
    try {
      manager->processAtlasManagerBlock();
    } catch (const std::runtime_error&) {
      ++failures;
    }
    for (const auto& [name, side] : pages) {
      const auto atlas = manager->getAtlasData(name);
      // A name is noted in the first step in which its atlas is complete. The broken page counts
      // as complete too, though it never reports itself loaded.
      if (atlas && atlas->get_complete() &&
          std::find(completed.begin(), completed.end(), name) == completed.end()) {
        completed.push_back(name);
      }
    }
  }
  ASSERT_TRUE(manager->isActive());
  EXPECT_EQ(completed, (Strings{"p0", "p1", "p2", "p3"})) << "the walk's order: the names' order";
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(manager->getAtlasData("p2")->isLoaded());
  for (const std::string name : {"p0", "p1", "p3"}) {
    ASSERT_TRUE(manager->getAtlasData(name)->isLoaded()) << name;
    EXPECT_EQ(manager->getAtlasData(name)->tileSheetBitmapData->width(), name == "p0"   ? 1024
                                                                         : name == "p1" ? 1
                                                                                        : 512);
  }
}

}  // namespace
}  // namespace render
