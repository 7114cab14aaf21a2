// The art of the mission screen, its letters, the results, the power-up
// dealer and its announcement is drawn into the generated atlases: every
// atlas the mission screen asks for at any of the 24 levels is declared, and
// the rating animations have the frames the results screen counts on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "gui/ScreenMission.h"
#include "ids/IMG_ID.h"
#include "tools/AtlasReader.h"

namespace mission_screen_art_test {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string here, not an error, so the trouble first shows in whatever parses the text.
std::string readCatalogue(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Parses the catalogue afresh on each call, with the values of ids::IMG_ID::ALL handed over as the
// "IMG_ID" table.
tools::atlasgen::ArtCatalogue catalogue() {
  tools::atlasgen::IdTables ids;
  for (const auto& entry : ids::IMG_ID::ALL) ids["IMG_ID"].emplace_back(entry.value);
  return tools::atlasgen::parseArtCatalogue(readCatalogue(VELTMARK_ART_CATALOGUE), ids);
}

// EXPECT_NE, since gtest's ASSERT macros can't be used in a function that returns a value. An
// undeclared name is therefore recorded as a failure and the code runs on, which is why the folder
// choice tests spec for null before reading gui.
atlas_reader::Atlas atlas(const tools::atlasgen::ArtCatalogue& art, const std::string& name) {
  const auto* spec = art.findAtlas(name);
  EXPECT_NE(spec, nullptr) << name;
  const fs::path folder =
      fs::path(VELTMARK_ART_DIR) / (spec && spec->gui ? "imgIPadRetina" : "imgIPadRetinaObj");
  return atlas_reader::readAtlas(folder, name, atlas_reader::Sheet::SIZE);
}

TEST(MissionScreenArt, EveryLevelsAtlasesAreDeclared) {
  const auto art = catalogue();
  // Levels count from zero here, so the 24 levels are 0 to 23.
  for (int level = 0; level < 24; ++level) {
    for (const auto& name : gui::ScreenMission::atlasNames(level))
      EXPECT_NE(art.findAtlas(name), nullptr) << name << " of level index " << level;
  }
}

TEST(MissionScreenArt, LettersResultsAndDealerHaveTheirPicturesAndFrames) {
  const auto art = catalogue();
  struct Need {
    const char* atlas;
    const char* id;
    // The least number of frames, not the exact one: a row of 54 passes with 54 or 60 and fails
    // with 53.
    std::size_t frames;
  };
  const Need needs[] = {
      {"interface", "LetterHand_up", 1},
      {"interface", "LetterHand_down", 1},
      {"interface", "LetterHand_hiding", 1},
      {"interface", "LetterHandBackBasics", 1},
      {"interface", "LetterHandBackBuildings", 1},
      {"interface", "LetterHandBackEnemies", 1},
      {"interface", "LetterHandBackSpellsAndItems", 1},
      {"interface", "LetterHandBackTowers", 1},
      {"scrstatistic", "HeaderAnimVictory", 1},
      {"scrstatistic", "HeaderAnimDefeat", 1},
      {"scrstatistic", "RatingAnimation", 54},
      {"scrstatistic", "RatingAnimationNight", 54},
      {"scrstatistic", "RatingAnimationSuper", 80},
      {"scrstatistic", "RatingAnimationNightSuper", 80},
      {"interface", "InAppCloud", 1},
      {"interface", "DealerClass", 1},
      {"interface", "BigSkull", 1},
      {"interface", "InAppGold", 1},
      {"interface", "InAppGold_over", 1},
      {"interface", "InAppMana_over", 1},
      {"interface", "InAppTotalFreeze_over", 1},
      {"interface", "InAppTotalKill_over", 1},
  };
  for (const Need& need : needs) {
    // Kept in a local because found points into its resources.
    const auto read = atlas(art, need.atlas);
    const auto found = read.resources.find(need.id);
    // Ends the test at the first missing picture, as the next line dereferences found; too few
    // frames only records a failure and the loop goes on.
    ASSERT_NE(found, read.resources.end()) << need.id << " in " << need.atlas;
    EXPECT_GE(found->second.frames.size(), need.frames) << need.id;
  }
}

}  // namespace mission_screen_art_test
