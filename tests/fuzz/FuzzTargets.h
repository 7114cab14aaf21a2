#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzed entry points of the game's and the tools' readers, one per
// reader. Each catches what the reader's real caller catches and aborts when a
// property fails; the plain build runs them over the committed corpus, the
// fuzzing build hands them to libFuzzer.
namespace fuzz {

// The art catalogue read as the art step reads it, against the game's picture ids.
int artCatalogue(const std::uint8_t* data, std::size_t size);

// One music track of the score, turned into its notes.
int musicTrack(const std::uint8_t* data, std::size_t size);

// A recipes file, its first sound rendered (without the SoundFont).
int soundRecipes(const std::uint8_t* data, std::size_t size);

// The game's definition files: the first byte chooses the kind (modulo the
// number of kinds), the rest is the file's text.
enum class DefinitionKind : std::uint8_t {
  Map,
  Enemies,
  Actors,
  Spells,
  Settings,
  MapDefinition,
  SpawnerDefinition
};
inline constexpr std::uint8_t DEFINITION_KINDS = 7;
int definition(const std::uint8_t* data, std::size_t size);

// The asset manifest read by the asset library, every id it lists asked for.
int assetManifest(const std::uint8_t* data, std::size_t size);

// A profile slot file loaded into a profile, which saves and loads again to
// the same map.
int profileSlot(const std::uint8_t* data, std::size_t size);

// The window configuration file read at start.
int windowConfig(const std::uint8_t* data, std::size_t size);

// The settings file read at start; what it gives saves and loads back the
// same, and a file that gives nothing is kept aside whole.
int settingsStore(const std::uint8_t* data, std::size_t size);

// The achievements file read, then an achievement set and cleared: none of
// those read is lost.
int achievementsFile(const std::uint8_t* data, std::size_t size);

// An atlas description: the frame list (.json), a NUL byte, then the
// resource description (_data.bin), loaded as the atlas manager loads them.
int atlasDescription(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
