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
          "StatusPanelSmall_RightClass", "StatusPanelSmall_CenterClass", "PIconRangeClass", "PIconReloadClass",
          "PIconSwordClass", "PIconShieldClass", "PIconShield2Class", "PIconHeartClass", "PIconSpeedClass",
          opt.speedButFaceUpID.c_str(), opt.speedButFaceDownID.c_str(), opt.speedButFaceLockID.c_str()})
      EXPECT_TRUE(art.contains(id)) << id << " in " << atlas;
    for (const std::string button :
         {"MenuButtonClass", "MenuButtonIphone", "InfoPediaButtonClass", "AttackButtonBackClass",
          "AttackButtonSmallClass"}) {
      for (const char* face : {"_up", "_down", "_over", "_disabled"})
        EXPECT_TRUE(art.contains(button + face)) << button << face << " in " << atlas;
    }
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
