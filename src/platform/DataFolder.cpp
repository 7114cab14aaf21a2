/*
 * Looks for the folder that holds the game's data and words the refusal when there is none. The
 * search passes each candidate through one helper that makes it absolute, records it and tests it
 * for the marker file. The resulting record is all the message needs, apart from a fresh look at
 * the disk to explain a refused option.
 */
#include "platform/DataFolder.h"

#include <system_error>

namespace platform {

bool holdsData(const std::filesystem::path& folder) {
  std::error_code error;
  // The error code keeps a missing folder from throwing: it simply answers false, as does a marker
  // that is a directory.
  return std::filesystem::is_regular_file(folder / DATA_MARKER, error);
}

DataFolderSearch findDataFolder(const DataFolderPlaces& places) {
  DataFolderSearch search;
  search.environmentVariable = places.environmentVariable;
  const auto tryFolder = [&search](const std::filesystem::path& folder) {
    // Once a folder is found, later candidates are neither tested nor recorded, so the found one
    // is last in tried.
    if (folder.empty() || !search.found.empty()) return;
    // Whole, since the game then changes its working folder to it, and named
    // the way the player would type it: /usr/bin/../share reads as /usr/share.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(folder, error);
    const std::filesystem::path place = (error ? folder : whole).lexically_normal();
    search.tried.push_back(place);
    if (holdsData(place)) search.found = place;
  };
  if (!places.option.empty()) {
    tryFolder(places.option);
    search.byOption = true;
    return search;
  }
  // With either part empty, the join would name the working folder's relative path or the
  // program's own folder instead.
  if (!places.programFolder.empty() && !places.installedRelative.empty())
    tryFolder(places.programFolder / places.installedRelative);
  tryFolder(places.buildFolder);
  tryFolder(places.environment);
  return search;
}

std::string noDataFolderMessage(const DataFolderSearch& search) {
  if (search.byOption && search.tried.size() == 1) {
    const std::filesystem::path& folder = search.tried.front();
    std::error_code error;
    const std::string why = !std::filesystem::exists(folder, error) ? "there is no such folder"
                            : !std::filesystem::is_directory(folder, error)
                                ? "it is not a folder"
                                : "it holds no game data (the file \"" + std::string(DATA_MARKER) + "\")";
    return "--data " + folder.string() + ": " + why +
           "; name the folder that holds the game's data, or start the game without --data";
  }
  std::string line = "no game data (the file \"" + std::string(DATA_MARKER) + "\") in ";
  if (search.tried.empty()) line += "any folder";
  for (std::size_t i = 0; i < search.tried.size(); ++i) {
    if (i > 0) line += ", ";
    line += search.tried[i].string();
  }
  return line + "; name the folder that holds it with --data DIR or " + search.environmentVariable;
}

}  // namespace platform
