/*
 * Starts the shared services, loads atlas data, JSON, XML and sounds by asset id, and takes
 * bitmaps off the display tree. init creates the media manager and the screen profile, installs
 * the single Global object as the provider behind GlobalRes, and then puts the debug switches back
 * to their start values. Loading fails in two ways: loadBinData and loadJson throw an error that
 * names the asset or file, while createXML writes a trace line and returns null.
 */
#include "app/global/Global.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/ScreenConstKX5.h"
#include "ids/Flag.h"
#include "media/MediaLock.h"
#include "media/MediaManager.h"
#include "platform/Memory.h"
#include "platform/Trace.h"
#include "platform/audio/Sound.h"
#include "platform/display/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "veltmark/stream/VltStreamFileInput.h"
#include "veltmark/xml/XmlDocument.h"

namespace app {

namespace {

constexpr const char* ERROR_NO_ASSET_PATH = "Global.loadBinData: no asset with id ";
constexpr const char* ERROR_NO_JSON_ASSET = "Global.loadJson: no text asset with id ";
constexpr const char* NO_XML_ASSET = "Global.createXML: no text asset with id ";
constexpr const char* BAD_XML_PREFIX = "Global.createXML: '";
constexpr const char* BAD_XML_INFIX = "' is not well-formed XML: ";
constexpr const char* UNREADABLE_XML = "' cannot be read; reinstall the game";
constexpr const char* TOO_LARGE_INFIX = "' is ";
constexpr const char* TOO_LARGE_LIMIT = " bytes, more than the ";
constexpr const char* TOO_LARGE_TAIL =
    " a definition file may have: it is damaged or not the game's; reinstall the game";
constexpr const char* LOOKED_IN = " (assets looked for in ";
constexpr const char* BAD_JSON = "Global.loadJson: ";
constexpr const char* BAD_BIN = "Global.loadBinData: ";
constexpr const char* FILE_INFIX = ": ";

// Where the asset library resolves relative asset paths: the folder a
// missing asset was looked for in.
std::string lookedIn() {
  // The overload with an error code does not throw, so a folder that cannot be read leaves a gap
  // in the message and does not hide the real error.
  std::error_code error;
  return LOOKED_IN + std::filesystem::current_path(error).string() + ")";
}

// The asset's file as the library resolves it, else its id.
std::string fileOf(const std::string& assetId) {
  return platform::display::Assets::getPath(assetId).value_or(assetId);
}

// Reads an int32 count and then that many values with `read`.
template <typename T, typename Read>
std::vector<T> readArray(veltmark::stream::IVltStreamSequentialInput& input, Read read) {
  // A negative count reads no values and gives an empty array.
  const std::int32_t count = input.readInt();
  std::vector<T> values;
  // The count comes from the file: grow with what is actually read so that a
  // corrupt count fails at the end of the input, not in one huge allocation.
  for (std::int32_t i = 0; i < count; ++i) values.push_back(read(input));
  return values;
}

std::vector<std::function<void()>>& debugSwitchResets() {
  // A static inside the function is built on first use, so resets can be registered while other
  // files' statics are still being initialised.
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

const std::array<std::string, 15> Global::guiAtlassList = {
    "interface", "interface_2", "scrbadges",    "scrgrimoralia", "scrgrimoralia1",
    "scrmap",    "scrmapback",  "scrmapback_1", "scrskills",     "scrstatistic",
    "scrinapp",  "scrtitle1",   "scrtitle2",    "lock",          "unkimage"};

const std::vector<std::string> Global::ATLAS_BLACK_LIST = {"scrgrimoralia1"};

// Empty functions are dropped because calling one in init would throw. Nothing filters duplicates:
// a reset added twice runs twice.
void Global::addDebugSwitchReset(std::function<void()> reset) {
  if (reset) debugSwitchResets().push_back(std::move(reset));
}

void Global::init(double width, double height) {
  // The lock reads the flag each time the function is called, so later changes of the flag take
  // effect without binding again.
  media::MediaLock::bind([] { return ids::Flag::LOCK_MEDIA; });
  MediaManager::create();
  ScreenConstKX5::create(width, height);
  Global& instance = get_instance();
  GlobalRes::init(&instance);
  ids::Flag::LOCK_MEDIA = false;
  ids::Flag::LOCK_SAVES = false;
  ids::Flag::DISABLE_IN_GAME_GRIMORALIA = false;
  ids::Flag::ENABLE_RADIUS_BY_GRAPHICS = false;
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = false;
  // Runs in order of registration, after the flags above are set. A reset registered after this
  // point waits for the next init.
  for (const auto& reset : debugSwitchResets()) reset();
}

Global& Global::get_instance() {
  // Lives for the whole run: the resource facade keeps a plain pointer to it.
  static Global instance;
  return instance;
}

// Exact, case-sensitive match; -1 when the name is not in the list.
int Global::seekAtGuiAtlass(const std::string& name) {
  for (std::size_t i = 0; i < guiAtlassList.size(); ++i) {
    if (guiAtlassList[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Folder by resource type, then "/" for an atlas of the interface list or "Obj/" for any other:
// type 2 gives "imgIPadRetina/" for "interface" and "imgIPadRetinaObj/" for a name outside the
// list. A type without a case leaves just the ending.
std::string Global::getImageResPathPrefix(int resourceType, const std::string& atlasName) {
  const bool gui = seekAtGuiAtlass(atlasName) >= 0;
  std::string base;
  switch (resourceType) {
    case 2:
      base = "imgIPadRetina";
      break;
    case 3:
      base = "imgIPhone";
      break;
    case 4:
      base = "imgIPhone4";
      break;
    case 5:
      // Types 5 and 6 have folders of their own only for interface atlases; other atlases come
      // from the folders of types 4 and 2.
      base = gui ? "imgIPhone6" : "imgIPhone4";
      break;
    case 6:
      base = gui ? "imgIPhone6L" : "imgIPadRetina";
      break;
    case 7:
      base = "imgIPhone4R";
      break;
    default:
      break;
  }
  platform::trace("PATH: " + base);
  return base + (gui ? "/" : "Obj/");
}

AtlasBinData Global::loadBinData(const std::string& assetId) {
  const auto path = platform::display::Assets::getPath(assetId);
  if (!path) throw std::runtime_error(ERROR_NO_ASSET_PATH + assetId + lookedIn());
  AtlasBinData data;
  try {
    // Opened inside the try block, so an exception from opening the file also gets its name added.
    veltmark::stream::VltStreamFileInput input(*path);
    // The order is the file's layout: names, res, frames, images, each preceded by its own count.
    // The stream is sequential, so swapping two reads would misread everything after them.
    data.names = readArray<std::string>(input, [](auto& in) { return in.readString(); });
    data.res = readArray<std::int32_t>(input, [](auto& in) { return in.readInt(); });
    data.frames = readArray<double>(input, [](auto& in) { return in.readDouble(); });
    data.images = readArray<std::int32_t>(input, [](auto& in) { return in.readInt(); });
    input.close();
  } catch (const std::exception& error) {
    // The stream's own text ("End of input: ...") names no file.
    throw std::runtime_error(BAD_BIN + *path + FILE_INFIX + error.what());
  }
  return data;
}

nlohmann::json Global::loadJson(const std::string& assetId) {
  const std::optional<std::string> text = platform::display::Assets::getText(assetId);
  if (!text) throw std::runtime_error(ERROR_NO_JSON_ASSET + assetId + lookedIn());
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& error) {
    // The parser's message gives a position but no file, so the file is put in front of it.
    throw std::runtime_error(BAD_JSON + fileOf(assetId) + FILE_INFIX + error.what());
  }
}

void Global::destroyBitmap(platform::display::Bitmap& bitmap) {
  if (bitmap.get_bitmapData()) {
    // This acts on the pixel data object itself, so another bitmap showing the same object is
    // affected too.
    bitmap.get_bitmapData()->dispose();
    bitmap.set_bitmapData(nullptr);
  }
  // Comes last: the parent may hold the last reference, and the bitmap must not be touched after
  // that. destroyAllBitmap keeps its own reference during the call.
  if (platform::display::Sprite* parent = bitmap.parent()) parent->removeChild(&bitmap);
}

void Global::destroyAllBitmap(platform::display::Sprite& container) {
  // Takes the first child each time until none is left, since every removal shifts the rest down.
  // Nested sprites are emptied first, at any depth.
  while (container.numChildren() > 0) {
    // Held here so that detaching it does not end it mid-step.
    const std::shared_ptr<platform::display::DisplayObject> child = container.getChildAt(0);
    if (auto* nested = dynamic_cast<platform::display::Sprite*>(child.get())) {
      destroyAllBitmap(*nested);
    } else if (auto* bitmap = dynamic_cast<platform::display::Bitmap*>(child.get())) {
      destroyBitmap(*bitmap);
    }
    // A bitmap was already detached by destroyBitmap and has no parent now; this removes nested
    // sprites and other kinds of children, without which the loop would not end.
    if (platform::display::Sprite* parent = child->parent()) parent->removeChild(child.get());
  }
}

std::int64_t Global::getMemUsage() { return platform::memoryInUse(); }

void Global::callGC() { platform::fullCollection(); }

std::shared_ptr<platform::Sound> Global::loadAssetSound(const std::string& path) {
  return platform::display::Assets::getSound(path);
}

std::shared_ptr<veltmark::xml::XmlDocument> Global::createXML(const std::string& path) {
  // The size first: a file far larger than any the game has is damaged or
  // not the game's, and reading it would take that much memory and more.
  const auto tooLarge = [&path](std::uintmax_t size) {
    // The limit itself is still allowed; only a larger size is traced and refused.
    if (size <= MAX_DEFINITION_BYTES) return false;
    GlobalText::trace(BAD_XML_PREFIX + fileOf(path) + TOO_LARGE_INFIX + std::to_string(size) +
                      TOO_LARGE_LIMIT + std::to_string(MAX_DEFINITION_BYTES) + TOO_LARGE_TAIL);
    return true;
  };
  if (const std::optional<std::string> file = platform::display::Assets::getPath(path)) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*file, error);
    // If the size cannot be read, loading goes on and getText decides.
    if (!error && tooLarge(size)) return nullptr;
  }
  const std::optional<std::string> text = platform::display::Assets::getText(path);
  if (!text) {
    // Tells a known asset whose text could not be read from an id that names no text asset.
    GlobalText::trace(platform::display::Assets::exists(path, platform::display::AssetType::TEXT)
                          ? BAD_XML_PREFIX + fileOf(path) + UNREADABLE_XML
                          : NO_XML_ASSET + path);
    return nullptr;
  }
  // Checks again on the text itself, which covers assets with no path or no readable size above.
  if (tooLarge(text->size())) return nullptr;
  std::string error;
  std::shared_ptr<veltmark::xml::XmlDocument> document = veltmark::xml::XmlDocument::parse(*text, &error);
  if (!document) {
    GlobalText::trace(BAD_XML_PREFIX + path + BAD_XML_INFIX + error);
    return nullptr;
  }
  document->set_name(path);
  return document;
}

}  // namespace app
