/*
 * Times buildAtlas on a made-up specification of 500 unit entries, prepared once before the loop
 * so that the figure covers the building alone.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/AtlasBuilder.h"

namespace {

using namespace tools::atlasgen;

// An atlas the size of a hundred units' walking and dying animations.
AtlasSpec makeUnitAtlas() {
  AtlasSpec atlas{"bench", false, {}};
  for (int i = 0; i < 500; ++i) {
    ArtEntry entry;
    entry.id = "UNIT_Bench" + std::to_string(i / 5) + (i % 5 == 4 ? "_Death" : "_WalkingSE");
    entry.kind = ArtKind::Frames;
    // Every fifth entry has 8 frames and the others 4: 400 x 4 + 100 x 8 = 2400 frames in all.
    entry.frames = i % 5 == 4 ? 8 : 4;
    entry.width = entry.height = 32;
    entry.anchorX = 16;
    entry.anchorY = 32;
    entry.category = ArtCategory::Unit;
    entry.colour = 0xC8503C;
    atlas.entries.push_back(entry);
  }
  return atlas;
}

void BM_BuildUnitAtlas(benchmark::State& state) {
  const AtlasSpec atlas = makeUnitAtlas();
  for (auto _ : state) benchmark::DoNotOptimize(buildAtlas(atlas));
}
BENCHMARK(BM_BuildUnitAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
