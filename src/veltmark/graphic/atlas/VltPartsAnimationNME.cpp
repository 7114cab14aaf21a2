/*
 * Plays a clip whose frames are stacks of placed pictures, by following index tables in the atlas.
 * The frame number leads to a layer list, each layer to a part key, and the key to both a picture
 * and a matrix. The constructor shows the first frame, and customProcess calls updateColFrames
 * again only when the current frame has changed. Bitmaps are reused from frame to frame by layer
 * number.
 */
#include "veltmark/graphic/atlas/VltPartsAnimationNME.h"

#include <cstdint>
#include <limits>

#include "veltmark/graphic/atlas/VltAtlasData.h"

namespace veltmark::graphic {

namespace {

// A part bitmap whose local matrix is the part's placement, set directly.
class PartBitmap : public VltBitmapNME {
 public:
  using VltBitmapNME::VltBitmapNME;
  // Writes the matrix without going through the bitmap's own position or scale, so a later rebuild
  // from those would lose the placement.
  void placeBy(double a, double b, double c, double d, double tx, double ty) {
    m_matrix.init(a, b, c, d, tx, ty);
  }
};

}  // namespace

VltPartsAnimationNME::VltPartsAnimationNME(const std::shared_ptr<atlas::VltAtlasData>& atlas, int position)
    : VltAnimationNME(atlas ? atlas->renderScale : 1.0), ref_atlas(atlas) {
  // s is the clip's place in framesNumbersIndex: the frame count stands at s and the frames'
  // entries follow. With s = 10, the count is at 10, frame 0 at 11 and frame 1 at 12.
  const int s = ref_atlas ? ref_atlas->resourceFrameAt(position) : 0;
  m_totalFrame = m_endFrame = ref_atlas ? ref_atlas->framesNumberAt(s) : 0;
  m_currentFrame = 1.0;
  startIndex = s + 1;
  m_startFrame = 1;
  m_frameColIndex = get_currentFrame() - 1;
  updateColFrames(m_frameColIndex);
}

int VltPartsAnimationNME::getLayersCount(int frame) const {
  if (!ref_atlas) return 0;
  return ref_atlas->resourceFrameAt(ref_atlas->framesNumberAt(startIndex + frame));
}

// The frame's entry q points into resourceDataFrames, where the layer count comes first and the
// part keys follow. With q = 20, layer 0 has its key at 21 and layer 2 at 23.
int VltPartsAnimationNME::partKey(int frame, int layer) const {
  if (!ref_atlas) return 0;
  const int q = ref_atlas->framesNumberAt(startIndex + frame);
  return ref_atlas->resourceFrameAt(q + 1 + layer);
}

VltBitmapNME::Image VltPartsAnimationNME::getFrameImage(int frame, int layer) const {
  if (!ref_atlas) return nullptr;
  return ref_atlas->imageAt(ref_atlas->frameImageAt(partKey(frame, layer)));
}

// The target must be a bitmap made by updateColFrames, because the cast to PartBitmap below is
// unchecked.
void VltPartsAnimationNME::copyMatrixToTarget(VltBitmapNME& target, int frame, int layer) const {
  if (!ref_atlas) return;
  const int k = partKey(frame, layer);
  // The part number comes from the atlas description: one outside the
  // matrices (a damaged file) reads as an empty placement, never as an
  // index that wraps around.
  const auto at = [&](int i) {
    // Multiplied in 64 bits: a key of 400000000 gives 2400000000, which does not fit an int and so
    // reads as 0.
    const std::int64_t index = 6 * static_cast<std::int64_t>(k) + i;
    return index >= 0 && index <= std::numeric_limits<int>::max()
               ? ref_atlas->frameMatrixAt(static_cast<int>(index))
               : 0.0;
  };
  static_cast<PartBitmap&>(target).placeBy(at(0), at(1), at(2), at(3), at(4), at(5));
}

void VltPartsAnimationNME::updateColFrames(int frame) {
  std::size_t t = 0;
  if (ref_atlas) {
    const int q = ref_atlas->framesNumberAt(startIndex + frame);
    const bool inRange = q >= 0 && static_cast<std::size_t>(q) < ref_atlas->resourceDataFrames.size();
    const int layers = inRange ? ref_atlas->resourceFrameAt(q) : 0;
    for (; static_cast<int>(t) < layers; ++t) {
      const auto image = getFrameImage(frame, static_cast<int>(t));
      std::shared_ptr<VltBitmapNME> target;
      // Layers are visited from 0 upward, so t is at most the pool size and a new bitmap lands
      // exactly at index t. Children are added in the same order, which puts higher layers on top.
      if (animTargets.size() < t + 1) {
        target = core::create<PartBitmap>(image, 1.0);
        addChild(target);
        animTargets.push_back(target);
        // Clears the pending rebuild, which would overwrite the placement.
        target->updateMatrix();
      } else {
        target = animTargets[t];
      }
      target->setImagePointer(image);
      copyMatrixToTarget(*target, frame, static_cast<int>(t));
      target->set_visible(true);
    }
  }
  // t is now the number of layers shown. With a pool of 5 and a frame of 3 layers, bitmaps 3 and 4
  // are hidden; without an atlas t stays 0 and all are.
  for (std::size_t i = t; i < animTargets.size(); ++i) {
    if (animTargets[i]) animTargets[i]->set_visible(false);
  }
}

void VltPartsAnimationNME::customProcess(double dt) {
  VltAnimation::customProcess(dt);
  // The step above can dispose the clip, and the atlas and the pool are then gone.
  if (get_disposed()) return;
  const int frame = get_currentFrame();
  if (frame == m_frameColIndex + 1) return;
  m_frameColIndex = frame - 1;
  updateColFrames(m_frameColIndex);
}

void VltPartsAnimationNME::customDispose() {
  ref_atlas.reset();
  for (auto& target : animTargets) {
    if (target) target->dispose();
  }
  animTargets.clear();
  VltAnimationNME::customDispose();
}

}  // namespace veltmark::graphic
