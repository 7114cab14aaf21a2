#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace progress {

class Profile;

// The file store behind the profile slots: the four remote-storage
// operations of the platform service.
class IProfileStore {
 public:
  virtual ~IProfileStore() = default;
  virtual bool fileExists(const std::string& name) = 0;
  // Nothing when there is no such file or it cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) = 0;
  // Replaces the whole content; false when the store refuses.
  virtual bool fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
  virtual bool fileDelete(const std::string& name) = 0;
};

// Loads and saves the player's three profile slots. A slot file holds the
// profile map as a tagged value stream, written as Base64 text. While Steam
// is active the slots are its remote files; otherwise the same files in the
// same folder are read and written directly, each write atomic.
// Flag::LOCK_SAVES switches all storage off. Failures are traced, never
// thrown.
class ProfileHelper {
 public:
  static constexpr std::array<const char*, 3> SLOTS = {"kx5_profile1", "kx5_profile2", "kx5_profile3"};
  // Suffix of the copy kept of a slot file that could not be read.
  static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

  ProfileHelper() = delete;

  // The profile in the slot; null when storage is off, the slot is empty or
  // its file does not load (traced).
  static std::shared_ptr<Profile> loadProfile(const std::string& slot);
  static std::vector<std::shared_ptr<Profile>> loadProfiles();
  // Writes the profile into the slot, or deletes the slot's file for a null
  // profile. The profile's path becomes the slot only after a successful
  // write. A slot file that does not load is first copied beside it.
  static void _saveProfile(const std::shared_ptr<Profile>& profile, const std::string& slot);
  static void saveProfile(const std::shared_ptr<Profile>& profile);
  // Entry i into slot i + 1; missing or null entries delete their slot.
  static void saveProfiles(const std::vector<std::shared_ptr<Profile>>& profiles);

  // The bytes of a slot file for the map, and back. decode throws
  // std::runtime_error for anything encode would not have written.
  static std::vector<std::uint8_t> encode(const nlohmann::json& map);
  static nlohmann::json decode(const std::vector<std::uint8_t>& bytes);

  // Tests: a store used in place of the platform's; null restores it.
  static void setStore(std::shared_ptr<IProfileStore> store);

 private:
  static IProfileStore* currentStore();
  // Copies a slot file that exists but does not load to "<slot>.unreadable";
  // false when that copy was needed and failed.
  static bool keepUnreadable(IProfileStore& store, const std::string& slot);
};

}  // namespace progress
