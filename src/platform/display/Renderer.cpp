#include "platform/display/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/SelfDrawn.h"
#include "platform/display/Sprite.h"
#include "platform/display/TileSheet.h"

namespace platform::display {
namespace {

constexpr int CIRCLE_SEGMENTS = 48;

Uint8 byteOf(double unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }

SDL_Color colorOf(std::uint32_t rgb, double alpha) {
  return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
          static_cast<Uint8>(rgb & 0xFF), byteOf(alpha)};
}

// The unit circle's points at each segment, made once rather than for every
// circle of every frame.
const std::array<Point, CIRCLE_SEGMENTS>& unitCircle() {
  static const auto points = [] {
    std::array<Point, CIRCLE_SEGMENTS> table{};
    for (int s = 0; s < CIRCLE_SEGMENTS; ++s) {
      const double angle = 2 * std::numbers::pi * s / CIRCLE_SEGMENTS;
      table[static_cast<std::size_t>(s)] = {std::cos(angle), std::sin(angle)};
    }
    return table;
  }();
  return points;
}

// Calls draw(tile, the tile's full matrix) for every record of a tile
// command whose id the sheet has. Trailing records of a reused batch carry
// id -1; they, and ids the sheet does not have, draw nothing.
template <typename Draw>
void forEachTile(const Graphics::Command& command, const NativeTileSheet& sheet, const Matrix& m, Draw draw) {
  const bool trans2x2 = (command.flags & Graphics::TILE_TRANS_2X2) != 0;
  const std::size_t stride = trans2x2 ? 7 : 3;
  const std::size_t tiles = command.data.size() / stride;
  const auto tileCount = static_cast<double>(sheet.rects.size());
  for (std::size_t i = 0; i < tiles; ++i) {
    const double* record = command.data.data() + i * stride;
    const double id = record[2];
    if (!(id >= 0 && id < tileCount)) continue;
    const Matrix local = trans2x2 ? Matrix{record[3], record[4], record[5], record[6], record[0], record[1]}
                                  : Matrix{1, 0, 0, 1, record[0], record[1]};
    draw(static_cast<std::size_t>(id), local.concat(m));
  }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* target) : m_sdl(renderer), m_target(target) {}

Renderer::~Renderer() { detach(); }

void Renderer::detach() {
  for (auto& [stamp, kept] : m_sources) SDL_FreeSurface(kept.surface);
  for (auto& [key, kept] : m_pieces) SDL_FreeSurface(kept.surface);
  m_sources.clear();
  m_pieces.clear();
  m_spans.clear();
  m_target = nullptr;
  if (m_probeRenderer != nullptr) SDL_DestroyRenderer(m_probeRenderer);
  if (m_probe != nullptr) SDL_FreeSurface(m_probe);
  m_probeRenderer = nullptr;
  m_probe = nullptr;
  m_fillTables.clear();
}

void Renderer::resetStats() {
  m_drawCalls = 0;
  m_pathRasters = 0;
  m_turnedCopies = 0;
  m_sdlPending = true;
  ++m_frame;
  // Pieces and sources not drawn in the last two frames go: a scene that
  // moves by fractions of a pixel or changes its pictures leaves no trail.
  const auto sweep = [this](auto& kept) {
    std::erase_if(kept, [this](const auto& entry) {
      if (entry.second.frame + 2 >= m_frame) return false;
      SDL_FreeSurface(entry.second.surface);
      return true;
    });
  };
  sweep(m_sources);
  sweep(m_pieces);
  std::erase_if(m_spans, [this](const auto& entry) { return entry.second.frame + 2 < m_frame; });
}

SDL_Rect Renderer::clipWithin(const Rectangle& rect, const Matrix& m) const {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  for (const Point& corner : {Point{rect.x, rect.y}, Point{rect.right(), rect.y},
                              Point{rect.x, rect.bottom()}, Point{rect.right(), rect.bottom()}}) {
    const Point p = m.transformPoint(corner.x, corner.y);
    left = first ? p.x : std::min(left, p.x);
    right = first ? p.x : std::max(right, p.x);
    top = first ? p.y : std::min(top, p.y);
    bottom = first ? p.y : std::max(bottom, p.y);
    first = false;
  }
  // A pixel is inside when its centre is.
  SDL_Rect clip{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
  clip.w = std::max(0, static_cast<int>(std::lround(right)) - clip.x);
  clip.h = std::max(0, static_cast<int>(std::lround(bottom)) - clip.y);
  if (m_clip) {
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clip, &*m_clip, &both)) return {0, 0, 0, 0};
    return both;
  }
  return clip;
}

void Renderer::setClip(const std::optional<SDL_Rect>& clip) {
  if (clip.has_value() == m_clip.has_value() && (!clip || SDL_RectEquals(&*clip, &*m_clip))) return;
  // Every draw hands its geometry to SDL before it ends: nothing queued here
  // belongs to the other clip.
  SDL_RenderSetClipRect(m_sdl, clip ? &*clip : nullptr);
  m_sdlPending = true;
  m_clip = clip;
}

void Renderer::drawTree(const DisplayObject& node, const Matrix& world, double alpha) {
  if (!node.get_visible() || alpha <= 0) return;
  if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
    for (const Graphics::Command& command : sprite->graphics()) drawCommand(command, world, alpha);
    for (const auto& child : sprite->children()) {
      if (!child->get_clipRect()) {
        drawTree(*child, child->get_matrix().concat(world), alpha * child->get_alpha());
        continue;
      }
      const SDL_Rect clip = clipWithin(*child->get_clipRect(), world);
      if (clip.w <= 0 || clip.h <= 0) continue;
      const std::optional<SDL_Rect> outer = m_clip;
      setClip(clip);
      drawTree(*child, child->get_matrix().concat(world), alpha * child->get_alpha());
      setClip(outer);
    }
  } else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
    if (bitmap->get_bitmapData())
      drawBitmap(*bitmap->get_bitmapData(), bitmap->get_smoothing(), world, alpha);
  } else if (const auto* self = dynamic_cast<const SelfDrawn*>(&node)) {
    const double scale = std::sqrt(world.a * world.a + world.b * world.b);
    Point origin;
    const auto picture = scale > 0 ? self->rasterize(scale, origin) : nullptr;
    if (picture)
      drawBitmap(*picture, true, Matrix{1 / scale, 0, 0, 1 / scale, origin.x, origin.y}.concat(world), alpha);
  }
}

void Renderer::pushVertex(const Point& p, SDL_Color color, float u, float v) {
  m_vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {u, v}});
}

namespace {

// SDL's software renderer fills a textured triangle with its fixed-point
// edge functions (coordinates in half pixels) and multiplies the texel
// coordinates of one corner by twice the triangle's area in a 32-bit int:
// past that range the picture comes out squeezed and out of place, and its
// pixels are read from outside the texture (a crash). A 700-pixel picture
// stored a quarter turn far into a 4000-texel atlas page is enough. The
// geometry handed to it keeps every triangle under half that range.
constexpr double SDL_TRIANGLE_LIMIT = 1 << 30;

// The largest area in pixels a textured triangle may have on a texture whose
// larger side is `texels`: its area in half pixels, doubled, times a texel
// coordinate stays under the limit.
double largestTriangle(int texels) { return SDL_TRIANGLE_LIMIT / (8.0 * std::max(texels, 1)); }

}  // namespace

void Renderer::pushQuad(const Matrix& m, double u0, double v0, double u1, double v1, SDL_Color color,
                        double s0, double t0, double s1, double t1, int texels) {
  const bool quarter = std::abs(m.a) + std::abs(m.d) < 1e-6 * (std::abs(m.b) + std::abs(m.c));
  const bool turned = std::abs(m.b) + std::abs(m.c) > 1e-6 * (std::abs(m.a) + std::abs(m.d));
  if (turned) {
    // Unturned quads reach SDL's software renderer as copies; turned ones as
    // triangles (a quarter-turned quad as four about its centre).
    const double area = std::abs((u1 - u0) * (v1 - v0) * (m.a * m.d - m.b * m.c));
    if (area / (quarter ? 4 : 2) > largestTriangle(texels)) {
      pushLargeTurnedQuad(m, quarter, u0, v0, u1, v1, color, s0, t0, s1, t1, texels);
      return;
    }
  }
  const auto base = static_cast<int>(m_vertices.size());
  const auto f = [](double value) { return static_cast<float>(value); };
  // SDL's software renderer truncates each corner of a triangle to a whole
  // pixel before filling it. A quarter-turned quad that the renderer copies
  // itself is put on those same whole pixels here: the pixels are SDL's, and
  // a picture on half pixels (a page pixel is half a screen pixel) is
  // copied instead of filled as triangles, several times slower.
  // An unturned quad is put on whole pixels too, each edge truncated as
  // SDL truncates a corner: SDL's copy truncates the corner and the size
  // apart, so two scaled tiles that share an edge on a fractional pixel
  // (a map scaled to a window) would leave a pixel's gap, a seam of the
  // ground beneath, between them. On whole pixels shared edges stay shared,
  // and a picture of whole width keeps its size.
  const bool whole = !turned || (quarter && m_target != nullptr && directNow());
  const auto corner = [&](double u, double v) {
    const Point p = m.transformPoint(u, v);
    if (!whole) return p;
    return Point{std::trunc(f(p.x)), std::trunc(f(p.y))};
  };
  pushVertex(corner(u0, v0), color, f(s0), f(t0));
  pushVertex(corner(u1, v0), color, f(s1), f(t0));
  pushVertex(corner(u0, v1), color, f(s0), f(t1));
  pushVertex(corner(u1, v1), color, f(s1), f(t1));
  if (quarter) {
    // A quarter-turned quad is still an axis-aligned rectangle, and SDL's
    // software renderer turns such two-triangle rectangles into a plain copy
    // that can mirror but not turn its texture. Four triangles around the
    // centre are drawn as triangles by every renderer.
    pushVertex(corner((u0 + u1) / 2, (v0 + v1) / 2), color, f((s0 + s1) / 2), f((t0 + t1) / 2));
    const int c = base + 4;
    m_indices.insert(m_indices.end(),
                     {base, base + 1, c, base + 1, base + 3, c, base + 3, base + 2, c, base + 2, base, c});
    return;
  }
  // Top-left, top-right, bottom-right, then top-left, bottom-right,
  // bottom-left: the order in which SDL's software renderer recognises the
  // two triangles as one rectangle and copies it instead of rasterising two
  // textured triangles (several times slower).
  m_indices.insert(m_indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
  if (turned) splitLongQuad(m, u0, v0, u1, v1, color, s0, t0, s1, t1);
}

void Renderer::pushLargeTurnedQuad(const Matrix& m, bool quarter, double u0, double v0, double u1, double v1,
                                   SDL_Color color, double s0, double t0, double s1, double t1, int texels) {
  // Only the part of the quad over the view (and a pixel or two around it)
  // is queued, so that a picture far larger than the screen makes no more
  // pieces than the screen holds: the quad's range cut to the range that
  // the view's corners come from.
  Matrix inverse;
  if (!m.invert(inverse)) return;
  int viewW = 0, viewH = 0;
  SDL_GetRendererOutputSize(m_sdl, &viewW, &viewH);
  constexpr double MARGIN = 2;
  double lowU = 0, highU = 0, lowV = 0, highV = 0;
  for (int corner = 0; corner < 4; ++corner) {
    const Point p =
        inverse.transformPoint(corner % 2 ? viewW + MARGIN : -MARGIN, corner / 2 ? viewH + MARGIN : -MARGIN);
    lowU = corner ? std::min(lowU, p.x) : p.x, highU = corner ? std::max(highU, p.x) : p.x;
    lowV = corner ? std::min(lowV, p.y) : p.y, highV = corner ? std::max(highV, p.y) : p.y;
  }
  // (u0, v0)-(u1, v1) may run either way; k0..k1 is the part kept, as
  // shares of the quad along u and along v.
  const auto keep = [](double from, double to, double low, double high, double& k0, double& k1) {
    const double ka = (low - from) / (to - from), kb = (high - from) / (to - from);
    k0 = std::max(0.0, std::min(ka, kb));
    k1 = std::min(1.0, std::max(ka, kb));
    return k0 < k1;
  };
  double ku0 = 0, ku1 = 0, kv0 = 0, kv1 = 0;
  if (!keep(u0, u1, lowU, highU, ku0, ku1) || !keep(v0, v1, lowV, highV, kv0, kv1)) return;
  // Nearly square pieces, each cut into triangles under the limit: two per
  // piece, or four about its centre for a quarter turn.
  const double side = std::sqrt(largestTriangle(texels) * (quarter ? 4 : 2));
  const double along = std::abs(u1 - u0) * (ku1 - ku0) * std::hypot(m.a, m.b);
  const double across = std::abs(v1 - v0) * (kv1 - kv0) * std::hypot(m.c, m.d);
  const int columns = std::max(1, static_cast<int>(std::ceil(along / side)));
  const int rows = std::max(1, static_cast<int>(std::ceil(across / side)));
  const auto f = [](double value) { return static_cast<float>(value); };
  const auto vertex = [&](double ku, double kv) {
    pushVertex(m.transformPoint(u0 + (u1 - u0) * ku, v0 + (v1 - v0) * kv), color, f(s0 + (s1 - s0) * ku),
               f(t0 + (t1 - t0) * kv));
  };
  const auto shareU = [&](int column) { return ku0 + (ku1 - ku0) * column / columns; };
  const auto shareV = [&](int row) { return kv0 + (kv1 - kv0) * row / rows; };
  // The grid's corners row by row, shared by the pieces that meet there so
  // that no pixel is drawn twice or missed.
  const auto base = static_cast<int>(m_vertices.size());
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) vertex(shareU(column), shareV(row));
  }
  const auto corner = [&](int column, int row) { return base + row * (columns + 1) + column; };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int a = corner(column, row), b = corner(column + 1, row), c = corner(column, row + 1),
                d = corner(column + 1, row + 1);
      if (quarter) {
        const auto centre = static_cast<int>(m_vertices.size());
        vertex((shareU(column) + shareU(column + 1)) / 2, (shareV(row) + shareV(row + 1)) / 2);
        m_indices.insert(m_indices.end(), {a, b, centre, b, d, centre, d, c, centre, c, a, centre});
      } else {
        m_indices.insert(m_indices.end(), {a, b, d, a, d, c});
      }
    }
  }
}

void Renderer::splitLongQuad(const Matrix& m, double u0, double v0, double u1, double v1, SDL_Color color,
                             double s0, double t0, double s1, double t1) {
  // SDL's software renderer fills a turned triangle through a picture of
  // its whole bounding box (made, filled, blended in and freed each time):
  // a long beam across the screen at a slant costs a hundred times its own
  // pixels. Cut across its length into pieces no longer than the larger of
  // its thickness and SPLIT_PIECE pixels, side by side on shared vertices
  // so that no pixel is drawn twice or missed, the boxes shrink to a few
  // times the quad's own area.
  constexpr double SPLIT_PIECE = 32;
  constexpr int MAX_PIECES = 256;
  const double along = std::abs(u1 - u0) * std::hypot(m.a, m.b);
  const double across = std::abs(v1 - v0) * std::hypot(m.c, m.d);
  const bool wide = along >= across;
  const double pieceLength = std::max(wide ? across : along, SPLIT_PIECE);
  const int pieces = std::min(static_cast<int>(std::ceil(std::max(along, across) / pieceLength)), MAX_PIECES);
  if (pieces < 2) return;
  const auto base = static_cast<int>(m_vertices.size()) - 4;
  m_vertices.resize(static_cast<std::size_t>(base));
  m_indices.resize(m_indices.size() - 6);
  const auto f = [](double value) { return static_cast<float>(value); };
  // Two vertices per cut, the pieces' corners in pushQuad's order.
  for (int i = 0; i <= pieces; ++i) {
    const double k = static_cast<double>(i) / pieces;
    if (wide) {
      const double u = u0 + (u1 - u0) * k, s = s0 + (s1 - s0) * k;
      pushVertex(m.transformPoint(u, v0), color, f(s), f(t0));
      pushVertex(m.transformPoint(u, v1), color, f(s), f(t1));
    } else {
      const double v = v0 + (v1 - v0) * k, t = t0 + (t1 - t0) * k;
      pushVertex(m.transformPoint(u0, v), color, f(s0), f(t));
      pushVertex(m.transformPoint(u1, v), color, f(s1), f(t));
    }
  }
  for (int i = 0; i < pieces; ++i) {
    const int a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // wide: a top-left, c top-right, b bottom-left, d bottom-right;
    // tall: a top-left, b top-right, c bottom-left, d bottom-right.
    if (wide) {
      m_indices.insert(m_indices.end(), {a, c, d, a, d, b});
    } else {
      m_indices.insert(m_indices.end(), {a, b, d, a, d, c});
    }
  }
}

void Renderer::flushGeometry(SDL_Texture* texture) {
  if (!m_indices.empty()) ++m_drawCalls;
  submitGeometry(texture);
}

void Renderer::submitGeometry(SDL_Texture* texture) {
  if (!m_indices.empty()) {
    SDL_RenderGeometry(m_sdl, texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    m_sdlPending = true;
  }
  m_vertices.clear();
  m_indices.clear();
}

// Direct copies. SDL's software renderer draws a textured quad that is an
// unturned rectangle as a copy of the texture's rectangle, and a scaled copy
// of a smoothed texture into a temporary surface made, cleared, filled and
// freed for every copy: on a map of a thousand scaled tiles that is most of
// the frame. On that renderer, when the frame surface is known, the renderer
// makes the same copies itself with SDL's own surface functions, in the same
// steps, so that the pixels are the same; a scaled piece is kept while it is
// drawn frame after frame instead of being scaled anew. A quarter-turned
// quad, put on the whole pixels SDL would take it to (see pushQuad), which
// SDL fills as triangles, slowly, is copied through a kept upright piece of
// the texels SDL's triangles take (see placeTurnedQuad). Other turned or mirrored quads, and everything on
// other renderers, still go to SDL_RenderGeometry.

std::size_t Renderer::PieceKeyHash::operator()(const PieceKey& key) const {
  std::size_t hash = std::hash<std::uint64_t>{}(key.stamp);
  for (const int value : {key.x, key.y, key.w, key.h, key.width, key.height, key.smooth ? 1 : 0})
    hash = hash * 1000003u ^ std::hash<int>{}(value);
  return hash;
}

SDL_Surface* Renderer::directSource(BitmapData& data, SDL_Texture* texture) {
  if (m_target == nullptr || !directNow() || texture == nullptr) return nullptr;
  const std::uint64_t stamp = data.textureStamp();
  if (stamp == 0) return nullptr;
  if (const auto found = m_sources.find(stamp); found != m_sources.end()) {
    found->second.frame = m_frame;
    return found->second.surface;
  }
  SDL_Surface* surface = nullptr;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
      format == SDL_PIXELFORMAT_ARGB8888 && m_target->format->format == SDL_PIXELFORMAT_ARGB8888 &&
      SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    // The software renderer's texture is a surface that stays where it is:
    // the locked pixels are that surface's own, also once unlocked.
    SDL_UnlockTexture(texture);
    surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  }
  // Kept also when null, so that a texture without pixels is asked once.
  m_sources[stamp] = {surface, m_frame};
  return surface;
}

namespace {

// The source and target rectangles of a quad as pushQuad makes it (top-left,
// top-right, bottom-left, bottom-right) when SDL's software renderer takes it
// for a plain copy: one colour, an unturned rectangle on screen and in the
// texture, neither mirrored. The arithmetic is SDL's, in float.
bool plainRect(const SDL_Vertex* q, int texw, int texh, SDL_Rect& src, SDL_FRect& dst) {
  const SDL_FPoint& p0 = q[0].position;
  const SDL_FPoint& p1 = q[1].position;
  const SDL_FPoint& p2 = q[2].position;
  const SDL_FPoint& p3 = q[3].position;
  const SDL_FPoint& t0 = q[0].tex_coord;
  const SDL_FPoint& t1 = q[1].tex_coord;
  const SDL_FPoint& t2 = q[2].tex_coord;
  const SDL_FPoint& t3 = q[3].tex_coord;
  const auto same = [](SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  if (!same(q[0].color, q[1].color) || !same(q[0].color, q[2].color) || !same(q[0].color, q[3].color))
    return false;
  if (p0.y != p1.y || p2.y != p3.y || p0.x != p2.x || p1.x != p3.x) return false;
  if (t0.y != t1.y || t2.y != t3.y || t0.x != t2.x || t1.x != t3.x) return false;
  if (!(p0.x < p3.x && p0.y < p3.y && t0.x < t3.x && t0.y < t3.y)) return false;
  src.x = static_cast<int>(t0.x * static_cast<float>(texw));
  src.y = static_cast<int>(t0.y * static_cast<float>(texh));
  src.w = static_cast<int>(t3.x * static_cast<float>(texw) - static_cast<float>(src.x));
  src.h = static_cast<int>(t3.y * static_cast<float>(texh) - static_cast<float>(src.y));
  if (src.w <= 0 || src.h <= 0) return false;
  dst = {p0.x, p0.y, p3.x - p0.x, p3.y - p0.y};
  return true;
}

}  // namespace

void Renderer::placeQuad(SDL_Texture* texture, SDL_Surface* source, std::uint64_t stamp, bool smooth,
                         std::size_t first, std::size_t firstIndex) {
  if (source == nullptr) return;
  if (m_vertices.size() - first == 5) {
    placeTurnedQuad(texture, source, stamp, first, firstIndex);
    return;
  }
  if (m_vertices.size() - first != 4) return;
  SDL_Rect src;
  SDL_FRect dst;
  if (!plainRect(&m_vertices[first], source->w, source->h, src, dst)) return;
  const SDL_Color color = m_vertices[first].color;
  m_vertices.resize(first);
  m_indices.resize(firstIndex);
  // What was queued before this quad lies under it.
  submitGeometry(texture);
  copyRect(source, stamp, smooth, src, dst, color);
}

namespace {

// A quad as pushQuad makes it for a quarter turn (the four corners, then the
// centre) on whole pixels. SDL's
// software renderer takes every corner to whole pixels and whole texels by
// truncation and fills the four triangles with one texel per pixel, though
// not always the texel under the pixel's centre (its integer arithmetic
// repeats one in the middle); which texel each pixel takes depends only on
// those whole corners, taken from the quad's place, so it is learnt from SDL
// once per shape.
struct TurnedShape {
  SDL_Rect to;                      // on screen
  SDL_Point texel;                  // the texels' top-left corner in the texture
  int texw, texh;                   // the texels' size
  std::array<SDL_Vertex, 5> local;  // the quad with both corners at the origin
};

bool turnedShape(const SDL_Vertex* q, int texw, int texh, TurnedShape& shape) {
  const auto same = [](SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  std::array<SDL_Point, 5> at{}, tex{};
  for (std::size_t i = 0; i < 5; ++i) {
    if (!same(q[0].color, q[i].color)) return false;
    const SDL_FPoint& p = q[i].position;
    if (!(std::abs(p.x) < 1e6f && std::abs(p.y) < 1e6f) || p.x != std::floor(p.x) || p.y != std::floor(p.y))
      return false;
    at[i] = {static_cast<int>(p.x), static_cast<int>(p.y)};
    tex[i] = {static_cast<int>(q[i].tex_coord.x * static_cast<float>(texw)),
              static_cast<int>(q[i].tex_coord.y * static_cast<float>(texh))};
  }
  // Corners 0 to 1 run along screen y, 0 to 2 along screen x; in the
  // texture, 0 to 1 runs along x and 0 to 2 along y.
  if (at[0].x != at[1].x || at[2].x != at[3].x || at[0].y != at[2].y || at[1].y != at[3].y) return false;
  if (tex[0].y != tex[1].y || tex[2].y != tex[3].y || tex[0].x != tex[2].x || tex[1].x != tex[3].x)
    return false;
  const int alongY = at[1].y - at[0].y, alongX = at[2].x - at[0].x;
  const int texX = tex[1].x - tex[0].x, texY = tex[2].y - tex[0].y;
  // The texels' span may be a texel short of the pixels' where the texel
  // places truncate unevenly: SDL then stretches them, and so does the map.
  constexpr int LARGEST = 4000;
  if (alongY == 0 || alongX == 0 || texX == 0 || texY == 0 || std::abs(texX) > LARGEST ||
      std::abs(texY) > LARGEST || std::abs(alongX) > LARGEST || std::abs(alongY) > LARGEST)
    return false;
  const auto between = [](int value, int a, int b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
  };
  if (!between(at[4].x, at[0].x, at[3].x) || !between(at[4].y, at[0].y, at[3].y) ||
      !between(tex[4].x, tex[0].x, tex[3].x) || !between(tex[4].y, tex[0].y, tex[3].y))
    return false;
  shape.to = {std::min(at[0].x, at[3].x), std::min(at[0].y, at[3].y), std::abs(alongX), std::abs(alongY)};
  shape.texel = {std::min(tex[0].x, tex[3].x), std::min(tex[0].y, tex[3].y)};
  shape.texw = std::abs(texX);
  shape.texh = std::abs(texY);
  if (shape.texel.x < 0 || shape.texel.y < 0 || shape.texel.x + shape.texw > texw ||
      shape.texel.y + shape.texh > texh)
    return false;
  for (std::size_t i = 0; i < 5; ++i) {
    shape.local[i] = {
        {static_cast<float>(at[i].x - shape.to.x), static_cast<float>(at[i].y - shape.to.y)},
        {255, 255, 255, 255},
        {static_cast<float>(tex[i].x - shape.texel.x), static_cast<float>(tex[i].y - shape.texel.y)}};
  }
  return true;
}

// The same blend as SDL's own per-pixel blit (which its triangles use):
// the source, modulated by the colour, blended over the target.
Uint32 blendPixel(Uint32 src, Uint32 dst, SDL_Color color) {
  unsigned srcA = src >> 24, srcR = (src >> 16) & 0xFF, srcG = (src >> 8) & 0xFF, srcB = src & 0xFF;
  const unsigned dstA = dst >> 24, dstR = (dst >> 16) & 0xFF, dstG = (dst >> 8) & 0xFF, dstB = dst & 0xFF;
  if (color.r != 255 || color.g != 255 || color.b != 255) {
    srcR = srcR * color.r / 255;
    srcG = srcG * color.g / 255;
    srcB = srcB * color.b / 255;
  }
  if (color.a != 255) srcA = srcA * color.a / 255;
  if (srcA < 255) {
    srcR = srcR * srcA / 255;
    srcG = srcG * srcA / 255;
    srcB = srcB * srcA / 255;
  }
  const unsigned keep = 255 - srcA;
  return ((srcA + keep * dstA / 255) << 24) | ((srcR + keep * dstR / 255) << 16) |
         ((srcG + keep * dstG / 255) << 8) | (srcB + keep * dstB / 255);
}

}  // namespace

bool Renderer::learnTurn(const TurnedShapeView& view, std::vector<std::uint32_t>& map) {
  // A texture whose every texel holds its own place, one texel of margin
  // around the quad's texels and sides of powers of two so that SDL's
  // truncations of texel places land where they land in the real texture.
  const int side = [&] {
    int value = 1;
    while (value < std::max(view.texw, view.texh) + 2) value *= 2;
    return value;
  }();
  SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (probe == nullptr) return false;
  bool learnt = false;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(probe);
  SDL_Texture* places = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                SDL_TEXTUREACCESS_STREAMING, side, side)
                                            : nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (places != nullptr && SDL_LockTexture(places, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < side; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      for (int x = 0; x < side; ++x)
        row[x] = 0xFF000000u | (static_cast<Uint32>(y) << 12) | static_cast<Uint32>(x);
    }
    SDL_UnlockTexture(places);
    SDL_SetTextureBlendMode(places, SDL_BLENDMODE_NONE);
    std::array<SDL_Vertex, 5> vertices = view.local;
    for (SDL_Vertex& vertex : vertices) {
      vertex.tex_coord.x = (vertex.tex_coord.x + 1) / static_cast<float>(side);
      vertex.tex_coord.y = (vertex.tex_coord.y + 1) / static_cast<float>(side);
    }
    const std::array<int, 12> indices{0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    SDL_FillRect(probe, nullptr, 0);
    if (SDL_RenderGeometry(renderer, places, vertices.data(), 5, indices.data(), 12) == 0) {
      SDL_RenderFlush(renderer);
      map.resize(static_cast<std::size_t>(view.w) * view.h);
      learnt = true;
      for (int y = 0; y < view.h && learnt; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(probe->pixels) + y * probe->pitch);
        for (int x = 0; x < view.w; ++x) {
          const Uint32 value = row[x];
          const int tx = static_cast<int>(value & 0xFFF) - 1,
                    ty = static_cast<int>((value >> 12) & 0xFFF) - 1;
          // Every pixel filled, from the quad's own texels.
          if ((value >> 24) != 0xFF || tx < 0 || ty < 0 || tx >= view.texw || ty >= view.texh) {
            learnt = false;
            break;
          }
          map[static_cast<std::size_t>(y) * view.w + x] = static_cast<std::uint32_t>(ty * view.texw + tx);
        }
      }
    }
  }
  if (places != nullptr) SDL_DestroyTexture(places);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(probe);
  return learnt;
}

void Renderer::placeTurnedQuad(SDL_Texture* texture, SDL_Surface* source, std::uint64_t stamp,
                               std::size_t first, std::size_t firstIndex) {
  TurnedShape shape;
  if (source->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      !turnedShape(&m_vertices[first], source->w, source->h, shape))
    return;
  const SDL_Color color = m_vertices[first].color;
  m_vertices.resize(first);
  m_indices.resize(firstIndex);
  // What was queued before this quad lies under it.
  submitGeometry(texture);
  SDL_Rect to;
  const SDL_Rect view{0, 0, m_target->w, m_target->h};
  if (!SDL_IntersectRect(&shape.to, &view, &to)) return;
  // The shape's texels put upright, kept while it is drawn. The key holds
  // the turn, the texels' size and the centre as negative sizes, never a
  // scaled piece's.
  const SDL_Vertex& a = shape.local[0];
  const SDL_Vertex& d = shape.local[3];
  const SDL_Vertex& c = shape.local[4];
  const int code = (a.position.x < d.position.x ? 1 : 0) + (a.position.y < d.position.y ? 2 : 0) +
                   (a.tex_coord.x < d.tex_coord.x ? 4 : 0) + (a.tex_coord.y < d.tex_coord.y ? 8 : 0);
  const int centre = static_cast<int>(c.tex_coord.x) * 4096 + static_cast<int>(c.tex_coord.y);
  const PieceKey key{stamp,
                     shape.texel.x,
                     shape.texel.y,
                     -1 - (code + 16 * centre),
                     -1 - (shape.texw * 4096 + shape.texh),
                     shape.to.w,
                     shape.to.h,
                     false};
  SDL_Surface* piece = nullptr;
  if (const auto found = m_pieces.find(key); found != m_pieces.end()) {
    found->second.frame = m_frame;
    piece = found->second.surface;
  } else {
    std::vector<std::uint32_t> map;
    if (!learnTurn({shape.to.w, shape.to.h, shape.texw, shape.texh, shape.local}, map)) return;
    piece = SDL_CreateRGBSurfaceWithFormat(0, shape.to.w, shape.to.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (piece == nullptr) return;
    for (int y = 0; y < shape.to.h; ++y) {
      auto* into = reinterpret_cast<Uint32*>(static_cast<Uint8*>(piece->pixels) + y * piece->pitch);
      for (int x = 0; x < shape.to.w; ++x) {
        const std::uint32_t texel = map[static_cast<std::size_t>(y) * shape.to.w + x];
        const int tx = shape.texel.x + static_cast<int>(texel % static_cast<std::uint32_t>(shape.texw));
        const int ty = shape.texel.y + static_cast<int>(texel / static_cast<std::uint32_t>(shape.texw));
        into[x] = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                   ty * source->pitch + tx * 4);
      }
    }
    m_pieces[key] = {piece, m_frame};
  }
  if (m_sdlPending) {
    SDL_RenderFlush(m_sdl);
    SDL_SetClipRect(m_target, nullptr);
    m_sdlPending = false;
  }
  if (SDL_MUSTLOCK(m_target) && SDL_LockSurface(m_target) != 0) return;
  ++m_turnedCopies;
  const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  for (int y = to.y; y < to.y + to.h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(piece->pixels) +
                                                       (y - shape.to.y) * piece->pitch) -
                       shape.to.x;
    auto* into = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_target->pixels) + y * m_target->pitch);
    for (int x = to.x; x < to.x + to.w; ++x) {
      // An opaque texel at full colour is copied as it is.
      into[x] = plain && (from[x] >> 24) == 0xFF ? from[x] : blendPixel(from[x], into[x], color);
    }
  }
  if (SDL_MUSTLOCK(m_target)) SDL_UnlockSurface(m_target);
}

void Renderer::copyRect(SDL_Surface* source, std::uint64_t stamp, bool smooth, SDL_Rect src,
                        const SDL_FRect& dst, SDL_Color color) {
  // As SDL_RenderCopyF: the source rectangle within the texture, nothing for
  // a target rectangle off the view, whole pixels by truncation.
  const SDL_Rect whole{0, 0, source->w, source->h};
  if (!SDL_IntersectRect(&src, &whole, &src)) return;
  const SDL_FRect view{0, 0, static_cast<float>(m_target->w), static_cast<float>(m_target->h)};
  if (!SDL_HasIntersectionF(&dst, &view)) return;
  SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
              static_cast<int>(dst.h)};
  if (m_sdlPending) {
    SDL_RenderFlush(m_sdl);
    SDL_SetClipRect(m_target, nullptr);
    m_sdlPending = false;
  }
  // As the software renderer's copy: unscaled, a blended blit; scaled and
  // inside the target with a sharp texture, a scaled blit; otherwise the
  // rectangle scaled to the target size first (smooth or sharp), then
  // blended in.
  SDL_SetSurfaceColorMod(source, color.r, color.g, color.b);
  SDL_SetSurfaceAlphaMod(source, color.a);
  if (src.w == to.w && src.h == to.h) {
    SDL_BlitSurface(source, &src, m_target, &to);
    return;
  }
  if (to.w <= 0 || to.h <= 0) return;
  const bool inside = to.x >= 0 && to.y >= 0 && to.x + to.w <= m_target->w && to.y + to.h <= m_target->h;
  if (inside && !smooth) {
    // SDL samples the source and blends each sampled pixel in. The kept piece
    // holds the same samples; where they are opaque the blend leaves them as
    // they are, so those runs are copied, and only the others are blended,
    // by SDL's own scaling blend at scale 1.
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    const PieceKey key{stamp, src.x, src.y, src.w, src.h, to.w, to.h, false};
    SDL_Surface* piece = plain ? scaledPiece(source, key) : nullptr;
    const std::vector<Span>* spans = piece != nullptr ? pieceSpans(key, piece) : nullptr;
    if (spans == nullptr) {
      SDL_BlitScaled(source, &src, m_target, &to);
      return;
    }
    drawSpans(piece, *spans, to);
    return;
  }
  SDL_Surface* piece = scaledPiece(source, {stamp, src.x, src.y, src.w, src.h, to.w, to.h, smooth});
  if (piece == nullptr) return;
  SDL_SetSurfaceColorMod(piece, color.r, color.g, color.b);
  SDL_SetSurfaceAlphaMod(piece, color.a);
  SDL_BlitSurface(piece, nullptr, m_target, &to);
}

const std::vector<Renderer::Span>* Renderer::pieceSpans(const PieceKey& key, SDL_Surface* piece) {
  if (const auto found = m_spans.find(key); found != m_spans.end()) {
    found->second.frame = m_frame;
    return found->second.usable ? &found->second.spans : nullptr;
  }
  KeptSpans& kept = m_spans[key];
  kept.frame = m_frame;
  if (piece->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  // Past this many SDL blends, one blend of the whole piece costs less.
  constexpr int MOST_BLENDS = 32;
  std::vector<Span>& rects = kept.spans;
  // The rectangles that reach the row above, left to right.
  std::vector<std::size_t> open, next;
  int blends = 0;
  for (int y = 0; y < piece->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(piece->pixels) + y * piece->pitch);
    next.clear();
    std::size_t above = 0;
    int start = 0;
    for (int x = 1; x <= piece->w; ++x) {
      const bool opaque = (row[start] >> 24) == 0xFF;
      if (x < piece->w && ((row[x] >> 24) == 0xFF) == opaque) continue;
      const int w = x - start;
      while (above < open.size() && rects[open[above]].x < start) ++above;
      if (above < open.size() && rects[open[above]].x == start && rects[open[above]].w == w &&
          rects[open[above]].opaque == opaque) {
        ++rects[open[above]].h;
        next.push_back(open[above]);
      } else {
        if (!opaque && ++blends > MOST_BLENDS) {
          rects.clear();
          return nullptr;
        }
        rects.push_back({start, y, w, 1, opaque});
        next.push_back(rects.size() - 1);
      }
      start = x;
    }
    open.swap(next);
  }
  kept.usable = true;
  return &rects;
}

void Renderer::drawSpans(SDL_Surface* piece, const std::vector<Span>& spans, const SDL_Rect& to) {
  SDL_SetSurfaceColorMod(piece, 255, 255, 255);
  SDL_SetSurfaceAlphaMod(piece, 255);
  for (const Span& span : spans) {
    if (!span.opaque) {
      // Inside both surfaces already, as the lower blit wants it.
      SDL_Rect from{span.x, span.y, span.w, span.h};
      SDL_Rect into{to.x + span.x, to.y + span.y, span.w, span.h};
      SDL_LowerBlitScaled(piece, &from, m_target, &into);
      continue;
    }
    if (SDL_MUSTLOCK(m_target) && SDL_LockSurface(m_target) != 0) continue;
    for (int y = span.y; y < span.y + span.h; ++y) {
      const auto* from = static_cast<const Uint8*>(piece->pixels) + y * piece->pitch + span.x * 4;
      auto* into = static_cast<Uint8*>(m_target->pixels) + (to.y + y) * m_target->pitch + (to.x + span.x) * 4;
      std::memcpy(into, from, static_cast<std::size_t>(span.w) * 4);
    }
    if (SDL_MUSTLOCK(m_target)) SDL_UnlockSurface(m_target);
  }
}

SDL_Surface* Renderer::scaledPiece(SDL_Surface* source, const PieceKey& key) {
  if (const auto found = m_pieces.find(key); found != m_pieces.end()) {
    found->second.frame = m_frame;
    return found->second.surface;
  }
  SDL_Surface* piece = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, source->format->format);
  if (piece == nullptr) return nullptr;
  const SDL_Rect from{key.x, key.y, key.w, key.h};
  const int scaled = key.smooth ? SDL_SoftStretchLinear(source, &from, piece, nullptr)
                                : SDL_SoftStretch(source, &from, piece, nullptr);
  if (scaled != 0) {
    SDL_FreeSurface(piece);
    return nullptr;
  }
  SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_BLEND);
  m_pieces[key] = {piece, m_frame};
  return piece;
}

// Direct fills. SDL's software renderer blends a translucent rectangle over
// the target pixel by pixel through its general blending code; a window's
// backdrop over the whole frame is a large share of a frame. Each channel of
// the result depends only on that channel's value in the target and on the
// colour, so the renderer learns, once per colour, what SDL makes of each of
// the 256 values (by letting SDL fill a probe holding all of them) and then
// fills by table lookups. Only rectangles on whole pixels are filled so;
// any other goes to SDL, whose edge rules then apply.

const Renderer::FillTable* Renderer::fillTable(SDL_Color color) {
  const std::uint32_t key = (static_cast<std::uint32_t>(color.a) << 24) |
                            (static_cast<std::uint32_t>(color.r) << 16) |
                            (static_cast<std::uint32_t>(color.g) << 8) | color.b;
  if (const auto found = m_fillTables.find(key); found != m_fillTables.end()) return &found->second;
  constexpr int SIDE = 16;  // 16 x 16 pixels: every channel value once
  if (m_probeRenderer == nullptr) {
    m_probe = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_probe == nullptr) return nullptr;
    m_probeRenderer = SDL_CreateSoftwareRenderer(m_probe);
    if (m_probeRenderer == nullptr) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(m_sdl, &mode);
    SDL_SetRenderDrawBlendMode(m_probeRenderer, mode);
  }
  const auto pixel = [&](int value) -> Uint32& {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_probe->pixels) +
                                     (value / SIDE) * m_probe->pitch)[value % SIDE];
  };
  for (int value = 0; value < 256; ++value) pixel(value) = static_cast<Uint32>(value) * 0x01010101u;
  // The same two triangles as drawShape queues, over the whole probe.
  const auto corner = [&](float x, float y) { return SDL_Vertex{{x, y}, color, {0, 0}}; };
  const SDL_Vertex vertices[] = {corner(0, 0), corner(SIDE, 0), corner(0, SIDE), corner(SIDE, SIDE)};
  const int indices[] = {0, 1, 2, 1, 3, 2};
  if (SDL_RenderGeometry(m_probeRenderer, nullptr, vertices, 4, indices, 6) != 0) return nullptr;
  SDL_RenderFlush(m_probeRenderer);
  if (m_fillTables.size() >= 256) m_fillTables.clear();
  FillTable& table = m_fillTables[key];
  for (int value = 0; value < 256; ++value) {
    const Uint32 out = pixel(value);
    for (int channel = 0; channel < 4; ++channel)
      table[static_cast<std::size_t>(channel)][static_cast<std::size_t>(value)] =
          static_cast<Uint8>(out >> (24 - 8 * channel));
  }
  return &table;
}

bool Renderer::fillRect(float x0, float y0, float x1, float y1, SDL_Color color) {
  if (m_target == nullptr || !directNow() || m_target->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  const auto whole = [](float value) { return std::isfinite(value) && value == std::floor(value); };
  if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1) || !(x0 < x1 && y0 < y1)) return false;
  const FillTable* table = fillTable(color);
  if (table == nullptr) return false;
  const int left = static_cast<int>(std::max(x0, 0.0f));
  const int top = static_cast<int>(std::max(y0, 0.0f));
  const int right = static_cast<int>(std::min(x1, static_cast<float>(m_target->w)));
  const int bottom = static_cast<int>(std::min(y1, static_cast<float>(m_target->h)));
  if (left >= right || top >= bottom) return true;
  if (m_sdlPending) {
    SDL_RenderFlush(m_sdl);
    SDL_SetClipRect(m_target, nullptr);
    m_sdlPending = false;
  }
  const auto& [alphas, reds, greens, blues] = *table;
  if (SDL_MUSTLOCK(m_target) && SDL_LockSurface(m_target) != 0) return true;
  // Backgrounds have long runs of one colour: a pixel like the last one
  // takes the last result.
  Uint32 last = 0;
  Uint32 lastOut = (static_cast<Uint32>(alphas[0]) << 24) | (static_cast<Uint32>(reds[0]) << 16) |
                   (static_cast<Uint32>(greens[0]) << 8) | blues[0];
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_target->pixels) + y * m_target->pitch);
    for (int x = left; x < right; ++x) {
      const Uint32 p = row[x];
      if (p != last) {
        last = p;
        lastOut = (static_cast<Uint32>(alphas[p >> 24]) << 24) |
                  (static_cast<Uint32>(reds[(p >> 16) & 0xFF]) << 16) |
                  (static_cast<Uint32>(greens[(p >> 8) & 0xFF]) << 8) | blues[p & 0xFF];
      }
      row[x] = lastOut;
    }
  }
  if (SDL_MUSTLOCK(m_target)) SDL_UnlockSurface(m_target);
  return true;
}

void Renderer::drawCommand(const Graphics::Command& command, const Matrix& m, double alpha) {
  if (command.kind == Graphics::CommandKind::TILES) {
    const std::optional<SDL_Rect> outer = m_clip;
    if (command.clip) {
      const SDL_Rect clip = clipWithin(*command.clip, m);
      if (clip.w <= 0 || clip.h <= 0) return;
      setClip(clip);
    }
    if (m_tileMode == TileDrawMode::BATCHED) {
      drawTiles(command, m, alpha);
    } else {
      drawTilesPerCopy(command, m, alpha);
    }
    setClip(outer);
  } else if (command.kind == Graphics::CommandKind::PATH) {
    drawPath(command, m, alpha);
  } else {
    drawShape(command, m, alpha);
  }
}

// A path's picture as the renderer last made it, and what it was made for:
// the command's revision, the matrix without its whole-pixel offset, and the
// alpha. Drawn again wherever the whole-pixel offset puts it.
struct PathRaster {
  std::shared_ptr<BitmapData> picture;
  std::uint64_t revision = 0;
  Matrix matrix;
  double alpha = 0;
  // The picture's top-left corner from the whole-pixel offset.
  double left = 0;
  double top = 0;
};

namespace {

// The pixel box that a path's points (widened by half its line) cover
// through m, one pixel wider on each side; false for a path without points.
bool pathBox(const Graphics::Command& command, const Matrix& m, double& left, double& top, double& right,
             double& bottom) {
  const double half = command.line.on ? std::max(command.line.thickness, 1.0) / 2 : 0;
  bool any = false;
  for (const auto& contour : command.contours) {
    for (const Point& local : contour) {
      for (const double dx : {-half, half}) {
        for (const double dy : {-half, half}) {
          const Point p = m.transformPoint(local.x + dx, local.y + dy);
          if (!any) {
            left = right = p.x;
            top = bottom = p.y;
            any = true;
          }
          left = std::min(left, p.x), right = std::max(right, p.x);
          top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
      }
    }
  }
  left = std::floor(left) - 1;
  top = std::floor(top) - 1;
  right = std::ceil(right) + 1;
  bottom = std::ceil(bottom) + 1;
  return any;
}

}  // namespace

void Renderer::drawPath(const Graphics::Command& command, const Matrix& m, double alpha) {
  // Paths are drawn in software into a picture, kept with the command and
  // drawn again until the command changes or is drawn at another scale,
  // turn, sub-pixel offset or alpha: a shape that only moves by whole pixels
  // is not drawn anew. The picture is cut on the same pixel grid as the
  // screen, so it shows the same pixels as one drawn for the frame.
  const double wholeX = std::floor(m.tx), wholeY = std::floor(m.ty);
  const Matrix local{m.a, m.b, m.c, m.d, m.tx - wholeX, m.ty - wholeY};
  PathRaster* raster = command.raster.get();
  const bool current = raster != nullptr && raster->picture && raster->revision == command.revision &&
                       raster->alpha == alpha && raster->matrix == local;
  if (!current) {
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!pathBox(command, local, left, top, right, bottom)) {
      command.raster.reset();
      return;
    }
    int viewW = 0, viewH = 0;
    SDL_GetRendererOutputSize(m_sdl, &viewW, &viewH);
    if (right - left > 2.0 * viewW || bottom - top > 2.0 * viewH) {
      // Far larger than the screen: only the part on screen, every frame.
      command.raster.reset();
      drawPathOnScreen(command, m, alpha);
      return;
    }
    if (!command.raster) command.raster = std::make_shared<PathRaster>();
    raster = command.raster.get();
    raster->picture =
        std::make_shared<BitmapData>(static_cast<int>(right - left), static_cast<int>(bottom - top), true, 0);
    raster->picture->drawCommand(command, local.concat(Matrix{1, 0, 0, 1, -left, -top}), alpha);
    raster->revision = command.revision;
    raster->matrix = local;
    raster->alpha = alpha;
    raster->left = left;
    raster->top = top;
    ++m_pathRasters;
  }
  drawBitmap(*raster->picture, false, Matrix{1, 0, 0, 1, wholeX + raster->left, wholeY + raster->top}, 1.0);
}

void Renderer::drawPathOnScreen(const Graphics::Command& command, const Matrix& m, double alpha) {
  double left = 0, top = 0, right = 0, bottom = 0;
  if (!pathBox(command, m, left, top, right, bottom)) return;
  int viewW = 0, viewH = 0;
  SDL_GetRendererOutputSize(m_sdl, &viewW, &viewH);
  left = std::max(left, 0.0);
  top = std::max(top, 0.0);
  right = std::min(right, static_cast<double>(viewW));
  bottom = std::min(bottom, static_cast<double>(viewH));
  if (right <= left || bottom <= top) return;
  BitmapData picture(static_cast<int>(right - left), static_cast<int>(bottom - top), true, 0);
  picture.drawCommand(command, m.concat(Matrix{1, 0, 0, 1, -left, -top}), alpha);
  drawBitmap(picture, false, Matrix{1, 0, 0, 1, left, top}, 1.0);
  picture.dispose();
  ++m_pathRasters;
}

void Renderer::drawShape(const Graphics::Command& command, const Matrix& m, double alpha) {
  const Graphics::Fill& fill = command.fill;
  if (command.kind == Graphics::CommandKind::RECT) {
    // Gradients are drawn on circles (light spots); a rectangle takes the
    // gradient's rim colour.
    const SDL_Color color =
        colorOf(fill.kind == Graphics::FillKind::SOLID ? fill.color : fill.colors.back(),
                (fill.kind == Graphics::FillKind::SOLID ? fill.alpha : fill.alphas.back()) * alpha);
    pushVertex(m.transformPoint(command.x, command.y), color);
    pushVertex(m.transformPoint(command.x + command.width, command.y), color);
    pushVertex(m.transformPoint(command.x, command.y + command.height), color);
    pushVertex(m.transformPoint(command.x + command.width, command.y + command.height), color);
    const SDL_FPoint& p0 = m_vertices[0].position;
    const SDL_FPoint& p1 = m_vertices[1].position;
    const SDL_FPoint& p2 = m_vertices[2].position;
    const SDL_FPoint& p3 = m_vertices[3].position;
    if (p0.y == p1.y && p2.y == p3.y && p0.x == p2.x && p1.x == p3.x &&
        fillRect(p0.x, p0.y, p3.x, p3.y, color)) {
      m_vertices.clear();
      ++m_drawCalls;
      return;
    }
    m_indices.insert(m_indices.end(), {0, 1, 2, 1, 3, 2});
    flushGeometry(nullptr);
    return;
  }
  // A circle: concentric rings at the gradient's stops (one ring for a solid
  // fill), whose vertex colours SDL interpolates between stops.
  const double r = std::abs(command.radius);
  auto& rings = m_rings;
  rings.clear();
  if (fill.kind == Graphics::FillKind::SOLID) {
    const SDL_Color color = colorOf(fill.color, fill.alpha * alpha);
    rings.emplace_back(0.0, color);
    rings.emplace_back(1.0, color);
  } else {
    rings.emplace_back(0.0, colorOf(fill.colors.front(), fill.alphas.front() * alpha));
    for (std::size_t i = 0; i < fill.ratios.size(); ++i) {
      const double t = std::clamp(fill.ratios[i] / 255.0, 0.0, 1.0);
      if (t > rings.back().first) rings.emplace_back(t, colorOf(fill.colors[i], fill.alphas[i] * alpha));
    }
    if (rings.back().first < 1.0) rings.emplace_back(1.0, rings.back().second);
  }
  const auto& circle = unitCircle();
  const auto ringPoint = [&](double t, int segment) {
    const Point& unit = circle[static_cast<std::size_t>(segment)];
    return m.transformPoint(command.x + unit.x * r * t, command.y + unit.y * r * t);
  };
  pushVertex(m.transformPoint(command.x, command.y), rings.front().second);
  for (std::size_t ring = 1; ring < rings.size(); ++ring) {
    for (int s = 0; s < CIRCLE_SEGMENTS; ++s) pushVertex(ringPoint(rings[ring].first, s), rings[ring].second);
  }
  // Centre fan to the first ring, then quads between rings.
  const auto index = [](std::size_t ring, int s) {
    return static_cast<int>(1 + (ring - 1) * CIRCLE_SEGMENTS + (s % CIRCLE_SEGMENTS));
  };
  for (int s = 0; s < CIRCLE_SEGMENTS; ++s)
    m_indices.insert(m_indices.end(), {0, index(1, s), index(1, s + 1)});
  for (std::size_t ring = 2; ring < rings.size(); ++ring) {
    for (int s = 0; s < CIRCLE_SEGMENTS; ++s) {
      const int a = index(ring - 1, s), b = index(ring - 1, s + 1), c = index(ring, s),
                d = index(ring, s + 1);
      m_indices.insert(m_indices.end(), {a, c, b, b, c, d});
    }
  }
  flushGeometry(nullptr);
}

void Renderer::drawTiles(const Graphics::Command& command, const Matrix& m, double alpha) {
  const std::shared_ptr<const NativeTileSheet> native = command.sheet->native();
  const NativeTileSheet& sheet = *native;
  SDL_Texture* texture = sheet.bitmap ? sheet.bitmap->texture(m_sdl, command.smooth) : nullptr;
  if (texture == nullptr) return;
  const SDL_Color color{255, 255, 255, byteOf(alpha)};
  SDL_Surface* source = directSource(*sheet.bitmap, texture);
  const std::uint64_t stamp = sheet.bitmap->textureStamp();
  const int texels = std::max(sheet.bitmap->width(), sheet.bitmap->height());
  bool drawn = false;
  forEachTile(command, sheet, m, [&](std::size_t tile, const Matrix& full) {
    const Rectangle& rect = sheet.rects[tile];
    const Rectangle& uv = sheet.uvs[tile];
    const Point& center = sheet.centers[tile];
    const double u0 = -center.x, v0 = -center.y, u1 = rect.width - center.x, v1 = rect.height - center.y;
    const std::size_t first = m_vertices.size(), firstIndex = m_indices.size();
    pushQuad(full, u0, v0, u1, v1, color, uv.x, uv.y, uv.width, uv.height, texels);
    placeQuad(texture, source, stamp, command.smooth, first, firstIndex);
    drawn = true;
  });
  // One draw call for the batch, however its quads reached the target.
  if (drawn) ++m_drawCalls;
  submitGeometry(texture);
}

void Renderer::drawTilesPerCopy(const Graphics::Command& command, const Matrix& m, double alpha) {
  const std::shared_ptr<const NativeTileSheet> native = command.sheet->native();
  const NativeTileSheet& sheet = *native;
  SDL_Texture* texture = sheet.bitmap ? sheet.bitmap->texture(m_sdl, command.smooth) : nullptr;
  if (texture == nullptr) return;
  SDL_SetTextureAlphaMod(texture, byteOf(alpha));
  forEachTile(command, sheet, m, [&](std::size_t tile, const Matrix& full) {
    const Rectangle& rect = sheet.rects[tile];
    const double sx = std::hypot(full.a, full.b);
    const double sy = std::hypot(full.c, full.d);
    const double angle = std::atan2(full.b, full.a) * 180.0 / std::numbers::pi;
    const SDL_Rect src{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                       static_cast<int>(rect.height)};
    const SDL_FRect dst{static_cast<float>(full.tx), static_cast<float>(full.ty),
                        static_cast<float>(rect.width * sx), static_cast<float>(rect.height * sy)};
    const SDL_FPoint pivot{0, 0};
    SDL_RenderCopyExF(m_sdl, texture, &src, &dst, angle, &pivot, SDL_FLIP_NONE);
    ++m_drawCalls;
  });
  SDL_SetTextureAlphaMod(texture, 255);
}

void Renderer::drawBitmap(BitmapData& data, bool smoothing, const Matrix& m, double alpha) {
  SDL_Texture* texture = data.texture(m_sdl, smoothing);
  if (texture == nullptr) return;
  const SDL_Color color{255, 255, 255, byteOf(alpha)};
  const double w = data.width(), h = data.height();
  ++m_drawCalls;
  const std::size_t first = m_vertices.size(), firstIndex = m_indices.size();
  pushQuad(m, 0, 0, w, h, color, 0, 0, 1, 1, std::max(data.width(), data.height()));
  placeQuad(texture, directSource(data, texture), data.textureStamp(), smoothing, first, firstIndex);
  submitGeometry(texture);
}

}  // namespace platform::display
