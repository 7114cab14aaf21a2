#pragma once

#include <memory>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/atlas/VltAtlasData.h"

namespace veltmark::graphic::test {

// An atlas with `pictures` pictures of 10 x 10 and, from position 0, one
// frame-by-frame clip per entry of `clips` (its frame count, frame f showing
// picture f mod pictures). Answers the atlas and the record position of each
// clip after its kind code.
struct ClipAtlas {
  std::shared_ptr<atlas::VltAtlasData> atlas;
  std::vector<int> positions;
};

inline ClipAtlas clipAtlas(const std::vector<int>& clips, int pictures = 8, double renderScale = 1.0) {
  ClipAtlas result;
  result.atlas = core::create<atlas::VltAtlasData>();
  result.atlas->renderScale = renderScale;
  for (int i = 0; i < pictures; ++i)
    result.atlas->images.push_back(std::make_shared<atlas::VltImageTT>(1, i, 0, 0, 10, 10, false));
  auto& frames = result.atlas->resourceDataFrames;
  for (int count : clips) {
    frames.push_back(1);
    result.positions.push_back(static_cast<int>(frames.size()));
    frames.push_back(count);
    for (int f = 0; f < count; ++f) frames.push_back(f % pictures);
  }
  return result;
}

}  // namespace veltmark::graphic::test
