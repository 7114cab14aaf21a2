// The icons of towers, heroes and buildings: each shows the battlefield
// picture the game itself draws for its actor, no two icons of different
// actors of one family look alike at a glance, and contact sheets of every
// family at the sizes the game shows them, for a look.
//
// Meanings: each tower kind is its own; a hero's phases and upgrades
// ("knightPhase2", "rogue2", "highPriest4", its minions "templarMinion")
// mean the hero they are forms of, and icons that show one battlefield
// picture (the archmage turned into an elemental shows that elemental) may
// look alike; a building's seized levels ("tavern5") mean the building.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actorview/BuildingViewBuilder.h"
#include "actorview/TowerView.h"
#include "atlasgen/ActorIcons.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "ids/ICON_ID.h"
#include "tools/ArtMeasure.h"
#include "tools/ArtSheet.h"
#include "tools/Thumbnail.h"
#include "tools/ViewArt.h"

namespace {

using namespace tools::atlasgen;
using actor_icon::Family;

// One picture of an icon family: the entry and its frame.
struct Icon {
  const ArtEntry* entry;
  int frame;
  actor_icon::Subject subject;
  std::string label() const {
    return entry->kind == ArtKind::Picture ? entry->id : entry->id + " #" + std::to_string(frame);
  }
};

// The icon sets of a family: each list one catalogue family at one size.
using IconSet = std::vector<Icon>;

const ArtCatalogue& catalogue() {
  static const ArtCatalogue CATALOGUE = view_art::artCatalogue();
  return CATALOGUE;
}

const ArtEntry* entryOf(const std::string& id) {
  for (const char* atlas : {"interface", "scrgrimoralia"})
    for (const auto& entry : catalogue().findAtlas(atlas)->entries)
      if (entry.id == id) return &entry;
  return nullptr;
}

// The icons of one family among the ids starting with prefix (still
// pictures) or the frames of one animation.
IconSet stills(const std::string& prefix, Family family) {
  IconSet set;
  for (const char* atlas : {"interface", "scrgrimoralia"})
    for (const auto& entry : catalogue().findAtlas(atlas)->entries) {
      if (!entry.id.starts_with(prefix)) continue;
      const auto subject = actor_icon::subjectOf(entry.id);
      const ArtCategory category = family == Family::Tower  ? ArtCategory::Tower
                                   : family == Family::Hero ? ArtCategory::Unit
                                                            : ArtCategory::Building;
      if (entry.category != category) continue;
      EXPECT_EQ(subject.family, family) << entry.id;
      set.push_back({&entry, 0, subject});
    }
  return set;
}
IconSet frames(const std::string& id) {
  IconSet set;
  const ArtEntry* entry = entryOf(id);
  if (entry == nullptr) return set;
  for (int frame = 1; frame <= entry->frames; ++frame)
    set.push_back({entry, frame, actor_icon::subjectOf(id, frame)});
  return set;
}
IconSet named(std::initializer_list<const char*> ids) {
  IconSet set;
  for (const char* id : ids)
    if (const ArtEntry* entry = entryOf(id)) set.push_back({entry, 0, actor_icon::subjectOf(id)});
  return set;
}

std::vector<IconSet> towerSets() {
  return {stills("icons_1_", Family::Tower),
          stills("icons_064_", Family::Tower),
          stills("icons_05_", Family::Tower),
          frames("TowerIconsClass"),
          named({"RPTIconGreenClass", "RPTIconRedClass", "RPTIconBlueClass"}),
          named({"RPTIconGreen2Class", "RPTIconRed2Class", "RPTIconBlue2Class"})};
}
std::vector<IconSet> heroSets() {
  IconSet attackLine = stills("UnitIcon", Family::Hero);
  return {stills("icons_1_", Family::Hero), stills("icons_064_", Family::Hero),
          stills("icons_05_", Family::Hero), attackLine};
}
std::vector<IconSet> buildingSets() {
  return {stills("icons_1_", Family::Building), stills("icons_064_", Family::Building),
          stills("icons_05_", Family::Building), frames("CaptureIconsClass")};
}

// The hero kinds of the encyclopedia, the heroes a player tells apart.
std::vector<std::string> heroKinds() {
  std::vector<std::string> kinds;
  for (const Icon& icon : stills("icons_064_", Family::Hero)) kinds.push_back(icon.subject.name);
  return kinds;
}

// What an icon means: a hero's form means the hero, a building's level the
// building.
std::string meaningOf(const Icon& icon) {
  const std::string& name = icon.subject.name;
  if (icon.subject.family == Family::Building) {
    std::string kind = name;
    while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
    return kind;
  }
  if (icon.subject.family != Family::Hero) return name;
  if (name.starts_with("theDwarfKing")) return "theDwarfKings";
  std::string meaning = name;
  std::size_t longest = 0;
  for (const std::string& kind : heroKinds()) {
    if (kind.size() <= longest || !name.starts_with(kind)) continue;
    const char next = name.size() > kind.size() ? name[kind.size()] : 'X';
    if (std::isupper(static_cast<unsigned char>(next)) || std::isdigit(static_cast<unsigned char>(next))) {
      meaning = kind;
      longest = kind.size();
    }
  }
  return meaning;
}

Canvas pictureOf(const Icon& icon) { return paintArt(*icon.entry, icon.frame); }

void expectDistinct(const std::vector<IconSet>& sets, const char* family) {
  for (const IconSet& set : sets) {
    ASSERT_FALSE(set.empty()) << family;
    std::vector<art_thumb::Thumb> thumbs;
    for (const Icon& icon : set) {
      EXPECT_FALSE(icon.entry->recipe.empty()) << icon.label() << " has no recipe";
      thumbs.push_back(art_thumb::thumbnail(pictureOf(icon)));
    }
    for (std::size_t i = 0; i < set.size(); ++i)
      for (std::size_t j = i + 1; j < set.size(); ++j) {
        if (meaningOf(set[i]) == meaningOf(set[j]) || set[i].subject.art == set[j].subject.art) continue;
        const double d = art_thumb::difference(thumbs[i], thumbs[j]);
        EXPECT_GE(d, art_thumb::LOOK_ALIKE)
            << family << ": " << set[i].label() << " looks like " << set[j].label() << " (" << d << ")";
      }
  }
}

TEST(ActorIconArt, TowerIconsShowTheTowersBattlefieldPictures) {
  for (const IconSet& set : towerSets())
    for (const Icon& icon : set)
      EXPECT_EQ(icon.subject.art, actorview::TowerView::getTowerViewId(icon.subject.name)) << icon.label();
  // Every frame of the tile windows' tower picture is the tower the HUD
  // asks it for.
  for (const auto& [kind, frame] : ids::ICON_ID::TOWER_ICON_FRAMES)
    EXPECT_EQ(actor_icon::subjectOf("TowerIconsClass", frame).name, kind);
}

TEST(ActorIconArt, BuildingIconsShowTheBuildingsBattlefieldPictures) {
  for (const IconSet& set : buildingSets())
    for (const Icon& icon : set)
      EXPECT_EQ(icon.subject.art, actorview::BuildingViewBuilder::getViewId(icon.subject.name))
          << icon.label();
  // The seize button of every level of every building shows that building.
  for (const auto& art : actorview::BuildingViewBuilder::buildingArt()) {
    const std::string kind = art.kind;
    for (std::size_t level = 1; level <= art.higher.size() + 1; ++level) {
      const std::string subName = level == 1 ? kind : kind + std::to_string(level);
      const int frame = actorview::BuildingViewBuilder::getCaptureIconNum(subName);
      EXPECT_EQ(
          meaningOf({entryOf("CaptureIconsClass"), frame, actor_icon::subjectOf("CaptureIconsClass", frame)}),
          kind)
          << subName;
    }
  }
}

TEST(ActorIconArt, HeroIconsShowEachHeroOfTheEncyclopedia) {
  // Each hero of the encyclopedia is drawn from its own battlefield picture,
  // and the attack line shows each unit as the encyclopedia does.
  std::set<std::string> arts;
  for (const Icon& icon : stills("icons_064_", Family::Hero)) {
    EXPECT_TRUE(arts.insert(icon.subject.art).second) << icon.label() << " shares its picture";
    EXPECT_EQ(meaningOf(icon), icon.subject.name);
  }
  EXPECT_EQ(arts.size(), 43u);
  for (const auto& [unit, id] : ids::ICON_ID::UNIT_ICONS) {
    const auto subject = actor_icon::subjectOf(id);
    EXPECT_EQ(subject.family, Family::Hero) << id;
    const actor_icon::Subject own = actor_icon::subjectOfSubtype(unit);
    EXPECT_EQ(meaningOf({entryOf(std::string(id)), 0, subject}),
              meaningOf({entryOf(std::string(id)), 0, own}))
        << unit << " on the attack line";
  }
}

// A kind rendered from its model shows its render on its page, not the
// hero painter's figure: the King sits on his throne there as he does on the
// battlefield, and the figure has the render's proportions.
TEST(ActorIconArt, ARenderedKindsPageShowsItsRender) {
  const std::pair<std::string, std::string> cases[] = {{"icons_1_king", "UNIT_King_1_WalkingS"},
                                                       {"icons_1_peasant", "UNIT_Peasant_WalkingS"}};
  for (const auto& [icon, render] : cases) {
    const ArtEntry* page = entryOf(icon);
    const ArtEntry* battlefield = nullptr;
    for (const char* atlas : {"object", "boss_5"})
      for (const auto& entry : catalogue().findAtlas(atlas)->entries)
        if (entry.id == render) battlefield = &entry;
    ASSERT_TRUE(page && battlefield) << icon;
    ASSERT_TRUE(battlefield->recipe.painter == "render") << render << " is not rendered";
    const auto shown = art_measure::opaqueBox(paintArt(*page, 0));
    const auto rendered = art_measure::opaqueBox(paintArt(*battlefield, 1));
    EXPECT_NEAR(shown.width() / shown.height(), rendered.width() / rendered.height(), 0.02) << icon;
  }
}

// On his encyclopedia page a boss stands larger than a plain hero: each
// boss's figure covers at least half as much again as the peasant's.
TEST(ActorIconArt, ABossStandsLargerThanAPeasantOnHisPage) {
  auto covered = [](const std::string& id) {
    const Canvas page = paintArt(*entryOf(id), 0);
    int pixels = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) pixels += page.pixel(x, y).a >= 128 ? 1 : 0;
    return pixels;
  };
  const int peasant = covered("icons_1_peasant");
  ASSERT_GT(peasant, 0);
  for (const char* boss : {"icons_1_general", "icons_1_highPriest", "icons_1_archDruid", "icons_1_archmage",
                           "icons_1_king", "icons_1_queen"}) {
    const int pixels = covered(boss);
    std::printf("%-20s %.2f times the peasant\n", boss, double(pixels) / peasant);
    EXPECT_GE(pixels, 1.5 * peasant) << boss;
  }
}

TEST(ActorIconArt, NoTwoActorsOfAFamilyLookAlike) {
  expectDistinct(towerSets(), "towers");
  expectDistinct(heroSets(), "heroes");
  expectDistinct(buildingSets(), "buildings");
}

// A sheet of a family: one block per icon set, its icons at their own size
// on the dark wood of the HUD, in rows of `columns`.
void keepFamilySheet(const std::vector<IconSet>& sets, const std::string& name) {
  constexpr int COLUMNS = 12, GAP = 8, TITLE = 22;
  std::vector<std::vector<Canvas>> pictures;
  int width = 0, height = 0;
  for (const IconSet& set : sets) {
    pictures.emplace_back();
    int cell = 0;
    for (const Icon& icon : set) {
      pictures.back().push_back(pictureOf(icon));
      cell = std::max({cell, pictures.back().back().width(), pictures.back().back().height()});
    }
    const int rows = (static_cast<int>(set.size()) + COLUMNS - 1) / COLUMNS;
    width = std::max(width, GAP + COLUMNS * (cell + GAP));
    height += TITLE + rows * (cell + GAP) + GAP;
  }
  const Canvas sheet = paintSurface(width, height, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.17, 0.13, 0.10);
    cairo_paint(cr);
    double y = 0;
    for (std::size_t s = 0; s < sets.size(); ++s) {
      int cell = 0;
      for (const Canvas& picture : pictures[s]) cell = std::max({cell, picture.width(), picture.height()});
      const std::string& first = sets[s].front().entry->id;
      const std::string title = first.starts_with("icons_") ? first.substr(0, first.rfind('_') + 1) + "*"
                                : sets[s].front().entry->kind == ArtKind::Picture ? first + " ..."
                                                                                  : first + ", frames";
      kit::drawText(cr, title + "  (" + std::to_string(sets[s].size()) + ")", GAP, y + 16,
                    {.font = "sans", .size = 13, .fill = kit::rgb(0xE8DCC0)});
      y += TITLE;
      for (std::size_t i = 0; i < pictures[s].size(); ++i) {
        const Canvas& picture = pictures[s][i];
        cairo_surface_t* surface = art_sheet::surfaceOf(picture);
        const double x =
            GAP + static_cast<double>(i % COLUMNS) * (cell + GAP) + (cell - picture.width()) / 2.0;
        const double top =
            y + static_cast<double>(i / COLUMNS) * (cell + GAP) + (cell - picture.height()) / 2.0;
        cairo_set_source_surface(cr, surface, x, top);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
      }
      y += static_cast<double>((pictures[s].size() + COLUMNS - 1) / COLUMNS) * (cell + GAP) + GAP;
    }
  });
  art_sheet::keepSheet(sheet, name);
}

TEST(ActorIconArt, ContactSheets) {
  keepFamilySheet(towerSets(), "art-icons-towers.png");
  keepFamilySheet(heroSets(), "art-icons-heroes.png");
  keepFamilySheet(buildingSets(), "art-icons-buildings.png");
}

}  // namespace
