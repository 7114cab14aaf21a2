#include "atlasgen/PngWriter.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace tools::atlasgen {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

[[noreturn]] void fail(png_structp, png_const_charp message) { throw std::runtime_error(message); }

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::string encodePng(const Canvas& canvas) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
  if (png == nullptr) throw std::runtime_error("cannot start the PNG writer");
  png_infop info = png_create_info_struct(png);
  // libpng reports errors through fail(), which throws through its C frames;
  // the structures are freed on both paths.
  try {
    if (info == nullptr) throw std::runtime_error("cannot start the PNG writer");
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Painted pages compress well with the adaptive filters; a middle level
    // keeps the art step fast.
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    const auto stride = static_cast<std::size_t>(canvas.width()) * 4;
    const std::uint8_t* pixels = canvas.rgba().data();
    for (int y = 0; y < canvas.height(); ++y) {
      png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * stride));
    }
    png_write_end(png, nullptr);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace tools::atlasgen
