#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// A named record of fields kept from one run to the next: one file per store
// in the user storage folder. The record is read when the store is made and
// written, whole and atomically, by flush.
class SharedObjectStore {
 public:
  // A store that was never flushed, or whose file cannot be read or parsed,
  // starts with an empty record; the latter is traced.
  explicit SharedObjectStore(std::string name);
  ~SharedObjectStore();

  // The file that holds the store: any name maps to one file inside the user
  // storage folder (separators and dots cannot lead elsewhere).
  static std::filesystem::path pathFor(std::string_view name);

  const std::string& get_name() const { return m_name; }
  // Always an object: field name to value.
  nlohmann::json& data() { return *m_data; }
  const nlohmann::json& data() const { return *m_data; }

  // Writes the record so that a later run finds it; throws std::runtime_error
  // when it cannot, leaving the previous file in place.
  void flush() const;

 private:
  std::string m_name;
  // Never null; behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_data;
};

}  // namespace platform
