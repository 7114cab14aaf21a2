// The interface kit: window backs of dark wood and iron (parchment where
// paragraphs are read), buttons with four faces, tabs, bars, knobs, rims,
// dividers, the results headers, the mouse cursors and the meteor's fiery
// edge. One technique per kind of thing; the catalogue's recipes say which
// material, shape and glyph each picture takes.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/IconKit.h"
#include "atlasgen/InterfaceKit.h"
#include "atlasgen/Painters.h"
#include "atlasgen/Recipe.h"

namespace tools::atlasgen {

using namespace kit;

namespace {

double num(const PaintJob& job, std::string_view key, double fallback) {
  return job.recipe.number(key, fallback);
}

// "x:y:w:h[:more]" -> numbers; the words after the numbers stay in `rest`.
std::vector<double> numbers(std::string_view text, std::vector<std::string>* rest = nullptr) {
  std::vector<double> values;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto colon = text.find(':', start);
    const std::string item(text.substr(start, colon == std::string_view::npos ? text.npos : colon - start));
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    if (!item.empty() && end == item.c_str() + item.size()) {
      values.push_back(value);
    } else if (rest != nullptr) {
      rest->push_back(item);
    }
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return values;
}

// The colours of the three races' frames (orcs, undead, demons), the order
// in which the windows pick a frame by race.
Colour raceColour(int frame) { return rgb(atlasgen::raceColour(frame)); }

void paintPanelBody(cairo_t* cr, const PaintJob& job);

// The spell painter's picture of `what` in the square of side `size`
// centred on (cx, cy).
void drawPictogram(cairo_t* cr, const std::string& what, double cx, double cy, double size) {
  const Painter* spell = findPainter("spell");
  if (spell == nullptr) throw std::runtime_error("no painter \"spell\"");
  constexpr int SIDE = 32;
  ArtEntry entry;
  entry.id = "pictogram_" + what;
  entry.recipe = parseRecipe("spell:" + what);
  entry.kind = ArtKind::Picture;
  entry.frames = 1;
  entry.width = entry.height = SIDE;
  entry.category = ArtCategory::Item;
  const PaintJob job{entry, entry.recipe, 0, SIDE, SIDE};
  cairo_save(cr);
  cairo_translate(cr, cx - size / 2, cy - size / 2);
  cairo_scale(cr, size / SIDE, size / SIDE);
  (*spell)(cr, job);
  cairo_restore(cr);
}

// "fade": an animated panel comes in over the first fifth of its frames and
// goes out over the last fifth.
void paintPanel(cairo_t* cr, const PaintJob& job) {
  if (!job.recipe.flag("fade") || job.frame <= 0) {
    paintPanelBody(cr, job);
    return;
  }
  const double p = job.progress();
  cairo_push_group(cr);
  paintPanelBody(cr, job);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, std::min(std::clamp(p / 0.2, 0.15, 1.0), std::clamp((1 - p) / 0.2, 0.15, 1.0)));
}

// A gilt pointer out of one side of a panel, its base under the panel's
// frame and its tip on the picture's edge.
struct Spot {
  double x, y;
};
void drawPointer(cairo_t* cr, Spot tip, Spot base0, Spot base1) {
  auto path = [&](cairo_t* c) {
    cairo_move_to(c, base0.x, base0.y);
    cairo_line_to(c, tip.x, tip.y);
    cairo_line_to(c, base1.x, base1.y);
    cairo_close_path(c);
  };
  softShadow(cr, path, 2, 2.5, 2.5, 0.5);
  const Palette& gold = palette("gold");
  path(cr);
  linearGradient(cr, std::min(base0.x, tip.x), std::min(base0.y, tip.y), std::max(base1.x, tip.x),
                 std::max(base1.y, tip.y), {{0, gold.glow}, {0.45, gold.base}, {1, darker(gold.base, 0.35)}});
  cairo_fill_preserve(cr);
  rimLight(cr, 1.5, 0.35, 0.35);
  setColour(cr, gold.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

void paintPanelBody(cairo_t* cr, const PaintJob& job) {
  double w = job.width, h = job.height;
  // A pointer at what the panel is about: "arrow=left|right|up|down[:along[:length]]",
  // `along` the share of the side where it stands (0.5 its middle), `length`
  // how far it reaches out; the panel takes the rest of the picture, and its
  // wells, holes and labels count from the panel's corner.
  std::vector<std::string> side;
  const auto pointer = numbers(job.recipe.text("arrow"), &side);
  const std::string arrow = side.empty() ? "" : side.front();
  const double along = pointer.empty() ? 0.5 : pointer[0];
  const double reach = pointer.size() < 2 ? 26 : pointer[1];
  double ox = 0, oy = 0;
  if (arrow == "left" || arrow == "right") {
    w -= reach;
    if (arrow == "left") ox = reach;
  } else if (arrow == "up" || arrow == "down") {
    h -= reach;
    if (arrow == "up") oy = reach;
  }
  if (!arrow.empty()) {
    const double inset = 6;
    if (arrow == "left" || arrow == "right") {
      const double y = oy + h * along, half = std::min(reach * 0.8, h * 0.32);
      const double baseX = arrow == "left" ? ox + inset : ox + w - inset;
      const double tipX = arrow == "left" ? 1.5 : job.width - 1.5;
      drawPointer(cr, {tipX, y}, {baseX, y - half}, {baseX, y + half});
    } else if (arrow == "up" || arrow == "down") {
      const double x = ox + w * along, half = std::min(reach * 0.8, w * 0.32);
      const double baseY = arrow == "up" ? oy + inset : oy + h - inset;
      const double tipY = arrow == "up" ? 1.5 : job.height - 1.5;
      drawPointer(cr, {x, tipY}, {x - half, baseY}, {x + half, baseY});
    }
  }
  cairo_translate(cr, ox, oy);
  PanelLook look;
  look.fill = job.recipe.arg(0, "wood");
  look.frame = job.recipe.text("frame", "iron");
  look.border = num(job, "border", std::clamp(std::min(w, h) * 0.05, 3.0, 12.0));
  look.radius = num(job, "radius", std::clamp(std::min(w, h) * 0.06, 2.0, 14.0));
  look.margin = num(job, "margin", 0);
  look.corners = !job.recipe.flag("plain");
  look.shadowAllRound = !job.recipe.flag("lowerbare");
  look.tint = job.recipe.text("tint").empty() ? Colour{0, 0, 0, 0} : rgb(job.recipe.colour("tint", 0));
  look.seed = seedOf(job.entry.id);
  // "wash=A": the entry's colour laid over the fill at opacity A, so that
  // panels of one material tell their kinds apart ("wash=race": the race of the frame).
  if (const std::string_view wash = job.recipe.text("wash"); !wash.empty()) {
    look.tint = wash == "race" ? withAlpha(raceColour(job.frame), 0.4)
                               : withAlpha(rgb(job.entry.colour), num(job, "wash", 0.3));
  }
  drawPanel(cr, 0, 0, w, h, look);
  // A symbol on the panel: "glyph=NAME:x:y:size" (x, y its centre).
  if (const std::string_view glyph = job.recipe.text("glyph"); !glyph.empty()) {
    std::vector<std::string> words;
    const auto at = numbers(glyph, &words);
    if (!words.empty()) {
      const double gx = at.size() > 0 ? at[0] : w / 2, gy = at.size() > 1 ? at[1] : h / 2;
      const double size = at.size() > 2 ? at[2] : std::min(w, h) * 0.5;
      drawGlyph(cr, words[0], gx, gy, size, rgb(0xE8D8B0), rgb(0x120A04));
    }
  }
  // Inner wells: "well=x:y:w:h:material", several with well2, well3...
  for (const auto& [key, value] : job.recipe.named) {
    if (key.rfind("well", 0) != 0) continue;
    std::vector<std::string> words;
    const auto box = numbers(value, &words);
    if (box.size() < 4) continue;
    drawWell(cr, box[0], box[1], box[2], box[3], words.empty() ? "parchment" : words[0], look.seed + 17);
  }
  // Holes where what lies under the panel shows: "hole=x:y:w:h", several with hole2...
  for (const auto& [key, value] : job.recipe.named) {
    if (key.rfind("hole", 0) != 0) continue;
    const auto box = numbers(value);
    if (box.size() < 4) continue;
    cairo_save(cr);
    roundedRect(cr, box[0], box[1], box[2], box[3], 4);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    setColour(cr, rgb(0x0A0604));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Labels the layout lacks: "label=TEXT:x:y:size" (x the centre, y the baseline).
  for (const auto& [key, value] : job.recipe.named) {
    if (key.rfind("label", 0) != 0) continue;
    std::vector<std::string> words;
    const auto at = numbers(value, &words);
    if (at.size() < 3 || words.empty()) continue;
    drawText(cr, words[0], at[0], at[1],
             {.font = "serif-bold",
              .size = at[2],
              .fill = rgb(0xF4D189),
              .outline = rgb(0x1A0E06),
              .outlineWidth = 1.2},
             Align::Centre);
  }
  // The game's own things on the panel: "pictogram=WHAT:x:y:size" (x, y the
  // centre), several with pictogram2...; WHAT a subject of the spell
  // painter, so that the status line's coin is the coin the heroes drop.
  for (const auto& [key, value] : job.recipe.named) {
    if (key.rfind("pictogram", 0) != 0) continue;
    std::vector<std::string> words;
    const auto at = numbers(value, &words);
    if (at.size() < 3 || words.empty()) throw std::invalid_argument("\"" + key + "\" is not WHAT:x:y:size");
    drawPictogram(cr, words[0], at[0], at[1], at[2]);
  }
  // Marks beside the labels: "icon=NAME:x:y:size" (x, y the centre), several with icon2...
  for (const auto& [key, value] : job.recipe.named) {
    if (key.rfind("icon", 0) != 0) continue;
    std::vector<std::string> words;
    const auto at = numbers(value, &words);
    if (at.size() < 3 || words.empty()) throw std::invalid_argument("\"" + key + "\" is not NAME:x:y:size");
    drawIcon(cr, words[0], at[0] - at[2] / 2, at[1] - at[2] / 2, at[2], {.fill = rgb(0xF4D189)});
  }
}

void paintButton(cairo_t* cr, const PaintJob& job) {
  ButtonLook look;
  look.face = faceOf(job.entry.id, job.recipe.text("face"));
  look.shape = job.recipe.text("shape", "rect");
  look.material = job.recipe.arg(0, "lacquer");
  look.glyph = job.recipe.text("glyph", "none");
  look.icon = job.recipe.text("icon");
  look.tint = rgb(job.entry.colour);
  look.seed = seedOf(job.entry.id) & ~0xFu;  // the four faces share their grain
  look.chosen = job.recipe.flag("chosen");
  drawButton(cr, 0, 0, job.width, job.height, look);
}

void paintTab(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Face face = faceOf(job.entry.id, job.recipe.text("face"));
  const bool down = face == Face::Down;
  const Colour tint = rgb(job.entry.colour);
  const double top = down ? 2 : 8, inset = 6;
  auto path = [&](cairo_t* c) {
    cairo_move_to(c, 1, h - 1);
    cairo_curve_to(c, inset * 0.6, h - 1, inset * 0.4, top, inset + 8, top);
    cairo_line_to(c, w - inset - 8, top);
    cairo_curve_to(c, w - inset * 0.4, top, w - inset * 0.6, h - 1, w - 1, h - 1);
    cairo_close_path(c);
  };
  softShadow(cr, path, 1.5, 1.5, 2, 0.4);
  path(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  linearGradient(cr, 0, top, 0, h,
                 {{0, lighter(tint, down ? 0.25 : 0.1)}, {1, darker(tint, down ? 0.15 : 0.4)}});
  cairo_fill_preserve(cr);
  noise(cr, 0, 0, w, h, rgb(0x000000), 0.18, 6, seedOf(job.entry.id));
  cairo_restore(cr);
  rimLight(cr, 1.5, down ? 0.4 : 0.2, 0.3);
  setColour(cr, down ? rgb(0xE8C070) : rgb(0x1A120A));
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

// A recessed groove: the back of bars and scroll bars.
void paintTrack(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, r = std::min(h, w) / 2;
  roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, r);
  linearGradient(cr, 0, 0, 0, h, {{0, rgb(0x0A0806)}, {0.5, rgb(0x1C1712)}, {1, rgb(0x2C241C)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0x5A4A38));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The inner shadow along the top, as a groove cut into the panel has.
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r);
  cairo_save(cr);
  cairo_clip(cr);
  linearGradient(cr, 0, 0, 0, std::min(h, 6.0), {{0, rgb(0x000000, 0.6)}, {1, rgb(0x000000, 0)}});
  cairo_paint(cr);
  cairo_restore(cr);
}

// The fill of a progress bar: the entry's colour, lit from above, with a gloss.
void paintBarFill(cairo_t* cr, const PaintJob& job) {
  double w = job.width;
  const double h = job.height, r = std::min(h, w) / 2;
  // "steps": a bar whose frames show its progress, an empty groove on the
  // first frame, full on the last.
  if (job.recipe.flag("steps")) {
    paintTrack(cr, job);
    w = job.entry.frames > 1 ? 3 + (w - 3) * job.progress() : w;
    if (job.progress() <= 0) return;
  }
  const Colour tint = rgb(job.entry.colour);
  // A thin stripe (the bars over a unit's head) keeps most of its height.
  const double inset = std::min(1.5, h * 0.12);
  roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::max(0.0, r - inset));
  linearGradient(cr, 0, 0, 0, h, {{0, lighter(tint, 0.45)}, {0.45, tint}, {1, darker(tint, 0.45)}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Diagonal bands that make a long fill read as moving stuff, not a flat box.
  for (double x = -h; x < w + h; x += h * 1.4) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h * 0.5, h);
    cairo_line_to(cr, x + h * 1.1, 0);
    cairo_line_to(cr, x + h * 0.6, 0);
    cairo_close_path(cr);
  }
  setColour(cr, rgb(0xFFFFFF, 0.10));
  cairo_fill(cr);
  linearGradient(cr, 0, 0, 0, h * 0.5, {{0, rgb(0xFFFFFF, 0.35)}, {1, rgb(0xFFFFFF, 0)}});
  cairo_rectangle(cr, 0, 0, w, h * 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A tower's rank plate and, beneath it, its experience bar: one picture
// hung from the tower (the catalogue's anchor) that the window mirrors to
// the side of the tower away from the screen's edge. The plate is light
// parchment in a dark rim, so that the rank's dark brown digits drawn over
// its middle read on any ground; it has no light side, as the mirroring
// would turn one. "bar=H" the bar's height, "plate=W" the plate's width;
// the plate takes the rest of the height.
void paintRankBar(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const double barH = num(job, "bar", 8), plateW = num(job, "plate", 32), gap = 2;
  const double plateH = h - barH - gap, px = (w - plateW) / 2;
  auto plate = [&](cairo_t* c) { roundedRect(c, px + 1, 1, plateW - 2, plateH - 2, 6); };
  softShadow(cr, plate, 0, 0, 1.5, 0.5);
  plate(cr);
  cairo_save(cr);
  cairo_clip(cr);
  parchmentFill(cr, px, 0, plateW, plateH, palette("parchment"), seedOf(job.entry.id));
  cairo_restore(cr);
  plate(cr);
  setColour(cr, rgb(0x3A2814));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundedRect(cr, px + 2.6, 2.6, plateW - 5.2, plateH - 5.2, 4.5);
  setColour(cr, rgb(0xB08848, 0.9));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, h - barH);
  paintBarFill(cr, PaintJob{job.entry, job.recipe, job.frame, w, barH});
  cairo_restore(cr);
}

// The front of a progress bar: a metal rim with studs at its ends, open in the middle.
void paintBarFrame(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, r = std::min(h, w) / 2;
  const Colour tint = rgb(job.entry.colour);
  roundedRect(cr, 1, 1, w - 2, h - 2, r);
  setColour(cr, darker(tint, 0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  setColour(cr, tint);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (w > 4 * h) {
    const Palette& metal = palette("gold");
    rivet(cr, r, h / 2, std::min(2.5, h / 4), metal);
    rivet(cr, w - r, h / 2, std::min(2.5, h / 4), metal);
  }
}

void paintKnob(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Palette& iron = palette("iron");
  auto path = [&](cairo_t* c) { bevelledRect(c, w * 0.15, 1, w * 0.7, h - 2, w * 0.2); };
  softShadow(cr, path, 1.5, 2, 2, 0.5);
  path(cr);
  linearGradient(cr, 0, 0, w, 0, {{0, iron.accent}, {0.45, iron.glow}, {1, iron.dark}});
  cairo_fill_preserve(cr);
  rimLight(cr, 1.2, 0.3, 0.4);
  setColour(cr, iron.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, w * 0.32, h / 2 + i * 4);
    cairo_line_to(cr, w * 0.68, h / 2 + i * 4);
  }
  setColour(cr, rgb(0x202226));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// A highlight rim over a face: glowing edges, open in the middle.
void paintRim(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  Colour glow = rgb(job.entry.colour);
  const double radius = num(job, "radius", std::min(w, h) * 0.12);
  double width = num(job, "width", std::clamp(std::min(w, h) * 0.05, 1.5, 5.0));
  // "states": the three frames of an icon's frame, shaded (waiting), plain, lit (ready).
  if (job.recipe.flag("states") && job.frame > 0) {
    if (job.frame == 1) glow = mix(glow, rgb(0x5A5650), 0.7);
    if (job.frame == 3) glow = lighter(glow, 0.35), width *= 1.3;
  }
  if (job.recipe.flag("tag")) {
    // A price tag under an icon: black lacquer in a gilt edge, so that a
    // price in white or in warning red reads on it over any ground;
    // "lit" draws the gilt edge alone, brighter, for the hover frame that
    // lies over the tag.
    const bool lit = job.recipe.flag("lit");
    roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, std::min(h / 2, 4.0));
    if (!lit) {
      linearGradient(cr, 0, 0, 0, h, {{0, rgb(0x0E0B09)}, {0.5, rgb(0x080706)}, {1, rgb(0x040303)}});
      cairo_fill_preserve(cr);
    }
    setColour(cr, lit ? lighter(glow, 0.3) : glow);
    cairo_set_line_width(cr, lit ? 1.5 : 1.1);
    cairo_stroke(cr);
    return;
  }
  if (job.recipe.flag("ledge")) {
    // A thin ledge under an icon: a gilt bar, lit along its top.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, std::min(h / 2, 2.0));
    linearGradient(cr, 0, 0, 0, h, {{0, lighter(glow, 0.45)}, {0.5, glow}, {1, darker(glow, 0.45)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(glow, 0.65));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    return;
  }
  if (job.recipe.flag("round")) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - width, 0, 2 * M_PI);
  } else {
    roundedRect(cr, width, width, w - 2 * width, h - 2 * width, radius);
  }
  for (int i = 3; i >= 1; --i) {
    setColour(cr, withAlpha(glow, 0.22));
    cairo_set_line_width(cr, width * i);
    cairo_stroke_preserve(cr);
  }
  setColour(cr, lighter(glow, 0.4));
  cairo_set_line_width(cr, std::max(1.0, width * 0.5));
  cairo_stroke(cr);
}

// A dividing line: a tapered bar with a diamond in its middle.
void paintDivider(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cy = h / 2;
  const Colour tint = rgb(job.entry.colour);
  cairo_move_to(cr, 0, cy);
  cairo_curve_to(cr, w * 0.3, cy - h * 0.35, w * 0.45, cy - h * 0.45, w / 2, cy - h * 0.5);
  cairo_curve_to(cr, w * 0.55, cy - h * 0.45, w * 0.7, cy - h * 0.35, w, cy);
  cairo_curve_to(cr, w * 0.7, cy + h * 0.35, w * 0.55, cy + h * 0.45, w / 2, cy + h * 0.5);
  cairo_curve_to(cr, w * 0.45, cy + h * 0.45, w * 0.3, cy + h * 0.35, 0, cy);
  cairo_close_path(cr);
  linearGradient(cr, 0, 0, w, 0,
                 {{0, withAlpha(tint, 0)},
                  {0.2, tint},
                  {0.5, lighter(tint, 0.3)},
                  {0.8, tint},
                  {1, withAlpha(tint, 0)}});
  cairo_fill(cr);
  const double d = std::min(h * 0.5, 6.0);
  cairo_move_to(cr, w / 2 - d * 2, cy);
  cairo_line_to(cr, w / 2, cy - d);
  cairo_line_to(cr, w / 2 + d * 2, cy);
  cairo_line_to(cr, w / 2, cy + d);
  cairo_close_path(cr);
  fillAndOutline(cr, lighter(tint, 0.4), darker(tint, 0.5), 0.6);
}

// The results' header: VICTORY on a gold banner with laurels, DEFEAT on a
// torn dark-red one, so that they differ in shape, colour and word.
void paintHeader(cairo_t* cr, const PaintJob& job) {
  const bool victory = job.recipe.arg(0) == "victory";
  drawResultHeader(cr, job.width, job.height, victory,
                   std::string(job.recipe.text("text", victory ? "VICTORY" : "DEFEAT")), job.progress(),
                   job.recipe.text("icon"));
}

// A silhouette of the Game Icons set filling the picture: "icon:NAME", in the
// entry's colour or in a palette's ("palette=gold").
void paintIcon(cairo_t* cr, const PaintJob& job) {
  const std::string_view name = job.recipe.arg(0);
  if (name.empty()) throw std::invalid_argument("no icon named");
  const std::string_view paletteName = job.recipe.text("palette");
  if (!paletteName.empty() && !knownPalette(paletteName)) {
    throw std::invalid_argument("unknown palette \"" + std::string(paletteName) + "\"");
  }
  IconLook look =
      paletteName.empty() ? IconLook{.fill = rgb(job.entry.colour)} : iconLook(palette(paletteName));
  const double size = std::min(job.width, job.height);
  drawIcon(cr, name, (job.width - size) / 2, (job.height - size) / 2, size, look);
}

void paintCursor(cairo_t* cr, const PaintJob& job) {
  const std::string_view kind = job.recipe.arg(0, "normal");
  const double s = std::min(job.width, job.height) / 16;
  cairo_scale(cr, s, s);
  auto arrow = [&](cairo_t* c) {
    cairo_move_to(c, 1, 1);
    cairo_line_to(c, 1, 13);
    cairo_line_to(c, 4.2, 10.2);
    cairo_line_to(c, 6.6, 15);
    cairo_line_to(c, 8.8, 14);
    cairo_line_to(c, 6.5, 9.4);
    cairo_line_to(c, 11, 9.2);
    cairo_close_path(c);
  };
  softShadow(cr, arrow, 1, 1.2, 1, 0.5);
  arrow(cr);
  const Colour base = kind == "pressed" ? rgb(0xB89040) : kind == "pointing" ? rgb(0xF0C848) : rgb(0xE8E0D0);
  linearGradient(cr, 0, 0, 10, 14, {{0, lighter(base, 0.4)}, {1, darker(base, 0.2)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0x140C06));
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  if (kind == "pointing") {
    cairo_arc(cr, 11.5, 12.5, 2.2, 0, 2 * M_PI);
    fillAndOutline(cr, rgb(0xFF8A2A), rgb(0x3A1404), 0.8);
  }
}

// One edge of the grand spells' full-screen frames: flames along a strip
// `length` long, licking `depth` into the field from its upper edge. The
// meteor's burn; the terror's (cold) glow violet.
void drawFlameStrip(cairo_t* cr, double length, double depth, bool cold, std::uint32_t seed) {
  for (int layer = 0; layer < 3; ++layer) {
    const double reach = depth * (1.0 - layer * 0.3);
    const Colour colour = cold ? (layer == 0   ? rgb(0x2A0A4A, 0.6)
                                  : layer == 1 ? rgb(0x7A30C0, 0.7)
                                               : rgb(0xD0A0FF, 0.8))
                               : (layer == 0   ? rgb(0x8A1A04, 0.55)
                                  : layer == 1 ? rgb(0xE85A10, 0.7)
                                               : rgb(0xFFD060, 0.8));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    const int steps = std::max(2, static_cast<int>(length / 6));
    for (int i = 0; i <= steps; ++i) {
      const double t = i * length / steps;
      cairo_line_to(cr, t, reach * (0.35 + 0.65 * fractalNoise(t / 18, layer * 3.0, seed, 2)));
    }
    cairo_line_to(cr, length, 0);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
  }
}

// The full-screen frame as four strips placed round the field (a parts
// animation of one frame): a thin edge, the field itself left clear, and a
// page no larger than the strips.
Scene flameFrame(const ArtEntry& entry) {
  const bool cold = entry.recipe.flag("cold");
  const double depth = entry.recipe.number("edge", 14);
  const double W = entry.width, H = entry.height, S = ART_SCALE;
  const std::uint32_t seed = seedOf(entry.id);
  Scene scene;
  for (double length : {W, H}) {
    scene.layers.push_back({paintSurface(static_cast<int>(length * S), static_cast<int>(depth * S), S,
                                         [&](cairo_t* cr) {
                                           drawFlameStrip(cr, length, depth, cold,
                                                          seed + static_cast<std::uint32_t>(length));
                                         }),
                            0, 0});
  }
  const double ax = entry.anchorX * S, ay = entry.anchorY * S;
  std::vector<ScenePart> parts;
  parts.push_back({0, 1, 0, 0, 1, -ax, -ay});                  // top
  parts.push_back({0, -1, 0, 0, -1, W * S - ax, H * S - ay});  // bottom, turned half round
  parts.push_back({1, 0, -1, 1, 0, -ax, H * S - ay});          // left, a quarter turn back
  parts.push_back({1, 0, 1, -1, 0, W * S - ax, -ay});          // right, a quarter turn on
  scene.frames.assign(static_cast<std::size_t>(entry.frames), parts);
  return scene;
}

// A fill of one material over the whole picture, for backs that are
// stretched or tiled (strips, shelves, full-screen backs).
//
// "top=Y0:X1:X2:Y1": the top edge stands Y0 down, and between X1 and X2 it
// dips to Y1 with rounded shoulders, so that what the screen places under
// the strip's upper part (the map's lowest flags) shows through the dip.
void paintMaterial(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::string_view material = job.recipe.arg(0, "wood");
  const auto top = numbers(job.recipe.text("top"));
  const double e = num(job, "edge", 3);
  auto outline = [&](cairo_t* c, double inset) {
    if (top.size() < 4) {
      cairo_rectangle(c, inset, inset, w - 2 * inset, h - 2 * inset);
      return;
    }
    const double y0 = top[0] + inset, x1 = top[1], x2 = top[2], y1 = top[3] + inset;
    const double r = std::min((y1 - y0) * 0.9, (x2 - x1) / 4);
    cairo_move_to(c, inset, y0);
    cairo_line_to(c, x1 - r, y0);
    cairo_curve_to(c, x1, y0, x1 - r * 0.2, y1, x1 + r, y1);
    cairo_line_to(c, x2 - r, y1);
    cairo_curve_to(c, x2 + r * 0.2, y1, x2, y0, x2 + r, y0);
    cairo_line_to(c, w - inset, y0);
    cairo_line_to(c, w - inset, h - inset);
    cairo_line_to(c, inset, h - inset);
    cairo_close_path(c);
  };
  cairo_save(cr);
  if (top.size() >= 4) {
    softShadow(
        cr, [&](cairo_t* c) { outline(c, 0); }, 0, -2, 3, 0.5);
    outline(cr, 0);
    cairo_clip(cr);
  }
  drawMaterial(cr, 0, 0, w, h, material, seedOf(job.entry.id), job.recipe.flag("vertical"));
  if (job.recipe.flag("vignette")) {
    radialGradient(cr, w / 2, h / 2, std::min(w, h) * 0.3, std::hypot(w, h) * 0.6,
                   {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.6)}});
    cairo_paint(cr);
  }
  cairo_restore(cr);
  if (job.recipe.flag("edges")) {
    outline(cr, e / 2);
    setColour(cr, rgb(0x0E0A06));
    cairo_set_line_width(cr, e);
    cairo_stroke(cr);
  }
}

// The screen's decor: a thin rail along the top or the bottom edge with a
// bracket at each end. It is drawn above everything on the screens that
// show it, so it frames the screen without hiding the titles, flags and
// buttons that those screens place near their edges.
void paintScreenDecor(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const bool bottom = job.recipe.arg(0, "top") == "bottom";
  cairo_save(cr);
  if (bottom) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
  }
  const double rail = h * 0.28, bracket = h * 2.4;
  auto shape = [&](cairo_t* c) {
    cairo_move_to(c, 0, 0);
    cairo_line_to(c, w, 0);
    cairo_line_to(c, w, h * 0.8);
    cairo_line_to(c, w - bracket * 0.45, h * 0.8);
    cairo_line_to(c, w - bracket, rail);
    cairo_line_to(c, bracket, rail);
    cairo_line_to(c, bracket * 0.45, h * 0.8);
    cairo_line_to(c, 0, h * 0.8);
    cairo_close_path(c);
  };
  softShadow(cr, shape, 0, 2, 2.5, 0.55);
  shape(cr);
  cairo_save(cr);
  cairo_clip(cr);
  drawMaterial(cr, 0, 0, w, h, "darkwood", seedOf(job.entry.id));
  cairo_restore(cr);
  // A gold trim along the rail's inner edge.
  cairo_move_to(cr, bracket, rail - 1.5);
  cairo_line_to(cr, w - bracket, rail - 1.5);
  setColour(cr, rgb(0xB08A40));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  shape(cr);
  setColour(cr, rgb(0x0E0A06));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (const double x : {bracket * 0.3, w - bracket * 0.3}) rivet(cr, x, h * 0.42, h * 0.11, palette("iron"));
  cairo_restore(cr);
}

// The plate under an icon of the attack line: dark slate in an iron rim;
// its second frame, the hovered icon's, has the rim lit gold.
void paintIconBack(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const bool lit = job.frame == 2 && !job.recipe.flag("races");
  roundedRect(cr, 1, 1, w - 2, h - 2, 4);
  cairo_save(cr);
  cairo_clip(cr);
  drawMaterial(cr, 0, 0, w, h, "slate", seedOf(job.entry.id));
  // "races": a frame per race, washed in its colour; "wash": the entry's colour.
  if (job.recipe.flag("races") || job.recipe.flag("wash")) {
    radialGradient(
        cr, w / 2, h * 0.4, 0, std::hypot(w, h) * 0.6,
        {{0, withAlpha(lighter(job.recipe.flag("races") ? raceColour(job.frame) : rgb(job.entry.colour), 0.2),
                       0.6)},
         {1, withAlpha(job.recipe.flag("races") ? raceColour(job.frame) : rgb(job.entry.colour), 0.25)}});
    cairo_paint(cr);
  }
  // "band": a darker strip along the bottom, the ground a count stands on
  // under the picture.
  if (job.recipe.flag("band")) {
    const double band = std::min(24.0, h * 0.42);
    cairo_rectangle(cr, 0, h - band, w, band);
    setColour(cr, withAlpha(rgb(0x000000), 0.35));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The material's drawing used up the path: the rim is traced again.
  roundedRect(cr, 1, 1, w - 2, h - 2, 4);
  setColour(cr, lit ? rgb(0xFFE070) : rgb(0x5A5C64));
  cairo_set_line_width(cr, lit ? 2.5 : 1.5);
  cairo_stroke(cr);
}

// Nothing at all: hit areas and the pixels that stretch a container's
// bounds, which are touched or measured but never seen.
void paintClear(cairo_t*, const PaintJob&) {}

// A translucent shade in the entry's colour laid over a picture: a waiting
// icon's, an unlearnt skill's. "alpha" its opacity at the bottom.
void paintShade(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour tint = rgb(job.entry.colour);
  const double alpha = num(job, "alpha", 0.6);
  roundedRect(cr, 0, 0, w, h, num(job, "radius", std::min(w, h) * 0.08));
  linearGradient(cr, 0, 0, 0, h, {{0, withAlpha(tint, alpha * 0.75)}, {1, withAlpha(tint, alpha)}});
  cairo_fill(cr);
}

// Light: "edge" a glow along the inside of the picture's edges with a sheen
// from above and a faint wash over the whole (the light over a ready icon);
// otherwise a glowing orb with a glint on it in a soft halo (an attention
// mark). "pulse" swells and fades the halo over the frames.
void paintGlow(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour tint = rgb(job.entry.colour);
  const double k = job.recipe.flag("pulse") && job.entry.frames > 1
                       ? 0.65 + 0.35 * std::sin(2 * M_PI * (job.frame - 1) / job.entry.frames)
                       : 1.0;
  if (job.recipe.flag("edge")) {
    const double r = std::min(w, h) * 0.1;
    roundedRect(cr, 0, 0, w, h, r);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColour(cr, withAlpha(tint, 0.18 * k));
    cairo_fill_preserve(cr);
    for (int i = 4; i >= 1; --i) {
      setColour(cr, withAlpha(tint, 0.16 * k));
      cairo_set_line_width(cr, std::min(w, h) * 0.06 * i);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    linearGradient(cr, 0, 0, 0, h * 0.45,
                   {{0, withAlpha(lighter(tint, 0.5), 0.45 * k)}, {1, withAlpha(tint, 0)}});
    cairo_paint(cr);
    cairo_restore(cr);
    return;
  }
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  radialGradient(cr, cx, cy, r * 0.3, r * (0.75 + 0.25 * k),
                 {{0, withAlpha(tint, 0.8 * k)}, {1, withAlpha(tint, 0)}});
  cairo_paint(cr);
  const double core = r * 0.5;
  cairo_arc(cr, cx, cy, core, 0, 2 * M_PI);
  radialGradient(cr, cx - core * 0.3, cy - core * 0.3, 0, core * 1.3,
                 {{0, lighter(tint, 0.7)}, {0.6, tint}, {1, darker(tint, 0.2)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(tint, 0.5));
  cairo_set_line_width(cr, std::max(0.6, core * 0.12));
  cairo_stroke(cr);
  const double g = core * 0.8;
  cairo_move_to(cr, cx, cy - g);
  cairo_curve_to(cr, cx + g * 0.12, cy - g * 0.12, cx + g * 0.12, cy - g * 0.12, cx + g, cy);
  cairo_curve_to(cr, cx + g * 0.12, cy + g * 0.12, cx + g * 0.12, cy + g * 0.12, cx, cy + g);
  cairo_curve_to(cr, cx - g * 0.12, cy + g * 0.12, cx - g * 0.12, cy + g * 0.12, cx - g, cy);
  cairo_curve_to(cr, cx - g * 0.12, cy - g * 0.12, cx - g * 0.12, cy - g * 0.12, cx, cy - g);
  setColour(cr, rgb(0xFFFFF0));
  cairo_fill(cr);
}

// A circle on the ground: a tower's reach, a spell's aim, the drag spot. A
// see-through disc in the entry's colour, denser towards its bright edge;
// "dashed" breaks the edge into dashes that turn over the frames, "dot"
// marks the middle, "fill" sets the disc's opacity.
void paintRing(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2;
  const Colour tint = rgb(job.entry.colour);
  const double width = num(job, "width", std::clamp(std::min(w, h) * 0.02, 1.5, 3.0));
  const double r = std::min(w, h) / 2 - width;
  const double fill = num(job, "fill", 0.22);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  radialGradient(
      cr, cx, cy, 0, r,
      {{0, withAlpha(tint, fill * 0.6)}, {0.85, withAlpha(tint, fill)}, {1, withAlpha(tint, fill * 1.6)}});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColour(cr, withAlpha(darker(tint, 0.4), 0.7));
  cairo_set_line_width(cr, width * 2);
  cairo_stroke_preserve(cr);
  if (job.recipe.flag("dashed")) {
    const double dash = 2 * M_PI * r / 16;
    const double dashes[] = {dash * 0.6, dash * 0.4};
    cairo_set_dash(cr, dashes, 2, dash * job.progress());
  }
  setColour(cr, lighter(tint, 0.45));
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  if (job.recipe.flag("dot")) {
    cairo_arc(cr, cx, cy, std::max(1.5, r * 0.18), 0, 2 * M_PI);
    fillAndOutline(cr, lighter(tint, 0.3), darker(tint, 0.5), 0.8);
  }
}

// A tile marker: a see-through square in the entry's colour with bright
// corner brackets; "fill" sets the square's opacity (0 brackets alone), an
// animation breathes.
void paintMarker(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour tint = rgb(job.entry.colour);
  const double k =
      job.entry.frames > 1 ? 0.7 + 0.3 * std::cos(2 * M_PI * (job.frame - 1) / job.entry.frames) : 1.0;
  const double e = std::max(1.5, std::min(w, h) * 0.05), fill = num(job, "fill", 0.35);
  if (fill > 0) {
    roundedRect(cr, e, e, w - 2 * e, h - 2 * e, e);
    setColour(cr, withAlpha(tint, fill * k));
    cairo_fill(cr);
  }
  const double arm = std::min(w, h) * 0.3;
  for (int corner = 0; corner < 4; ++corner) {
    const double x = corner % 2 == 0 ? e : w - e, y = corner < 2 ? e : h - e;
    const double dx = corner % 2 == 0 ? arm : -arm, dy = corner < 2 ? arm : -arm;
    cairo_move_to(cr, x + dx, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + dy);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, withAlpha(darker(tint, 0.5), 0.8));
  cairo_set_line_width(cr, e * 1.8);
  cairo_stroke_preserve(cr);
  setColour(cr, withAlpha(lighter(tint, 0.4), 0.6 + 0.4 * k));
  cairo_set_line_width(cr, e);
  cairo_stroke(cr);
}

// A cut gem set into an icon's frame; its frames the three races' colours.
void paintJewel(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 0.8;
  const Colour tint = job.frame > 0 ? raceColour(job.frame) : rgb(job.entry.colour);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx + r, cy);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx - r, cy);
  cairo_close_path(cr);
  radialGradient(cr, cx - r * 0.3, cy - r * 0.3, 0, r * 1.4,
                 {{0, lighter(tint, 0.6)}, {0.5, tint}, {1, darker(tint, 0.45)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0x6A4A18));
  cairo_set_line_width(cr, std::max(0.8, r * 0.25));
  cairo_stroke(cr);
  cairo_arc(cr, cx - r * 0.25, cy - r * 0.25, r * 0.2, 0, 2 * M_PI);
  setColour(cr, rgb(0xFFFFFF, 0.8));
  cairo_fill(cr);
}

// A shelf of the encyclopedia: a dark recess between two posts with a plank
// along its bottom that the entries stand on. "header=H" tops it with a
// signboard H high for the group's caption; "end" closes the case with a
// footboard, "below=B" B under the plank, where the last row's entries
// hang (they stand across the plank).
void paintShelf(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::uint32_t seed = seedOf(job.entry.id);
  const double header = num(job, "header", 0), foot = job.recipe.flag("end") ? 14 : 0;
  const double below = num(job, "below", 0);
  const double post = 9, plank = 14;
  const double rowTop = header, caseBottom = h - foot, rowBottom = caseBottom - below;
  // The recess.
  drawMaterial(cr, 0, rowTop, w, caseBottom - rowTop, "darkwood", seed);
  linearGradient(cr, 0, rowTop, 0, caseBottom,
                 {{0, rgb(0x000000, 0.55)}, {0.5, rgb(0x000000, 0.2)}, {1, rgb(0x000000, 0.45)}});
  cairo_rectangle(cr, 0, rowTop, w, caseBottom - rowTop);
  cairo_fill(cr);
  // The plank, lit along its front edge, its shadow on the wall above.
  const double py = rowBottom - plank;
  linearGradient(cr, 0, py - 10, 0, py, {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.45)}});
  cairo_rectangle(cr, 0, py - 10, w, 10);
  cairo_fill(cr);
  drawMaterial(cr, 0, py, w, plank, "wood", seed + 3);
  cairo_rectangle(cr, 0, py, w, 2);
  setColour(cr, rgb(0xF0C890, 0.5));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, rowBottom - 2, w, 2);
  setColour(cr, rgb(0x140A04, 0.8));
  cairo_fill(cr);
  // The posts.
  for (double x : {0.0, w - post}) {
    drawMaterial(cr, x, rowTop, post, caseBottom - rowTop, "wood", seed + 5, true);
    cairo_rectangle(cr, x + 0.5, rowTop, post - 1, caseBottom - rowTop);
    setColour(cr, rgb(0x140A04));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  if (header > 0) {
    PanelLook board;
    board.fill = "darkwood";
    board.frame = "gold";
    board.border = 4;
    board.radius = 5;
    board.corners = false;
    board.seed = seed + 7;
    drawPanel(cr, 0, 0, w, header, board);
  }
  if (foot > 0) {
    drawMaterial(cr, 0, caseBottom, w, foot, "darkwood", seed + 9);
    cairo_rectangle(cr, 0.5, caseBottom + 0.5, w - 1, foot - 1);
    setColour(cr, rgb(0x140A04));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// The power-up dealer beside his window: a hooded figure in a robe of the
// entry's colour, eyes glowing in the hood's shadow, a bag of wares in his
// hands. Over the frames his eyes flare and dim and he sways a little.
void paintDealer(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2;
  const Colour robe = rgb(job.entry.colour);
  const double phase = job.entry.frames > 1 ? 2 * M_PI * (job.frame - 1) / job.entry.frames : 0;
  const double sway = std::sin(phase) * w * 0.01, glow = 0.7 + 0.3 * std::cos(phase);
  // The shadow he stands on.
  cairo_save(cr);
  cairo_translate(cr, cx, h * 0.96);
  cairo_scale(cr, w * 0.4, h * 0.035);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColour(cr, rgb(0x000000, 0.45));
  cairo_fill(cr);
  // The robe: a wide bell from the shoulders down.
  const double top = h * 0.3, hem = h * 0.95;
  auto body = [&](cairo_t* c) {
    cairo_move_to(c, cx - w * 0.16 + sway, top);
    cairo_curve_to(c, cx - w * 0.3, h * 0.5, cx - w * 0.4, h * 0.8, cx - w * 0.38, hem);
    cairo_line_to(c, cx + w * 0.38, hem);
    cairo_curve_to(c, cx + w * 0.4, h * 0.8, cx + w * 0.3, h * 0.5, cx + w * 0.16 + sway, top);
    cairo_close_path(c);
  };
  softShadow(cr, body, 3, 4, 4, 0.5);
  body(cr);
  linearGradient(cr, cx - w * 0.4, 0, cx + w * 0.4, 0,
                 {{0, lighter(robe, 0.25)}, {0.5, robe}, {1, darker(robe, 0.5)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(robe, 0.7));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The folds and the gilt hem.
  for (double x : {-0.2, 0.0, 0.18}) {
    cairo_move_to(cr, cx + w * x * 0.5 + sway, h * 0.5);
    cairo_curve_to(cr, cx + w * x * 0.8, h * 0.7, cx + w * x, h * 0.85, cx + w * x * 1.1, hem);
  }
  setColour(cr, withAlpha(darker(robe, 0.6), 0.7));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - w * 0.38, hem - h * 0.02, w * 0.76, h * 0.02);
  setColour(cr, rgb(0xC89A30));
  cairo_fill(cr);
  // The hood, its opening dark, two eyes in it.
  const double hx = cx + sway * 1.5, hy = h * 0.2, hr = w * 0.17;
  cairo_move_to(cr, hx - hr * 1.1, hy + hr * 1.2);
  cairo_curve_to(cr, hx - hr * 1.3, hy - hr * 0.2, hx - hr * 0.6, hy - hr * 1.4, hx + hr * 0.1,
                 hy - hr * 1.3);
  cairo_curve_to(cr, hx + hr * 0.9, hy - hr * 1.1, hx + hr * 1.3, hy - hr * 0.1, hx + hr * 1.1,
                 hy + hr * 1.2);
  cairo_close_path(cr);
  linearGradient(cr, hx - hr, 0, hx + hr, 0, {{0, lighter(robe, 0.2)}, {1, darker(robe, 0.45)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(robe, 0.7));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, hx, hy + hr * 0.25);
  cairo_scale(cr, hr * 0.72, hr * 0.82);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColour(cr, rgb(0x0C0608));
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    const double ex = hx + side * hr * 0.3, ey = hy + hr * 0.15;
    radialGradient(cr, ex, ey, 0, hr * 0.35, {{0, rgb(0xFFE070, glow)}, {1, rgb(0xF08020, 0)}});
    cairo_arc(cr, ex, ey, hr * 0.35, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, ex, ey, hr * 0.08, 0, 2 * M_PI);
    setColour(cr, rgb(0xFFF8D0));
    cairo_fill(cr);
  }
  // The bag of wares held before him, its neck tied with a cord.
  const double bx = cx + sway, by = h * 0.58, br = w * 0.13;
  cairo_move_to(cr, bx - br * 0.35, by - br * 0.9);
  cairo_curve_to(cr, bx - br * 1.3, by - br * 0.2, bx - br * 1.2, by + br, bx, by + br);
  cairo_curve_to(cr, bx + br * 1.2, by + br, bx + br * 1.3, by - br * 0.2, bx + br * 0.35, by - br * 0.9);
  cairo_close_path(cr);
  radialGradient(cr, bx - br * 0.4, by - br * 0.2, 0, br * 1.5, {{0, rgb(0xC8A070)}, {1, rgb(0x6A4A28)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0x2A1808));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, bx - br * 0.4, by - br * 0.75);
  cairo_line_to(cr, bx + br * 0.4, by - br * 0.75);
  setColour(cr, rgb(0xC89A30));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The hands about it.
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, bx + side * br * 0.95, by + br * 0.1, br * 0.28, 0, 2 * M_PI);
    fillAndOutline(cr, rgb(0x7A9A5A), rgb(0x2A3A1A), 1.2);
  }
}

// A pop-up window that swells in: the panel drawn once (the recipe's panel
// items), placed at a third of its size on the first frame and growing
// about its middle to full size at frame "grow" (default 10), where it stays.
Scene popupScene(const ArtEntry& entry) {
  const double W = entry.width, H = entry.height, S = ART_SCALE;
  Scene scene;
  scene.layers.push_back({paintSurface(static_cast<int>(W * S), static_cast<int>(H * S), S,
                                       [&](cairo_t* cr) {
                                         paintPanelBody(cr, PaintJob{entry, entry.recipe, 0, W, H});
                                       }),
                          entry.anchorX * S, entry.anchorY * S});
  const double grow = std::max(1.0, entry.recipe.number("grow", 10));
  const double cx = (W / 2 - entry.anchorX) * S, cy = (H / 2 - entry.anchorY) * S;
  for (int f = 1; f <= entry.frames; ++f) {
    const double k = f >= grow ? 1.0 : 0.35 + 0.65 * (f - 1) / (grow - 1);
    scene.frames.push_back({{0, k, 0, 0, k, (1 - k) * cx, (1 - k) * cy}});
  }
  return scene;
}

}  // namespace

void addInterfaceScenes(SceneTable& table) {
  table.emplace("fireframe", flameFrame);
  table.emplace("popup", popupScene);
}

void addInterfacePainters(PainterTable& table) {
  table.emplace("panel", paintPanel);
  table.emplace("button", paintButton);
  table.emplace("screendecor", paintScreenDecor);
  table.emplace("tab", paintTab);
  table.emplace("track", paintTrack);
  table.emplace("barfill", paintBarFill);
  table.emplace("rankbar", paintRankBar);
  table.emplace("barframe", paintBarFrame);
  table.emplace("knob", paintKnob);
  table.emplace("rim", paintRim);
  table.emplace("divider", paintDivider);
  table.emplace("header", paintHeader);
  table.emplace("cursor", paintCursor);
  table.emplace("material", paintMaterial);
  table.emplace("iconback", paintIconBack);
  table.emplace("icon", paintIcon);
  table.emplace("clear", paintClear);
  table.emplace("shade", paintShade);
  table.emplace("glow", paintGlow);
  table.emplace("ring", paintRing);
  table.emplace("marker", paintMarker);
  table.emplace("jewel", paintJewel);
  table.emplace("shelf", paintShelf);
  table.emplace("dealer", paintDealer);
}

}  // namespace tools::atlasgen
