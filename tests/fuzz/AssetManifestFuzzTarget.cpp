#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"
#include "ScratchFolder.h"
#include "app/DefaultAssetLibrary.h"

namespace fuzz {

int assetManifest(const std::uint8_t* data, std::size_t size) {
  // The library reads its manifest from a file: one of this process's own.
  static const ScratchFolder folder("manifest");
  const std::filesystem::path file = folder.path() / "manifest";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A manifest that does not load is traced and leaves the library empty.
  const app::DefaultAssetLibrary library(file.string(), false);
  for (const std::string& id : library.list(std::nullopt)) {
    library.getPath(id);
    for (const auto kind : {platform::display::AssetType::TEXT, platform::display::AssetType::SOUND})
      library.exists(id, kind);
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::assetManifest(data, size);
}
#endif
