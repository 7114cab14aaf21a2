#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/AdvTilesheet.h"
#include "veltmark/graphic/IVltViewObjectDescriptor.h"
#include "veltmark/graphic/VltImageTT.h"

namespace platform::display {
class BitmapData;
}

namespace veltmark::graphic::atlas {

// A loaded texture atlas: the sheet picture and its tile sheet, the picture
// records and the flat index tables of its resources, and the operation that
// makes a view for a resource name.
//
// Resource records in resourceDataFrames: [0, image] a picture; [1, n, n
// images] a frame-by-frame animation; [2, f] a parts animation whose frame
// table starts at framesNumbersIndex[f].
class VltAtlasData : public core::VltDisposableObject, public virtual IVltViewObjectDescriptor {
 public:
  // Makers of the animation kinds, installed by the code that defines them;
  // start is the record position after the kind. Without one, the atlas
  // answers no view for that kind.
  using AnimationFactory = std::function<std::shared_ptr<VltViewObject>(VltAtlasData& atlas, int start)>;
  static inline AnimationFactory rasterAnimationFactory;
  static inline AnimationFactory partsAnimationFactory;

  VltAtlasData() = default;

  std::shared_ptr<VltViewObject> createViewObject(const std::string& name) override;
  bool hasRes(const std::string& name) const { return resNames.count(name) != 0; }
  // Whether the atlas may be drawn: its tables and tile sheet are complete.
  virtual bool isLoaded() const { return tileSheet != nullptr; }

  // Reads that answer 0 (or null) outside the arrays.
  std::int32_t resourceFrameAt(int index) const;
  std::int32_t framesNumberAt(int index) const;
  std::int32_t frameImageAt(int index) const;
  double frameMatrixAt(int index) const;
  std::shared_ptr<VltImageTT> imageAt(int index) const;

  double renderScale = 1.0;
  std::int32_t textureID = 0;
  std::shared_ptr<platform::display::BitmapData> tileSheetBitmapData;
  std::shared_ptr<AdvTilesheet> tileSheet;
  bool smooth = true;
  std::unordered_map<std::string, std::int32_t> resNames;
  std::vector<std::shared_ptr<VltImageTT>> images;
  std::vector<std::int32_t> framesDataImage;
  // Six values per frame-data entry: a, b, c, d, -tx, -ty.
  std::vector<double> framesDataMatrix;
  std::vector<std::int32_t> resourceDataInfo;
  std::vector<std::int32_t> resourceDataFrames;
  std::vector<std::int32_t> framesNumbersIndex;

 protected:
  void customDispose() override;
};

}  // namespace veltmark::graphic::atlas
