#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "sndgen/Recipe.h"

namespace fuzz {

int soundRecipes(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json recipes = nlohmann::json::parse(data, data + size, nullptr, false);
  if (recipes.is_discarded() || !recipes.is_object()) return 0;
  const auto sounds = recipes.find("sounds");
  if (sounds == recipes.end() || !sounds->is_object()) return 0;
  // The first sound of the file, rendered whole.
  const auto first = sounds->begin();
  if (first == sounds->end()) return 0;
  try {
    sndgen::soundLoops(recipes, first.key());
    sndgen::renderSound(recipes, first.key(), nullptr, sndgen::LevelGoal{});
  } catch (const std::exception&) {
    // The sound step stops with the message naming the sound.
  }
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::soundRecipes(data, size);
}
#endif
