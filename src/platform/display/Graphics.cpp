/*
 * Records drawing calls as a list of commands. Fill and line calls set a current style, which is
 * copied into a command when a shape is added, so a later style change leaves earlier shapes
 * alone. Lines and curves extend one open path until a style change, a complete shape or a tile
 * call ends it. Only the first m_used slots count; clearing keeps the slots for reuse, and a
 * slot's revision rises whenever it is refilled or extended.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/display/TileSheet.h"

namespace platform::display {

namespace {

constexpr int CURVE_SEGMENTS = 16;
constexpr int ELLIPSE_SEGMENTS = 64;

// The points of a quarter of an ellipse around (cx, cy), from angle a0 to a1.
void arc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double a0, double a1) {
  // A quarter takes 16 steps and so gives 17 points, both ends included.
  constexpr int steps = ELLIPSE_SEGMENTS / 4;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

}  // namespace

void Graphics::clear() {
  // The slots stay, but what they share or hold is let go, so a cleared drawing does not keep
  // sheets or bitmaps alive. The revision is left to count on.
  for (std::size_t i = 0; i < m_used; ++i) {
    m_commands[i].sheet.reset();
    m_commands[i].fill.bitmap.reset();
    m_commands[i].contours.clear();
    m_commands[i].raster.reset();
  }
  m_used = 0;
  m_fill = Fill{};
  m_line = LineStyle{};
  m_pen = {};
  m_pathOpen = false;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  // The open path's command already holds the old fill, so the next line must start a new command,
  // from where the pen stands.
  m_pathOpen = false;
  m_fill = Fill{};
  m_fill.kind = FillKind::SOLID;
  // The top byte is dropped: 0x80FF0000 is stored as 0xFF0000, and opacity comes from alpha alone.
  m_fill.color = rgb & 0xFFFFFF;
  m_fill.alpha = alpha;
}

void Graphics::beginRadialGradientFill(const std::vector<std::uint32_t>& colors,
                                       const std::vector<double>& alphas, const std::vector<int>& ratios,
                                       const Rectangle& box) {
  m_pathOpen = false;
  m_fill = Fill{};
  // Stops are taken as far as all three lists reach; without one stop there
  // is no fill.
  const std::size_t stops = std::min({colors.size(), alphas.size(), ratios.size()});
  if (stops == 0) return;
  m_fill.kind = FillKind::RADIAL;
  m_fill.colors.assign(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(stops));
  m_fill.alphas.assign(alphas.begin(), alphas.begin() + static_cast<std::ptrdiff_t>(stops));
  m_fill.ratios.assign(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(stops));
  m_fill.box = box;
}

void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<int>& ratios,
                                 const Matrix* matrix) {
  const Matrix m = matrix != nullptr ? *matrix : Matrix{};
  // The radial gradient is an ellipse: the gradient square's box (rotation dropped).
  const Rectangle box{m.tx - GRADIENT_HALF * std::abs(m.a), m.ty - GRADIENT_HALF * std::abs(m.d),
                      2 * GRADIENT_HALF * std::abs(m.a), 2 * GRADIENT_HALF * std::abs(m.d)};
  // Runs first for both gradient types because it trims the stops and leaves the kind at NONE when
  // one of the lists is empty.
  beginRadialGradientFill(colors, alphas, ratios, box);
  if (m_fill.kind == FillKind::NONE) return;
  m_fill.matrix = m;
  if (type == GradientType::LINEAR) m_fill.kind = FillKind::LINEAR;
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat,
                               bool /*smooth*/) {
  m_pathOpen = false;
  m_fill = Fill{};
  // A null bitmap leaves no fill, so the shapes that follow are recorded only if a line is on.
  if (!bitmap) return;
  m_fill.kind = FillKind::BITMAP;
  m_fill.bitmap = std::move(bitmap);
  m_fill.matrix = matrix != nullptr ? *matrix : Matrix{};
  m_fill.repeat = repeat;
}

void Graphics::lineStyle(const double* thickness, std::uint32_t color, double alpha) {
  m_pathOpen = false;
  m_line = LineStyle{};
  // A null, infinite or NaN thickness switches the line off.
  if (thickness == nullptr || !std::isfinite(*thickness)) return;
  m_line.on = true;
  // A negative thickness becomes 0, and the line stays on.
  m_line.thickness = std::max(0.0, *thickness);
  m_line.color = color & 0xFFFFFF;
  m_line.alpha = alpha;
}

void Graphics::lineGradientStyle(const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas) {
  // Changes a line that lineStyle has already switched on, keeping its thickness; of the gradient
  // only the first colour and alpha are used.
  if (!m_line.on || colors.empty()) return;
  m_pathOpen = false;
  m_line.color = colors.front() & 0xFFFFFF;
  if (!alphas.empty()) m_line.alpha = alphas.front();
}

void Graphics::endFill() {
  m_pathOpen = false;
  m_fill = Fill{};
}

Graphics::Command* Graphics::openPath() {
  if (m_fill.kind == FillKind::NONE && !m_line.on) return nullptr;
  if (!m_pathOpen) {
    Command& command = next(CommandKind::PATH);
    command.fill = m_fill;
    command.line = m_line;
    command.contours.clear();
    // The contour begins at the pen, so callers must move the pen only after this call.
    command.contours.push_back({m_pen});
    m_pathOpen = true;
  }
  // An open path is the last used slot, because whatever adds another command clears m_pathOpen
  // first.
  return &m_commands[m_used - 1];
}

void Graphics::moveTo(double x, double y) {
  m_pen = {x, y};
  // While a path is open, a move starts a new contour in the same command, so both contours share
  // one fill. With no open path only the pen moves.
  if (m_pathOpen) {
    Command& path = m_commands[m_used - 1];
    path.contours.push_back({m_pen});
    ++path.revision;
  }
}

void Graphics::lineTo(double x, double y) {
  Command* path = openPath();
  // The pen moves even when nothing is recorded, so a style set later draws from the right place.
  m_pen = {x, y};
  if (path == nullptr) return;
  path->contours.back().push_back(m_pen);
  ++path->revision;
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
  Command* path = openPath();
  const Point start = m_pen;
  m_pen = {anchorX, anchorY};
  if (path == nullptr) return;
  ++path->revision;
  // Samples a quadratic curve. It starts at 1 because the contour already ends at the start point,
  // and the last step, t = 1, lands on the anchor. From (0, 0) with control (10, 20) and anchor
  // (20, 0), step 8 gives (10, 10).
  for (int i = 1; i <= CURVE_SEGMENTS; ++i) {
    const double t = static_cast<double>(i) / CURVE_SEGMENTS;
    const double u = 1 - t;
    path->contours.back().push_back({u * u * start.x + 2 * u * t * controlX + t * t * anchorX,
                                     u * u * start.y + 2 * u * t * controlY + t * t * anchorY});
  }
}

void Graphics::closedShape(std::vector<Point> contour) {
  m_pathOpen = false;
  if ((m_fill.kind == FillKind::NONE && !m_line.on) || contour.empty()) return;
  // Repeats the first point so that the outline closes too.
  contour.push_back(contour.front());
  Command& command = next(CommandKind::PATH);
  command.fill = m_fill;
  command.line = m_line;
  command.contours.assign(1, std::move(contour));
}

// A reused slot still has fields from its earlier use, so the caller must set each one that its
// kind relies on.
Graphics::Command& Graphics::next(CommandKind kind) {
  if (m_used == m_commands.size()) m_commands.emplace_back();
  Command& command = m_commands[m_used++];
  command.kind = kind;
  ++command.revision;
  return command;
}

void Graphics::drawRect(double x, double y, double width, double height) {
  // A RECT command is given no line style, so an outlined rectangle, like one with a linear or
  // bitmap fill, is recorded as a path.
  if (m_line.on || m_fill.kind == FillKind::LINEAR || m_fill.kind == FillKind::BITMAP) {
    closedShape({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
    return;
  }
  m_pathOpen = false;
  if (m_fill.kind == FillKind::NONE) return;
  Command& command = next(CommandKind::RECT);
  command.fill = m_fill;
  command.x = x;
  command.y = y;
  command.width = width;
  command.height = height;
}

void Graphics::drawCircle(double x, double y, double radius) {
  if (m_line.on || m_fill.kind == FillKind::LINEAR || m_fill.kind == FillKind::BITMAP) {
    // Turns centre and radius into a box: centre (10, 10) with radius 4 becomes (6, 6, 8, 8).
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
    return;
  }
  m_pathOpen = false;
  if (m_fill.kind == FillKind::NONE) return;
  Command& command = next(CommandKind::CIRCLE);
  command.fill = m_fill;
  command.x = x;
  command.y = y;
  command.radius = radius;
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
  std::vector<Point> contour;
  const double rx = width / 2, ry = height / 2;
  // Stops one short of the full turn, as closedShape adds the first point again.
  for (int i = 0; i < ELLIPSE_SEGMENTS; ++i) {
    const double a = 2 * std::numbers::pi * i / ELLIPSE_SEGMENTS;
    contour.push_back({x + rx + rx * std::cos(a), y + ry + ry * std::sin(a)});
  }
  closedShape(std::move(contour));
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             const double* ellipseHeight) {
  // The ellipse size is a full diameter, so it is halved, then held to half the side: width 20
  // with ellipseWidth 50 gives 10. The abs keeps clamp's upper limit from falling below its lower
  // one.
  const double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(width) / 2);
  const double ry =
      std::clamp((ellipseHeight != nullptr ? *ellipseHeight : ellipseWidth) / 2, 0.0, std::abs(height) / 2);
  if (rx <= 0 || ry <= 0) {
    drawRect(x, y, width, height);
    return;
  }
  constexpr double pi = std::numbers::pi;
  std::vector<Point> contour;
  // The corners run top right, bottom right, bottom left, top left; the straight sides come from
  // joining one arc's end to the next one's start.
  arc(contour, x + width - rx, y + ry, rx, ry, -pi / 2, 0);
  arc(contour, x + width - rx, y + height - ry, rx, ry, 0, pi / 2);
  arc(contour, x + rx, y + height - ry, rx, ry, pi / 2, pi);
  arc(contour, x + rx, y + ry, rx, ry, pi, 1.5 * pi);
  closedShape(std::move(contour));
}

Rectangle Graphics::bounds() const {
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  const auto cover = [&](double x0, double y0, double x1, double y1) {
    // The first box sets the edges outright, so the origin is not drawn in: a shape from 5 to 8
    // starts at 5. With nothing covered the result is all zeros.
    if (!any) {
      left = x0, top = y0, right = x1, bottom = y1;
      any = true;
      return;
    }
    left = std::min(left, x0), top = std::min(top, y0);
    right = std::max(right, x1), bottom = std::max(bottom, y1);
  };
  for (const Command& command : *this) {
    switch (command.kind) {
      case CommandKind::RECT:
        // Width and height may be negative: x = 10 with width -4 covers 6 to 10.
        cover(std::min(command.x, command.x + command.width), std::min(command.y, command.y + command.height),
              std::max(command.x, command.x + command.width),
              std::max(command.y, command.y + command.height));
        break;
      case CommandKind::CIRCLE: {
        const double r = std::abs(command.radius);
        cover(command.x - r, command.y - r, command.x + r, command.y + r);
        break;
      }
      case CommandKind::PATH: {
        // A line counts as at least 1 wide, so thickness 0 adds 0.5 on each side and thickness 4
        // adds 2.
        const double half = command.line.on ? std::max(command.line.thickness, 1.0) / 2 : 0;
        for (const auto& contour : command.contours) {
          // A lone starting point draws nothing.
          if (contour.size() < 2) continue;
          for (const Point& p : contour) cover(p.x - half, p.y - half, p.x + half, p.y + half);
        }
        break;
      }
      // Tiles add nothing, so a drawing made only of tiles has empty bounds.
      case CommandKind::TILES:
        break;
    }
  }
  return {left, top, right - left, bottom - top};
}

void Graphics::drawTiles(const std::shared_ptr<TileSheet>& sheet, const std::vector<double>& data,
                         bool smooth, int flags, int count, const std::optional<Rectangle>& clip) {
  // Checked before anything changes, so a throw leaves the open path and the commands as they
  // were.
  if (flags != 0 && flags != TILE_TRANS_2X2) throw std::invalid_argument("drawTiles: unsupported flags");
  m_pathOpen = false;
  if (!sheet) return;
  // The count is in numbers of data, not tiles: a negative one takes them all, and one beyond the
  // end is cut to the size.
  const std::size_t n = count < 0 ? data.size() : std::min(data.size(), static_cast<std::size_t>(count));
  Command& command = next(CommandKind::TILES);
  command.sheet = sheet;
  command.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  command.smooth = smooth;
  command.flags = flags;
  command.clip = clip;
}

}  // namespace platform::display
