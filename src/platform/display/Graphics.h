#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform::display {

class BitmapData;
class TileSheet;
struct PathRaster;

// The vector-graphics surface of a sprite: filled rectangles and circles
// (solid or radial gradient), paths (lines, curves, ellipses, rounded
// rectangles) with solid, gradient or bitmap fills and a line style, and
// batched tile draws, drawn below the sprite's children in the order given. Clearing keeps the buffers, so
// that redrawing the same amount each frame allocates nothing.
class Graphics {
 public:
  // Record layout of drawTiles: x, y, tile id, then with TILE_TRANS_2X2 the
  // 2x2 transform a, b, c, d. A tile corner (u, v), in pixels from the tile's
  // top-left (or its centre point), lands at (x + a u + c v, y + b u + d v).
  static constexpr int TILE_TRANS_2X2 = 16;

  enum class FillKind { NONE, SOLID, RADIAL, LINEAR, BITMAP };
  enum class GradientType { LINEAR, RADIAL };
  // A gradient matrix maps the gradient square (-GRADIENT_HALF .. GRADIENT_HALF
  // on both axes) into the local space.
  static constexpr double GRADIENT_HALF = 819.2;
  struct Fill {
    FillKind kind = FillKind::NONE;
    std::uint32_t color = 0;  // RGB
    double alpha = 1;
    std::vector<std::uint32_t> colors;  // radial: RGB per stop
    std::vector<double> alphas;
    std::vector<int> ratios;  // 0 (centre) to 255 (rim)
    Rectangle box;            // radial: the ellipse of the gradient
    Matrix matrix;            // linear gradient and bitmap: pattern space to local space
    std::shared_ptr<BitmapData> bitmap;
    bool repeat = true;
  };
  struct LineStyle {
    bool on = false;
    double thickness = 0;  // 0 is a hairline of one pixel
    std::uint32_t color = 0;
    double alpha = 1;
  };
  enum class CommandKind { RECT, CIRCLE, TILES, PATH };
  struct Command {
    CommandKind kind = CommandKind::RECT;
    Fill fill;
    double x = 0, y = 0, width = 0, height = 0, radius = 0;
    std::shared_ptr<TileSheet> sheet;
    std::vector<double> data;
    bool smooth = false;
    int flags = 0;
    // TILES: the rectangle (in the sprite's coordinates) outside which none
    // of the tiles is drawn; none draws them whole.
    std::optional<Rectangle> clip;
    // PATH: contours (filled even-odd, each closed for the fill) and the
    // segments that are stroked (a contour is stroked as drawn).
    std::vector<std::vector<Point>> contours;
    LineStyle line;
    // Grows with every change of the command, so that what was made from it
    // (the renderer's picture of a path) can tell that it is out of date.
    std::uint64_t revision = 0;
    // The renderer's last picture of a PATH, drawn again while the command
    // and the way it is drawn stay the same.
    mutable std::shared_ptr<PathRaster> raster;
  };

  void clear();
  void beginFill(std::uint32_t rgb, double alpha = 1);
  void beginRadialGradientFill(const std::vector<std::uint32_t>& colors, const std::vector<double>& alphas,
                               const std::vector<int>& ratios, const Rectangle& box);
  // matrix null: the gradient square itself.
  void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                         const std::vector<double>& alphas, const std::vector<int>& ratios,
                         const Matrix* matrix = nullptr);
  // matrix null: the bitmap's own pixels at the origin.
  void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                       bool smooth = false);
  // A null thickness switches lines off.
  void lineStyle(const double* thickness, std::uint32_t color = 0, double alpha = 1);
  // Lines take the gradient's first colour.
  void lineGradientStyle(const std::vector<std::uint32_t>& colors, const std::vector<double>& alphas);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double anchorX, double anchorY);
  void drawRect(double x, double y, double width, double height);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);
  // ellipseHeight null: the same as ellipseWidth.
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     const double* ellipseHeight = nullptr);
  // The local box that the shapes and lines cover (tiles excluded); empty at
  // the origin without any.
  Rectangle bounds() const;

  // One batched draw of `count` values of `data` (all of it when count < 0).
  // Records whose tile id is negative or not in the sheet draw nothing.
  // Flags other than 0 and TILE_TRANS_2X2 throw std::invalid_argument.
  // clip: the rectangle outside which none of these tiles is drawn.
  void drawTiles(const std::shared_ptr<TileSheet>& sheet, const std::vector<double>& data,
                 bool smooth = false, int flags = 0, int count = -1,
                 const std::optional<Rectangle>& clip = std::nullopt);

  const Command* begin() const { return m_commands.data(); }
  const Command* end() const { return m_commands.data() + m_used; }
  std::size_t size() const { return m_used; }

 private:
  Command& next(CommandKind kind);
  void closedShape(std::vector<Point> contour);
  Command* openPath();

  std::vector<Command> m_commands;
  std::size_t m_used = 0;
  Fill m_fill;
  LineStyle m_line;
  Point m_pen;
  // Whether moveTo / lineTo / curveTo extend the last command; a fill, line
  // style or shape starts a new one.
  bool m_pathOpen = false;
};

}  // namespace platform::display
