#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"

namespace fuzz {
namespace {

// The slot files in memory.
class MemoryStore final : public progress::IProfileStore {
 public:
  std::map<std::string, std::vector<std::uint8_t>> files;

  bool fileExists(const std::string& name) override { return files.contains(name); }
  std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) override {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  void fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    files[name] = bytes;
  }
  void fileDelete(const std::string& name) override { files.erase(name); }
  void fileMove(const std::string& from, const std::string& to) override {
    const auto found = files.find(from);
    if (found == files.end()) throw std::runtime_error("no file " + from);
    files[to] = found->second;
    files.erase(found);
  }
  std::string location() const override { return "memory"; }
};

}  // namespace

int profileSlot(const std::uint8_t* data, std::size_t size) {
  using progress::ProfileHelper;
  const char* slot = ProfileHelper::SLOTS[0];
  auto store = std::make_shared<MemoryStore>();
  store->files[slot].assign(data, data + size);
  ProfileHelper::setStore(store);
  // Loading never throws: a slot that does not load reads as empty.
  std::shared_ptr<progress::Profile> profile = ProfileHelper::loadProfile(slot);
  if (profile) {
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
