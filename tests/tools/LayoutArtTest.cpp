// Every art id that the screen layout tables and the HUD layout constants name
// is drawn into the generated atlases, with a size and an anchor that fit the
// way the screens place it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "atlasgen/ArtCatalogue.h"
#include "data/HudOptions.h"
#include "data/LayoutTables.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "ids/IMG_ID.h"
#include "tools/AtlasReader.h"
#include "tools/ViewArt.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tools::atlasgen::ArtEntry;

const char* const FACES[] = {"_up", "_down", "_over", "_disabled"};

// Keys whose string value is an art id made into a picture or animation.
const std::set<std::string> ART_KEYS = {"id",       "windowBackId", "hit_zone",  "winBack", "backID",
                                        "backID_1", "wndBackID",    "grayID",    "greenID", "blueID",
                                        "redID",    "animBelow",    "animAbove", "back"};
// Records whose `type` is a picture of its own rather than four button faces.
const std::set<std::string> PICTURE_TYPES = {"options", "wndResolutions", "icon", "btnNew"};

struct Named {
  std::string art;
  std::string where;
  const json* record;  // the record that names it, for the placement checks
};

void collect(const json& value, const std::string& name, const std::string& where, std::vector<Named>& out) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (child.is_string() && !child.get<std::string>().empty()) {
        const std::string art = child.get<std::string>();
        if (ART_KEYS.contains(key)) out.push_back({art, where + "/" + key, &value});
        if (key == "type") {
          if (PICTURE_TYPES.contains(name)) {
            out.push_back({art, where + "/type", &value});
          } else {
            for (const char* face : FACES) out.push_back({art + face, where + "/type", &value});
          }
        }
      } else {
        collect(child, key, where + "/" + key, out);
      }
    }
  } else if (value.is_array()) {
    for (const json& child : value) collect(child, name, where + "/[]", out);
  }
}

const std::vector<json (*)()> TABLES = {&data::ScrTitle::getData,
                                        &data::ScrMap::getData,
                                        &data::ScrStatistic::getData,
                                        &data::ScrMissionMenu::getData,
                                        &data::ScrSettings::getData,
                                        &data::SettingsSliders::getData,
                                        &data::WndYesNo::getData,
                                        &data::ScrMessageSkullGift::getData,
                                        &data::ScrMessageNightLevel::getData,
                                        &data::ScrMessageAdSafeGem::getData,
                                        &data::ScrMessageAdExtraXP::getData,
                                        &data::ScrSkills::getData,
                                        &data::ScrBadges::getData,
                                        &data::AchivementWindow::getData,
                                        &data::ScrInAppPurchase::getData,
                                        &data::ScrInAppMessage::getData,
                                        &data::TutorialsData::getData,
                                        &data::ScrGrimoralia::getData};

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class LayoutArt : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    tools::atlasgen::IdTables ids;
    for (const auto& entry : ids::IMG_ID::ALL) ids["IMG_ID"].emplace_back(entry.value);
    const auto catalogue = tools::atlasgen::parseArtCatalogue(readWhole(VELTMARK_ART_CATALOGUE), ids);
    s_held = new std::map<std::string, atlas_reader::Resource>();
    s_entries = new std::map<std::string, ArtEntry>();
    s_atlasOf = new std::map<std::string, std::string>();
    for (const auto& spec : catalogue.atlases) {
      const fs::path folder = fs::path(VELTMARK_ART_DIR) / (spec.gui ? "imgIPadRetina" : "imgIPadRetinaObj");
      for (const auto& [name, resource] :
           atlas_reader::readAtlas(folder, spec.name, atlas_reader::Sheet::SIZE).resources)
        s_held->emplace(name, resource);
      for (const auto& entry : spec.entries) {
        s_entries->emplace(entry.id, entry);
        s_atlasOf->emplace(entry.id, spec.name);
      }
    }
  }
  static void TearDownTestSuite() {
    delete s_held;
    delete s_entries;
    delete s_atlasOf;
  }

  static const ArtEntry& entry(const std::string& id) { return s_entries->at(id); }

  static std::map<std::string, atlas_reader::Resource>* s_held;
  static std::map<std::string, ArtEntry>* s_entries;
  static std::map<std::string, std::string>* s_atlasOf;  // art id -> its atlas
};

std::map<std::string, atlas_reader::Resource>* LayoutArt::s_held = nullptr;
std::map<std::string, ArtEntry>* LayoutArt::s_entries = nullptr;
std::map<std::string, std::string>* LayoutArt::s_atlasOf = nullptr;

TEST_F(LayoutArt, EveryArtIdOfEveryLayoutTableIsInAGeneratedAtlas) {
  int checked = 0;
  for (auto getData : TABLES) {
    const json table = getData();
    std::vector<Named> named;
    collect(table, "", "", named);
    for (const Named& n : named) {
      EXPECT_TRUE(s_held->contains(n.art)) << n.art << " at " << n.where;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
  // The day and night start buttons show one face frame per star count (0 to 3).
  for (const char* stem : {"ButtDay", "ButtNight"}) {
    for (const char* face : FACES)
      EXPECT_GE(s_held->at(std::string(stem) + face).frames.size(), 4u) << stem << face;
  }
}

// The art the front-end screens name in their code, with the frames their
// behaviour needs: the title's cues and window opening, the gems' still
// frame, a star frame per count, a preview per level.
TEST_F(LayoutArt, TheFrontEndScreensArtIsThereWithItsFrames) {
  struct Needed {
    std::string id;
    std::size_t frames;
  };
  std::vector<Needed> needed = {{"ScreenTitleIPad", 340},   {"StartHighlite", 1},
                                {"BackBlack", 1},           {"new_btn_back_over", 1},
                                {"start_btn_back_over", 1}, {"SlotLevelsCompleted", 1},
                                {"SlotLevelsStars", 1},     {"SlotLevelsBadges", 1},
                                {"SlotDeleteGame", 1},      {"LevelIconDayStar", 4},
                                {"LevelIconNightStar", 4},  {"FlagNew", 1},
                                {"LevelIconHitClass", 1},   {"MapFooter", 1},
                                {"RankProgressBack", 1},    {"RankProgress", 1},
                                {"RankProgressFront", 1},   {"FreePoints", 1},
                                {"game_saved_anim", 2},     {"LevelPreviewSetClass", 24},
                                {"WndLevelPreviewFrame", 1}};
  for (int gem = 1; gem <= 5; ++gem) needed.push_back({"Gem" + std::to_string(gem) + "Class", 10});
  for (const char* face : FACES) needed.push_back({std::string("ButtonClose") + face, 1});
  for (int n = 1; n <= 24; ++n) {
    for (const std::string& id :
         {"LevelIcon_" + std::to_string(n) + "level", "LevelIcon_" + std::to_string(n) + "level_over"})
      needed.push_back({id, 1});
    needed.push_back({"Level" + std::to_string(n) + "Appear", 2});
  }
  for (const Needed& n : needed) {
    SCOPED_TRACE(n.id);
    ASSERT_TRUE(s_held->contains(n.id));
    EXPECT_GE(std::max<std::size_t>(s_held->at(n.id).frames.size(), 1), n.frames);
  }
  // The fade's gems are drawn before any screen's atlases load.
  for (int gem = 1; gem <= 5; ++gem)
    EXPECT_EQ(s_atlasOf->at("Gem" + std::to_string(gem) + "Class"), "interface");
  // The title animation is a scene of placed pictures: the intro's first
  // frame holds fewer of them than the menu pose (the name, the embers).
  EXPECT_EQ(entry("ScreenTitleIPad").kind, tools::atlasgen::ArtKind::Shared);
  const auto& frames = s_held->at("ScreenTitleIPad").frames;
  ASSERT_EQ(frames.size(), 340u);
  EXPECT_GE(frames[0].size(), 2u);
  EXPECT_GT(frames[314].size(), frames[0].size());
  EXPECT_EQ(entry("ScreenTitleIPad").width, 1024);
  EXPECT_EQ(entry("ScreenTitleIPad").height, 768);
}

// The options, settings, skills and badges screens: the art their code
// names, with the frames their behaviour needs (a skill icon per skill, a
// level marker per level, the locked look of a badge, the current dot).
TEST_F(LayoutArt, TheOptionsSkillsAndBadgesScreensArtIsThereWithItsFrames) {
  const std::vector<std::pair<std::string, std::size_t>> needed = {{"SettingsProgressFront", 1},
                                                                   {"SettingsProgress", 1},
                                                                   {"SettingsProgressBack", 1},
                                                                   {"SettingsSlider", 1},
                                                                   {"slider_over", 1},
                                                                   {"ScrSettingsBack", 1},
                                                                   {"MissionMenuSpeedButton_up", 1},
                                                                   {"MissionMenuSpeedButton_over", 1},
                                                                   {"MissionMenuSpeedButton_down", 1},
                                                                   {"SkillsOrcs", 1},
                                                                   {"SkillsUndead", 1},
                                                                   {"SkillsDemons", 1},
                                                                   {"race_over", 1},
                                                                   {"HitRace", 1},
                                                                   {"AllSkillsIconsClass", 30},
                                                                   {"AllSkillsIconsDisabled", 30},
                                                                   {"SkillsUpgradeMarker", 5},
                                                                   {"skill_over", 1},
                                                                   {"EmptySkillGreenClass", 1},
                                                                   {"EmptySkillBlueClass", 1},
                                                                   {"EmptySkillRedClass", 1},
                                                                   {"SkillsSelected", 1},
                                                                   {"SkillSelected", 1},
                                                                   {"OrcsRaceBonusCounter", 1},
                                                                   {"UndeadRaceBonusCounter", 1},
                                                                   {"DemonsRaceBonusCounter", 1},
                                                                   {"SkillPointIcon", 1},
                                                                   {"ScreeBadgesTopPanel", 1},
                                                                   {"BadgeFrame", 2},
                                                                   {"NavigateDot", 2},
                                                                   {"BadgeMaskDisabled", 1},
                                                                   {"BadgeProgressBack", 1},
                                                                   {"BadgeProgress", 1},
                                                                   {"BadgeProgressFront", 1},
                                                                   {"EmptyPixel", 1}};
  for (const auto& [id, frames] : needed) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(s_held->contains(id));
    EXPECT_GE(std::max<std::size_t>(s_held->at(id).frames.size(), 1), frames);
  }
  // Each screen finds its art in the atlases it loads.
  for (const char* id : {"SettingsSlider", "ScrSettingsBack"})
    EXPECT_EQ(s_atlasOf->at(id), "interface") << id;
  EXPECT_EQ(s_atlasOf->at("MissionMenuSpeedButton_up"), "interface_2");
  for (const char* id : {"AllSkillsIconsClass", "SkillsUpgradeMarker", "SkillPointIcon"})
    EXPECT_EQ(s_atlasOf->at(id), "scrskills") << id;
  for (const char* id : {"BadgeFrame", "NavigateDot", "EmptyPixel"})
    EXPECT_EQ(s_atlasOf->at(id), "scrbadges") << id;
  // The stretching pixel draws nothing.
  EXPECT_EQ(entry("EmptyPixel").width, 1);
  EXPECT_EQ(entry("EmptyPixel").category, tools::atlasgen::ArtCategory::Frame);
}

TEST_F(LayoutArt, EveryArtIdOfTheHudConstantsIsInAGeneratedAtlas) {
  const int saved = app::ScreenConstKX5::m_devType;
  for (int type : {2, 3, 5}) {
    app::ScreenConstKX5 profile;
    profile.initScreenParam(1024, 768);
    app::ScreenConstKX5::m_devType = type;
    const data::RightPanelOpt panel;
    const data::MissionOpt hud;
    const data::AttackLineOpt line;
    for (const std::string& art :
         {panel.panelID, panel.frameMeteorID, panel.frameFearID, hud.menuButtonId, hud.speedButFaceUpID,
          hud.speedButFaceDownID, hud.speedButFaceLockID, line.backPanel_ID, line.iconBackID}) {
      EXPECT_TRUE(s_held->contains(art)) << art << " on device type " << type;
    }
  }
  app::ScreenConstKX5::m_devType = saved;
}

// A captioned button's caption is centred over its face: the middle of the
// text box lies on the face, whichever anchor the face has.
TEST_F(LayoutArt, CaptionsOfButtonsLieOnTheirFaces) {
  int checked = 0;
  for (auto getData : TABLES) {
    const json table = getData();
    std::vector<Named> named;
    collect(table, "", "", named);
    for (const Named& n : named) {
      if (!n.art.ends_with("_up") || !n.record->contains("textX")) continue;
      const ArtEntry& face = entry(n.art);
      const double middle = n.record->at("textX").get<double>() + n.record->at("textWidth").get<double>() / 2;
      EXPECT_GE(middle, -face.anchorX) << n.art << " at " << n.where;
      EXPECT_LE(middle, face.width - face.anchorX) << n.art << " at " << n.where;
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);
}

TEST_F(LayoutArt, WindowBacksHaveTheirWindowSizeAndFullScreenBacksTheScreenSize) {
  const json map = data::ScrMap::getData().at("iPad");
  const json statistic = data::ScrStatistic::getData().at("iPad");
  // The results page stands at twice its options' place (the screen shifts
  // the window and the page by it) and reaches past its options' size: it
  // holds the OK button inside its frame and ends above the screen's bottom
  // rail. The profile window's and the level window's backs are likewise
  // sized to their content (the layout-fit test checks them).
  const json& options = statistic.at("wnd").at("options");
  const ArtEntry& paper = entry(statistic.at("wnd").at("paperBack").at("id").get<std::string>());
  // The paper may hang lower than the window's corner (a negative anchor), so
  // that its upper frame shows below the screen's top rail.
  EXPECT_EQ(paper.anchorX, 0);
  EXPECT_LE(paper.anchorY, 0);
  const double left = 2 * options.at("x").get<double>(),
               top = 2 * options.at("y").get<double>() - paper.anchorY;
  const json& ok = statistic.at("btnOk");
  const ArtEntry& okFace = entry(ok.at("type").get<std::string>() + "_up");
  const double frame = 12;
  EXPECT_GE(left + paper.width - frame, ok.at("x").get<double>() + okFace.width - okFace.anchorX)
      << "OK inside";
  EXPECT_GE(top + paper.height - frame, ok.at("y").get<double>() + okFace.height - okFace.anchorY)
      << "OK above the foot";
  EXPECT_LE(top + paper.height, 768 - 18) << "the foot above the bottom rail";
  EXPECT_GE(paper.width, options.at("width").get<int>());
  // The map back is put with its origin at the centre of the design; the
  // skills and badges backs at the top-left corner.
  const struct {
    std::string art;
    double anchorX, anchorY;
  } screens[] = {{map.at("backID").get<std::string>(), 512, 384},
                 {data::ScrSkills::getData().at("iPad").at("skillsBack").at("id").get<std::string>(), 0, 0},
                 {data::ScrBadges::getData().at("iPad").at("back").at("id").get<std::string>(), 0, 0}};
  for (const auto& s : screens) {
    const ArtEntry& back = entry(s.art);
    EXPECT_EQ(back.width, 1024) << s.art;
    EXPECT_EQ(back.height, 768) << s.art;
    EXPECT_EQ(back.anchorX, s.anchorX) << s.art;
    EXPECT_EQ(back.anchorY, s.anchorY) << s.art;
  }
}

// The encyclopedia's content table names its art in "id" (frame pictures),
// "type" (pictures, never button faces), "back" and "icon" (when they are
// texts) and the five shelf ids. The tab strip's back and the bottom strip
// lie on the screen's upper layer, everything else on the lower one; each
// must be in an atlas its layer loads. The phone variants' suffixed ids are
// never loaded here.
void collectGrimoralia(const json& value, const std::string& where, std::vector<Named>& out) {
  static const std::set<std::string> KEYS = {
      "id", "type", "back", "icon", "HeaderID", "HeaderEndID", "Shelf", "ShelfEnd", "TipShelfNoHeader"};
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (child.is_string() && KEYS.contains(key))
        out.push_back({child.get<std::string>(), where + "/" + key, &value});
      collectGrimoralia(child, where + "/" + key, out);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      collectGrimoralia(value[i], where + "/" + std::to_string(i), out);
  }
}

TEST_F(LayoutArt, EveryArtIdOfTheEncyclopediaContentIsInItsAtlas) {
  std::map<std::string, std::set<std::string>> atlasesOf;
  for (const auto& spec : view_art::artCatalogue().atlases) {
    for (const auto& art : spec.entries) atlasesOf[art.id].insert(spec.name);
  }
  std::vector<Named> named;
  collectGrimoralia(data::grimoralia::GrimoraliaData::getData().at("iPad"), "", named);
  std::set<std::string> ids;
  for (const Named& n : named) {
    EXPECT_TRUE(s_held->contains(n.art)) << n.art << " at " << n.where;
    const bool upper = n.where.starts_with("/screen/tabsBack/") || n.where.starts_with("/screen/bottomFore/");
    const auto& layer = upper ? view_art::GRIMORALIA_UPPER_LAYER : view_art::GRIMORALIA_LOWER_LAYER;
    EXPECT_TRUE(
        std::ranges::any_of(atlasesOf[n.art], [&](const std::string& a) { return layer.contains(a); }))
        << n.art << " at " << n.where;
    ids.insert(n.art);
  }
  // Frame, shelves, group and entry backs, tips, small-sheet back, statistic
  // and ability rows.
  EXPECT_EQ(ids.size(), 48u);
}

struct PlacedArt {
  double left, top, right, bottom;
};
PlacedArt placed(const ArtEntry& art, const json& at) {
  const double x = at.at("x").get<double>() - art.anchorX, y = at.at("y").get<double>() - art.anchorY;
  return {x, y, x + art.width, y + art.height};
}

TEST_F(LayoutArt, EncyclopediaArtFitsWhereTheContentTablePutsIt) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  // The tab strip's back and the bottom strip cover the width of the screen,
  // the bottom one down to its foot; the left back covers the sheet's side
  // (the sheet window and the left scroll bar's strip) between them.
  const auto frameBox = [&](const char* key) {
    const json& frame = content.at("screen").at(key);
    return placed(entry(frame.at("id").get<std::string>()), frame);
  };
  for (const char* key : {"tabsBack", "bottomFore"}) {
    const PlacedArt box = frameBox(key);
    EXPECT_LE(box.left, 0) << key;
    EXPECT_GE(box.right, 1024) << key;
    EXPECT_LE(box.bottom, 768) << key;
  }
  EXPECT_EQ(frameBox("bottomFore").bottom, 768);
  const PlacedArt left = frameBox("leftBack");
  const json& sheetWindow = content.at("/screen/wndLeft/options"_json_pointer);
  const double barStripRight = content.at("/screen/wndLeft/leftScrollBar/x"_json_pointer).get<double>() +
                               sheetWindow.at("x").get<double>() +
                               view_art::GRIMORALIA_SCROLL_STRIP_X_OFFSET +
                               view_art::GRIMORALIA_SCROLL_STRIP_WIDTH;
  EXPECT_LE(left.left, sheetWindow.at("x").get<double>());
  EXPECT_GE(left.right, barStripRight);
  EXPECT_LE(left.top, frameBox("tabsBack").bottom);
  EXPECT_GE(left.bottom, frameBox("bottomFore").top);
  // A statistic row's back frames its value box, the title back its title.
  const json& stats = content.at("/screen/wndLeft/stats"_json_pointer);
  for (const char* stat : {"damage", "recharge", "range", "health", "speed", "durability"}) {
    const json& record = stats.at(stat);
    const PlacedArt back = placed(entry(record.at("back").get<std::string>()), stats.at("back"));
    const json& value = record.at("txtValue");
    EXPECT_LE(back.left, value.at("textX").get<double>()) << stat;
    EXPECT_LE(back.top, value.at("textY").get<double>()) << stat;
    EXPECT_GE(back.right, value.at("textX").get<double>() + value.at("textWidth").get<double>()) << stat;
    EXPECT_GE(back.bottom, value.at("textY").get<double>() + value.at("textHeight").get<double>()) << stat;
  }
  const json& abilities = content.at("/screen/wndLeft/abilities"_json_pointer);
  const struct {
    const json& back;
    const json& text;
  } rows[] = {{stats.at("backTitle"), stats.at("txtTitle")},
              {abilities.at("back"), abilities.at("txtValue")},
              {abilities.at("backTitle"), abilities.at("txtTitle")}};
  // A statistic's title box runs wider than the narrow sheets of a page of
  // three, where the rows also stand: its plate holds the longest title
  // ("RECHARGE", 127 px in its face) and ends on those sheets.
  constexpr double LONGEST_STAT_TITLE = 130;
  for (const auto& row : rows) {
    const PlacedArt back = placed(entry(row.back.at("type").get<std::string>()), row.back);
    const double width =
        &row.text == &stats.at("txtTitle") ? LONGEST_STAT_TITLE : row.text.at("textWidth").get<double>();
    EXPECT_LE(back.left, row.text.at("textX").get<double>()) << row.back;
    EXPECT_GE(back.right, row.text.at("textX").get<double>() + width) << row.back;
    EXPECT_GE(back.bottom, row.text.at("textY").get<double>() + row.text.at("textHeight").get<double>())
        << row.back;
  }
  // The tip pictures stay on the sheet, between its text margins.
  for (const json& tip : content.at("tips")) {
    const PlacedArt box =
        placed(entry(tip.at("/image/type"_json_pointer).get<std::string>()), tip.at("image"));
    EXPECT_GE(box.left, -63) << tip.at("name");
    EXPECT_LE(box.right, 730) << tip.at("name");
    EXPECT_GE(box.top, 113) << tip.at("name");
    EXPECT_LE(box.bottom, 699) << tip.at("name");
  }
  // The small sheets' back keeps its proportions when scaled to its slot.
  const json& three = content.at("/screen/tipTemplates/three"_json_pointer);
  const ArtEntry& small = entry(three.at("back").get<std::string>());
  for (const json& slot : three.at("geometry")) {
    EXPECT_DOUBLE_EQ(slot.at("backWidth").get<double>() / small.width,
                     slot.at("backHeight").get<double>() / small.height);
  }
}

}  // namespace
