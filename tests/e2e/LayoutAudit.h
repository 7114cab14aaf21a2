#pragma once
// A layout audit of what a screen shows: its view tree, walked layer by
// layer in the order it is drawn, and a picture of the frame. Four checks:
//
//  inside    every shown text's drawn text (its laid-out lines, not its
//            box, after the clip of any scroll or mask container above it)
//            lies inside its panel and inside the screen; and no clip cuts a
//            text at its left or right side (the game's scroll containers
//            scroll up and down: a text cut at a side is a column that does
//            not fit, a text cut at its top or bottom is scrolled).
//  overlap   no two shown texts' drawn texts overlap (a text and a copy of
//            it a few pixels off, its drop shadow, are one text).
//  covered   no button's centre and no text lies under a picture drawn
//            above it: a later sibling or any picture of a later layer. Map
//            flags are buttons; so is an icon that takes touches itself (a
//            card of the right panel). Within one layer the texts are drawn
//            above every picture, so a text is covered only from a later
//            layer. A picture's box is not its shape: a candidate cover
//            counts only when hiding it and drawing the tree again changes
//            the pixels there. A mark drawn on a button, inside its box and
//            smaller (a lock, a count), is the button's own. A text of a
//            scroll container (one with a clip) that runs on beneath a frame
//            at the bottom is scrolled to; beneath a frame over its top, it
//            is covered.
//  contrast  every text's ink meets 4.5:1 (3:1 at 24 px and up) against the
//            median of the pixels round it that are not ink: an outline or
//            glow counts as far as it fills that ring.
//
// The panel of a text: walking up from the text, at each ancestor the
// pictures drawn before the branch that holds the text, then the ancestor's
// own clip. The first level with a picture under a quarter of the drawn text
// or more and at least as large as it gives the panel (of several, the one
// under most of the text); else the first clip does. Inside a button (not
// an icon that only takes touches) the button's face is the panel whatever
// its size. A text with nothing of that kind in its own layer sits on the
// screen (an earlier layer's pictures are the world or another screen, no
// plate of its). So a text meant to sit on a plate that is its container's
// sibling finds that plate.
//
// What is audited: the layers from the topmost one that dims everything
// under it (a backdrop of 30 % or more) up to the top, the system layer
// included and the pointer's layer left out. Hidden views and views at
// alpha 0.1 or less are not shown. With VELTMARK_AUDIT_TRACE set in the
// environment every view walked is printed with its rectangle and clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Legibility.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltGraphicsNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui::audit {

using platform::display::BitmapData;
using platform::display::Point;
using platform::display::Rectangle;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

enum class Check { Inside, Overlap, Covered, Contrast };

inline const char* checkName(Check check) {
  switch (check) {
    case Check::Inside:
      return "inside";
    case Check::Overlap:
      return "overlap";
    case Check::Covered:
      return "covered";
    case Check::Contrast:
      return "contrast";
  }
  return "?";
}

inline std::string rectText(const Rectangle& r) {
  char line[80];
  std::snprintf(line, sizeof line, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
  return line;
}

struct Finding {
  Check check = Check::Inside;
  std::string screen;
  // The path of names (or kinds and places) from the layer down, and the
  // text when the element is one.
  std::string element;
  std::string text;
  Rectangle rect;
  // The panel, the other text, the cover; its rectangle.
  std::string other;
  Rectangle otherRect;
  double ratio = 0;
  double minimum = 0;

  // screen | check | element | text: what a list of known faults matches.
  std::string key() const {
    return screen + " | " + checkName(check) + " | " + element + " |" + (text.empty() ? "" : " " + text);
  }
  std::string describe() const {
    std::string line = key() + " at " + rectText(rect);
    if (check == Check::Contrast) {
      char figures[120];
      std::snprintf(figures, sizeof figures, ": %.2f < %.1f", ratio, minimum);
      line += figures;
    }
    if (!other.empty()) line += "; " + other;
    if (otherRect.width > 0 || otherRect.height > 0) line += " " + rectText(otherRect);
    return line;
  }
};

struct Report {
  std::vector<Finding> findings;
  int texts = 0;
  int buttons = 0;
  int contrasts = 0;
};

// What the audit needs of a running screen: its layers from the bottom up,
// a way to draw the views again as they stand (no time passing) and take
// the picture, and the stage point of the views' origin.
struct Scene {
  std::vector<ContainerPtr> layers;
  std::vector<int> dims;  // per layer: the backdrop's alpha in percent, -1 without
  std::function<std::shared_ptr<BitmapData>()> redraw;
  Point origin;
  // The lowest layer in play when the caller knows better than the dims
  // (a list opened over a window puts what it covers out of play).
  int first = -1;
};

// The scene of the game's visual manager: its listed layers in the order
// the stage draws them, then the system layer.
inline Scene sceneOf(render::KX5VisualManager& manager, platform::display::Stage& stage) {
  Scene scene;
  std::vector<std::shared_ptr<render::RenderLayerNME>> layers(manager.layers.begin(), manager.layers.end());
  if (manager.root) {
    std::stable_sort(layers.begin(), layers.end(), [&](const auto& a, const auto& b) {
      return manager.root->getChildIndex(a->image.get()) < manager.root->getChildIndex(b->image.get());
    });
  }
  if (const auto system = std::dynamic_pointer_cast<render::RenderLayerNME>(manager.get_systemLayer()))
    layers.push_back(system);
  for (const auto& layer : layers) {
    scene.layers.push_back(layer);
    scene.dims.push_back(layer->hasBack() ? static_cast<int>(std::lround(layer->get_backAlpha() * 100)) : -1);
  }
  render::KX5VisualManager* views = &manager;
  platform::display::Stage* on = &stage;
  scene.redraw = [views, on] {
    for (const auto& layer : {views->get_mouseLayer(), views->get_systemLayer()})
      if (auto nme = std::dynamic_pointer_cast<render::RenderLayerNME>(layer)) nme->processRender(*views);
    for (const auto& layer : views->layers) layer->processRender(*views);
    return on->capture();
  };
  scene.origin = {-app::ScreenConst::screen_window.x, -app::ScreenConst::screen_window.y};
  return scene;
}

namespace detail {

enum class Kind { Graphic, Picture, Text, Button };

struct Item {
  veltmark::graphic::VltViewObject* view = nullptr;
  Kind kind = Kind::Picture;
  int layer = 0;
  int order = 0;  // preorder place in the whole scene
  int end = 0;    // the last place of its subtree
  std::string path;
  Rectangle rect;  // on the stage: the picture's box, the drawn text, the button's faces
  Rectangle clip;  // what the clips above it leave, on the stage
  std::vector<veltmark::graphic::VltViewObject*> chain;  // ancestors from the layer down
  veltmark::graphic::VltViewObject* button = nullptr;     // the button it belongs to
  // Texts.
  std::string text;
  double size = 0;
  std::vector<std::uint32_t> inks;
};

inline Rectangle intersect(const Rectangle& a, const Rectangle& b) {
  const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}
inline bool contains(const Rectangle& r, const Point& p) {
  return p.x >= r.x && p.x < r.right() && p.y >= r.y && p.y < r.bottom();
}
inline bool within(const Rectangle& inner, const Rectangle& outer, double slack = 1) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
         inner.bottom() <= outer.bottom() + slack;
}
inline Point middle(const Rectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
inline double area(const Rectangle& r) { return r.width * r.height; }

// The stage box of four local corners.
inline Rectangle stageBox(veltmark::graphic::VltViewObject& view, const Rectangle& local, const Point& origin) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Point& corner : {Point{local.x, local.y}, Point{local.right(), local.y}, Point{local.x, local.bottom()},
                              Point{local.right(), local.bottom()}}) {
    const Point p = view.localToGlobal(corner);
    x0 = std::min(x0, p.x + origin.x), y0 = std::min(y0, p.y + origin.y);
    x1 = std::max(x1, p.x + origin.x), y1 = std::max(y1, p.y + origin.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The rectangle the field's lines are drawn in, in its own space (the
// picture's pixels): the picture keeps a margin round the text for glows.
inline Rectangle drawnText(veltmark::graphic::VltTextFieldNME& field) {
  field.measureText();
  const double width = field.get_textRealWidth(), height = field.get_textRealHeight();
  if (width <= 0 || height <= 0) return {};
  const double hd = field.get_hdScale() > 0 ? field.get_hdScale() : 1;
  const double hInset = std::floor(width * 0.25 + veltmark::graphic::VltTextFieldNME::c_margin + 0.5);
  const double vInset = std::floor(veltmark::graphic::VltTextFieldNME::c_margin + 0.5);
  return {hInset * hd, vInset * hd, width * hd, height * hd};
}

// The colours a field's html names (font colour='#rrggbb').
inline std::vector<std::uint32_t> htmlColours(const std::string& html) {
  std::vector<std::uint32_t> colours;
  for (std::size_t at = html.find("olor="); at != std::string::npos; at = html.find("olor=", at + 1)) {
    std::size_t from = at + 5;
    while (from < html.size() && (html[from] == '"' || html[from] == '\'' || html[from] == '#')) ++from;
    if (from + 6 > html.size()) break;
    const std::string hex = html.substr(from, 6);
    if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
      colours.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
  }
  return colours;
}

inline std::string plain(const std::string& text) {
  std::string out;
  bool tag = false;
  for (const char c : text) {
    if (c == '<') tag = true;
    if (!tag) out += (c == '\n' || c == '\r') ? ' ' : c;
    if (c == '>') tag = false;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  if (out.size() > 40) out = out.substr(0, 40) + "...";
  return out;
}

class Walk {
 public:
  Walk(const Scene& scene, int firstLayer) : m_scene(scene) {
    for (int layer = firstLayer; layer < static_cast<int>(scene.layers.size()); ++layer) {
      if (!scene.layers[layer] || !scene.layers[layer]->get_visible()) continue;
      std::vector<veltmark::graphic::VltViewObject*> chain;
      visit(*scene.layers[layer], layer, "L" + std::to_string(layer), kNoClip, 1.0, chain, nullptr);
    }
  }
  std::vector<Item> items;

 private:
  static constexpr Rectangle kNoClip{-1e6, -1e6, 2e6, 2e6};

  // A container that takes touches itself and holds no button nor other
  // such container: an icon that acts as a button (the right panel's cards).
  static bool isTouchIcon(veltmark::graphic::VltViewObjectContainer& container) {
    if (!container.get_touchEnable() || dynamic_cast<render::RenderLayerNME*>(&container)) return false;
    std::function<bool(const veltmark::graphic::VltViewObjectContainer&)> holdsTouch =
        [&](const veltmark::graphic::VltViewObjectContainer& box) {
          for (const auto& child : box.children()) {
            auto* inner = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(child.get());
            if (!inner) continue;
            if (inner->get_touchEnable() || dynamic_cast<veltmark::gui::VltButton*>(inner) || holdsTouch(*inner))
              return true;
          }
          return false;
        };
    return !holdsTouch(container);
  }

  static std::string kindName(veltmark::graphic::VltViewObject& view) {
    if (dynamic_cast<veltmark::graphic::VltTextFieldNME*>(&view)) return "Text";
    if (dynamic_cast<veltmark::gui::VltButton*>(&view)) return "Button";
    if (dynamic_cast<veltmark::graphic::VltGraphicsNME*>(&view)) return "Graphics";
    if (dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(&view)) return "Sprite";
    return "Picture";
  }

  void visit(veltmark::graphic::VltViewObject& view, int layer, const std::string& path, Rectangle clip,
             double alpha, std::vector<veltmark::graphic::VltViewObject*>& chain,
             veltmark::graphic::VltViewObject* button) {
    if (!view.get_visible()) return;
    alpha *= view.get_alpha();
    if (alpha <= 0.1) return;
    Item item;
    item.view = &view;
    item.layer = layer;
    item.order = static_cast<int>(items.size());
    item.path = path;
    item.clip = clip;
    item.chain = chain;
    item.button = button;
    auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(&view);
    if (auto* field = dynamic_cast<veltmark::graphic::VltTextFieldNME*>(&view)) {
      const Rectangle drawn = drawnText(*field);
      if (drawn.width <= 0) return;
      item.kind = Kind::Text;
      item.rect = stageBox(view, drawn, m_scene.origin);
      const auto format = field->get_textFormat();
      item.size = format ? format->size : 12;
      item.inks = htmlColours(field->get_htmlText());
      item.inks.push_back(format ? static_cast<std::uint32_t>(format->color) & 0xFFFFFF : 0xFFFFFF);
      item.text = plain(field->get_text().empty() ? field->get_htmlText() : field->get_text());
      items.push_back(item);
      return;
    }
    if (dynamic_cast<veltmark::gui::VltButton*>(&view) || (!button && container && isTouchIcon(*container))) {
      item.kind = Kind::Button;
      if (!button) button = &view;
    } else if (container) {
      item.kind = Kind::Picture;  // a plain container: not kept, its leaves are
    } else {
      item.kind = dynamic_cast<veltmark::graphic::VltGraphicsNME*>(&view) ? Kind::Graphic : Kind::Picture;
      Rectangle local;
      try {
        local = view.getBounds(&view);
      } catch (...) {
        return;
      }
      if (local.width <= 0 || local.height <= 0) return;
      item.rect = stageBox(view, local, m_scene.origin);
      items.push_back(item);
      return;
    }
    if (!container) return;
    if (container->clipRect) {
      // The clip lies in the container's own space as it is drawn.
      const Rectangle own = stageBox(view, *container->clipRect, m_scene.origin);
      clip = intersect(clip, own);
    }
    const std::size_t place = items.size();
    const bool kept = item.kind == Kind::Button;
    if (kept) items.push_back(item);
    chain.push_back(&view);
    const auto& children = container->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const auto& child = children[i];
      if (!child) continue;
      const std::string name = child->get_name().empty()
                                   ? kindName(*child) + "[" + std::to_string(i) + "]"
                                   : child->get_name();
      visit(*child, layer, path + "/" + name, clip, alpha, chain, button);
    }
    chain.pop_back();
    if (kept) {
      // The button's box: its shown faces.
      Item& self = items[place];
      self.end = static_cast<int>(items.size()) - 1;
      bool first = true;
      for (std::size_t i = place + 1; i < items.size(); ++i) {
        if (items[i].kind != Kind::Picture) continue;
        if (first) {
          self.rect = items[i].rect;
          first = false;
        } else {
          const double x0 = std::min(self.rect.x, items[i].rect.x), y0 = std::min(self.rect.y, items[i].rect.y);
          const double x1 = std::max(self.rect.right(), items[i].rect.right());
          const double y1 = std::max(self.rect.bottom(), items[i].rect.bottom());
          self.rect = {x0, y0, x1 - x0, y1 - y0};
        }
      }
      if (first) self.rect = {};
    }
  }

  const Scene& m_scene;
};

// Whether a is drawn above b: a later layer, or in one layer the texts above
// the pictures above the vector drawings, each in the tree's order.
inline bool drawnAbove(const Item& a, const Item& b) {
  if (a.layer != b.layer) return a.layer > b.layer;
  const auto rank = [](Kind kind) { return kind == Kind::Graphic ? 0 : kind == Kind::Text ? 2 : 1; };
  if (rank(a.kind) != rank(b.kind)) return rank(a.kind) > rank(b.kind);
  return a.order > b.end && a.order > b.order;
}

// The share of an area's pixels that differ between two pictures by more
// than a little in sum.
inline double changedShare(const BitmapData& a, const BitmapData& b, const Rectangle& area) {
  const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
  const int x1 = std::min({a.width(), b.width(), static_cast<int>(std::ceil(area.right()))});
  const int y1 = std::min({a.height(), b.height(), static_cast<int>(std::ceil(area.bottom()))});
  int changed = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      int sum = 0;
      for (const int shift : {16, 8, 0})
        sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
      ++all;
      if (sum > 30) ++changed;
    }
  return all == 0 ? 0 : static_cast<double>(changed) / all;
}

// The frame drawn again with the views hidden, then shown again as before.
inline std::shared_ptr<BitmapData> without(const Scene& scene, const std::vector<const Item*>& hidden) {
  for (const Item* item : hidden) item->view->set_visible(false);
  auto frame = scene.redraw();
  for (const Item* item : hidden) item->view->set_visible(true);
  return frame;
}

struct Contrast {
  bool measured = false;
  std::uint32_t ink = 0;
  std::uint32_t back = 0;
  double ratio = 0;
};

// The text's ink (of its colours, the one the picture shows most of) and the
// median of the pixels round it that are not ink.
inline Contrast contrastOf(const BitmapData& frame, const Rectangle& drawn, const std::vector<std::uint32_t>& inks) {
  Contrast result;
  const int x0 = std::max(0, static_cast<int>(drawn.x)), y0 = std::max(0, static_cast<int>(drawn.y));
  const int x1 = std::min(frame.width(), static_cast<int>(std::ceil(drawn.right())));
  const int y1 = std::min(frame.height(), static_cast<int>(std::ceil(drawn.bottom())));
  if (x1 - x0 < 2 || y1 - y0 < 2) return result;
  int best = 0;
  for (const std::uint32_t ink : inks) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += hud::test::capture::nearRgb(frame.getPixel32(x, y), ink, 10);
    if (count > best) best = count, result.ink = ink;
  }
  if (best < 4) return result;
  int tx0 = x1, ty0 = y1, tx1 = x0, ty1 = y0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (hud::test::capture::nearRgb(frame.getPixel32(x, y), result.ink, 10))
        tx0 = std::min(tx0, x), ty0 = std::min(ty0, y), tx1 = std::max(tx1, x + 1), ty1 = std::max(ty1, y + 1);
  const int bx0 = std::max(0, tx0 - 4), by0 = std::max(0, ty0 - 4);
  const int bx1 = std::min(frame.width(), tx1 + 4), by1 = std::min(frame.height(), ty1 + 4);
  // What is not ink; when next to nothing is, the text melts into what is
  // round it and every pixel counts.
  std::vector<int> channels[3];
  for (const int apart : {24, -1})
    if (channels[0].size() < 8) {
      for (auto& values : channels) values.clear();
      for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x) {
          const std::uint32_t p = frame.getPixel32(x, y);
          if (apart > 0 && hud::test::capture::nearRgb(p, result.ink, apart)) continue;
          channels[0].push_back((p >> 16) & 0xFF);
          channels[1].push_back((p >> 8) & 0xFF);
          channels[2].push_back(p & 0xFF);
        }
    }
  for (auto& values : channels) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    result.back = (result.back << 8) | static_cast<std::uint32_t>(values[values.size() / 2]);
  }
  result.measured = true;
  result.ratio = e2e::contrast(result.ink, result.back);
  return result;
}

}  // namespace detail

// Audits the scene as the frame shows it; the frame must be the scene's
// own picture (Scene::redraw, or the stage's capture right after a step).
// The line boxes of a face hold room above its capitals and below its
// baseline: a drawn text may pass its panel's edge by this much.
constexpr double kSlack = 3;

inline Report audit(const std::string& screen, const Scene& scene, const BitmapData& frame) {
  using detail::Item;
  using detail::Kind;
  Report report;
  int first = 0;
  for (int i = 0; i < static_cast<int>(scene.dims.size()); ++i)
    if (scene.dims[i] >= 30 && scene.layers[i] && scene.layers[i]->get_visible()) first = i;
  if (scene.first >= 0) first = scene.first;
  const detail::Walk walk(scene, first);
  const auto& items = walk.items;
  if (std::getenv("VELTMARK_AUDIT_TRACE")) {
    std::fprintf(stderr, "audit %s: from layer %d of %zu, %zu views\n", screen.c_str(), first, scene.layers.size(),
                 items.size());
    for (const detail::Item& item : items)
      std::fprintf(stderr, "  %s %s %s \"%s\"\n", item.path.c_str(), rectText(item.rect).c_str(),
                   rectText(item.clip).c_str(), item.text.c_str());
  }
  const Rectangle screenRect{0, 0, static_cast<double>(frame.width()), static_cast<double>(frame.height())};
  const auto add = [&](Check check, const Item& item, const Rectangle& rect, const std::string& other,
                       const Rectangle& otherRect) {
    Finding finding;
    finding.check = check;
    finding.screen = screen;
    finding.element = item.path;
    finding.text = item.text;
    finding.rect = rect;
    finding.other = other;
    finding.otherRect = otherRect;
    report.findings.push_back(finding);
    return &report.findings.back();
  };

  // The shown texts: the part of each that the clips leave.
  std::vector<const Item*> texts;
  std::vector<Rectangle> shown(items.size());
  for (const Item& item : items) {
    if (item.kind != Kind::Text) continue;
    const Rectangle part = detail::intersect(detail::intersect(item.rect, item.clip), screenRect);
    if (part.width < 2 || part.height < 2) continue;
    shown[item.order] = part;
    texts.push_back(&item);
  }
  report.texts = static_cast<int>(texts.size());

  // Covered texts: the pictures of later layers over them, hidden a layer
  // at a time (each is above every text of the layer).
  std::set<int> coveredTexts;
  std::set<int> layersWithTexts;
  for (const Item* text : texts) layersWithTexts.insert(text->layer);
  for (const int layer : layersWithTexts) {
    std::vector<const Item*> covers;
    for (const Item& picture : items) {
      if (picture.layer <= layer || (picture.kind != Kind::Picture && picture.kind != Kind::Graphic)) continue;
      const Rectangle seen = detail::intersect(picture.rect, picture.clip);
      for (const Item* text : texts) {
        const Rectangle& part = shown[text->order];
        if (text->layer == layer && detail::area(detail::intersect(seen, part)) > 0.1 * detail::area(part)) {
          covers.push_back(&picture);
          break;
        }
      }
    }
    if (covers.empty()) continue;
    const auto bare = detail::without(scene, covers);
    for (const Item* text : texts) {
      if (text->layer != layer) continue;
      const Rectangle& part = shown[text->order];
      if (detail::changedShare(frame, *bare, part) < 0.2) continue;
      coveredTexts.insert(text->order);
      const Item* top = nullptr;
      double most = 0;
      for (const Item* cover : covers) {
        const double overlap = detail::area(detail::intersect(detail::intersect(cover->rect, cover->clip), part));
        if (overlap > most || (overlap == most && overlap > 0)) most = overlap, top = cover;
      }
      // A text of a scrolled sheet that runs on beneath the frame below it
      // is scrolled to, not covered.
      if (top && text->clip.width < 1e5 && top->rect.bottom() >= part.bottom() - kSlack) continue;
      add(Check::Covered, *text, part, top ? "under " + top->path : "under a later layer",
          top ? top->rect : Rectangle{});
    }
  }
  scene.redraw();

  // Inside: the panel of each text.
  for (const Item* text : texts) {
    const Rectangle& part = shown[text->order];
    // A picture under a quarter of the drawn text or more.
    const auto under = [&](const Item& picture) {
      return detail::area(detail::intersect(picture.rect, part)) >= 0.25 * detail::area(part);
    };
    std::string panelName;
    Rectangle panel = screenRect;
    bool found = false;
    // Up the ancestors: pictures drawn before the branch, then the clip.
    for (int level = static_cast<int>(text->chain.size()) - 1; level >= 0 && !found; --level) {
      auto* ancestor = text->chain[level];
      const Item* best = nullptr;
      double bestShare = 0;
      for (const Item& picture : items) {
        if (picture.kind != Kind::Picture || picture.layer != text->layer || picture.order >= text->order) continue;
        if (picture.chain.size() <= static_cast<std::size_t>(level) || picture.chain[level] != ancestor) continue;
        // Drawn before the branch: not inside the text's own ancestors below
        // this level (those are the branch itself).
        const bool sameBranch = picture.chain.size() > static_cast<std::size_t>(level + 1) &&
                          text->chain.size() > static_cast<std::size_t>(level + 1) &&
                          picture.chain[level + 1] == text->chain[level + 1];
        if (sameBranch) continue;
        const bool face = dynamic_cast<veltmark::gui::VltButton*>(text->button) != nullptr &&
                          picture.button == text->button;
        if (!under(picture)) continue;
        if (!face && detail::area(picture.rect) < detail::area(part)) continue;
        // The one under most of the text; of equals, the nearest drawn.
        const double share = detail::area(detail::intersect(picture.rect, part));
        if (share >= bestShare) best = &picture, bestShare = share;
      }
      if (best) {
        panel = best->rect;
        panelName = best->path;
        found = true;
        break;
      }
      if (auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(ancestor);
          container && container->clipRect) {
        panel = detail::stageBox(*ancestor, *container->clipRect, scene.origin);
        panelName = "the clip of " +
                    (ancestor->get_name().empty() ? std::string("its container") : ancestor->get_name());
        found = true;
      }
    }
    const Rectangle inPanel = detail::intersect(panel, screenRect);
    if (!detail::within(part, inPanel, kSlack)) {
      add(Check::Inside, *text, part, found ? "outside " + panelName : "outside the screen", inPanel);
    } else if (text->rect.height > 0 &&
               (text->rect.x < text->clip.x - kSlack || text->rect.right() > text->clip.right() + kSlack) &&
               part.height >= text->rect.height * 0.5) {
      add(Check::Inside, *text, text->rect, "cut at a side by a clip", text->clip);
    }
  }

  // Overlap: pairs of shown texts (a near copy is a shadow).
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Item& a = *texts[i];
      const Item& b = *texts[j];
      if (coveredTexts.contains(a.order) || coveredTexts.contains(b.order)) continue;
      const Rectangle both = detail::intersect(shown[a.order], shown[b.order]);
      if (both.width <= 2 || both.height <= 2) continue;
      if (a.text == b.text && std::abs(a.rect.x - b.rect.x) <= 3 && std::abs(a.rect.y - b.rect.y) <= 3) continue;
      add(Check::Overlap, b, both, "with " + a.path + " \"" + a.text + "\"", shown[a.order]);
    }

  // Covered buttons: the pictures drawn above their centre.
  for (const Item& button : items) {
    if (button.kind != Kind::Button || button.rect.width <= 0) continue;
    if (button.button != nullptr && button.button != button.view) continue;  // a button inside a button
    const Point centre = detail::middle(button.rect);
    if (!detail::contains(screenRect, centre) || !detail::contains(button.clip, centre)) continue;
    ++report.buttons;
    std::vector<const Item*> covers;
    for (const Item& picture : items) {
      if (picture.kind != Kind::Picture && picture.kind != Kind::Graphic) continue;
      if (picture.order > button.order && picture.order <= button.end) continue;  // its own faces
      if (!detail::drawnAbove(picture, button)) continue;
      // A mark lying on the button, smaller than it (a lock, a count), is
      // the button's own.
      if (detail::within(picture.rect, button.rect, 2) && detail::area(picture.rect) < detail::area(button.rect))
        continue;
      if (detail::contains(detail::intersect(picture.rect, picture.clip), centre)) covers.push_back(&picture);
    }
    if (covers.empty()) continue;
    const Rectangle spot{centre.x - 3, centre.y - 3, 7, 7};
    const auto bare = detail::without(scene, covers);
    if (detail::changedShare(frame, *bare, spot) < 0.3) continue;
    // Named by the topmost cover that changes the spot alone.
    const Item* top = covers.back();
    for (auto it = covers.rbegin(); it != covers.rend(); ++it) {
      if (detail::changedShare(frame, *detail::without(scene, {*it}), spot) >= 0.3) {
        top = *it;
        break;
      }
    }
    // Named with its caption, when it has one.
    Item named = button;
    for (int i = button.order + 1; i <= button.end && named.text.empty(); ++i)
      if (items[i].kind == Kind::Text) named.text = items[i].text;
    add(Check::Covered, named, spot, "under " + top->path, top->rect);
  }
  scene.redraw();

  // Contrast of each text not covered.
  for (const Item* text : texts) {
    if (coveredTexts.contains(text->order)) continue;
    const detail::Contrast measured = detail::contrastOf(frame, shown[text->order], text->inks);
    if (!measured.measured) continue;
    ++report.contrasts;
    const double minimum = text->size >= 24 ? 3.0 : 4.5;
    if (measured.ratio >= minimum) continue;
    char colours[64];
    std::snprintf(colours, sizeof colours, "#%06X on #%06X", measured.ink, measured.back);
    Finding* finding = add(Check::Contrast, *text, shown[text->order], colours, {});
    finding->ratio = measured.ratio;
    finding->minimum = minimum;
  }
  return report;
}

// A list of faults known to be there, one a line: screen | check | element
// | text, as Finding::key() writes them; '#' starts a comment. The list only
// shrinks: a listed fault that no longer occurs is a failure, so that the
// line is struck when its fault is mended.
class KnownFaults {
 public:
  explicit KnownFaults(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      const auto hash = line.find('#');
      if (hash == 0) continue;
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      if (line.empty()) continue;
      m_listed.push_back(line);
    }
    m_loaded = in.eof();
  }
  bool loaded() const { return m_loaded; }
  bool listed(const Finding& finding) {
    const std::string key = finding.key();
    for (std::size_t i = 0; i < m_listed.size(); ++i)
      if (m_listed[i] == key) {
        m_seen.insert(i);
        return true;
      }
    return false;
  }
  // The listed faults that did not occur, for the screens audited.
  std::vector<std::string> gone(const std::set<std::string>& screens) const {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < m_listed.size(); ++i) {
      const std::string screen = m_listed[i].substr(0, m_listed[i].find(" | "));
      if (!m_seen.contains(i) && screens.contains(screen)) result.push_back(m_listed[i]);
    }
    return result;
  }

 private:
  std::vector<std::string> m_listed;
  std::set<std::size_t> m_seen;
  bool m_loaded = false;
};

}  // namespace gui::audit
