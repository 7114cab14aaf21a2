#include <cstdint>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "support/MemoryProfileStore.h"

namespace fuzz {

int profileSlot(const std::uint8_t* data, std::size_t size) {
  using progress::ProfileHelper;
  const char* slot = ProfileHelper::SLOTS[0];
  auto store = std::make_shared<veltmark::testing::MemoryProfileStore>();
  store->files[slot].assign(data, data + size);
  ProfileHelper::setStore(store);
  // Loading never throws: a slot that does not load reads as empty.
  std::shared_ptr<progress::Profile> profile = ProfileHelper::loadProfile(slot);
  if (profile) {
    // What loaded holds no value out of its range.
    nlohmann::json loaded = profile->serializeMap();
    if (!progress::Profile::clampToRanges(loaded).empty()) std::abort();
    // What loaded saves; what was saved once loads and saves again to the
    // same map. (The first load may settle values a damaged file leaves out:
    // without "xp" the rank is set only once the profile is saved.)
    if (!ProfileHelper::saveProfile(profile)) std::abort();
    profile->dispose();
    profile = ProfileHelper::loadProfile(slot);
    if (!profile) std::abort();
    const nlohmann::json saved = profile->serializeMap();
    if (!ProfileHelper::saveProfile(profile)) std::abort();
    profile->dispose();
    profile = ProfileHelper::loadProfile(slot);
    if (!profile || profile->serializeMap() != saved) std::abort();
    profile->dispose();
  }
  ProfileHelper::setStore(nullptr);
  return 0;
}

}  // namespace fuzz

#ifdef VELTMARK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::profileSlot(data, size);
}
#endif
