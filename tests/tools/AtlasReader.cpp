/*
 * Loads an atlas back from its PNG sheet, JSON tile list and binary description, then cuts single
 * pictures out of it. readAtlas decodes the sheet or just its size, files the tiles by number,
 * takes names, record values, frame data and images from one forward-only stream, and last turns
 * the record values into named resources. A picture is found through a chain of indexes: resource
 * and frame give an image, the image a tile and an anchor, the tile a rectangle of the sheet.
 * Cutting a picture needs an atlas read with its pixels, since the size-only path leaves them
 * empty.
 */
#include "tools/AtlasReader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

namespace atlas_reader {

namespace {

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each byte goes through uint8_t first, so that a char above 127 is not sign-extended over the
// higher bytes. Bytes 00 00 01 00 give 256.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) throw std::runtime_error("PNG ends early");
  return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// A cursor over its own copy of the bytes. The order of the calls is the file's layout, so a value
// read out of turn shifts all that follow.
class LittleEndianInput {
 public:
  explicit LittleEndianInput(std::string bytes) : m_bytes(std::move(bytes)) {}

  std::int32_t int32() {
    std::uint32_t u = 0;
    // Least significant byte first: 01 02 00 00 gives 1 + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(byte()) << (8 * i);
    return static_cast<std::int32_t>(u);
  }
  double float64() {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t(byte()) << (8 * i);
    double value = 0;
    // The bits are copied as they are; a cast from the integer would convert its value instead.
    std::memcpy(&value, &u, sizeof value);
    return value;
  }
  // A count of characters, then two bytes for each, of which the first is kept and the second
  // dropped. A count of 3 takes 4 + 6 = 10 bytes in all.
  std::string string() {
    const std::int32_t n = int32();
    std::string value;
    for (std::int32_t i = 0; i < n; ++i) {
      value += static_cast<char>(byte());
      byte();
    }
    return value;
  }
  bool atEnd() const { return m_at == m_bytes.size(); }

 private:
  // The one place where the cursor moves, so the end check here covers the numbers and strings
  // alike.
  std::uint8_t byte() {
    if (m_at >= m_bytes.size()) throw std::runtime_error("description ends early");
    return static_cast<std::uint8_t>(m_bytes[m_at++]);
  }
  std::string m_bytes;
  std::size_t m_at = 0;
};

// "0x1F" gives 31 and "12" gives 12; the prefix is cut off before the hexadecimal digits are
// parsed.
int parseTileNumber(const std::string& text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return std::stoi(text.substr(2), nullptr, 16);
  return std::stoi(text);
}

}  // namespace

// Four bytes a pixel, row by row: in a sheet 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
// There is no range check, so the point must lie inside a sheet whose pixels were read.
std::uint32_t Png::pixel(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t(rgba[i]) << 24) | (std::uint32_t(rgba[i + 1]) << 16) |
         (std::uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

Png readPng(const std::filesystem::path& path) {
  const std::string bytes = slurp(path);
  if (bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) throw std::runtime_error("not a PNG");
  Png png;
  std::string idat;
  for (std::size_t at = 8; at < bytes.size();) {
    const std::uint32_t length = bigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    const std::string data = bytes.substr(at + 8, length);
    // The checksum covers the four type bytes and the data but not the length, hence length + 4
    // from the type on.
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    if (bigEndian(bytes, at + 8 + length) != crc) throw std::runtime_error("bad CRC in " + type);
    if (type == "IHDR") {
      png.width = static_cast<int>(bigEndian(data, 0));
      png.height = static_cast<int>(bigEndian(data, 4));
      // Eight bits a channel, RGBA, not interlaced: the row arithmetic below relies on all of it.
      // The explicit 5 keeps the zero bytes, at which a plain literal would stop.
      if (data.substr(8, 5) != std::string("\x08\x06\x00\x00\x00", 5))
        throw std::runtime_error("not plain RGBA");
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream, so they are joined before inflating.
      idat += data;
    }
    // Length, type and CRC take 12 bytes beside the data: after an IHDR of 13 bytes the next chunk
    // starts at 8 + 25 = 33.
    at += 12 + length;
  }
  // One filter byte leads each row: a picture 2 by 3 inflates to 9 * 3 = 27 bytes, and any other
  // size is refused.
  const std::size_t stride = static_cast<std::size_t>(png.width) * 4 + 1;
  std::vector<std::uint8_t> raw(stride * png.height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()),
                 static_cast<uLong>(idat.size())) != Z_OK ||
      rawSize != raw.size()) {
    throw std::runtime_error("bad image data");
  }
  // Room for every row at once: growing row by row copied a large sheet's
  // pixels several times over, slow under the address sanitizer.
  png.rgba.reserve(static_cast<std::size_t>(png.width) * 4 * static_cast<std::size_t>(png.height));
  // Each row is undone from its filter (none, sub, up, average, Paeth) against
  // the row above, already undone.
  const std::size_t rowBytes = stride - 1;
  for (int y = 0; y < png.height; ++y) {
    const std::uint8_t filter = raw[y * stride];
    if (filter > 4) throw std::runtime_error("bad row filter");
    std::uint8_t* row = raw.data() + y * stride + 1;
    // Points into the finished pixels, so a row must be appended before the next one is undone.
    const std::uint8_t* above = y > 0 ? png.rgba.data() + (y - 1) * rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // The same channel one pixel to the left, already undone because the row is worked in place.
      // Neighbours outside the picture count as 0.
      const int a = i >= 4 ? row[i - 4] : 0;
      const int b = above != nullptr ? above[i] : 0;
      const int c = above != nullptr && i >= 4 ? above[i - 4] : 0;
      int predicted = 0;
      switch (filter) {
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          // The neighbour nearest to a + b - c wins, ties going to a, then b. With a = 10, b = 20,
          // c = 15 the estimate is 15, the distances are 5, 5 and 0, and c is taken.
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default:
          break;
      }
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
    png.rgba.insert(png.rgba.end(), row, row + rowBytes);
  }
  return png;
}

Png readPngSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + path.string());
  // The signature, then IHDR first of all chunks: length, type, 13 bytes, CRC.
  std::string bytes(8 + 8 + 13 + 4, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) throw std::runtime_error("PNG ends early");
  if (bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) throw std::runtime_error("not a PNG");
  // The fixed offsets below hold only for this layout: width at 16, height at 20, format at 24,
  // CRC at 29.
  if (bigEndian(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0)
    throw std::runtime_error("no IHDR first");
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + 12), 4 + 13);
  if (bigEndian(bytes, 29) != crc) throw std::runtime_error("bad CRC in IHDR");
  if (bytes.compare(24, 5, std::string("\x08\x06\x00\x00\x00", 5)) != 0)
    throw std::runtime_error("not plain RGBA");
  Png png;
  png.width = static_cast<int>(bigEndian(bytes, 16));
  png.height = static_cast<int>(bigEndian(bytes, 20));
  return png;
}

Atlas readAtlas(const std::filesystem::path& folder, const std::string& name, Sheet sheet) {
  Atlas atlas;
  const std::filesystem::path png = folder / (name + ".png");
  atlas.sheet = sheet == Sheet::PIXELS ? readPng(png) : readPngSize(png);

  // The tile list: numbered tiles, rotated unless "a" is present and 0; a
  // gap takes tile 0's rectangle.
  const auto list = nlohmann::json::parse(slurp(folder / (name + ".json")));
  for (const auto& element : list.at("elements")) {
    const std::string tileName = element.at("name").get<std::string>();
    const int number = parseTileNumber(tileName);
    // Negative numbers are left out of both the tiles and the names.
    if (number < 0) continue;
    Tile tile{element.at("x").get<int>(), element.at("y").get<int>(), element.at("w").get<int>(),
              element.at("h").get<int>(), !(element.contains("a") && element.at("a").get<int>() == 0)};
    // Numbers may come in any order. A repeated number overwrites its tile, while tileNames keeps
    // both names in list order.
    if (number >= static_cast<int>(atlas.tiles.size()))
      atlas.tiles.resize(static_cast<std::size_t>(number) + 1);
    atlas.tiles[static_cast<std::size_t>(number)] = tile;
    atlas.tileNames.push_back(tileName);
  }

  LittleEndianInput in(slurp(folder / (name + "_data.bin")));
  std::vector<std::string> names(static_cast<std::size_t>(in.int32()));
  for (auto& resourceName : names) resourceName = in.string();
  std::vector<std::int32_t> res(static_cast<std::size_t>(in.int32()));
  for (auto& value : res) value = in.int32();
  atlas.frameData.resize(static_cast<std::size_t>(in.int32()));
  for (auto& value : atlas.frameData) value = in.float64();
  const std::int32_t imageValues = in.int32();
  // The count is of values, not images: 6 means two images of three values each.
  for (std::int32_t i = 0; i < imageValues; i += 3) {
    Image image;
    image.tile = in.int32();
    image.anchorX = in.int32();
    image.anchorY = in.int32();
    atlas.images.push_back(image);
  }
  if (!in.atEnd()) throw std::runtime_error("bytes after the description");

  // The resource records, walked as the loader walks them.
  auto at = [&res](std::size_t i) { return i < res.size() ? res[i] : 0; };
  std::size_t r = 0;
  // r is the start of a record and number its place, which picks its name. The kind and a count
  // stand at r + 1 and r + 2, and each branch must advance r by exactly the record's length.
  for (std::size_t number = 0; r < res.size(); ++number) {
    Resource resource;
    resource.kind = at(r + 1);
    const int n = at(r + 2);
    if (resource.kind == 0) {
      resource.frames.push_back({n});
      r += 3;
    } else if (resource.kind == 1) {
      for (int k = 0; k < n; ++k) resource.frames.push_back({at(r + 3 + static_cast<std::size_t>(k))});
      // Three leading values and one image per frame: a count of 4 moves r by 7.
      r += 3 + static_cast<std::size_t>(n);
    } else if (resource.kind == 2) {
      // Past the leading values, each frame is a part count followed by that many entry numbers,
      // so two parts take three values.
      r += 3;
      for (int k = 0; k < n; ++k) {
        const int m = at(r);
        std::vector<int> parts;
        double scale = 1;
        for (int e = 0; e < m; ++e) {
          const std::size_t entry = static_cast<std::size_t>(at(r + 1 + static_cast<std::size_t>(e)));
          // An entry is an image number and six matrix values. With 14 values, entry 1 ends at
          // index 13 and passes; entry 2 would end at 20 and throws.
          if (entry * 7 + 6 >= atlas.frameData.size()) throw std::runtime_error("frame data out of range");
          parts.push_back(static_cast<int>(atlas.frameData[entry * 7]));
          const double* matrix = &atlas.frameData[entry * 7 + 1];
          // Only a lone part with equal scales and no skew or shift counts. The lower bound of 1
          // also keeps the whole-number scale in storedPicture from becoming 0, by which it
          // divides.
          if (m == 1 && matrix[0] == matrix[3] && matrix[0] >= 1 && matrix[1] == 0 && matrix[2] == 0 &&
              matrix[4] == 0 && matrix[5] == 0)
            scale = matrix[0];
        }
        resource.frames.push_back(parts);
        resource.scales.push_back(scale);
        r += 1 + static_cast<std::size_t>(m);
      }
    } else {
      // The length of an unknown kind is not known either, so the walk cannot go on to the next
      // record.
      throw std::runtime_error("Nado realizovat drugie formati");
    }
    if (number >= names.size()) throw std::runtime_error("more records than names");
    atlas.resources[names[number]] = resource;
  }
  return atlas;
}

namespace {

Picture storedPicture(const Atlas& atlas, const std::string& resource, int frame, bool atPageScale) {
  const auto found = atlas.resources.find(resource);
  if (found == atlas.resources.end()) throw std::runtime_error("no resource " + resource);
  const auto& frames = found->second.frames;
  if (frame < 0 || frame >= static_cast<int>(frames.size()) ||
      frames[static_cast<std::size_t>(frame)].size() != 1)
    throw std::runtime_error("no single picture at frame " + std::to_string(frame) + " of " + resource);
  const Image& image = atlas.images.at(static_cast<std::size_t>(frames[static_cast<std::size_t>(frame)][0]));
  // A frame kept at a lower density is given back at its size, each stored
  // pixel a block of pixels.
  const auto& scales = found->second.scales;
  // Only parts resources fill scales; for the other kinds the list is empty and the scale is 1.
  const int scale =
      !atPageScale || scales.empty() ? 1 : static_cast<int>(scales.at(static_cast<std::size_t>(frame)));
  const Tile& tile = atlas.tiles.at(static_cast<std::size_t>(image.tile));
  Picture picture;
  picture.anchorX = image.anchorX * scale;
  picture.anchorY = image.anchorY * scale;
  // A rotated tile has its sides swapped: 30 by 20 in the sheet gives a picture 20 wide and 30
  // high.
  const int storedWidth = tile.rotated ? tile.h : tile.w, storedHeight = tile.rotated ? tile.w : tile.h;
  picture.width = storedWidth * scale;
  picture.height = storedHeight * scale;
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      // Whole division repeats stored pixels: at scale 2, columns 4 and 5 both read stored column
      // 2.
      const int x = px / scale, y = py / scale;
      // A rotated tile keeps the picture a quarter turn clockwise: the
      // picture's (x, y) lies at the tile's (w - 1 - y, x).
      picture.pixels.push_back(tile.rotated ? atlas.sheet.pixel(tile.x + tile.w - 1 - y, tile.y + x)
                                            : atlas.sheet.pixel(tile.x + x, tile.y + y));
    }
  }
  return picture;
}

}  // namespace

// A frame stored 10 by 8 at scale 2 comes back 10 by 8 here, and 20 by 16 with its anchor doubled
// from pagePicture.
Picture framePicture(const Atlas& atlas, const std::string& resource, int frame) {
  return storedPicture(atlas, resource, frame, false);
}

Picture pagePicture(const Atlas& atlas, const std::string& resource, int frame) {
  return storedPicture(atlas, resource, frame, true);
}

}  // namespace atlas_reader
