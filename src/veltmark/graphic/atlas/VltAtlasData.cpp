/*
 * Gives the atlas its bounds-checked table reads and its teardown. The readers share one helper,
 * and since disposal empties the tables, the same reads then answer 0 or null.
 */
#include "veltmark/graphic/atlas/VltAtlasData.h"

#include "platform/display/BitmapData.h"
#include "veltmark/graphic/VltViewObject.h"

namespace veltmark::graphic::atlas {

namespace {

// T{} is 0 for the number tables and null for the images. With 3 values, index 2 gives the last
// one, while 3 and -1 give T{}.
template <class T>
T at(const std::vector<T>& values, int index) {
  if (index < 0 || index >= static_cast<int>(values.size())) return T{};
  return values[static_cast<std::size_t>(index)];
}

}  // namespace

std::shared_ptr<VltViewObject> VltAtlasData::createViewObject(const std::string&) { return nullptr; }

std::int32_t VltAtlasData::resourceFrameAt(int index) const { return at(resourceDataFrames, index); }
std::int32_t VltAtlasData::framesNumberAt(int index) const { return at(framesNumbersIndex, index); }
std::int32_t VltAtlasData::frameImageAt(int index) const { return at(framesDataImage, index); }
double VltAtlasData::frameMatrixAt(int index) const { return at(framesDataMatrix, index); }
std::shared_ptr<VltImageTT> VltAtlasData::imageAt(int index) const { return at(images, index); }

void VltAtlasData::customDispose() {
  // Clearing the list only drops this atlas's share of each picture, so the pictures are disposed
  // first.
  for (const auto& image : images) {
    if (image) image->dispose();
  }
  images.clear();
  resNames.clear();
  if (tileSheetBitmapData) tileSheetBitmapData->dispose();
  tileSheetBitmapData.reset();
  tileSheet.reset();
  framesDataImage.clear();
  framesDataMatrix.clear();
  resourceDataInfo.clear();
  resourceDataFrames.clear();
  framesNumbersIndex.clear();
  core::VltDisposableObject::customDispose();
}

}  // namespace veltmark::graphic::atlas
