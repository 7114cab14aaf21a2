// The campaign map: a painted land in relief, lit from the upper left, each
// chapter's land in its own look; the road from flag to flag; beside each
// flag the landmark its level's texts name; and the flags, their stars and
// the mark of a new level. The flags' places are read from the campaign map's
// layout table, so that the road runs under the flags the screen puts; the
// lands and the landmarks from the campaign map's own table
// (data/campaign_map.txt), the places from the levels' texts.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/CampaignMap.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

using kit::Colour;
using kit::rgb;

// A position in design units of the map's back, x to the right and y down. Flags, road points and
// landmark feet share it inside this source, and planCampaignMap copies them into
// CampaignMapPlan::Spot for callers outside.
struct Point {
  double x = 0, y = 0;
};

// Reads a whole file into memory, byte for byte because of the binary mode. A file that cannot be
// opened throws with its path in the message, so a wrong path stops the build of the picture
// instead of giving an empty table.
std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The flags of a layout of the campaign map table ("iPad", "iPhone",
// "iPhone5"), in level order.
std::vector<Point> flagsOf(const std::string& layout) {
  // The table is searched as text, not parsed as JSON. The name is looked up with both its quotes,
  // so "iPhone" does not match "iPhone5"; the first place where the quoted name occurs is taken as
  // the start of the layout.
  const std::string all = readFile(VELTMARK_SCRMAP_LAYOUT);
  const std::size_t start = all.find("\"" + layout + "\"");
  if (start == std::string::npos)
    throw std::runtime_error("the campaign map table has no layout \"" + layout + "\"");
  // The list runs from the first '[' after the layout's "flags" key to the first ']' after that,
  // so a flag's entry can hold no array of its own, and the layout's name must come before its
  // flags in the text.
  const std::size_t open = all.find('[', all.find("\"flags\"", start));
  const std::size_t close = all.find(']', open);
  const std::string list = all.substr(open, close - open);
  // Each flag reads {"x": <number>, "y": <number>}.
  std::vector<Point> flags;
  // Finds a key from a position on and returns its number together with the position just behind
  // that number, or npos when the key does not occur. For "x": 12.5, the text after the colon is "
  // 12.5,", stod uses 5 characters of it (the space counts), and the position returned is the
  // comma's.
  const auto numberAfter = [&list](const char* key, std::size_t from) {
    const std::size_t at = list.find(key, from);
    if (at == std::string::npos) return std::pair<double, std::size_t>{0, std::string::npos};
    const std::size_t colon = list.find(':', at);
    std::size_t used = 0;
    const double value = std::stod(list.substr(colon + 1), &used);
    return std::pair<double, std::size_t>{value, colon + 1 + used};
  };
  // Each '{' starts one flag. The search for y begins where x's number ended, so x must stand
  // before y in an entry. The order of the entries becomes the level order: the first is level 1.
  for (std::size_t at = list.find('{'); at != std::string::npos; at = list.find('{', at + 1)) {
    const auto [x, afterX] = numberAfter("\"x\"", at);
    if (afterX == std::string::npos) break;
    const auto [y, afterY] = numberAfter("\"y\"", afterX);
    if (afterY == std::string::npos) break;
    flags.push_back({x, y});
  }
  // The rest relies on at least one flag: roadOf takes the last one, and Land::weights divides by
  // a sum over the flags.
  if (flags.empty()) throw std::runtime_error("the campaign map layout \"" + layout + "\" has no flags");
  return flags;
}

// ---- the campaign map's table ------------------------------------------------

// The looks of the lands, one to a chapter.
enum class Chapter { Meadow, Mountain, Forest, Arcane, Coreland, Wasteland, Coast, Deep };
// Must equal the number of Chapter's values, and CHAPTER_NAMES must keep their order: readMapTable
// turns a name's index in that array straight into a Chapter, and the weights of the looks are
// indexed by the same number.
constexpr std::size_t LOOKS = 8;
constexpr std::array<const char*, LOOKS> CHAPTER_NAMES = {"meadow",   "mountain",  "forest", "arcane",
                                                          "coreland", "wasteland", "coast",  "deep"};

// The shapes a landmark is made of.
constexpr std::array<std::string_view, 28> SHAPES = {
    "house", "hall",    "tower",      "lighthouse", "keep",   "wall", "tent",      "banner", "tree", "pine",
    "rock",  "menhir",  "spire",      "mesa",       "crater", "ship", "pier",      "barrel", "sign", "dome",
    "arch",  "chimney", "glasshouse", "flowers",    "field",  "mill", "headframe", "rails"};

// One shape of a landmark as the table gives it. dx and dy are offsets from the landmark's foot, y
// down, and like size they are in the table's units, which paintPlan enlarges. The flag coloured
// is needed beside colour because 0 is also a valid colour, black.
struct Part {
  std::string shape;
  double dx = 0, dy = 0, size = 0;
  std::uint32_t colour = 0;
  bool coloured = false;
};

// A word of the levels' texts and the landmark it stands for. The word is kept in lower case, as
// levelWords gives its words, and the parts are drawn in their order, so later ones cover earlier
// ones.
struct Place {
  std::string word;
  std::vector<Part> parts;
};

// The order of both lists matters: lands[0] belongs to level 1, and when a level's texts hold
// several of the words, the place that comes first in the table wins.
struct MapTable {
  std::vector<Chapter> lands;  // by level index
  std::vector<Place> places;
};

// Reads the table line by line, each row on its own: "land <first>-<last> <look>" or "place <word>
// <parts>". A malformed row throws with its line number, so that a slip in the table is found here
// and not later while painting.
MapTable readMapTable() {
  const std::string text = readFile(VELTMARK_CAMPAIGN_MAP_TABLE);
  MapTable table;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // The line counter is captured by reference, so the message names the line being read when fail
  // is called, not the one at which the lambda was made.
  const auto fail = [&number](const std::string& why) {
    throw std::runtime_error(std::string(VELTMARK_CAMPAIGN_MAP_TABLE) + " line " + std::to_string(number) +
                             ": " + why);
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    std::string kind;
    // Blank lines and lines whose first word begins with '#' are skipped, but they have been
    // counted already, so the numbers in the messages match the file.
    if (!(fields >> kind) || kind[0] == '#') continue;
    if (kind == "land") {
      std::string levels, look;
      fields >> levels >> look;
      const std::size_t dash = levels.find('-');
      if (dash == std::string::npos) fail("levels \"" + levels + "\" are not <first>-<last>");
      const int first = std::stoi(levels.substr(0, dash)), last = std::stoi(levels.substr(dash + 1));
      const auto found = std::find(CHAPTER_NAMES.begin(), CHAPTER_NAMES.end(), look);
      if (found == CHAPTER_NAMES.end()) fail("unknown look \"" + look + "\"");
      if (first < 1 || last < first) fail("bad levels \"" + levels + "\"");
      // The list only grows. Levels that no row has named so far are filled with Meadow: a lone
      // row for levels 5-6 gives a list of 6 with 1 to 4 as meadows. Where rows overlap, the later
      // row wins.
      if (table.lands.size() < static_cast<std::size_t>(last)) table.lands.resize(last, Chapter::Meadow);
      for (int level = first; level <= last; ++level)
        table.lands[level - 1] = static_cast<Chapter>(found - CHAPTER_NAMES.begin());
    } else if (kind == "place") {
      Place place;
      std::string parts;
      // The parts are read as one field, so they must be written without spaces. A row "place mill
      // house:-6:2:14:#a04020/tree:8:0:10" gives two parts: a house of size 14 at (-6, 2) in
      // colour 0xA04020, and a tree of size 10 at (8, 0) in the colour drawPart falls back to.
      fields >> place.word >> parts;
      if (parts.empty()) fail("the place \"" + place.word + "\" has no parts");
      std::istringstream list(parts);
      std::string item;
      while (std::getline(list, item, '/')) {
        std::vector<std::string> bits;
        std::istringstream pieces(item);
        std::string bit;
        while (std::getline(pieces, bit, ':')) bits.push_back(bit);
        // Shape names are checked against SHAPES while the line number is still known. A new shape
        // therefore needs both an entry there and a branch in drawPart.
        if (bits.size() < 4) fail("the part \"" + item + "\" is not <shape>:<dx>:<dy>:<size>");
        if (std::find(SHAPES.begin(), SHAPES.end(), bits[0]) == SHAPES.end())
          fail("unknown shape \"" + bits[0] + "\"");
        // The braces name four of the six members, so colour and coloured keep their defaults, 0
        // and false, unless a fifth piece follows.
        Part part{bits[0], std::stod(bits[1]), std::stod(bits[2]), std::stod(bits[3])};
        if (bits.size() > 4) {
          if (bits[4].size() != 7 || bits[4][0] != '#') fail("the colour \"" + bits[4] + "\" is not #rrggbb");
          part.colour = static_cast<std::uint32_t>(std::stoul(bits[4].substr(1), nullptr, 16));
          part.coloured = true;
        }
        place.parts.push_back(part);
      }
      // The words of the texts are put in lower case as well, so upper and lower case in the table
      // make no difference to the match.
      for (char& c : place.word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      table.places.push_back(std::move(place));
    } else {
      fail("unknown row \"" + kind + "\"");
    }
  }
  return table;
}

// The words of a level's name and description, lower case, letters only.
std::vector<std::string> levelWords(const nlohmann::json& texts, std::size_t level) {
  // Levels count from 1 here, as in the text ids. A text that is not found adds nothing and raises
  // no error; if neither the name nor the description exists, the list stays empty and
  // placesOfLevels reports the level.
  std::string all;
  for (const std::string& id :
       {"LEVEL_NAME_" + std::to_string(level), "LEVEL_DESCR_" + std::to_string(level)}) {
    // The space put before each text keeps the last word of the name from running into the first
    // word of the description.
    for (const auto& row : texts.at("texts"))
      if (row.value("id", "") == id) all += " " + row.value("text", "");
  }
  std::vector<std::string> words;
  std::string word;
  // The extra space at the end closes a word that stands last in the text. Everything that is no
  // letter separates words: "Fort 3's gate" gives "fort", "s" and "gate". A table word with a
  // digit or a hyphen in it can therefore not match.
  for (const char c : all + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The landmark of each level: the first place of the table that its texts name.
std::vector<const Place*> placesOfLevels(const MapTable& table, std::size_t levels) {
  // The result points into table.places, so the table must outlive it, and its places must not be
  // added to or moved afterwards. makePlan keeps both in the same Plan for this reason.
  const nlohmann::json texts = nlohmann::json::parse(readFile(VELTMARK_TEXTS_FILE));
  std::vector<const Place*> found;
  for (std::size_t level = 1; level <= levels; ++level) {
    const std::vector<std::string> words = levelWords(texts, level);
    const Place* place = nullptr;
    // The outer walk goes over the table, not over the text, so the table's order sets the
    // priority. If the table lists "harbour" before "mill", a text "the mill by the harbour" gets
    // the harbour.
    for (const Place& candidate : table.places) {
      if (std::find(words.begin(), words.end(), candidate.word) != words.end()) {
        place = &candidate;
        break;
      }
    }
    // There is no default landmark: each level of the layout must name a place, which lets
    // paintPlan and planCampaignMap use the pointers without testing them.
    if (!place)
      throw std::runtime_error("the texts of level " + std::to_string(level) +
                               " name no place of the campaign map table");
    found.push_back(place);
  }
  return found;
}

// ---- the relief ---------------------------------------------------------------

double smoothstep(double a, double b, double x) {
  // Goes from 0 at a to 1 at b with level ends, and stays there beyond them. a may be larger than
  // b, which turns the ramp round: smoothstep(0.012, -0.004, 0.004) has t = -0.008 / -0.016 = 0.5
  // and gives 0.5. The two must not be equal.
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The height of a land's relief at (u, v) of the 1024-unit map, 0 the
// plain, about 1 the highest peaks; below 0 lies under water.
double reliefOf(Chapter look, double u, double v, std::uint32_t seed) {
  // The place is given in units of the 1024-unit map, whatever the size of the layout, so that a
  // smaller layout shows the same hills. Each noise has its own offset to the seed, which keeps
  // the hills, ridges and gullies from following one another.
  const double rolling = kit::fractalNoise(u / 150, v / 150, seed + 10, 4);
  // Folds the noise at its middle: 0.5 gives 1 and values on either side fall off, 0.3 and 0.7
  // both to 0.6, which makes crest lines out of soft hills. The powers below need a ridge that is
  // not negative, so the noise must stay between 0 and 1.
  const double ridge = 1 - std::abs(2 * kit::fractalNoise(u / 95, v / 95, seed + 11, 4) - 1);
  // Gullies and knolls, the grain of the slopes.
  const double grain = 1 - std::abs(2 * kit::fractalNoise(u / 22, v / 22, seed + 15, 2) - 1);
  switch (look) {
    case Chapter::Meadow:
      return 0.08 + 0.3 * rolling + 0.03 * grain;
    case Chapter::Forest:
      return 0.1 + 0.4 * rolling + 0.03 * grain;
    case Chapter::Coreland:
      return 0.06 + 0.22 * rolling;
    case Chapter::Mountain:
      // The power narrows the crests: a ridge of 1 adds the full 0.85, one of 0.5 only about 0.16.
      // The grain is multiplied by the ridge so that the gullies show on the slopes and fade in
      // the valleys.
      return 0.1 + 0.3 * rolling + 0.85 * std::pow(ridge, 2.4) + 0.1 * grain * ridge;
    case Chapter::Deep:
      return 0.15 + 0.25 * rolling + 0.95 * std::pow(ridge, 2.0) + 0.1 * grain * ridge;
    case Chapter::Arcane:
      return 0.1 + 0.25 * rolling + 0.45 * std::pow(ridge, 3.0) + 0.06 * grain;
    case Chapter::Wasteland: {
      // Mesas: flat tops stepped over steep red cliffs.
      const double raw = 0.9 * kit::fractalNoise(u / 120, v / 120, seed + 12, 3) + 0.1;
      // Cuts the height into terraces of 0.22. The first 0.6 of a step is flat and the rest climbs
      // to the next one: a raw height of 0.5 is step 2 with f = 0.27 and gives 0.44, while 0.62
      // has f = 0.82 and gives about 0.57, on the cliff.
      const double step = 0.22, t = raw / step, f = t - std::floor(t);
      return step * (std::floor(t) + smoothstep(0.6, 0.98, f));
    }
    case Chapter::Coast: {
      // The sea comes in from the east, nearer in the south.
      const double wander = (kit::fractalNoise(u / 70, v / 70, seed + 13, 3) - 0.5) * 1.6;
      // The middle of the shore is a slanted line, u = 1012 in the north and, at v = 700, u = 1012
      // - 238 = 774, shifted by the noise. The value counts in steps of 40 units out to sea.
      const double sea = (u + 0.34 * v - 1012) / 40 + wander;
      // The land begins to sink 16 units before that line (0.4 of a step) and is at most 0.7 lower
      // far out, enough to lie below 0 whatever the rolling adds.
      return 0.06 + 0.22 * rolling - 0.35 * std::clamp(sea + 0.4, 0.0, 2.0);
    }
  }
  // Each look returns from the switch; this is for a value outside the enumeration.
  return 0;
}

// The colours of a land by the heights reliefOf gives, not by design units of rise. A peakFrom of
// 9 is far above those heights, which means that the land has no peak colour.
struct LandColours {
  Colour low, high, peak;
  double peakFrom;  // the height where the peak's colour begins
};

// The lands without a peak repeat their high colour in its place and set peakFrom to 9. Arcane and
// Deep change colour from 0.55, Mountain from 0.62, Wasteland from 0.5.
LandColours coloursOf(Chapter look) {
  switch (look) {
    case Chapter::Meadow:
      return {rgb(0x5E8E32), rgb(0x9CB452), rgb(0x9CB452), 9};
    case Chapter::Mountain:
      return {rgb(0x6E9040), rgb(0x8E8272), rgb(0xF4F6FA), 0.62};
    case Chapter::Forest:
      return {rgb(0x2E5426), rgb(0x4E7234), rgb(0x4E7234), 9};
    case Chapter::Arcane:
      return {rgb(0x5E7052), rgb(0x8A7CA0), rgb(0xC4B8DC), 0.55};
    case Chapter::Coreland:
      return {rgb(0x8A9248), rgb(0xA8A058), rgb(0xA8A058), 9};
    case Chapter::Wasteland:
      return {rgb(0xA8502E), rgb(0xD08A52), rgb(0xE0A068), 0.5};
    case Chapter::Coast:
      return {rgb(0xD8C48A), rgb(0x8AA04E), rgb(0x8AA04E), 9};
    case Chapter::Deep:
      return {rgb(0x4A4A52), rgb(0x76707E), rgb(0xEEF2F8), 0.55};
  }
  return {rgb(0x808080), rgb(0x808080), rgb(0x808080), 9};
}

// The ground's colour of a land at a height (before light and shade).
Colour groundOf(Chapter look, double h, double u, double v, double fine, std::uint32_t seed) {
  const LandColours c = coloursOf(look);
  // The high colour is reached at peakFrom or at 0.9, whichever is lower, so that the peak's
  // colour starts from it without a jump. A mountain at 0.31 is half way (0.31 / 0.62), a meadow
  // at 0.45 likewise (0.45 / 0.9).
  Colour colour = kit::mix(c.low, c.high, std::clamp(h / std::min(0.9, c.peakFrom), 0.0, 1.0));
  // The coast replaces that slow change by a quick one: sand up to 0.02, just above the water, and
  // grass from 0.12 on.
  if (look == Chapter::Coast) colour = kit::mix(c.low, c.high, smoothstep(0.02, 0.12, h));
  if (look == Chapter::Coreland) {
    // A patchwork of fields, ploughed earth, wheat and pasture.
    // Strips of uneven width along bent furrows, hedges between them.
    const double bend = (kit::fractalNoise(u / 90, v / 90, seed + 14, 2) - 0.5) * 40;
    // a counts strips across the furrows, each 17 units of the slanted axis wide; b below counts
    // fields along them. The bend is added to both, so the furrows curve together with the ends of
    // the fields.
    const double a = (u * 0.85 + v * 0.5 + bend) / 17;
    const double row = std::floor(a);
    // The length of the fields is drawn per strip, from 20 units up to 42 for a random value of 1,
    // so that the cross hedges of neighbouring strips do not line up. The 900 keeps the row
    // positive, as it can fall slightly below 0 and a negative number must not be turned into an
    // unsigned one.
    const double b = (v * 0.85 - u * 0.5 - bend * 0.5) /
                     (20 + 22 * kit::unit(seed, static_cast<std::uint32_t>(row + 900)));
    // One random value per field, the same for each of its cells, picks the crop. The 500s keep
    // row and field number positive before the conversion; b goes below 0 in the upper right of
    // the map.
    const double pick = kit::unit(seed, static_cast<std::uint32_t>(row + 500),
                                  static_cast<std::uint32_t>(std::floor(b) + 500));
    const Colour field = pick < 0.3    ? rgb(0xBCA458)
                         : pick < 0.55 ? rgb(0x8A7448)
                         : pick < 0.8  ? rgb(0x86A048)
                                       : rgb(0x9AA858);
    // The distance to the nearest border of the field as a share of its width or length: 0 on the
    // border, at most 0.5 in the middle.
    const double edge = std::min({a - row, std::ceil(a) - a, b - std::floor(b), std::ceil(b) - b});
    colour = kit::mix(colour, field, 0.45);
    // The hedge keeps 0.4 of the field's colour on the border itself and is gone at 0.07 of a
    // field from it, so the lines stay soft.
    colour = kit::mix(rgb(0x4A5A2A), colour, smoothstep(0.0, 0.07, edge) * 0.6 + 0.4);
  }
  // Snow or bare rock comes in over 0.08 of height: on a mountain from 0.62 to 0.70.
  if (h > c.peakFrom) colour = kit::mix(colour, c.peak, smoothstep(c.peakFrom, c.peakFrom + 0.08, h));
  // The fine noise makes the ground mottled, from 12% darker at 0 to 10% lighter at 1. It is
  // applied last so that fields, sand and snow get it too.
  return kit::mix(kit::darker(colour, 0.12), kit::lighter(colour, 0.1), fine);
}

// ---- what stands on the land ------------------------------------------------

using shapes::ellipse;

// A soft shadow on the ground, to the lower right of a foot at (x, y).
void groundShadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.4) {
  // The gradient and the circle are drawn with radius 1 in a scaled space, which makes a round
  // gradient an ellipse of rx by ry. The sizes must not be 0, as cairo cannot work with a scale of
  // 0.
  cairo_save(cr);
  cairo_translate(cr, x + rx * 0.35, y + ry * 0.25);
  cairo_scale(cr, rx, ry);
  kit::radialGradient(cr, 0, 0, 0, 1,
                      {{0, rgb(0x080604, alpha)}, {0.6, rgb(0x080604, alpha * 0.6)}, {1, rgb(0x080604, 0)}});
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Fills the current path lit from the upper left, with a dark outline; the
// path is consumed.
void litFill(cairo_t* cr, Colour colour, double outline = 0.7) {
  // The bounds are taken while the path is still there and the gradient runs from corner to corner
  // of them, so a small barrel and a long wall both go from the full light to the full shade. The
  // current scale applies to the outline's width as well.
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  kit::linearGradient(cr, x0, y0, x1, y1,
                      {{0, kit::lighter(colour, 0.28)}, {0.5, colour}, {1, kit::darker(colour, 0.32)}});
  cairo_fill_preserve(cr);
  kit::setColour(cr, kit::darker(colour, 0.72));
  cairo_set_line_width(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A body with its soft shadow cast to the lower right.
void mass(cairo_t* cr, const std::function<void(cairo_t*)>& path, Colour colour, double outline = 0.7) {
  // The body is passed as a function because it is traced three times: for its bounds, for its
  // shadow and for the fill. It must give the same outline each time, so random shapes have to
  // draw on a fixed seed.
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  // Holds the shadow's drawing to the neighbourhood of the body: 4 units more to the left and
  // above, 8 to the right and below, where the shadow falls. The clip ends with the restore below,
  // before the body is painted.
  cairo_rectangle(cr, x0 - 4, y0 - 4, x1 - x0 + 12, y1 - y0 + 12);
  cairo_clip(cr);
  kit::softShadow(cr, path, 1.6, 1.3, 1.4, 0.5);
  cairo_restore(cr);
  // cairo_restore does not bring back or clear a path, so whatever is left of one is dropped here
  // before the body is traced again.
  cairo_new_path(cr);
  path(cr);
  litFill(cr, colour, outline);
}

// A gabled roof over walls from x - w/2 to x + w/2, eaves at y - eave, the
// ridge at y - top: its lit left slope and its shaded right one.
void gable(cairo_t* cr, double x, double y, double w, double eave, double top, Colour roof) {
  // One half of the roof, side -1 for the left and 1 for the right. The eaves stick out 1 unit
  // over the wall and lie 0.5 lower than asked, so that no gap shows between wall and roof.
  const auto slope = [&](double side) {
    cairo_move_to(cr, x, y - top);
    cairo_line_to(cr, x + side * (w / 2 + 1), y - eave + 0.5);
    cairo_line_to(cr, x, y - eave + 0.5);
    cairo_close_path(cr);
  };
  slope(-1);
  kit::setColour(cr, kit::lighter(roof, 0.18));
  cairo_fill(cr);
  slope(1);
  kit::setColour(cr, kit::darker(roof, 0.25));
  cairo_fill(cr);
  // The outline goes round both slopes as one triangle; the ridge gets no line down the middle and
  // shows by the change from light to shade.
  cairo_move_to(cr, x - w / 2 - 1, y - eave + 0.5);
  cairo_line_to(cr, x, y - top);
  cairo_line_to(cr, x + w / 2 + 1, y - eave + 0.5);
  cairo_close_path(cr);
  kit::setColour(cr, kit::darker(roof, 0.7));
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

// A square opening of side s; (x, y) is the middle of its lower edge, not its centre.
void window(cairo_t* cr, double x, double y, double s, Colour glass = rgb(0x2A1E14)) {
  cairo_rectangle(cr, x - s / 2, y - s, s, s);
  kit::setColour(cr, glass);
  cairo_fill(cr);
}

// s is about the height of the tree: the crown's centre lies at 0.58 s and its radius is 0.34 s,
// which puts the top at 0.92 s. Its lower edge at 0.24 s covers the end of the trunk at 0.3 s.
void drawTree(cairo_t* cr, double x, double y, double s, Colour leaf) {
  groundShadow(cr, x + s * 0.12, y, s * 0.42, s * 0.2);
  cairo_rectangle(cr, x - s * 0.05, y - s * 0.3, s * 0.1, s * 0.3);
  kit::setColour(cr, rgb(0x4A3220));
  cairo_fill(cr);
  const double r = s * 0.34, cy = y - s * 0.58;
  cairo_arc(cr, x, cy, r, 0, 2 * M_PI);
  // The gradient's centre is moved to the upper left and reaches 1.35 radii, so the crown looks
  // like a ball under the same light as the relief.
  kit::radialGradient(cr, x - r * 0.4, cy - r * 0.45, r * 0.1, r * 1.35,
                      {{0, kit::lighter(leaf, 0.35)}, {0.55, leaf}, {1, kit::darker(leaf, 0.45)}});
  cairo_fill_preserve(cr);
  kit::setColour(cr, kit::darker(leaf, 0.6));
  cairo_set_line_width(cr, 0.55);
  cairo_stroke(cr);
}

// Three tiers from the bottom up, each covering the tip of the one below. The lowest goes from
// 0.12 s to 0.58 s, the highest from 0.60 s to 1.06 s and is 0.56 as wide. No trunk is drawn.
void drawPine(cairo_t* cr, double x, double y, double s, Colour leaf) {
  groundShadow(cr, x + s * 0.1, y, s * 0.3, s * 0.14);
  const double w = s * 0.34;
  for (int tier = 0; tier < 3; ++tier) {
    const double base = y - s * (0.12 + tier * 0.24), top = base - s * 0.46, half = w * (1 - tier * 0.22);
    const auto side = [&](double dir) {
      cairo_move_to(cr, x, top);
      cairo_line_to(cr, x + dir * half, base);
      cairo_line_to(cr, x, base - s * 0.04);
      cairo_close_path(cr);
    };
    side(-1);
    kit::setColour(cr, kit::lighter(leaf, 0.16));
    cairo_fill(cr);
    side(1);
    kit::setColour(cr, kit::darker(leaf, 0.3));
    cairo_fill(cr);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x - half, base);
    cairo_line_to(cr, x + half, base);
    cairo_close_path(cr);
    kit::setColour(cr, kit::darker(leaf, 0.65));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
}

// A needle or block of rock standing at (x, y), `w` wide and `s` tall.
void drawRock(cairo_t* cr, double x, double y, double w, double s, Colour stone, std::uint32_t seed) {
  // Ten points along the upper half of an ellipse, from the left foot (angle pi) over the top to
  // the right foot, each pushed in or out between 0.8 and 1.15 by its random value. The values
  // depend on the seed and the index alone, so the repeated traces in mass agree.
  mass(
      cr,
      [&](cairo_t* c) {
        const int n = 9;
        for (int i = 0; i <= n; ++i) {
          const double a = M_PI + M_PI * i / n;
          const double r = 0.8 + 0.35 * kit::unit(seed, static_cast<std::uint32_t>(i));
          cairo_line_to(c, x + std::cos(a) * w / 2 * r, y + std::sin(a) * s * r);
        }
        cairo_close_path(c);
      },
      stone);
}

// One part of a landmark, its foot at (x, y).
void drawPart(cairo_t* cr, const Part& part, double x, double y, std::uint32_t seed) {
  // All measures below are shares of the part's size and y grows downwards, so "y - s" is the top
  // of a shape of full height. dx and dy are not read here: the caller passes the foot. The seed
  // matters to rocks and flowers alone.
  const double s = part.size;
  // The table's colour goes to one feature of a shape, such as a house's roof, a banner's cloth or
  // a ship's hull, and the rest keeps its fixed colours. A pier, a glasshouse, a headframe and
  // rails do not use it.
  const auto colour = [&part](std::uint32_t fallback) { return rgb(part.coloured ? part.colour : fallback); };
  const Colour plaster = rgb(0xD8C8A0), stone = rgb(0xA8A090), wood = rgb(0x7A5230);
  const std::string& shape = part.shape;
  if (shape == "house" || shape == "hall") {
    // A hall is a house made wider, 1.8 to 1.1, at the same height. The walls end at 0.55 s and
    // the roof starts at 0.5 s, so the roof covers their upper edge.
    const double w = s * (shape == "hall" ? 1.8 : 1.1);
    mass(
        cr, [&](cairo_t* c) { cairo_rectangle(c, x - w / 2, y - s * 0.55, w, s * 0.55); }, plaster);
    gable(cr, x, y, w, s * 0.5, s, colour(0xA8442A));
    window(cr, x - w * 0.22, y - s * 0.1, s * 0.16);
    window(cr, x + w * 0.22, y - s * 0.1, s * 0.16);
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.3, s * 0.16, s * 0.3);
    kit::setColour(cr, rgb(0x3A2414));
    cairo_fill(cr);
  } else if (shape == "tower" || shape == "lighthouse") {
    // A lighthouse shares the tower's shaft, but it is narrower at the top, spreads at the foot
    // and has bands and a lamp. Its roof sits 0.14 s higher to leave room for the lamp.
    const bool light = shape == "lighthouse";
    const double w = s * (light ? 0.3 : 0.36), top = y - s * 0.72;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2 - (light ? s * 0.05 : 0), y);
          cairo_line_to(c, x - w / 2, top);
          cairo_line_to(c, x + w / 2, top);
          cairo_line_to(c, x + w / 2 + (light ? s * 0.05 : 0), y);
          cairo_close_path(c);
        },
        light ? rgb(0xF0ECE0) : stone);
    if (light) {
      for (int band = 0; band < 2; ++band) {
        // The bands lie from 0.18 s to 0.28 s and from 0.44 s to 0.54 s above the foot, below the
        // shaft's top at 0.72 s. They stick out a little on both sides to cover the sloping edge.
        const double b = y - s * (0.18 + band * 0.26);
        cairo_rectangle(cr, x - w / 2 - s * 0.02, b - s * 0.1, w + s * 0.04, s * 0.1);
        kit::setColour(cr, rgb(0xB8302A));
        cairo_fill(cr);
      }
      // The lamp and its light.
      kit::radialGradient(cr, x, top - s * 0.1, 0, s * 0.7,
                          {{0, rgb(0xFFF0A0, 0.85)}, {0.4, rgb(0xFFD060, 0.35)}, {1, rgb(0xFFD060, 0)}});
      cairo_arc(cr, x, top - s * 0.1, s * 0.7, 0, 2 * M_PI);
      cairo_fill(cr);
      // The lamp room is painted over its own glow. It reaches 0.16 s above the shaft while the
      // roof starts at 0.14 s, so the roof, drawn afterwards, closes on it without a gap.
      cairo_rectangle(cr, x - w * 0.4, top - s * 0.16, w * 0.8, s * 0.16);
      kit::setColour(cr, rgb(0xFFE870));
      cairo_fill(cr);
    } else {
      window(cr, x, y - s * 0.4, s * 0.1);
    }
    // The cone roof.
    cairo_move_to(cr, x - w / 2 - s * 0.07, top - (light ? s * 0.14 : 0));
    cairo_line_to(cr, x, y - s);
    cairo_line_to(cr, x + w / 2 + s * 0.07, top - (light ? s * 0.14 : 0));
    cairo_close_path(cr);
    litFill(cr, colour(light ? 0x8A2A24 : 0x8A3A2A), 0.6);
  } else if (shape == "keep") {
    const double w = s * 0.5, top = y - s * 0.85, m = w / 5;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y);
          cairo_line_to(c, x - w / 2, top);
          // Battlements: the top is split into five equal pieces and those with an even index
          // stand 0.1 s higher, giving three merlons and two gaps, with a merlon at both corners.
          // The count has to be odd for that.
          for (int i = 0; i < 5; ++i) {
            const double mx = x - w / 2 + i * m;
            cairo_line_to(c, mx, top - (i % 2 == 0 ? s * 0.1 : 0));
            cairo_line_to(c, mx + m, top - (i % 2 == 0 ? s * 0.1 : 0));
          }
          cairo_line_to(c, x + w / 2, y);
          cairo_close_path(c);
        },
        colour(0xB8B0A0));
    window(cr, x, y - s * 0.45, s * 0.1);
  } else if (shape == "wall") {
    const double w = s * 2.6, top = y - s * 0.55, m = w / 9;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y);
          // The same scheme as the keep's, in nine pieces: five raised and four gaps.
          for (int i = 0; i < 9; ++i) {
            const double mx = x - w / 2 + i * m;
            cairo_line_to(c, mx, top - (i % 2 == 0 ? s * 0.15 : 0));
            cairo_line_to(c, mx + m, top - (i % 2 == 0 ? s * 0.15 : 0));
          }
          cairo_line_to(c, x + w / 2, y);
          cairo_close_path(c);
        },
        colour(0xB0A894));
    cairo_move_to(cr, x - s * 0.2, y);
    // cairo_arc runs towards growing angles and takes the end 0 as 2 pi after a start at pi, so
    // the arc goes over the top and makes a round gateway.
    cairo_arc(cr, x, y - s * 0.2, s * 0.2, M_PI, 0);
    cairo_line_to(cr, x + s * 0.2, y);
    cairo_close_path(cr);
    kit::setColour(cr, rgb(0x2A1E14));
    cairo_fill(cr);
  } else if (shape == "tent") {
    const double w = s * 1.2;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y);
          cairo_curve_to(c, x - w * 0.3, y - s * 0.4, x - w * 0.1, y - s * 0.7, x, y - s);
          cairo_curve_to(c, x + w * 0.1, y - s * 0.7, x + w * 0.3, y - s * 0.4, x + w / 2, y);
          cairo_close_path(c);
        },
        colour(0xC8B890));
    cairo_move_to(cr, x, y - s * 0.55);
    cairo_line_to(cr, x - s * 0.14, y);
    cairo_line_to(cr, x + s * 0.14, y);
    cairo_close_path(cr);
    kit::setColour(cr, rgb(0x2A1A10));
    cairo_fill(cr);
  } else if (shape == "banner") {
    groundShadow(cr, x, y, s * 0.12, s * 0.06);
    cairo_rectangle(cr, x - 0.5, y - s, 1, s);
    kit::setColour(cr, rgb(0x3A2414));
    cairo_fill(cr);
    cairo_move_to(cr, x + 0.5, y - s);
    cairo_curve_to(cr, x + s * 0.2, y - s * 1.02, x + s * 0.35, y - s * 0.9, x + s * 0.5, y - s * 0.86);
    cairo_line_to(cr, x + s * 0.38, y - s * 0.78);
    cairo_curve_to(cr, x + s * 0.3, y - s * 0.7, x + s * 0.15, y - s * 0.74, x + 0.5, y - s * 0.66);
    cairo_close_path(cr);
    litFill(cr, colour(0xB0302A), 0.5);
  } else if (shape == "tree") {
    drawTree(cr, x, y, s, colour(0x3E6A2E));
  } else if (shape == "pine") {
    drawPine(cr, x, y, s, colour(0x2A4A30));
  } else if (shape == "rock") {
    drawRock(cr, x, y, s * 1.7, s * 0.75, colour(0x8A8478), seed);
  } else if (shape == "menhir") {
    mass(
        cr,
        [&](cairo_t* c) {
          const double w = s * 0.36;
          cairo_move_to(c, x - w / 2, y);
          cairo_curve_to(c, x - w * 0.6, y - s * 0.6, x - w * 0.3, y - s, x, y - s);
          cairo_curve_to(c, x + w * 0.4, y - s, x + w * 0.6, y - s * 0.5, x + w / 2, y);
          cairo_close_path(c);
        },
        colour(0x9A9488));
  } else if (shape == "spire") {
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - s * 0.17, y);
          cairo_curve_to(c, x - s * 0.1, y - s * 0.5, x - s * 0.04, y - s * 0.8, x, y - s);
          cairo_curve_to(c, x + s * 0.06, y - s * 0.7, x + s * 0.12, y - s * 0.4, x + s * 0.17, y);
          cairo_close_path(c);
        },
        colour(0x7A6E8A));
  } else if (shape == "mesa") {
    const double w = s * 2.4, top = y - s;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y);
          cairo_line_to(c, x - w * 0.36, top);
          cairo_line_to(c, x + w * 0.34, top);
          cairo_line_to(c, x + w / 2, y);
          cairo_close_path(c);
        },
        colour(0xB05A34));
    // The lit plateau as seen slightly from above. The top edge runs from -0.36 w to 0.34 w, so
    // its middle is at -0.01 w and its half width 0.35 w, the numbers used here; they must change
    // together with the outline.
    ellipse(cr, x - w * 0.01, top + s * 0.02, w * 0.35, s * 0.16);
    kit::setColour(cr, rgb(0xE0A070));
    cairo_fill(cr);
  } else if (shape == "crater") {
    ellipse(cr, x, y - s * 0.3, s * 1.1, s * 0.5);
    // The outline is kept as a copy because mass traces it several times. The copy belongs to this
    // code and is freed once mass has returned; the ellipse still on the context is cleared first.
    cairo_path_t* rim = cairo_copy_path(cr);
    cairo_new_path(cr);
    mass(
        cr, [rim](cairo_t* c) { cairo_append_path(c, rim); }, colour(0x9A4A2E), 0.8);
    cairo_path_destroy(rim);
    // The lake lies a little lower than the rim's centre and is smaller, so the far rim shows
    // broader than the near one.
    ellipse(cr, x + s * 0.05, y - s * 0.27, s * 0.78, s * 0.32);
    kit::radialGradient(cr, x + s * 0.15, y - s * 0.2, 0, s * 0.8,
                        {{0, rgb(0x3A8AA0)}, {0.7, rgb(0x2A6A88)}, {1, rgb(0x1A3A50)}});
    cairo_fill(cr);
    ellipse(cr, x - s * 0.25, y - s * 0.36, s * 0.2, s * 0.05);
    kit::setColour(cr, rgb(0xFFFFFF, 0.45));
    cairo_fill(cr);
  } else if (shape == "ship") {
    const double w = s * 1.3;
    groundShadow(cr, x, y, w * 0.55, s * 0.14, 0.3);
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y - s * 0.3);
          cairo_line_to(c, x + w / 2, y - s * 0.34);
          cairo_curve_to(c, x + w * 0.4, y - s * 0.05, x + w * 0.25, y, x, y);
          cairo_curve_to(c, x - w * 0.3, y, x - w * 0.45, y - s * 0.1, x - w / 2, y - s * 0.3);
          cairo_close_path(c);
        },
        colour(0x4A2A1A));
    // Two masts standing on the deck at 0.3 s, the second at 0.85 of the first one's height. The
    // sail is drawn after its mast and covers most of it.
    for (int mast = 0; mast < 2; ++mast) {
      const double mx = x + (mast == 0 ? -w * 0.15 : w * 0.18), mh = s * (mast == 0 ? 1.0 : 0.85);
      cairo_rectangle(cr, mx - 0.4, y - s * 0.3 - mh * 0.7, 0.8, mh * 0.7);
      kit::setColour(cr, rgb(0x3A2414));
      cairo_fill(cr);
      cairo_move_to(cr, mx - s * 0.22, y - s * 0.3 - mh * 0.62);
      cairo_curve_to(cr, mx - s * 0.1, y - s * 0.3 - mh * 0.5, mx + s * 0.1, y - s * 0.3 - mh * 0.5,
                     mx + s * 0.22, y - s * 0.3 - mh * 0.62);
      cairo_line_to(cr, mx + s * 0.2, y - s * 0.36);
      cairo_curve_to(cr, mx, y - s * 0.42, mx, y - s * 0.42, mx - s * 0.2, y - s * 0.36);
      cairo_close_path(cr);
      litFill(cr, rgb(0xE8E0CC), 0.5);
    }
    cairo_move_to(cr, x - s * 0.15, y - s * 1.0);
    cairo_line_to(cr, x - s * 0.15 + s * 0.2, y - s * 0.98);
    cairo_line_to(cr, x - s * 0.15, y - s * 0.92);
    kit::setColour(cr, rgb(0x101010));
    cairo_fill(cr);
  } else if (shape == "pier") {
    // The posts come first and the deck covers their heads. They reach 0.25 s below the foot, down
    // into the water; the deck itself ends just above the foot line.
    for (int post = 0; post < 4; ++post) {
      cairo_rectangle(cr, x - s * 1.4 + post * s * 0.55, y - s * 0.1, s * 0.1, s * 0.35);
      kit::setColour(cr, rgb(0x2A1A10));
      cairo_fill(cr);
    }
    mass(
        cr, [&](cairo_t* c) { cairo_rectangle(c, x - s * 1.5, y - s * 0.3, s * 1.9, s * 0.28); }, wood, 0.5);
  } else if (shape == "barrel") {
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - s * 0.38, y);
          cairo_curve_to(c, x - s * 0.5, y - s * 0.4, x - s * 0.5, y - s * 0.6, x - s * 0.38, y - s);
          cairo_line_to(c, x + s * 0.38, y - s);
          cairo_curve_to(c, x + s * 0.5, y - s * 0.6, x + s * 0.5, y - s * 0.4, x + s * 0.38, y);
          cairo_close_path(c);
        },
        colour(0x8A5A2E), 0.5);
  } else if (shape == "sign") {
    groundShadow(cr, x, y, s * 0.2, s * 0.08);
    cairo_rectangle(cr, x - 0.6, y - s, 1.2, s);
    kit::setColour(cr, rgb(0x4A3020));
    cairo_fill(cr);
    // The upper board points to the right and the lower to the left: dir mirrors the same outline.
    for (int board = 0; board < 2; ++board) {
      const double by = y - s * (0.85 - board * 0.3), dir = board == 0 ? 1 : -1;
      cairo_move_to(cr, x, by);
      cairo_line_to(cr, x + dir * s * 0.45, by);
      cairo_line_to(cr, x + dir * s * 0.55, by + s * 0.09);
      cairo_line_to(cr, x + dir * s * 0.45, by + s * 0.18);
      cairo_line_to(cr, x, by + s * 0.18);
      cairo_close_path(cr);
      litFill(cr, colour(0xB08A50), 0.5);
    }
  } else if (shape == "dome") {
    const double w = s * 0.9;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_rectangle(c, x - w / 2, y - s * 0.45, w, s * 0.45);
          // Without a new sub-path cairo would join the rectangle to the start of the arc with a
          // line. The dome is part of this outline so that the shadow has the shape of the whole
          // building; its own colour is painted over the plaster below.
          cairo_new_sub_path(c);
          cairo_arc(c, x, y - s * 0.45, w * 0.42, M_PI, 2 * M_PI);
          cairo_close_path(c);
        },
        plaster);
    cairo_arc(cr, x, y - s * 0.45, w * 0.42, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    litFill(cr, colour(0xC8C0A0), 0.6);
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.28, s * 0.16, s * 0.28);
    kit::setColour(cr, rgb(0x2A1E14));
    cairo_fill(cr);
  } else if (shape == "arch") {
    // A dark mouth in the rock, framed by its stones.
    const double w = s * 0.9;
    // Used twice: first grown by 0.14 s for the stones, then at its own size for the dark opening,
    // which leaves a ring of stone round it. The opening is 0.9 s wide and reaches up to 0.55 s +
    // 0.45 s = s.
    const auto mouth = [&](cairo_t* c, double grow) {
      cairo_move_to(c, x - w / 2 - grow, y);
      cairo_line_to(c, x - w / 2 - grow, y - s * 0.55);
      cairo_arc(c, x, y - s * 0.55, w / 2 + grow, M_PI, 2 * M_PI);
      cairo_line_to(c, x + w / 2 + grow, y);
      cairo_close_path(c);
    };
    mouth(cr, s * 0.14);
    litFill(cr, colour(0x6A6258), 0.6);
    mouth(cr, 0);
    kit::linearGradient(cr, x, y - s, x, y, {{0, rgb(0x050404)}, {1, rgb(0x2A1E16)}});
    cairo_fill(cr);
  } else if (shape == "chimney") {
    const double w = s * 0.18;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2 - s * 0.03, y);
          cairo_line_to(c, x - w / 2, y - s * 0.7);
          cairo_line_to(c, x + w / 2, y - s * 0.7);
          cairo_line_to(c, x + w / 2 + s * 0.03, y);
          cairo_close_path(c);
        },
        colour(0x8A4A3A), 0.6);
    // Each puff lies further right and higher than the last, is larger (0.09 s to 0.195 s) and
    // fainter (0.85 down to 0.4 in its middle), so the smoke seems to drift and thin out.
    for (int puff = 0; puff < 4; ++puff) {
      const double px = x + puff * s * 0.12, py = y - s * (0.78 + puff * 0.1), r = s * (0.09 + puff * 0.035);
      cairo_arc(cr, px, py, r, 0, 2 * M_PI);
      kit::radialGradient(cr, px - r * 0.3, py - r * 0.3, 0, r * 1.2,
                          {{0, rgb(0xC8C4C0, 0.85 - puff * 0.15)}, {1, rgb(0x6A6468, 0.5 - puff * 0.1)}});
      cairo_fill(cr);
    }
  } else if (shape == "glasshouse") {
    const double w = s * 1.7;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y);
          cairo_line_to(c, x - w / 2, y - s * 0.45);
          cairo_curve_to(c, x - w * 0.3, y - s, x + w * 0.3, y - s, x + w / 2, y - s * 0.45);
          cairo_line_to(c, x + w / 2, y);
          cairo_close_path(c);
        },
        rgb(0x8AC8C0), 0.6);
    // The bars' height follows the curved roof: the sine gives 0.75 s for the outer ones and 0.84
    // s for the inner ones, just under the glass at those places. A change of the roof's curve
    // needs new numbers here.
    for (int pane = 1; pane < 5; ++pane) {
      cairo_move_to(cr, x - w / 2 + pane * w / 5, y);
      cairo_line_to(cr, x - w / 2 + pane * w / 5, y - s * (0.6 + 0.25 * std::sin(M_PI * pane / 5)));
    }
    kit::setColour(cr, rgb(0x2A4A48, 0.8));
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    ellipse(cr, x - w * 0.22, y - s * 0.62, w * 0.12, s * 0.06);
    kit::setColour(cr, rgb(0xFFFFFF, 0.6));
    cairo_fill(cr);
  } else if (shape == "flowers") {
    const Colour petal = colour(0xE05070);
    // Nine blossoms scattered over 2.2 s by 0.9 s, each third one cream. The places depend on the
    // seed and the index, so the same landmark gets the same flowers at each run.
    for (int i = 0; i < 9; ++i) {
      const double fx = x + (kit::unit(seed, i, 1) - 0.5) * s * 2.2, fy = y - kit::unit(seed, i, 2) * s * 0.9;
      cairo_arc(cr, fx, fy, s * 0.16, 0, 2 * M_PI);
      kit::setColour(cr, i % 3 == 0 ? rgb(0xF4F0E0) : petal);
      cairo_fill_preserve(cr);
      kit::setColour(cr, kit::darker(petal, 0.6));
      cairo_set_line_width(cr, 0.3);
      cairo_stroke(cr);
    }
  } else if (shape == "field") {
    const double w = s * 3.2;
    // The field leans: its far edge is moved 0.6 s to the right and its near edge 0.2 s to the
    // left.
    cairo_move_to(cr, x - w / 2 + s * 0.6, y - s);
    cairo_line_to(cr, x + w / 2 + s * 0.6, y - s);
    cairo_line_to(cr, x + w / 2 - s * 0.2, y);
    cairo_line_to(cr, x - w / 2 - s * 0.2, y);
    cairo_close_path(cr);
    litFill(cr, colour(0xD0B458), 0.5);
    // Each furrow is 0.2 s nearer and 0.16 s further left than the one before. A fifth step would
    // give 0.6 s - 0.8 s = -0.2 s, the near edge itself, so the furrows run parallel to the
    // field's sides.
    for (int row = 1; row < 5; ++row) {
      cairo_move_to(cr, x - w / 2 + s * 0.6 - row * s * 0.16, y - s + row * s * 0.2);
      cairo_line_to(cr, x + w / 2 + s * 0.6 - row * s * 0.16, y - s + row * s * 0.2);
    }
    kit::setColour(cr, rgb(0x8A6A2A, 0.7));
    cairo_set_line_width(cr, 0.4);
    cairo_stroke(cr);
  } else if (shape == "mill") {
    const double w = s * 0.36;
    mass(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, x - w / 2, y);
          cairo_line_to(c, x - w * 0.32, y - s * 0.62);
          cairo_line_to(c, x + w * 0.32, y - s * 0.62);
          cairo_line_to(c, x + w / 2, y);
          cairo_close_path(c);
        },
        plaster, 0.6);
    gable(cr, x, y - s * 0.55, w * 0.7, 0.1, s * 0.14, colour(0xA8442A));
    const double hx = x, hy = y - s * 0.6;
    // The four sails stand crosswise at 45 degrees. The path keeps its rotated place after the
    // restore, while the fill after it works in the upright space, so each sail is lit from the
    // upper left and not from a side that turns with it.
    for (int sail = 0; sail < 4; ++sail) {
      const double a = M_PI / 4 + sail * M_PI / 2;
      cairo_save(cr);
      cairo_translate(cr, hx, hy);
      cairo_rotate(cr, a);
      cairo_rectangle(cr, s * 0.04, -s * 0.05, s * 0.42, s * 0.1);
      cairo_restore(cr);
      litFill(cr, rgb(0xE8DCC0), 0.45);
    }
    cairo_arc(cr, hx, hy, s * 0.04, 0, 2 * M_PI);
    kit::setColour(cr, rgb(0x3A2414));
    cairo_fill(cr);
  } else if (shape == "headframe") {
    groundShadow(cr, x, y, s * 0.45, s * 0.12);
    cairo_move_to(cr, x - s * 0.35, y);
    cairo_line_to(cr, x, y - s * 0.85);
    cairo_line_to(cr, x + s * 0.35, y);
    cairo_move_to(cr, x - s * 0.22, y - s * 0.35);
    cairo_line_to(cr, x + s * 0.22, y - s * 0.35);
    cairo_move_to(cr, x, y - s * 0.85);
    cairo_line_to(cr, x + s * 0.1, y);
    kit::setColour(cr, rgb(0x2A1A0E));
    cairo_set_line_width(cr, 1.8);
    // The beams are stroked twice along one path: dark at 1.8, then wood at 1.0, which leaves an
    // edge of 0.4 on both sides. The wheel is drawn afterwards so that it lies over the top of the
    // beams.
    cairo_stroke_preserve(cr);
    kit::setColour(cr, rgb(0x9A6A3A));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_arc(cr, x, y - s * 0.85, s * 0.16, 0, 2 * M_PI);
    kit::setColour(cr, rgb(0x2A1A0E));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  } else if (shape == "rails") {
    // The rails run down to the right past the foot, and the cart drawn next covers their upper
    // ends.
    for (int rail = 0; rail < 2; ++rail) {
      cairo_move_to(cr, x - s * 0.3 + rail * s * 0.5, y - s * 0.2);
      cairo_line_to(cr, x + s * 0.6 + rail * s * 0.5, y + s * 0.6);
    }
    kit::setColour(cr, rgb(0x3A3A40));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    mass(
        cr, [&](cairo_t* c) { kit::roundedRect(c, x + s * 0.05, y - s * 0.35, s * 0.8, s * 0.5, 1); },
        rgb(0x6A5A4A), 0.5);
  } else {
    // Parts from the table have passed the check against SHAPES, so this catches a shape that was
    // added there and got no branch here.
    throw std::runtime_error("the campaign map table names an unknown shape \"" + shape + "\"");
  }
}

// ---- the landscape --------------------------------------------------------------

// The road through the flags: a smooth curve (Catmull-Rom), as points.
std::vector<Point> roadOf(const std::vector<Point>& flags) {
  // Every stretch between two flags gives 12 points, and the last flag is added at the end: 3
  // flags make 2 x 12 + 1 = 25 points. At least one flag is needed, which flagsOf ensures.
  std::vector<Point> road;
  const std::size_t n = flags.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The curve between p1 and p2 also looks at the flag before and the one after. At both ends of
    // the road the missing neighbour is replaced by the end flag itself.
    const Point p0 = flags[i == 0 ? 0 : i - 1], p1 = flags[i], p2 = flags[i + 1],
                p3 = flags[std::min(i + 2, n - 1)];
    for (int s = 0; s < 12; ++s) {
      const double t = s / 12.0, t2 = t * t, t3 = t2 * t;
      // At t = 0 only 0.5 * 2b is left, that is the flag itself, so the road goes exactly through
      // each flag. t = 1 is left out because the next stretch begins with that point.
      const auto at = [&](double a, double b, double c, double d) {
        return 0.5 *
               (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      road.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  road.push_back(flags.back());
  return road;
}

// The distance to the nearest of the points, not to the lines between them, so along the road it
// is as exact as the points are dense. Squares are compared and one root is taken. An empty list
// gives 1e9, which reads as "far from everything"; makePlan relies on that when every landmark
// floats.
double distanceTo(const std::vector<Point>& points, double x, double y) {
  double best = 1e18;
  for (const Point& p : points) best = std::min(best, (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
  return std::sqrt(best);
}

// The first cairo_line_to after a new path has no point to start from and acts as a move.
void tracePath(cairo_t* cr, const std::vector<Point>& points) {
  cairo_new_path(cr);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
}

// A grid of values over the map, one per cell of `cell` design units,
// read between its points bilinearly.
double bilinear(const std::vector<float>& values, int cols, int rows, double u, double v) {
  // The limit of 1.001 below the count keeps the right and lower neighbours inside the grid: with
  // 1025 columns u ends at 1023.999, so c is 1023 and c + 1 the last column. Places outside the
  // map read the value at its edge. At least 2 columns and 2 rows are needed.
  u = std::clamp(u, 0.0, cols - 1.001);
  v = std::clamp(v, 0.0, rows - 1.001);
  const int c = static_cast<int>(u), r = static_cast<int>(v);
  const double fu = u - c, fv = v - r;
  const auto value = [&](int cc, int rr) { return values[static_cast<std::size_t>(rr) * cols + cc]; };
  return (value(c, r) * (1 - fu) + value(c + 1, r) * fu) * (1 - fv) +
         (value(c, r + 1) * (1 - fu) + value(c + 1, r + 1) * fu) * fv;
}

// Values lie row by row at distances of `cell` design units. at takes whole column and row numbers
// and does not check them; sample takes design units and holds them inside the grid.
struct Grid {
  int cols = 0, rows = 0;
  double cell = 1;
  std::vector<float> values;
  float& at(int c, int r) { return values[static_cast<std::size_t>(r) * cols + c]; }
  double sample(double x, double y) const { return bilinear(values, cols, rows, x / cell, y / cell); }
};

// The landmarks are drawn this much larger than their table's units.
constexpr double LANDMARK_SCALE = 1.55;

// The two places a level's landmark may stand: left and right of its flag
// (the flag's banner flies to the right).
std::array<Point, 2> landmarkSpots(const Point& flag, double scale) {
  // The right spot is 10 units further from the flag than the left one, which leaves room for the
  // banner. Both lie slightly lower than the flag's foot.
  return {Point{flag.x - 42 * scale, flag.y + 2 * scale}, Point{flag.x + 52 * scale, flag.y + 2 * scale}};
}

// The side away from the road to the flag's neighbours: 0 left, 1 right.
int sideAwayFromRoad(const std::vector<Point>& flags, std::size_t i) {
  // Adds up how far the neighbours lie to the right, with those on the left counting negative.
  // Neighbours at -100 and +30 give -70: the road goes mostly left, so the landmark stands on the
  // right. A sum of 0 also gives the right.
  double pull = 0;
  if (i > 0) pull += flags[i - 1].x - flags[i].x;
  if (i + 1 < flags.size()) pull += flags[i + 1].x - flags[i].x;
  return pull > 0 ? 0 : 1;
}

// Whether a landmark floats: a ship or a pier stands on the water.
bool afloat(const Place& place) {
  // One such part is enough: a harbour of houses and a pier counts as floating as a whole, goes to
  // the wetter side and gets no levelled ground.
  return std::any_of(place.parts.begin(), place.parts.end(),
                     [](const Part& part) { return part.shape == "ship" || part.shape == "pier"; });
}

// Which look the land has where. lookOfFlag runs parallel to flags and must be as long; scale is
// the size of this layout against the 1024-unit map, and the lengths below are multiplied by it.
struct Land {
  std::vector<Point> flags;
  std::vector<Chapter> lookOfFlag;
  double scale = 1;
  std::uint32_t seed = 0;

  // The weights of the looks at (x, y): the nearest flags' lands, their
  // borders wandering with the noise.
  std::array<double, LOOKS> weights(double x, double y) const {
    // The result adds up to 1. The place is first shifted by noise, by up to 40 units each way for
    // noise from 0 to 1, so that the borders between lands do not run as straight lines midway
    // between flags.
    std::array<double, LOOKS> w{};
    const double wx =
        x + (kit::fractalNoise(x / (90 * scale), y / (90 * scale), seed + 3, 2) - 0.5) * 80 * scale;
    const double wy =
        y + (kit::fractalNoise(x / (90 * scale), y / (90 * scale), seed + 4, 2) - 0.5) * 80 * scale;
    double nearest = 1e18;
    // Room for 64 flags; those after the first 64 would have no say in the looks.
    std::array<double, 64> d{};
    const std::size_t n = std::min<std::size_t>(flags.size(), d.size());
    for (std::size_t i = 0; i < n; ++i) {
      d[i] = std::hypot(flags[i].x - wx, flags[i].y - wy);
      nearest = std::min(nearest, d[i]);
    }
    // The weight falls with how much further a flag is than the nearest one. The nearest gets
    // exp(0) = 1, so the sum is never 0 however far the place is. At scale 1 a flag 22 units
    // further gets 0.37, which makes shares of 0.73 and 0.27. Flags of one look add up.
    const double softness = 22 * scale;
    for (std::size_t i = 0; i < n; ++i)
      w[static_cast<std::size_t>(lookOfFlag[i])] += std::exp(-(d[i] - nearest) / softness);
    double total = 0;
    for (double v : w) total += v;
    for (double& v : w) v /= total;
    return w;
  }
  // The look with the largest weight; of equal ones the first in Chapter's order. Plants need a
  // single look, while the ground mixes all of them.
  Chapter lookAt(double x, double y) const {
    const auto w = weights(x, y);
    return static_cast<Chapter>(std::max_element(w.begin(), w.end()) - w.begin());
  }
};

// What grows or stands on the land, at (x, y), by its look.
void drawGrowth(cairo_t* cr, Chapter look, double x, double y, double s, std::uint32_t seed) {
  // One random value decides both the kind and the tint. It has its own number, 77, because
  // paintPlan already uses 1 to 4 of the same seed for place, thickness and size, and the tint
  // should not follow those.
  const double pick = kit::unit(seed, 77);
  switch (look) {
    case Chapter::Meadow:
    case Chapter::Coreland:
      drawTree(cr, x, y, s, kit::mix(rgb(0x3A6A26), rgb(0x5A8A32), pick));
      break;
    case Chapter::Forest:
      // Within this branch pick stays below 0.35, so the doubled value spans most of the range
      // between the two greens without passing 1.
      if (pick < 0.35)
        drawPine(cr, x, y, s * 1.1, kit::mix(rgb(0x1E3E22), rgb(0x2E5230), pick * 2));
      else
        drawTree(cr, x, y, s, kit::mix(rgb(0x244A1E), rgb(0x3E6A2A), pick));
      break;
    case Chapter::Mountain:
      drawPine(cr, x, y, s, kit::mix(rgb(0x2A4A2E), rgb(0x3A5E34), pick));
      break;
    case Chapter::Deep:
      if (pick < 0.6)
        drawPine(cr, x, y, s, kit::mix(rgb(0x22382E), rgb(0x30483A), pick));
      else
        drawRock(cr, x, y, s * 0.7, s * 0.35, rgb(0x5E5A64), seed);
      break;
    case Chapter::Arcane:
      if (pick < 0.7) {
        // A part made on the spot in place of one from the table. Its offsets are 0 and go unread,
        // since drawPart takes the foot from its arguments.
        drawPart(cr, {"spire", 0, 0, s * 1.3, 0x7A6E8A, true}, x, y, seed);
      } else {
        drawTree(cr, x, y, s * 0.9, kit::mix(rgb(0x2E4A4A), rgb(0x3E5A5E), pick));
      }
      break;
    case Chapter::Wasteland:
      if (pick < 0.55) {
        drawRock(cr, x, y, s * 0.6, s * 0.3, rgb(0x8A4026), seed);
      } else {
        // A dry thorn bush.
        groundShadow(cr, x, y, s * 0.25, s * 0.1);
        // Five twigs from one foot, fanning out from -0.24 s to 0.24 s, by turns 0.25 s and 0.35 s
        // high.
        for (int i = 0; i < 5; ++i) {
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x + (i - 2) * s * 0.12, y - s * (0.25 + 0.1 * (i % 2)));
        }
        kit::setColour(cr, rgb(0x5A3A1E));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
      }
      break;
    case Chapter::Coast:
      drawTree(cr, x, y, s * 0.9, kit::mix(rgb(0x3E6A2A), rgb(0x5A7A30), pick));
      break;
  }
}

// How thick a look grows at a place of cluster noise n (0 none, 1 all).
bool grows(Chapter look, double n, double u) {
  // The lower the limit, the thicker the growth, and the random u loosens the edge of a wood. In a
  // forest a noise of 0.30 grows with u = 0.6 (limit 0.29) but not with u = 0.5 (limit 0.305). The
  // wasteland, with 0.72, is the barest.
  switch (look) {
    case Chapter::Forest:
      return n > 0.38 - 0.15 * u;
    case Chapter::Meadow:
      return n > 0.64 - 0.08 * u;
    case Chapter::Coreland:
      return n > 0.7 - 0.06 * u;
    case Chapter::Mountain:
      return n > 0.56 - 0.1 * u;
    case Chapter::Deep:
      return n > 0.62 - 0.08 * u;
    case Chapter::Arcane:
      return n > 0.62 - 0.1 * u;
    case Chapter::Wasteland:
      return n > 0.72 - 0.1 * u;
    case Chapter::Coast:
      return n > 0.7 - 0.08 * u;
  }
  return false;
}

// What the landscape of a layout is made of: the flags, the lands, the
// landmarks and where they stand, the road, and the relief.
struct Plan {
  // places points into table, so the table must stay unchanged once they are set, and a copy of a
  // Plan would still point into the first one. flags, places and landmarks have one entry per
  // level in the same order; dryLandmarks leaves out the floating ones and cannot be indexed by
  // level.
  double w = 0, h = 0;
  std::vector<Point> flags;
  MapTable table;
  std::vector<const Place*> places;  // into table
  Land land;
  std::vector<Point> road, landmarks, dryLandmarks;
  Grid height;                                    // design units of rise, one value per design unit
  Grid roadNear;                                  // distance to the road and the landmarks on land, coarse
  std::vector<std::array<float, LOOKS>> weights;  // of the looks, per cell of height
};

// The relief's height, in design units of rise of the 1024-unit map, of a
// land's height 1.
constexpr double RELIEF = 70;

// The steps build on each other: the looks need the flags and the table, the choice of a ship's
// side needs the looks, the distances need the road and the dry landmarks, and the heights need
// the distances. Failures in the tables throw before the costly grids are computed.
std::unique_ptr<Plan> makePlan(const std::string& layout, double w, double h) {
  auto plan = std::make_unique<Plan>();
  plan->w = w;
  plan->h = h;
  plan->flags = flagsOf(layout);
  const std::vector<Point>& flags = plan->flags;
  plan->table = readMapTable();
  const MapTable& table = plan->table;
  // The table may describe more levels than the layout has flags, but not fewer: lookOfFlag is
  // copied from its first entries.
  if (table.lands.size() < flags.size())
    throw std::runtime_error("the campaign map table gives no land to level " +
                             std::to_string(table.lands.size() + 1));
  plan->places = placesOfLevels(table, flags.size());
  Land& land = plan->land;
  land.flags = flags;
  land.lookOfFlag.assign(table.lands.begin(), table.lands.begin() + static_cast<long>(flags.size()));
  land.scale = w / 1024.0;  // the phone layouts are the same map drawn smaller
  // The seed is fixed and the same for every layout, so the same map comes out at each run and the
  // layouts differ in size, not in their noise.
  land.seed = kit::seedOf("campaign map");
  const double scale = land.scale;
  const std::uint32_t seed = land.seed;
  plan->road = roadOf(flags);
  // A landmark stands away from the road, a ship on the lower, wetter side.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const auto spots = landmarkSpots(flags[i], scale);
    int side = sideAwayFromRoad(flags, i);
    // The height grid does not exist yet, and it depends on where the landmarks stand, so the two
    // spots are compared by the raw relief, mixed from the looks as the grid mixes it later. The
    // lower spot wins.
    if (afloat(*plan->places[i])) {
      const auto sea = [&](const Point& p) {
        const auto wl = land.weights(p.x, p.y);
        double value = 0;
        for (std::size_t l = 0; l < LOOKS; ++l)
          value += wl[l] * reliefOf(static_cast<Chapter>(l), p.x / scale, p.y / scale, seed);
        return value;
      };
      side = sea(spots[0]) < sea(spots[1]) ? 0 : 1;
    }
    plan->landmarks.push_back(spots[static_cast<std::size_t>(side)]);
    // Floating landmarks are kept out of the list that levels the ground, because the levelling
    // lifts the land above the water and would put a ship ashore.
    if (!afloat(*plan->places[i])) plan->dryLandmarks.push_back(plan->landmarks.back());
  }

  // The relief: heights on a grid of one design unit, flattened along the
  // road and round the landmarks.
  Grid& height = plan->height;
  // One point more than the map has units, so that the last cell has its far corners too: 1024
  // units give 1025 columns, numbered 0 to 1024.
  height.cell = 1;
  height.cols = static_cast<int>(std::ceil(w)) + 1;
  height.rows = static_cast<int>(std::ceil(h)) + 1;
  height.values.assign(static_cast<std::size_t>(height.cols) * height.rows, 0);
  Grid& roadNear = plan->roadNear;
  // Measuring a distance walks over all points of the road, so it is done on a grid of 4 units,
  // with about a sixteenth of the points, and read between them.
  roadNear.cell = 4;
  roadNear.cols = static_cast<int>(std::ceil(w / 4)) + 1;
  roadNear.rows = static_cast<int>(std::ceil(h / 4)) + 1;
  roadNear.values.assign(static_cast<std::size_t>(roadNear.cols) * roadNear.rows, 0);
  for (int r = 0; r < roadNear.rows; ++r)
    for (int c = 0; c < roadNear.cols; ++c) {
      const double x = c * roadNear.cell, y = r * roadNear.cell;
      // In units of the 1024-unit map, unlike most lengths here, so users compare it with unscaled
      // numbers. A landmark counts from a circle of 16 units round its foot: at 10 units from the
      // foot the value is -6.
      roadNear.at(c, r) = static_cast<float>(
          std::min(distanceTo(plan->road, x, y), distanceTo(plan->dryLandmarks, x, y) - 16 * scale) / scale);
    }
  plan->weights.resize(height.values.size());
  for (int r = 0; r < height.rows; ++r)
    for (int c = 0; c < height.cols; ++c) {
      const double x = c, y = r, u = x / scale, v = y / scale;
      const auto wl = land.weights(x, y);
      double value = 0;
      for (std::size_t l = 0; l < LOOKS; ++l) {
        plan->weights[static_cast<std::size_t>(r) * height.cols + c][l] = static_cast<float>(wl[l]);
        // The noise is costly, so looks with next to no share are left out.
        if (wl[l] > 1e-3) value += wl[l] * reliefOf(static_cast<Chapter>(l), u, v, seed);
      }
      const double near = roadNear.sample(x, y);
      const double flat = smoothstep(8, 40, near);
      // Up to 8 units from the road the relief is pressed to 0.3 of itself plus 0.04, and from 40
      // units on it is untouched. A slope of 0.6 becomes 0.22 on the road.
      value = value * (0.3 + 0.7 * flat) + 0.04 * (1 - flat);
      // Keeps the road dry where it crosses the sea: paintPlan draws water below 0.012, and this
      // floor is 0.03 on the road, 0.015 at 8 units and falls to 0.012 at 9.6 units.
      if (near < 16) value = std::max(value, 0.03 * (1 - near / 16));
      // From here on heights are in design units of rise. The layout's scale goes in so that a
      // smaller map has the same slopes, and with them the same light.
      height.at(c, r) = static_cast<float>(value * RELIEF * scale);
    }
  return plan;
}

// The landscape of a plan, drawn on cr (design units); without its
// landmarks when `withLandmarks` is false.
void paintPlan(cairo_t* cr, const Plan& plan, bool withLandmarks) {
  // Painted from the bottom up: the ground, the plants, the road, the clearings, then landmarks
  // and waystones. The plan is not changed, so one plan can be painted more than once with the
  // same result.
  const double w = plan.w, h = plan.h;
  const std::vector<Point>& flags = plan.flags;
  const Land& land = plan.land;
  const double scale = land.scale;
  const std::uint32_t seed = land.seed;
  const Grid& height = plan.height;
  const Grid& roadNear = plan.roadNear;
  const std::vector<Point>& road = plan.road;
  const std::vector<Point>& landmarks = plan.landmarks;
  const auto& weights = plan.weights;
  const auto& places = plan.places;

  // The ground, one value per cell, lit from the upper left with soft cast
  // shadows, then laid on the page smoothed.
  const int cols = height.cols - 1, rows = height.rows - 1;
  // One pixel per design unit, coarser than the page; cr enlarges it when it is laid down, and the
  // plants, road and landmarks are drawn on cr at full sharpness.
  cairo_surface_t* ground = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols, rows);
  {
    unsigned char* data = cairo_image_surface_get_data(ground);
    const int stride = cairo_image_surface_get_stride(ground);
    // y grows downwards, so two negative parts point to the upper left. The vector has a length of
    // about 1, as the dot product below expects.
    const double lx = -0.55, ly = -0.55, lz = 0.63;  // towards the light
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const double x = c + 0.5, y = r + 0.5, u = x / scale, v = y / scale;
        const double H = height.sample(x, y);
        // The slope between the neighbours on both sides. At the border of the map sample holds
        // the place inside the grid, so nothing is read beyond it.
        const double gx = (height.sample(x + 1, y) - height.sample(x - 1, y)) / 2;
        const double gy = (height.sample(x, y + 1) - height.sample(x, y - 1)) / 2;
        const double len = std::sqrt(gx * gx + gy * gy + 1);
        // The normal of the ground is (-gx, -gy, 1) over its length. Land that rises to the right
        // by 0.5 per unit faces the light: (0.275 + 0.63) / 1.118 / 0.63 is about 1.28.
        const double lambert = (-gx * lx - gy * ly + lz) / len / lz;  // 1 on flat ground
        // Cast shadow: does the land towards the light rise above the ray?
        double occluded = 0;
        for (int k = 1; k <= 12; ++k) {
          // Follows the ground towards the light in 12 steps of 2.5 units, 30 units in all. The
          // ray climbs 0.55 per unit: land 10 units away has to stand more than 5.5 above this
          // place to shade it. Near obstacles count more than far ones.
          const double d = k * 2.5 * scale;
          const double rise = height.sample(x - d * 0.7071, y - d * 0.7071) - H - d * 0.55;
          occluded = std::max(occluded, smoothstep(0, 9 * scale, rise) * (1 - k / 14.0));
        }
        // The rows of the weights are as long as those of the height grid, one more than the
        // picture's columns, so height.cols and not cols has to be used here.
        const auto& wl = weights[static_cast<std::size_t>(r) * height.cols + c];
        const double fine = kit::fractalNoise(u / 7, v / 7, seed + 1, 2);
        // Back from design units of rise to the heights reliefOf gives, which the ground's colours
        // and the water line are stated in.
        const double hh = H / (RELIEF * scale);
        Colour colour{0, 0, 0, 1};
        for (std::size_t l = 0; l < LOOKS; ++l) {
          if (wl[l] < 1e-3) continue;
          const Colour g = groundOf(static_cast<Chapter>(l), hh, u, v, fine, seed);
          colour.r += g.r * wl[l];
          colour.g += g.g * wl[l];
          colour.b += g.b * wl[l];
        }
        // Takes 0.9 of the light's difference from flat ground and at most 28% off for a cast
        // shadow, then limits the result. A lambert of 1.28 gives 1.25 and lightens by about 0.14;
        // a shade of 0.7 darkens by 0.3.
        double shade = 1 + 0.9 * (lambert - 1);
        shade *= 1 - 0.28 * occluded;
        shade = std::clamp(shade, 0.5, 1.6);
        colour = shade >= 1 ? kit::lighter(colour, (shade - 1) * 0.55) : kit::darker(colour, 1 - shade);
        if (hh < 0.012) {
          // Water: lighter over the shallows, a pale line of surf at the shore.
          const double depth = smoothstep(0, 0.25, -hh);
          Colour water = kit::mix(rgb(0x3A8A96), rgb(0x163A5A), depth);
          water = kit::mix(water, rgb(0x244A6A), 0.3 * (fine - 0.5));
          // The surf is strongest at a height of -0.004 and gone 0.02 above or below it.
          water = kit::mix(water, rgb(0xE8F0F0), 0.55 * (1 - smoothstep(0.0, 0.02, std::abs(hh + 0.004))));
          // The water comes in between 0.012 and -0.004, half of it at 0.004, so the shore is a
          // soft edge and not a row of steps one pixel wide.
          colour = kit::mix(colour, water, smoothstep(0.012, -0.004, hh));
        }
        // Darker towards the edges of the map.
        const double ex = std::min(x, w - x) / (w * 0.16), ey = std::min(y, h - y) / (h * 0.16);
        // Begins 16% of the width or height from the edge, 164 units on a 1024-unit map, and
        // reaches 40% at the edge itself. The nearer edge decides.
        colour = kit::darker(colour, 0.4 * (1 - std::min(1.0, std::min(ex, ey))));
        unsigned char* p = data + r * stride + c * 4;
        const auto byte = [](double value) {
          return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        };
        // ARGB32 is a 32-bit word in the machine's own byte order, so this order, blue first, is
        // that of a little-endian machine. With full alpha the premultiplied values cairo expects
        // equal the plain ones.
        p[0] = byte(colour.b);
        p[1] = byte(colour.g);
        p[2] = byte(colour.r);
        p[3] = 255;
      }
    // Tells cairo that the pixels were written past it, so that nothing it holds of the surface is
    // used in their place.
    cairo_surface_mark_dirty(ground);
  }
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  // The picture is smoothed when enlarged. Padding repeats its edge pixels, as otherwise the
  // border would fade into transparent, and the clip above stops the padding at the map's edge.
  cairo_set_source_surface(cr, ground, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(ground);

  // Woods, groves, needles and rocks, on a jittered grid, off the road,
  // the water and the landmarks; drawn from the back row to the front.
  const double cell = 9 * scale;
  // Counts each cell, including those skipped below, since it advances in the loop's header. A
  // cell's random values therefore depend on its place alone, and a moved road or flag does not
  // reshuffle the rest of the plants.
  std::uint32_t index = 0;
  // Goes one row beyond the lower edge, so that trees rooted just outside show their tops. The
  // jitter is at most half a cell, so a plant stays in its row's band and the order from back to
  // front holds.
  for (double gy = cell / 2; gy < h + cell; gy += cell) {
    for (double gx = cell / 2; gx < w; gx += cell, ++index) {
      const std::uint32_t s = kit::hash(seed, index);
      const double x = gx + (kit::unit(s, 1) - 0.5) * cell, y = gy + (kit::unit(s, 2) - 0.5) * cell;
      // roadNear is already in units of the 1024-unit map, the other two are in design units and
      // need the scale. The landmarks' places stay free even when they are not drawn, so pictures
      // with and without them differ by the landmarks alone.
      if (roadNear.sample(x, y) < 13 || distanceTo(flags, x, y) < 26 * scale ||
          distanceTo(landmarks, x, y) < 36 * scale)
        continue;
      // A rise of 1.5 is a height of about 0.021, just above the 0.012 where the water begins.
      if (height.sample(x, y) < 1.5 * scale) continue;  // water and its shore
      const Chapter look = land.lookAt(x, y);
      const double cluster = kit::fractalNoise(x / (70 * scale), y / (70 * scale), seed + 20, 3);
      // The noise is wide, 70 units, against cells of 9, so plants stand in groves with clear land
      // between them.
      if (!grows(look, cluster, kit::unit(s, 3))) continue;
      const double size = 11 * scale * (0.75 + kit::unit(s, 4) * 0.5);
      drawGrowth(cr, look, x, y, size, s);
    }
  }

  // The road: a soft shadow, a dark edge, packed earth lit from the upper
  // left, and a worn track.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_save(cr);
  cairo_translate(cr, 1.5 * scale, 2 * scale);
  tracePath(cr, road);
  kit::setColour(cr, rgb(0x000000, 0.28));
  cairo_set_line_width(cr, 12 * scale);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The same line is stroked again and again, narrower each time: 8 over 10.5 leaves a dark edge
  // of 1.25 on both sides. The light strip is moved to the upper left, the shadow to the lower
  // right.
  tracePath(cr, road);
  kit::setColour(cr, rgb(0x3A2A1A));
  cairo_set_line_width(cr, 10.5 * scale);
  cairo_stroke(cr);
  tracePath(cr, road);
  kit::setColour(cr, rgb(0xA88A5A));
  cairo_set_line_width(cr, 8 * scale);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, -1 * scale, -1 * scale);
  tracePath(cr, road);
  kit::setColour(cr, rgb(0xD8BE8A, 0.7));
  cairo_set_line_width(cr, 3.5 * scale);
  cairo_stroke(cr);
  cairo_restore(cr);
  tracePath(cr, road);
  // The round caps add half the line's width at both ends, so the dashes look 6.6 long with gaps
  // of 4.4.
  const double dash[] = {5 * scale, 6 * scale};
  cairo_set_dash(cr, dash, 2, 0);
  kit::setColour(cr, rgb(0x7A5A34, 0.7));
  cairo_set_line_width(cr, 1.6 * scale);
  cairo_stroke(cr);
  // The dash belongs to the context and would break up every outline drawn after it, so it is
  // switched off again.
  cairo_set_dash(cr, nullptr, 0, 0);

  // A trodden clearing under each flag.
  for (const Point& f : flags) {
    ellipse(cr, f.x, f.y, 15 * scale, 7 * scale);
    kit::radialGradient(cr, f.x - 3 * scale, f.y - 2 * scale, 0, 16 * scale,
                        {{0, rgb(0xD8BC88)}, {0.7, rgb(0xC8AC78)}, {1, rgb(0xA88A5A)}});
    cairo_fill_preserve(cr);
    kit::setColour(cr, rgb(0x3A2A1A, 0.7));
    cairo_set_line_width(cr, 1 * scale);
    cairo_stroke(cr);
  }

  // Each level's landmark beside its flag, then the waystone that marks a
  // level not yet open: a grey stone with a padlock, which the flag's
  // socket covers once the level opens.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const Point at = landmarks[i];
    if (withLandmarks) {
      cairo_save(cr);
      cairo_translate(cr, at.x, at.y);
      // From here the landmark is drawn in the table's units with its foot at (0, 0). On a map 512
      // wide one such unit is 0.5 x 1.55 = 0.775 design units.
      cairo_scale(cr, scale * LANDMARK_SCALE, scale * LANDMARK_SCALE);
      // One seed for the whole landmark: two rocks of one landmark have the same outline, apart
      // from their size. The 900 and the level keep it apart from the seeds of the plants.
      const std::uint32_t s = kit::hash(seed, 900, static_cast<std::uint32_t>(i));
      for (const Part& part : places[i]->parts) drawPart(cr, part, part.dx, part.dy, s);
      cairo_restore(cr);
    }

    // The waystones are drawn without the landmarks too, and at the layout's scale alone. Their
    // foot is the flag's place.
    cairo_save(cr);
    cairo_translate(cr, flags[i].x, flags[i].y);
    cairo_scale(cr, scale, scale);
    mass(
        cr,
        [](cairo_t* c) {
          cairo_move_to(c, -5, 0);
          cairo_curve_to(c, -5.5, -6, -3.5, -9, 0, -9);
          cairo_curve_to(c, 3.5, -9, 5.5, -6, 5, 0);
          cairo_close_path(c);
        },
        rgb(0x8A8A8E), 0.8);
    kit::padlock(cr, 0, -4.2, 2.4, rgb(0x4A4A50), rgb(0x2A2A30), rgb(0x18181C));
    cairo_restore(cr);
  }
}

// The back of the campaign map: "layout=<name>" of the table, "dusk" for
// the darker second back. The landscape of a layout is painted once and
// kept for the other back of the same layout and size.
void paintCampaignMap(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  };
  // Lives until the program ends and owns its surfaces. Nothing guards it, so this painter must
  // not run on two threads at once.
  static std::map<std::string, std::unique_ptr<cairo_surface_t, SurfaceDeleter>> landscapes;
  // The dusk is left out of the key because it is laid over the finished landscape below, so both
  // backs share one entry. The size is written with six decimals, as in "iPad
  // 1024.000000x768.000000".
  const std::string key =
      std::string(job.recipe.text("layout", "iPad")) + " " + std::to_string(w) + "x" + std::to_string(h);
  auto& landscape = landscapes[key];
  if (!landscape) {
    // Painted with ART_SCALE pixels to a design unit. The painter is scaled by the same factor, so
    // paintPlan works in design units here as well.
    landscape.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w * ART_SCALE),
                                               static_cast<int>(h * ART_SCALE)));
    cairo_t* painter = cairo_create(landscape.get());
    cairo_scale(painter, ART_SCALE, ART_SCALE);
    paintPlan(painter, *makePlan(std::string(job.recipe.text("layout", "iPad")), w, h), true);
    cairo_destroy(painter);
  }
  cairo_save(cr);
  // Undoes that scale: one pixel of the kept surface covers 1 / ART_SCALE of a design unit, and
  // the picture fills w by h again.
  cairo_scale(cr, 1.0 / ART_SCALE, 1.0 / ART_SCALE);
  cairo_set_source_surface(cr, landscape.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  if (job.recipe.flag("dusk")) {
    cairo_rectangle(cr, 0, 0, w, h);
    kit::setColour(cr, rgb(0x101838, 0.45));
    cairo_fill(cr);
  }
}

// The level's number, from the digits of the picture's id ("LevelIcon_12level").
std::string levelNumberOf(const std::string& id) {
  // Takes the first run of digits and ignores later ones. An id without digits gives an empty
  // text, and paintFlag then writes nothing.
  std::string digits;
  for (const char c : id) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (!digits.empty())
      break;
  }
  return digits;
}

// A level's flag on its pole, the foot of the pole at the anchor in a stone
// socket (which covers the waystone of a level not yet open): "number" writes
// the level's number on the banner; "over" lights it; "rise" raises the
// banner up the pole over the frames.
void paintFlag(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour cloth = rgb(job.entry.colour);
  const kit::Palette& gold = kit::palette("gold");
  // The banner is up after 0.8 of the frames' progress and rests there for the remainder. Without
  // "rise" it is up from the start.
  const double rise = job.recipe.flag("rise") ? std::min(1.0, job.progress() * 1.25) : 1;
  const bool over = job.recipe.flag("over");
  const double poleX = w * 0.5 - 3, foot = h - 4;
  if (over) {
    kit::radialGradient(cr, poleX + 10, h * 0.4, 0, w * 0.6,
                        {{0, rgb(0xFFE8A0, 0.5)}, {1, rgb(0xFFE8A0, 0)}});
    cairo_paint(cr);
  }
  // The pole's shadow, the socket and the pole.
  kit::contactShadow(cr, poleX + 1, foot, 7, 4);
  mass(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, poleX - 6.5, foot + 1.5);
        cairo_curve_to(c, poleX - 7, foot - 5, poleX - 4, foot - 7, poleX, foot - 7);
        cairo_curve_to(c, poleX + 4, foot - 7, poleX + 7, foot - 5, poleX + 6.5, foot + 1.5);
        cairo_close_path(c);
      },
      rgb(0x7A7470), 1);
  // The pole ends 4 units above the foot, 3 below the socket's upper edge, and is painted after
  // the socket, so it seems to stand in it.
  cairo_rectangle(cr, poleX - 1.2, 4, 2.4, foot - 8);
  kit::linearGradient(cr, poleX - 1.2, 0, poleX + 1.2, 0, {{0, rgb(0xA07A4A)}, {1, rgb(0x4A2E18)}});
  cairo_fill_preserve(cr);
  kit::setColour(cr, rgb(0x1A0E06));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_arc(cr, poleX, 4, 2.4, 0, 2 * M_PI);
  kit::fillAndOutline(cr, gold.base, gold.outline, 0.9);
  // The banner, waving, swallow-tailed, the level's number on it.
  const double bh = 21, bw = w - poleX - 2, top = 6 + (1 - rise) * (foot - 34);
  const auto banner = [&](cairo_t* c) {
    cairo_move_to(c, poleX + 1.2, top);
    cairo_curve_to(c, poleX + bw * 0.4, top - 2.5, poleX + bw * 0.6, top + 2.5, poleX + bw, top);
    cairo_line_to(c, poleX + bw * 0.8, top + bh * 0.5);
    cairo_line_to(c, poleX + bw, top + bh);
    cairo_curve_to(c, poleX + bw * 0.6, top + bh + 2.5, poleX + bw * 0.4, top + bh - 2.5, poleX + 1.2,
                   top + bh);
    cairo_close_path(c);
  };
  cairo_save(cr);
  kit::softShadow(cr, banner, 1.5, 1.5, 1.5, 0.4);
  cairo_restore(cr);
  banner(cr);
  const Colour face = over ? kit::lighter(cloth, 0.2) : cloth;
  kit::linearGradient(cr, poleX, top, poleX + bw, top + bh,
                      {{0, kit::lighter(face, 0.3)}, {0.5, face}, {1, kit::darker(face, 0.35)}});
  cairo_fill(cr);
  // The fill has used up the path, so it is traced anew. The wide gold line goes down first and
  // the thin dark one along its middle.
  banner(cr);
  kit::setColour(cr, gold.base);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke_preserve(cr);
  kit::setColour(cr, gold.outline);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  // A rising banner shows its number once it is up: the frames on the way
  // are the same for every level, and the atlas keeps them once.
  const std::string number =
      job.recipe.flag("number") && rise >= 1 ? levelNumberOf(job.entry.id) : std::string();
  if (!number.empty()) {
    // Numbers of two or more digits take 12.5 in place of 14 and stand half a unit higher, to fit
    // the banner. The text is centred at 0.47 of the cloth's width, since the swallow tail takes
    // away from its right end.
    const kit::TextLook look{"serif-bold", number.size() > 1 ? 12.5 : 14, rgb(0xFFF2D0), rgb(0x1A0A06),
                             2.2,          number.size() > 1 ? -0.6 : 0};
    kit::drawText(cr, number, poleX + bw * 0.47, top + bh * 0.5 + (number.size() > 1 ? 4.5 : 5), look,
                  kit::Align::Centre);
  }
}

// A flag's stars, on a dark plaque at the flag's foot: frame 1 to 4 shows
// 0 to 3 stars won, the rest empty.
void paintStars(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour fill = rgb(job.entry.colour);
  // Frame 0 counts like frame 1, no star won. Frames after the fourth show three, as the loop
  // below draws no more.
  const int won = std::max(0, job.frame - 1);
  mass(
      cr, [&](cairo_t* c) { kit::roundedRect(c, w * 0.12, 1.5, w * 0.76, h - 3, (h - 3) / 2); },
      rgb(0x2A2024, 0.92), 0.9);
  for (int i = 0; i < 3; ++i) {
    // The middle star stands 0.8 higher than the two beside it, so the row makes a slight arch.
    const double cx = w / 2 + (i - 1) * (w / 4.2), cy = h / 2 + (i == 1 ? -0.4 : 0.4);
    kit::starPath(cr, cx, cy, h * 0.42);
    if (i < won) {
      kit::radialGradient(cr, cx - 1.5, cy - 1.5, 0, h * 0.5,
                          {{0, kit::lighter(fill, 0.55)}, {0.6, fill}, {1, kit::darker(fill, 0.25)}});
      cairo_fill_preserve(cr);
      kit::setColour(cr, kit::darker(fill, 0.7));
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    } else {
      kit::fillAndOutline(cr, rgb(0x4A4450), rgb(0x0A0A0C), 0.8);
    }
  }
}

// The mark of a level open and not yet won: a pool of light on the ground
// in front of the flag's foot and a ring round it, pulsing. The picture
// stands 15 units below the flag's foot (the layout's offset) and its middle
// lies on the ground 1 unit below the foot.
void paintNewMark(cairo_t* cr, const PaintJob& job) {
  // Starts at 0.5, swings between 0 and 1 and is back at 0.5 after a full turn, so the frames can
  // repeat without a jump.
  const double pulse = 0.5 + 0.5 * std::sin(job.progress() * 2 * M_PI);
  const Colour c = rgb(job.entry.colour);
  cairo_save(cr);
  cairo_translate(cr, job.width / 2, job.height / 2);
  // Flattens the circle so that it lies on the ground: a radius of 21 becomes about 8.8 in height.
  // The radius is in design units and does not follow the picture's size, which must be at least
  // 46 wide for the full pulse of 23.
  cairo_scale(cr, 1, 0.42);
  const double r = 21 + 2 * pulse;
  kit::radialGradient(cr, 0, 0, 0, r,
                      {{0, rgb(0xFFF8D8)},
                       {0.22, kit::lighter(c, 0.4)},
                       {0.36, kit::withAlpha(c, 0.35)},
                       {0.55, kit::withAlpha(c, 0.95)},
                       {0.72, rgb(0xFFFFF0, 1)},
                       {0.86, kit::withAlpha(c, 0.85)},
                       {1, kit::withAlpha(c, 0)}});
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

double CampaignMapPlan::heightAt(double x, double y) const {
  // bilinear needs two points each way, so an empty plan answers 0. Places off the map give the
  // height at its edge.
  return cols < 2 || rows < 2 ? 0 : bilinear(heights, cols, rows, x, y);
}

CampaignMapPlan planCampaignMap(const std::string& layout, double width, double height) {
  // Uses the same makePlan as the painter, so the summary agrees with the picture. The plan is
  // freed on return; everything is therefore copied, the words as strings and not as pointers into
  // the table.
  const auto plan = makePlan(layout, width, height);
  CampaignMapPlan summary;
  for (std::size_t i = 0; i < plan->flags.size(); ++i) {
    summary.flags.push_back({plan->flags[i].x, plan->flags[i].y});
    summary.landmarks.push_back({plan->landmarks[i].x, plan->landmarks[i].y});
    summary.landmarkWords.push_back(plan->places[i]->word);
  }
  // The same factor that paintPlan scales the landmarks by; a part's dx and dy times this, added
  // to the landmark's foot, give its place on the back.
  summary.landmarkScale = plan->land.scale * LANDMARK_SCALE;
  summary.cols = plan->height.cols;
  summary.rows = plan->height.rows;
  summary.heights = plan->height.values;
  return summary;
}

void paintCampaignLandscape(cairo_t* cr, const std::string& layout, double width, double height,
                            bool withLandmarks) {
  // Plans anew at each call and keeps nothing, unlike paintCampaignMap. The plan lives until
  // paintPlan has returned.
  paintPlan(cr, *makePlan(layout, width, height), withLandmarks);
}

void addCampaignMapPainters(PainterTable& table) {
  table.emplace("campaignmap", paintCampaignMap);
  table.emplace("flag", paintFlag);
  table.emplace("stars", paintStars);
  table.emplace("newmark", paintNewMark);
}

}  // namespace tools::atlasgen
