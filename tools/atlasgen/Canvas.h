#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tools::atlasgen {

// A colour with alpha, 8 bits per channel.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct PointF {
  double x = 0, y = 0;
};

// A picture in memory, RGBA, rows top first, starting fully transparent.
// Drawing replaces pixels (no blending): placeholder art is flat colours.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::vector<std::uint8_t>& rgba() const { return m_rgba; }

  Rgba pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba colour);

  void fillRect(int x, int y, int w, int h, Rgba colour);
  void strokeRect(int x, int y, int w, int h, int thickness, Rgba colour);
  void fillEllipse(double cx, double cy, double rx, double ry, Rgba colour);
  // Even-odd fill of a closed polygon, sampled at pixel centres.
  void fillPolygon(const std::vector<PointF>& points, Rgba colour);
  void drawText(int x, int y, std::string_view text, Rgba colour, int scale = 1);

  // Copies src with its top-left corner at (x, y). Rotated, src is stored a
  // quarter turn so that it fills an area src.height() wide and src.width()
  // high, and the atlas loader turns it back: the stored pixel (u, v) is the
  // picture's pixel (v, src.height() - 1 - u).
  void blit(const Canvas& src, int x, int y, bool rotated);

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_rgba;
};

}  // namespace tools::atlasgen
