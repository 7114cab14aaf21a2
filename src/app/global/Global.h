#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/base/IRes.h"

namespace platform::display {
class Bitmap;
class Sprite;
}  // namespace platform::display

namespace app {

// The decoded resource description of an atlas ("_data.bin"): resource
// names by resource number, the resource records, the frame-data entries
// (7 values each) and the image records (3 values each).
struct AtlasBinData {
  std::vector<std::string> names;
  std::vector<std::int32_t> res;
  std::vector<double> frames;
  std::vector<std::int32_t> images;
};

// The global resources object: brings up the global services at start and
// serves the atlas loader (asset folders, binary descriptions), JSON assets,
// picture disposal and the memory figures. One instance, which is also the
// resource provider of the resource facade.
class Global : public IRes {
 public:
  // The interface atlases, whose pictures lie in the plain resource folder
  // rather than its "Obj/" sub-folder.
  static const std::array<std::string, 15> guiAtlassList;
  // The atlases the visual manager leaves unloaded while its black list is on.
  static const std::vector<std::string> ATLAS_BLACK_LIST;

  // The device's model name; nothing sets it on this platform.
  static inline std::string DEVICE_NAME;

  // The debug switches of classes that live above this one (the visual
  // manager's FPS, DISABLE_ALL_RES, ATLAS_BLACK_LIST_ON and ATLAS_BLACK_LIST,
  // the text fields' LOCK_TEXT): each registers the function that resets its
  // switches, and init runs them in its step 5, after the global flags.
  static void addDebugSwitchReset(std::function<void()> reset);

  // Brings up the global services, in this order: sound and music, the
  // screen constants for the stage size, the instance, the resource facade's
  // provider, then every debug switch off.
  static void init(double width, double height);

  // The instance, made on first use.
  static Global& get_instance();

  // The position of name in guiAtlassList, or -1.
  static int seekAtGuiAtlass(const std::string& name);

  // The asset folder of an atlas: the base folder of the resource type
  // followed by "/" for an interface atlas and "Obj/" for any other.
  static std::string getImageResPathPrefix(int resourceType, const std::string& atlasName);

  // Reads the binary description at the asset library's path of assetId.
  // Throws when the id has no path, the file cannot be opened or it ends early.
  static AtlasBinData loadBinData(const std::string& assetId);

  // The text asset parsed as JSON, anew on every call. Throws when there is
  // no such asset or the text is not JSON.
  static nlohmann::json loadJson(const std::string& assetId);

  // Disposes the bitmap's picture data and takes the bitmap off its parent.
  static void destroyBitmap(platform::display::Bitmap& bitmap);
  // Empties the container: nested containers are emptied and detached, the
  // picture data of every bitmap in the tree disposed.
  static void destroyAllBitmap(platform::display::Sprite& container);

  // Bytes in use on the heap; the value falls when memory is given back.
  static std::int64_t getMemUsage();
  // A full collection, finished before it returns.
  static void callGC();

  // Hooks that do nothing.
  template <typename Picture>
  static void dumpBits(const Picture&) {}
  static void TRACE(const std::string&) {}

  // IRes: the sound asset at path, read afresh (the registry keeps no copy),
  // or null; the document parsed from the text asset at path, or null with a
  // trace line when there is no such asset or it is not well-formed.
  std::shared_ptr<platform::Sound> loadAssetSound(const std::string& path) override;
  std::shared_ptr<veltmark::xml::XmlDocument> createXML(const std::string& path) override;
  // The largest definition file read (the largest the game has is some
  // hundred kilobytes); a larger one is refused with its size.
  static constexpr std::uintmax_t MAX_DEFINITION_BYTES = 16u << 20;

 private:
  Global() = default;
};

}  // namespace app
