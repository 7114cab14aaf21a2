/*
 * Collects a layer's tiles into reusable batches. addData appends at a cursor that moves forward
 * within a frame, flush blanks the stale tail of each batch, and reset rewinds for the next frame.
 * Because flush relies on the counters that reset clears, it has to run before reset.
 */
#include "veltmark/graphic/VltRenderData.h"

#include "platform/display/Sprite.h"

namespace veltmark::graphic {

VltRenderData::VltRenderData(std::shared_ptr<platform::display::Sprite> textsPlace_,
                             std::shared_ptr<platform::display::Sprite> drawPlace_)
    : textsPlace(std::move(textsPlace_)), drawPlace(std::move(drawPlace_)) {}

void VltRenderData::addData(std::int32_t key, std::int32_t tileId, double x, double y, double a, double b,
                            double c, double d) {
  const auto size = [this] { return static_cast<int>(dataKeys.size()); };
  const auto differs = [&](int index) {
    const auto i = static_cast<std::size_t>(index);
    return dataKeys[i] != key || clips[i] != clip;
  };
  // On a mismatch the cursor moves one batch on and relabels that batch if needed. Batches past
  // the cursor have had a count of 0 since the last reset, so no tile gets the wrong key. The
  // batch left behind may be empty, as when a frame's first tile differs from batch 0.
  if (m_curLayer < size() && differs(m_curLayer)) {
    ++m_curLayer;
    if (m_curLayer < size() && differs(m_curLayer)) {
      dataKeys[static_cast<std::size_t>(m_curLayer)] = key;
      clips[static_cast<std::size_t>(m_curLayer)] = clip;
    }
  }
  if (m_curLayer >= size()) {
    renderData.emplace_back();
    dataKeys.push_back(key);
    clips.push_back(clip);
    m_useCounter.push_back(0);
    m_curLayer = size() - 1;
  }
  const auto index = static_cast<std::size_t>(m_curLayer);
  std::vector<double>& target = renderData[index];
  const auto used = static_cast<std::size_t>(m_useCounter[index]);
  const double values[VALUES_PER_TILE] = {x, y, static_cast<double>(tileId), a, b, c, d};
  // The second tile of a batch finds 7 values used, fills 7 to 13 and leaves the count at 14.
  if (target.size() < used + VALUES_PER_TILE) target.resize(used + VALUES_PER_TILE);
  for (std::size_t k = 0; k < VALUES_PER_TILE; ++k) target[used + k] = values[k];
  m_useCounter[index] = static_cast<int>(used) + VALUES_PER_TILE;
}

int VltRenderData::reset() {
  long long total = 0;
  for (int& count : m_useCounter) {
    total += count;
    count = 0;
  }
  m_curLayer = 0;
  clip.reset();
  return static_cast<int>(total / VALUES_PER_TILE);
}

// A batch of 21 values with 14 used gets -1.0 in positions 14 to 20.
void VltRenderData::flush() {
  for (std::size_t i = 0; i < renderData.size(); ++i) {
    std::vector<double>& batch = renderData[i];
    for (std::size_t k = static_cast<std::size_t>(m_useCounter[i]); k < batch.size(); ++k) batch[k] = -1.0;
  }
}

int VltRenderData::getTilesCountAtLayer(int index) const {
  if (index < 0 || index >= static_cast<int>(m_useCounter.size())) return 0;
  return m_useCounter[static_cast<std::size_t>(index)];
}

void VltRenderData::dispose() {
  renderData.clear();
  dataKeys.clear();
  clips.clear();
  clip.reset();
  // The counters go with their batches, so that a late call cannot index a
  // batch that is gone.
  m_useCounter.clear();
  m_curLayer = 0;
  textsPlace.reset();
  drawPlace.reset();
}

}  // namespace veltmark::graphic
