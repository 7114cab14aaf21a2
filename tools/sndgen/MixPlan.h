#pragma once
// How loud each file sounds in the game: every sound file and music track
// belongs to a group of the mix (hits, voices, shots, ...), and each group has
// a target loudness as the player hears it, that is the file's loudness times
// the volume the sound table plays it at. The groups, their targets and the
// few files ranked over or under the rest of their group are data
// (data/sound/MixGroups.json); the sound table names each file's group.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Mix.h"

namespace sndgen {

struct MixGroup {
  std::string name;
  std::string title;
  double target = 0;  // LUFS in the game
  // Events are heard by their loudest stretch (eventWindowSeconds); loops
  // and music by their gated loudness over the whole file.
  bool momentary = true;
};

struct MixEntry {
  std::string name;
  std::string group;
  double volume = 1;      // the table's volume (the largest, where two ids share a file)
  double fileTarget = 0;  // the loudness the file itself must have, in LUFS
  double offset = 0;      // LU over (or under) its group's target: its rank within the group
  // The volume the mixer really plays the file at: it plays nothing louder
  // than full, so a table volume over 1 is heard as 1.
  double mixerVolume() const { return volume < 1 ? volume : 1.0; }
};

class MixPlan {
 public:
  // Reads the groups file and the sound table; throws std::runtime_error when
  // a file of the table names no group or one the groups file has not.
  MixPlan(const nlohmann::json& groups, const nlohmann::json& table, const nlohmann::json& recipes);

  const std::vector<MixGroup>& groups() const { return m_groups; }
  const MixGroup& group(const std::string& name) const;
  // Every file once (event sounds, then music), in table order.
  const std::vector<MixEntry>& entries() const { return m_entries; }
  const MixEntry& entry(const std::string& name) const;

  // The file's loudness as the meter reads it for its group.
  double fileLoudness(const MixEntry& entry, const Audio& audio) const;
  // What the player hears: the file's loudness, a mono file played on both
  // speakers, at the volume the mixer plays it at.
  double inGameLoudness(const MixEntry& entry, const Audio& audio) const;

 private:
  std::vector<MixGroup> m_groups;
  std::vector<MixEntry> m_entries;
  std::map<std::string, std::size_t> m_byName;
};

// The stretch an event is heard by: as long as the sound, at least 100 ms
// and at most 400 ms (a meter's momentary block). A short sound read over
// 400 ms has its energy spread over silence and would be levelled several
// decibels hotter than it is heard; read over its own length it is heard as
// loud as a long sound at the same figure.
double eventWindowSeconds(const Audio& audio);

// An event's loudness over its stretch (eventWindowSeconds).
double eventLoudness(const Audio& audio);

// Brings a file to `target` LUFS (an event's loudness or integrated) while no
// sample passes `ceiling`; the limiter takes what the ceiling cannot hold.
// Returns by how much the file stays under its target (0 when it meets it).
double levelTo(Audio& audio, double target, bool momentary, double ceiling);

}  // namespace sndgen
