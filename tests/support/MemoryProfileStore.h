/*
 * Keeps profile files in a map from name to bytes, so that code using the profile store runs
 * without a disk. The map and the write counter are public, letting a test plant files beforehand
 * and inspect them afterwards.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "progress/ProfileHelper.h"

namespace veltmark::testing {

// The profile slot files in memory, counting the writes.
class MemoryProfileStore final : public progress::IProfileStore {
 public:
  bool fileExists(const std::string& name) override { return files.contains(name); }
  std::optional<std::vector<std::uint8_t>> fileRead(const std::string& name) override {
    const auto found = files.find(name);
    // A missing file gives no value, which differs from an existing file without bytes.
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  void fileWrite(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    ++writes;
    files[name] = bytes;
  }
  void fileDelete(const std::string& name) override { files.erase(name); }
  void fileMove(const std::string& from, const std::string& to) override {
    // Taking the entry out first keeps a move onto the same name harmless. An existing target is
    // replaced, and a move doesn't count as a write.
    auto moved = files.extract(from);
    if (!moved) throw std::runtime_error("no file " + from);
    files[to] = std::move(moved.mapped());
  }
  std::string location() const override { return "memory"; }

  std::map<std::string, std::vector<std::uint8_t>> files;
  int writes = 0;
};

}  // namespace veltmark::testing
