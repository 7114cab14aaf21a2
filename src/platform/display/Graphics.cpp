#include "platform/display/Graphics.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/TileSheet.h"

namespace platform::display {

void Graphics::clear() {
  for (std::size_t i = 0; i < m_used; ++i) m_commands[i].sheet.reset();
  m_used = 0;
  m_fill = Fill{};
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  m_fill = Fill{};
  m_fill.kind = FillKind::SOLID;
  m_fill.color = rgb & 0xFFFFFF;
  m_fill.alpha = alpha;
}

void Graphics::beginRadialGradientFill(const std::vector<std::uint32_t>& colors,
                                       const std::vector<double>& alphas, const std::vector<int>& ratios,
                                       const Rectangle& box) {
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

void Graphics::endFill() { m_fill = Fill{}; }

Graphics::Command& Graphics::next(CommandKind kind) {
  if (m_used == m_commands.size()) m_commands.emplace_back();
  Command& command = m_commands[m_used++];
  command.kind = kind;
  return command;
}

void Graphics::drawRect(double x, double y, double width, double height) {
  if (m_fill.kind == FillKind::NONE) return;
  Command& command = next(CommandKind::RECT);
  command.fill = m_fill;
  command.x = x;
  command.y = y;
  command.width = width;
  command.height = height;
}

void Graphics::drawCircle(double x, double y, double radius) {
  if (m_fill.kind == FillKind::NONE) return;
  Command& command = next(CommandKind::CIRCLE);
  command.fill = m_fill;
  command.x = x;
  command.y = y;
  command.radius = radius;
}

void Graphics::drawTiles(const std::shared_ptr<TileSheet>& sheet, const std::vector<double>& data,
                         bool smooth, int flags, int count) {
  if (flags != 0 && flags != TILE_TRANS_2X2) throw std::invalid_argument("drawTiles: unsupported flags");
  if (!sheet) return;
  const std::size_t n = count < 0 ? data.size() : std::min(data.size(), static_cast<std::size_t>(count));
  Command& command = next(CommandKind::TILES);
  command.sheet = sheet;
  command.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  command.smooth = smooth;
  command.flags = flags;
}

}  // namespace platform::display
