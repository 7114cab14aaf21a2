/*
 * Builds an atlas from its picture, tile list and binary tables, and then makes view objects from
 * the result by name. createData records the file names, and repeated processLoading calls do the
 * work, each running one stage or one slice of a long stage. Tiles feed the sheet and the images,
 * while names map to resource numbers, whose records are flattened into integer tables. The source
 * tables are dropped once the last record is read, and createViewObject then works from the
 * flattened ones.
 */
#include "render/KX5Atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "veltmark/graphic/VltBitmapNME.h"

namespace render {

namespace {

constexpr const char* ERROR_UNKNOWN_KIND = "Nado realizovat drugie formati";
constexpr const char* ERROR_NO_PICTURE = "KX5Atlas.LoadBitmapData(): no picture asset ";
constexpr const char* ERROR_DAMAGED_PICTURE = "KX5Atlas.LoadBitmapData(): the picture ";
constexpr const char* ERROR_DAMAGED_TAIL = " is damaged and does not load; reinstall the game";
constexpr const char* ERROR_NO_ELEMENTS = "KX5Atlas.processLoading(): no \"elements\" list in ";
// Tile numbers index a table that grows to hold them; beyond this a number
// can only come from a damaged file.
constexpr int MAX_TILE_NUMBER = 1 << 20;

// Reading past the end gives a zero value, so a record cut short at the end of its array is filled
// up with zeros.
template <class T>
T at(const std::vector<T>& values, std::size_t index) {
  return index < values.size() ? values[index] : T{};
}

// "12", "0x1F" or "0X1f"; 0 when the text does not parse.
int parseTileNumber(const nlohmann::json& name) {
  if (name.is_number_integer()) return name.get<int>();
  if (!name.is_string()) return 0;
  const std::string text = name.get<std::string>();
  try {
    std::size_t used = 0;
    // A bare "0x" is too short to count as hex and parses as decimal 0; "0x1F" gives 31.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const long long value = hex ? std::stoll(text.substr(2), &used, 16) : std::stoll(text, &used, 10);
    // Numbers out of range are folded to one value just outside each end, so the narrowing to int
    // cannot overflow and loadTiles can still tell them apart and skip them.
    if (value > MAX_TILE_NUMBER) return MAX_TILE_NUMBER + 1;
    if (value < -1) return -1;
    return static_cast<int>(value);
  } catch (const std::exception&) {
    return 0;
  }
}

int toInt(const nlohmann::json& value) {
  if (!value.is_number()) return 0;
  const double number = value.get<double>();
  // The bound keeps the cast below within int, since converting a double that does not fit is
  // undefined; such values become 0.
  if (!std::isfinite(number) || std::abs(number) > 1e9) return 0;
  return static_cast<int>(number);
}

}  // namespace

std::string KX5Atlas::imageNameFor(const std::string& name) {
  const bool small = app::Global::DEVICE_NAME == "iPod Touch 4G";
  const int type = small ? 3 : app::ScreenConstKX5::getResourcesType();
  return app::Global::getImageResPathPrefix(type, name) + name;
}

std::shared_ptr<KX5Atlas> KX5Atlas::createAtlas(std::int32_t textureID, const std::string& name,
                                                bool smooth) {
  auto atlas = veltmark::core::create<KX5Atlas>();
  const std::string base = imageNameFor(name);
  const double scale = app::ScreenConst::get_scale();
  // A screen scale of 2 gives a render scale of 0.5; a scale of 0 falls back to 1 instead of
  // dividing by zero.
  double renderScale = scale != 0 ? 1 / scale : 1.0;
  if (app::Global::DEVICE_NAME == "iPod Touch 4G") renderScale = 1.0;
  atlas->createData(textureID, base, base + ".json", base + "_data.bin", smooth, renderScale);
  return atlas;
}

// Reads no file; it stores the names and rewinds the stage and slice counters for processLoading.
void KX5Atlas::createData(std::int32_t textureID_, const std::string& imageName_,
                          const std::string& imageDataName_, const std::string& animationDataName_,
                          bool smooth_, double renderScale_) {
  textureID = textureID_;
  imageName = imageName_;
  imageDataName = imageDataName_;
  animationDataName = animationDataName_;
  smooth = smooth_;
  renderScale = renderScale_;
  m_loadingStep = 0;
  m_resCounter = 0;
  m_imgsCounter = 0;
  m_framesCounter = 0;
}

// A picture listed among the assets whose file does not load (cut short,
// overwritten) is named as damaged, with its file; one that is not listed
// as missing.
std::runtime_error KX5Atlas::pictureFailure(const std::string& name) {
  const std::string id = name + ".png";
  // Whether the asset is listed separates the two causes, as the loader answers null for both.
  if (!platform::display::Assets::exists(id, platform::display::AssetType::IMAGE))
    return std::runtime_error(ERROR_NO_PICTURE + id);
  return std::runtime_error(ERROR_DAMAGED_PICTURE + platform::display::Assets::getPath(id).value_or(id) +
                            ERROR_DAMAGED_TAIL);
}

std::shared_ptr<platform::display::BitmapData> KX5Atlas::LoadBitmapData(const std::string& name) {
  auto picture = platform::display::Assets::getBitmapData(name + ".png", false);
  if (!picture) throw pictureFailure(name);
  return picture;
}

bool KX5Atlas::processLoading() {
  if (m_complete) return true;
  // The step is counted before its stage runs. A stage with values left over takes the count back,
  // so the next call enters the same stage again.
  ++m_loadingStep;
  switch (m_loadingStep) {
    case 1:
      loadTiles();
      return false;
    case 2:
      loadSheet();
      return false;
    case 3:
      loadNames();
      return false;
    case 4:
      loadImages();
      return false;
    case 5:
      loadFrames();
      return false;
    default:
      return loadResources();
  }
}

void KX5Atlas::loadTiles() {
  const nlohmann::json json = app::Global::loadJson(imageDataName);
  platform::trace("imageDataName " + imageDataName);
  if (!json.is_object() || !json.contains("elements") || !json["elements"].is_array()) {
    throw std::runtime_error(ERROR_NO_ELEMENTS + imageDataName);
  }
  const auto& elements = json["elements"];
  // A first guess at the size: numbers can leave gaps or exceed the element count, so the table
  // grows below. Slots that no element fills stay empty until loadSheet.
  tiles.assign(elements.size(), std::nullopt);
  for (const auto& element : elements) {
    if (!element.is_object()) continue;
    const auto field = [&element](const char* key) {
      return element.contains(key) ? toInt(element[key]) : 0;
    };
    // Stored a quarter turn unless "a" is present and 0.
    const bool rotated =
        !(element.contains("a") && element["a"].is_number() && element["a"].get<double>() == 0);
    const int number = element.contains("name") ? parseTileNumber(element["name"]) : 0;
    if (number < 0) continue;
    if (number > MAX_TILE_NUMBER) {
      platform::trace("imageDataName " + imageDataName + ": tile number out of range");
      continue;
    }
    veltmark::graphic::atlas::VltTileLocation tile(textureID, field("x"), field("y"), field("w"), field("h"),
                                                   rotated);
    tile.tileIndex = number;
    if (static_cast<std::size_t>(number) >= tiles.size()) tiles.resize(static_cast<std::size_t>(number) + 1);
    // When two elements share a number, the later one wins.
    tiles[static_cast<std::size_t>(number)] = tile;
  }
}

void KX5Atlas::loadSheet() {
  if (pictureSource) {
    // Moved out so that the function and whatever it captured are released when this block ends.
    // The member is then cleared explicitly, because a moved-from std::function is in an
    // unspecified state.
    const auto source = std::move(pictureSource);
    pictureSource = nullptr;
    tileSheetBitmapData = source();
    if (!tileSheetBitmapData) throw pictureFailure(imageName);
  } else {
    tileSheetBitmapData = LoadBitmapData(imageName);
  }
  // On the renderer now, in loading order; the page's pixels go with it.
  if (auto* stage = platform::display::Stage::current()) stage->prepareTexture(*tileSheetBitmapData, smooth);
  tileSheet = std::make_shared<veltmark::graphic::AdvTilesheet>(tileSheetBitmapData);
  // One rectangle is added per index, gaps included, in ascending order. Skipping a gap would
  // shift the rectangles after it away from their tile indices.
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // A gap takes tile 0's rectangle; without tile 0, an empty one.
    if (!tiles[i]) {
      // If tile 0 itself is missing, the first pass fills it with the empty rectangle, and later
      // gaps then copy that one.
      tiles[i] = tiles.front() ? tiles.front()
                               : veltmark::graphic::atlas::VltTileLocation(textureID, 0, 0, 0, 0, false);
    }
    // A filled gap carries the index of the tile it was copied from, so it is set anew.
    tiles[i]->tileIndex = static_cast<std::int32_t>(i);
    tileSheet->addTileRect({static_cast<double>(tiles[i]->x), static_cast<double>(tiles[i]->y),
                            static_cast<double>(tiles[i]->width), static_cast<double>(tiles[i]->height)});
  }
  app::Global::callGC();
}

void KX5Atlas::loadNames() {
  data = std::make_unique<app::AtlasBinData>(app::Global::loadBinData(animationDataName));
  // The position of a name is its resource number, which later indexes resourceDataInfo; a
  // repeated name keeps its last position.
  for (std::size_t i = 0; i < data->names.size(); ++i)
    resNames[data->names[i]] = static_cast<std::int32_t>(i);
}

// Reads triples of tile number and anchor x and y, up to 2000 pictures per call. One image is
// pushed for every triple, even for an unknown tile, so picture numbers stay equal to positions in
// the list.
void KX5Atlas::loadImages() {
  const std::size_t length = data ? data->images.size() : 0;
  std::size_t c = static_cast<std::size_t>(m_imgsCounter);
  const std::size_t end = std::min(length, c + STEP);
  while (c < end) {
    const int t = at(data->images, c);
    const int anchorX = at(data->images, c + 1);
    const int anchorY = at(data->images, c + 2);
    c += 3;
    if (t >= 0 && static_cast<std::size_t>(t) < tiles.size() && tiles[static_cast<std::size_t>(t)]) {
      const auto& tile = *tiles[static_cast<std::size_t>(t)];
      images.push_back(std::make_shared<veltmark::graphic::atlas::VltImageTT>(
          tile.textureID, tile.tileIndex, anchorX, anchorY, tile.width, tile.height, tile.rotated));
    } else {
      // A picture of a tile the sheet does not have: tile id -1 draws nothing.
      images.push_back(std::make_shared<veltmark::graphic::atlas::VltImageTT>(textureID, -1, anchorX, anchorY,
                                                                              0, 0, false));
    }
  }
  m_imgsCounter = static_cast<int>(c);
  // Undoes the step count so that this stage runs again: 14000 values take three calls, of 6000,
  // 6000 and 2000.
  if (c < length) --m_loadingStep;
}

// A frame is seven values: picture number, four matrix terms and a translation. As 6000 is no
// multiple of 7, a full slice finishes the frame it has begun: 858 frames, ending at value 6006,
// where the next call goes on.
void KX5Atlas::loadFrames() {
  const std::size_t length = data ? data->frames.size() : 0;
  std::size_t c = static_cast<std::size_t>(m_framesCounter);
  const std::size_t end = std::min(length, c + STEP);
  while (c < end) {
    const double image = at(data->frames, c);
    // Checked before the cast because a value outside the int range must not be converted; such a
    // frame refers to picture 0.
    const auto imageNumber =
        std::isfinite(image) && std::abs(image) < 2e9 ? static_cast<std::int32_t>(image) : std::int32_t{0};
    addFrameData(imageNumber, at(data->frames, c + 1), at(data->frames, c + 2), at(data->frames, c + 3),
                 at(data->frames, c + 4), at(data->frames, c + 5), at(data->frames, c + 6));
    c += 7;
  }
  m_framesCounter = static_cast<int>(c);
  if (c < length) --m_loadingStep;
}

// Flattens records of three kinds into resourceDataFrames, with the start of each kept in
// resourceDataInfo. The slice limit is tested between records only, so a record is never split
// across calls. Without data the length is 0 and the atlas completes at once.
bool KX5Atlas::loadResources() {
  const std::vector<std::int32_t> empty;
  const std::vector<std::int32_t>& res = data ? data->res : empty;
  const std::size_t length = res.size();
  std::size_t r = static_cast<std::size_t>(m_resCounter);
  const std::size_t end = std::min(length, r + STEP);
  // A count read from the file never reaches past the end of the records.
  const auto clampCount = [length](std::int32_t n, std::size_t from) {
    if (n < 0) return std::size_t{0};
    return std::min(static_cast<std::size_t>(n), from < length ? length - from : 0);
  };
  while (r < end) {
    resourceDataInfo.push_back(static_cast<std::int32_t>(resourceDataFrames.size()));
    const std::int32_t kind = at(res, r + 1);
    resourceDataFrames.push_back(kind);
    if (kind == 0) {
      resourceDataFrames.push_back(at(res, r + 2));
      r += 3;
    } else if (kind == 1) {
      // Kind 1 is a list of numbers: the values 9, 1, 2, 7, 8 are stored as 1, 2, 7, 8.
      const std::size_t n = clampCount(at(res, r + 2), r + 3);
      resourceDataFrames.push_back(static_cast<std::int32_t>(n));
      for (std::size_t k = 0; k < n; ++k) resourceDataFrames.push_back(at(res, r + 3 + k));
      r += 3 + n;
    } else if (kind == 2) {
      // Kind 2 is a list of lists, reached through framesNumbersIndex. Into empty tables, the
      // record 5, 2, 2, 1, 4, 2, 6, 7 puts 2, 0, 1, 4, 2, 6, 7 in resourceDataFrames and 2, 2, 4
      // in framesNumbersIndex: the number of lists, then where each list's own count stands.
      resourceDataFrames.push_back(static_cast<std::int32_t>(framesNumbersIndex.size()));
      const std::size_t n = clampCount(at(res, r + 2), r + 3);
      framesNumbersIndex.push_back(static_cast<std::int32_t>(n));
      r += 3;
      for (std::size_t frame = 0; frame < n; ++frame) {
        const std::size_t m = clampCount(at(res, r), r + 1);
        framesNumbersIndex.push_back(static_cast<std::int32_t>(resourceDataFrames.size()));
        resourceDataFrames.push_back(static_cast<std::int32_t>(m));
        for (std::size_t k = 0; k < m; ++k) resourceDataFrames.push_back(at(res, r + 1 + k));
        r += 1 + m;
      }
    } else {
      // The length of a record follows from its kind, so after an unknown kind the next record
      // could not be found.
      throw std::runtime_error(ERROR_UNKNOWN_KIND);
    }
  }
  m_resCounter = static_cast<int>(r);
  // The step need not be taken back here, because every step from 6 on leads to this method.
  if (r < length) return false;
  tiles.clear();
  // clear alone would keep the vector's memory allocated.
  tiles.shrink_to_fit();
  data.reset();
  m_complete = true;
  return true;
}

void KX5Atlas::addFrameData(std::int32_t imageNumber, double a, double b, double c, double d, double tx,
                            double ty) {
  framesDataImage.push_back(imageNumber);
  // Six values per frame, so the matrix of frame i begins at 6 * i, parallel to framesDataImage.
  framesDataMatrix.insert(framesDataMatrix.end(), {a, b, c, d, -tx, -ty});
}

void KX5Atlas::reloadTileSheet(const std::shared_ptr<platform::display::BitmapData>& picture) {
  if (tileSheet) tileSheet->reloadBitmap(picture);
}

std::shared_ptr<veltmark::graphic::VltViewObject> KX5Atlas::createViewObject(const std::string& name) {
  const auto found = resNames.find(name);
  // An unknown name falls back to resource 0, so the caller gets the atlas's first resource
  // instead of null.
  const int i = found == resNames.end() ? 0 : found->second;
  const int s = i >= 0 && static_cast<std::size_t>(i) < resourceDataInfo.size()
                    ? resourceDataInfo[static_cast<std::size_t>(i)]
                    : 0;
  // The value at s is the record's kind and s + 1 is where its content begins, which is the offset
  // handed to the factories. Kinds 1 and 2 give null as long as no factory is set.
  switch (resourceFrameAt(s)) {
    case 0:
      // A picture number outside the table gives a bitmap that draws nothing.
      return veltmark::core::create<veltmark::graphic::VltBitmapNME>(imageAt(resourceFrameAt(s + 1)),
                                                                     renderScale);
    case 1:
      return rasterAnimationFactory ? rasterAnimationFactory(*this, s + 1) : nullptr;
    case 2:
      return partsAnimationFactory ? partsAnimationFactory(*this, s + 1) : nullptr;
    default:
      return nullptr;
  }
}

void KX5Atlas::customDispose() {
  // Frees a picture source that was never called, for instance when loading stopped before the
  // sheet stage.
  pictureSource = nullptr;
  tiles.clear();
  data.reset();
  m_complete = false;
  VltAtlasData::customDispose();
}

}  // namespace render
