/*
 * Parses two JSON texts built into the program, one of sounds and music and one of mix groups, the
 * first time the table is asked for. After that it answers lookups only, and nothing changes it.
 */
#include "media/SoundTable.h"

#include <nlohmann/json.hpp>

#include "media/SoundTableData.h"

namespace media {
namespace {

SoundTableEntry readEntry(const nlohmann::json& record) {
  SoundTableEntry entry;
  // The id and name are required, for music too: at() throws without them, while volume and group
  // have defaults.
  entry.id = record.at("id").get<std::int32_t>();
  entry.name = record.at("name").get<std::string>();
  entry.volume = record.value("volume", 1.0);
  entry.group = record.value("group", "");
  return entry;
}

}  // namespace

SoundTable::SoundTable() {
  // The table is part of the program, checked by its tests: a fault in it is
  // a build fault, so it is read without fallbacks.
  const nlohmann::json table = nlohmann::json::parse(SOUND_TABLE_JSON);
  for (const auto& record : table.at("sounds")) {
    SoundTableEntry entry = readEntry(record);
    // A repeated id replaces the earlier entry.
    m_sounds[entry.id] = std::move(entry);
  }
  for (const auto& record : table.at("music")) m_music.push_back(readEntry(record));
  const nlohmann::json mix = nlohmann::json::parse(MIX_GROUPS_JSON);
  m_copies = mix.value("copies", 0);
  for (const auto& group : mix.at("groups"))
    m_groupVoices[group.at("name").get<std::string>()] = {group.value("voices", 0), group.value("full", 0)};
}

platform::VoiceLimit SoundTable::voiceLimit(const SoundTableEntry& entry) const {
  const auto it = m_groupVoices.find(entry.group);
  // An entry whose group is not in the mix gets zeros for the group's voices but keeps the common
  // copies number.
  if (it == m_groupVoices.end()) return {entry.group, 0, m_copies, 0};
  return {entry.group, it->second.first, m_copies, it->second.second};
}

const SoundTable& SoundTable::get() {
  static const SoundTable table;
  return table;
}

const SoundTableEntry* SoundTable::findSound(std::int32_t id) const {
  auto it = m_sounds.find(id);
  // The pointer leads into the table's own map, so it stays valid while the program runs.
  return it == m_sounds.end() ? nullptr : &it->second;
}

std::string SoundTable::sndPath(const std::string& name) { return "snd/" + name + ".ogg"; }

}  // namespace media
