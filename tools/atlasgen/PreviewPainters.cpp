// The level window's previews: one miniature per campaign level of the map
// the level loads ("maps/Map_<n>.xml" of the game's definitions), drawn with
// the pictures of the map view's own setting scaled down: the chapter's
// ground under the roads, the upland kinds, water holes, cliff faces below
// the upland, caves with their walls, forests, high ground and the gems.
// The map files are read here, by the art step, so that a changed map
// changes its preview at the next build.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/GroundField.h"
#include "atlasgen/InterfaceKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {
namespace preview_art {

using kit::Colour;
using kit::rgb;

const std::string DEFS = VELTMARK_DEFS_DIR;

// The side of a map tile in the map picture, design units.
constexpr double TILE = 32;

pugi::xml_document loadXml(const std::string& path) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_file(path.c_str());
  if (!result) throw std::runtime_error("cannot read " + path + ": " + result.description());
  return document;
}

pugi::xml_node require(const pugi::xml_node& parent, const char* name, const std::string& file) {
  const pugi::xml_node child = parent.child(name);
  if (!child) throw std::runtime_error(file + ": " + parent.name() + " is missing element " + name);
  return child;
}

// ---- The art the map view draws with ------------------------------------------

// The catalogue's rows of pictures ("art <atlases> <id> ...", a family
// giving one row per member), for the pictures of the map view that the
// previews draw scaled down.
class CatalogueRows {
 public:
  static const CatalogueRows& shared() {
    static const CatalogueRows rows(VELTMARK_ART_CATALOGUE_FILE);
    return rows;
  }

  const ArtEntry& entry(const std::string& id) const {
    const auto found = m_entries.find(id);
    if (found == m_entries.end()) throw std::runtime_error("the art catalogue has no row \"" + id + "\"");
    return found->second;
  }

 private:
  explicit CatalogueRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string art, atlases, id, kind, frames, size, anchor, category, colour;
      if (!(fields >> art >> atlases >> id >> kind >> frames >> size >> anchor >> category >> colour))
        continue;
      if (art != "art") continue;
      ArtEntry entry;
      entry.kind = kind == "pic" ? ArtKind::Picture : ArtKind::Frames;
      entry.frames = std::stoi(frames);
      const std::size_t x = size.find('x');
      entry.width = std::stoi(size.substr(0, x));
      entry.height = std::stoi(size.substr(x + 1));
      if (const std::size_t comma = anchor.find(','); comma != std::string::npos) {
        entry.anchorX = std::stod(anchor.substr(0, comma));
        entry.anchorY = std::stod(anchor.substr(comma + 1));
      }
      entry.colour = colour.size() == 7 && colour[0] == '#'
                         ? static_cast<std::uint32_t>(std::stoul(colour.substr(1), nullptr, 16))
                         : 0;
      std::string recipe;
      std::getline(fields >> std::ws, recipe);
      if (!recipe.empty()) entry.recipe = parseRecipe(recipe);
      for (std::string& member : expandBraces(id)) {
        entry.id = member;
        m_entries.emplace(std::move(member), entry);
      }
    }
  }

  std::map<std::string, ArtEntry> m_entries;
};

// A picture of the catalogue drawn at the art's scale, kept for reuse.
class Pictures {
 public:
  ~Pictures() {
    for (auto& [id, surface] : m_surfaces) cairo_surface_destroy(surface);
    for (auto& [key, surface] : m_reduced) cairo_surface_destroy(surface);
  }

  // The picture of the id (first frame of an animation) and its row.
  cairo_surface_t* get(const std::string& id) {
    if (const auto found = m_surfaces.find(id); found != m_surfaces.end()) return found->second;
    return m_surfaces.emplace(id, paint(CatalogueRows::shared().entry(id))).first->second;
  }
  // A picture drawn from a row made here (a gem of the loot's family).
  cairo_surface_t* get(const ArtEntry& entry) {
    if (const auto found = m_surfaces.find(entry.id); found != m_surfaces.end()) return found->second;
    return m_surfaces.emplace(entry.id, paint(entry)).first->second;
  }

  // Draws a picture with its top-left corner at (x, y) of the map picture
  // (design units of the map), on a context scaled to those units. The
  // picture is reduced to the context's scale once and then placed, since
  // a miniature places the same few pictures hundreds of times.
  void draw(cairo_t* cr, cairo_surface_t* picture, double x, double y) {
    double sx = 1, sy = 0;
    cairo_user_to_device_distance(cr, &sx, &sy);
    const double scale = std::hypot(sx, sy) / ART_SCALE;
    const auto key = std::make_pair(picture, std::lround(scale * 4096));
    auto found = m_reduced.find(key);
    if (found == m_reduced.end()) {
      const int w = std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_width(picture) * scale)));
      const int h = std::max(1, static_cast<int>(std::ceil(cairo_image_surface_get_height(picture) * scale)));
      cairo_surface_t* reduced = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* rc = cairo_create(reduced);
      cairo_scale(rc, scale, scale);
      cairo_set_source_surface(rc, picture, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(rc), CAIRO_FILTER_GOOD);
      cairo_paint(rc);
      cairo_destroy(rc);
      found = m_reduced.emplace(key, reduced).first;
    }
    double dx = x, dy = y;
    cairo_user_to_device(cr, &dx, &dy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, found->second, dx, dy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
  }

 private:
  static cairo_surface_t* paint(const ArtEntry& entry) {
    const Painter* painter = findPainter(entry.recipe.empty() ? "placeholder" : entry.recipe.painter);
    if (painter == nullptr)
      throw std::runtime_error(entry.id + ": unknown painter \"" + entry.recipe.painter + "\"");
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width * ART_SCALE, entry.height * ART_SCALE);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, ART_SCALE, ART_SCALE);
    const PaintJob job{entry, entry.recipe, entry.kind == ArtKind::Picture ? 0 : 1, double(entry.width),
                       double(entry.height)};
    (*painter)(cr, job);
    cairo_destroy(cr);
    return surface;
  }

  std::map<std::string, cairo_surface_t*> m_surfaces;
  std::map<std::pair<cairo_surface_t*, long>, cairo_surface_t*> m_reduced;
};

// Sets a picture that wraps at its edges as the source, repeating from the
// map's top-left corner.
void setTiledSource(cairo_t* cr, cairo_surface_t* picture) {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, ART_SCALE, ART_SCALE);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

// ---- The map ----------------------------------------------------------------------------

struct PlacedObject {
  std::string id;
  int col = 0, row = 0, width = 1, height = 1;
  std::vector<std::string> options;
  bool has(std::string_view option) const {
    return std::find(options.begin(), options.end(), option) != options.end();
  }
};

struct Gem {
  double x = 0, y = 0;
};

struct LevelMap {
  int cols = 0, rows = 0;
  std::string setting;
  std::vector<std::string> basis;  // the basic tile type of each tile, row by row
  std::vector<PlacedObject> objects;
  std::vector<Gem> gems;

  const std::string& at(int col, int row) const {
    static const std::string OUTSIDE;
    if (col < 0 || row < 0 || col >= cols || row >= rows) return OUTSIDE;
    return basis[static_cast<std::size_t>(row * cols + col)];
  }
  static bool upland(std::string_view type) { return type == "grass" || type == "rock" || type == "snow"; }
};

// The footprints of the map objects, from the map definition.
const std::map<std::string, std::pair<int, int>>& objectSizes() {
  static const std::map<std::string, std::pair<int, int>> sizes = [] {
    const std::string file = DEFS + "/MapDefinition.xml";
    const pugi::xml_document document = loadXml(file);
    std::map<std::string, std::pair<int, int>> read;
    for (const pugi::xml_node& object :
         require(require(document, "mapDefinition", file), "objects", file).children("object")) {
      read[object.attribute("id").as_string()] = {object.attribute("width").as_int(1),
                                                  object.attribute("height").as_int(1)};
    }
    return read;
  }();
  return sizes;
}

// The basic tile types of the map definition: a tile element of another
// (additional) type leaves the tile's ground as it is.
bool basicType(const std::string& type) {
  static const std::vector<std::string> basic = [] {
    const std::string file = DEFS + "/MapDefinition.xml";
    const pugi::xml_document document = loadXml(file);
    std::vector<std::string> read;
    const pugi::xml_node types = require(require(document, "mapDefinition", file), "tileTypes", file);
    for (const pugi::xml_node& type : require(types, "basic", file).children("tileType"))
      read.emplace_back(type.attribute("id").as_string());
    return read;
  }();
  return std::find(basic.begin(), basic.end(), type) != basic.end();
}

LevelMap readLevel(int level) {
  const std::string file = DEFS + "/maps/Map_" + std::to_string(level) + ".xml";
  const pugi::xml_document document = loadXml(file);
  const pugi::xml_node root = require(document, "map", file);
  LevelMap map;
  const pugi::xml_node size = require(root, "size", file);
  map.cols = size.attribute("cols").as_int();
  map.rows = size.attribute("rows").as_int();
  if (map.cols <= 0 || map.rows <= 0) throw std::runtime_error(file + ": the map has no tiles");
  map.setting =
      root.child("setting") ? root.child("setting").attribute("id").as_string("default") : "default";
  map.basis.assign(static_cast<std::size_t>(map.cols * map.rows),
                   require(root, "defaultTile", file).attribute("tileTypeId").as_string());
  for (const pugi::xml_node& tile : require(root, "tiles", file).children("tile")) {
    const std::string type = tile.attribute("tileTypeId").as_string();
    const int col = tile.attribute("col").as_int(), row = tile.attribute("row").as_int();
    if (col < 0 || row < 0 || col >= map.cols || row >= map.rows || !basicType(type)) continue;
    map.basis[static_cast<std::size_t>(row * map.cols + col)] = type;
  }
  for (const pugi::xml_node& element : require(root, "objects", file).children("object")) {
    PlacedObject object;
    object.id = element.attribute("objectId").as_string();
    object.col = element.attribute("col").as_int();
    object.row = element.attribute("row").as_int();
    if (const auto found = objectSizes().find(object.id); found != objectSizes().end()) {
      object.width = found->second.first;
      object.height = found->second.second;
    }
    for (const pugi::xml_node& option : element.children("option"))
      object.options.emplace_back(option.attribute("optionId").as_string());
    map.objects.push_back(std::move(object));
  }
  for (const pugi::xml_node& gem : require(root, "gems", file).children("gem"))
    map.gems.push_back({gem.attribute("x").as_double(), gem.attribute("y").as_double()});
  return map;
}

// The map view's setting of that name (or "default"), whose art ids the
// preview draws with.
pugi::xml_node settingOf(const pugi::xml_document& settings, const std::string& name,
                         const std::string& file) {
  const pugi::xml_node root = require(settings, "mapViewSettings", file);
  pugi::xml_node fallback;
  for (const pugi::xml_node& setting : root.children("setting")) {
    const std::string own = setting.attribute("name").as_string();
    if (own == name) return setting;
    if (own == "default") fallback = setting;
  }
  if (!fallback)
    throw std::runtime_error(file + " has no setting \"" + name + "\" and no setting \"default\"");
  return fallback;
}

std::string imageAt(const pugi::xml_node& setting, const char* path, const std::string& file) {
  const pugi::xml_node node = setting.first_element_by_path(path);
  if (!node || !node.attribute("imageId")) {
    throw std::runtime_error(file + ", setting \"" + setting.attribute("name").as_string() +
                             "\": no imageId at " + path);
  }
  return node.attribute("imageId").as_string();
}

// ---- The miniature ---------------------------------------------------------------------

// The map picture of the level, drawn in map units (32 to a tile) on a
// context that the caller has scaled to the preview.
void drawLevel(cairo_t* cr, const LevelMap& map, const pugi::xml_node& setting, const std::string& file,
               Pictures& pictures) {
  const double W = map.cols * TILE, H = map.rows * TILE;
  const auto tileRect = [&](int col, int row) { cairo_rectangle(cr, col * TILE, row * TILE, TILE, TILE); };

  // The chapter's ground under everything: the roads' earth.
  setTiledSource(cr, pictures.get(imageAt(setting, "groundTile", file)));
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_fill(cr);

  // Water holes, then a dark bank about them.
  setTiledSource(cr, pictures.get(imageAt(setting, "basisTiles/hole1", file)));
  for (int row = 0; row < map.rows; ++row)
    for (int col = 0; col < map.cols; ++col)
      if (map.at(col, row) == "hole") tileRect(col, row);
  cairo_fill(cr);

  // The upland: each tile the Wang piece of its kind whose edges meet its
  // neighbours' (column and row modulo 4 pick the piece), drawn enlarged
  // from its corner as the map view draws it, so that the kinds read as
  // ground and not as a grid.
  const std::pair<const char*, const char*> KINDS[] = {
      {"grass", "basisTiles/green"}, {"rock", "basisTiles/red"}, {"snow", "basisTiles/blue"}};
  for (int row = 0; row < map.rows; ++row)
    for (int col = 0; col < map.cols; ++col)
      for (const auto& [kind, path] : KINDS) {
        if (map.at(col, row) != kind) continue;
        const std::string id =
            imageAt(setting, path, file) + "_" + std::to_string(col % 4) + std::to_string(row % 4);
        const double enlarged = CatalogueRows::shared().entry(id).recipe.number("scale", 1);
        cairo_save(cr);
        cairo_translate(cr, col * TILE, row * TILE);
        cairo_scale(cr, enlarged, enlarged);
        pictures.draw(cr, pictures.get(id), 0, 0);
        cairo_restore(cr);
      }

  // Where upland meets low ground: the lit brink on the upland, the cliff
  // face dropping onto the tile below and its shadow to the lower right.
  const ArtEntry& wall = CatalogueRows::shared().entry(imageAt(setting, "borders/walls/side/south", file));
  const Colour face = rgb(wall.colour), foot = kit::darker(face, 0.55);
  for (int row = 0; row < map.rows; ++row)
    for (int col = 0; col < map.cols; ++col) {
      if (!LevelMap::upland(map.at(col, row))) continue;
      const double x = col * TILE, y = row * TILE;
      const std::string& below = map.at(col, row + 1);
      const std::string& right = map.at(col + 1, row);
      if (!below.empty() && !LevelMap::upland(below)) {
        kit::linearGradient(cr, 0, y + TILE - 4, 0, y + TILE + 12,
                            {{0, kit::lighter(face, 0.35)}, {0.25, face}, {1, foot}});
        cairo_rectangle(cr, x, y + TILE - 4, TILE, 16);
        cairo_fill(cr);
        kit::linearGradient(cr, 0, y + TILE + 12, 0, y + TILE + 20,
                            {{0, rgb(0x100C08, 0.45)}, {1, rgb(0x100C08, 0)}});
        cairo_rectangle(cr, x, y + TILE + 12, TILE, 8);
        cairo_fill(cr);
      }
      if (!right.empty() && !LevelMap::upland(right)) {
        kit::linearGradient(cr, x + TILE - 3, 0, x + TILE + 6, 0, {{0, face}, {1, foot}});
        cairo_rectangle(cr, x + TILE - 3, y, 9, TILE);
        cairo_fill(cr);
      }
      const std::string& above = map.at(col, row - 1);
      const std::string& left = map.at(col - 1, row);
      kit::setColour(cr, rgb(0xFFF4D8, 0.3));
      if (!above.empty() && !LevelMap::upland(above)) cairo_rectangle(cr, x, y, TILE, 2);
      if (!left.empty() && !LevelMap::upland(left)) cairo_rectangle(cr, x, y, 2, TILE);
      cairo_fill(cr);
    }
  // The wet bank of water: a dark rim on the ground about each hole.
  kit::setColour(cr, rgb(0x2A2018, 0.55));
  cairo_set_line_width(cr, 3);
  for (int row = 0; row < map.rows; ++row)
    for (int col = 0; col < map.cols; ++col) {
      if (map.at(col, row) != "hole") continue;
      const double x = col * TILE, y = row * TILE;
      if (map.at(col, row - 1) != "hole") {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + TILE, y);
      }
      if (map.at(col, row + 1) != "hole") {
        cairo_move_to(cr, x, y + TILE);
        cairo_line_to(cr, x + TILE, y + TILE);
      }
      if (map.at(col - 1, row) != "hole") {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + TILE);
      }
      if (map.at(col + 1, row) != "hole") {
        cairo_move_to(cr, x + TILE, y);
        cairo_line_to(cr, x + TILE, y + TILE);
      }
    }
  cairo_stroke(cr);

  // Caves: the floor, then a wall on each closed side, or the wall's two
  // open ends, each piece where its row's anchor puts it in the cave.
  const pugi::xml_node cave = setting.child("cave");
  const auto cavePiece = [&](const PlacedObject& object, const char* element) {
    const std::string id = imageAt(cave, element, file);
    const ArtEntry& row = CatalogueRows::shared().entry(id);
    pictures.draw(cr, pictures.get(id), object.col * TILE - row.anchorX, object.row * TILE - row.anchorY);
  };
  struct CaveSide {
    const char* option;
    const char* closed;
    std::vector<const char*> open;
  };
  const CaveSide SIDES[] = {{"westBlock", "wallLeftClose", {"wallLeftOpen", "wallLeftOpen2"}},
                            {"northBlock", "wallTopClose", {"wallTopOpen"}},
                            {"eastBlock", "wallRightClose", {"wallRightOpen", "wallRightOpen2"}},
                            {"southBlock", "wallBottomClose", {"wallBottomOpen"}}};
  for (const PlacedObject& object : map.objects) {
    if (object.id != "cave") continue;
    pictures.draw(cr, pictures.get(imageAt(cave, "base", file)), object.col * TILE, object.row * TILE);
    for (const CaveSide& side : SIDES) {
      if (object.has(side.option)) {
        cavePiece(object, side.closed);
      } else {
        for (const char* piece : side.open) cavePiece(object, piece);
      }
    }
  }

  // High ground, then forests of the upland under them, as the map view
  // places them; a forest's variant by its place, the same at every build.
  for (const PlacedObject& object : map.objects) {
    if (object.id == "highGroundPlot") {
      pictures.draw(cr, pictures.get(imageAt(setting, "highGround", file)), object.col * TILE,
                    object.row * TILE);
    }
  }
  for (const PlacedObject& object : map.objects) {
    if (object.id != "forestPlot") continue;
    const std::string& ground = map.at(object.col, object.row);
    const char* colour = ground == "grass"  ? "green"
                         : ground == "rock" ? "red"
                         : ground == "snow" ? "blue"
                                            : nullptr;
    if (colour == nullptr) continue;
    const std::string variant = std::to_string(
        1 + kit::hash(static_cast<std::uint32_t>(object.col), static_cast<std::uint32_t>(object.row)) % 2);
    std::string id;
    for (const pugi::xml_node& image : setting.child("forests").child(colour).children("forestImage"))
      if (variant == image.attribute("objectImageId").as_string())
        id = image.attribute("imageId").as_string();
    if (id.empty()) continue;
    const ArtEntry& row = CatalogueRows::shared().entry(id);
    const double cx = (object.col + object.width / 2.0) * TILE,
                 cy = (object.row + object.height / 2.0) * TILE;
    // Drawn larger than on the map, so that the plot reads as a wood.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 2, 2);
    pictures.draw(cr, pictures.get(id), -row.width / 2.0, -row.height / 2.0);
    cairo_restore(cr);
  }

  // The gems, enlarged so that they show at the preview's size, each in the
  // colour of its number as on the battlefield.
  for (std::size_t n = 0; n < map.gems.size(); ++n) {
    ArtEntry gem;
    gem.id = "Clip_Gem_Dropped_" + std::to_string(std::min<std::size_t>(n + 1, 9));
    gem.recipe = parseRecipe("loot");
    gem.width = gem.height = 20;
    gem.category = ArtCategory::Item;
    gem.colour = 0x40D8F0;
    cairo_save(cr);
    cairo_translate(cr, map.gems[n].x * TILE, map.gems[n].y * TILE);
    cairo_scale(cr, 1.5, 1.5);
    pictures.draw(cr, pictures.get(gem), -10, -10);
    cairo_restore(cr);
  }
}

// The mat about a preview's map: the width of the rim the level window
// draws over the preview, so that the map lies inside it.
constexpr double MAT = 5;

// The previews of the levels 1 to the entry's frame count, one picture per
// level at design size, shown doubled: the miniature needs no finer
// detail, and the map screen's page stays small.
Scene levelPreviews(const ArtEntry& entry) {
  const std::string settingsFile = DEFS + "/MapViewSettings.xml";
  const pugi::xml_document settings = loadXml(settingsFile);
  Pictures pictures;
  Scene scene;
  for (int level = 1; level <= entry.frames; ++level) {
    const LevelMap map = readLevel(level);
    const pugi::xml_node setting = settingOf(settings, map.setting, settingsFile);
    const double scale =
        std::min((entry.width - 2 * MAT) / (map.cols * TILE), (entry.height - 2 * MAT) / (map.rows * TILE));
    scene.layers.push_back({paintSurface(entry.width, entry.height, 1,
                                         [&](cairo_t* cr) {
                                           // A dark mat about the map, under the rim the window draws over
                                           // it.
                                           kit::setColour(cr, rgb(0x141210));
                                           cairo_paint(cr);
                                           cairo_translate(cr, (entry.width - map.cols * TILE * scale) / 2,
                                                           (entry.height - map.rows * TILE * scale) / 2);
                                           cairo_scale(cr, scale, scale);
                                           cairo_rectangle(cr, 0, 0, map.cols * TILE, map.rows * TILE);
                                           cairo_clip(cr);
                                           drawLevel(cr, map, setting, settingsFile, pictures);
                                         }),
                            0, 0});
    scene.frames.push_back({ScenePart{.layer = level - 1, .a = ART_SCALE, .d = ART_SCALE}});
  }
  return scene;
}

// ---- The ratings ------------------------------------------------------------------------

// The rating's marks stand on the same star as the map's stars, a little
// fuller.
constexpr double MARK_INNER = 0.48;

// A five-pointed mark with a facet per point, lit from the upper left: the
// rating's star.
void ratingStar(cairo_t* cr, double cx, double cy, double r, Colour fill, double alpha) {
  if (r <= 0.05 || alpha <= 0) return;
  cairo_push_group(cr);
  kit::starPath(cr, cx, cy, r, MARK_INNER);
  kit::fillAndOutline(cr, fill, kit::darker(fill, 0.75), std::max(0.6, r * 0.12));
  // Each half point towards the light is lit, the others shaded.
  for (int i = 0; i < 10; ++i) {
    const auto corner = [&](int k) {
      const double a = -M_PI / 2 + (k % 10) * M_PI / 5;
      const double rr = k % 2 == 0 ? r : r * MARK_INNER;
      return std::pair<double, double>{cx + std::cos(a) * rr, cy + std::sin(a) * rr};
    };
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, corner(i).first, corner(i).second);
    cairo_line_to(cr, corner(i + 1).first, corner(i + 1).second);
    cairo_close_path(cr);
    const double mid = -M_PI / 2 + (i + 0.5) * M_PI / 5;
    const double lit = std::cos(mid + 3 * M_PI / 4);  // towards the upper left
    kit::setColour(cr, lit > 0 ? rgb(0xFFFFFF, 0.35 * lit) : rgb(0x000000, -0.3 * lit));
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// An empty socket where a mark will land.
void ratingSocket(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  kit::starPath(cr, cx, cy, r, MARK_INNER);
  kit::fillAndOutline(cr, rgb(0x2A2622, 0.75), rgb(0x0C0A08, 0.9), std::max(0.6, r * 0.1));
}

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// The scale of a mark that lands over `span` frames from `start`: it drops
// in large, overshoots and settles at 1.
double landing(int frame, int start, int span) {
  const double t = (frame - start) / double(span);
  if (t < 0) return 0;
  if (t >= 1) return 1;
  const double c = 2.2;
  return 1 + (c + 1) * std::pow(t - 1, 3) + c * std::pow(t - 1, 2);
}

// The rating of the results: three sockets that the marks land in one after
// another, the first from frame 3 (landed at 17), the second from 22 (at 37),
// the third from 40 (at 54), each with a ring of light where it lands, so
// that the screen can stop at the frame of the rating won; the marks take
// the entry's colour (gold by day, the pale blue of the night's stars by
// night). With "super" the
// three marks stand from the first frame and a crown of rays rises behind
// them until frame 30, then turns and glitters in a cycle of ten frames, so
// that the frames from 71 to the last repeat without a seam.
void paintRating(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const bool super = job.recipe.flag("super");
  const Colour mark = rgb(job.entry.colour);
  const Colour glow = kit::lighter(mark, 0.45);
  const double r = h * 0.34;
  const double xs[3] = {w / 2 - r * 2.15, w / 2, w / 2 + r * 2.15};
  const double ys[3] = {h * 0.56, h * 0.46, h * 0.56};
  const int f = std::max(1, job.frame);
  if (super) {
    constexpr int RAYS = 12, CYCLE = 10;
    const double rise = clamp01((f - 1) / 29.0);
    const double turn = (f % CYCLE) / double(CYCLE) * (2 * M_PI / RAYS);
    // The crown lies in the ellipse the picture holds, fading out before
    // its edges.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.5);
    cairo_scale(cr, 1, h / w * 1.1);
    for (int i = 0; i < RAYS; ++i) {
      const double a = turn + i * 2 * M_PI / RAYS;
      cairo_move_to(cr, 0, 0);
      cairo_arc(cr, 0, 0, w * 0.6, a - 0.1, a + 0.1);
      cairo_close_path(cr);
    }
    // The rays in the marks' own colour, so that they show on pale paper too.
    kit::radialGradient(cr, 0, 0, 0, w * 0.48 * (0.3 + 0.7 * rise),
                        {{0, kit::withAlpha(glow, 0.8 * rise)},
                         {0.5, kit::withAlpha(mark, 0.55 * rise)},
                         {1, kit::withAlpha(mark, 0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
      // Each mark swells once as the crown rises, then beats with the cycle.
      const double swell = 1 + 0.18 * std::sin(M_PI * clamp01((f - 1 - i * 4) / 14.0)) +
                           (f > 30 ? 0.05 * std::sin(2 * M_PI * (f % CYCLE) / CYCLE + i) : 0);
      ratingStar(cr, xs[i], ys[i], r * swell, mark, 1);
    }
    // Sparks that twinkle on the marks' points in the cycle.
    for (int i = 0; i < 3; ++i) {
      const double phase = std::sin(2 * M_PI * ((f + i * 3) % CYCLE) / CYCLE);
      const double s = r * 0.4 * std::max(0.0, phase) * rise;
      if (s <= 0.05) continue;
      const double gx = xs[i] - r * 0.45, gy = ys[i] - r * 0.55;
      kit::radialGradient(cr, gx, gy, 0, s,
                          {{0, rgb(0xFFFFFF, 0.95)}, {0.35, rgb(0xFFFFFF, 0.6)}, {1, rgb(0xFFFFFF, 0)}});
      cairo_arc(cr, gx, gy, s, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    return;
  }
  constexpr int STARTS[3] = {3, 22, 40}, LANDED[3] = {17, 37, 54};
  for (int i = 0; i < 3; ++i) {
    ratingSocket(cr, xs[i], ys[i], r * 0.92);
    const double scale = landing(f, STARTS[i], LANDED[i] - STARTS[i]);
    if (scale <= 0) continue;
    // The ring of light spreads from the mark as it settles.
    const double t = (f - STARTS[i]) / double(LANDED[i] - STARTS[i]);
    if (t > 0.45 && t < 1) {
      const double ring = clamp01((t - 0.45) / 0.55);
      cairo_arc(cr, xs[i], ys[i], r * (0.9 + ring * 0.9), 0, 2 * M_PI);
      kit::setColour(cr, kit::withAlpha(glow, 0.8 * (1 - ring)));
      cairo_set_line_width(cr, 1.6 * (1 - ring) + 0.3);
      cairo_stroke(cr);
    }
    ratingStar(cr, xs[i], ys[i], r * scale, mark, clamp01(t * 3));
  }
}

// The start button of a mode on the level window: the button face with the
// mode's sign at its left and the three stars of the mode, frame 1 to 4
// showing 0 to 3 stars won.
void paintModeButton(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  Recipe face = job.recipe;
  face.painter = "button";
  std::erase_if(face.named, [](const auto& item) { return item.first == "glyph"; });
  const PaintJob plain{job.entry, face, job.frame, w, h};
  (*findPainter("button"))(cr, plain);
  const Face state = faceOf(job.entry.id);
  const bool off = state == Face::Disabled;
  const double dy = state == Face::Down ? 1 : 0;
  const Colour ink = off ? rgb(0x8A8A8A) : rgb(0xF0E0B8);
  drawGlyph(cr, job.recipe.text("glyph", "sun"), h * 0.62, h / 2 + dy, h * 0.5, ink, rgb(0x120A04));
  const int won = std::max(0, job.frame - 1);
  const Colour star = off ? rgb(0xE8E4D8) : rgb(job.recipe.colour("stars", 0xFFE860));
  for (int i = 0; i < 3; ++i) {
    const double cx = h * 1.3 + (w - h * 1.6) * (i + 0.5) / 3, cy = h / 2 + dy;
    if (i < won) {
      ratingStar(cr, cx, cy, h * 0.3, star, 1);
    } else {
      ratingSocket(cr, cx, cy, h * 0.28);
    }
  }
}

}  // namespace preview_art
}  // namespace

void addPreviewScenes(SceneTable& table) { table.emplace("levelpreview", preview_art::levelPreviews); }

void addPreviewPainters(PainterTable& table) {
  table.emplace("rating", preview_art::paintRating);
  table.emplace("modebutton", preview_art::paintModeButton);
}

}  // namespace tools::atlasgen
