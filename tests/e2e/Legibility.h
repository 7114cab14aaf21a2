#pragma once
// Whether the texts of a screen read on the art behind them, on a picture of
// the stage: WCAG's contrast ratio of each text's colour to the median colour
// behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/ScreenConst.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::e2e {

// WCAG's relative luminance and contrast ratio.
inline double luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}
inline double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The median colour, channel by channel, of a stage rectangle.
inline std::uint32_t medianColour(const platform::display::BitmapData& frame, int x0, int y0, int x1,
                                  int y1) {
  std::vector<int> channels[3];
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = frame.getPixel32(x, y);
      channels[0].push_back((p >> 16) & 0xFF);
      channels[1].push_back((p >> 8) & 0xFF);
      channels[2].push_back(p & 0xFF);
    }
  std::uint32_t median = 0;
  for (auto& values : channels) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    median = (median << 8) | static_cast<std::uint32_t>(values[values.size() / 2]);
  }
  return median;
}

// A window larger than the layout centres the game's root on the stage:
// the stage point of a point of the game's views.
inline platform::display::Point textOnStage(const platform::display::Point& point) {
  return {point.x - app::ScreenConst::screen_window.x, point.y - app::ScreenConst::screen_window.y};
}

// Whether every shown text under the root reads on the art behind it:
// WCAG's contrast of its colour to the median colour of its box on the
// picture is at least 4.5:1 for body text and 3:1 for large text (24 px
// and up: headings, captions). The failure names the fields and ratios.
inline ::testing::AssertionResult legible(const platform::display::BitmapData& frame,
                                          const std::shared_ptr<veltmark::graphic::VltViewObject>& root) {
  std::vector<std::string> faults;
  int checked = 0;
  // What a container's clip rectangle leaves in view, on the stage: a text
  // scrolled out of it is not seen, so not read.
  struct Clip {
    double x0 = -1e9, y0 = -1e9, x1 = 1e9, y1 = 1e9;
  };
  std::function<void(const std::shared_ptr<veltmark::graphic::VltViewObject>&, Clip)> visit =
      [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view, Clip clip) {
        if (!view || !view->get_visible()) return;
        if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view)) {
          const auto format = field->get_textFormat();
          if (!format || field->get_text().empty()) return;
          const auto bounds = field->getBounds(field.get());
          const platform::display::Point from = textOnStage(field->localToGlobal({bounds.x, bounds.y}));
          const platform::display::Point to =
              textOnStage(field->localToGlobal({bounds.x + bounds.width, bounds.y + bounds.height}));
          int x0 = static_cast<int>(std::max({0.0, from.x, clip.x0}));
          int y0 = static_cast<int>(std::max({0.0, from.y, clip.y0}));
          int x1 = static_cast<int>(std::min({static_cast<double>(frame.width()), to.x, clip.x1}));
          int y1 = static_cast<int>(std::min({static_cast<double>(frame.height()), to.y, clip.y1}));
          if (x1 - x0 < 2 || y1 - y0 < 2) return;
          // The text's own rectangle inside its box (boxes are often far wider
          // than their text): where pixels near the text's colour lie, a few
          // pixels round.
          const std::uint32_t ink = static_cast<std::uint32_t>(format->color) & 0xFFFFFF;
          int tx0 = x1, ty0 = y1, tx1 = x0, ty1 = y0;
          for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
              if (hud::test::capture::nearRgb(frame.getPixel32(x, y), ink, 10)) {
                tx0 = std::min(tx0, x), ty0 = std::min(ty0, y), tx1 = std::max(tx1, x + 1),
                ty1 = std::max(ty1, y + 1);
              }
          // No pixel of its colour: the text lies under a picture drawn over
          // it (a window's frame over a sheet scrolled beneath it), unseen.
          if (tx1 - tx0 < 2 || ty1 - ty0 < 2) return;
          x0 = std::max(x0, tx0 - 4), y0 = std::max(y0, ty0 - 4), x1 = std::min(x1, tx1 + 4),
          y1 = std::min(y1, ty1 + 4);
          // A text ringed by a dense outer glow reads against its ring
          // whatever lies beyond it.
          std::uint32_t back = medianColour(frame, x0, y0, x1, y1);
          for (const auto& glow : field->get_filters())
            if (!glow.inner && !glow.knockout && glow.alpha >= 0.6 && glow.strength >= 1.5 && glow.blurX <= 8)
              back = glow.color & 0xFFFFFF;
          const double ratio = contrast(ink, back);
          const double minimum = format->size >= 24 ? 3.0 : 4.5;
          ++checked;
          if (ratio < minimum) {
            char line[200];
            std::snprintf(line, sizeof line, "\"%s\" (%.0f px, #%06X on #%06X): %.2f < %.1f",
                          field->get_text().substr(0, 30).c_str(), format->size,
                          static_cast<unsigned>(format->color) & 0xFFFFFFu, back, ratio, minimum);
            faults.emplace_back(line);
          }
          return;
        }
        if (auto container = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view)) {
          if (container->clipRect) {
            const auto& r = *container->clipRect;
            const platform::display::Point a = textOnStage(container->localToGlobal({r.x, r.y}));
            const platform::display::Point b =
                textOnStage(container->localToGlobal({r.x + r.width, r.y + r.height}));
            clip = {std::max(clip.x0, std::min(a.x, b.x)), std::max(clip.y0, std::min(a.y, b.y)),
                    std::min(clip.x1, std::max(a.x, b.x)), std::min(clip.y1, std::max(a.y, b.y))};
          }
          for (const auto& child : container->children()) visit(child, clip);
        }
      };
  visit(root, Clip{});
  if (checked == 0) return ::testing::AssertionFailure() << "no text to check";
  if (faults.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  for (const auto& fault : faults) failure << fault << "; ";
  return failure;
}

}  // namespace gui::e2e
