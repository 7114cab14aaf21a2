#pragma once

#include <memory>

#include "platform/display/Geometry.h"
#include "veltmark/graphic/IVltBitmap.h"
#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltImageTT.h"
#include "veltmark/graphic/VltTouchObject.h"
#include "veltmark/graphic/VltViewObject.h"

namespace veltmark::graphic {

// The leaf that shows one atlas picture: each frame it adds one tile record
// to its layer's batches. The picture belongs to its atlas; the bitmap only
// points at it. A bitmap without a picture draws nothing and has empty bounds.
class VltBitmapNME : public VltViewObject, public IVltViewObjectNME, public virtual IVltBitmap {
 public:
  using Image = std::shared_ptr<atlas::VltImageTT>;

  explicit VltBitmapNME(Image image, double renderScale = 1.0);

  void setImagePointer(Image image) { m_pImage = std::move(image); }
  const Image& get_image() const { return m_pImage; }
  VltTouchObject* get_touch() const { return m_touch.get(); }

  bool checkTouchDown(double x, double y, bool force, int touchId) override;
  bool checkTouchUp(double x, double y, bool force, int touchId) override;
  bool updateMove(double x, double y, bool force) override;

  // As the base, with the render scale folded into the scale.
  void updateMatrix() override;
  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;

  // The local point (x, y) in targetSpace (own space for null or this);
  // answers the bitmap's scratch point.
  const platform::display::Point& calcBoundPoint(double x, double y, VltViewObject* targetSpace);
  // The picture's bounds in targetSpace; answers the bitmap's scratch
  // rectangle, overwritten by the next call.
  const platform::display::Rectangle& getBoundNME(VltViewObject* targetSpace, bool applyRenderScale);
  platform::display::Rectangle getBounds(VltViewObject* targetSpace) override;
  double get_width() override;
  double get_height() override;
  bool hitTest(double x, double y) override;

  double renderScale;

 protected:
  void customDispose() override;

  Image m_pImage;
  platform::display::Rectangle __bounds;
  platform::display::Point __p2;
  std::shared_ptr<VltTouchObject> m_touch;

  // Scratch for the combined matrix, shared by every bitmap (main thread only).
  static VltMatrix __tmpMatrix2;
};

}  // namespace veltmark::graphic
