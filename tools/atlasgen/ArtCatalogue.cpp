/*
 * Reads the catalogue's text row by row into atlases, compositions and the icon, and holds the
 * pattern and colour helpers it leans on. Rows act from top to bottom, so an atlas must be
 * declared before a row names it. Art rows add their entries at once, while rule rows are only
 * collected; after the last line each identifier table they name is matched against them. A look
 * is read from six fields in fixed places, followed by an optional recipe. The first error throws,
 * so a caller gets a whole catalogue or none.
 */
#include "atlasgen/ArtCatalogue.h"

#include "atlasgen/Painters.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace tools::atlasgen {

namespace {

// Indexed by the numeric value of ArtCategory, so the order must follow the enum, and a new
// category needs its colour at the same place.
constexpr std::uint32_t CATEGORY_COLOURS[] = {
    0xC8503C,  // unit: the heroes, red
    0x4A7CC8,  // tower: the player's, blue
    0xA8844C,  // building: wood and stone
    0xE0B830,  // item: gold
    0xB860E0,  // effect: magic
    0x6C7C90,  // interface: slate
    0xC0A060,  // frame: brass
};

struct RaceColour {
  std::string_view race;
  std::uint32_t colour;
};
// Both readColour and raceColour look here, so a race named in a catalogue row and one asked for
// by a painter get the same colour.
constexpr RaceColour RACE_COLOURS[] = {
    {"orcs", 0xB07A2C},    // ochre
    {"undead", 0x3AA878},  // cold green
    {"demons", 0xB0202C},  // crimson
};

// A rule row waits here until the whole text is read. It keeps its own line number because the
// parser's counter has moved on by the time the rule is applied.
struct Rule {
  int line = 0;
  std::string table;
  std::vector<std::string> atlases;
  std::string pattern;
  // Complete but for the id, which placeTables fills in for each value.
  ArtEntry prototype;
  // A brace pattern such as "{,_1}". Left empty it expands to one empty suffix, so the bare value
  // is still placed once.
  std::string suffixes;
  bool used = false;
};

// Good for one run only, as run() moves the result out. It keeps a view of the text and a
// reference to the tables, so both must outlive it.
class Parser {
 public:
  Parser(std::string_view text, const IdTables& tables) : m_text(text), m_tables(tables) {}

  ArtCatalogue run() {
    std::istringstream lines{std::string(m_text)};
    std::string line;
    while (std::getline(lines, line)) {
      // Blank and comment lines count too, so that the number in an error is the one an editor
      // shows.
      ++m_line;
      std::vector<std::string> tokens = tokenize(line);
      if (tokens.empty()) continue;
      const std::string& verb = tokens[0];
      if (verb == "atlas") {
        readAtlas(tokens);
      } else if (verb == "art") {
        readArt(tokens);
      } else if (verb == "rule") {
        readRule(tokens);
      } else if (verb == "comp") {
        readComposition(tokens);
      } else if (verb == "icon") {
        readIcon(tokens);
      } else {
        fail("unknown row \"" + verb + "\"");
      }
    }
    // Rules wait for the end so that they see all the art rows: an id given both by an art row and
    // by a rule is caught whichever stands first.
    placeTables();
    // A member is not moved by a plain return; without the move all the entries would be copied.
    return std::move(m_catalogue);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw CatalogueError("line " + std::to_string(m_line) + ": " + message);
  }

  // Splits at any run of white space, so no field can hold a blank and no token is empty. Later
  // code relies on the latter when it looks at a token's first character.
  static std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
      if (tokens.empty() && token[0] == '#') break;  // a comment line; '#' later is a colour
      tokens.push_back(token);
    }
    return tokens;
  }

  // The number must fill the whole text: "12px", "" and values too large for an int fail. A minus
  // sign is accepted, so callers check the range themselves.
  int parseInt(const std::string& text, const char* what) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
      fail(std::string("bad ") + what + " \"" + text + "\"");
    return value;
  }

  std::vector<std::string> atlasList(const std::string& text) const {
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
      // An empty name, as between the commas of "a,,b", fails here as unknown. A comma at the very
      // end adds no name and passes.
      if (!m_catalogue.findAtlas(name)) fail("unknown atlas \"" + name + "\"");
      names.push_back(name);
    }
    if (names.empty()) fail("no atlas named");
    return names;
  }

  // kind frames WxH anchor category colour, starting at tokens[first].
  ArtEntry readLook(const std::vector<std::string>& tokens, std::size_t first) const {
    // Six tokens are read without a bounds check, so the callers test the row's length first: 9
    // tokens for first = 3, 10 for first = 4.
    ArtEntry entry;
    const std::string& kind = tokens[first];
    if (kind == "pic") {
      entry.kind = ArtKind::Picture;
    } else if (kind == "anim") {
      entry.kind = ArtKind::Frames;
    } else if (kind == "parts") {
      entry.kind = ArtKind::Parts;
    } else if (kind == "shared") {
      entry.kind = ArtKind::Shared;
    } else {
      fail("unknown kind \"" + kind + "\"");
    }
    entry.frames = parseInt(tokens[first + 1], "frame count");
    // A still picture must say 1; the other kinds take any count from 1 up.
    if (entry.frames < 1 || (entry.kind == ArtKind::Picture && entry.frames != 1)) {
      fail("bad frame count \"" + tokens[first + 1] + "\"");
    }

    const std::string& size = tokens[first + 2];
    // For "64x32" the x is at 2, giving "64" and "32". A missing side leaves an empty text, which
    // parseInt refuses.
    const auto x = size.find('x');
    if (x == std::string::npos) fail("bad size \"" + size + "\"");
    entry.width = parseInt(size.substr(0, x), "size");
    entry.height = parseInt(size.substr(x + 1), "size");
    // Drawn at twice the design size, a picture must fit a 4096 x 4096 sheet.
    if (entry.width < 1 || entry.height < 1 || entry.width > 2048 || entry.height > 2048) {
      fail("bad size \"" + size + "\"");
    }

    const std::string& anchor = tokens[first + 3];
    // Taken as doubles so that halves survive: a 65 x 40 picture anchored at "center" gets 32.5,
    // 20. With y counted downwards from the top, "bottom" is y = h.
    const double w = entry.width, h = entry.height;
    if (anchor == "center") {
      entry.anchorX = w / 2, entry.anchorY = h / 2;
    } else if (anchor == "bottom") {
      entry.anchorX = w / 2, entry.anchorY = h;
    } else if (anchor == "topleft") {
      entry.anchorX = 0, entry.anchorY = 0;
    } else if (anchor == "bottomleft") {
      entry.anchorX = 0, entry.anchorY = h;
    } else {
      // Anything else is read as "x,y" in whole design units. Points outside the picture, negative
      // ones included, are accepted.
      const auto comma = anchor.find(',');
      if (comma == std::string::npos) fail("bad anchor \"" + anchor + "\"");
      entry.anchorX = parseInt(anchor.substr(0, comma), "anchor");
      entry.anchorY = parseInt(anchor.substr(comma + 1), "anchor");
    }

    static const std::pair<const char*, ArtCategory> CATEGORIES[] = {
        {"unit", ArtCategory::Unit},  {"tower", ArtCategory::Tower},   {"building", ArtCategory::Building},
        {"item", ArtCategory::Item},  {"effect", ArtCategory::Effect}, {"interface", ArtCategory::Interface},
        {"frame", ArtCategory::Frame}};
    const std::string& category = tokens[first + 4];
    bool known = false;
    for (const auto& [word, value] : CATEGORIES) {
      if (category == word) entry.category = value, known = true;
    }
    if (!known) fail("unknown category \"" + category + "\"");

    // Comes after the category, since "-" takes its colour from there.
    entry.colour = readColour(tokens[first + 5], entry.category);
    return entry;
  }

  // "#rrggbb", "-" for the category's colour, or a race's name for its colour.
  std::uint32_t readColour(const std::string& colour, ArtCategory category) const {
    if (colour == "-") return CATEGORY_COLOURS[static_cast<int>(category)];
    for (const auto& race : RACE_COLOURS)
      if (colour == race.race) return race.colour;
    unsigned value = 0;
    // Skips the place of the '#' before checking that it is there. This stays within the text
    // because a token has at least one character; the check below then refuses a wrong first
    // character, a length other than 7 or a digit that is not hexadecimal.
    const char* begin = colour.data() + 1;
    const char* end = colour.data() + colour.size();
    const auto [stop, error] = std::from_chars(begin, end, value, 16);
    if (colour.size() != 7 || colour[0] != '#' || error != std::errc() || stop != end) {
      fail("bad colour \"" + colour + "\"");
    }
    return value;
  }

  void readAtlas(const std::vector<std::string>& tokens) {
    if (tokens.size() != 3 || (tokens[2] != "gui" && tokens[2] != "obj"))
      fail("expected: atlas <name> gui|obj");
    if (m_catalogue.findAtlas(tokens[1])) fail("atlas \"" + tokens[1] + "\" declared twice");
    // Starts empty; the art rows and rules fill it. The order of these rows is the order in which
    // the atlases are later built.
    m_catalogue.atlases.push_back({tokens[1], tokens[2] == "gui", {}});
  }

  // The recipe: the rest of the row from tokens[first], blanks kept as one.
  Recipe readRecipe(const std::vector<std::string>& tokens, std::size_t first) const {
    // When the row ends before `first` the text stays empty, and the empty recipe stands for the
    // placeholder.
    std::string text;
    for (std::size_t i = first; i < tokens.size(); ++i) text += (text.empty() ? "" : " ") + tokens[i];
    if (text.empty()) return {};
    Recipe recipe;
    try {
      recipe = parseRecipe(text);
    } catch (const std::invalid_argument& error) {
      fail(error.what());
    }
    // Checked while reading, so that a mistyped painter is reported with its line and not later,
    // when a picture is drawn. A picture painter or a scene painter will do.
    if (findPainter(recipe.painter) == nullptr && findScenePainter(recipe.painter) == nullptr) {
      fail("unknown painter \"" + recipe.painter + "\"");
    }
    return recipe;
  }

  void readArt(const std::vector<std::string>& tokens) {
    if (tokens.size() < 9)
      fail("expected: art <atlases> <id> <kind> <frames> <WxH> <anchor> <category> <colour> [recipe]");
    const auto atlases = atlasList(tokens[1]);
    ArtEntry look = readLook(tokens, 3);
    look.recipe = readRecipe(tokens, 9);
    // All names of the pattern share one look, and each goes into each atlas listed: "a{,_1}" in
    // two atlases makes four entries.
    for (const std::string& id : family(tokens[2])) {
      ArtEntry entry = look;
      entry.id = id;
      for (const auto& atlas : atlases) add(atlas, entry);
    }
  }

  void readRule(const std::vector<std::string>& tokens) {
    if (tokens.size() < 10) {
      fail(
          "expected: rule <table> <atlases> <pattern> <kind> <frames> <WxH> <anchor> <category> <colour> "
          "[suffixes] [recipe]");
    }
    // placeTables looks the table up without testing the result, so an unknown name must stop
    // here.
    if (!m_tables.contains(tokens[1])) fail("unknown identifier table \"" + tokens[1] + "\"");
    Rule rule;
    rule.line = m_line;
    rule.table = tokens[1];
    rule.atlases = atlasList(tokens[2]);
    rule.pattern = tokens[3];
    rule.prototype = readLook(tokens, 4);
    // The suffixes are optional and known only by their opening brace, so a recipe cannot begin
    // with one. With suffixes the recipe starts at token 11, without them at 10.
    const bool suffixes = tokens.size() > 10 && tokens[10].front() == '{';
    rule.suffixes = suffixes ? tokens[10] : "";
    rule.prototype.recipe = readRecipe(tokens, suffixes ? 11 : 10);
    m_rules.push_back(std::move(rule));
  }

  void readComposition(const std::vector<std::string>& tokens) {
    if (tokens.size() < 3) fail("expected: comp <id> <member> [member ...]");
    m_catalogue.compositions.push_back({tokens[1], {tokens.begin() + 2, tokens.end()}});
  }

  void readIcon(const std::vector<std::string>& tokens) {
    if (tokens.size() < 4) fail("expected: icon <sizes> <colour> <recipe>");
    // Sizes that are not empty tell that an icon row was already read. This holds because a row
    // without sizes fails below.
    if (!m_catalogue.icon.sizes.empty()) fail("a second icon row");
    IconSpec icon;
    std::istringstream sizes(tokens[1]);
    std::string size;
    while (std::getline(sizes, size, ',')) {
      const int pixels = parseInt(size, "icon size");
      if (pixels < 16 || pixels > 512) fail("bad icon size \"" + size + "\"");
      if (std::find(icon.sizes.begin(), icon.sizes.end(), pixels) != icon.sizes.end())
        fail("icon size " + size + " twice");
      icon.sizes.push_back(pixels);
    }
    if (icon.sizes.empty()) fail("no icon size");
    icon.look.id = "icon";
    icon.look.colour = readColour(tokens[2], ArtCategory::Interface);
    icon.look.recipe = readRecipe(tokens, 3);
    // readRecipe also lets scene painters through, but the icon is drawn as a single picture.
    if (findPainter(icon.look.recipe.painter) == nullptr) fail("the icon needs a picture painter");
    m_catalogue.icon = std::move(icon);
  }

  // The names of a family, or the failure that names the line.
  std::vector<std::string> family(const std::string& pattern) const {
    try {
      return expandBraces(pattern);
    } catch (const CatalogueError& error) {
      // expandBraces knows no line, so its error is thrown again with the line in front.
      fail(error.what());
    }
  }

  // Ids are unique within an atlas, though the same id may lie in several. An atlas name that
  // matches nothing would be passed over silently, so callers pass names that atlasList has
  // checked.
  void add(const std::string& atlasName, const ArtEntry& entry) {
    for (auto& atlas : m_catalogue.atlases) {
      if (atlas.name != atlasName) continue;
      for (const auto& other : atlas.entries) {
        if (other.id == entry.id) fail("\"" + entry.id + "\" is twice in atlas \"" + atlasName + "\"");
      }
      atlas.entries.push_back(entry);
    }
  }

  // Every value of a table that some rule names is placed by the first rule
  // of that table whose pattern matches it; a value no rule matches is an
  // error, so a new identifier cannot silently go without art.
  void placeTables() {
    // The tables in the order the rules first name them, each once. A table that no rule names is
    // not checked at all.
    std::vector<std::string> tables;
    for (const auto& rule : m_rules) {
      if (std::find(tables.begin(), tables.end(), rule.table) == tables.end()) tables.push_back(rule.table);
    }
    for (const auto& table : tables) {
      std::set<std::string> seen;
      for (const auto& value : m_tables.find(table)->second) {
        // Tables may repeat a value; placing it again would make add() report a duplicate.
        if (!seen.insert(value).second) continue;
        Rule* match = nullptr;
        // The first match wins, so a narrow pattern must stand above a wide one: below "*" a rule
        // for "UNIT_*" would get nothing.
        for (auto& rule : m_rules) {
          if (rule.table == table && globMatch(rule.pattern, value)) {
            match = &rule;
            break;
          }
        }
        // Thrown without a line number, as no single row is at fault.
        if (!match) throw CatalogueError("no rule places \"" + value + "\" of " + table);
        match->used = true;
        // The counter still stands at the end of the text; set back, it makes the errors of
        // family() and add() name the rule's row.
        m_line = match->line;
        // With the suffixes "{,_1}" the value "X" becomes the entries "X" and "X_1".
        for (const auto& suffix : family(match->suffixes)) {
          ArtEntry entry = match->prototype;
          entry.id = value + suffix;
          for (const auto& atlas : match->atlases) add(atlas, entry);
        }
      }
    }
    // Catches mistyped patterns, and also rules whose values were all taken by rules above them.
    for (const auto& rule : m_rules) {
      if (!rule.used) {
        throw CatalogueError("line " + std::to_string(rule.line) + ": rule \"" + rule.pattern +
                             "\" places nothing");
      }
    }
  }

  std::string_view m_text;
  const IdTables& m_tables;
  int m_line = 0;
  ArtCatalogue m_catalogue;
  // In row order, which is also their order of precedence.
  std::vector<Rule> m_rules;
};

}  // namespace

// The pointer leads into the `atlases` vector, so adding an atlas can make it invalid. An unknown
// name gives null.
const AtlasSpec* ArtCatalogue::findAtlas(std::string_view name) const {
  for (const auto& atlas : atlases) {
    if (atlas.name == name) return &atlas;
  }
  return nullptr;
}

ArtCatalogue parseArtCatalogue(std::string_view text, const IdTables& tables) {
  return Parser(text, tables).run();
}

// Expands the first group and leaves the rest of the pattern to a recursive call, so the leftmost
// group changes slowest: "a{1,2}{x,y}" gives a1x, a1y, a2x, a2y. Groups do not nest, as the first
// '}' closes. A brace that is never closed is kept as plain text.
std::vector<std::string> expandBraces(std::string_view pattern) {
  const auto open = pattern.find('{');
  if (open == std::string_view::npos) return {std::string(pattern)};
  const auto close = pattern.find('}', open);
  if (close == std::string_view::npos) return {std::string(pattern)};

  // More names than any atlas could hold can only come from a mistyped range.
  constexpr std::size_t MOST_NAMES = 4096;
  const std::string_view head = pattern.substr(0, open);
  const std::string_view body = pattern.substr(open + 1, close - open - 1);
  // When nothing follows the group this is one empty name, so the product below still yields each
  // choice once.
  const std::vector<std::string> tails = expandBraces(pattern.substr(close + 1));

  std::vector<std::string> choices;
  const auto dots = body.find("..");
  int first = 0, last = 0;
  // It is a range only if the numbers reach right up to the dots and to the end of the body;
  // "{a..c}" is the single choice "a..c".
  const bool range = dots != std::string_view::npos &&
                     std::from_chars(body.data(), body.data() + dots, first).ptr == body.data() + dots &&
                     std::from_chars(body.data() + dots + 2, body.data() + body.size(), last).ptr ==
                         body.data() + body.size();
  if (range) {
    // Tested before the loop fills memory, and in 64 bits because the difference of two ints may
    // not fit an int. {1..4096} differs by 4095 and passes; {0..4096} is refused.
    if (static_cast<std::int64_t>(last) - first >= static_cast<std::int64_t>(MOST_NAMES))
      throw CatalogueError("\"" + std::string(pattern) + "\" names more than " + std::to_string(MOST_NAMES) +
                           " pictures");
    // Both ends are included. Leading zeros are lost, so {01..03} gives 1, 2, 3, and a falling
    // range gives no names.
    for (int i = first; i <= last; ++i) choices.push_back(std::to_string(i));
  } else {
    std::size_t start = 0;
    while (true) {
      const auto comma = body.find(',', start);
      // Empty choices are kept: ",_1" gives "" and "_1", which is how a family includes its bare
      // name.
      choices.emplace_back(body.substr(start, comma == std::string_view::npos ? body.npos : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }

  // Each group may be small while their product is not. The recursive call has already held
  // `tails` to the same limit.
  if (choices.size() * tails.size() > MOST_NAMES)
    throw CatalogueError("\"" + std::string(pattern) + "\" names more than " + std::to_string(MOST_NAMES) +
                         " pictures");
  std::vector<std::string> result;
  for (const auto& choice : choices) {
    for (const auto& tail : tails) result.push_back(std::string(head) + choice + tail);
  }
  return result;
}

std::uint32_t raceColour(std::string_view race) {
  for (const auto& entry : RACE_COLOURS)
    if (entry.race == race) return entry.colour;
  throw CatalogueError("no race \"" + std::string(race) + "\"");
}

std::uint32_t raceColour(int frame) {
  // Any frame but 2 and 3, so also frame 0, counts as orcs.
  return raceColour(frame == 2 ? "undead" : frame == 3 ? "demons" : "orcs");
}

// Matches greedily and remembers only the latest '*': starP is its place, starT the end of the run
// it covers. On a mismatch that run grows by one character and matching resumes after the star.
// For "a*b" on "aXbYb" the star first takes "X", then, as text is left over after the first b,
// grows to "XbY" and the last b matches. Earlier stars need no second try, since a later star can
// absorb whatever they would have taken.
bool globMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star starts out covering nothing, so `t` stays where it is.
      starP = p++, starT = t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1, t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // With trailing stars skipped, whatever is left of the pattern wanted more text: "a?" fails on
  // "a", while "a*" matches.
  return p == pattern.size();
}

}  // namespace tools::atlasgen
