/*
 * Turns a catalogue into a list of finished files in memory and, as a separate step, writes such a
 * list to disk. Each atlas is built or taken from an equal one, then the compositions, launch
 * picture and icons follow. The manifest is made last from the list itself, so a file added after
 * it would not be recorded.
 */
#include "atlasgen/ArtGenerator.h"

#include <fstream>
#include <stdexcept>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/AtlasBuilder.h"
#include "atlasgen/PngWriter.h"

namespace tools::atlasgen {

namespace {

// Escapes quotes and backslashes only; other bytes, control characters included, go through
// unchanged.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string compositionFile(const ArtCatalogue& catalogue) {
  std::string json = "{\"CompositionRes\":[";
  for (std::size_t i = 0; i < catalogue.compositions.size(); ++i) {
    const auto& composition = catalogue.compositions[i];
    json += i == 0 ? "\n" : ",\n";
    json += "{\"id\":" + jsonString(composition.id) + ",\"compositionID\":[";
    for (std::size_t m = 0; m < composition.members.size(); ++m) {
      json += (m == 0 ? "" : ",") + jsonString(composition.members[m]);
    }
    json += "]}";
  }
  return json + "\n]}\n";
}

std::string manifestFile(const std::vector<GeneratedFile>& files) {
  std::string json = "[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += "{\"id\":" + jsonString(files[i].path) + ",\"path\":" + jsonString(files[i].path) +
            ",\"type\":" + jsonString(files[i].type) + "}";
  }
  return json + "\n]\n";
}

}  // namespace

std::string atlasFolder(const AtlasSpec& atlas) { return atlas.gui ? "imgIPadRetina/" : "imgIPadRetinaObj/"; }

std::vector<GeneratedFile> generateArt(const ArtCatalogue& catalogue, std::vector<PageReport>* pages) {
  std::vector<GeneratedFile> files;
  // Atlases with the same contents (the day and night sets of the mission
  // art) are drawn once.
  std::vector<std::pair<const AtlasSpec*, AtlasFiles>> built;
  for (const auto& atlas : catalogue.atlases) {
    const AtlasFiles* same = nullptr;
    for (const auto& [spec, content] : built) {
      // Only the entries are compared; name and folder may differ, since they affect just the
      // paths.
      if (spec->entries == atlas.entries) same = &content;
    }
    // Copied rather than referred to, because adding to `built` below may move its elements.
    AtlasFiles content = same ? *same : buildAtlas(atlas);
    if (pages != nullptr)
      pages->push_back({atlas.name, content.width, content.height, content.coverage, content.sharedPixels});
    const std::string base = atlasFolder(atlas) + atlas.name;
    files.push_back({base + ".png", "IMAGE", content.png});
    files.push_back({base + ".json", "TEXT", content.json});
    files.push_back({base + "_data.bin", "BINARY", content.bin});
    // Must follow the pushes above, which still read `content`. The stored pointer stays good
    // because the catalogue does not change during the call.
    built.emplace_back(&atlas, std::move(content));
  }
  files.push_back({"CompositionRes.json", "TEXT", compositionFile(catalogue)});
  files.push_back({"title_launch.png", "IMAGE", encodePng(paintLaunchPicture())});
  for (const int size : catalogue.icon.sizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    files.push_back({"icons/" + name + ".png", "IMAGE", encodePng(paintGameIcon(catalogue.icon, size))});
  }
  // The text is made before the push, so the manifest does not list itself.
  files.push_back({"manifest.art.json", "TEXT", manifestFile(files)});
  return files;
}

void writeGeneratedFiles(const std::filesystem::path& dir, const std::vector<GeneratedFile>& files) {
  for (const auto& file : files) {
    const std::filesystem::path path = dir / file.path;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps newline translation from damaging the pictures on platforms that do it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    // A failed open also ends here, as the stream then stays in its failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace tools::atlasgen
