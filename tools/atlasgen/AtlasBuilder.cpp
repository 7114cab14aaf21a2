#include "atlasgen/AtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/PngWriter.h"
#include "atlasgen/SheetPacker.h"

namespace tools::atlasgen {

namespace {

// Little-endian writer of the resource description's values.
class BinWriter {
 public:
  void int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
  }
  void float64(double value) {
    std::uint64_t u = 0;
    std::memcpy(&u, &value, sizeof u);
    for (int shift = 0; shift < 64; shift += 8) m_bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
  }
  // A count of bytes, then each byte as a 16-bit unit.
  void string(const std::string& value) {
    int32(static_cast<std::int32_t>(value.size()));
    for (char c : value) {
      m_bytes.push_back(c);
      m_bytes.push_back('\0');
    }
  }
  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

struct Image {
  Canvas picture;
  double anchorX = 0;  // pixels
  double anchorY = 0;
};

}  // namespace

std::string tileName(int n) {
  char text[16];
  if (n % 7 == 3) {
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(n));
  } else if (n % 7 == 5) {
    std::snprintf(text, sizeof text, "0X%X", static_cast<unsigned>(n));
  } else {
    std::snprintf(text, sizeof text, "%d", n);
  }
  return text;
}

bool keepsOnlyWhatShows(const AtlasSpec& atlas, const ArtEntry& entry) {
  // A tower's frame has room for its largest tier, most of it empty below that.
  const bool tower = entry.category == ArtCategory::Tower && entry.recipe.painter == "tower";
  return !atlas.gui && entry.kind != ArtKind::Picture &&
         (entry.category == ArtCategory::Unit || entry.category == ArtCategory::Effect || tower);
}

AtlasFiles buildAtlas(const AtlasSpec& atlas) {
  std::vector<Image> images;
  std::vector<std::int32_t> res;
  std::vector<double> frames;  // 7 values per entry: image, a, b, c, d, tx, ty

  // A blast or a falling hero leaves most of its frame empty, and the map's
  // atlas has room for one sheet.
  bool trim = false;
  auto addImage = [&images, &trim](Canvas picture, double anchorX, double anchorY) {
    if (trim) {
      TrimmedCanvas cut = trimToContent(picture);
      images.push_back({std::move(cut.picture), anchorX - cut.left, anchorY - cut.top});
    } else {
      images.push_back({std::move(picture), anchorX, anchorY});
    }
    return static_cast<std::int32_t>(images.size() - 1);
  };

  for (std::size_t r = 0; r < atlas.entries.size(); ++r) {
    const ArtEntry& entry = atlas.entries[r];
    trim = keepsOnlyWhatShows(atlas, entry);
    const double ax = entry.anchorX * ART_SCALE, ay = entry.anchorY * ART_SCALE;
    res.push_back(static_cast<std::int32_t>(r));
    // A parts or shared animation drawn as a scene of placed pictures.
    if (entry.kind == ArtKind::Parts || entry.kind == ArtKind::Shared) {
      if (const ScenePainter* scene = entry.recipe.empty() ? nullptr : findScenePainter(entry.recipe.painter)) {
        const Scene drawn = (*scene)(entry);
        if (static_cast<int>(drawn.frames.size()) != entry.frames) {
          throw std::runtime_error(entry.id + ": the scene has " + std::to_string(drawn.frames.size()) +
                                   " frames, the catalogue " + std::to_string(entry.frames));
        }
        std::vector<std::int32_t> layerImages;
        for (const auto& layer : drawn.layers) layerImages.push_back(addImage(layer.picture, layer.anchorX, layer.anchorY));
        res.push_back(2);
        res.push_back(entry.frames);
        for (const auto& parts : drawn.frames) {
          res.push_back(static_cast<std::int32_t>(parts.size()));
          for (const auto& part : parts) {
            res.push_back(static_cast<std::int32_t>(frames.size() / 7));
            frames.insert(frames.end(), {static_cast<double>(layerImages.at(static_cast<std::size_t>(part.layer))),
                                         part.a, part.b, part.c, part.d, part.tx, part.ty});
          }
        }
        continue;
      }
    }
    switch (entry.kind) {
      case ArtKind::Picture:
        res.push_back(0);
        res.push_back(addImage(paintArt(entry, 0), ax, ay));
        break;
      case ArtKind::Frames:
        res.push_back(1);
        res.push_back(entry.frames);
        for (int f = 1; f <= entry.frames; ++f) res.push_back(addImage(paintArt(entry, f), ax, ay));
        break;
      case ArtKind::Parts: {
        // Each frame: the body drawn for that frame, and one shared marker
        // that circles the origin, turning as it goes.
        Canvas marker = paintPartsMarker(entry);
        const double markerHalf = marker.width() / 2.0;
        const std::int32_t markerImage = addImage(std::move(marker), markerHalf, markerHalf);
        const double radius = std::min(entry.width, entry.height) * ART_SCALE * 0.3;
        res.push_back(2);
        res.push_back(entry.frames);
        for (int f = 1; f <= entry.frames; ++f) {
          const std::int32_t body = addImage(paintArt(entry, f), ax, ay);
          const double angle = 2 * std::numbers::pi * (f - 1) / entry.frames;
          const double c = std::cos(angle), s = std::sin(angle);
          res.push_back(2);
          res.push_back(static_cast<std::int32_t>(frames.size() / 7));
          frames.insert(frames.end(), {static_cast<double>(body), 1, 0, 0, 1, 0, 0});
          res.push_back(static_cast<std::int32_t>(frames.size() / 7));
          frames.insert(frames.end(),
                        {static_cast<double>(markerImage), c, s, -s, c, radius * c, radius * s});
        }
        break;
      }
      case ArtKind::Shared: {
        // Each frame: the one body, and a pip that moves along its bottom
        // edge, inside what a frame drawn over it covers.
        const std::int32_t body = addImage(paintArt(entry, 0), ax, ay);
        const std::int32_t pip = addImage(paintFrameMarker(), 0, 0);
        const double left = -ax + entry.width * ART_SCALE * 0.08;
        const double travel = entry.width * ART_SCALE * 0.84;
        const double top = -ay + entry.height * ART_SCALE * 0.92 - 8;
        res.push_back(2);
        res.push_back(entry.frames);
        for (int f = 1; f <= entry.frames; ++f) {
          const double along = entry.frames > 1 ? travel * (f - 1) / (entry.frames - 1) : 0;
          res.push_back(2);
          res.push_back(static_cast<std::int32_t>(frames.size() / 7));
          frames.insert(frames.end(), {static_cast<double>(body), 1, 0, 0, 1, 0, 0});
          res.push_back(static_cast<std::int32_t>(frames.size() / 7));
          frames.insert(frames.end(), {static_cast<double>(pip), 1, 0, 0, 1, left + along, top});
        }
        break;
      }
    }
  }

  std::vector<TileSize> sizes;
  for (const auto& image : images) sizes.push_back({image.picture.width(), image.picture.height()});
  const SheetLayout layout = packSheet(sizes);

  // An empty atlas still has a page: PNG has no empty pictures.
  Canvas sheet(std::max(layout.width, 1), std::max(layout.height, 1));
  std::string json = "{\"elements\":[";
  for (std::size_t i = 0; i < images.size(); ++i) {
    const PackedTile& tile = layout.tiles[i];
    const Canvas& picture = images[i].picture;
    sheet.blit(picture, tile.x, tile.y, tile.rotated);
    const int w = tile.rotated ? picture.height() : picture.width();
    const int h = tile.rotated ? picture.width() : picture.height();
    json += i == 0 ? "\n" : ",\n";
    json += "{\"name\":\"" + tileName(static_cast<int>(i)) + "\",\"x\":" + std::to_string(tile.x) +
            ",\"y\":" + std::to_string(tile.y) + ",\"w\":" + std::to_string(w) +
            ",\"h\":" + std::to_string(h);
    // The loader takes a tile without "a" as rotated.
    json += tile.rotated ? "}" : ",\"a\":0}";
  }
  json += "\n]}\n";

  BinWriter bin;
  bin.int32(static_cast<std::int32_t>(atlas.entries.size()));
  for (const auto& entry : atlas.entries) bin.string(entry.id);
  bin.int32(static_cast<std::int32_t>(res.size()));
  for (std::int32_t value : res) bin.int32(value);
  bin.int32(static_cast<std::int32_t>(frames.size()));
  for (double value : frames) bin.float64(value);
  bin.int32(static_cast<std::int32_t>(images.size() * 3));
  for (std::size_t i = 0; i < images.size(); ++i) {
    bin.int32(static_cast<std::int32_t>(i));
    bin.int32(static_cast<std::int32_t>(std::lround(images[i].anchorX)));
    bin.int32(static_cast<std::int32_t>(std::lround(images[i].anchorY)));
  }

  return {encodePng(sheet), std::move(json), bin.bytes(),
          layout.width,     layout.height,   sheetCoverage(sizes, layout)};
}

}  // namespace tools::atlasgen
