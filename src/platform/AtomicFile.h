#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Replaces the content of target so that a crash at any moment leaves either
// the old file or the complete new one, never a part: the bytes go to a new
// file beside target, are synced to disk, and that file is renamed over
// target. A target that is a symbolic link is written through: the file it
// leads to is replaced and the link stays. Throws std::runtime_error when a
// step fails; target is then left as it was.
void writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Makes and removes the file that writeFileAtomically would make beside
// target, so that a writer learns at once, rather than at its first write,
// that target cannot be replaced there (missing or read-only folder, a file
// in the way of the path, a name too long for the file beside it). Throws
// std::runtime_error then.
void checkReplaceable(const std::filesystem::path& target);

// The file a path leads to: the path itself, or where its symbolic links
// point (followed up to a limit; a link to a missing file leads there).
std::filesystem::path linkTarget(const std::filesystem::path& path);

// The name of the file that writeFileAtomically writes first, beside the
// target's name: ".<name>.XXXXXX.saving", six letters or digits in place of
// the X. A write ended by a kill leaves one behind.
bool isTemporaryFor(const std::string& fileName, const std::string& targetName);
// Removes the files of that pattern that writes of the given files left
// behind, beside each file and beside the file its links lead to; nothing
// else, not even a file of the pattern for another name (the folder may hold
// what other programs or the player put there). Answers what it removed.
// Only the one copy of the game that writes there may call it (a running
// write's file would go too).
std::vector<std::filesystem::path> removeStaleTemporaries(const std::vector<std::filesystem::path>& files);

// A file the game cannot use is kept beside it rather than replaced: the
// first free name of "<name>.unreadable", "<name>.unreadable.2",
// "<name>.unreadable.3", ... (or of another suffix); taken tells which names
// are in use. Throws std::runtime_error when a thousand are.
inline constexpr const char* UNREADABLE_SUFFIX = ".unreadable";
std::string keptAsideName(const std::string& name, const std::function<bool(const std::string&)>& taken,
                          const std::string& suffix = UNREADABLE_SUFFIX);
// Renames the file (or whatever stands there) to its first free kept-aside
// name in the same folder and answers the new path. Throws
// std::runtime_error when it cannot.
std::filesystem::path keepAside(const std::filesystem::path& path);

// Every reason the game has to delete a file of the player's (a profile
// slot, the settings, the configuration, the achievements, a copy kept
// aside, and what writes of them leave): nothing else deletes one. The file
// a write made itself a moment before and could not finish is no player's
// file.
enum class RemovalReason {
  // The player confirmed in the slot that its profile be deleted.
  PLAYER_DELETED_SLOT,
  // A temporary file that a write ended by a kill left beside its file,
  // removed at start by the one running copy of the game.
  STALE_TEMPORARY,
};
// The words of the reason in the trace line of a removal.
const char* removalReasonText(RemovalReason reason);
// Removes the file at path for the reason, with a trace line naming both. A
// symbolic link is removed itself, never what it leads to; a folder is
// refused. Answers whether something was removed (false: nothing there);
// throws std::runtime_error when something stays.
bool removePlayerFile(const std::filesystem::path& path, RemovalReason reason);

// Where a symbolic link leads when nothing is there (a file kept on a drive
// that is not mounted): the place it names. Empty for anything else,
// including a path that is no link or a link whose file is there.
std::filesystem::path missingLinkTarget(const std::filesystem::path& path);

// A failure's reason as the player reads it beside the folder named apart:
// the file names in it without that folder.
std::string withoutFolder(std::string reason, const std::string& folder);

// The whole content of a file; nullopt when there is no such file. Throws
// std::runtime_error when something is there that cannot be read: a file
// the user may not read, a folder, or a link to a place where nothing is.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

}  // namespace platform
