#include "MixPlan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Loudness.h"
#include "Numbers.h"

namespace sndgen {

using nlohmann::json;

namespace {

// A mono file plays the same samples on both speakers: 3 dB over one channel.
const double BOTH_SPEAKERS_DB = 10.0 * std::log10(2.0);
// How far the limiter may hold a sound's peaks down to bring it to its level.
constexpr double MAX_LIMIT_DB = 4.0;

}  // namespace

MixPlan::MixPlan(const json& groups, const json& table, const json& recipes) {
  for (const auto& g : groups.at("groups")) {
    const std::string measure = g.value("measure", "momentary");
    if (measure != "momentary" && measure != "integrated")
      throw std::runtime_error("mix group " + g.at("name").get<std::string>() + ": no measure \"" + measure +
                               "\"");
    m_groups.push_back({g.at("name").get<std::string>(), g.value("title", g.at("name").get<std::string>()),
                        g.at("target").get<double>(), measure == "momentary"});
  }
  auto add = [&](const std::string& name, const std::string& groupName, double volume) {
    if (const auto it = m_byName.find(name); it != m_byName.end()) {
      m_entries[it->second].volume = std::max(m_entries[it->second].volume, volume);
    } else {
      m_byName[name] = m_entries.size();
      m_entries.push_back({name, groupName, volume, 0});
    }
  };
  for (const auto& s : table.at("sounds")) {
    const std::string name = s.at("name").get<std::string>();
    const auto& sounds = recipes.at("sounds");
    if (!sounds.contains(name)) throw std::runtime_error("sound " + name + " has no recipe");
    if (!s.contains("group"))
      throw std::runtime_error("the table puts the sound " + name + " in no group of the mix");
    add(name, s.at("group").get<std::string>(), s.value("volume", 1.0));
  }
  const std::string music = groups.at("music").get<std::string>();
  for (const auto& s : table.at("music")) add(s.at("name").get<std::string>(), music, s.value("volume", 1.0));
  const json levels = groups.value("levels", json::object());
  for (const auto& [name, offset] : levels.items()) {
    const auto it = m_byName.find(name);
    if (it == m_byName.end())
      throw std::runtime_error("the mix ranks the sound " + name + ", which the table has not");
    m_entries[it->second].offset = checkedNumber(offset, "level", -12, 12);
  }
  for (MixEntry& e : m_entries) {
    const MixGroup& g = group(e.group);
    // Event sounds are mono, the music stereo (see inGameLoudness).
    const double speakers = e.group == music ? 0.0 : BOTH_SPEAKERS_DB;
    e.fileTarget = g.target + e.offset - 20.0 * std::log10(e.mixerVolume()) - speakers;
  }
}

const MixGroup& MixPlan::group(const std::string& name) const {
  const auto it =
      std::find_if(m_groups.begin(), m_groups.end(), [&](const MixGroup& g) { return g.name == name; });
  if (it == m_groups.end()) throw std::runtime_error("the mix has no group \"" + name + "\"");
  return *it;
}

const MixEntry& MixPlan::entry(const std::string& name) const {
  const auto it = m_byName.find(name);
  if (it == m_byName.end()) throw std::runtime_error("the mix has no file " + name);
  return m_entries[it->second];
}

double eventWindowSeconds(const Audio& audio) {
  return std::clamp(static_cast<double>(audio.frames()) / RATE, 0.1, 0.4);
}

double eventLoudness(const Audio& audio) { return loudestStretch(audio, eventWindowSeconds(audio)); }

double MixPlan::fileLoudness(const MixEntry& entry, const Audio& audio) const {
  return group(entry.group).momentary ? eventLoudness(audio) : measureLoudness(audio).integrated;
}

double MixPlan::inGameLoudness(const MixEntry& entry, const Audio& audio) const {
  const double level = fileLoudness(entry, audio);
  if (level <= SILENT_LUFS) return SILENT_LUFS;
  return level + 20.0 * std::log10(entry.mixerVolume()) + (audio.channels == 1 ? BOTH_SPEAKERS_DB : 0.0);
}

double levelTo(Audio& audio, double target, bool momentary, double ceiling) {
  auto measure = [&] { return momentary ? eventLoudness(audio) : measureLoudness(audio).integrated; };
  double now = measure();
  const double top = peak(audio);
  if (now <= SILENT_LUFS || top <= 0) return 0;
  // Gentle limiting only: the peaks are held down by at most MAX_LIMIT_DB;
  // a sound that needs more falls short and says so.
  const double most = 20.0 * std::log10(ceiling / top) + MAX_LIMIT_DB;
  double gained = 0;
  // How much of a gain reaches the loudness once the limiter has had its
  // share: learnt from each round, so that a few rounds (each a pass over
  // minutes of music) reach the target.
  double response = 1.0;
  for (int round = 0; round < 6; ++round) {
    const double want = target - now;
    if (std::fabs(want) < 0.1) break;
    const double step = std::min(want / response, most - gained);
    if (std::fabs(step) < 0.05) break;
    applyGain(audio, std::pow(10.0, step / 20.0));
    gained += step;
    limit(audio, ceiling);
    const double before = now;
    now = measure();
    if (std::fabs(step) > 0.3) response = std::clamp((now - before) / step, 0.2, 1.0);
  }
  return std::max(0.0, target - now);
}

}  // namespace sndgen
