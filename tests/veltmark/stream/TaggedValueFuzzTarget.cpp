#include <cstdint>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "veltmark/stream/VltStreamError.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"

namespace veltmark::stream::fuzz {
namespace {

std::vector<std::uint8_t> write(const nlohmann::json& value) {
  VltStreamMemoryOutput output;
  VltStreamHelper::serialize(value, output);
  return output.getBytes();
}

nlohmann::json read(const std::vector<std::uint8_t>& bytes) {
  VltStreamMemoryInput input(bytes);
  return VltStreamHelper::deserialize(input);
}

}  // namespace

int taggedValue(const std::uint8_t* data, std::size_t size) {
  nlohmann::json value;
  try {
    value = read(std::vector<std::uint8_t>(data, data + size));
  } catch (const VltStreamError&) {
    return 0;  // a clean refusal is the expected answer to most inputs
  }
  // Whatever was read can be written and read back; comparing the bytes also
  // holds for NaN, which never equals itself as a value.
  const auto once = write(value);
  const auto twice = write(read(once));
  if (once != twice) std::abort();
  return 0;
}

}  // namespace veltmark::stream::fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return veltmark::stream::fuzz::taggedValue(data, size);
}
#endif
