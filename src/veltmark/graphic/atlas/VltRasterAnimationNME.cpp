/*
 * Plays a clip by swapping the picture of a single bitmap child. The constructor reads the frame
 * count and shows the first picture; customProcess then lets the animation advance and looks up a
 * new picture only if the frame number has changed.
 */
#include "veltmark/graphic/atlas/VltRasterAnimationNME.h"

#include "veltmark/graphic/atlas/VltAtlasData.h"

namespace veltmark::graphic {

// For the record [1, 3, 7, 8, 9], position is the place of the 3 and startImageIndex that of the
// 7, so getImage(2) answers picture 9.
VltRasterAnimationNME::VltRasterAnimationNME(const std::shared_ptr<atlas::VltAtlasData>& atlas, int position)
    : VltAnimationNME(atlas ? atlas->renderScale : 1.0), ref_atlas(atlas), startImageIndex(position + 1) {
  m_imageIndex = 0;
  // The animation scales as a whole; its bitmap draws at scale 1.
  animTarget = core::create<VltBitmapNME>(getImage(0), 1.0);
  addChild(animTarget);
  m_totalFrame = m_endFrame = ref_atlas ? ref_atlas->resourceFrameAt(position) : 0;
  m_currentFrame = 1.0;
  m_startFrame = 1;
}

VltBitmapNME::Image VltRasterAnimationNME::getImage(int i) const {
  if (!ref_atlas) return nullptr;
  return ref_atlas->imageAt(ref_atlas->resourceFrameAt(startImageIndex + i));
}

void VltRasterAnimationNME::customProcess(double dt) {
  VltAnimation::customProcess(dt);
  // A self-destroying pass has let the atlas go.
  if (get_disposed()) return;
  const int frame = get_currentFrame();
  // Frames count from 1 but m_imageIndex from 0: frame 3 is already shown when the index is 2.
  if (frame == m_imageIndex + 1) return;
  m_imageIndex = frame - 1;
  if (animTarget) animTarget->setImagePointer(getImage(m_imageIndex));
}

void VltRasterAnimationNME::customDispose() {
  ref_atlas.reset();
  if (animTarget) {
    animTarget->dispose();
    animTarget.reset();
  }
  VltAnimationNME::customDispose();
}

}  // namespace veltmark::graphic
