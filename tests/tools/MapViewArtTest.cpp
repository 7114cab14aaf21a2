// Every art id that a "MapViewSettings.xml" of the project names is drawn into
// the generated atlases, as a picture where the map picture makes a bitmap of
// it and as an animation where it makes an animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "ids/IMG_ID.h"
#include "mission/mapview/MapView.h"
#include "tools/AtlasReader.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"

namespace {

namespace fs = std::filesystem;
using veltmark::xml::XmlElement;

const char* const SETTINGS_NAME = "MapViewSettings.xml";

fs::path sourceRoot() { return fs::path(VELTMARK_ART_CATALOGUE).parent_path().parent_path(); }

// Every "MapViewSettings.xml" below the source tree, build folders and hidden
// folders aside.
std::vector<fs::path> settingsFiles() {
  std::vector<fs::path> found;
  const fs::path root = sourceRoot();
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && it.depth() == 0 && (name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && name == SETTINGS_NAME) found.push_back(it->path());
  }
  return found;
}

TEST(MapViewArt, EveryArtIdOfEveryMapViewSettingsIsInAnAtlasWithItsKind) {
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  const auto catalogue =
      tools::atlasgen::parseArtCatalogue(std::string(std::istreambuf_iterator<char>(in), {}), tables);
  std::map<std::string, std::set<int>> kindsOf;  // art id -> the kinds the atlases hold it as
  for (const auto& spec : catalogue.atlases) {
    const fs::path folder = fs::path(VELTMARK_ART_DIR) / (spec.gui ? "imgIPadRetina" : "imgIPadRetinaObj");
    for (const auto& [name, resource] :
         atlas_reader::readAtlas(folder, spec.name, atlas_reader::Sheet::SIZE).resources)
      kindsOf[name].insert(resource.kind);
  }

  const std::vector<fs::path> files = settingsFiles();
  ASSERT_FALSE(files.empty()) << "the test fixture at least";
  int checked = 0;
  for (const fs::path& file : files) {
    std::string error;
    const auto document = veltmark::xml::XmlDocument::load(file.string(), &error);
    ASSERT_TRUE(document) << file << ": " << error;
    for (const XmlElement& setting : document->root().children("setting")) {
      for (const mission::MapView::SettingArt& art : mission::MapView::getSettingArt(setting)) {
        SCOPED_TRACE(file.string() + " setting \"" + setting.attributeText("name") + "\" " + art.path);
        const auto found = kindsOf.find(art.id);
        ASSERT_NE(found, kindsOf.end()) << art.id << " is in no atlas";
        // Kind 0 is a still picture, 1 and 2 are frame and parts animations.
        const bool asAnimation = found->second.contains(1) || found->second.contains(2);
        const bool asPicture = found->second.contains(0);
        EXPECT_TRUE(art.animation ? asAnimation : asPicture)
            << art.id << " should be " << (art.animation ? "an animation" : "a picture");
        ++checked;
      }
    }
  }
  // The fixture's two settings: 48 Wang pieces, ground, hole, 6 strips, 28
  // corners, 11 cave pieces, 6 forests and the high ground each.
  EXPECT_GE(checked, 2 * 102);
}

}  // namespace
