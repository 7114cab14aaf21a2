#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform::display {
class Sprite;
}

namespace veltmark::graphic {

// The tile batches of one render layer. A batch is a run of consecutive
// tiles, in painter's order, from one atlas; each tile is seven values x, y,
// tile id, a, b, c, d. Batches, keys and counters are reused by position from
// frame to frame and only grow, so a steady frame allocates nothing. A batch
// also keeps the clip its tiles were added under (see `clip`): a change of
// clip starts a new batch, as a change of atlas does.
class VltRenderData {
 public:
  static constexpr int VALUES_PER_TILE = 7;

  VltRenderData(std::shared_ptr<platform::display::Sprite> textsPlace,
                std::shared_ptr<platform::display::Sprite> drawPlace);

  void addData(std::int32_t key, std::int32_t tileId, double x, double y, double a, double b, double c,
               double d);
  // Rewinds to the first batch; answers the tiles gathered since the last reset.
  int reset();
  // Sets every value after each batch's used count to -1.0.
  void flush();
  // Values (seven per tile) used in batch i; 0 outside the list.
  int getTilesCountAtLayer(int index) const;
  void dispose();

  std::vector<std::vector<double>> renderData;
  std::vector<std::int32_t> dataKeys;
  // Per batch, the rectangle (layer coordinates) outside which its tiles are
  // not drawn; none draws them whole.
  std::vector<std::optional<platform::display::Rectangle>> clips;
  // The clip of the views being rendered now: set by a clipping container
  // for its children, read by the tiles and the text and vector pictures
  // that they add.
  std::optional<platform::display::Rectangle> clip;
  int m_curLayer = 0;
  std::vector<int> m_useCounter;
  std::shared_ptr<platform::display::Sprite> textsPlace;
  std::shared_ptr<platform::display::Sprite> drawPlace;
};

}  // namespace veltmark::graphic
