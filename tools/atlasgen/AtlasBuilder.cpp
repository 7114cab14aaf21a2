#include "atlasgen/AtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <unordered_map>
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

// A digest of a picture's size and pixels (FNV-1a over 64-bit words): equal
// pictures share it, and different ones almost never do.
std::uint64_t pictureDigest(const Canvas& picture) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  const auto mix = [&hash](std::uint64_t word) {
    hash ^= word;
    hash *= 0x100000001B3ull;
    hash ^= hash >> 29;
  };
  mix((static_cast<std::uint64_t>(picture.width()) << 32) | static_cast<std::uint32_t>(picture.height()));
  const std::vector<std::uint8_t>& bytes = picture.rgba();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    mix(word);
  }
  if (i < bytes.size()) {
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    mix(tail);
  }
  return hash;
}

struct Image {
  Canvas picture;
  double anchorX = 0;  // pixels
  double anchorY = 0;
};

// Per image, its tile; per tile, the image whose picture it holds.
struct SharedTiles {
  std::vector<std::int32_t> tileOf;
  std::vector<std::size_t> owners;
};

SharedTiles shareTiles(const std::vector<Image>& images) {
  std::vector<const Canvas*> pictures;
  pictures.reserve(images.size());
  for (const Image& image : images) pictures.push_back(&image.picture);
  SharedTiles shared;
  shared.tileOf = shareIdenticalPictures(pictures, shared.owners);
  return shared;
}

}  // namespace

std::vector<std::int32_t> shareIdenticalPictures(const std::vector<const Canvas*>& pictures,
                                                 std::vector<std::size_t>& owners) {
  // Tiles are numbered in the order their first picture comes, so the
  // numbering follows the catalogue and never the hash table's order.
  std::vector<std::int32_t> tileOf(pictures.size());
  owners.clear();
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> byDigest;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Canvas& picture = *pictures[i];
    std::vector<std::int32_t>& candidates = byDigest[pictureDigest(picture)];
    const auto same = std::find_if(candidates.begin(), candidates.end(), [&](std::int32_t tile) {
      const Canvas& other = *pictures[owners[static_cast<std::size_t>(tile)]];
      return other.width() == picture.width() && other.height() == picture.height() &&
             other.rgba() == picture.rgba();
    });
    if (same != candidates.end()) {
      tileOf[i] = *same;
      continue;
    }
    tileOf[i] = static_cast<std::int32_t>(owners.size());
    candidates.push_back(tileOf[i]);
    owners.push_back(i);
  }
  return tileOf;
}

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

namespace {

// The picture reduced by a whole factor, each pixel the mean of its block
// weighted by opacity (so that a clear pixel lends no colour to an edge).
Canvas reducedBy(const Canvas& picture, int factor) {
  Canvas out((picture.width() + factor - 1) / factor, (picture.height() + factor - 1) / factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const int px = x * factor + dx, py = y * factor + dy;
          if (px >= picture.width() || py >= picture.height()) continue;
          const Rgba p = picture.pixel(px, py);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      if (a <= 0) continue;
      const auto channel = [&](double sum) { return static_cast<std::uint8_t>(std::lround(sum / a)); };
      out.setPixel(x, y,
                   {channel(r), channel(g), channel(b),
                    static_cast<std::uint8_t>(std::lround(a / (factor * factor)))});
    }
  return out;
}

}  // namespace

int storedReduction(const ArtEntry& entry) {
  if (entry.kind != ArtKind::Frames || entry.recipe.empty()) return 1;
  const double density = entry.recipe.number("density", ART_SCALE);
  const int reduce = density > 0 ? static_cast<int>(std::lround(ART_SCALE / density)) : 0;
  if (reduce < 1 || reduce * density != ART_SCALE)
    throw std::runtime_error(entry.id + ": a density of " + std::to_string(density) +
                             " pixels a unit does not divide the art's " + std::to_string(ART_SCALE));
  return reduce;
}

bool keepsOnlyWhatShows(const AtlasSpec& atlas, const ArtEntry& entry) {
  // A tower's frame has room for its largest tier, most of it empty below
  // that; a click beside a tower belongs to the tile there.
  const bool tower = entry.category == ArtCategory::Tower && entry.recipe.painter == "render";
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
      if (const ScenePainter* scene =
              entry.recipe.empty() ? nullptr : findScenePainter(entry.recipe.painter)) {
        const Scene drawn = (*scene)(entry);
        if (static_cast<int>(drawn.frames.size()) != entry.frames) {
          throw std::runtime_error(entry.id + ": the scene has " + std::to_string(drawn.frames.size()) +
                                   " frames, the catalogue " + std::to_string(entry.frames));
        }
        std::vector<std::int32_t> layerImages;
        for (const auto& layer : drawn.layers)
          layerImages.push_back(addImage(layer.picture, layer.anchorX, layer.anchorY));
        res.push_back(2);
        res.push_back(entry.frames);
        for (const auto& parts : drawn.frames) {
          res.push_back(static_cast<std::int32_t>(parts.size()));
          for (const auto& part : parts) {
            res.push_back(static_cast<std::int32_t>(frames.size() / 7));
            frames.insert(frames.end(),
                          {static_cast<double>(layerImages.at(static_cast<std::size_t>(part.layer))), part.a,
                           part.b, part.c, part.d, part.tx, part.ty});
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
      case ArtKind::Frames: {
        // An animation kept at a lower density ("density=N" in its recipe:
        // page pixels a design unit, dividing the art's scale) lies on the
        // sheet reduced, each frame one part placed back at its size.
        const int reduce = storedReduction(entry);
        if (reduce == 1) {
          res.push_back(1);
          res.push_back(entry.frames);
          for (int f = 1; f <= entry.frames; ++f) res.push_back(addImage(paintArt(entry, f), ax, ay));
          break;
        }
        res.push_back(2);
        res.push_back(entry.frames);
        for (int f = 1; f <= entry.frames; ++f) {
          const std::int32_t image =
              addImage(reducedBy(paintArt(entry, f), reduce), ax / reduce, ay / reduce);
          res.push_back(1);
          res.push_back(static_cast<std::int32_t>(frames.size() / 7));
          frames.insert(frames.end(), {static_cast<double>(image), static_cast<double>(reduce), 0, 0,
                                       static_cast<double>(reduce), 0, 0});
        }
        break;
      }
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

  // A picture drawn more than once (a still frame repeated through an
  // animation, a part two scenes share, an empty frame) lies on the sheet
  // once: each image names the tile of the first image with the same pixels.
  const SharedTiles shared = shareTiles(images);

  std::vector<TileSize> sizes;
  for (std::size_t owner : shared.owners)
    sizes.push_back({images[owner].picture.width(), images[owner].picture.height()});
  // The atlas is named, as the catalogue holds many.
  const SheetLayout layout = [&] {
    try {
      return packSheet(sizes);
    } catch (const std::runtime_error& error) {
      std::int64_t area = 0;
      for (const TileSize& size : sizes) area += static_cast<std::int64_t>(size.width) * size.height;
      throw std::runtime_error("atlas \"" + atlas.name + "\": " + error.what() + " (its " +
                               std::to_string(sizes.size()) + " pictures cover " + std::to_string(area) +
                               " pixels)");
    }
  }();

  // An empty atlas still has a page: PNG has no empty pictures.
  Canvas sheet(std::max(layout.width, 1), std::max(layout.height, 1));
  std::string json = "{\"elements\":[";
  for (std::size_t t = 0; t < shared.owners.size(); ++t) {
    const PackedTile& tile = layout.tiles[t];
    const Canvas& picture = images[shared.owners[t]].picture;
    sheet.blit(picture, tile.x, tile.y, tile.rotated);
    const int w = tile.rotated ? picture.height() : picture.width();
    const int h = tile.rotated ? picture.width() : picture.height();
    sheet.extrudeOpaqueEdges(tile.x, tile.y, w, h);
    json += t == 0 ? "\n" : ",\n";
    json += "{\"name\":\"" + tileName(static_cast<int>(t)) + "\",\"x\":" + std::to_string(tile.x) +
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
    bin.int32(shared.tileOf[i]);
    bin.int32(static_cast<std::int32_t>(std::lround(images[i].anchorX)));
    bin.int32(static_cast<std::int32_t>(std::lround(images[i].anchorY)));
  }

  std::int64_t repeated = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (shared.owners[static_cast<std::size_t>(shared.tileOf[i])] != i)
      repeated += static_cast<std::int64_t>(images[i].picture.width()) * images[i].picture.height();
  }
  return {encodePng(sheet), std::move(json), bin.bytes(),
          layout.width,     layout.height,   sheetCoverage(sizes, layout),
          repeated};
}

}  // namespace tools::atlasgen
