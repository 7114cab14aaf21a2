// Each window's back covers the rectangle of its content: the title, the
// pictures, the text boxes and the buttons its layout record places, in the
// window's own coordinates, with the back where the screen puts it (its
// picture's anchor at its layout point). A back too small or placed off its
// content is what a player sees as a panel beside its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/JoinPath.h"
#include "tools/ViewArt.h"

namespace {

using tools::atlasgen::ArtEntry;
using json = nlohmann::json;

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string what;
};

json layout(const std::string& file) {
  std::ifstream in(test_support::joinPath(VELTMARK_LAYOUT_DIR, "/", file));
  return json::parse(in).at("iPad");
}

const ArtEntry& art(const std::string& id) {
  static const auto catalogue = view_art::artCatalogue();
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (entry.id == id) return entry;
  throw std::runtime_error("no art " + id);
}

double num(const json& record, const char* key) { return record.at(key).get<double>(); }

// A picture of the art placed with its anchor at (x, y).
Box picture(const std::string& id, double x, double y) {
  const ArtEntry& entry = art(id);
  return {x - entry.anchorX, y - entry.anchorY, x - entry.anchorX + entry.width,
          y - entry.anchorY + entry.height, id};
}

// What a text of a record covers, from (x, y): its box's edge or centre line
// that its template aligns the text to (boxes are often wider than any text
// they hold), from the box's top down one line of its font.
Box textBox(const json& record, double x, double y, const std::string& what) {
  static const json fonts = [] {
    std::ifstream in(test_support::joinPath(VELTMARK_LAYOUT_DIR, "/../templates/Templates.json"));
    return json::parse(in).at("tablet").at("font");
  }();
  const json& font = fonts.at(record.at("textFont").get<std::string>());
  const std::string align = font.value("textAlign", "left");
  const double left = x + num(record, "textX"), top = y + num(record, "textY"),
               width = num(record, "textWidth");
  const double at = align == "center" ? left + width / 2 : align == "right" ? left + width : left;
  const double line = std::min(num(record, "textHeight"), font.at("textSize").get<double>() * 1.3);
  return {at, top, at, top + line, what};
}

// The whole text box of a record, as the text field's bounds are.
Box fullBox(const json& record, double x, double y) {
  const double left = x + num(record, "textX"), top = y + num(record, "textY");
  return {left, top, left + num(record, "textWidth"), top + num(record, "textHeight"), "box"};
}

// A button of a record: its "_up" face at its point, and its caption box when it has one.
std::vector<Box> button(const json& record, const std::string& what, double dx = 0, double dy = 0) {
  const double x = dx + num(record, "x"), y = dy + num(record, "y");
  std::vector<Box> boxes{picture(record.at("type").get<std::string>() + "_up", x, y)};
  boxes.back().what = what;
  if (record.contains("textX")) boxes.push_back(textBox(record, x, y, what + " caption"));
  return boxes;
}

Box unite(const std::vector<Box>& boxes, const std::string& what) {
  Box all = boxes.front();
  for (const auto& box : boxes) {
    all.left = std::min(all.left, box.left), all.top = std::min(all.top, box.top);
    all.right = std::max(all.right, box.right), all.bottom = std::max(all.bottom, box.bottom);
  }
  all.what = what;
  return all;
}

void expectCovers(const Box& back, const std::vector<Box>& content) {
  for (const auto& box : content) {
    EXPECT_TRUE(box.left >= back.left && box.top >= back.top && box.right <= back.right &&
                box.bottom <= back.bottom)
        << box.what << " (" << box.left << ", " << box.top << " to " << box.right << ", " << box.bottom
        << ") lies outside " << back.what << " (" << back.left << ", " << back.top << " to " << back.right
        << ", " << back.bottom << ")";
  }
}

TEST(LayoutFit, LevelWindow) {
  const json wnd = layout("ScrMap.json").at("wndLevelInfo");
  const json& options = wnd.at("options");
  const Box back = picture(wnd.at("wndBackID").get<std::string>(), num(options, "x"), num(options, "y"));
  std::vector<Box> content{textBox(wnd.at("txtHeader"), 0, 0, "the level's name"),
                           textBox(wnd.at("txtInfo"), 0, 0, "the level's description")};
  const json& frame = wnd.at("framePreview").at("options");
  content.push_back({num(frame, "x"), num(frame, "y"), num(frame, "x") + num(frame, "width"),
                     num(frame, "y") + num(frame, "height"), "the preview"});
  for (const char* key : {"btnStartDay", "btnStartNight"})
    for (const auto& box : button(wnd.at(key), key)) content.push_back(box);
  content.push_back(picture("ButtonClose_up", num(wnd.at("btnClose"), "x"), num(wnd.at("btnClose"), "y")));
  expectCovers(back, content);
}

TEST(LayoutFit, ProfileSlots) {
  const json title = layout("ScrTitle.json");
  const Box back = picture(title.at("winBack").get<std::string>(), 0, 0);
  const json& slots = title.at("wndProfiles").at("btnProfile");
  const json& begin = slots.at("options");
  for (int i = 0; i < 3; ++i) {
    const double x = num(begin, "beginX"), y = num(begin, "beginY") + i * num(begin, "stepY");
    const std::string slot = "slot " + std::to_string(i + 1);
    // A face's content is laid out by its bounds (pictures and whole text
    // boxes) with their top-left at the slot window's origin; what it shows
    // is its pictures and its texts.
    auto face = [&](const std::vector<std::pair<Box, Box>>& parts, double wx, double wy) {
      std::vector<Box> bounds;
      for (const auto& part : parts) bounds.push_back(part.first);
      const Box all = unite(bounds, "face");
      std::vector<Box> shown;
      for (const auto& part : parts) {
        Box box = part.second;
        const double dx = x + wx - all.left, dy = y + wy - all.top;
        box.left += dx, box.right += dx, box.top += dy, box.bottom += dy;
        box.what = slot + ", " + box.what;
        shown.push_back(box);
      }
      return shown;
    };
    auto text = [&](const json& record, const std::string& what) {
      return std::pair<Box, Box>{fullBox(record, 0, 0), textBox(record, 0, 0, what)};
    };
    auto still = [&](const std::string& id, double px, double py) {
      const Box box = picture(id, px, py);
      return std::pair<Box, Box>{box, box};
    };
    std::vector<Box> content;
    auto add = [&](const std::vector<Box>& boxes) {
      content.insert(content.end(), boxes.begin(), boxes.end());
    };
    const json& empty = slots.at("btnNew");
    add(face({still(empty.at("type").get<std::string>(), num(empty, "x"), num(empty, "y")),
              text(empty, "NEW GAME")},
             0, 0));
    const json& allow = slots.at("wndProfileInfoAllow");
    std::vector<std::pair<Box, Box>> occupied{still(allow.at("options").at("type").get<std::string>(), 0, 0)};
    for (const char* key :
         {"txtRank", "txtRankInfo", "txtLevelsCompleted", "txtLevelsStars", "txtLevelsBadges"})
      occupied.push_back(text(allow.at(key), key));
    add(face(occupied, num(allow.at("options"), "x"), num(allow.at("options"), "y")));
    add(button(allow.at("btnDelete"), slot + " delete", x, y));
    const json& ask = slots.at("wndProfileInfoDelete");
    add(face({still("SlotDeleteGame", 0, 0), text(ask.at("txtInfo"), "DELETE SLOT?")},
             num(ask.at("options"), "x"), num(ask.at("options"), "y")));
    for (const char* key : {"btnDeleteYes", "btnDeleteNo"}) add(button(ask.at(key), slot + " " + key, x, y));
    expectCovers(back, content);
  }
}

TEST(LayoutFit, OptionsAndPauseWindow) {
  const json wnd = layout("ScrMissionMenu.json").at("wnd");
  const Box back = picture(wnd.at("id").get<std::string>(), 0, 0);
  std::vector<Box> content;
  for (const char* key : {"txtPaused", "txtResolution", "txtSpeedUp", "txtCursor", "txtCursorWarning"})
    content.push_back(textBox(wnd.at(key), 0, 0, key));
  for (const char* key :
       {"comboResolutions", "btnRestart", "btnQuitGame", "btnQuit", "btnOk", "btnResume", "btnClose"})
    for (const auto& box : button(wnd.at(key), key)) content.push_back(box);
  for (const char* key : {"hold", "tap", "system", "custom"}) {
    content.push_back(picture("MissionMenuSpeedButton_up", num(wnd.at(key), "x"), num(wnd.at(key), "y")));
    content.back().what = key;
  }
  const json sliders = layout("SettingsSliders.json");
  const double sx = num(wnd.at("sliders"), "x"), sy = num(wnd.at("sliders"), "y");
  for (const char* key : {"btnSoundDec", "btnSoundInc", "btnMusicDec", "btnMusicInc"})
    for (const auto& box : button(sliders.at(key), key, sx, sy)) content.push_back(box);
  for (const char* key : {"sliderSound", "sliderMusic"}) {
    content.push_back(
        picture("SettingsProgressBack", sx + num(sliders.at(key), "x"), sy + num(sliders.at(key), "y")));
    content.back().what = key;
  }
  expectCovers(back, content);
}

TEST(LayoutFit, Results) {
  const json wnd = layout("ScrStatistic.json").at("wnd");
  const json& options = wnd.at("options");
  const Box back =
      picture(wnd.at("paperBack").at("id").get<std::string>(), num(options, "x"), num(options, "y"));
  std::vector<Box> content;
  for (const auto& [key, record] : wnd.items()) {
    if (key.rfind("txt", 0) == 0 && record.contains("textX")) content.push_back(textBox(record, 0, 0, key));
    if (key.rfind("separator", 0) == 0) {
      content.push_back(picture(record.at("id").get<std::string>(), num(record, "x"), num(record, "y")));
      content.back().what = key;
    }
  }
  ASSERT_GT(content.size(), 10u);
  expectCovers(back, content);
}

// The encyclopedia's frame: the left back under the left sheet's window, the
// tab strip's back and the bottom bar across the whole screen.
TEST(LayoutFit, EncyclopediaFrame) {
  const json screen = [] {
    std::ifstream in(test_support::joinPath(VELTMARK_LAYOUT_DIR, "/../grimoralia/GrimoraliaData.json"));
    return json::parse(in).at("iPad").at("screen");
  }();
  const auto placed = [&](const char* key) {
    const json& record = screen.at(key);
    return picture(record.at("id").get<std::string>(), num(record, "x"), num(record, "y"));
  };
  const json& sheet = screen.at("wndLeft").at("options");
  const double x = num(sheet, "x"), y = num(sheet, "y");
  expectCovers(placed("leftBack"),
               {{x, y, x + num(sheet, "width"), y + num(sheet, "height"), "the left sheet"}});
  const Box screenWidth{0, 0, 1024, 0, "the screen's width"};
  for (const char* bar : {"tabsBack", "bottomFore"}) {
    Box back = placed(bar);
    back.top = back.bottom = 0;
    expectCovers(back, {screenWidth});
  }
}

}  // namespace
