// The art of the tile windows and the status panel is drawn into the
// mission's atlases: every id the windows, the status line and its buttons
// name, with the frames they step through, and the status icon of every
// tower kind, building kind and unit of the actor database.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "data/HudOptions.h"
#include "gui/codes/SubtypeConverter.h"
#include "hud/HudFixture.h"
#include "hud/win/BuildingHudWindow.h"
#include "hud/win/TowerHudWindow.h"
#include "ids/IMG_ID.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"

namespace hud::test {
namespace {

// The entries of the mission's atlases by id.
std::map<std::string, tools::atlasgen::ArtEntry> missionArt(const char* atlasName) {
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  const tools::atlasgen::ArtCatalogue art = tools::atlasgen::parseArtCatalogue(text.str(), tables);
  std::map<std::string, tools::atlasgen::ArtEntry> byId;
  if (const tools::atlasgen::AtlasSpec* atlas = art.findAtlas(atlasName)) {
    for (const auto& entry : atlas->entries) byId.emplace(entry.id, entry);
  }
  return byId;
}

TEST(HudWindowsArt, TheWindowsStatusPanelAndButtonsAreInBothMissionAtlases) {
  const data::MissionOpt opt;
  for (const char* atlas : {"object", "object_d"}) {
    const auto art = missionArt(atlas);
    EXPECT_EQ(art.at(win::TowerHudWindow::XP_BAR_ID).frames, 21) << atlas;
    EXPECT_EQ(art.at(win::BuildingHudWindow::CAPTURE_ICONS_ID).frames, 17) << atlas;
    for (const std::string id :
         {"StatusPanel_center", "StatusPanel_left", "StatusPanel_right", "StatusPanelSmall_LeftClass",
          "StatusPanelSmall_RightClass", "StatusPanelSmall_CenterClass", "PIconRangeClass",
          "PIconReloadClass", "PIconSwordClass", "PIconShieldClass", "PIconShield2Class", "PIconHeartClass",
          "PIconSpeedClass", opt.speedButFaceUpID.c_str(), opt.speedButFaceDownID.c_str(),
          opt.speedButFaceLockID.c_str()})
      EXPECT_TRUE(art.contains(id)) << id << " in " << atlas;
    for (const std::string button : {"MenuButtonClass", "MenuButtonIphone", "InfoPediaButtonClass",
                                     "AttackButtonBackClass", "AttackButtonSmallClass"}) {
      for (const char* face : {"_up", "_down", "_over", "_disabled"})
        EXPECT_TRUE(art.contains(button + face)) << button << face << " in " << atlas;
    }
  }
}

// The mean brightness of a picture's middle, where the caption sits: the
// face a player reads the button's state from.
double middleBrightness(const tools::atlasgen::ArtEntry& entry) {
  const tools::atlasgen::Canvas picture = tools::atlasgen::paintArt(entry, 0);
  double sum = 0;
  int count = 0;
  for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y) {
    for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x) {
      const auto p = picture.pixel(x, y);
      if (p.a < 200) continue;
      sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      ++count;
    }
  }
  return count == 0 ? 0 : sum / count;
}

// Fast speed in force shows on the button's pressed face: it must read as
// "on" at a glance, not as the raised face a shade darker.
TEST(HudWindowsArt, TheSpeedButtonsFastFaceIsPlainlyDarkerThanItsNormalFace) {
  const data::MissionOpt opt;
  const auto art = missionArt("object");
  const std::pair<std::string, std::string> faces[] = {{opt.speedButFaceUpID, opt.speedButFaceDownID},
                                                       {"SpeedButtonSmallClass", "SpeedButtonSmall2Class"}};
  for (const auto& [normal, fast] : faces) {
    ASSERT_TRUE(art.contains(normal) && art.contains(fast)) << normal;
    const double up = middleBrightness(art.at(normal));
    const double down = middleBrightness(art.at(fast));
    EXPECT_LT(down, up * 0.7) << fast << " against " << normal << ": " << down << " / " << up;
  }
}

TEST(HudWindowsArt, EveryTowerBuildingAndUnitHasItsStatusIcon) {
  HudMission hud;
  const auto art = missionArt("object");
  int checked = 0;
  for (const auto& [type, kinds] : hud.mission().get_dataBase()->get_actorTypeDefs()) {
    if (type != "tower" && type != "building" && type != "unit") continue;
    for (const auto& [subName, def] : kinds) {
      const std::string id = gui::SubtypeConverter::createIconName(def->originalSubName, "05", false);
      EXPECT_TRUE(art.contains(id)) << id;
      ++checked;
    }
  }
  EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace hud::test
