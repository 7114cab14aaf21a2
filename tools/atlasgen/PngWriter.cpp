#include "atlasgen/PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tools::atlasgen {

namespace {

void putU32(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void putChunk(std::string& out, const char type[4], const std::string& data) {
  putU32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  putU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string encodePng(const Canvas& canvas) {
  // PNG has no empty pictures; an empty canvas becomes one transparent pixel.
  const int width = canvas.width() > 0 && canvas.height() > 0 ? canvas.width() : 1;
  const int height = canvas.width() > 0 && canvas.height() > 0 ? canvas.height() : 1;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

  std::vector<std::uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(height), 0);
  if (canvas.width() > 0 && canvas.height() > 0) {
    for (int y = 0; y < height; ++y) {
      const auto* src = canvas.rgba().data() + static_cast<std::size_t>(y) * rowBytes;
      std::copy(src, src + rowBytes, raw.begin() + static_cast<std::ptrdiff_t>(y * (rowBytes + 1) + 1));
    }
  }

  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(),
                static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("PNG compression failed");
  }
  packed.resize(packedSize);

  std::string header;
  putU32(header, static_cast<std::uint32_t>(width));
  putU32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace

  std::string png("\x89PNG\r\n\x1a\n", 8);
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", "");
  return png;
}

}  // namespace tools::atlasgen
