#pragma once
// Probes of what a capture shows of a screen's views: the stage rectangle a
// view covers, the rectangle a text's ink covers on the picture, and the
// contrast of a text with the pixels round its ink (whatever glow it has):
// for the checks that nothing is cut, covered or unreadable.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/Legibility.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::test {

// The stage rectangle of a view's bounds.
inline platform::display::Rectangle stageRect(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  const auto box = view->getBounds(view.get());
  const auto from = e2e::textOnStage(view->localToGlobal({box.x, box.y}));
  const auto to = e2e::textOnStage(view->localToGlobal({box.x + box.width, box.y + box.height}));
  return {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y)};
}

// Where the text's own colour lies on the picture inside the field's box:
// empty (zero width) when none of it shows.
inline platform::display::Rectangle inkRect(
    const platform::display::BitmapData& frame,
    const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& field) {
  const auto box = stageRect(field);
  const std::uint32_t ink = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;
  const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
  const int x1 = std::min(frame.width(), static_cast<int>(box.x + box.width));
  const int y1 = std::min(frame.height(), static_cast<int>(box.y + box.height));
  int left = x1, top = y1, right = x0, bottom = y0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (hud::test::capture::nearRgb(frame.getPixel32(x, y), ink, 12)) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left),
          static_cast<double>(bottom - top)};
}

// WCAG's contrast of a text's colour with the median colour of the pixels
// within a few pixels of its ink: what the eye reads it against, its glow
// taken as it is drawn, not as its colour. 0 when no ink shows.
inline double contrastBehind(const platform::display::BitmapData& frame,
                             const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& field) {
  const auto ink = inkRect(frame, field);
  if (ink.width <= 0) return 0;
  const int x0 = std::max(0, static_cast<int>(ink.x) - 4), y0 = std::max(0, static_cast<int>(ink.y) - 4);
  const int x1 = std::min(frame.width(), static_cast<int>(ink.x + ink.width) + 4);
  const int y1 = std::min(frame.height(), static_cast<int>(ink.y + ink.height) + 4);
  const std::uint32_t colour = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;
  return e2e::contrast(colour, e2e::medianColour(frame, x0, y0, x1, y1));
}

// Every shown text of that colour under the root, with its contrast
// (contrastBehind) on the picture: for the texts that one template draws.
inline std::vector<std::pair<std::string, double>> textsOfColour(
    const platform::display::BitmapData& frame, const std::shared_ptr<veltmark::graphic::VltViewObject>& root,
    std::uint32_t colour) {
  std::vector<std::pair<std::string, double>> found;
  std::function<void(const std::shared_ptr<veltmark::graphic::VltViewObject>&)> visit =
      [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
        if (!view || !view->get_visible()) return;
        if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view)) {
          const auto format = field->get_textFormat();
          if (format && (static_cast<std::uint32_t>(format->color) & 0xFFFFFF) == colour &&
              !field->get_text().empty())
            found.emplace_back(field->get_text(), contrastBehind(frame, field));
        } else if (auto container =
                       std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view)) {
          for (const auto& child : container->children()) visit(child);
        }
      };
  visit(root);
  return found;
}

inline bool inside(const platform::display::Rectangle& inner, const platform::display::Rectangle& outer,
                   double margin = 0) {
  return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
         inner.x + inner.width <= outer.x + outer.width - margin &&
         inner.y + inner.height <= outer.y + outer.height - margin;
}

inline bool overlap(const platform::display::Rectangle& a, const platform::display::Rectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace gui::test
