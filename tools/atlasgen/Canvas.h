#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace tools::atlasgen {

// A colour with alpha, 8 bits per channel, not premultiplied.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A picture in memory, RGBA, rows top first, starting fully transparent: the
// page type the packer fills and the PNG writer writes. Pictures are drawn
// with Cairo and taken over with fromSurface().
class Canvas {
 public:
  Canvas(int width, int height);

  // The pixels of a Cairo ARGB32 image surface, un-premultiplied.
  static Canvas fromSurface(cairo_surface_t* surface);

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::vector<std::uint8_t>& rgba() const { return m_rgba; }

  Rgba pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba colour);

  // Copies src with its top-left corner at (x, y). Rotated, src is stored a
  // quarter turn so that it fills an area src.height() wide and src.width()
  // high, and the atlas loader turns it back: the stored pixel (u, v) is the
  // picture's pixel (v, src.height() - 1 - u).
  void blit(const Canvas& src, int x, int y, bool rotated);

  // Repeats the opaque pixels along the edges of the area (x, y, w, h) one
  // pixel out, into the transparent gap about it. A picture scaled smoothly
  // samples a little past its edges: an opaque tile then blends its border
  // row with its own colour, not with the gap's nothing, and a map of tiles
  // shows no dark seams. Soft edges (alpha under 255) are left as they are.
  void extrudeOpaqueEdges(int x, int y, int w, int h);

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_rgba;
};

// The part of a picture that shows anything (alpha above 0), and where its
// top-left corner lay in the picture. A picture that shows nothing stays
// as it is.
struct TrimmedCanvas {
  Canvas picture;
  int left = 0;
  int top = 0;
};
TrimmedCanvas trimToContent(const Canvas& picture);

}  // namespace tools::atlasgen
