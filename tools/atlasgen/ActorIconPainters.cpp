// The icons of towers, heroes and buildings, and the right panel's spell
// buttons and lock.
//
// An icon shows the battlefield picture of its actor: its render where it is
// rendered from its model (every tower, the seizable buildings, most
// persons), else the hero or building painter's picture, cropped to what it draws and framed so that it reads
// from 24 to 64 units: a tower on a medallion in its race's colours, a hero on a heraldic blue medallion with
// a gold rim, a building on a stone plate. Which actor an icon stands for follows from its id and the game's
// icon tables (ids/ICON_ID.h), the same tables the HUD picks the icons from.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/ActorIcons.h"
#include "atlasgen/ActorShapes.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/HeroLooks.h"
#include "atlasgen/IconKit.h"
#include "atlasgen/Painters.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ICON_ID.h"
#include "ids/IMG_ID.h"

namespace tools::atlasgen {

namespace actor_icon {

using namespace kit;

namespace {

// The id constant of the image table named `constant`, or "".
std::string imageNamed(std::string_view constant) {
  for (const auto& entry : ids::IMG_ID::ALL)
    if (entry.name == constant) return std::string(entry.value);
  return {};
}

std::string capitalised(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// A tower subtype's battlefield art: the image constant "Tower" followed by
// the name of the subtype's constant ("snipersDen2Tower" is SnipersDen2,
// drawn as TowerSnipersDen2).
std::string towerArt(std::string_view subtype) {
  if (subtype.find("Tower") == std::string_view::npos) return {};
  for (const auto& entry : ids::ACTOR_SUBTYPE_ID::ALL)
    if (entry.value == subtype) return imageNamed("Tower" + std::string(entry.name));
  return {};
}

// The gun a tower's view turns on its roof, by the same naming: the image
// constant "Gun" followed by the tower's subtype constant, or its set
// facing south for a gun drawn in direction sets.
std::string towerGunArt(std::string_view subtype) {
  for (const auto& entry : ids::ACTOR_SUBTYPE_ID::ALL) {
    if (entry.value != subtype) continue;
    const std::string gun = "Gun" + std::string(entry.name);
    if (std::string art = imageNamed(gun); !art.empty()) return art;
    return imageNamed(gun + "IdleS");
  }
  return {};
}

// The building kinds by subtype, with the image constant of their whole
// form; a seized level k is that constant followed by k, or by "Seized"
// where every seized level looks the same.
struct BuildingKind {
  std::string_view kind;
  std::string_view image;
};
constexpr BuildingKind BUILDING_KINDS[] = {
    {"goldMineBuilding", "BuildingGoldMine"},
    {"manaPoolBuilding", "BuildingManaPool"},
    {"town", "BuildingTown"},
    {"tavern", "BuildingTavern"},
    {"graveyard", "BuildingGraveyard"},
    {"castle", "BuildingCastle"},
    {"hiddenVillage", "BuildingHiddenVillage"},
    {"academy", "BuildingAcademy"},
    {"sacredStoneBuilding", "BuildingSacredStone"},
    {"fort", "BuildingFort"},
    {"ship", "BuildingShip"},
    {"lighthouse", "BuildingLighthouse"},
    {"elevator", "buildingDwarfElevator"},
    {"supplyDepot", "BuildingSupplyDepot"},
};

std::string buildingArt(std::string_view kind, int level) {
  for (const auto& [name, image] : BUILDING_KINDS) {
    if (name != kind) continue;
    if (level <= 1) return imageNamed(image);
    std::string art = imageNamed(std::string(image) + std::to_string(level));
    return art.empty() ? imageNamed(std::string(image) + "Seized") : art;
  }
  return {};
}

// "tavern5" is the kind "tavern" at level 5.
bool splitLevel(std::string_view subtype, std::string_view& kind, int& level) {
  std::size_t digits = subtype.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(subtype[digits - 1]))) --digits;
  kind = subtype.substr(0, digits);
  level = digits == subtype.size() ? 1 : std::stoi(std::string(subtype.substr(digits)));
  for (const auto& known : BUILDING_KINDS)
    if (known.kind == kind) return true;
  return false;
}

// The heroes the battlefield draws with a picture of another name than
// their own: a phase as another kind, a second form by its number.
struct HeroAlias {
  std::string_view subtype;
  std::string_view art;
};
constexpr HeroAlias HERO_ALIASES[] = {
    {"archmageThunder", "UNIT_ThunderElemental_WalkingS"},  // the archmage turned into a thunder elemental
    {"archmageWater", "UNIT_WaterElemental_WalkingS"},      // ... and into a water elemental
    {"berserkPhase2", "UNIT_BerserkN_WalkingS"},            // the enraged berserk
    {"dwarfCommander", "UNIT_DwarfCommande_WalkingS"},
    {"dwarfEngineer2", "UNIT_DwarfEngeneer_WalkingS"},      // the engineer on foot again
    {"dwarfSapper2", "UNIT_DwarfSapper_WalkingS_2"},        // the sapper with his keg
    {"dwarfSoldier2", "UNIT_DwarfFootmanShield_WalkingS"},  // the soldier with his shield up
    {"dwarfSoldier3", "UNIT_DwarfFootman_WalkingS"},
    {"templarMinion", "UNIT_Templar_WalkingS"},  // the templar's summoned brothers
    {"thunderElementalMinion", "UNIT_ThunderElemental_WalkingS"},
    {"waterElementalMinion", "UNIT_WaterElemental_WalkingS"},
};

// The three dwarf kings stand together on their one icon.
constexpr std::string_view DWARF_KINGS = "theDwarfKings";
constexpr std::string_view DWARF_KINGS_ART = "UNIT_DwarfKings";
constexpr std::string_view DWARF_KING_KINDS[] = {"DwarfKingMine", "DwarfKingMitril", "DwarfKingBeer"};

std::string heroArt(std::string_view subtype) {
  if (subtype == DWARF_KINGS) return std::string(DWARF_KINGS_ART);
  for (const auto& [name, alias] : HERO_ALIASES)
    if (name == subtype) return std::string(alias);
  std::string_view kind = subtype;
  if (kind.starts_with("the")) kind.remove_prefix(3);
  // "Stranger" names no kind: the hero painter draws its plain invader.
  return "UNIT_" + (kind.empty() ? std::string("Stranger") : capitalised(kind)) + "_WalkingS";
}

}  // namespace

Subject subjectOfSubtype(std::string_view subtype) {
  if (std::string art = towerArt(subtype); !art.empty()) return {Family::Tower, art, std::string(subtype)};
  std::string_view kind;
  int level = 1;
  if (splitLevel(subtype, kind, level))
    return {Family::Building, buildingArt(kind, level), std::string(subtype)};
  return {Family::Hero, heroArt(subtype), std::string(subtype)};
}

Subject subjectOf(std::string_view iconId, int frame) {
  for (std::string_view set : {"icons_05_", "icons_064_", "icons_1_"})
    if (iconId.starts_with(set)) return subjectOfSubtype(iconId.substr(set.size()));
  if (iconId == "TowerIconsClass") {
    for (const auto& [kind, number] : ids::ICON_ID::TOWER_ICON_FRAMES)
      if (number == std::max(frame, 1)) return subjectOfSubtype(kind);
    return {};
  }
  if (iconId == "CaptureIconsClass") {
    // The seize button shows the building as the seize leaves it: the level
    // after the first of its range, where the kind has one.
    for (const auto& range : ids::ICON_ID::CAPTURE_ICONS) {
      if (range.icon != std::max(frame, 1)) continue;
      const int level = range.from < range.to ? range.from + 1 : range.from;
      return {Family::Building, buildingArt(range.kind, level),
              std::string(range.kind) + (level > 1 ? std::to_string(level) : "")};
    }
    return {};
  }
  if (iconId.starts_with("UnitIcon") && iconId != "UnitIconBackClass" &&
      iconId != "UnitIconBackIPhoneClass") {
    for (const auto& [unit, icon] : ids::ICON_ID::UNIT_ICONS)
      if (icon == iconId) return subjectOfSubtype(unit == "theDwarfKingBeer" ? DWARF_KINGS : unit);
    // The attack line's picture of any other unit: a plain invader.
    return {Family::Hero, heroArt(""), ""};
  }
  if (iconId.starts_with("RPTIcon")) {
    // The right panel's tower buttons: green the orcs' den, red the demons'
    // temple, blue the undead crypt.
    if (iconId.starts_with("RPTIconGreen")) return subjectOfSubtype("denTower");
    if (iconId.starts_with("RPTIconRed")) return subjectOfSubtype("templeTower");
    if (iconId.starts_with("RPTIconBlue")) return subjectOfSubtype("cryptTower");
  }
  return {};
}

namespace {

// A battlefield picture drawn large, with the box of what it draws.
struct Picture {
  std::shared_ptr<cairo_surface_t> surface;
  double scale = 1;                       // pixels per design unit
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the drawn box, in pixels
  Colour mean;                            // the mean colour of what is drawn
  bool rendered = false;                  // a render of the person's model
};

// Pixels per design unit of the pictures before they are framed: enough for
// the largest icon.
constexpr double DETAIL = 5;

// The figure's height, in design units, that fills an encyclopedia page's
// room: a boss's, about 1.25 times a plain man's. A dwarf is measured against
// the dwarf kings, about three quarters of it.
constexpr double PAGE_PERSON_HEIGHT = 84;
constexpr double PAGE_DWARF_SHARE = 0.75;

// The design size, anchor and frame count the battlefield gives a picture.
struct Stage {
  std::string_view painter;
  int width, height, frames;
  double anchorX, anchorY;
};

Stage stageOf(Family family, std::string_view art) {
  // A tower's stage holds its largest tier whole, ornaments over the highest
  // roofs included; every tower is rendered from its model.
  if (art.starts_with("GUN_")) return {"gun", 24, 24, 4, 12, 12};
  if (family == Family::Tower)
    return {"render", TOWER_STAGE_WIDTH,       TOWER_STAGE_HEIGHT,
            1,        TOWER_STAGE_WIDTH / 2.0, double(TOWER_STAGE_HEIGHT)};
  if (family == Family::Building) {
    if (art.starts_with("BuildingElevator")) return {"building", 24, 24, 96, 12, 24};
    return {"building", 64, 56, art.starts_with("BuildingSupplyDepot") ? 3 : 1, 32, 56};
  }
  if (art.starts_with("UNIT_Flagship")) return {"hero", 64, 40, 6, 32, 40};
  if (art.starts_with("UNIT_Chicken")) return {"hero", 20, 20, 4, 10, 20};
  return {"hero", hero::STAGE_WIDTH, hero::STAGE_HEIGHT, 2, hero::STAGE_ANCHOR_X, hero::STAGE_ANCHOR_Y};
}

// The render of a battlefield picture, where its actor is rendered from its
// model: the picture's own, a hero's first form's ("UNIT_King_1_WalkingS",
// "UNIT_DwarfSapper_WalkingS_1"), a flyer's ("UNIT_Parrot_FlyingS") or the
// one picture of an actor that never turns ("UNIT_Flagship"); "" where the
// actor is painted.
std::string renderOf(const std::string& art) {
  std::vector<std::string> arts{art};
  // A kind whose pictures bear another name than the unit's ("UNIT_KingMine_"
  // for the Mine King, "UNIT_DwarfWorker_" for the dwarf miner).
  if (art.starts_with("UNIT_")) {
    const auto end = art.find('_', 5);
    const std::string_view kind = std::string_view(art).substr(5, end - 5);
    for (const hero::Alias& alias : hero::ALIASES) {
      if (alias.kind == kind) arts.push_back("UNIT_" + std::string(alias.key) + art.substr(end));
      if (alias.key == kind) arts.push_back("UNIT_" + std::string(alias.kind) + art.substr(end));
    }
  }
  std::vector<std::string> names;
  for (const std::string& each : arts) {
    names.insert(names.end(), {each, each + "_1"});
    if (const auto walking = each.find("_Walking"); walking != std::string::npos) {
      names.push_back(each.substr(0, walking) + "_1" + each.substr(walking));
      names.push_back(each.substr(0, walking) + "_Flying" + each.substr(walking + 8));
      names.push_back(each.substr(0, walking));
    }
  }
  for (const std::string& name : names)
    if (std::filesystem::exists(std::filesystem::path(VELTMARK_RENDERS_DIR) / (name + ".png"))) return name;
  return {};
}

// The box of what the picture's surface draws, leaving out the faint ends of
// soft shadows, and the mean colour of its opaque pixels.
void measure(Picture& picture) {
  cairo_surface_t* surface = picture.surface.get();
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  picture.x0 = w, picture.y0 = h, picture.x1 = 0, picture.y1 = 0;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  double sum[3] = {0, 0, 0}, weight = 0;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      if (alpha < 48) continue;
      if (alpha > 200) {
        // Premultiplied: nearly opaque pixels read as they are.
        for (int c = 0; c < 3; ++c) sum[c] += (row[x] >> (16 - 8 * c)) & 0xFF;
        weight += 1;
      }
      picture.x0 = std::min(picture.x0, double(x));
      picture.y0 = std::min(picture.y0, double(y));
      picture.x1 = std::max(picture.x1, x + 1.0);
      picture.y1 = std::max(picture.y1, y + 1.0);
    }
  }
  if (picture.x1 <= picture.x0) picture.x0 = picture.y0 = 0, picture.x1 = w, picture.y1 = h;
  if (weight > 0) picture.mean = {sum[0] / weight / 255, sum[1] / weight / 255, sum[2] / weight / 255, 1};
}

// The first frame of a render (a hero's walking strip of two frames, a
// tower's or a building's one picture), at the atlas's pixels a unit.
Picture renderedPicture(const std::string& render, int frames) {
  const std::string file = std::string(VELTMARK_RENDERS_DIR) + "/" + render + ".png";
  cairo_surface_t* strip = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(strip) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(strip);
    throw std::runtime_error("cannot read the render " + file + "; scripts/render-art --only " + render +
                             " renders it");
  }
  const int w = cairo_image_surface_get_width(strip) / std::max(1, frames),
            h = cairo_image_surface_get_height(strip);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_surface(cr, strip, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(strip);
  cairo_surface_flush(surface);
  Picture picture{std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy),
                  double(ART_SCALE),
                  0,
                  0,
                  0,
                  0,
                  {},
                  true};
  measure(picture);
  return picture;
}

const Picture& battlefieldPicture(Family family, const std::string& art) {
  static std::map<std::string, Picture> pictures;
  if (const auto found = pictures.find(art); found != pictures.end()) return found->second;
  const Stage stage = stageOf(family, art);
  if (family == Family::Hero || family == Family::Tower || family == Family::Building)
    if (const std::string render = renderOf(art); !render.empty())
      return pictures.emplace(art, renderedPicture(render, stage.frames)).first->second;
  ArtEntry entry;
  entry.id = art;
  entry.recipe = parseRecipe(stage.painter);
  entry.kind = stage.frames > 1 ? ArtKind::Frames : ArtKind::Picture;
  entry.frames = stage.frames;
  entry.width = stage.width;
  entry.height = stage.height;
  entry.anchorX = stage.anchorX;
  entry.anchorY = stage.anchorY;
  entry.category = family == Family::Tower      ? ArtCategory::Tower
                   : family == Family::Building ? ArtCategory::Building
                                                : ArtCategory::Unit;
  if (art.starts_with("GUN_")) entry.category = ArtCategory::Tower;
  const int w = static_cast<int>(stage.width * DETAIL), h = static_cast<int>(stage.height * DETAIL);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, DETAIL, DETAIL);
  const PaintJob job{entry, entry.recipe, stage.frames > 1 ? 1 : 0, double(stage.width),
                     double(stage.height)};
  if (art == DWARF_KINGS_ART) {
    // Three kings side by side, the middle one in front, each as the
    // battlefield shows him, their feet on one line.
    for (int i : {0, 2, 1}) {
      const Picture& king =
          battlefieldPicture(Family::Hero, "UNIT_" + std::string(DWARF_KING_KINDS[i]) + "_WalkingS");
      const double size = (i == 1 ? 0.62 : 0.54) / king.scale;
      cairo_save(cr);
      cairo_translate(cr, (i - 1) * stage.width * 0.3 + stage.anchorX, stage.anchorY);
      cairo_scale(cr, size, size);
      cairo_set_source_surface(cr, king.surface.get(), -(king.x0 + king.x1) / 2, -king.y1);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  } else {
    (*findPainter(stage.painter))(cr, job);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  Picture picture{std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy), DETAIL, 0, 0, 0, 0, {}};
  measure(picture);
  return pictures.emplace(art, picture).first->second;
}

// Draws the picture's drawn box fitted into the box (x, y, w, h), centred.
// With `reference` (pixels) the picture keeps its size on the battlefield:
// that height fills the box's height and the picture stands on its bottom,
// so that a larger tower draws a larger icon.
// Answers the top of the drawn box.
double placePicture(cairo_t* cr, const Picture& picture, double x, double y, double w, double h,
                    double reference = 0) {
  const double pw = picture.x1 - picture.x0, ph = picture.y1 - picture.y0;
  const double scale = reference > 0 ? std::min(w / pw, h / reference) : std::min(w / pw, h / ph);
  const double top = reference > 0 ? y + h - ph * scale : y + (h - ph * scale) / 2;
  cairo_save(cr);
  cairo_translate(cr, x + (w - pw * scale) / 2, top);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture.surface.get(), -picture.x0, -picture.y0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, pw, ph);
  cairo_fill(cr);
  cairo_restore(cr);
  return top;
}

// The race a tower's art belongs to.
std::string_view raceOf(std::string_view art) {
  if (art.find("Crypt") != std::string_view::npos) return "undead";
  if (art.find("Temple") != std::string_view::npos) return "demons";
  return "orcs";
}

// The back an icon's picture stands on.
void drawBack(cairo_t* cr, const Subject& subject, double w, double h, const Picture& picture) {
  const double side = std::min(w, h);
  const double rim = std::max(1.0, side * 0.055);
  const double cx = w / 2, cy = h / 2, r = side / 2 - rim / 2 - 0.3;
  Colour face, edge;
  if (subject.family == Family::Tower) {
    // Deep in the race's one colour, so that the tower stands out on it,
    // in a rim of that colour: the same colour as the race's other buttons.
    const Colour race = rgb(raceColour(raceOf(subject.art)));
    face = darker(race, 0.6);
    edge = lighter(race, 0.2);
  } else if (subject.family == Family::Hero) {
    // Heraldic blue, warmed by the hero's own colours.
    face = mix(rgb(0x24406A), darker(picture.mean, 0.2), 0.45);
    edge = rgb(0xE0B848);
  } else {
    face = rgb(0x5A5248);
    edge = rgb(0xA89878);
  }
  auto outline = [&](cairo_t* c) {
    if (subject.family == Family::Building)
      roundedRect(c, cx - r, cy - r, 2 * r, 2 * r, side * 0.16);
    else
      shapes::disc(c, cx, cy, r);
  };
  outline(cr);
  radialGradient(cr, cx - r * 0.35, cy - r * 0.4, r * 0.1, r * 1.5,
                 {{0, lighter(face, 0.28)}, {0.6, face}, {1, darker(face, 0.45)}});
  cairo_fill(cr);
  outline(cr);
  setColour(cr, rgb(0x0A0806));
  cairo_set_line_width(cr, rim + 0.8);
  cairo_stroke(cr);
  outline(cr);
  linearGradient(cr, cx - r, cy - r, cx + r, cy + r, {{0, lighter(edge, 0.35)}, {1, darker(edge, 0.35)}});
  cairo_set_line_width(cr, rim);
  cairo_stroke(cr);
}

void paintActorIcon(cairo_t* cr, const PaintJob& job) {
  const Subject subject = subjectOf(job.entry.id, job.frame);
  if (subject.family == Family::None || subject.art.empty()) {
    paintPlaceholder(cr, job);
    return;
  }
  const double w = job.width, h = job.height;
  const Picture& picture = battlefieldPicture(subject.family, subject.art);
  if (job.recipe.flag("bare")) {
    // Over a back of its own (the attack line's, the right panel's).
    placePicture(cr, picture, w * 0.04, h * 0.04, w * 0.92, h * 0.92);
    return;
  }
  // "page": the actor alone, large on an encyclopedia page, without the
  // medallion an icon stands in; a tower of any tier fills the page's room.
  const bool page = job.recipe.flag("page");
  if (!page) drawBack(cr, subject, w, h, picture);
  const double side = std::min(w, h);
  if (subject.family == Family::Tower) {
    // A tower keeps its tier's size: the tallest, which reaches nine tenths
    // of the stage's height, fills the medallion.
    const double box = side * 0.94;
    const double top =
        placePicture(cr, picture, (w - box) / 2, (h - box) / 2 - side * 0.02, box, box,
                     page ? 0 : stageOf(subject.family, subject.art).height * picture.scale * 0.9);
    if (const std::string gun = towerGunArt(subject.name); !gun.empty()) {
      // The gun that turns on its roof, facing the way it is drawn.
      const double size = side * 0.4;
      placePicture(cr, battlefieldPicture(Family::Tower, gun), (w - size) / 2, top - size * 0.15, size, size);
    }
    return;
  }
  // A hero or a building fills its back, a little above the centre so
  // that the feet stand on the lower curve.
  const double box = side * (subject.family == Family::Building ? 0.86 : 0.92);
  if (page && subject.family == Family::Hero && picture.rendered) {
    // On his page a person rendered from his model keeps his rank's size: a
    // plain man stands about four fifths of the room's height, a boss fills
    // it; a dwarf is measured against dwarves. (A painted figure fills the
    // room: the hero painter draws every rank on one stage.)
    const hero::Look* look = hero::findLook(subject.art);
    const double height =
        PAGE_PERSON_HEIGHT * (look && look->body == hero::Body::Dwarf ? PAGE_DWARF_SHARE : 1);
    const double reference = std::max(height * picture.scale, picture.y1 - picture.y0);
    placePicture(cr, picture, (w - box) / 2, (h - box) / 2 - side * 0.01, box, box, reference);
    return;
  }
  placePicture(cr, picture, (w - box) / 2, (h - box) / 2 - side * 0.01, box, box);
}

}  // namespace

}  // namespace actor_icon

void addActorIconPainters(PainterTable& table) { table.emplace("actoricon", actor_icon::paintActorIcon); }

}  // namespace tools::atlasgen
