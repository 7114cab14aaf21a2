/*
 * Answers asset requests from the library registered under the default name, after asking it
 * whether the id exists in the wanted kind. Libraries under other names can be registered and
 * fetched with getLibrary, but the lookups by id do not search them. Pictures are also kept in a
 * cache shared by all callers, which is emptied whenever a library is registered, removed or
 * reports a change.
 */
#include "platform/display/Assets.h"

#include <map>

#include "platform/display/BitmapData.h"

namespace platform::display {
namespace {

// The registry lives until the process ends; its libraries and pictures are
// not torn down at exit, where other statics they use may be gone already.
std::map<std::string, std::shared_ptr<AssetLibrary>>& libraries() {
  static auto* map = new std::map<std::string, std::shared_ptr<AssetLibrary>>;
  return *map;
}

// Keyed by id alone, which is enough because pictures come from the default library only.
std::map<std::string, std::shared_ptr<BitmapData>>& bitmapCache() {
  static auto* map = new std::map<std::string, std::shared_ptr<BitmapData>>;
  return *map;
}

// Null when there is no default library, when null was registered for it, or when it lacks the id
// in that kind. The pointer is borrowed from the registry and is valid while the library stays
// registered, so it should not be stored.
AssetLibrary* libraryFor(const std::string& id, std::optional<AssetType> kind) {
  const auto& map = libraries();
  const auto found = map.find(Assets::DEFAULT_LIBRARY);
  if (found == map.end() || !found->second || !found->second->exists(id, kind)) return nullptr;
  return found->second.get();
}

}  // namespace

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
  if (library) {
    // A changed library may answer different pictures: forget the cached ones.
    library->eventCallback = [](AssetLibrary&, const std::string& type) {
      if (type == "change") clearCache();
    };
  }
  // Replaces an earlier library of that name. A null library is stored as well; the lookups treat
  // it as absent.
  libraries()[name] = std::move(library);
  clearCache();
}

void Assets::unregisterLibrary(const std::string& name) {
  libraries().erase(name);
  clearCache();
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
  const auto found = libraries().find(name);
  return found == libraries().end() ? nullptr : found->second;
}

bool Assets::exists(const std::string& id, std::optional<AssetType> kind) {
  return libraryFor(id, kind) != nullptr;
}

// With useCache false the cache is neither read nor filled, so the request goes to the library.
std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  if (useCache) {
    const auto cached = bitmapCache().find(id);
    // A disposed picture is not handed out again: it is fetched anew and replaces the old entry.
    if (cached != bitmapCache().end() && !cached->second->disposed()) return cached->second;
  }
  AssetLibrary* library = libraryFor(id, AssetType::IMAGE);
  if (library == nullptr) return nullptr;
  std::shared_ptr<BitmapData> data = library->getBitmapData(id);
  // Failures are not cached, so a picture that becomes available later is found.
  if (useCache && data) bitmapCache()[id] = data;
  return data;
}

std::optional<Bytes> Assets::getBytes(const std::string& id) {
  AssetLibrary* library = libraryFor(id, AssetType::BINARY);
  return library ? library->getBytes(id) : std::nullopt;
}

std::shared_ptr<Font> Assets::getFont(const std::string& id) {
  AssetLibrary* library = libraryFor(id, AssetType::FONT);
  return library ? library->getFont(id) : nullptr;
}

std::shared_ptr<Sound> Assets::getMusic(const std::string& id) {
  AssetLibrary* library = libraryFor(id, AssetType::MUSIC);
  return library ? library->getMusic(id) : nullptr;
}

std::optional<std::string> Assets::getPath(const std::string& id) {
  // A path can be asked for whatever the asset's kind, so the lookup does not restrict it.
  AssetLibrary* library = libraryFor(id, std::nullopt);
  return library ? library->getPath(id) : std::nullopt;
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id) {
  AssetLibrary* library = libraryFor(id, AssetType::SOUND);
  return library ? library->getSound(id) : nullptr;
}

std::optional<std::string> Assets::getText(const std::string& id) {
  AssetLibrary* library = libraryFor(id, AssetType::TEXT);
  return library ? library->getText(id) : std::nullopt;
}

std::vector<std::string> Assets::list(std::optional<AssetType> kind) {
  // Holds a share of the library during the call, and gives an empty list when there is none.
  const auto library = getLibrary(DEFAULT_LIBRARY);
  return library ? library->list(kind) : std::vector<std::string>{};
}

// Drops the cache's shares only; pictures still held elsewhere stay alive and are not disposed
// here.
void Assets::clearCache() { bitmapCache().clear(); }

}  // namespace platform::display
