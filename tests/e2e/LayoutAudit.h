#pragma once
// A layout audit of what a screen shows: its view tree, walked layer by
// layer in the order it is drawn, and a picture of the frame. Nine checks:
//
//  inside    every shown text's drawn text (its laid-out lines, not its
//            box, after the clip of any scroll or mask container above it)
//            lies inside its panel and inside the screen; and no clip cuts a
//            text at its left or right side (the game's scroll containers
//            scroll up and down: a text cut at a side is a column that does
//            not fit, a text cut at its top or bottom is scrolled); but a
//            line of it that a clip cuts at its top or bottom shows none of
//            its ink: a line is read whole or not at all.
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
//  margin    every text's ink (the pixels it changes toward its colour)
//            keeps 2 px from the edges of the picture it sits on and from a
//            divider (a picture at most 6 px thick) across it.
//  list      entries of one size in a container (containers that hold a
//            text or a button) overlap by no more than 2 px; three or more
//            in a column or a row are not cut by a clip or the screen, but
//            where a scroller moves them and past the first, nor lie partly
//            under a picture drawn above them that is no entry.
//  scroll    a clipped sheet whose lines or entries run past its clip is
//            moved by one of the scene's scrollers, and moved as far as it
//            goes brings the last and the first wholly into view, clear of
//            any frame drawn over the clip's edge.
//  under     (with covered) no button has a quarter of its face or more
//            under a later picture: a window or the HUD over it. The
//            caller's marks of the field (a tower built on the map's last
//            row, an open tile window's icons) are held to it as buttons.
//  figures   no two figures on a screen a hair apart, one with decimals
//            (one quantity worked out two ways), and no counter a / b past
//            its goal.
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
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Legibility.h"
#include "gui/item/ScrollLimiter.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/TextLines.h"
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

enum class Check { Inside, Overlap, Covered, Contrast, Margin, List, Scroll, Under, Figures };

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
    case Check::Margin:
      return "margin";
    case Check::List:
      return "list";
    case Check::Scroll:
      return "scroll";
    case Check::Under:
      return "under";
    case Check::Figures:
      return "figures";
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
  // What scrolls the screen's sheets: a clipped sheet whose lines run on
  // past its clip must be one of these, and scroll them all into view.
  std::vector<std::shared_ptr<gui::item::ScrollLimiter>> scrollers;
  // Views of the field that the player must see whole (a tower built on the
  // map, the icons of an open tile window): audited as buttons are, so that
  // one lying under the HUD's bar or under a letter is found.
  std::vector<const veltmark::graphic::VltViewObject*> marks;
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
  veltmark::graphic::VltViewObject* button = nullptr;    // the button it belongs to
  // Texts.
  std::string text;
  double size = 0;
  std::vector<std::uint32_t> inks;
};

// A container walked: the items of its subtree, the clip round it (its own
// included) and its own clip.
struct Box {
  veltmark::graphic::VltViewObject* view = nullptr;
  int layer = 0;
  int begin = 0;
  int end = 0;
  std::string path;
  Rectangle clip;
  std::optional<Rectangle> ownClip;
  std::vector<veltmark::graphic::VltViewObject*> chain;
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
inline Rectangle stageBox(veltmark::graphic::VltViewObject& view, const Rectangle& local,
                          const Point& origin) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Point& corner : {Point{local.x, local.y}, Point{local.right(), local.y},
                              Point{local.x, local.bottom()}, Point{local.right(), local.bottom()}}) {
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
  // Every container walked, in preorder: its items are [begin, end).
  std::vector<Box> boxes;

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
            if (inner->get_touchEnable() || dynamic_cast<veltmark::gui::VltButton*>(inner) ||
                holdsTouch(*inner))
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
    const bool mark = std::find(m_scene.marks.begin(), m_scene.marks.end(), &view) != m_scene.marks.end();
    if (dynamic_cast<veltmark::gui::VltButton*>(&view) ||
        (!button && container && (mark || isTouchIcon(*container)))) {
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
    std::optional<Rectangle> ownClip;
    if (container->clipRect) {
      // The clip lies in the parent's space: the container scrolls beneath
      // it.
      ownClip = chain.empty() ? stageBox(view, *container->clipRect, m_scene.origin)
                              : stageBox(*chain.back(), *container->clipRect, m_scene.origin);
      clip = intersect(clip, *ownClip);
    }
    const std::size_t place = items.size();
    const bool kept = item.kind == Kind::Button;
    if (kept) items.push_back(item);
    const std::size_t boxPlace = boxes.size();
    boxes.push_back({&view, layer, static_cast<int>(place), 0, path, clip, ownClip, chain});
    chain.push_back(&view);
    const auto& children = container->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const auto& child = children[i];
      if (!child) continue;
      const std::string name =
          child->get_name().empty() ? kindName(*child) + "[" + std::to_string(i) + "]" : child->get_name();
      visit(*child, layer, path + "/" + name, clip, alpha, chain, button);
    }
    chain.pop_back();
    boxes[boxPlace].end = static_cast<int>(items.size());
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
          const double x0 = std::min(self.rect.x, items[i].rect.x),
                       y0 = std::min(self.rect.y, items[i].rect.y);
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

// The sum of the channels' differences of two colours.
inline int colourDistance(std::uint32_t p, std::uint32_t q) {
  int sum = 0;
  for (const int shift : {16, 8, 0})
    sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
  return sum;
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
      ++all;
      if (colourDistance(a.getPixel32(x, y), b.getPixel32(x, y)) > 30) ++changed;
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
  Rectangle inkBox;  // the pixels of the ink on the stage
};

// The text's ink (of its colours, the one the picture shows most of) and the
// median of the pixels round it that are not ink.
inline Contrast contrastOf(const BitmapData& frame, const Rectangle& drawn,
                           const std::vector<std::uint32_t>& inks) {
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
        tx0 = std::min(tx0, x), ty0 = std::min(ty0, y), tx1 = std::max(tx1, x + 1),
        ty1 = std::max(ty1, y + 1);
  result.inkBox = {static_cast<double>(tx0), static_cast<double>(ty0), static_cast<double>(tx1 - tx0),
                   static_cast<double>(ty1 - ty0)};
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

// A drawn text keeps this far from the edge of its plate and from a divider.
constexpr double kMargin = 2;
// The share of a button's face that a later picture may hide.
constexpr double kUnderShare = 0.25;

namespace detail {

// The picture a text sits on.
struct Plate {
  Rectangle rect;
  std::string name;
};

inline std::string pixels(double value) {
  char line[40];
  std::snprintf(line, sizeof line, "%.0f px", value);
  return line;
}

// Margin: the ink of each text (what the frame shows of its colour) at
// least kMargin inside the plate it sits on, and as far from a divider (a
// picture at most 6 px thick and six times as long) across a quarter of
// its width or more. A clip is no plate: a sheet's lines scroll under it.
template <class Add>
void margins(const std::vector<Item>& items, const std::vector<const Item*>& texts,
             const std::vector<std::optional<Plate>>& plates, const std::vector<Rectangle>& inks, Add& add) {
  std::vector<const Item*> dividers;
  for (const Item& item : items) {
    if (item.kind != Kind::Picture && item.kind != Kind::Graphic) continue;
    const Rectangle& r = item.rect;
    const double thin = std::min(r.width, r.height), length = std::max(r.width, r.height);
    if (thin > 0 && thin <= 6 && length >= 24 && length >= 6 * thin) dividers.push_back(&item);
  }
  for (const Item* text : texts) {
    const Rectangle& ink = inks[text->order];
    if (ink.width <= 0 || ink.height <= 0) continue;
    if (const auto& plate = plates[text->order]) {
      const Rectangle& r = plate->rect;
      const double gap =
          std::min({ink.x - r.x, ink.y - r.y, r.right() - ink.right(), r.bottom() - ink.bottom()});
      if (gap < kMargin) {
        add(Check::Margin, *text, ink, pixels(gap) + " from the edge of " + plate->name, r);
        continue;
      }
    }
    for (const Item* divider : dividers) {
      if (divider->layer != text->layer) continue;
      const Rectangle line = intersect(divider->rect, divider->clip);
      if (line.width <= 0 || line.height <= 0) continue;
      const bool across = line.width >= line.height;
      const double shared = across ? std::min(ink.right(), line.right()) - std::max(ink.x, line.x)
                                   : std::min(ink.bottom(), line.bottom()) - std::max(ink.y, line.y);
      if (shared < 0.25 * (across ? ink.width : ink.height)) continue;
      const double gap = across ? std::max(line.y - ink.bottom(), ink.y - line.bottom())
                                : std::max(line.x - ink.right(), ink.x - line.right());
      if (gap < kMargin) {
        add(Check::Margin, *text, ink, pixels(gap) + " from the divider " + divider->path, line);
        break;
      }
    }
  }
}

// The box of what a container draws: its pictures and texts; or of what
// it says and takes clicks on: its texts and buttons.
inline Rectangle extentOf(const std::vector<Item>& items, const Box& box, bool content = false) {
  Rectangle all;
  bool first = true;
  for (int i = box.begin; i < box.end; ++i) {
    const Item& item = items[i];
    if (item.kind != (content ? Kind::Button : Kind::Picture) && item.kind != Kind::Text) continue;
    if (item.rect.width <= 0 || item.rect.height <= 0) continue;
    if (first) {
      all = item.rect;
      first = false;
    } else {
      const double x0 = std::min(all.x, item.rect.x), y0 = std::min(all.y, item.rect.y);
      all = {x0, y0, std::max(all.right(), item.rect.right()) - x0,
             std::max(all.bottom(), item.rect.bottom()) - y0};
    }
  }
  return all;
}

// The scroller that moves a container or one inside it, of those the scene
// knows.
inline std::shared_ptr<gui::item::ScrollLimiter> scrollerOf(const Scene& scene, const Walk& walk,
                                                            const Box& box) {
  for (const auto& scroller : scene.scrollers) {
    if (!scroller || !scroller->get_viewObject()) continue;
    const auto* moved = scroller->get_viewObject().get();
    if (moved == box.view) return scroller;
    for (int i = box.begin; i < box.end; ++i)
      if (std::find(walk.items[i].chain.begin(), walk.items[i].chain.end(), moved) !=
          walk.items[i].chain.end())
        return scroller;
  }
  return nullptr;
}

// List: a container of entries (the containers in it). Entries of one size
// that lie apart (not a face over a face) must not overlap by more than
// 2 px. Three or more entries in a column or a row are a list: none may be
// cut by a clip or the screen unless a scroller moves it (and then not its
// first entry, where a list starts), nor lie partly under a picture drawn
// above it that is no part of the list's entries.
template <class Add>
void lists(const Scene& scene, const Walk& walk, const BitmapData& frame, const Rectangle& screenRect,
           Add& add) {
  const auto& items = walk.items;
  const auto& boxes = walk.boxes;
  // The entries of each container.
  std::vector<std::vector<int>> entries(boxes.size());
  {
    std::vector<int> open;  // the boxes on the path to the current one
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      if (boxes[i].chain.empty()) open.clear();
      while (!open.empty() && (boxes[open.back()].chain.size() >= boxes[i].chain.size() ||
                               boxes[open.back()].view != boxes[i].chain.back()))
        open.pop_back();
      if (!open.empty()) entries[open.back()].push_back(i);
      open.push_back(i);
    }
  }
  const auto entryItem = [&](const Box& box) {
    Item item;
    item.path = box.path;
    for (int i = box.begin; i < box.end && item.text.empty(); ++i)
      if (items[i].kind == Kind::Text) item.text = items[i].text;
    return item;
  };
  struct Cut {
    int entry;
    Rectangle seen;
    std::vector<const Item*> covers;
  };
  std::vector<Cut> cuts;
  for (std::size_t parent = 0; parent < boxes.size(); ++parent) {
    std::vector<std::pair<int, Rectangle>> shownEntries;
    for (const int entry : entries[parent]) {
      // An entry says something or takes clicks: the world's pieces are no
      // list, nor are the caller's marks of the field among them (a
      // tower's picture may reach past the field's edge).
      if (extentOf(items, boxes[entry], true).width <= 0) continue;
      if (std::find(scene.marks.begin(), scene.marks.end(), boxes[entry].view) != scene.marks.end()) continue;
      const Rectangle extent = extentOf(items, boxes[entry]);
      const Rectangle seen = intersect(intersect(extent, boxes[entry].clip), screenRect);
      if (area(seen) > 0) shownEntries.push_back({entry, extent});
    }
    if (shownEntries.size() < 2) continue;
    // Overlaps of entries of one size.
    std::set<int> told;
    for (std::size_t i = 0; i < shownEntries.size(); ++i)
      for (std::size_t j = i + 1; j < shownEntries.size(); ++j) {
        const Rectangle& a = shownEntries[i].second;
        const Rectangle& b = shownEntries[j].second;
        if (std::abs(a.width - b.width) > 2 || std::abs(a.height - b.height) > 2) continue;
        if (std::abs(a.x - b.x) < 0.25 * a.width && std::abs(a.y - b.y) < 0.25 * a.height) continue;
        const Rectangle both = intersect(a, b);
        if (both.width <= 2 || both.height <= 2 || told.contains(shownEntries[j].first)) continue;
        told.insert(shownEntries[j].first);
        add(Check::List, entryItem(boxes[shownEntries[j].first]), both,
            "overlaps " + boxes[shownEntries[i].first].path + " by " +
                pixels(std::min(both.width, both.height)),
            a);
      }
    // A column or a row of three or more.
    if (shownEntries.size() < 3) continue;
    const auto aligned = [&](bool column) {
      for (const auto& [entry, extent] : shownEntries) {
        const Rectangle& first = shownEntries.front().second;
        if (column ? (std::abs(extent.x - first.x) > 2 || std::abs(extent.width - first.width) > 2)
                   : (std::abs(extent.y - first.y) > 2 || std::abs(extent.height - first.height) > 2))
          return false;
      }
      return true;
    };
    const bool column = aligned(true);
    if (!column && !aligned(false)) continue;
    const bool scrolled = scrollerOf(scene, walk, boxes[parent]) != nullptr;
    // The first entry: the one nearest the list's start.
    int first = shownEntries.front().first;
    double start = 1e9;
    for (const int entry : entries[parent]) {
      const Rectangle extent = extentOf(items, boxes[entry]);
      if (extent.width <= 0) continue;
      const double at = column ? extent.y : extent.x;
      if (at < start) start = at, first = entry;
    }
    for (const auto& [entry, extent] : shownEntries) {
      const Box& box = boxes[entry];
      const Rectangle seen = intersect(intersect(extent, box.clip), screenRect);
      // What it says and takes clicks on, whole inside the clip and the
      // screen (its plate may run on beneath them).
      const Rectangle content = extentOf(items, box, true);
      const Rectangle kept = intersect(intersect(content, box.clip), screenRect);
      if (!within(content, kept, kSlack) && (!scrolled || entry == first)) {
        add(Check::List, entryItem(box), kept,
            std::string("cut by ") + (within(content, screenRect, kSlack) ? "its clip" : "the screen's edge"),
            content);
        continue;
      }
      // The pictures drawn above it, not of the list's entries.
      Cut cut{entry, seen, {}};
      for (const Item& picture : items) {
        if (picture.kind != Kind::Picture || picture.layer < box.layer) continue;
        if (picture.layer == box.layer && picture.order < box.end) continue;
        bool ofAnEntry = false;
        for (const int other : entries[parent])
          if (picture.order >= boxes[other].begin && picture.order < boxes[other].end) ofAnEntry = true;
        if (ofAnEntry) continue;
        if (area(intersect(intersect(picture.rect, picture.clip), seen)) > 0) cut.covers.push_back(&picture);
      }
      if (!cut.covers.empty()) cuts.push_back(std::move(cut));
    }
  }
  if (cuts.empty()) return;
  std::vector<const Item*> all;
  for (const Cut& cut : cuts) all.insert(all.end(), cut.covers.begin(), cut.covers.end());
  const auto bare = without(scene, all);
  for (const Cut& cut : cuts) {
    if (changedShare(frame, *bare, cut.seen) < 0.1) continue;
    const Item* top = nullptr;
    double most = 0;
    for (const Item* cover : cut.covers) {
      const double overlap = area(intersect(intersect(cover->rect, cover->clip), cut.seen));
      if (overlap >= most) most = overlap, top = cover;
    }
    add(Check::List, entryItem(boxes[cut.entry]), cut.seen, "cut under " + top->path, top->rect);
  }
  scene.redraw();
}

// The picture drawn above an item of a scrolled sheet (not of the sheet)
// that hides a fifth of it or more where the sheet stands now.
inline const Item* frameOver(const Scene& scene, const Walk& walk,
                             const veltmark::graphic::VltViewObject& content, const Item& item,
                             const Rectangle& now) {
  std::vector<const Item*> covers;
  for (const Item& picture : walk.items) {
    if (picture.kind != Kind::Picture) continue;
    if (item.kind == Kind::Text ? picture.layer <= item.layer : !drawnAbove(picture, item)) continue;
    if (std::find(picture.chain.begin(), picture.chain.end(), &content) != picture.chain.end()) continue;
    if (area(intersect(intersect(picture.rect, picture.clip), now)) > 0) covers.push_back(&picture);
  }
  if (covers.empty()) return nullptr;
  const auto shown = scene.redraw();
  const auto bare = without(scene, covers);
  if (changedShare(*shown, *bare, now) < 0.2) return nullptr;
  const Item* top = covers.front();
  double most = 0;
  for (const Item* cover : covers) {
    const double overlap = area(intersect(intersect(cover->rect, cover->clip), now));
    if (overlap >= most) most = overlap, top = cover;
  }
  return top;
}

// Scroll: a clipped container whose lines (texts) or entries (buttons) run
// on past its clip, above or below, is moved by a scroller of the scene,
// and that scroller, moved as far as it goes each way, brings the last and
// the first of them wholly into view.
template <class Add>
void scrolls(const Scene& scene, const Walk& walk, Add& add) {
  const auto& items = walk.items;
  for (const Box& box : walk.boxes) {
    if (!box.ownClip) continue;
    const Rectangle clip = *box.ownClip;
    const Item* lowest = nullptr;
    const Item* highest = nullptr;
    for (int i = box.begin; i < box.end; ++i) {
      const Item& item = items[i];
      const bool entry = item.kind == Kind::Button && (item.button == nullptr || item.button == item.view);
      if (item.kind != Kind::Text && !entry) continue;
      if (item.rect.width <= 0 || item.rect.height <= 0) continue;
      // Beside the clip is no line of its sheet.
      if (item.rect.right() <= clip.x || item.rect.x >= clip.right()) continue;
      if (!lowest || item.rect.bottom() > lowest->rect.bottom()) lowest = &item;
      if (!highest || item.rect.y < highest->rect.y) highest = &item;
    }
    if (!lowest) continue;
    const bool below = lowest->rect.bottom() > clip.bottom() + kSlack;
    const bool above = highest->rect.y < clip.y - kSlack;
    const auto scroller = scrollerOf(scene, walk, box);
    if (!below && !above) {
      // All inside the clip; the last may still lie under a frame over the
      // clip's bottom, where no scrolling brings it out.
      const auto& content = scroller && scroller->enable ? *scroller->get_viewObject() : *box.view;
      if (const Item* frame = frameOver(scene, walk, content, *lowest, lowest->rect))
        add(Check::Scroll, *lowest, lowest->rect, "under " + frame->path + ", and the sheet ends there",
            frame->rect);
      continue;
    }
    if (!scroller || !scroller->enable) {
      const Item& cut = below ? *lowest : *highest;
      add(Check::Scroll, cut, cut.rect, "runs past the clip of " + box.path + " and nothing scrolls it",
          clip);
      continue;
    }
    auto& content = *scroller->get_viewObject();
    const double y0 = content.get_y();
    const double from = content.localToGlobal({0, 0}).y;
    if (below) {
      scroller->MoveY(-1e7);
      const double dy = content.localToGlobal({0, 0}).y - from;
      Rectangle end = lowest->rect;
      end.y += dy;
      if (end.bottom() > clip.bottom() + kSlack) {
        content.set_y(y0);
        add(Check::Scroll, *lowest, end,
            "scrolled to the end, still " + pixels(end.bottom() - clip.bottom()) + " past the clip of " +
                box.path,
            clip);
      } else if (const Item* frame = frameOver(scene, walk, content, *lowest, end)) {
        content.set_y(y0);
        add(Check::Scroll, *lowest, end, "scrolled to the end, still under " + frame->path, frame->rect);
      }
      content.set_y(y0);
    }
    if (above) {
      scroller->MoveY(1e7);
      const double dy = content.localToGlobal({0, 0}).y - from;
      content.set_y(y0);
      Rectangle start = highest->rect;
      start.y += dy;
      if (start.y < clip.y - kSlack)
        add(Check::Scroll, *highest, start,
            "scrolled to the start, still " + pixels(clip.y - start.y) + " above the clip of " + box.path,
            clip);
    }
  }
}

// Figures: two figures on one screen a hair apart, one of them with
// decimals (1.51 and 1.49, 5.02 and 5), are one quantity worked out or
// rounded two ways; and a counter (a / b) never passes its goal.
template <class Add>
void figures(const std::vector<const Item*>& texts, const std::set<int>& covered, Add& add) {
  struct Figure {
    const Item* text;
    double value;
    bool decimals;
    std::string written;
  };
  static const std::regex counter(R"(^\s*(\d+)\s*/\s*(\d+)\s*$)");
  std::vector<Figure> all;
  for (const Item* text : texts) {
    if (covered.contains(text->order)) continue;
    std::smatch parts;
    if (std::regex_match(text->text, parts, counter) && std::stod(parts[1].str()) > std::stod(parts[2].str()))
      add(Check::Figures, *text, text->rect, "a counter past its goal", {});
    // Runs of digits and points; a version (two points, or a v before) is
    // no figure.
    const std::string& words = text->text;
    for (std::size_t at = 0; at < words.size();) {
      if (!std::isdigit(static_cast<unsigned char>(words[at]))) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < words.size() &&
             (std::isdigit(static_cast<unsigned char>(words[end])) || words[end] == '.'))
        ++end;
      std::string written = words.substr(at, end - at);
      const bool version = std::count(written.begin(), written.end(), '.') > 1 ||
                           (at > 0 && (words[at - 1] == 'v' || words[at - 1] == 'V'));
      at = end;
      while (!written.empty() && written.back() == '.') written.pop_back();
      if (!version)
        all.push_back({text, std::stod(written), written.find('.') != std::string::npos, written});
    }
  }
  std::set<const Item*> told;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Figure& a = all[i];
      const Figure& b = all[j];
      if (a.text == b.text || a.value == b.value || (!a.decimals && !b.decimals)) continue;
      const double apart = std::abs(a.value - b.value);
      if (apart > 0.05 + 1e-9 || apart > 0.05 * std::max(a.value, b.value) || told.contains(b.text)) continue;
      told.insert(b.text);
      add(Check::Figures, *b.text, b.text->rect, b.written + " here, " + a.written + " in " + a.text->path,
          a.text->rect);
    }
}

}  // namespace detail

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
    std::fprintf(stderr, "audit %s: from layer %d of %zu, %zu views\n", screen.c_str(), first,
                 scene.layers.size(), items.size());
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
      if (picture.layer <= layer || (picture.kind != Kind::Picture && picture.kind != Kind::Graphic))
        continue;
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
        const double overlap =
            detail::area(detail::intersect(detail::intersect(cover->rect, cover->clip), part));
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

  // Inside: the panel of each text. A picture that is a text's panel is
  // kept for the margin.
  std::vector<std::optional<detail::Plate>> plates(items.size());
  for (const Item* text : texts) {
    const Rectangle& part = shown[text->order];
    // A picture under a quarter of the drawn text or more (the whole text:
    // a line scrolled half out of its clip is not on what the other half
    // passes over).
    const Rectangle whole = detail::intersect(text->rect, screenRect);
    const auto under = [&](const Item& picture) {
      return detail::area(detail::intersect(picture.rect, whole)) >= 0.25 * detail::area(whole);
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
        if (picture.kind != Kind::Picture || picture.layer != text->layer || picture.order >= text->order)
          continue;
        if (picture.chain.size() <= static_cast<std::size_t>(level) || picture.chain[level] != ancestor)
          continue;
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
        plates[text->order] = detail::Plate{panel, panelName};
        break;
      }
      if (auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(ancestor);
          container && container->clipRect) {
        panel = detail::stageBox(level > 0 ? *text->chain[level - 1] : *ancestor, *container->clipRect,
                                 scene.origin);
        panelName = "the clip of " +
                    (ancestor->get_name().empty() ? std::string("its container") : ancestor->get_name());
        found = true;
      }
    }
    const Rectangle inPanel = detail::intersect(panel, screenRect);
    if (!detail::within(part, inPanel, kSlack)) {
      plates[text->order].reset();
      add(Check::Inside, *text, part, found ? "outside " + panelName : "outside the screen", inPanel);
    } else if (text->rect.height > 0 &&
               (text->rect.x < text->clip.x - kSlack || text->rect.right() > text->clip.right() + kSlack) &&
               part.height >= text->rect.height * 0.5) {
      add(Check::Inside, *text, text->rect, "cut at a side by a clip", text->clip);
    }
  }

  // Inside: a line that a clip cuts at its top or bottom shows none of its
  // ink (the text on the frame against the frame without it, over the part
  // of that line the clip leaves).
  {
    struct CutLine {
      const Item* text;
      Rectangle seen;
      Rectangle line;
    };
    std::vector<CutLine> cut;
    std::vector<const Item*> hidden;
    for (const Item* text : texts) {
      if (text->clip.width >= 1e5 || text->clip.height >= 1e5) continue;
      auto* field = dynamic_cast<veltmark::graphic::VltTextFieldNME*>(text->view);
      if (!field) continue;
      const std::size_t before = cut.size();
      for (const Rectangle& local : veltmark::graphic::text_lines::lineBoxes(*field)) {
        const Rectangle line = detail::stageBox(*field, local, scene.origin);
        const bool atTop = line.y < text->clip.y - kSlack && line.bottom() > text->clip.y + kSlack;
        const bool atBottom =
            line.bottom() > text->clip.bottom() + kSlack && line.y < text->clip.bottom() - kSlack;
        if (!atTop && !atBottom) continue;
        const Rectangle seen = detail::intersect(detail::intersect(line, text->clip), screenRect);
        if (seen.width >= 2 && seen.height >= 2) cut.push_back({text, seen, line});
      }
      if (cut.size() > before) hidden.push_back(text);
    }
    if (!cut.empty()) {
      const auto bare = detail::without(scene, hidden);
      std::set<int> told;
      for (const CutLine& line : cut) {
        if (told.contains(line.text->order) || detail::changedShare(frame, *bare, line.seen) < 0.02) continue;
        told.insert(line.text->order);
        add(Check::Inside, *line.text, line.seen,
            "a line cut in part by its clip (" + detail::pixels(line.seen.height) + " of its " +
                detail::pixels(line.line.height) + " shown)",
            line.text->clip);
      }
      scene.redraw();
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
      if (a.text == b.text && std::abs(a.rect.x - b.rect.x) <= 3 && std::abs(a.rect.y - b.rect.y) <= 3)
        continue;
      add(Check::Overlap, b, both, "with " + a.path + " \"" + a.text + "\"", shown[a.order]);
    }

  // Covered buttons: the pictures drawn above their centre. A button of a
  // scrolled sheet (one with a clip) that runs on beneath a frame at the
  // bottom is scrolled to: whether it can be is the scroll check's.
  const auto scrolledBeneath = [&](const Item& button, const Item& cover) {
    const Rectangle face = detail::intersect(detail::intersect(button.rect, button.clip), screenRect);
    return button.clip.width < 1e5 && cover.rect.y > face.y && cover.rect.bottom() >= face.bottom() - kSlack;
  };
  for (const Item& button : items) {
    if (button.kind != Kind::Button || button.rect.width <= 0) continue;
    if (button.button != nullptr && button.button != button.view) continue;  // a button inside a button
    const Point centre = detail::middle(button.rect);
    if (!detail::contains(screenRect, centre) || !detail::contains(button.clip, centre)) continue;
    ++report.buttons;
    // What is drawn above any of its face; the face as the clips and the
    // screen leave it.
    const Rectangle face = detail::intersect(detail::intersect(button.rect, button.clip), screenRect);
    std::vector<const Item*> covers;
    for (const Item& picture : items) {
      if (picture.kind != Kind::Picture && picture.kind != Kind::Graphic) continue;
      if (picture.order > button.order && picture.order <= button.end) continue;  // its own faces
      if (!detail::drawnAbove(picture, button)) continue;
      // A mark lying on the button, no larger than it (a lock, a count, the
      // ring of the chosen one), is the button's own.
      if (detail::within(picture.rect, button.rect, 2) &&
          detail::area(picture.rect) <= detail::area(button.rect))
        continue;
      if (detail::area(detail::intersect(detail::intersect(picture.rect, picture.clip), face)) > 0)
        covers.push_back(&picture);
    }
    if (covers.empty()) continue;
    const Rectangle spot{centre.x - 3, centre.y - 3, 7, 7};
    const auto bare = detail::without(scene, covers);
    if (detail::changedShare(frame, *bare, spot) < 0.3) {
      // Its centre is clear; a quarter of its face or more under a picture
      // of a later window or of the HUD is a button half hidden.
      if (detail::changedShare(frame, *bare, face) < kUnderShare) continue;
      const Item* top = nullptr;
      double most = 0;
      for (const Item* cover : covers) {
        const double overlap =
            detail::area(detail::intersect(detail::intersect(cover->rect, cover->clip), face));
        if (overlap >= most) most = overlap, top = cover;
      }
      if (scrolledBeneath(button, *top)) continue;
      Item named = button;
      for (int i = button.order + 1; i <= button.end && named.text.empty(); ++i)
        if (items[i].kind == Kind::Text) named.text = items[i].text;
      add(Check::Under, named, face, "under " + top->path, top->rect);
      continue;
    }
    std::erase_if(covers, [&](const Item* cover) {
      return !detail::contains(detail::intersect(cover->rect, cover->clip), centre);
    });
    if (covers.empty()) continue;
    // Named by the topmost cover that changes the spot alone.
    const Item* top = covers.back();
    for (auto it = covers.rbegin(); it != covers.rend(); ++it) {
      if (detail::changedShare(frame, *detail::without(scene, {*it}), spot) >= 0.3) {
        top = *it;
        break;
      }
    }
    if (scrolledBeneath(button, *top)) continue;
    // Named with its caption, when it has one.
    Item named = button;
    for (int i = button.order + 1; i <= button.end && named.text.empty(); ++i)
      if (items[i].kind == Kind::Text) named.text = items[i].text;
    add(Check::Covered, named, spot, "under " + top->path, top->rect);
  }
  scene.redraw();

  // Contrast of each text not covered.
  std::vector<Rectangle> inkBoxes(items.size());
  std::vector<std::uint32_t> contrastInks(items.size());
  for (const Item* text : texts) {
    if (coveredTexts.contains(text->order)) continue;
    const detail::Contrast measured = detail::contrastOf(frame, shown[text->order], text->inks);
    if (!measured.measured) continue;
    inkBoxes[text->order] = measured.inkBox;
    contrastInks[text->order] = measured.ink;
    ++report.contrasts;
    const double minimum = text->size >= 24 ? 3.0 : 4.5;
    if (measured.ratio >= minimum) continue;
    char colours[64];
    std::snprintf(colours, sizeof colours, "#%06X on #%06X", measured.ink, measured.back);
    Finding* finding = add(Check::Contrast, *text, shown[text->order], colours, {});
    finding->ratio = measured.ratio;
    finding->minimum = minimum;
  }

  // The ink of each text as the frame shows it: the pixels of its colour
  // that go when the texts are hidden (a plate's rim of that colour is no
  // ink).
  if (!texts.empty()) {
    const auto bare = detail::without(scene, texts);
    for (const Item* text : texts) {
      Rectangle& box = inkBoxes[text->order];
      if (box.width <= 0) continue;
      const std::uint32_t ink = contrastInks[text->order];
      int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
      // Within 2 px of the ink's own colour (beyond, a neighbour's letters
      // may lie in its box).
      const Rectangle near =
          detail::intersect({box.x - 2, box.y - 2, box.width + 4, box.height + 4}, shown[text->order]);
      const int left = std::max(0, static_cast<int>(near.x)), top = std::max(0, static_cast<int>(near.y));
      const int right = std::min(frame.width(), static_cast<int>(std::ceil(near.right())));
      const int bottom = std::min(frame.height(), static_cast<int>(std::ceil(near.bottom())));
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
          // A pixel the text changed, and at least a tenth of the way from
          // what lies under it to the ink (its letters' soft edges count,
          // a glow of another colour does not).
          const std::uint32_t p = frame.getPixel32(x, y), q = bare->getPixel32(x, y);
          if (detail::colourDistance(p, q) <= 30) continue;
          if (detail::colourDistance(p, ink) >= 0.9 * detail::colourDistance(q, ink)) continue;
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
      box = x1 < 0 ? Rectangle{}
                   : Rectangle{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0),
                               static_cast<double>(y1 - y0)};
    }
    scene.redraw();
  }
  detail::margins(items, texts, plates, inkBoxes, add);
  detail::lists(scene, walk, frame, screenRect, add);
  detail::scrolls(scene, walk, add);
  scene.redraw();
  detail::figures(texts, coveredTexts, add);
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
