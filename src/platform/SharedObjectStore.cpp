#include "platform/SharedObjectStore.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Storage.h"
#include "platform/Trace.h"

namespace platform {
namespace {

constexpr const char* FILE_SUFFIX = ".sol";

bool isPlainFileChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// Every character that could name a folder or a hidden file is written as %XX.
std::string fileNameFor(std::string_view name) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string result;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (isPlainFileChar(c) && !(i == 0 && c == '.')) {
      result.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      result.push_back('%');
      result.push_back(HEX[byte >> 4]);
      result.push_back(HEX[byte & 0x0F]);
    }
  }
  // A lone "%" (never the start of an escape) stands for the empty name, which would otherwise be hidden.
  if (result.empty()) result.push_back('%');
  return result + FILE_SUFFIX;
}

}  // namespace

SharedObjectStore::SharedObjectStore(std::string name)
    : m_name(std::move(name)), m_data(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
  const std::filesystem::path path = pathFor(m_name);
  // No per-user folder: nothing is stored, and a flush says why.
  if (path.empty()) return;
  try {
    const auto bytes = readWholeFile(path);
    if (!bytes) return;
    nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end());
    if (!parsed.is_object()) throw std::runtime_error("the record is not an object");
    *m_data = std::move(parsed);
  } catch (const std::exception& error) {
    trace("platform: shared object '" + m_name + "' cannot be read, starting empty: " + error.what());
  }
}

SharedObjectStore::~SharedObjectStore() = default;

std::filesystem::path SharedObjectStore::pathFor(std::string_view name) {
  const std::filesystem::path folder = userStorageFolder();
  return folder.empty() ? folder : folder / fileNameFor(name);
}

void SharedObjectStore::flush() const {
  std::string text;
  try {
    text = m_data->dump();
  } catch (const nlohmann::json::exception& error) {
    // Strings that are not UTF-8 cannot be stored as they are.
    throw std::runtime_error("Cannot store the shared object '" + m_name + "': " + error.what());
  }
  const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::filesystem::path path = pathFor(m_name);
  if (path.empty())
    throw std::runtime_error("Cannot store the shared object '" + m_name + "': " + userStorageProblem());
  writeFileAtomically(path, std::span<const std::uint8_t>(begin, text.size()));
}

}  // namespace platform
