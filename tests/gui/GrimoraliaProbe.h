#pragma once
// Where the encyclopedia's texts and pictures stand on a picture of the
// stage: the rectangle a text's lines take (its box is often far wider), a
// view's and a clip's rectangles, and counts of pixels of a colour in them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "e2e/Legibility.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::test::grimoralia_probe {

using Rect = platform::display::Rectangle;

// The stage rectangle of a rectangle in a view's own space.
inline Rect onStage(veltmark::graphic::VltViewObject& view, const Rect& local) {
  const auto a = e2e::textOnStage(view.localToGlobal({local.x, local.y}));
  const auto b = e2e::textOnStage(view.localToGlobal({local.right(), local.bottom()}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A view's drawn rectangle on the stage.
inline Rect stageBounds(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  return onStage(*view, view->getBounds(view.get()));
}

// The rectangle a text field's lines take on the stage, wherever a clip
// cuts them: the field's picture (its local space starts at the picture's
// corner) less the room it keeps about the lines for their glow.
inline Rect textRect(veltmark::graphic::VltTextFieldNME& field) {
  const Rect picture = field.getBounds(&field);
  const double width = field.get_textRealWidth(), height = field.get_textRealHeight();
  const double inset = veltmark::graphic::VltTextFieldNME::c_margin;
  return onStage(field, {(picture.width - width) / 2, inset, width, height});
}

// A container's clip rectangle on the stage (its parent's space).
inline Rect clipOnStage(veltmark::graphic::VltViewObjectContainer& container) {
  return onStage(*container.get_parent(), *container.clipRect);
}

// The upper third of a text's lines: the tops of its letters.
inline Rect topThird(const Rect& r) { return {r.x, r.y, r.width, r.height / 3}; }

inline bool inside(const Rect& inner, const Rect& outer, double slack = 0.5) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
         inner.bottom() <= outer.bottom() + slack;
}

inline bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// A rectangle as a failure names it.
inline std::string str(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

// Pixels of the stage picture inside a rectangle for which a test holds.
template <typename Test>
int count(const platform::display::BitmapData& shot, const Rect& rect, Test test) {
  int n = 0;
  const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
  const int x1 = std::min(shot.width(), static_cast<int>(rect.right())),
            y1 = std::min(shot.height(), static_cast<int>(rect.bottom()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(shot.getPixel32(x, y)) ? 1 : 0;
  return n;
}

// Pixels near a text's colour: its ink.
inline int ink(const platform::display::BitmapData& shot, const Rect& rect, std::uint32_t colour) {
  return count(shot, rect,
               [colour](std::uint32_t p) { return hud::test::capture::nearRgb(p, colour & 0xFFFFFF, 10); });
}

// The topmost row of a text's ink inside a rectangle; the rectangle's
// bottom when there is none.
inline double inkTop(const platform::display::BitmapData& shot, const Rect& rect, std::uint32_t colour) {
  const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
  const int x1 = std::min(shot.width(), static_cast<int>(rect.right())),
            y1 = std::min(shot.height(), static_cast<int>(rect.bottom()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (hud::test::capture::nearRgb(shot.getPixel32(x, y), colour & 0xFFFFFF, 10)) return y;
  return rect.bottom();
}

// The share of a rectangle that is pale warm cream, the colour of a slip
// of parchment.
inline double creamShare(const platform::display::BitmapData& shot, const Rect& rect) {
  const int all = count(shot, rect, [](std::uint32_t) { return true; });
  const int cream = count(shot, rect, [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return 0.299 * r + 0.587 * g + 0.114 * b > 185 && r > b + 20;
  });
  return all == 0 ? 1.0 : static_cast<double>(cream) / all;
}

}  // namespace gui::test::grimoralia_probe
