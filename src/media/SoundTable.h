#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Sound.h"

namespace media {

struct SoundTableEntry {
  std::int32_t id = -1;
  std::string name;  // the file is "snd/" + name + ".ogg"
  double volume = 1.0;
  std::string group;  // its group of the mix (hits, shots, voices, ...); none for the music
};

// The game's table of sound files (data/sound/SoundTable.json, built into
// the program): the event sounds by id, and the music tracks; with the
// mix's limits on the voices heard at once (data/sound/MixGroups.json).
class SoundTable {
 public:
  static const SoundTable& get();

  // Null for an id without a file.
  const SoundTableEntry* findSound(std::int32_t id) const;
  const std::map<std::int32_t, SoundTableEntry>& sounds() const { return m_sounds; }
  const std::vector<SoundTableEntry>& music() const { return m_music; }

  // How the mixer lets the entry's file be heard with others: its copies and
  // its group's voices heard at most, and its group's voices heard in full.
  platform::VoiceLimit voiceLimit(const SoundTableEntry& entry) const;

  // "snd/" + name + ".ogg"
  static std::string sndPath(const std::string& name);

 private:
  SoundTable();
  std::map<std::int32_t, SoundTableEntry> m_sounds;
  std::vector<SoundTableEntry> m_music;
  int m_copies = 0;
  std::map<std::string, std::pair<int, int>> m_groupVoices;  // heard at most, heard in full
};

}  // namespace media
