#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace media {

struct SoundTableEntry {
  std::int32_t id = -1;
  std::string name;  // the file is "snd/" + name + ".ogg"
  double volume = 1.0;
};

// The game's table of sound files (data/sound/SoundTable.json, built into
// the program): the event sounds by id, and the music tracks.
class SoundTable {
 public:
  static const SoundTable& get();

  // Null for an id without a file.
  const SoundTableEntry* findSound(std::int32_t id) const;
  const std::map<std::int32_t, SoundTableEntry>& sounds() const { return m_sounds; }
  const std::vector<SoundTableEntry>& music() const { return m_music; }

  // "snd/" + name + ".ogg"
  static std::string sndPath(const std::string& name);

 private:
  SoundTable();
  std::map<std::int32_t, SoundTableEntry> m_sounds;
  std::vector<SoundTableEntry> m_music;
};

}  // namespace media
