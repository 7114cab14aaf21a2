/*
 * Checks the shared-object text codec on arbitrary bytes, first as data to encode and then as text
 * to decode.
 */
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "veltmark/stream/VltSharedObjectText.h"
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream::fuzz {

int sharedObjectText(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  // This decode stands outside the try, so a refusal of the encoder's own output escapes instead
  // of counting as an expected one.
  if (VltSharedObjectText::decode(VltSharedObjectText::encode(bytes)) != bytes) std::abort();

  std::vector<std::uint8_t> decoded;
  try {
    decoded = VltSharedObjectText::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const VltDecodingError&) {
    return 0;
  }
  // A digit carries six bits, so decoded data is shorter than its text.
  if (decoded.size() > size) std::abort();
  if (VltSharedObjectText::decode(VltSharedObjectText::encode(decoded)) != decoded) std::abort();
  return 0;
}

}  // namespace veltmark::stream::fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return veltmark::stream::fuzz::sharedObjectText(data, size);
}
#endif
