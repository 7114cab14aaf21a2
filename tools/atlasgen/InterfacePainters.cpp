// The interface kit: window backs of dark wood and iron (parchment where
// paragraphs are read), buttons with four faces, tabs, bars, knobs, rims,
// dividers, the results headers, the mouse cursors and the meteor's fiery
// edge. One technique per kind of thing; the catalogue's recipes say which
// material, shape and glyph each picture takes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "atlasgen/DrawKit.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/InterfaceKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

using namespace kit;

namespace {

double num(const PaintJob& job, std::string_view key, double fallback) { return job.recipe.number(key, fallback); }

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

void paintPanel(cairo_t* cr, const PaintJob& job) {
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
  look.tint = job.recipe.text("tint").empty() ? Colour{0, 0, 0, 0} : rgb(job.recipe.colour("tint", 0));
  look.seed = seedOf(job.entry.id);
  drawPanel(cr, 0, 0, w, h, look);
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
             {.font = "serif-bold", .size = at[2], .fill = rgb(0xF4D189), .outline = rgb(0x1A0E06), .outlineWidth = 1.2},
             Align::Centre);
  }
}

void paintButton(cairo_t* cr, const PaintJob& job) {
  ButtonLook look;
  look.face = faceOf(job.entry.id, job.recipe.text("face"));
  look.shape = job.recipe.text("shape", "rect");
  look.material = job.recipe.arg(0, "lacquer");
  look.glyph = job.recipe.text("glyph", "none");
  look.tint = rgb(job.entry.colour);
  look.seed = seedOf(job.entry.id) & ~0xFu;  // the four faces share their grain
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
  linearGradient(cr, 0, top, 0, h, {{0, lighter(tint, down ? 0.25 : 0.1)}, {1, darker(tint, down ? 0.15 : 0.4)}});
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
  const double w = job.width, h = job.height, r = std::min(h, w) / 2;
  const Colour tint = rgb(job.entry.colour);
  roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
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
  const Colour glow = rgb(job.entry.colour);
  const double radius = num(job, "radius", std::min(w, h) * 0.12);
  const double width = num(job, "width", std::clamp(std::min(w, h) * 0.05, 1.5, 5.0));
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
  linearGradient(cr, 0, 0, w, 0, {{0, withAlpha(tint, 0)}, {0.2, tint}, {0.5, lighter(tint, 0.3)}, {0.8, tint}, {1, withAlpha(tint, 0)}});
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
  drawResultHeader(cr, job.width, job.height, victory, std::string(job.recipe.text("text", victory ? "VICTORY" : "DEFEAT")),
                   job.progress());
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
    const Colour colour = cold ? (layer == 0 ? rgb(0x2A0A4A, 0.6) : layer == 1 ? rgb(0x7A30C0, 0.7) : rgb(0xD0A0FF, 0.8))
                               : (layer == 0 ? rgb(0x8A1A04, 0.55) : layer == 1 ? rgb(0xE85A10, 0.7) : rgb(0xFFD060, 0.8));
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
                                         [&](cairo_t* cr) { drawFlameStrip(cr, length, depth, cold, seed + static_cast<std::uint32_t>(length)); }),
                            0, 0});
  }
  const double ax = entry.anchorX * S, ay = entry.anchorY * S;
  std::vector<ScenePart> parts;
  parts.push_back({0, 1, 0, 0, 1, -ax, -ay});                 // top
  parts.push_back({0, -1, 0, 0, -1, W * S - ax, H * S - ay});  // bottom, turned half round
  parts.push_back({1, 0, -1, 1, 0, -ax, H * S - ay});          // left, a quarter turn back
  parts.push_back({1, 0, 1, -1, 0, W * S - ax, -ay});          // right, a quarter turn on
  scene.frames.assign(static_cast<std::size_t>(entry.frames), parts);
  return scene;
}

// A fill of one material over the whole picture, for backs that are
// stretched or tiled (strips, shelves, full-screen backs).
void paintMaterial(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::string_view material = job.recipe.arg(0, "wood");
  drawMaterial(cr, 0, 0, w, h, material, seedOf(job.entry.id), job.recipe.flag("vertical"));
  if (job.recipe.flag("vignette")) {
    radialGradient(cr, w / 2, h / 2, std::min(w, h) * 0.3, std::hypot(w, h) * 0.6,
                   {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.6)}});
    cairo_paint(cr);
  }
  if (job.recipe.flag("edges")) {
    const double e = num(job, "edge", 3);
    cairo_rectangle(cr, e / 2, e / 2, w - e, h - e);
    setColour(cr, rgb(0x0E0A06));
    cairo_set_line_width(cr, e);
    cairo_stroke(cr);
  }
}

// The plate under an icon of the attack line: dark slate in an iron rim;
// its second frame, the hovered icon's, has the rim lit gold.
void paintIconBack(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const bool lit = job.frame == 2;
  roundedRect(cr, 1, 1, w - 2, h - 2, 4);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  drawMaterial(cr, 0, 0, w, h, "slate", seedOf(job.entry.id));
  cairo_restore(cr);
  setColour(cr, lit ? rgb(0xFFE070) : rgb(0x5A5C64));
  cairo_set_line_width(cr, lit ? 2.5 : 1.5);
  cairo_stroke(cr);
}

}  // namespace

void addInterfaceScenes(SceneTable& table) { table.emplace("fireframe", flameFrame); }

void addInterfacePainters(PainterTable& table) {
  table.emplace("panel", paintPanel);
  table.emplace("button", paintButton);
  table.emplace("tab", paintTab);
  table.emplace("track", paintTrack);
  table.emplace("barfill", paintBarFill);
  table.emplace("barframe", paintBarFrame);
  table.emplace("knob", paintKnob);
  table.emplace("rim", paintRim);
  table.emplace("divider", paintDivider);
  table.emplace("header", paintHeader);
  table.emplace("cursor", paintCursor);
  table.emplace("material", paintMaterial);
  table.emplace("iconback", paintIconBack);
}

}  // namespace tools::atlasgen
