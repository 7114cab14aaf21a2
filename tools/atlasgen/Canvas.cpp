/*
 * Holds pixels as one row-major block of four bytes each, so pixel (x, y) starts at (y * width +
 * x) * 4. Drawn surfaces are converted into this form, can be cropped to their visible bounds, and
 * are then copied into a larger canvas. Edge extrusion reads what is already on the canvas, so it
 * has to follow the blit of the area it is given. Coordinates outside a canvas are tolerated:
 * reads give transparent black and writes are dropped.
 */
#include "atlasgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tools::atlasgen {

// Negative sizes become 0, giving an empty buffer. The buffer is sized from the clamped members,
// so they must stay declared before m_rgba.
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

Canvas Canvas::fromSurface(cairo_surface_t* surface) {
  // Pending drawing must reach the surface's memory before its bytes are read directly.
  cairo_surface_flush(surface);
  Canvas canvas(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < canvas.m_height; ++y) {
    // Stride counts bytes and may exceed width * 4, so the row offset is applied before the cast
    // to 32-bit words.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint8_t* out = canvas.m_rgba.data() + static_cast<std::size_t>(y) * canvas.m_width * 4;
    for (int x = 0; x < canvas.m_width; ++x, out += 4) {
      // Cairo keeps native-endian words, alpha on top, colour premultiplied.
      const std::uint32_t argb = row[x];
      const std::uint32_t a = argb >> 24;
      // Avoids dividing by zero below; the output pixel keeps its initial zeros.
      if (a == 0) continue;
      auto straight = [a](std::uint32_t c) {
        // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. The
        // cap covers a channel larger than its alpha.
        return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
      };
      out[0] = straight((argb >> 16) & 0xFF);
      out[1] = straight((argb >> 8) & 0xFF);
      out[2] = straight(argb & 0xFF);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return canvas;
}

void Canvas::blit(const Canvas& src, int x, int y, bool rotated) {
  if (!rotated) {
    // Whole rows at a time where the picture lies inside this canvas.
    const int u0 = std::max(0, -x), u1 = std::min(src.width(), m_width - x);
    // With no columns in common, u1 - u0 could be negative and turn into a huge count once cast.
    if (u0 >= u1) return;
    for (int v = std::max(0, -y); v < src.height() && y + v < m_height; ++v) {
      const auto* from = src.m_rgba.data() + (static_cast<std::size_t>(v) * src.width() + u0) * 4;
      // A negative x wraps in the unsigned sum, and adding u0, at least -x, brings it back into
      // the row.
      auto* to = m_rgba.data() + (static_cast<std::size_t>(y + v) * m_width + x + u0) * 4;
      std::copy(from, from + static_cast<std::size_t>(u1 - u0) * 4, to);
    }
    return;
  }
  // A clockwise turn: for a 3 by 2 source, its bottom-left pixel (0, 1) lands at (x, y). Clipping
  // is left to setPixel.
  for (int v = 0; v < src.width(); ++v) {
    for (int u = 0; u < src.height(); ++u) setPixel(x + u, y + v, src.pixel(v, src.height() - 1 - u));
  }
}

void Canvas::extrudeOpaqueEdges(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < m_width && py < m_height; };
  // Into a transparent pixel only: the gap's other half belongs to the
  // neighbour's own edge.
  const auto repeat = [&](int fromX, int fromY, int toX, int toY) {
    if (!inside(fromX, fromY) || !inside(toX, toY)) return;
    const Rgba from = pixel(fromX, fromY);
    // A target that already has any alpha is kept, so where two areas share a one-pixel gap, the
    // first extruded fills it.
    if (from.a == 255 && pixel(toX, toY).a == 0) setPixel(toX, toY, from);
  };
  for (int u = 0; u < w; ++u) {
    repeat(x + u, y, x + u, y - 1);
    repeat(x + u, y + h - 1, x + u, y + h);
  }
  for (int v = 0; v < h; ++v) {
    repeat(x, y + v, x - 1, y + v);
    repeat(x + w - 1, y + v, x + w, y + v);
  }
  // The loops above only step straight out, so the four diagonal pixels need their own copies.
  repeat(x, y, x - 1, y - 1);
  repeat(x + w - 1, y, x + w, y - 1);
  repeat(x, y + h - 1, x - 1, y + h);
  repeat(x + w - 1, y + h - 1, x + w, y + h);
}

TrimmedCanvas trimToContent(const Canvas& picture) {
  // Bounds start inverted so that the first visible pixel sets all four.
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y).a > 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {picture, 0, 0};
  // Bounds are inclusive, hence the + 1: columns 3 to 7 give a width of 5 and left = 3.
  TrimmedCanvas out{Canvas(right - left + 1, bottom - top + 1), left, top};
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out.picture.setPixel(x - left, y - top, picture.pixel(x, y));
  return out;
}

}  // namespace tools::atlasgen
