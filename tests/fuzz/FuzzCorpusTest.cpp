#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "FuzzTargets.h"
#include "platform/AtomicFile.h"

namespace fuzz {
namespace {

// The corpus folder is handed over by the build: one folder per target, the
// seeds taken from the real files and every input a fuzzer once failed on.
const std::filesystem::path CORPUS = VELTMARK_FUZZ_CORPUS;

struct Target {
  const char* folder;
  int (*run)(const std::uint8_t*, std::size_t);
};

constexpr Target TARGETS[] = {
    {"art_catalogue", artCatalogue},   {"music_track", musicTrack},
    {"sound_recipes", soundRecipes},   {"definition", definition},
    {"asset_manifest", assetManifest}, {"profile_slot", profileSlot},
    {"window_config", windowConfig},   {"atlas_description", atlasDescription},
    {"settings_store", settingsStore}, {"achievements_file", achievementsFile},
};

class FuzzCorpus : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, RunsEveryInputOfItsCorpus) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(CORPUS / GetParam().folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // The seeds of the real files at least.
  ASSERT_GE(files.size(), 2u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto bytes = platform::readWholeFile(file).value();
    EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus, testing::ValuesIn(TARGETS),
                         [](const testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.folder);
                         });

}  // namespace
}  // namespace fuzz
