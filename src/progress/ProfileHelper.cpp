#include "progress/ProfileHelper.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "ids/Flag.h"
#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "platform/steam/Steam.h"
#include "progress/Base64.h"
#include "progress/Profile.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"

namespace progress {

namespace {

constexpr const char* LOAD_FAILED = "loadProfile '";
constexpr const char* SAVE_FAILED = "saveProfile '";
constexpr const char* EXCEPTION = "' exception: ";
constexpr const char* UNREADABLE_KEPT = "profile slot '";
constexpr const char* UNREADABLE_KEPT_AS = "' does not load; kept as '";

constexpr const char* ERROR_NO_FILE = "the slot holds no profile file";
constexpr const char* ERROR_NOT_A_MAP = "the stored value is not a map";
constexpr const char* ERROR_NO_SLOT = "the profile has no slot";
constexpr const char* ERROR_WRITE_REFUSED = "the store refused the write";
constexpr const char* ERROR_DELETE_REFUSED = "the store refused the delete";
constexpr const char* ERROR_COPY_REFUSED = "the unreadable file could not be kept";

constexpr const char* LOCAL_READ_FAILED = "profile store: cannot read ";
constexpr const char* LOCAL_WRITE_FAILED = "profile store: cannot write ";
constexpr const char* LOCAL_DELETE_FAILED = "profile store: cannot delete ";

bool validName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  return name.find('\0') == std::string::npos;
}

// The remote files of the platform service.
class SteamStore final : public IProfileStore {
 public:
  bool fileExists(const std::string& name) override { return platform::steam::Steam::fileExists(name); }
  std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) override {
    return platform::steam::Steam::fileRead(name);
  }
  bool fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    return platform::steam::Steam::fileWrite(name, bytes);
  }
  bool fileDelete(const std::string& name) override { return platform::steam::Steam::fileDelete(name); }
};

// The same files without the platform service: the folder of its remote
// files, every write atomic.
class LocalStore final : public IProfileStore {
 public:
  bool fileExists(const std::string& name) override {
    if (!validName(name)) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(folder() / name, error);
  }
  std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) override {
    if (!validName(name)) return std::nullopt;
    try {
      return platform::readWholeFile(folder() / name);
    } catch (const std::exception& error) {
      platform::trace(std::string(LOCAL_READ_FAILED) + (folder() / name).string() + ": " + error.what());
      return std::nullopt;
    }
  }
  bool fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    if (!validName(name)) return false;
    try {
      std::filesystem::create_directories(folder());
      platform::writeFileAtomically(folder() / name, bytes);
      return true;
    } catch (const std::exception& error) {
      platform::trace(std::string(LOCAL_WRITE_FAILED) + (folder() / name).string() + ": " + error.what());
      return false;
    }
  }
  bool fileDelete(const std::string& name) override {
    if (!validName(name)) return false;
    std::error_code error;
    const bool removed = std::filesystem::remove(folder() / name, error);
    if (error)
      platform::trace(std::string(LOCAL_DELETE_FAILED) + (folder() / name).string() + ": " + error.message());
    return removed && !error;
  }

 private:
  static std::filesystem::path folder() { return platform::steam::Steam::remoteFolder(); }
};

std::shared_ptr<IProfileStore>& storeOverride() {
  static std::shared_ptr<IProfileStore> store;
  return store;
}

void traceSaveError(const std::string& slot, std::string_view text) {
  platform::trace(std::string(SAVE_FAILED) + slot + EXCEPTION + std::string(text));
}

}  // namespace

void ProfileHelper::setStore(std::shared_ptr<IProfileStore> store) { storeOverride() = std::move(store); }

IProfileStore* ProfileHelper::currentStore() {
  if (ids::Flag::LOCK_SAVES) return nullptr;
  if (storeOverride()) return storeOverride().get();
  static SteamStore steam;
  static LocalStore local;
  if (platform::steam::Steam::isActive()) return &steam;
  return &local;
}

std::vector<std::uint8_t> ProfileHelper::encode(const nlohmann::json& map) {
  veltmark::stream::VltStreamMemoryOutput stream;
  veltmark::stream::VltStreamHelper::serialize(map, stream);
  stream.flush();
  const std::vector<std::uint8_t> bytes = stream.getBytes();
  stream.close();
  const std::string text = Base64::encode(bytes);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

nlohmann::json ProfileHelper::decode(const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  veltmark::stream::VltStreamMemoryInput stream(Base64::decode(text));
  nlohmann::json map = veltmark::stream::VltStreamHelper::deserialize(stream);
  stream.close();
  if (!map.is_object()) throw std::runtime_error(ERROR_NOT_A_MAP);
  return map;
}

std::shared_ptr<Profile> ProfileHelper::loadProfile(const std::string& slot) {
  IProfileStore* store = currentStore();
  if (store == nullptr) return nullptr;
  try {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (store->fileExists(slot)) bytes = store->fileRead(slot);
    if (!bytes) throw std::runtime_error(ERROR_NO_FILE);
    const nlohmann::json map = decode(*bytes);
    auto profile = veltmark::core::create<Profile>(true);
    profile->deserializeMap(map);
    profile->path = slot;
    return profile;
  } catch (const std::exception& error) {
    platform::trace(std::string(LOAD_FAILED) + slot + EXCEPTION + error.what());
    return nullptr;
  }
}

std::vector<std::shared_ptr<Profile>> ProfileHelper::loadProfiles() {
  std::vector<std::shared_ptr<Profile>> profiles;
  for (const char* slot : SLOTS) profiles.push_back(loadProfile(slot));
  return profiles;
}

bool ProfileHelper::keepUnreadable(IProfileStore& store, const std::string& slot) {
  if (!store.fileExists(slot)) return true;
  const std::optional<std::vector<std::uint8_t>> bytes = store.fileRead(slot);
  if (!bytes) return true;
  try {
    decode(*bytes);
    return true;
  } catch (const std::exception&) {
  }
  const std::string copy = slot + UNREADABLE_SUFFIX;
  if (!store.fileWrite(copy, *bytes)) return false;
  platform::trace(std::string(UNREADABLE_KEPT) + slot + UNREADABLE_KEPT_AS + copy + "'");
  return true;
}

void ProfileHelper::_saveProfile(const std::shared_ptr<Profile>& profile, const std::string& slot) {
  IProfileStore* store = currentStore();
  if (store == nullptr) return;
  try {
    if (slot.empty()) throw std::runtime_error(ERROR_NO_SLOT);
    if (!keepUnreadable(*store, slot)) throw std::runtime_error(ERROR_COPY_REFUSED);
    if (!profile) {
      if (store->fileExists(slot) && !store->fileDelete(slot)) throw std::runtime_error(ERROR_DELETE_REFUSED);
      return;
    }
    if (!store->fileWrite(slot, encode(profile->serializeMap())))
      throw std::runtime_error(ERROR_WRITE_REFUSED);
    profile->path = slot;
  } catch (const std::exception& error) {
    traceSaveError(slot, error.what());
  }
}

void ProfileHelper::saveProfile(const std::shared_ptr<Profile>& profile) {
  if (!profile) return;
  _saveProfile(profile, profile->path);
}

void ProfileHelper::saveProfiles(const std::vector<std::shared_ptr<Profile>>& profiles) {
  for (std::size_t i = 0; i < SLOTS.size(); ++i) {
    _saveProfile(i < profiles.size() ? profiles[i] : nullptr, SLOTS[i]);
  }
}

}  // namespace progress
