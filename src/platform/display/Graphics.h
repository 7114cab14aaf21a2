#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform::display {

class TileSheet;

// The vector-graphics surface of a sprite: filled rectangles and circles
// (solid or radial gradient) and batched tile draws, drawn below the
// sprite's children in the order given. Clearing keeps the buffers, so that
// redrawing the same amount each frame allocates nothing.
class Graphics {
 public:
  // Record layout of drawTiles: x, y, tile id, then with TILE_TRANS_2X2 the
  // 2x2 transform a, b, c, d. A tile corner (u, v), in pixels from the tile's
  // top-left (or its centre point), lands at (x + a u + c v, y + b u + d v).
  static constexpr int TILE_TRANS_2X2 = 16;

  enum class FillKind { NONE, SOLID, RADIAL };
  struct Fill {
    FillKind kind = FillKind::NONE;
    std::uint32_t color = 0;  // RGB
    double alpha = 1;
    std::vector<std::uint32_t> colors;  // radial: RGB per stop
    std::vector<double> alphas;
    std::vector<int> ratios;  // 0 (centre) to 255 (rim)
    Rectangle box;            // radial: the ellipse of the gradient
  };
  enum class CommandKind { RECT, CIRCLE, TILES };
  struct Command {
    CommandKind kind = CommandKind::RECT;
    Fill fill;
    double x = 0, y = 0, width = 0, height = 0, radius = 0;
    std::shared_ptr<TileSheet> sheet;
    std::vector<double> data;
    bool smooth = false;
    int flags = 0;
  };

  void clear();
  void beginFill(std::uint32_t rgb, double alpha = 1);
  void beginRadialGradientFill(const std::vector<std::uint32_t>& colors, const std::vector<double>& alphas,
                               const std::vector<int>& ratios, const Rectangle& box);
  void endFill();
  void drawRect(double x, double y, double width, double height);
  void drawCircle(double x, double y, double radius);

  // One batched draw of `count` values of `data` (all of it when count < 0).
  // Records whose tile id is negative or not in the sheet draw nothing.
  // Flags other than 0 and TILE_TRANS_2X2 throw std::invalid_argument.
  void drawTiles(const std::shared_ptr<TileSheet>& sheet, const std::vector<double>& data,
                 bool smooth = false, int flags = 0, int count = -1);

  const Command* begin() const { return m_commands.data(); }
  const Command* end() const { return m_commands.data() + m_used; }
  std::size_t size() const { return m_used; }

 private:
  Command& next(CommandKind kind);

  std::vector<Command> m_commands;
  std::size_t m_used = 0;
  Fill m_fill;
};

}  // namespace platform::display
