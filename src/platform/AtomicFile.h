#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Replaces the content of target so that a crash at any moment leaves either
// the old file or the complete new one, never a part: the bytes go to a new
// file beside target, are synced to disk, and that file is renamed over
// target. Throws std::runtime_error when a step fails; target is then left as
// it was.
void writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Makes and removes the file that writeFileAtomically would make beside
// target, so that a writer learns at once, rather than at its first write,
// that target cannot be replaced there (missing or read-only folder, a file
// in the way of the path, a name too long for the file beside it). Throws
// std::runtime_error then.
void checkReplaceable(const std::filesystem::path& target);

// The whole content of a file; nullopt when there is no such file. Throws
// std::runtime_error when the file exists but cannot be read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

}  // namespace platform
