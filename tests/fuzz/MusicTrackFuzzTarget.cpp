#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "sndgen/Score.h"

namespace fuzz {

int musicTrack(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json track = nlohmann::json::parse(data, data + size, nullptr, false);
  if (track.is_discarded()) return 0;
  try {
    sndgen::trackNotes(track);
  } catch (const std::exception&) {
    // The sound step stops with the message naming the track.
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::musicTrack(data, size);
}
#endif
