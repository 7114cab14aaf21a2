#include "progress/ProfileHelper.h"

#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "ids/Flag.h"
#include "platform/AtomicFile.h"
#include "platform/Storage.h"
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
constexpr const char* LOAD_UNSAVED = "': its last save failed; the game's unsaved copy is used";
constexpr const char* UNREADABLE_KEPT = "profile slot '";
constexpr const char* UNREADABLE_KEPT_AS = "' does not load; kept as '";
constexpr const char* UNREADABLE_NOT_KEPT = "' does not load and cannot be kept aside: ";
constexpr const char* OUT_OF_RANGE = "' holds values no play reaches, set to their bounds: ";
constexpr const char* ORIGINAL_KEPT_AS = "' original kept as '";
constexpr const char* ORIGINAL_NOT_KEPT = "' original cannot be kept aside: ";
// The name of a slot file's original, kept beside it when the game changed
// values of the file to load it.
constexpr const char* ORIGINAL_SUFFIX = ".original";

constexpr const char* ERROR_NO_FILE = "the slot holds no profile file";
constexpr const char* ERROR_NOT_A_MAP = "the stored value is not a map";
constexpr const char* ERROR_NO_SLOT = "the profile has no slot";
constexpr const char* ERROR_NOT_KEPT = "the file that does not load could not be kept aside: ";

bool validName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  return name.find('\0') == std::string::npos;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, const std::string& why) {
  throw std::runtime_error(what + " '" + path.string() + "': " + why);
}

// The platform's remote files: the same folder whether or not the platform
// service runs, every write atomic.
// Without a per-user folder nothing is stored: every slot reads empty and
// every write fails with the reason.
class FolderStore final : public IProfileStore {
 public:
  bool fileExists(const std::string& name) override {
    if (!validName(name) || folder().empty()) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path(name), error));
  }
  std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) override {
    if (!validName(name) || folder().empty()) return std::nullopt;
    return platform::readWholeFile(path(name));
  }
  void fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    if (folder().empty()) throw std::runtime_error(platform::userStorageProblem());
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    if (error) throw std::runtime_error("Cannot create the folder: " + error.message());
    platform::writeFileAtomically(path(name), bytes);
  }
  // A slot is deleted for one reason only: ProfileHelper::write deletes
  // only a profile the player saw.
  void fileDelete(const std::string& name) override {
    if (folder().empty()) return;
    platform::removePlayerFile(path(name), platform::RemovalReason::PLAYER_DELETED_SLOT);
  }
  void fileMove(const std::string& from, const std::string& to) override {
    if (folder().empty()) throw std::runtime_error(platform::userStorageProblem());
    std::error_code error;
    std::filesystem::rename(path(from), path(to), error);
    if (error) fail("Cannot rename", path(from), error.message());
  }
  std::string location() const override { return folder().string(); }
  std::string missingLinkTarget(const std::string& name) override {
    if (!validName(name) || folder().empty()) return {};
    return platform::missingLinkTarget(path(name)).string();
  }

 private:
  static std::filesystem::path folder() { return platform::steam::Steam::remoteFolder(); }
  static std::filesystem::path path(const std::string& name) {
    if (!validName(name)) fail("Not a file name", name, "refused");
    return folder() / name;
  }
};

std::shared_ptr<IProfileStore>& storeOverride() {
  static std::shared_ptr<IProfileStore> store;
  return store;
}

// What failed saves were asked to write, by slot.
std::map<std::string, nlohmann::json>& unsaved() {
  static std::map<std::string, nlohmann::json> maps;
  return maps;
}

// Slot to the copy of its damaged file that the last load found.
std::map<std::string, std::string>& damagedSlots() {
  static std::map<std::string, std::string> slots;
  return slots;
}

ProfileHelper::DamageListener& damageListener() {
  static ProfileHelper::DamageListener listener;
  return listener;
}

// The slots holding a profile the player saw this run (loaded or saved):
// the only ones a null entry deletes.
std::set<std::string>& heldSlots() {
  static std::set<std::string> slots;
  return slots;
}

// The damaged files told of this run, as slot and copy (or link target).
std::set<std::pair<std::string, std::string>>& toldDamage() {
  static std::set<std::pair<std::string, std::string>> told;
  return told;
}

ProfileHelper::SaveFailureListener& failureListener() {
  static ProfileHelper::SaveFailureListener listener;
  return listener;
}

// Whether the last save failed: the player has been told of this streak.
bool& failing() {
  static bool streak = false;
  return streak;
}

void reportFailure(const SaveResult& result) {
  if (result.ok) {
    failing() = false;
    return;
  }
  if (std::exchange(failing(), true) || !failureListener()) return;
  // A copy: the listener may replace itself.
  const ProfileHelper::SaveFailureListener listener = failureListener();
  listener(result);
}

bool sameContent(IProfileStore& store, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  try {
    return store.fileRead(name) == bytes;
  } catch (const std::exception&) {
    return false;
  }
}

std::shared_ptr<Profile> profileOf(const nlohmann::json& map, const std::string& slot) {
  auto profile = veltmark::core::create<Profile>(true);
  profile->deserializeMap(map);
  profile->path = slot;
  return profile;
}

// Tells the listener of a damage not told yet this run (key: the copy, or
// what else tells this damage from another of the slot).
void tellDamage(const DamagedSlot& damage, const std::string& key) {
  if (!toldDamage().emplace(damage.slot, key).second || !damageListener()) return;
  // A copy: the listener may replace itself.
  const ProfileHelper::DamageListener listener = damageListener();
  listener(damage);
}

// The file's original is kept beside it, once for each content, and the
// player told when it is.
void keepOriginal(IProfileStore& store, const std::string& slot, const std::vector<std::uint8_t>& bytes,
                  const std::vector<std::string>& changes) {
  std::string notes;
  for (const std::string& change : changes) notes += (notes.empty() ? "" : "; ") + change;
  platform::warn(std::string(UNREADABLE_KEPT) + slot + OUT_OF_RANGE + notes);
  DamagedSlot damage{slot, {}, store.location(), notes, DamagedSlot::Kind::OUT_OF_RANGE, {}};
  try {
    bool keptAlready = false;
    const std::string copy = platform::keptAsideName(
        slot,
        [&](const std::string& name) {
          if (!store.fileExists(name)) return false;
          keptAlready = keptAlready || sameContent(store, name, bytes);
          return true;
        },
        ORIGINAL_SUFFIX);
    // Kept and told at an earlier load.
    if (keptAlready) return;
    store.fileWrite(copy, bytes);
    platform::warn(std::string(UNREADABLE_KEPT) + slot + ORIGINAL_KEPT_AS + copy + "'");
    damage.copy = copy;
  } catch (const std::exception& error) {
    damage.reason = platform::withoutFolder(error.what(), store.location());
    platform::warn(std::string(UNREADABLE_KEPT) + slot + ORIGINAL_NOT_KEPT + damage.reason);
  }
  // The same name may be taken again once the player removed the copy.
  tellDamage(damage, (damage.copy.empty() ? ORIGINAL_SUFFIX : damage.copy) + ": " + notes);
}

}  // namespace

void ProfileHelper::setStore(std::shared_ptr<IProfileStore> store) {
  storeOverride() = std::move(store);
  unsaved().clear();
  damagedSlots().clear();
  heldSlots().clear();
  toldDamage().clear();
  failing() = false;
}

bool ProfileHelper::isDamaged(const std::string& slot) { return damagedSlots().contains(slot); }

void ProfileHelper::setDamageListener(DamageListener listener) { damageListener() = std::move(listener); }

void ProfileHelper::setSaveFailureListener(SaveFailureListener listener) {
  failureListener() = std::move(listener);
  failing() = false;
}

IProfileStore* ProfileHelper::currentStore() {
  if (ids::Flag::LOCK_SAVES) return nullptr;
  if (storeOverride()) return storeOverride().get();
  static FolderStore folder;
  return &folder;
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
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A text editor that opened the file may leave a line end or blanks
  // around the text: they are no part of it.
  constexpr std::string_view BLANKS = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(BLANKS);
  text = first == std::string_view::npos ? std::string_view()
                                         : text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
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
    heldSlots().erase(slot);
    if (const auto found = unsaved().find(slot); found != unsaved().end()) {
      platform::trace(std::string(LOAD_FAILED) + slot + LOAD_UNSAVED);
      heldSlots().insert(slot);
      return profileOf(found->second, slot);
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
      if (store->fileExists(slot)) bytes = store->fileRead(slot);
    } catch (const std::exception& error) {
      keepDamaged(*store, slot, error.what());
      throw;
    }
    if (!bytes) {
      damagedSlots().erase(slot);
      throw std::runtime_error(ERROR_NO_FILE);
    }
    nlohmann::json map;
    try {
      map = decode(*bytes);
    } catch (const std::exception& error) {
      keepDamaged(*store, slot, error.what());
      throw;
    }
    damagedSlots().erase(slot);
    if (const std::vector<std::string> changes = Profile::clampToRanges(map); !changes.empty())
      keepOriginal(*store, slot, *bytes, changes);
    std::shared_ptr<Profile> profile = profileOf(map, slot);
    heldSlots().insert(slot);
    return profile;
  } catch (const std::exception& error) {
    platform::trace(std::string(LOAD_FAILED) + slot + EXCEPTION + error.what());
    return nullptr;
  }
}

void ProfileHelper::keepDamaged(IProfileStore& store, const std::string& slot, const std::string& reason) {
  DamagedSlot damage{slot,
                     {},
                     store.location(),
                     platform::withoutFolder(reason, store.location()),
                     DamagedSlot::Kind::UNREADABLE,
                     {}};
  // Its file may come back (a drive mounted again): nothing is moved until
  // the player chooses a new game in the slot.
  if (std::string target = store.missingLinkTarget(slot); !target.empty()) {
    damage.kind = DamagedSlot::Kind::LINK_TO_NOTHING;
    damage.linkTarget = std::move(target);
    damagedSlots()[slot] = {};
    tellDamage(damage, damage.linkTarget);
    return;
  }
  SaveResult unused;
  try {
    damage.copy = keepUnreadable(store, slot, unused);
  } catch (const std::exception& error) {
    damage.reason = platform::withoutFolder(error.what(), damage.folder);
    platform::warn(std::string(UNREADABLE_KEPT) + slot + UNREADABLE_NOT_KEPT + damage.reason);
  }
  damagedSlots()[slot] = damage.copy;
  tellDamage(damage, damage.copy);
}

std::vector<std::shared_ptr<Profile>> ProfileHelper::loadProfiles() {
  std::vector<std::shared_ptr<Profile>> profiles;
  for (const char* slot : SLOTS) profiles.push_back(loadProfile(slot));
  return profiles;
}

std::string ProfileHelper::keepUnreadable(IProfileStore& store, const std::string& slot, SaveResult& result) {
  if (!store.fileExists(slot)) return {};
  // A link to nothing holds nothing to keep: a save is written through it,
  // where the player has it lead, while that folder is there; a link into a
  // folder that is not (a drive not mounted) is kept aside as a file that
  // cannot be read is, for the new game the player chose in the slot.
  if (const std::string target = store.missingLinkTarget(slot); !target.empty()) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(target).parent_path(), error)) return {};
  }
  // Every file that did not load gets a name of its own: a slot damaged
  // again after the player replaced it never loses the earlier copy.
  const auto taken = [&](const std::string& name) { return store.fileExists(name); };
  try {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
      bytes = store.fileRead(slot);
    } catch (const std::exception&) {
      // What cannot be read cannot be copied: the file itself goes aside.
      const std::string copy = platform::keptAsideName(slot, taken);
      store.fileMove(slot, copy);
      platform::warn(std::string(UNREADABLE_KEPT) + slot + UNREADABLE_KEPT_AS + copy + "'");
      return copy;
    }
    if (!bytes) return {};
    try {
      decode(*bytes);
      return {};
    } catch (const std::exception&) {
    }
    // A save that failed after the copy was made, or a load of the same
    // file at the next start, finds the same file again: one copy of it is
    // enough.
    std::string keptAlready;
    const std::string copy = platform::keptAsideName(slot, [&](const std::string& name) {
      if (!taken(name)) return false;
      if (keptAlready.empty() && sameContent(store, name, *bytes)) keptAlready = name;
      return true;
    });
    if (!keptAlready.empty()) return keptAlready;
    store.fileWrite(copy, *bytes);
    platform::warn(std::string(UNREADABLE_KEPT) + slot + UNREADABLE_KEPT_AS + copy + "'");
    return copy;
  } catch (const std::exception& error) {
    result.refusedSlots.push_back(slot);
    throw std::runtime_error(ERROR_NOT_KEPT + std::string(error.what()));
  }
}

SaveResult ProfileHelper::write(const std::shared_ptr<Profile>& profile, const std::string& slot) {
  SaveResult result;
  IProfileStore* store = currentStore();
  if (store == nullptr) return result;
  nlohmann::json map;
  if (profile) {
    profile->path = slot;
    map = profile->serializeMap();
  }
  try {
    if (slot.empty()) throw std::runtime_error(ERROR_NO_SLOT);
    if (!profile) {
      // Only a profile the player saw can be what he asked gone; any other
      // file there is his still, whatever a save of another slot writes.
      if (!heldSlots().contains(slot)) return result;
      // No unsaved copy brings it back.
      unsaved().erase(slot);
      keepUnreadable(*store, slot, result);
      if (store->fileExists(slot)) store->fileDelete(slot);
      damagedSlots().erase(slot);
      heldSlots().erase(slot);
      return result;
    }
    keepUnreadable(*store, slot, result);
    store->fileWrite(slot, encode(map));
    unsaved().erase(slot);
    damagedSlots().erase(slot);
    heldSlots().insert(slot);
  } catch (const std::exception& error) {
    result.ok = false;
    result.slot = slot;
    result.folder = store->location();
    result.reason = platform::withoutFolder(error.what(), result.folder);
    platform::trace(std::string(SAVE_FAILED) + slot + EXCEPTION + result.reason);
    // A profile refused by its slot is no progress of that slot.
    result.kept = profile && !slot.empty() && result.refusedSlots.empty();
    if (result.kept) {
      unsaved()[slot] = std::move(map);
      heldSlots().insert(slot);
    }
  }
  return result;
}

SaveResult ProfileHelper::_saveProfile(const std::shared_ptr<Profile>& profile, const std::string& slot) {
  SaveResult result = write(profile, slot);
  // A profile that no slot was ever chosen for (the application's empty
  // start profile) has nothing the player could be told about.
  if (!slot.empty()) reportFailure(result);
  return result;
}

SaveResult ProfileHelper::saveProfile(const std::shared_ptr<Profile>& profile) {
  if (!profile) return {};
  return _saveProfile(profile, profile->path);
}

SaveResult ProfileHelper::saveProfiles(const std::vector<std::shared_ptr<Profile>>& profiles) {
  SaveResult first;
  for (std::size_t i = 0; i < SLOTS.size(); ++i) {
    SaveResult result = write(i < profiles.size() ? profiles[i] : nullptr, SLOTS[i]);
    if (!result.ok) first.kept = (first.ok || first.kept) && result.kept;
    if (first.ok && !result.ok) {
      first.ok = false;
      first.slot = std::move(result.slot);
      first.folder = std::move(result.folder);
      first.reason = std::move(result.reason);
    }
    first.refusedSlots.insert(first.refusedSlots.end(), result.refusedSlots.begin(),
                              result.refusedSlots.end());
  }
  reportFailure(first);
  return first;
}

}  // namespace progress
