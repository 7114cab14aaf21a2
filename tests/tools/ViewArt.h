#pragma once
// What the generated atlases hold, for the tests that check the views' art
// ids against them: the art catalogue the build draws the atlases from, and
// the kinds under which the written atlases hold each name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "ids/IMG_ID.h"
#include "tools/AtlasReader.h"

namespace view_art {

// The atlases the encyclopedia screen's two render layers load: the lower
// one (backs, sheet, shelves, scroll bars, the in-mission window's back)
// and the upper one (tab strip, foreground, buttons, the in-mission
// window's front).
inline const std::set<std::string> GRIMORALIA_LOWER_LAYER = {"scrgrimoralia", "interface"};
inline const std::set<std::string> GRIMORALIA_UPPER_LAYER = {"scrgrimoralia", "scrgrimoralia1", "interface"};
// A scroll bar of that screen draws in a strip from its point plus the
// offset, this wide.
inline constexpr double GRIMORALIA_SCROLL_STRIP_X_OFFSET = -2;
inline constexpr double GRIMORALIA_SCROLL_STRIP_WIDTH = 14;

inline tools::atlasgen::ArtCatalogue artCatalogue() {
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  return tools::atlasgen::parseArtCatalogue(std::string(std::istreambuf_iterator<char>(in), {}), tables);
}

// The written atlas of that name, from the folder its catalogue row gives.
inline atlas_reader::Atlas writtenAtlas(const tools::atlasgen::ArtCatalogue& catalogue,
                                        const std::string& name) {
  const auto* spec = catalogue.findAtlas(name);
  if (!spec) throw std::runtime_error("the catalogue lists no atlas " + name);
  const std::filesystem::path folder =
      std::filesystem::path(VELTMARK_ART_DIR) / (spec->gui ? "imgIPadRetina" : "imgIPadRetinaObj");
  return atlas_reader::readAtlas(folder, name);
}

// Kind 0 is a still picture, 1 and 2 are frame and parts animations.
inline std::map<std::string, std::set<int>> atlasKinds() {
  namespace fs = std::filesystem;
  const auto catalogue = artCatalogue();
  std::map<std::string, std::set<int>> kindsOf;
  for (const auto& spec : catalogue.atlases) {
    const fs::path folder = fs::path(VELTMARK_ART_DIR) / (spec.gui ? "imgIPadRetina" : "imgIPadRetinaObj");
    for (const auto& [name, resource] :
         atlas_reader::readAtlas(folder, spec.name, atlas_reader::Sheet::SIZE).resources)
      kindsOf[name].insert(resource.kind);
  }
  return kindsOf;
}

}  // namespace view_art
