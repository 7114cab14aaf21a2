#pragma once
// Numbers read from the recipes and the score. A number that becomes a count,
// a length in frames or a MIDI value is checked before it is converted: a
// damaged file stops the sound step with its message, never with a
// conversion out of range or a buffer as long as the number asks.
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Mix.h"

namespace sndgen {

// The longest event sound, and the longest pass of a music track, a file may ask for.
constexpr double MOST_SOUND_SECONDS = 30;
constexpr double MOST_TRACK_SECONDS = 15 * 60;

// The number, refused unless it is finite and within [low, high].
inline double checkedNumber(const nlohmann::json& value, const std::string& what, double low, double high) {
  if (!value.is_number()) throw std::runtime_error(what + " is not a number");
  const double number = value.get<double>();
  if (!(number >= low && number <= high)) {
    throw std::runtime_error(what + " is " + value.dump() + ", not from " + nlohmann::json(low).dump() +
                             " to " + nlohmann::json(high).dump());
  }
  return number;
}

// The number under key (fallback when absent), refused as checkedNumber does.
inline double checkedNumber(const nlohmann::json& object, const char* key, double fallback, double low,
                            double high) {
  const auto found = object.find(key);
  return found == object.end() ? fallback : checkedNumber(*found, key, low, high);
}

// The integer part of the number, within [low, high].
inline int checkedInt(const nlohmann::json& value, const std::string& what, int low, int high) {
  return static_cast<int>(std::trunc(checkedNumber(value, what, low, high)));
}

inline int checkedInt(const nlohmann::json& object, const char* key, int fallback, int low, int high) {
  const auto found = object.find(key);
  return found == object.end() ? fallback : checkedInt(*found, key, low, high);
}

// Seconds as a number of frames, refused when negative, not finite or longer
// than most.
inline std::size_t framesOf(double seconds, const std::string& what, double most = MOST_SOUND_SECONDS) {
  if (!(seconds >= 0 && seconds <= most)) {
    throw std::runtime_error(what + " lasts " + nlohmann::json(seconds).dump() + " s, not from 0 to " +
                             nlohmann::json(most).dump());
  }
  return static_cast<std::size_t>(seconds * RATE);
}

}  // namespace sndgen
