#include <cstdint>
#include <exception>
#include <string_view>

#include "FuzzTargets.h"
#include "atlasgen/ArtCatalogue.h"
#include "ids/IMG_ID.h"

namespace fuzz {

int artCatalogue(const std::uint8_t* data, std::size_t size) {
  using namespace tools::atlasgen;
  static const IdTables tables = [] {
    IdTables made;
    for (const auto& entry : ids::IMG_ID::ALL) made["IMG_ID"].emplace_back(entry.value);
    return made;
  }();
  try {
    parseArtCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), tables);
  } catch (const std::exception&) {
    // The art step stops with the message, as for any fault of the catalogue.
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::artCatalogue(data, size);
}
#endif
