// Every art id of the mission HUD's tile windows and hints is drawn into the
// generated atlases, with at least the frames the HUD shows of it, in the
// mission's atlases beside the interface one, and with the sizes and anchors
// the windows place it by.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "tools/AtlasReader.h"
#include "tools/ViewArt.h"

namespace hud_art_test {

struct HudArt {
  const char* id;
  std::size_t frames;
};

// The ids the HUD's windows, icons, labels and hints ask for; the tower
// pictures hold one frame per tower kind, the icon back one per race.
const HudArt HUD_ART[] = {
    {"TowerRadiusClass", 1},
    {"DragSpotClass", 1},
    {"BuidCursorClass", 1},
    {"ClassRedCross", 1},
    {"HintBackClass", 1},
    {"HintBorderLineClass", 1},
    {"TowerIconsClass", 27},
    {"HWIconBackClass", 3},
    {"HWIconFrameClass", 1},
    {"tower_over", 1},
    {"HWIconShadowClass", 1},
    {"HWIconOKBackClass", 1},
    {"HWIconOKClass", 1},
    {"HWIconOKDisableClass", 1},
    {"HWIconLockClass", 1},
    {"HWSellTowerClass", 1},
    {"HWSellTower_over", 1},
    {"HWSellTowerDisableClass", 1},
    {"HWSellTower_confirm_over", 1},
    {"IconCutClass", 1},
    {"TextIconGoldClass", 1},
    {"TextIconManaClass", 1},
    {"TextIconSkullClass", 1},
    {"Skull4", 1},
};
const char* const POWER_UP_ART[] = {"InAppConfirm", "InAppConfirm_over", "DisabledInAppConfirm",
                                    "DisabledInAppConfirm_over"};

class HudArtTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_catalogue = new tools::atlasgen::ArtCatalogue(view_art::artCatalogue());
    s_atlases = new std::map<std::string, atlas_reader::Atlas>();
    for (const char* name : {"interface", "object", "object_d", "scrinapp"})
      s_atlases->emplace(name, view_art::writtenAtlas(*s_catalogue, name));
  }
  static void TearDownTestSuite() {
    delete s_catalogue;
    delete s_atlases;
  }
  static const tools::atlasgen::ArtEntry* entry(const std::string& atlas, const std::string& id) {
    for (const auto& art : s_catalogue->findAtlas(atlas)->entries) {
      if (art.id == id) return &art;
    }
    return nullptr;
  }

  static tools::atlasgen::ArtCatalogue* s_catalogue;
  static std::map<std::string, atlas_reader::Atlas>* s_atlases;
};

tools::atlasgen::ArtCatalogue* HudArtTest::s_catalogue = nullptr;
std::map<std::string, atlas_reader::Atlas>* HudArtTest::s_atlases = nullptr;

TEST_F(HudArtTest, EveryHudIdIsInTheInterfaceAndTheMissionsAtlasesWithItsFrames) {
  for (const HudArt& art : HUD_ART) {
    for (const char* atlas : {"interface", "object", "object_d"}) {
      const auto& resources = s_atlases->at(atlas).resources;
      const auto found = resources.find(art.id);
      ASSERT_NE(found, resources.end()) << art.id << " in " << atlas;
      EXPECT_GE(found->second.frames.size(), art.frames) << art.id << " in " << atlas;
    }
  }
  for (const char* id : POWER_UP_ART) {
    for (const char* atlas : {"interface", "scrinapp"})
      EXPECT_TRUE(s_atlases->at(atlas).resources.contains(id)) << id << " in " << atlas;
  }
}

TEST_F(HudArtTest, PicturesTheWindowsPlaceByTheirCentreHaveTheirSizes) {
  const struct {
    const char* id;
    int width, height;
  } centred[] = {{"TowerRadiusClass", 256, 256}, {"BuidCursorClass", 64, 64}};
  for (const auto& c : centred) {
    const auto* art = entry("object", c.id);
    ASSERT_NE(art, nullptr) << c.id;
    EXPECT_EQ(art->width, c.width) << c.id;
    EXPECT_EQ(art->height, c.height) << c.id;
    EXPECT_EQ(art->anchorX, c.width / 2.0) << c.id;
    EXPECT_EQ(art->anchorY, c.height / 2.0) << c.id;
  }
  // The hint back and its lines hang from their corner and are stretched; a
  // line is drawn a little below its place, where the texts it parts leave
  // room (the text above runs down to its place).
  for (const char* id : {"HintBackClass", "HintBorderLineClass"})
    EXPECT_EQ(entry("object", id)->anchorX, 0) << id;
  EXPECT_EQ(entry("object", "HintBackClass")->anchorY, 0);
  EXPECT_LT(entry("object", "HintBorderLineClass")->anchorY, 0);
}

}  // namespace hud_art_test
