#pragma once

#include <SDL.h>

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
  explicit Renderer(SDL_Renderer* renderer) : m_sdl(renderer) {}

  void drawTree(const DisplayObject& root, const Matrix& world, double alpha);

  int drawCalls() const { return m_drawCalls; }
  // Pictures made of vector paths since the last reset (a kept one is not counted again).
  int pathRasters() const { return m_pathRasters; }
  void resetStats() {
    m_drawCalls = 0;
    m_pathRasters = 0;
  }
  void setTileDrawMode(TileDrawMode mode) { m_tileMode = mode; }
  TileDrawMode tileDrawMode() const { return m_tileMode; }

 private:
  void drawCommand(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawShape(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawPath(const Graphics::Command& command, const Matrix& m, double alpha);
  // A path far larger than the screen: the part on screen, drawn for this frame only.
  void drawPathOnScreen(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawTiles(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawTilesPerCopy(const Graphics::Command& command, const Matrix& m, double alpha);
  void drawBitmap(BitmapData& data, bool smoothing, const Matrix& m, double alpha);
  void pushVertex(const Point& p, SDL_Color color, float u = 0, float v = 0);
  // The rectangle (u0, v0)-(u1, v1) through m, textured (s0, t0)-(s1, t1).
  void pushQuad(const Matrix& m, double u0, double v0, double u1, double v1, SDL_Color color, double s0,
                double t0, double s1, double t1);
  void flushGeometry(SDL_Texture* texture);

  SDL_Renderer* m_sdl;
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  // A circle's rings: (radius as a share of the circle's, colour).
  std::vector<std::pair<double, SDL_Color>> m_rings;
  int m_drawCalls = 0;
  int m_pathRasters = 0;
  TileDrawMode m_tileMode = TileDrawMode::BATCHED;
};

}  // namespace platform::display
