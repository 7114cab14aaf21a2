// What the player earns and reads between battles, as the art draws it: the
// skill icons of the three trees (one per skill, open and locked), the race
// icons, the level marker and the skill points; the badge icons (one per
// badge) with their frame, mask and page dots; the tips' pictures and shelf
// icons; the mission's letters. Within each family no two pictures of
// different meanings look alike, and contact sheets of them all are kept in
// the build's test pictures.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "badges/Badges.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "metagame/SkillTable.h"
#include "tools/ArtSheet.h"
#include "tools/Thumbnail.h"
#include "tools/ViewArt.h"

namespace merit_art_test {
namespace {

using namespace tools::atlasgen;

const ArtEntry& entryOf(const ArtCatalogue& catalogue, const std::string& id) {
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (entry.id == id) return entry;
  throw std::runtime_error("no art " + id);
}

// A labelled picture, and what it means: two pictures of different
// meanings must not look alike.
struct Shown {
  std::string label;
  std::string meaning;
  Canvas picture;
};

// Names the pairs of different meanings whose thumbnails look alike.
void expectNoLookAlikes(const std::vector<Shown>& family) {
  std::vector<art_thumb::Thumb> thumbs;
  for (const Shown& shown : family) thumbs.push_back(art_thumb::thumbnail(shown.picture));
  for (std::size_t a = 0; a < family.size(); ++a)
    for (std::size_t b = a + 1; b < family.size(); ++b) {
      if (family[a].meaning == family[b].meaning) continue;
      EXPECT_GE(art_thumb::difference(thumbs[a], thumbs[b]), art_thumb::LOOK_ALIKE)
          << family[a].label << " looks like " << family[b].label;
    }
}

// A sheet of the pictures in rows of `columns`, each picture in a cell of
// the given size over the colour the screens show it on, its label below.
void keepSheet(const std::vector<Shown>& pictures, const std::string& name, int columns, int cellW, int cellH,
               std::uint32_t ground) {
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  const Canvas sheet = paintSurface(columns * cellW, rows * cellH, 1, [&](cairo_t* cr) {
    kit::setColour(cr, kit::rgb(ground));
    cairo_paint(cr);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const double x = static_cast<double>(i % columns) * cellW, y = static_cast<double>(i / columns) * cellH;
      const Canvas& picture = pictures[i].picture;
      const double scale =
          std::min({1.0, (cellW - 4.0) / picture.width(), (cellH - 20.0) / picture.height()});
      cairo_surface_t* surface = art_sheet::surfaceOf(picture);
      cairo_save(cr);
      cairo_translate(cr, x + (cellW - picture.width() * scale) / 2, y + 2);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(surface);
      kit::drawText(cr, pictures[i].label.substr(0, 28), x + cellW / 2.0, y + cellH - 5,
                    {.font = "sans", .size = 11, .fill = kit::rgb(0xF0F0F0)}, kit::Align::Centre);
    }
  });
  art_sheet::keepSheet(sheet, name);
}

class MeritArt : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_catalogue = new ArtCatalogue(view_art::artCatalogue()); }
  static void TearDownTestSuite() { delete s_catalogue; }
  static const ArtEntry& entry(const std::string& id) { return entryOf(*s_catalogue, id); }
  static Canvas paint(const std::string& id, int frame = 0) { return paintArt(entry(id), frame); }
  static ArtCatalogue* s_catalogue;
};
ArtCatalogue* MeritArt::s_catalogue = nullptr;

// The skills' art: a frame for each skill of the table, tree by tree (frame
// = tree x 10 + index + 1), open and locked; every skill, race icon and
// skill point tells itself from every other; the level marker lights one
// more gem per level.
TEST_F(MeritArt, EverySkillAndRaceHasItsOwnIcon) {
  struct Row {
    int tree, index;
    const char* name;
  };
  std::vector<Row> skills;
#define MERIT_SKILL_ROW(ID, SLOT, TREE, LINE, INDEX, ...) skills.push_back({TREE, INDEX, #ID});
  VELTMARK_SKILL_TABLE(MERIT_SKILL_ROW)
#undef MERIT_SKILL_ROW
  ASSERT_EQ(skills.size(), 30u);
  for (const char* id : {"AllSkillsIconsClass", "AllSkillsIconsDisabled"}) {
    for (const Row& row : skills)
      EXPECT_LE(row.tree * 10 + row.index + 1, entry(id).frames) << id << " " << row.name;
  }

  std::vector<Shown> family;
  for (const Row& row : skills)
    family.push_back({row.name, row.name, paint("AllSkillsIconsClass", row.tree * 10 + row.index + 1)});
  for (const Row& row : skills)
    family.push_back({std::string(row.name) + " locked", row.name,
                      paint("AllSkillsIconsDisabled", row.tree * 10 + row.index + 1)});
  for (const char* race : {"SkillsOrcs", "SkillsUndead", "SkillsDemons"})
    family.push_back({race, race, paint(race)});
  family.push_back({"SkillPointIcon", "point", paint("SkillPointIcon")});
  expectNoLookAlikes(family);

  // A locked skill is greyer than the same skill open.
  auto saturation = [](const Canvas& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const Rgba p = picture.pixel(x, y);
        sum += (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b})) * (p.a / 255.0);
      }
    return sum;
  };
  for (std::size_t i = 0; i < skills.size(); ++i)
    EXPECT_LT(saturation(family[30 + i].picture), saturation(family[i].picture) * 0.5) << skills[i].name;

  std::vector<Shown> markers;
  for (int level = 1; level <= entry("SkillsUpgradeMarker").frames; ++level)
    markers.push_back(
        {"level " + std::to_string(level), std::to_string(level), paint("SkillsUpgradeMarker", level)});
  expectNoLookAlikes(markers);
  for (int frame = 1; frame <= entry("FreePoints").frames; ++frame)
    markers.push_back({"FreePoints " + std::to_string(frame), "point", paint("FreePoints", frame)});
  family.insert(family.end(), markers.begin(), markers.end());
  keepSheet(family, "art-icons-skills.png", 10, 130, 120, 0x2A2A38);
}

// The badges' art: a frame of "AllBadgeIcons" for every place of the
// display order (the hidden badges' too), each telling itself from every
// other; a frame for earned and for still to earn, and dots for the other
// and the current page.
TEST_F(MeritArt, EveryBadgeHasItsOwnIcon) {
  const int frames = entry("AllBadgeIcons").frames;
  for (const std::string& id : badges::Badges::BADGES_IDS)
    EXPECT_LE(badges::Badges::getBadgeIconNum(id), frames) << id;
  EXPECT_GE(frames, static_cast<int>(badges::Badges::BADGES_IDS.size()));

  std::vector<Shown> family;
  for (int frame = 1; frame <= frames; ++frame) {
    const std::string label = frame <= static_cast<int>(badges::Badges::BADGES_IDS.size())
                                  ? badges::Badges::BADGES_IDS[static_cast<std::size_t>(frame - 1)].substr(6)
                                  : "hidden " + std::to_string(frame);
    family.push_back({label, label, paint("AllBadgeIcons", frame)});
  }
  expectNoLookAlikes(family);

  std::vector<Shown> parts = {{"BadgeFrame earned", "earned", paint("BadgeFrame", 1)},
                              {"BadgeFrame to earn", "to earn", paint("BadgeFrame", 2)},
                              {"NavigateDot other", "other", paint("NavigateDot", 1)},
                              {"NavigateDot current", "current", paint("NavigateDot", 2)},
                              {"BadgeMaskDisabled", "mask", paint("BadgeMaskDisabled")}};
  expectNoLookAlikes({parts[0], parts[1]});
  expectNoLookAlikes({parts[2], parts[3]});
  family.insert(family.end(), parts.begin(), parts.end());
  keepSheet(family, "art-icons-badges.png", 9, 150, 110, 0x282430);
}

// The tips: a picture per tip, each showing its own subject whole: every
// text of its page stands on the sheet clear of it and no pale box of
// parchment is painted over the scene; a shelf icon per tip; the letters'
// faces.
TEST_F(MeritArt, EveryTipHasItsOwnPictureClearOfItsTexts) {
  const nlohmann::json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  std::vector<Shown> pictures, icons;
  for (const nlohmann::json& tip : content.at("tips")) {
    const std::string name = tip.at("name").get<std::string>();
    const nlohmann::json& image = tip.at("image");
    const std::string id = image.at("type").get<std::string>();
    SCOPED_TRACE(id);
    const Canvas picture = paint(id);
    const ArtEntry& art = entry(id);
    const double left = image.at("x").get<double>() - art.anchorX,
                 top = image.at("y").get<double>() - art.anchorY;
    for (const nlohmann::json& box : tip.at("texts")) {
      const double x0 = box.at("textX").get<double>(), y0 = box.at("textY").get<double>();
      const double x1 = x0 + box.at("textWidth").get<double>(), y1 = y0 + box.at("textHeight").get<double>();
      EXPECT_TRUE(x1 <= left || x0 >= left + art.width || y1 <= top || y0 >= top + art.height)
          << "a text box over the picture at " << x0 << ", " << y0;
    }
    // A window of parchment is a block of flat warm cream; the scene's
    // pale things (a moon, skulls, stars) are small, cold or shaded.
    constexpr int BLOCK = 12;
    int creamBlocks = 0;
    for (int by = 0; by + BLOCK <= picture.height(); by += BLOCK)
      for (int bx = 0; bx + BLOCK <= picture.width(); bx += BLOCK) {
        bool cream = true;
        for (int y = by; cream && y < by + BLOCK; ++y)
          for (int x = bx; cream && x < bx + BLOCK; ++x) {
            const Rgba p = picture.pixel(x, y);
            cream = p.a == 255 && 0.299 * p.r + 0.587 * p.g + 0.114 * p.b > 185 && p.r > p.b + 20;
          }
        creamBlocks += cream ? 1 : 0;
      }
    EXPECT_LE(creamBlocks, 2) << "a pale box over the scene";
    pictures.push_back({"tip " + name, name, picture});
    icons.push_back({"tips_" + name, name, paint("tips_" + name)});
  }
  ASSERT_EQ(pictures.size(), 13u);
  expectNoLookAlikes(pictures);
  expectNoLookAlikes(icons);
  pictures.push_back({"BasicsTipsImage1", "basic towers", paint("BasicsTipsImage1")});
  keepSheet(pictures, "art-tips.png", 4, 330, 250, 0xD8C8A0);

  // The letters: three faces that differ, the seal's window open at the
  // anchor (where the entry's icon goes), the category backs behind it.
  std::vector<Shown> letters;
  for (const char* face : {"LetterHand_up", "LetterHand_down", "LetterHand_hiding"}) {
    const Canvas picture = paint(face);
    const ArtEntry& art = entry(face);
    EXPECT_LT(
        picture.pixel(static_cast<int>(art.anchorX * ART_SCALE), static_cast<int>(art.anchorY * ART_SCALE)).a,
        20)
        << face << ": the seal's window is open";
    letters.push_back({face, face, picture});
  }
  expectNoLookAlikes(letters);
  for (const char* back : {"LetterHandBackBasics", "LetterHandBackBuildings", "LetterHandBackSpellsAndItems",
                           "LetterHandBackEnemies", "LetterHandBackTowers"}) {
    const Canvas picture = paint(back);
    const ArtEntry& art = entry(back);
    EXPECT_EQ(
        picture.pixel(static_cast<int>(art.anchorX * ART_SCALE), static_cast<int>(art.anchorY * ART_SCALE)).a,
        255)
        << back;
    letters.push_back({back, back, picture});
  }
  icons.insert(icons.end(), letters.begin(), letters.end());
  keepSheet(icons, "art-tip-icons-letters.png", 7, 130, 120, 0x6A5040);
}

}  // namespace
}  // namespace merit_art_test
