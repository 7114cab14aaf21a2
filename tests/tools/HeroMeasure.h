#pragma once
// Measures of a hero's picture as the written atlas holds it, at play size
// (a screen pixel at 1024 x 768 is two page pixels): its opaque box, and the
// rank the game's wave definitions give its kind.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "tools/AtlasReader.h"
#include "tools/ViewArt.h"

namespace hero_measure {

// Page pixels per screen pixel at play size.
constexpr double PLAY = 2;
// A pixel at least this opaque belongs to the figure (the view's shadow and
// the faint edges do not).
constexpr std::uint32_t OPAQUE = 128;

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // page pixels, x1 and y1 past the last
  double width() const { return (x1 - x0) / PLAY; }
  double height() const { return (y1 - y0) / PLAY; }
  double area() const { return width() * height(); }
};

inline Box opaqueBox(const atlas_reader::Picture& picture) {
  Box box{picture.width, picture.height, 0, 0};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if ((picture.pixel(x, y) & 0xFF) >= OPAQUE) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
  if (box.x1 <= box.x0) box = {};
  return box;
}

enum class Rank { Plain, Champion, Boss };

// The ranks "SpawnerDefs.xml" gives, by sub-name (a boss is listed among
// the champions too).
inline std::map<std::string, Rank> spawnerRanks(const std::filesystem::path& file) {
  pugi::xml_document document;
  std::map<std::string, Rank> ranks;
  if (!document.load_file(file.c_str())) return ranks;
  for (const auto& node : document.child("spawners").child("champions").children("champion"))
    ranks[node.attribute("actorSubName").value()] = Rank::Champion;
  for (const auto& node : document.child("spawners").child("bosses").children("boss"))
    ranks[node.attribute("actorSubName").value()] = Rank::Boss;
  return ranks;
}

// The written atlases that hold the heroes' pictures the filter takes (a
// kind lies only in the atlases of the levels that send it), each read once,
// and a picture's frames, at the page's scale, from the first atlas that
// holds it.
struct HeroPictures {
  std::map<std::string, atlas_reader::Atlas> atlases;
  std::map<std::string, std::string> atlasOf;  // by id
  bool contains(const std::string& id) const { return atlasOf.contains(id); }
  const atlas_reader::Resource& resource(const std::string& id) const {
    return atlases.at(atlasOf.at(id)).resources.at(id);
  }
  atlas_reader::Picture frame(const std::string& id, int frame) const {
    return atlas_reader::pagePicture(atlases.at(atlasOf.at(id)), id, frame);
  }
};

inline HeroPictures heroPictures(const tools::atlasgen::ArtCatalogue& catalogue,
                                 const std::function<bool(const tools::atlasgen::ArtEntry&)>& take) {
  HeroPictures pictures;
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (take(entry) && pictures.atlasOf.emplace(entry.id, atlas.name).second &&
          !pictures.atlases.contains(atlas.name))
        pictures.atlases.emplace(atlas.name, view_art::writtenAtlas(catalogue, atlas.name));
  return pictures;
}

}  // namespace hero_measure
