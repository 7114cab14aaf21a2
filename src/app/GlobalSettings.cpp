/*
 * Keeps the sound, music and speedUp settings in the shared object store and reports failures
 * through traces and player notices. A single bad value leaves its field alone, while a file that
 * gives no object at all is moved aside so that a later save does not replace it. If the move
 * fails, s_keepBeforeSave carries the name from _load to _save, which tries again before writing.
 * LOCK_SAVES turns off both reading and writing.
 */
#include "app/GlobalSettings.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/PlayerNotices.h"
#include "app/base/GlobalText.h"
#include "ids/Flag.h"
#include "platform/AtomicFile.h"
#include "platform/SharedObjectStore.h"
#include "platform/Trace.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamSharedObjectInput.h"
#include "veltmark/stream/VltStreamSharedObjectOutput.h"

namespace app {

namespace {

constexpr const char* LOAD_EXCEPTION_PREFIX = "GlobalSettings.load '";
constexpr const char* SAVE_EXCEPTION_PREFIX = "GlobalSettings.save '";
constexpr const char* EXCEPTION_INFIX = "' exception: ";
constexpr const char* SAVE_TRACE_PREFIX = "save: ";
constexpr const char* BAD_VALUE_PREFIX = "GlobalSettings.load '";
constexpr const char* BAD_VALUE_INFIX = "' ignores the value of '";
constexpr const char* KEPT_INFIX = "' gives no settings; kept as ";
constexpr const char* NOT_KEPT_INFIX = "' gives no settings and cannot be kept aside: ";

// symlink_status does not follow links, so a dangling link still counts as a file to keep. The
// error_code overload keeps a failed query from throwing.
bool isThere(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// A stored value taken as a number: null is 0. A value that gives no finite
// number (a word, an object) gives nothing, so that a damaged store cannot
// make a volume NaN.
std::optional<double> asNumber(const nlohmann::json& value) {
  if (value.is_null()) return 0.0;
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_number()) {
    const double number = value.get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) return 0.0;
    char* end = nullptr;
    // The whole text has to be a number: "0.5" gives 0.5, "0.5x" stops at the x and gives nothing,
    // and "1e999" overflows to infinity and is refused too.
    const double number = std::strtod(text.c_str(), &end);
    if (end != nullptr && *end == '\0' && std::isfinite(number)) return number;
  }
  return std::nullopt;
}

// A stored value taken as a boolean: null, 0, NaN and the empty text are
// false.
bool asBool(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) {
    const double number = value.get<double>();
    return number != 0 && !std::isnan(number);
  }
  // Only emptiness counts, so the texts "0" and "false" are both true.
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return !value.is_null();
}

// A missing key and a bad value both leave the field as it was, but only the bad value is traced.
// For {"sound": "loud", "music": null} sound keeps its value and music becomes 0. No range is
// enforced here.
void readNumber(const nlohmann::json& map, const std::string& name, const char* key, double& field) {
  const auto entry = map.find(key);
  if (entry == map.end()) return;
  if (const auto number = asNumber(*entry)) {
    field = *number;
  } else {
    GlobalText::trace(std::string(BAD_VALUE_PREFIX) + name + BAD_VALUE_INFIX + key + "'");
  }
}

}  // namespace

void GlobalSettings::load() { _load(SETTINGS_NAME); }

void GlobalSettings::save() {
  platform::trace(std::string(SAVE_TRACE_PREFIX) + SETTINGS_NAME);
  _save(SETTINGS_NAME);
}

void GlobalSettings::_load(const std::string& name) {
  if (ids::Flag::LOCK_SAVES) return;
  // This load judges the file anew, so a mark left by an earlier one must not survive it.
  s_keepBeforeSave.erase(name);
  bool usable = false;
  try {
    veltmark::stream::VltStreamSharedObjectInput input(name);
    if (input.isReady()) {
      const nlohmann::json value = veltmark::stream::VltStreamHelper::deserialize(input);
      input.close();
      if (value.is_object()) {
        // Set before the fields are read: an object with bad values in it is still usable and
        // stays in place.
        usable = true;
        readNumber(value, name, "sound", sound);
        readNumber(value, name, "music", music);
        if (const auto entry = value.find("speedUp"); entry != value.end()) speedUp = asBool(*entry);
      }
    }
  } catch (const std::exception& error) {
    platform::warn(LOAD_EXCEPTION_PREFIX + name + EXCEPTION_INFIX + error.what());
  }
  // A file there that gives no settings is the player's still: it goes aside
  // before a save writes the defaults in its place.
  if (usable || !isThere(platform::SharedObjectStore::pathFor(name))) return;
  try {
    keepAside(name);
  } catch (const std::exception& error) {
    platform::warn(LOAD_EXCEPTION_PREFIX + name + NOT_KEPT_INFIX + error.what());
    s_keepBeforeSave.insert(name);
  }
}

// If the move throws, no notice is posted and the catch in _load or _save takes over.
void GlobalSettings::keepAside(const std::string& name) {
  const std::filesystem::path path = platform::SharedObjectStore::pathFor(name);
  const std::filesystem::path aside = platform::keepAside(path);
  platform::warn(LOAD_EXCEPTION_PREFIX + name + KEPT_INFIX + aside.string());
  PlayerNotices::postUnusable(path.filename().string(), path.parent_path().string(),
                              aside.filename().string());
}

void GlobalSettings::_save(const std::string& name) {
  if (ids::Flag::LOCK_SAVES) return;
  const std::filesystem::path path = platform::SharedObjectStore::pathFor(name);
  // The file as the player finds it in the folder.
  const std::string file = path.empty() ? name : path.filename().string();
  try {
    // A second failure jumps to the catch before the output is opened, so the old file is left
    // alone and the mark stays for the next save.
    if (s_keepBeforeSave.contains(name) && isThere(path)) keepAside(name);
    s_keepBeforeSave.erase(name);
    veltmark::stream::VltStreamSharedObjectOutput output(name);
    // The map is built afresh from the three fields, so other keys of a loaded file are not
    // carried over.
    nlohmann::json map = nlohmann::json::object();
    map["sound"] = sound;
    map["music"] = music;
    map["speedUp"] = speedUp;
    veltmark::stream::VltStreamHelper::serialize(map, output);
    // The flush stores the bytes; closing this stream would only flush again.
    output.flush();
    // Reached only when nothing above threw; an exception from the flush leads to postNotSaved
    // instead, under the same file name.
    PlayerNotices::saved(file);
  } catch (const std::exception& error) {
    platform::warn(SAVE_EXCEPTION_PREFIX + name + EXCEPTION_INFIX + error.what());
    const std::string folder = path.empty() ? std::string() : path.parent_path().string();
    PlayerNotices::postNotSaved(file, folder, platform::withoutFolder(error.what(), folder));
  }
}

}  // namespace app
