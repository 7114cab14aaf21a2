/*
 * Feeds arbitrary bytes to the atlas loader as the two files an atlas is described by, then makes
 * and disposes the resources they name. The files keep fixed paths in a per-process folder, and an
 * asset manifest registered once points at them, so an input only rewrites their content. That
 * registration happens inside folder(), which must therefore run before the atlas loads. A
 * std::exception during loading counts as a refused file and ends the input normally.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "ScratchFolder.h"
#include "app/DefaultAssetLibrary.h"
#include "platform/display/Assets.h"
#include "platform/display/BitmapData.h"
#include "render/KX5Atlas.h"
#include "render/ViewKinds.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/VltViewObject.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// This process's folder, with an asset manifest naming the two files of the
// atlas "fuzz" by their full paths.
const fs::path& folder() {
  static const ScratchFolder scratch("atlas");
  // Runs once, on the first call. The manifest has to be on disk before the library is constructed
  // from it, while the two atlas files may follow later.
  static const fs::path made = [] {
    const fs::path path = scratch.path();
    const std::string manifest = "[{\"id\":\"fuzz.json\",\"path\":\"" + (path / "fuzz.json").string() +
                                 "\",\"type\":\"TEXT\"},{\"id\":\"fuzz_data.bin\",\"path\":\"" +
                                 (path / "fuzz_data.bin").string() + "\",\"type\":\"BINARY\"}]";
    writeFile(path / "manifest", reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size());
    platform::display::Assets::registerLibrary(
        platform::display::Assets::DEFAULT_LIBRARY,
        std::make_shared<app::DefaultAssetLibrary>((path / "manifest").string(), false));
    render::installViewKinds();
    return path;
  }();
  return made;
}

// Far more loading steps than the largest input can need.
constexpr int MOST_STEPS = 1 << 20;

}  // namespace

int atlasDescription(const std::uint8_t* data, std::size_t size) {
  // The first NUL divides the input. The five bytes "{}", NUL, "AB" give jsonSize 2, and the
  // resource file starts at offset 3 with 5 - 2 - 1 = 2 bytes. Without a NUL the whole input is
  // the frame list and the resource file is empty.
  const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const std::size_t jsonSize = split != nullptr ? static_cast<std::size_t>(split - data) : size;
  writeFile(folder() / "fuzz.json", data, jsonSize);
  writeFile(folder() / "fuzz_data.bin", data + jsonSize + (split != nullptr ? 1 : 0),
            size - jsonSize - (split != nullptr ? 1 : 0));

  auto atlas = veltmark::core::create<render::KX5Atlas>();
  atlas->createData(1, "fuzz", "fuzz.json", "fuzz_data.bin", true, 1.0);
  atlas->pictureSource = [] { return std::make_shared<platform::display::BitmapData>(64, 64); };
  try {
    int steps = 0;
    while (!atlas->processLoading()) {
      // Aborting turns loading that never finishes into a reported failure instead of a hang.
      if (++steps > MOST_STEPS) std::abort();
    }
  } catch (const std::exception&) {
    // The game stops with the message of the atlas that does not load.
    atlas->dispose();
    return 0;
  }
  // Every resource the description names is made as the screens make it.
  std::vector<std::string> names;
  for (const auto& [name, index] : atlas->resNames) names.push_back(name);
  for (const std::string& name : names) {
    // This lies outside the try, so an exception thrown while a resource is made fails the run. A
    // name that yields no object is passed over.
    if (const auto view = atlas->createViewObject(name)) view->dispose();
  }
  atlas->dispose();
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::atlasDescription(data, size);
}
#endif
