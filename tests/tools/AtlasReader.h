#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace atlas_reader {

// A reader of the atlas files written on its own from the loader's rules,
// so that the generator's output is checked against the format and not
// against the generator's idea of it.

struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

struct Tile {
  int x = 0, y = 0, w = 0, h = 0;
  bool rotated = false;
};

struct Image {
  int tile = 0;
  int anchorX = 0, anchorY = 0;
};

// kind 0: one frame with one image; kind 1: one image per frame; kind 2: per
// frame, the images of its parts.
struct Resource {
  int kind = -1;
  std::vector<std::vector<int>> frames;
  // A parts frame's scale where its one part is placed by a uniform scale
  // alone (an animation kept at a lower density), else 1.
  std::vector<double> scales;
};

struct Atlas {
  Png sheet;
  std::vector<Tile> tiles;  // by tile number
  std::vector<std::string> tileNames;
  std::vector<Image> images;
  std::vector<double> frameData;  // 7 values per entry
  std::map<std::string, Resource> resources;
};

// A picture of an atlas the right way up, as the game draws it, and the point
// of it that stands on its view's origin.
struct Picture {
  int width = 0, height = 0;
  int anchorX = 0, anchorY = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, row by row
  std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Png readPng(const std::filesystem::path& path);
// The PNG's size from its header, its pixels left empty: for checks of an
// atlas's index, which need not inflate a sheet of tens of megabytes.
Png readPngSize(const std::filesystem::path& path);

// Whether readAtlas reads the sheet's pixels or only its size.
enum class Sheet { PIXELS, SIZE };

// Reads folder/name.png, folder/name.json and folder/name_data.bin. Throws
// std::runtime_error on anything the loader could not read.
Atlas readAtlas(const std::filesystem::path& folder, const std::string& name, Sheet sheet = Sheet::PIXELS);

// The picture of a resource's frame (from 0) of one image. Throws
// std::runtime_error when the atlas has no such resource or frame.
Picture framePicture(const Atlas& atlas, const std::string& resource, int frame);

// The same picture at the page's scale: a frame kept at a lower density (a
// parts frame of one part placed by a uniform scale) is given back at its
// size, each stored pixel a block of pixels.
Picture pagePicture(const Atlas& atlas, const std::string& resource, int frame);

}  // namespace atlas_reader
