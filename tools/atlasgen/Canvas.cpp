#include "atlasgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "atlasgen/BitmapFont.h"

namespace tools::atlasgen {

Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_rgba(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0) {}

Rgba Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
  return {m_rgba[i], m_rgba[i + 1], m_rgba[i + 2], m_rgba[i + 3]};
}

void Canvas::setPixel(int x, int y, Rgba colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const std::size_t i = (static_cast<std::size_t>(y) * m_width + x) * 4;
  m_rgba[i] = colour.r;
  m_rgba[i + 1] = colour.g;
  m_rgba[i + 2] = colour.b;
  m_rgba[i + 3] = colour.a;
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba colour) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) setPixel(px, py, colour);
  }
}

void Canvas::strokeRect(int x, int y, int w, int h, int thickness, Rgba colour) {
  fillRect(x, y, w, thickness, colour);
  fillRect(x, y + h - thickness, w, thickness, colour);
  fillRect(x, y, thickness, h, colour);
  fillRect(x + w - thickness, y, thickness, h, colour);
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba colour) {
  if (rx <= 0 || ry <= 0) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
  const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(cy + ry)));
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
  const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(cx + rx)));
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const double dx = (px + 0.5 - cx) / rx, dy = (py + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) setPixel(px, py, colour);
    }
  }
}

void Canvas::fillPolygon(const std::vector<PointF>& points, Rgba colour) {
  if (points.size() < 3) return;
  std::vector<double> crossings;
  for (int py = 0; py < m_height; ++py) {
    const double sy = py + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PointF& a = points[i];
      const PointF& b = points[(i + 1) % points.size()];
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
      const int x1 = std::min(m_width - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5)));
      for (int px = x0; px <= x1; ++px) setPixel(px, py, colour);
    }
  }
}

void Canvas::drawText(int x, int y, std::string_view text, Rgba colour, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int gx = x + static_cast<int>(i) * BitmapFont::ADVANCE * scale;
    for (int row = 0; row < BitmapFont::GLYPH_HEIGHT; ++row) {
      for (int col = 0; col < BitmapFont::GLYPH_WIDTH; ++col) {
        if (BitmapFont::pixel(text[i], col, row))
          fillRect(gx + col * scale, y + row * scale, scale, scale, colour);
      }
    }
  }
}

void Canvas::blit(const Canvas& src, int x, int y, bool rotated) {
  if (!rotated) {
    // Whole rows at a time where the picture lies inside this canvas.
    const int u0 = std::max(0, -x), u1 = std::min(src.width(), m_width - x);
    if (u0 >= u1) return;
    for (int v = std::max(0, -y); v < src.height() && y + v < m_height; ++v) {
      const auto* from = src.m_rgba.data() + (static_cast<std::size_t>(v) * src.width() + u0) * 4;
      auto* to = m_rgba.data() + (static_cast<std::size_t>(y + v) * m_width + x + u0) * 4;
      std::copy(from, from + static_cast<std::size_t>(u1 - u0) * 4, to);
    }
    return;
  }
  for (int v = 0; v < src.width(); ++v) {
    for (int u = 0; u < src.height(); ++u) setPixel(x + u, y + v, src.pixel(v, src.height() - 1 - u));
  }
}

}  // namespace tools::atlasgen
