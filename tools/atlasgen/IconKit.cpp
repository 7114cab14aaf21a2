#include "atlasgen/IconKit.h"

#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace tools::atlasgen::kit {

namespace {

// The shadow is the outlined silhouette laid down GRID x GRID times, spread
// over `blur` units: a box blur, cheap on small icons and the same bytes on
// every run.
constexpr int SHADOW_GRID = 4;
constexpr double SHADOW_DX = 1.5, SHADOW_DY = 2, SHADOW_BLUR = 2;

struct HandleDeleter {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

std::string number(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(9);
  out << value;
  return out.str();
}

// The icon as an SVG document in black; with stroke > 0 (icon units) its
// paths are also stroked, with round joins: the silhouette grown by half
// the stroke.
Handle parse(const IconSet::Icon& icon, double stroke) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + number(icon.left) + " " +
                    number(icon.top) + " " + number(icon.width) + " " + number(icon.height) + "\" width=\"" +
                    number(icon.width) + "\" height=\"" + number(icon.height) + "\"><g color=\"#000\"";
  if (stroke > 0) svg += " stroke=\"#000\" stroke-linejoin=\"round\" stroke-width=\"" + number(stroke) + "\"";
  svg += ">" + icon.body + "</g></svg>";
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    const std::string message = error != nullptr ? error->message : "unknown fault";
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("bad icon SVG: " + message);
  }
  return Handle(handle);
}

// The document rendered into the viewport as a pattern at the context's
// resolution, to use as a mask.
cairo_pattern_t* renderMask(cairo_t* cr, RsvgHandle* handle, const RsvgRectangle& viewport) {
  cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
  GError* error = nullptr;
  const gboolean done = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  if (!done) {
    cairo_pattern_destroy(mask);
    const std::string message = error != nullptr ? error->message : "unknown fault";
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("cannot render icon: " + message);
  }
  return mask;
}

struct PatternDeleter {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// Lays `mask` down shifted by (dx, dy).
void maskAt(cairo_t* cr, cairo_pattern_t* mask, double dx, double dy) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_mask(cr, mask);
  cairo_restore(cr);
}

// A rim of the silhouette: the part of it that the silhouette shifted by
// (dx, dy) does not cover, in the colour.
void rim(cairo_t* cr, cairo_pattern_t* silhouette, double dx, double dy, Colour colour) {
  cairo_push_group(cr);
  setColour(cr, colour);
  cairo_mask(cr, silhouette);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  maskAt(cr, silhouette, dx, dy);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

}  // namespace

IconSet IconSet::fromJson(std::string_view text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("icons") || !json["icons"].is_object()) {
    throw std::runtime_error("not an icon set (no \"icons\" table)");
  }
  const double width = json.value("width", 16.0), height = json.value("height", 16.0);
  IconSet set;
  for (const auto& [name, entry] : json["icons"].items()) {
    if (!entry.is_object() || !entry.contains("body") || !entry["body"].is_string()) {
      throw std::runtime_error("icon \"" + name + "\" has no body");
    }
    set.m_icons.emplace(
        name, Icon{entry["body"].get<std::string>(), entry.value("left", 0.0), entry.value("top", 0.0),
                   entry.value("width", width), entry.value("height", height)});
  }
  if (json.contains("aliases") && json["aliases"].is_object()) {
    for (const auto& [name, entry] : json["aliases"].items()) {
      if (entry.is_object() && entry.contains("parent") && entry["parent"].is_string()) {
        set.m_aliases.emplace(name, entry["parent"].get<std::string>());
      }
    }
  }
  return set;
}

IconSet IconSet::load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the icon set " + path.string() + " (run scripts/deps)");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return fromJson(text.str());
  } catch (const std::exception& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

const IconSet::Icon* IconSet::find(std::string_view name) const {
  const auto alias = m_aliases.find(name);
  if (alias != m_aliases.end()) name = alias->second;
  const auto found = m_icons.find(name);
  return found == m_icons.end() ? nullptr : &found->second;
}

const IconSet& gameIcons() {
  static const IconSet set = IconSet::load(VELTMARK_GAME_ICONS_JSON);
  return set;
}

IconLook iconLook(const Palette& palette) { return {.fill = palette.base, .outline = palette.outline}; }

void drawIcon(cairo_t* cr, std::string_view name, double x, double y, double size, const IconLook& look,
              const IconSet& set) {
  const IconSet::Icon* icon = set.find(name);
  if (icon == nullptr) throw std::runtime_error("unknown icon \"" + std::string(name) + "\"");
  const double inset = std::max(0.0, look.outlineWidth);
  const double side = size - 2 * inset;
  if (side <= 0 || icon->width <= 0 || icon->height <= 0) return;
  // The view box is fitted into the square whole, centred.
  const double scale = std::min(side / icon->width, side / icon->height);
  const RsvgRectangle viewport{x + inset, y + inset, side, side};

  cairo_save(cr);
  const Pattern silhouette(renderMask(cr, parse(*icon, 0).get(), viewport));
  Pattern outlined;
  if (look.outlineWidth > 0 || look.shadow > 0) {
    const double grow = std::max(look.outlineWidth, 0.5);
    outlined.reset(renderMask(cr, parse(*icon, 2 * grow / scale).get(), viewport));
  }
  cairo_pattern_t* outer = outlined ? outlined.get() : silhouette.get();

  if (look.shadow > 0) {
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / (SHADOW_GRID * SHADOW_GRID));
    for (int i = 0; i < SHADOW_GRID; ++i) {
      for (int j = 0; j < SHADOW_GRID; ++j) {
        const double spread = SHADOW_BLUR / (SHADOW_GRID - 1);
        maskAt(cr, outer, SHADOW_DX + (i - (SHADOW_GRID - 1) / 2.0) * spread,
               SHADOW_DY + (j - (SHADOW_GRID - 1) / 2.0) * spread);
      }
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, look.shadow);
  }
  if (look.outlineWidth > 0) {
    setColour(cr, look.outline);
    cairo_mask(cr, outer);
  }

  cairo_push_group(cr);
  linearGradient(
      cr, x, y, x + size, y + size,
      {{0, lighter(look.fill, look.shading)}, {0.5, look.fill}, {1, darker(look.fill, look.shading)}});
  cairo_mask(cr, silhouette.get());
  const double edge = std::max(0.5, size * 0.03);
  rim(cr, silhouette.get(), edge, edge, withAlpha(lighter(look.fill, 0.6), 0.55));
  rim(cr, silhouette.get(), -edge, -edge, withAlpha(darker(look.fill, 0.5), 0.5));
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace tools::atlasgen::kit
