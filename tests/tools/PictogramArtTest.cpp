// The pictograms as the art draws them: the spells and power-ups and the
// abilities each tell themselves apart from the others of their family, the
// coin, potion and skull of the prices read inside a line of text, and the
// animated marks move the way their screens play them. Contact sheets of
// them all are kept in the build's test pictures.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "tools/ArtSheet.h"
#include "tools/Thumbnail.h"
#include "tools/ViewArt.h"

namespace {
// Apart from the other art tests' helpers, which share a translation unit
// with these in a unity build.
namespace pictogram_test {

using namespace tools::atlasgen;
using art_thumb::LOOK_ALIKE;

const ArtEntry& entryOf(const ArtCatalogue& catalogue, const std::string& id) {
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (entry.id == id) return entry;
  throw std::runtime_error("no art " + id);
}

Canvas still(const ArtCatalogue& catalogue, const std::string& id) {
  const ArtEntry& entry = entryOf(catalogue, id);
  return paintArt(entry, entry.frames > 1 ? 1 : 0);
}

// A sheet of labelled rows; each row's cells are as wide as its widest
// picture, on a dark ground with a strip of parchment under every row's
// right half, so that pictures are seen on both.
using Row = std::vector<std::pair<std::string, Canvas>>;
void keepSheet(const std::vector<Row>& rows, const std::string& name) {
  std::vector<int> cellW, cellH;
  int width = 0, height = 0;
  for (const auto& row : rows) {
    int w = 70, h = 0;
    for (const auto& [label, picture] : row)
      w = std::max(w, picture.width() + 10), h = std::max(h, picture.height());
    cellW.push_back(w);
    cellH.push_back(h + 24);
    width = std::max(width, w * static_cast<int>(row.size()));
    height += h + 24;
  }
  const Canvas sheet = paintSurface(width, height, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.13);
    cairo_paint(cr);
    cairo_rectangle(cr, width * 0.55, 0, width * 0.45, height);
    cairo_set_source_rgb(cr, 0.86, 0.80, 0.66);
    cairo_fill(cr);
    double y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const auto& [label, picture] = rows[r][c];
        const double x = static_cast<double>(c) * cellW[r];
        cairo_surface_t* surface = art_sheet::surfaceOf(picture);
        cairo_set_source_surface(cr, surface, x + (cellW[r] - picture.width()) / 2.0, y + 2);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
        const bool light = x + cellW[r] / 2.0 < width * 0.55;
        kit::drawText(cr, label.substr(0, 18), x + cellW[r] / 2.0, y + cellH[r] - 6,
                      {.font = "sans", .size = 10, .fill = light ? kit::rgb(0xF0F0F0) : kit::rgb(0x201810)},
                      kit::Align::Centre);
      }
      y += cellH[r];
    }
  });
  art_sheet::keepSheet(sheet, name);
}

// Every pair of different meanings must be told apart.
void expectDistinct(const ArtCatalogue& catalogue,
                    const std::vector<std::pair<std::string, std::string>>& family) {
  std::vector<art_thumb::Thumb> thumbs;
  for (const auto& [id, meaning] : family) thumbs.push_back(art_thumb::thumbnail(still(catalogue, id)));
  for (std::size_t a = 0; a < family.size(); ++a)
    for (std::size_t b = a + 1; b < family.size(); ++b)
      if (family[a].second != family[b].second) {
        EXPECT_GE(art_thumb::difference(thumbs[a], thumbs[b]), LOOK_ALIKE)
            << family[a].first << " looks like " << family[b].first;
      }
}

std::vector<std::string> familyIds(const ArtCatalogue& catalogue, const std::string& prefix) {
  std::vector<std::string> ids;
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (entry.id.rfind(prefix, 0) == 0 && std::find(ids.begin(), ids.end(), entry.id) == ids.end())
        ids.push_back(entry.id);
  return ids;
}

int opaquePixels(const Canvas& c, int minAlpha = 128) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y).a >= minAlpha;
  return n;
}

int maxAlpha(const Canvas& c) {
  int most = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) most = std::max<int>(most, c.pixel(x, y).a);
  return most;
}

const std::vector<std::string> SPELL_SUBJECTS = {
    "meteorSpell", "terrorSpell", "cutOutSpell", "capture",         "meteor",      "terror",
    "goldCoin",    "manaPotion",  "skull",       "scrollPolymorph", "scrollRoots", "scrollNova"};

std::string meaningOf(const std::string& subject) {
  if (subject == "meteor") return "meteorSpell";
  if (subject == "terror") return "terrorSpell";
  if (subject == "capture") return "cutOutSpell";
  return subject;
}

TEST(PictogramArt, SpellsAndPowerUpsEachHaveTheirOwnPicture) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<std::pair<std::string, std::string>> family;
  std::vector<Row> rows;
  for (const std::string set : {"1", "064", "05"}) {
    Row row;
    for (const auto& subject : SPELL_SUBJECTS) {
      const std::string id = "icons_" + set + "_" + subject;
      if (set != "1" && (subject == "capture" || subject == "meteor" || subject == "terror")) continue;
      if (set == "064" && subject == "cutOutSpell") continue;
      family.emplace_back(id, meaningOf(subject));
      row.emplace_back(id.substr(6), still(catalogue, id));
    }
    rows.push_back(row);
  }
  // The right panel's buttons, the lock that opens over them, the empty
  // back shown while a spell is locked.
  Row panel;
  for (const auto& [id, meaning] :
       std::vector<std::pair<std::string, std::string>>{{"RPSIconRedClass", "meteorSpell"},
                                                        {"RPSIconBlueClass", "terrorSpell"},
                                                        {"RPSIconGreenClass", "cutOutSpell"},
                                                        {"RPSIconSpecialClass", "powerUp"}}) {
    family.emplace_back(id, meaning);
    panel.emplace_back(id.substr(7), still(catalogue, id));
  }
  panel.emplace_back("EmptyClass", still(catalogue, "RPSIconEmptyClass"));
  const ArtEntry& lock = entryOf(catalogue, "RPIconLockClass");
  for (int frame = 1; frame <= lock.frames; ++frame)
    panel.emplace_back("lock " + std::to_string(frame), paintArt(lock, frame));
  panel.emplace_back("IconCut", still(catalogue, "IconCutClass"));
  rows.push_back(panel);
  // The dealer's four offers, plain and under the pointer.
  Row dealer;
  for (const auto& [id, meaning] :
       std::vector<std::pair<std::string, std::string>>{{"InAppGold", "goldPowerUp"},
                                                        {"InAppMana", "manaPowerUp"},
                                                        {"InAppTotalFreeze", "totalKillPowerUp"},
                                                        {"InAppTotalKill", "gemsReturnPowerUp"}}) {
    family.emplace_back(id, meaning);
    const Canvas plain = still(catalogue, id), over = still(catalogue, id + "_over");
    EXPECT_NE(plain.rgba(), over.rgba()) << id << " does not light under the pointer";
    dealer.emplace_back(id, plain);
    dealer.emplace_back(id + "_over", over);
  }
  rows.push_back(dealer);
  expectDistinct(catalogue, family);
  // The announcements of a bought power-up, frame by frame.
  for (const char* id :
       {"InAppMessageGoldBelow", "InAppMessageGoldAbove", "InAppMessageMana", "InAppMessageFreeze",
        "InAppMessageArmageddonBelow", "InAppMessageArmageddonAbove"}) {
    const ArtEntry& entry = entryOf(catalogue, id);
    Row row;
    for (int frame = 1; frame <= entry.frames; ++frame)
      row.emplace_back(std::string(id).substr(12) + " " + std::to_string(frame), paintArt(entry, frame));
    EXPECT_NE(row.front().second.rgba(), row[row.size() / 2].second.rgba()) << id << " stands still";
    rows.push_back(row);
  }
  keepSheet(rows, "art-icons-spells.png");
  // The lock is shut at first and all but gone on its last frame.
  EXPECT_LT(opaquePixels(paintArt(lock, lock.frames)), opaquePixels(paintArt(lock, 1)) / 2)
      << "the spell's lock does not open";
}

TEST(PictogramArt, AbilitiesEachHaveTheirOwnPicture) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const std::vector<std::string> ids = familyIds(catalogue, "abilities_");
  ASSERT_GE(ids.size(), 80u);
  std::vector<std::pair<std::string, std::string>> family;
  std::vector<Row> rows;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    family.emplace_back(ids[i], ids[i]);
    if (i % 12 == 0) rows.emplace_back();
    rows.back().emplace_back(ids[i].substr(10), still(catalogue, ids[i]));
  }
  expectDistinct(catalogue, family);
  keepSheet(rows, "art-icons-abilities.png");
}

// The prices' pictures stand in a line of text, 16 units high, before the
// number: each fills most of its square and stands out from a dark panel
// and from parchment alike.
TEST(PictogramArt, PricePicturesReadInALineOfText) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const std::vector<std::string> textIcons = {"TextIconGoldClass", "TextIconManaClass", "TextIconSkullClass"};
  std::vector<Canvas> pictures;
  for (const auto& id : textIcons) {
    const Canvas picture = still(catalogue, id);
    EXPECT_GE(opaquePixels(picture), picture.width() * picture.height() * 35 / 100)
        << id << " is too small to read";
    pictures.push_back(picture);
  }
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_GE(art_thumb::difference(art_thumb::thumbnail(pictures[a]), art_thumb::thumbnail(pictures[b])),
                LOOK_ALIKE)
          << textIcons[a] << " looks like " << textIcons[b];

  // Lines of text with the pictures in them, as the HUD and the windows set
  // them, at the art's own scale, on a dark panel and on parchment.
  const int lineH = 40, width = 560;
  const Canvas lines = paintSurface(width, lineH * 4, 1, [&](cairo_t* cr) {
    for (int band = 0; band < 2; ++band) {
      cairo_rectangle(cr, 0, band * lineH * 2, width, lineH * 2);
      if (band == 0)
        cairo_set_source_rgb(cr, 0.18, 0.15, 0.13);
      else
        cairo_set_source_rgb(cr, 0.88, 0.82, 0.68);
      cairo_fill(cr);
      const kit::Colour ink = band == 0 ? kit::rgb(0xFFFFFF) : kit::rgb(0x402010);
      for (int line = 0; line < 2; ++line) {
        const double baseline = band * lineH * 2 + line * lineH + 28;
        double x = 10;
        const std::vector<std::pair<int, std::string>> words =
            line == 0 ? std::vector<std::pair<int, std::string>>{{-1, "Tower"},
                                                                 {0, "150"},
                                                                 {-1, "Spell"},
                                                                 {1, "40"},
                                                                 {2, "100"}}
                      : std::vector<std::pair<int, std::string>>{
                            {-1, "Buy for"}, {2, "250"}, {-1, "Costs"}, {0, "75"}, {1, "120"}};
        for (const auto& [icon, text] : words) {
          if (icon >= 0) {
            cairo_surface_t* surface = art_sheet::surfaceOf(pictures[static_cast<std::size_t>(icon)]);
            cairo_set_source_surface(cr, surface, x, baseline - 26);
            cairo_paint(cr);
            cairo_surface_destroy(surface);
            x += 34;
          }
          x += kit::drawText(cr, text, x, baseline, {.font = "sans", .size = 28, .fill = ink}) + 16;
        }
      }
    }
  });
  // The rest of the small pictures: the status line's marks, the
  // encyclopedia's statistics and prices, the tile windows' marks, the
  // skulls, the messages' pictures, the encyclopedia's skull and the badge
  // pop-up's flourishes.
  std::vector<Row> rows;
  rows.push_back({{"text lines", lines}});
  Row marks;
  for (const char* id :
       {"PIconRangeClass", "PIconReloadClass", "PIconSwordClass", "PIconShieldClass", "PIconShield2Class",
        "PIconHeartClass", "PIconSpeedClass", "stTowerDamage", "stTowerRecharge", "stTowerRange",
        "stEnemyHealth", "stEnemySpeed", "AbilityManaCost", "AbilityGoldCost"})
    marks.emplace_back(id, still(catalogue, id));
  rows.push_back(marks);
  Row window;
  for (const char* id :
       {"HWIconOKClass", "HWIconOKDisableClass", "HWIconLockClass", "ClassRedCross", "IconCutClass",
        "TextIconGoldClass", "TextIconManaClass", "TextIconSkullClass", "Skull4", "BigSkull"})
    window.emplace_back(id, still(catalogue, id));
  rows.push_back(window);
  Row messages;
  for (const char* id : {"MSG_ICON_SKULL_GIFT", "MSG_ICON_NIGHT", "MSG_ICON_SAFE_GEM", "MSG_ICON_EXTRA_XP"})
    messages.emplace_back(std::string(id).substr(9), still(catalogue, id));
  rows.push_back(messages);
  const ArtEntry& skull = entryOf(catalogue, "GrimoraliaSkullButton");
  Row skullRow;
  for (int frame = 1; frame <= skull.frames; ++frame)
    skullRow.emplace_back("skull " + std::to_string(frame), paintArt(skull, frame));
  rows.push_back(skullRow);
  for (const char* id : {"AchivementMessageRedFill", "AchivementMessageFire"}) {
    const ArtEntry& entry = entryOf(catalogue, id);
    Row row;
    for (int frame : {1, 4, 8, 12, 16, 20, 26, 40})
      row.emplace_back(std::to_string(frame), paintArt(entry, frame));
    rows.push_back(row);
  }
  keepSheet(rows, "art-icons-pictograms.png");
}

TEST(PictogramArt, AnimatedMarksMoveAsTheirScreensPlayThem) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  // The encyclopedia's skull rests on frame 1 and laughs through the rest.
  const ArtEntry& skull = entryOf(catalogue, "GrimoraliaSkullButton");
  EXPECT_NE(paintArt(skull, 1).rgba(), paintArt(skull, 3).rgba()) << "the skull does not laugh";
  // The badge pop-up rests on frame 26 over its texts: the red ribbon has
  // run out by then, the fire has burnt down to embers.
  const ArtEntry& fill = entryOf(catalogue, "AchivementMessageRedFill");
  EXPECT_GT(opaquePixels(paintArt(fill, 26)), opaquePixels(paintArt(fill, 4)) * 2)
      << "the red ribbon does not run out";
  const ArtEntry& fire = entryOf(catalogue, "AchivementMessageFire");
  EXPECT_GT(maxAlpha(paintArt(fire, 3)), 200) << "the fire does not blaze";
  EXPECT_LT(maxAlpha(paintArt(fire, 26)), 100)
      << "the fire still hides the badge's texts when the pop-up rests";
  EXPECT_GT(maxAlpha(paintArt(fire, 26)), 0) << "a frame of the fire is empty";
}

}  // namespace pictogram_test
}  // namespace
