#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Graphics.h"
#include "platform/display/TileDrawMode.h"

namespace platform::display {

class DisplayObject;
class BitmapData;

// Draws a display tree with an SDL renderer. Internal to the stage; the
// buffers are kept between frames so that drawing allocates nothing once the
// scene stops growing.
class Renderer {
 public:
  // target: the surface a software renderer draws into, when the caller
  // knows it (the headless frame); null draws everything through SDL.
  Renderer(SDL_Renderer* renderer, SDL_Surface* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void drawTree(const DisplayObject& root, const Matrix& world, double alpha);

  int drawCalls() const { return m_drawCalls; }
  // Pictures made of vector paths since the last reset (a kept one is not counted again).
  int pathRasters() const { return m_pathRasters; }
  // Quarter-turned quads of the last frame copied into the target by the
  // renderer itself rather than filled by SDL as triangles.
  int turnedCopies() const { return m_turnedCopies; }
  // Before each frame: the counts restart and pieces not drawn lately go.
  void resetStats();
  // The SDL renderer and its target are about to go: the kept surfaces go
  // first, and nothing is copied into the target any more.
  void detach();
  void setTileDrawMode(TileDrawMode mode) { m_tileMode = mode; }
  TileDrawMode tileDrawMode() const { return m_tileMode; }
  // Whether the renderer copies rectangles into its target itself (the
  // default when it has one) or hands them all to SDL; both show the same
  // pixels. Kept to compare the two.
  void setDirectCopies(bool on) { m_direct = on; }
  bool directCopies() const { return m_direct; }

 private:
  void drawCommand(const Graphics::Command& command, const Matrix& m, double alpha);
  // The target pixels that `rect`, in the space that `m` maps to the
  // target, covers within the current clip (empty when they share none).
  SDL_Rect clipWithin(const Rectangle& rect, const Matrix& m) const;
  // Makes `clip` the current clip (none: the whole target).
  void setClip(const std::optional<SDL_Rect>& clip);
  // Whether the renderer may copy into its target itself now: only SDL
  // keeps to a clip.
  bool directNow() const { return m_direct && !m_clip; }
  void drawShape(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawPath(const Graphics::Command& command, const Matrix& m, double alpha);
  // A path far larger than the screen: the part on screen, drawn for this frame only.
  void drawPathOnScreen(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawTiles(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawTilesPerCopy(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawBitmap(BitmapData& data, bool smoothing, const Matrix& m, double alpha);
  void pushVertex(const Point& p, SDL_Color color, float u = 0, float v = 0);
  // The rectangle (u0, v0)-(u1, v1) through m, textured (s0, t0)-(s1, t1)
  // of a texture whose larger side is `texels` pixels.
  void pushQuad(const Matrix& m, double u0, double v0, double u1, double v1, SDL_Color color, double s0,
                double t0, double s1, double t1, int texels);
  // A turned quad too large for SDL's software triangle filler: the part
  // over the view, cut into a grid of pieces small enough (see Renderer.cpp).
  void pushLargeTurnedQuad(const Matrix& m, bool quarter, double u0, double v0, double u1, double v1,
                           SDL_Color color, double s0, double t0, double s1, double t1, int texels);
  // A turned quad that pushQuad just queued, when it is long and thin: cut
  // into shorter pieces across its length (see Renderer.cpp).
  void splitLongQuad(const Matrix& m, double u0, double v0, double u1, double v1, SDL_Color color, double s0,
                     double t0, double s1, double t1);
  void flushGeometry(SDL_Texture* texture);
  // Hands the queued geometry to SDL without counting a draw call.
  void submitGeometry(SDL_Texture* texture);

  // The direct copy of a picture's rectangle (see Renderer.cpp). A source is
  // a surface over a streaming texture's pixels; a piece is a rectangle of a
  // source scaled to a size, kept while it is drawn frame after frame.
  struct PieceKey {
    std::uint64_t stamp;
    int x, y, w, h, width, height;
    bool smooth;
    bool operator==(const PieceKey&) const = default;
  };
  struct PieceKeyHash {
    std::size_t operator()(const PieceKey& key) const;
  };
  struct Kept {
    SDL_Surface* surface = nullptr;
    std::uint64_t frame = 0;
  };
  // The surface over the texture's pixels, or null when they cannot be had
  // (no target, direct copies off, not a streaming texture).
  SDL_Surface* directSource(BitmapData& data, SDL_Texture* texture);
  // After pushQuad put a quad at `first` (vertices) and `firstIndex`
  // (indices): a quad that SDL's software renderer would copy as a plain
  // rectangle is taken back out and copied into the target now, after the
  // quads queued before it; any other quad stays queued for SDL.
  void placeQuad(SDL_Texture* texture, SDL_Surface* source, std::uint64_t stamp, bool smooth,
                 std::size_t first, std::size_t firstIndex);
  // The same for a quarter-turned quad (five vertices) on whole pixels: its
  // texels put upright as SDL's triangles place them, kept, and blended in
  // as SDL blends them.
  void placeTurnedQuad(SDL_Texture* texture, SDL_Surface* source, std::uint64_t stamp, std::size_t first,
                       std::size_t firstIndex);
  // A turned quad's shape: its size on screen, its texels' size and its five
  // vertices placed from the origin in pixels and texels.
  struct TurnedShapeView {
    int w, h, texw, texh;
    std::array<SDL_Vertex, 5> local;
  };
  // Which of the shape's texels (row by row) SDL's triangles put at each of
  // its pixels (row by row), drawn once by SDL on a renderer of its own;
  // false when that cannot be learnt.
  static bool learnTurn(const TurnedShapeView& view, std::vector<std::uint32_t>& map);
  void copyRect(SDL_Surface* source, std::uint64_t stamp, bool smooth, SDL_Rect src, const SDL_FRect& dst,
                SDL_Color color);
  SDL_Surface* scaledPiece(SDL_Surface* source, const PieceKey& key);

  // A rectangle of a kept piece whose pixels are all opaque or all not.
  struct Span {
    int x, y, w, h;
    bool opaque;
  };
  // The piece kept under the key cut into such rectangles (runs of a row,
  // joined with the same runs of the rows below); null when it has too many
  // not opaque for blending them one by one to pay.
  const std::vector<Span>* pieceSpans(const PieceKey& key, SDL_Surface* piece);
  // The piece at `to`: opaque rectangles copied, the others blended by SDL.
  void drawSpans(SDL_Surface* piece, const std::vector<Span>& spans, const SDL_Rect& to);

  // The direct fill of a rectangle with one colour (see Renderer.cpp): the
  // rectangle on whole pixels from (x0, y0) to (x1, y1). False when SDL must
  // draw it.
  bool fillRect(float x0, float y0, float x1, float y1, SDL_Color color);
  // Per channel (alpha, red, green, blue), what SDL's blend of the colour
  // makes of each value the target holds; null when it cannot be learnt.
  using FillTable = std::array<std::array<Uint8, 256>, 4>;
  const FillTable* fillTable(SDL_Color color);

  SDL_Renderer* m_sdl;
  SDL_Surface* m_target;
  bool m_direct = true;
  // The clip of the node or tiles being drawn, in target pixels.
  std::optional<SDL_Rect> m_clip;
  // SDL may hold drawing commands not yet run on the target.
  bool m_sdlPending = true;
  std::uint64_t m_frame = 0;
  std::unordered_map<std::uint64_t, Kept> m_sources;
  std::unordered_map<PieceKey, Kept, PieceKeyHash> m_pieces;
  struct KeptSpans {
    std::vector<Span> spans;
    bool usable = false;
    std::uint64_t frame = 0;
  };
  std::unordered_map<PieceKey, KeptSpans, PieceKeyHash> m_spans;
  // A small software renderer of its own that the fill tables are learnt on.
  SDL_Surface* m_probe = nullptr;
  SDL_Renderer* m_probeRenderer = nullptr;
  std::unordered_map<std::uint32_t, FillTable> m_fillTables;
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  // A circle's rings: (radius as a share of the circle's, colour).
  std::vector<std::pair<double, SDL_Color>> m_rings;
  int m_drawCalls = 0;
  int m_pathRasters = 0;
  int m_turnedCopies = 0;
  TileDrawMode m_tileMode = TileDrawMode::BATCHED;
};

}  // namespace platform::display
