#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace progress {

class Profile;

// The file store behind the profile slots: the four remote-storage
// operations of the platform service, and a move that keeps a file aside
// without reading it. Every failure throws std::runtime_error with the
// reason, in words a player can act on.
class IProfileStore {
 public:
  virtual ~IProfileStore() = default;
  // Whether anything is stored under the name (a file, or whatever stands
  // in its way).
  virtual bool fileExists(const std::string& name) = 0;
  // The whole content; nothing when there is no such file. Throws when
  // something is there but cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) = 0;
  // Replaces the whole content, or leaves the old content in place and throws.
  virtual void fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
  // Removes the file; nothing to do when there is none. Throws when it stays.
  virtual void fileDelete(const std::string& name) = 0;
  // Gives the file the name to, replacing what is there. Throws when it cannot.
  virtual void fileMove(const std::string& from, const std::string& to) = 0;
  // Where the files are kept, as the player can find them.
  virtual std::string location() const = 0;
  // Where the file should be when the name is a link to a place where
  // nothing is (a drive not mounted); empty otherwise.
  virtual std::string missingLinkTarget(const std::string& /*name*/) { return {}; }
};

// The outcome of a save, for its caller and for the player.
struct SaveResult {
  bool ok = true;
  // The first slot that failed, the folder of the files and the reason.
  std::string slot;
  std::string folder;
  std::string reason;
  // The slots holding a file that does not load and could not be kept
  // aside: they refused to be replaced or removed.
  std::vector<std::string> refusedSlots;
  // Whether what the failed save was asked to write is kept while the game
  // runs (and written by the slot's next save); false when nothing of it is:
  // a slot that refused, a delete.
  bool kept = false;

  explicit operator bool() const { return ok; }
};

// A slot file that a load found but could not use as it is.
struct DamagedSlot {
  enum class Kind {
    // It does not load: kept beside the slot under copy; copy is empty when
    // it could not be kept, and reason says why.
    UNREADABLE,
    // A link to linkTarget, where nothing is: left as it is.
    LINK_TO_NOTHING,
    // It held values no play reaches, set to their bounds (reason lists
    // them); the file as it was is kept as copy (empty: it could not be).
    OUT_OF_RANGE,
  };
  std::string slot;
  std::string copy;
  std::string folder;
  std::string reason;
  Kind kind = Kind::UNREADABLE;
  std::string linkTarget;
};

// Loads and saves the player's three profile slots. A slot file holds the
// profile map as a tagged value stream, written as Base64 text, in the
// folder of the platform's remote files, every write atomic.
// Flag::LOCK_SAVES switches all storage off. Failures are traced and
// answered, never thrown.
//
// A save that fails keeps what it was asked to write: until a later save of
// that slot succeeds, loading the slot answers the unsaved profile rather
// than the older file, so nothing the player did is lost while the game
// runs (the title screen reloads the slots).
class ProfileHelper {
 public:
  static constexpr std::array<const char*, 3> SLOTS = {"kx5_profile1", "kx5_profile2", "kx5_profile3"};

  ProfileHelper() = delete;

  // The profile in the slot; null when storage is off, the slot is empty or
  // its file does not load (traced). A file that does not load is kept
  // aside at once (as a save keeps it) and the slot counts as damaged; a
  // link to a place where nothing is counts as damaged too but stays as it
  // is (its file may come back). A file holding values outside their ranges
  // loads with them set to their bounds (Profile::clampToRanges), its
  // original kept as "<slot>.original" (numbered like the unreadable
  // copies). Each is told to the damage listener.
  static std::shared_ptr<Profile> loadProfile(const std::string& slot);
  static std::vector<std::shared_ptr<Profile>> loadProfiles();
  // Writes the profile into the slot, or deletes the slot's file for a null
  // profile: only when the slot held a profile that the player saw (loaded
  // or saved this run), for a null entry stands for the player's deletion
  // of it; an empty, damaged or unknown slot is left as it is, whatever a
  // save of another slot writes. The profile's path becomes the slot
  // whether or not the write succeeds, so that the next save tries the same
  // slot again. A slot file that does not load is first kept beside it
  // under a name of its own ("<slot>.unreadable", then
  // "<slot>.unreadable.2", ...; never one already there): copied when it
  // can be read, moved when it cannot; when neither works the slot is left
  // as it is and the save fails. A link to a place where nothing is is
  // written through while the place's folder is there, and moved aside when
  // it is not.
  static SaveResult _saveProfile(const std::shared_ptr<Profile>& profile, const std::string& slot);
  static SaveResult saveProfile(const std::shared_ptr<Profile>& profile);
  // Entry i into slot i + 1; missing or null entries delete their slot.
  // Every slot is tried; the result names the first that failed.
  static SaveResult saveProfiles(const std::vector<std::shared_ptr<Profile>>& profiles);

  // Told of the first save that fails after one that succeeded (or after
  // the start): one message for a streak of failures, however many saves
  // it takes down (the game shows it to the player). Null removes the
  // listener; setting one starts a new streak.
  using SaveFailureListener = std::function<void(const SaveResult&)>;
  static void setSaveFailureListener(SaveFailureListener listener);

  // Whether the slot's last load found a file there that does not load;
  // a successful save or delete of the slot clears it.
  static bool isDamaged(const std::string& slot);
  // Told of each damaged slot file a load finds, once a run for each copy
  // kept (and once for a file that could not be kept): the game shows it to
  // the player. Null removes the listener.
  using DamageListener = std::function<void(const DamagedSlot&)>;
  static void setDamageListener(DamageListener listener);

  // The bytes of a slot file for the map, and back. decode throws
  // std::runtime_error for anything encode would not have written.
  static std::vector<std::uint8_t> encode(const nlohmann::json& map);
  static nlohmann::json decode(const std::vector<std::uint8_t>& bytes);

  // Tests: a store used in place of the platform's; null restores it. Either
  // way the unsaved profiles kept from failed saves and the damaged slots
  // found are dropped, and a new failure streak starts.
  static void setStore(std::shared_ptr<IProfileStore> store);

 private:
  static IProfileStore* currentStore();
  // One slot's save, without telling the listener.
  static SaveResult write(const std::shared_ptr<Profile>& profile, const std::string& slot);
  // Keeps a slot file that exists but does not load beside it and answers
  // the copy's name (empty when the file loads or is not there); throws
  // (the slot added to result.refusedSlots) when that is needed and fails.
  static std::string keepUnreadable(IProfileStore& store, const std::string& slot, SaveResult& result);
  // A load found the slot's file unusable for the reason: kept aside, noted
  // and told.
  static void keepDamaged(IProfileStore& store, const std::string& slot, const std::string& reason);
};

}  // namespace progress
