/*
 * Holds a picture's ARGB words in memory, draws into them in software and uploads them to an SDL
 * texture on demand. A picture loaded from a file starts with retention NONE: texture() uploads it
 * and then frees the words, and a later write or a new renderer decodes the file again. Drawing
 * calls go through prepareWrite(), which brings released words back and switches the picture to
 * KEEP, and then raise m_version so that the next texture() call uploads again. Pictures with a
 * texture sit in a program-wide registry, through which releaseTexturesOf() finds those of one
 * renderer. A decode target has no words at first: decodeIntoTexture() fills its locked texture,
 * and texture() closes that write before handing the texture out.
 */
#include "platform/display/BitmapData.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/RepeatedValue.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SelfDrawn.h"
#include "platform/display/Sprite.h"

namespace platform::display {
namespace {

constexpr const char* ERROR_SIZE = "BitmapData: invalid size";
constexpr const char* TRACE_NOTHING_KEPT =
    "BitmapData: the pixels of this picture were released; it reads as transparent";
constexpr const char* TRACE_NO_TEXTURE =
    "BitmapData: the pixels of this picture were released and cannot be read again";
constexpr const char* TRACE_UNREADABLE = "the file cannot be opened";
constexpr const char* TRACE_RESTORED =
    "BitmapData: written after its pixels were released; the pixels are kept from now on";

enum class FileKind { UNREADABLE, PNG, OTHER };

FileKind pictureFileKind(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return FileKind::UNREADABLE;
  png_byte header[8] = {};
  // A file shorter than eight bytes counts as OTHER, so loadFile() passes it on to SDL_image
  // instead of calling it unreadable.
  const bool png =
      std::fread(header, 1, sizeof header, file) == sizeof header && png_sig_cmp(header, 0, 8) == 0;
  std::fclose(file);
  return png ? FileKind::PNG : FileKind::OTHER;
}

bool hasPngSignature(const std::string& path) { return pictureFileKind(path) == FileKind::PNG; }

// Opens a PNG file and reads its header for a BGRA decode; false (traced)
// when it does not open or has an unsupported size.
bool beginPng(const std::string& path, png_image& image) {
  image = png_image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    trace("BitmapData: cannot load picture " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  // Compared while still unsigned, because the callers cast both numbers to int afterwards.
  if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(BitmapData::MAX_SIZE) ||
      image.height > static_cast<png_uint_32>(BitmapData::MAX_SIZE)) {
    trace("BitmapData: picture " + path + " has an unsupported size");
    png_image_free(&image);
    return false;
  }
  // Set after the header read, which stores the file's own format in this field. B, G, R, A bytes
  // are 0xAARRGGBB words on a little-endian machine.
  image.format = PNG_FORMAT_BGRA;
  return true;
}

// Decodes an image opened by beginPng into rows `pitch` bytes apart; false
// (traced) when the data is damaged. Frees the image either way.
bool finishPng(const std::string& path, png_image& image, void* pixels, int pitch) {
  // libpng counts the row stride in colour components; with one byte per component that is the
  // same number as the pitch in bytes.
  const bool ok =
      png_image_finish_read(&image, nullptr, pixels, static_cast<png_int_32>(pitch), nullptr) != 0;
  if (!ok) trace("BitmapData: cannot load picture " + path + ": " + image.message);
  png_image_free(&image);
  return ok;
}

// PNG files kept decoded (see keepDecodedFiles), by path; a file written
// again since (another size or time) is decoded again.
struct KeptFile {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  int width = 0;
  int height = 0;
  // Packed tight, `width` words to a row, whatever pitch the decode was written with.
  std::vector<std::uint32_t> pixels;
};

// Atomic because copyKeptFile() and keepFile() read it before they take keptFilesMutex().
std::atomic<bool>& keepingDecodedFiles() {
  static std::atomic<bool> keeping{false};
  return keeping;
}

// Allocated once and not destroyed, so a decode still running while statics are torn down can lock
// it.
std::mutex& keptFilesMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Guarded by keptFilesMutex(). The pages are const and shared, so replacing or clearing an entry
// does not disturb a reader that already holds one.
std::map<std::string, std::shared_ptr<const KeptFile>>& keptFiles() {
  static auto* files = new std::map<std::string, std::shared_ptr<const KeptFile>>;
  return *files;
}

// Uses the error_code overloads, so a missing file answers false instead of throwing. On false the
// two outputs are not to be used.
bool fileStamp(const std::string& path, std::uintmax_t& size, std::filesystem::file_time_type& written) {
  std::error_code error;
  size = std::filesystem::file_size(path, error);
  if (error) return false;
  written = std::filesystem::last_write_time(path, error);
  return !error;
}

// Copies the kept decode of `path` into rows `pitch` bytes apart; false when
// none is kept for the file as it is now, or not at that size.
bool copyKeptFile(const std::string& path, int width, int height, void* pixels, int pitch) {
  if (!keepingDecodedFiles()) return false;
  std::shared_ptr<const KeptFile> kept;
  {
    // The lock covers only the lookup. The shared pointer keeps the page alive during the copy
    // below, which can then run beside other decodes.
    std::lock_guard lock(keptFilesMutex());
    const auto found = keptFiles().find(path);
    if (found == keptFiles().end()) return false;
    kept = found->second;
  }
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  // Width and height have to match too, since the copy below walks the kept rows with the caller's
  // numbers and would otherwise read past the page.
  if (!fileStamp(path, size, written) || size != kept->size || written != kept->written ||
      kept->width != width || kept->height != height) {
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Source rows advance by width and target rows by pitch. With width 3 and pitch 16, row 1 is
  // read from word 3 and written at byte 16; 12 bytes are copied and the 4 bytes of padding stay
  // untouched.
  for (int y = 0; y < height; ++y) {
    std::memcpy(
        static_cast<unsigned char*>(pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
        kept->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), row);
  }
  return true;
}

// Stores a copy of a finished decode together with the file's stamp. A file whose stamp cannot be
// read is simply not kept, and the decode itself still counts as a success.
void keepFile(const std::string& path, int width, int height, const void* pixels, int pitch) {
  if (!keepingDecodedFiles()) return;
  auto kept = std::make_shared<KeptFile>();
  if (!fileStamp(path, kept->size, kept->written)) return;
  kept->width = width;
  kept->height = height;
  // Sized from a range made here (platform/RepeatedValue.h): resize() would
  // zero a page at a debug build's pace.
  kept->pixels =
      repeatedVector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(kept->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                static_cast<const unsigned char*>(pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                row);
  }
  // Locked only once the page is complete, so a reader cannot find a half-filled one. An older
  // page for the same path is replaced.
  std::lock_guard lock(keptFilesMutex());
  keptFiles()[path] = std::move(kept);
}

// Decodes an image opened by beginPng (or copies its kept decode) into rows
// `pitch` bytes apart; false (traced) when the data is damaged. Frees the
// image either way.
bool decodePng(const std::string& path, png_image& image, void* pixels, int pitch) {
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  // A hit saves the decode, not the opening of the file, as beginPng() has already read the
  // header. The image is freed here because finishPng() is not reached.
  if (copyKeptFile(path, width, height, pixels, pitch)) {
    png_image_free(&image);
    return true;
  }
  if (!finishPng(path, image, pixels, pitch)) return false;
  keepFile(path, width, height, pixels, pitch);
  return true;
}

// Pictures that hold a texture, so that a renderer going away can take its
// textures back from them. Never destroyed: pictures held by statics may go
// after it.
std::mutex& textureRegistryMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Holds raw pointers, guarded by textureRegistryMutex(). releaseTexture() erases the entry and the
// destructor calls it, so an entry does not outlive its picture.
std::set<BitmapData*>& textureRegistry() {
  static auto* registry = new std::set<BitmapData*>;
  return *registry;
}

// Texture stamps count up from 1 for the whole program (pictures are made on
// the main thread, but a stamp costs nothing to make safe).
std::uint64_t nextTextureStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Straight alpha: r, g and b are not multiplied by a, so composite() has to weight them itself.
struct Rgba {
  double r, g, b, a;  // 0..1
};

Rgba unpack(std::uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
          ((argb >> 24) & 0xFF) / 255.0};
}

// Clamped before scaling so that a value out of range cannot spill into the neighbouring byte in
// pack(). 0.5 gives 127.5, which rounds to 128.
std::uint32_t channel(double value) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::uint32_t pack(const Rgba& c) {
  return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Puts src over dst, or takes alpha away for ERASE; the other blend modes are treated as plain
// source-over. Half-transparent red over opaque blue 0xFF0000FF: outA = 0.5 + 1 * 0.5 = 1 and keep
// = 0.5, so red and blue both become 0.5 and the result is 0xFF800080.
std::uint32_t composite(std::uint32_t dst, const Rgba& src, BlendMode blend, bool transparent) {
  if (src.a <= 0) return dst;
  Rgba d = unpack(dst);
  // Erasing lowers only the alpha and leaves the colour: a source alpha of 0.25 turns 0xFF into
  // 0xBF. An opaque picture has no alpha to lose and stays as it is.
  if (blend == BlendMode::ERASE) {
    if (!transparent) return dst;
    d.a *= 1.0 - src.a;
    return pack(d);
  }
  if (!transparent) d.a = 1;
  const double outA = src.a + d.a * (1.0 - src.a);
  if (outA <= 0) return 0;
  const double keep = d.a * (1.0 - src.a);
  Rgba out{(src.r * src.a + d.r * keep) / outA, (src.g * src.a + d.g * keep) / outA,
           (src.b * src.a + d.b * keep) / outA, transparent ? outA : 1.0};
  return pack(out);
}

// The top byte of rgb is ignored; opacity comes from the second argument alone.
Rgba solidColor(std::uint32_t rgb, double alpha) {
  Rgba c = unpack(rgb | 0xFF000000u);
  c.a = std::clamp(alpha, 0.0, 1.0);
  return c;
}

// The gradient's colour at t (0 centre .. 1 rim) between its stops.
Rgba gradientAt(const Graphics::Fill& fill, double t) {
  // Stops are placed on a 0..255 scale, so t is brought there first: with stops at 0 and 255, t =
  // 0.25 gives 63.75 and a quarter of the second colour. The fill needs at least one stop, and a
  // colour and an alpha for each ratio.
  const double position = std::clamp(t, 0.0, 1.0) * 255.0;
  const std::size_t n = fill.ratios.size();
  if (position <= fill.ratios.front()) return solidColor(fill.colors.front(), fill.alphas.front());
  for (std::size_t i = 1; i < n; ++i) {
    if (position <= fill.ratios[i]) {
      const double span = fill.ratios[i] - fill.ratios[i - 1];
      // The earlier stops have been passed by now, so f is above 0 and at most 1. Two stops at one
      // ratio make a hard edge: the first ends there and the next span starts from the second.
      const double f = span > 0 ? (position - fill.ratios[i - 1]) / span : 1.0;
      const Rgba a = solidColor(fill.colors[i - 1], fill.alphas[i - 1]);
      const Rgba b = solidColor(fill.colors[i], fill.alphas[i]);
      return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
    }
  }
  return solidColor(fill.colors.back(), fill.alphas.back());
}

Rgba fillAt(const Graphics::Fill& fill, double u, double v) {
  if (fill.kind == Graphics::FillKind::SOLID) return solidColor(fill.color, fill.alpha);
  if (fill.kind == Graphics::FillKind::LINEAR || fill.kind == Graphics::FillKind::BITMAP) {
    Matrix inverse;
    // A fill matrix that cannot be inverted gives a transparent colour, which composite() leaves
    // without effect.
    if (!fill.matrix.invert(inverse)) return {0, 0, 0, 0};
    const Point p = inverse.transformPoint(u, v);
    if (fill.kind == Graphics::FillKind::LINEAR) {
      // The gradient runs from -GRADIENT_HALF to +GRADIENT_HALF in its own space, so p.x = 0 lands
      // at t = 0.5.
      return gradientAt(fill, (p.x + Graphics::GRADIENT_HALF) / (2 * Graphics::GRADIENT_HALF));
    }
    const BitmapData& bitmap = *fill.bitmap;
    // Has to come before the size is used: a disposed picture is 0 by 0, which would mean a
    // remainder by zero below.
    if (bitmap.disposed()) return {0, 0, 0, 0};
    const int w = bitmap.width(), h = bitmap.height();
    int x = static_cast<int>(std::floor(p.x));
    int y = static_cast<int>(std::floor(p.y));
    if (fill.repeat) {
      // The remainder keeps the sign of x in C++, hence the second step: with w = 10, x = -3 gives
      // -3, then 7, and the last remainder leaves 7.
      x = ((x % w) + w) % w;
      y = ((y % h) + h) % h;
    } else {
      x = std::clamp(x, 0, w - 1);
      y = std::clamp(y, 0, h - 1);
    }
    Rgba c = unpack(bitmap.getPixel32(x, y));
    if (!bitmap.transparent()) c.a = 1;
    return c;
  }
  const double rx = fill.box.width / 2;
  const double ry = fill.box.height / 2;
  // A box without extent has no centre to measure from and takes the rim colour, which also avoids
  // dividing by zero below.
  if (rx <= 0 || ry <= 0) return gradientAt(fill, 1);
  // Distances are measured in radii, so the ellipse touching the box's sides is t = 1. In a 100 by
  // 50 box at the origin, the point (75, 25) gives du = 0.5, dv = 0 and t = 0.5. Corners come out
  // above 1 and gradientAt() clamps them to the rim.
  const double du = (u - (fill.box.x + rx)) / rx;
  const double dv = (v - (fill.box.y + ry)) / ry;
  return gradientAt(fill, std::sqrt(du * du + dv * dv));
}

// Calls visit(px, py, u, v) for every destination pixel whose centre maps
// into the local rectangle [left, right) x [top, bottom).
template <typename Visit>
void scanLocalRect(int width, int height, const Matrix& m, double left, double top, double right,
                   double bottom, Visit visit) {
  Matrix inverse;
  if (!m.invert(inverse)) return;
  // Under rotation or skew the rectangle is no longer upright, so the box around its four mapped
  // corners is scanned and the test in the loop picks out the pixels that belong.
  const Point corners[4] = {m.transformPoint(left, top), m.transformPoint(right, top),
                            m.transformPoint(left, bottom), m.transformPoint(right, bottom)};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Infinite or NaN edges must be dropped before the conversions to int below.
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
  // A box reaching far past the target is cut down before the conversion: with width 100, a minX
  // of -1e12 becomes -1 and then column 0, and a maxX of 1e12 becomes 100.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -1.0))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -1.0))));
  const int x1 = std::min(width, static_cast<int>(std::ceil(std::min(maxX, static_cast<double>(width)))));
  const int y1 = std::min(height, static_cast<int>(std::ceil(std::min(maxY, static_cast<double>(height)))));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      // Tested at the pixel's centre against a half-open range, so neighbouring shapes neither
      // overlap nor leave a gap: unscaled, column 9 (centre 9.5) belongs to [0, 10) and column 10
      // to [10, 20).
      const Point local = inverse.transformPoint(px + 0.5, py + 0.5);
      if (local.x >= left && local.x < right && local.y >= top && local.y < bottom)
        visit(px, py, local.x, local.y);
    }
  }
}

// Draws commands, pictures and whole display trees into one picture's words. It only borrows the
// picture, so it is made for a single draw call.
struct SoftwareTarget {
  BitmapData& target;
  BlendMode blend;

  void blendPixel(int x, int y, const Rgba& color) {
    // There is no bounds check here: x and y must lie inside the target, as scanLocalRect()
    // ensures for its visitors.
    std::uint32_t& pixel = target.mutablePixels()[static_cast<std::size_t>(y) * target.width() + x];
    pixel = composite(pixel, color, blend, target.transparent());
  }

  void drawCommand(const Graphics::Command& command, const Matrix& m, double alpha) {
    switch (command.kind) {
      case Graphics::CommandKind::RECT: {
        // A negative width or height extends the other way: x = 10 with width -4 covers 6 to 10.
        const double left = std::min(command.x, command.x + command.width);
        const double top = std::min(command.y, command.y + command.height);
        scanLocalRect(target.width(), target.height(), m, left, top, left + std::abs(command.width),
                      top + std::abs(command.height), [&](int px, int py, double u, double v) {
                        Rgba c = fillAt(command.fill, u, v);
                        c.a *= alpha;
                        blendPixel(px, py, c);
                      });
        break;
      }
      case Graphics::CommandKind::CIRCLE: {
        const double r = std::abs(command.radius);
        scanLocalRect(target.width(), target.height(), m, command.x - r, command.y - r, command.x + r,
                      command.y + r, [&](int px, int py, double u, double v) {
                        const double du = u - command.x;
                        const double dv = v - command.y;
                        // The scan covers the square around the circle; this cuts off the corners,
                        // comparing squares to save the root.
                        if (du * du + dv * dv > r * r) return;
                        Rgba c = fillAt(command.fill, u, v);
                        c.a *= alpha;
                        blendPixel(px, py, c);
                      });
        break;
      }
      case Graphics::CommandKind::PATH:
        drawPath(command, m, alpha);
        break;
      case Graphics::CommandKind::TILES:
        break;
    }
  }

  // Counts the edges crossed to the right of the point over all contours together, so a contour
  // inside another cuts a hole. With a square 3..7 inside a square 0..10, the point (5, 5) crosses
  // x = 7 and x = 10 and is outside, while (1, 5) crosses three edges and is inside.
  static bool insideEvenOdd(const std::vector<std::vector<Point>>& contours, double u, double v) {
    bool inside = false;
    for (const auto& contour : contours) {
      const std::size_t n = contour.size();
      if (n < 3) continue;
      // j trails i and starts at the last point, so the contour is closed for filling even when
      // its points are not.
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = contour[i];
        const Point& b = contour[j];
        // The first test holds only when the edge's ends lie on different sides of v, so the
        // division cannot be by zero.
        if ((a.y > v) != (b.y > v) && u < (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
    }
    return inside;
  }

  // True when the point lies within `half` of a segment. Unlike the fill, the stroke does not join
  // the last point to the first, and a contour of one point has no segment to draw.
  static bool nearStroke(const std::vector<std::vector<Point>>& contours, double u, double v, double half) {
    for (const auto& contour : contours) {
      for (std::size_t i = 1; i < contour.size(); ++i) {
        const Point& a = contour[i - 1];
        const Point& b = contour[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // Clamping t to the segment gives round ends and joins: for (0, 0) to (10, 0), the point
        // (13, 0) has t = 1.3, is measured from (10, 0) and lies 3 away. A segment of length zero
        // becomes a dot.
        double t = length2 > 0 ? ((u - a.x) * dx + (v - a.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + t * dx - u, ey = a.y + t * dy - v;
        if (ex * ex + ey * ey <= half * half) return true;
      }
    }
    return false;
  }

  void drawPath(const Graphics::Command& command, const Matrix& m, double alpha) {
    // One scale stands for both axes, the root of the area factor. It turns one target pixel into
    // local units: at scale 0.5 a line of thickness 1 is widened to 2 local units, which is one
    // pixel again.
    const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    // Written as a negation so that NaN is turned away along with zero.
    if (!(scale > 0)) return;
    // A hairline stays one pixel wide at any scale.
    const double half = command.line.on ? std::max(command.line.thickness, 1.0 / scale) / 2 : 0;
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& contour : command.contours) {
      for (const Point& p : contour) {
        if (!any) {
          left = right = p.x;
          top = bottom = p.y;
          any = true;
        }
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      }
    }
    if (!any) return;
    const bool filled = command.fill.kind != Graphics::FillKind::NONE;
    const Rgba lineColor = solidColor(command.line.color, command.line.alpha);
    // The box is widened by half the line, because the stroke reaches outside the path's points.
    scanLocalRect(target.width(), target.height(), m, left - half, top - half, right + half, bottom + half,
                  [&](int px, int py, double u, double v) {
                    Rgba c{0, 0, 0, 0};
                    if (filled && insideEvenOdd(command.contours, u, v)) c = fillAt(command.fill, u, v);
                    if (command.line.on && nearStroke(command.contours, u, v, half)) {
                      // The line is laid over the fill before the overall alpha is applied, so the
                      // two fade as one shape: at alpha 0.5 the fill does not show through an
                      // opaque line.
                      const double a = lineColor.a + c.a * (1 - lineColor.a);
                      if (a > 0) {
                        const double keep = c.a * (1 - lineColor.a);
                        c = {(lineColor.r * lineColor.a + c.r * keep) / a,
                             (lineColor.g * lineColor.a + c.g * keep) / a,
                             (lineColor.b * lineColor.a + c.b * keep) / a, a};
                      }
                    }
                    c.a *= alpha;
                    blendPixel(px, py, c);
                  });
  }

  void drawBitmap(const BitmapData& source, const Matrix& m, double alpha) {
    // A picture is not drawn into itself, since the scan would read back pixels it had already
    // blended.
    if (&source == &target || source.disposed()) return;
    const int w = source.width();
    const int h = source.height();
    scanLocalRect(target.width(), target.height(), m, 0, 0, w, h, [&](int px, int py, double u, double v) {
      // Takes the one source pixel under the point, without mixing neighbours. u and v are not
      // negative here, so the cast rounds down.
      const int sx = std::clamp(static_cast<int>(u), 0, w - 1);
      const int sy = std::clamp(static_cast<int>(v), 0, h - 1);
      Rgba c = unpack(source.getPixel32(sx, sy));
      if (!source.transparent()) c.a = 1;
      c.a *= alpha;
      blendPixel(px, py, c);
    });
  }

  // Draws a node's own graphics, then its children in order, so later children lie on top. The
  // matrix and alpha passed in stand for the node itself: those of the root are not read, nor is
  // its visible flag. A child's matrix is applied before m and the alphas multiply, so 0.5 inside
  // 0.5 draws at 0.25.
  void drawTree(const DisplayObject& node, const Matrix& m, double alpha) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
      for (const Graphics::Command& command : sprite->graphics()) drawCommand(command, m, alpha);
      for (const auto& child : sprite->children()) {
        if (!child->get_visible()) continue;
        drawTree(*child, child->get_matrix().concat(m), alpha * child->get_alpha());
      }
    } else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
      if (bitmap->get_bitmapData()) drawBitmap(*bitmap->get_bitmapData(), m, alpha);
    } else if (const auto* self = dynamic_cast<const SelfDrawn*>(&node)) {
      // Drawn at the scale it lands at, so that text stays sharp.
      const double scale = std::sqrt(m.a * m.a + m.b * m.b);
      Point origin;
      // The picture comes back `scale` times larger than local units and is shrunk by 1 / scale
      // before m is applied. At scale 2, its pixels are halved and then doubled, so one picture
      // pixel meets one target pixel. A zero scale has no inverse and draws nothing.
      const auto picture = scale > 0 ? self->rasterize(scale, origin) : nullptr;
      if (picture)
        drawBitmap(*picture, Matrix{1 / scale, 0, 0, 1 / scale, origin.x, origin.y}.concat(m), alpha);
    }
  }
};

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : m_width(width), m_height(height), m_transparent(transparent) {
  if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE)
    throw std::invalid_argument(ERROR_SIZE);
  if (!transparent) fillColor |= 0xFF000000u;
  // Filled from a range made here (platform/RepeatedValue.h): assign() would
  // fill at a debug build's pace, in every picture the tests draw.
  m_pixels = repeatedVector(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fillColor);
}

// Also takes this picture out of the registry, which would otherwise keep a dangling pointer.
BitmapData::~BitmapData() { releaseTexture(); }

std::shared_ptr<BitmapData> BitmapData::loadFile(const std::string& path) {
  switch (pictureFileKind(path)) {
    case FileKind::UNREADABLE:
      // Said here rather than by SDL_image, whose error text a pool thread
      // would keep (and leak) in its own storage.
      trace("BitmapData: cannot load picture " + path + ": " + TRACE_UNREADABLE);
      return nullptr;
    case FileKind::OTHER:
      return loadFileSdlImage(path);
    case FileKind::PNG:
      break;
  }
  // libpng's simplified reader decodes straight into the pixel vector in the
  // texture's own layout (B, G, R, A bytes: 0xAARRGGBB words), so a page
  // exists once while it loads.
  png_image image{};
  if (!beginPng(path, image)) return nullptr;
  auto result =
      std::make_shared<BitmapData>(static_cast<int>(image.width), static_cast<int>(image.height), true, 0);
  if (!decodePng(path, image, result->m_pixels.data(), static_cast<int>(image.width) * 4)) return nullptr;
  // The path lets reloadPixels() decode the words again after texture() has released them, so
  // retention NONE costs a second decode, not the picture.
  result->m_source = path;
  result->m_retention = PixelRetention::NONE;
  return result;
}

// Reads only the header and leaves width and height untouched on false. Unlike beginPng() it
// traces nothing, so it can be used to ask about a file.
bool BitmapData::pngSize(const std::string& path, int& width, int& height) {
  if (!hasPngSignature(path)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const bool read = png_image_begin_read_from_file(&image, path.c_str()) != 0 && image.width >= 1 &&
                    image.height >= 1 && image.width <= static_cast<png_uint_32>(MAX_SIZE) &&
                    image.height <= static_cast<png_uint_32>(MAX_SIZE);
  png_image_free(&image);
  if (!read) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

struct BitmapData::TextureWrite {
  std::mutex mutex;
  void* pixels = nullptr;
  int pitch = 0;
  // Read and changed under the mutex. Once it is false the texture gets unlocked, and `pixels`
  // must not be written any more.
  bool open = true;
};

// Leaves m_pixels empty, so the caller has to mark the picture as released before anyone reads it.
BitmapData::BitmapData(NoPixels, int width, int height)
    : m_width(width), m_height(height), m_transparent(true) {}

std::shared_ptr<BitmapData> BitmapData::createDecodeTarget(SDL_Renderer* renderer, const std::string& path,
                                                           int width, int height) {
  if (renderer == nullptr || width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) return nullptr;
  SDL_RendererInfo info{};
  // Null is an ordinary answer here: on a renderer without the software flag there is no decode
  // target.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return nullptr;
  // A streaming texture of the software renderer is a plain surface, and
  // locking it answers that surface's own pixels.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) return nullptr;
  auto write = std::make_shared<TextureWrite>();
  // The texture stays locked after this function returns, so that the decode can write to it
  // later; closeTextureWrite() unlocks it. A pitch below width * 4 could not hold a row.
  if (SDL_LockTexture(texture, nullptr, &write->pixels, &write->pitch) != 0 || write->pixels == nullptr ||
      write->pitch < width * 4) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  std::shared_ptr<BitmapData> picture(new BitmapData(NoPixels{}, width, height));
  picture->m_source = path;
  picture->m_retention = PixelRetention::NONE;
  picture->m_released = true;
  picture->m_texture = texture;
  picture->m_textureOwner = renderer;
  // Equal versions tell texture() that there is nothing to upload. Otherwise it would copy from
  // the empty pixel vector over the decoded texture.
  picture->m_textureVersion = picture->m_version;
  picture->m_textureWrite = std::move(write);
  picture->m_writingTexture = true;
  std::lock_guard lock(textureRegistryMutex());
  textureRegistry().insert(picture.get());
  return picture;
}

bool BitmapData::decodeIntoTexture() {
  // True means that nothing failed, not that a decode took place: a picture without a write, or
  // one whose write is already closed, answers true as well.
  if (!m_textureWrite) return true;
  TextureWrite& write = *m_textureWrite;
  // Under the lock: the main thread waits for it before it takes the texture
  // or changes the picture.
  std::lock_guard lock(write.mutex);
  if (!write.open) return true;
  png_image image{};
  if (!beginPng(m_source, image)) return false;
  // The texture got its size when it was created, so a file that has since grown would be decoded
  // past its end.
  if (static_cast<int>(image.width) != m_width || static_cast<int>(image.height) != m_height) {
    trace("BitmapData: picture " + m_source + " changed its size while it loaded");
    png_image_free(&image);
    return false;
  }
  return decodePng(m_source, image, write.pixels, write.pitch);
}

void BitmapData::keepDecodedFiles(bool keep) {
  // Switched before the pages are cleared, so decodes that start afterwards do not store new ones.
  keepingDecodedFiles() = keep;
  if (keep) return;
  std::lock_guard lock(keptFilesMutex());
  keptFiles().clear();
}

// Taking the mutex waits for a running decode; after that `open` turns away any later one. Only
// then may the texture be unlocked, as a decoder could otherwise write to memory it no longer
// holds. Calling it again does nothing.
void BitmapData::closeTextureWrite() {
  if (!m_writingTexture) return;
  {
    std::lock_guard lock(m_textureWrite->mutex);
    m_textureWrite->open = false;
  }
  m_writingTexture = false;
  SDL_UnlockTexture(m_texture);
  // The texture's content changed without an upload, so it needs a new stamp here.
  m_textureStamp = nextTextureStamp();
}

std::shared_ptr<BitmapData> BitmapData::loadFileSdlImage(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    trace("BitmapData: cannot load picture " + path + ": " + IMG_GetError());
    return nullptr;
  }
  if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
    // Palette pictures need the surface conversion, which knows palettes.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the result is checked, so the first surface is released whether or not the
    // conversion worked.
    SDL_FreeSurface(loaded);
    loaded = argb;
    if (loaded == nullptr) {
      trace("BitmapData: cannot convert picture " + path + ": " + SDL_GetError());
      return nullptr;
    }
  }
  std::shared_ptr<BitmapData> result;
  if (loaded->w >= 1 && loaded->h >= 1 && loaded->w <= MAX_SIZE && loaded->h <= MAX_SIZE) {
    // Converted straight into the pixel vector, without a second surface.
    result = std::make_shared<BitmapData>(loaded->w, loaded->h, true, 0);
    // Some SDL surfaces, such as run-length encoded ones, have readable pixels only while locked.
    SDL_LockSurface(loaded);
    const int converted =
        SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_ARGB8888, result->m_pixels.data(), loaded->w * 4);
    SDL_UnlockSurface(loaded);
    if (converted != 0) {
      trace("BitmapData: cannot convert picture " + path + ": " + SDL_GetError());
      result.reset();
    } else {
      result->m_source = path;
      result->m_retention = PixelRetention::NONE;
    }
  } else {
    trace("BitmapData: picture " + path + " has an unsupported size");
  }
  SDL_FreeSurface(loaded);
  return result;
}

bool BitmapData::savePng(const std::string& path) const {
  if (m_disposed) {
    trace("BitmapData: cannot save a disposed picture to " + path);
    return false;
  }
  // The words are gone and are not fetched again for saving, even when the picture has a file.
  if (m_released) {
    trace("BitmapData: cannot save a picture whose pixels were released to " + path);
    return false;
  }
  // Only the tests' captures and the tools' maps are saved, hundreds of
  // full screens in a test run: written for speed (no row filters, light
  // compression), a fifth larger and several times quicker than libpng's
  // defaults, the pixels the same.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(m_width);
  image.height = static_cast<png_uint_32>(m_height);
  // The ARGB words as bytes in memory.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, m_pixels.data(),
                                          static_cast<png_int_32>(m_width * 4), nullptr) != 0;
  if (!ok) trace("BitmapData: cannot save " + path + ": " + image.message);
  png_image_free(&image);
  return ok;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  // This also covers a disposed picture: its size is 0 by 0, so no coordinate is inside.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // The same index serves words and mask. In a picture 10 wide, (3, 2) is index 23, which is bit 7
  // of mask byte 2.
  const std::size_t index = static_cast<std::size_t>(y) * m_width + x;
  if (!m_released) return m_pixels[index];
  // The mask knows only where the picture is opaque, not its colour.
  if (!m_alphaMask.empty()) return (m_alphaMask[index / 8] >> (index % 8)) & 1 ? 0xFF000000u : 0;
  traceOnce(TRACE_NOTHING_KEPT);
  return 0;
}

// Any alpha above zero is a hit. releasePixels() builds the mask with the same test, so the answer
// survives the release; without a mask a released picture answers false.
bool BitmapData::hitTest(int x, int y) const { return (getPixel32(x, y) >> 24) != 0; }

// The flag is shared by both messages, so a picture that has traced one of them stays silent about
// the other.
void BitmapData::traceOnce(const char* message) const {
  if (m_traced) return;
  m_traced = true;
  trace(message);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  // Checked before prepareWrite(), so a write outside the picture does not reload its pixels or
  // change its retention.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  prepareWrite();
  if (!m_transparent) argb |= 0xFF000000u;
  m_pixels[static_cast<std::size_t>(y) * m_width + x] = argb;
  ++m_version;
}

// Overwrites the area, alpha included, without blending.
void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
  if (m_disposed) return;
  prepareWrite();
  if (!m_transparent) argb |= 0xFF000000u;
  // Both edges are rounded down and held to the picture: x = 1.5 with width 2 ends at 3.5 and
  // fills columns 1 and 2. Large values are caught before the cast to int.
  const auto clampTo = [](double value, int limit) {
    if (!(value > 0)) return 0;  // also NaN
    return value >= limit ? limit : static_cast<int>(std::floor(value));
  };
  const int x0 = clampTo(area.x, m_width);
  const int y0 = clampTo(area.y, m_height);
  const int x1 = clampTo(area.right(), m_width);
  const int y1 = clampTo(area.bottom(), m_height);
  for (int y = y0; y < y1; ++y) {
    // An area with a negative width gives a count below zero, for which fill_n writes nothing.
    std::fill_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width + x0, x1 - x0, argb);
  }
  ++m_version;
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, BlendMode blend,
                      bool /*smoothing*/) {
  if (m_disposed) return;
  prepareWrite();
  SoftwareTarget target{*this, blend};
  target.drawTree(source, matrix, 1.0);
  ++m_version;
}

void BitmapData::drawCommand(const Graphics::Command& command, const Matrix& matrix, double alpha) {
  if (m_disposed) return;
  prepareWrite();
  SoftwareTarget target{*this, BlendMode::NORMAL};
  target.drawCommand(command, matrix, alpha);
  ++m_version;
}

void BitmapData::dispose() {
  // Comes first, as it waits for a decode that may still be writing to the texture.
  releaseTexture();
  m_disposed = true;
  m_width = 0;
  m_height = 0;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<std::uint32_t>().swap(m_pixels);
  std::vector<std::uint8_t>().swap(m_alphaMask);
  m_released = false;
  ++m_version;
}

// The version is raised when the reference is taken, not when it is written through. Code that
// writes after a later texture() call has to ask again, or the change is not uploaded.
std::vector<std::uint32_t>& BitmapData::mutablePixels() {
  if (!m_disposed) prepareWrite();
  ++m_version;
  return m_pixels;
}

// Must run before words are changed. From here on the picture differs from its file, so KEEP stops
// texture() from releasing words that could not be decoded again.
void BitmapData::prepareWrite() {
  m_retention = PixelRetention::KEEP;
  if (!m_released) return;
  // The file is tried first, so that a write lands on the real picture; a blank one is made only
  // when that fails.
  if (!reloadPixels()) {
    trace(TRACE_RESTORED);
    m_pixels = repeatedVector<std::uint32_t>(
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    // What the mask knew survives as opaque black.
    if (!m_alphaMask.empty()) {
      for (std::size_t i = 0; i < m_pixels.size(); ++i)
        if ((m_alphaMask[i / 8] >> (i % 8)) & 1) m_pixels[i] = 0xFF000000u;
    }
  }
  std::vector<std::uint8_t>().swap(m_alphaMask);
  m_released = false;
  ++m_version;
}

bool BitmapData::reloadPixels() {
  if (m_source.empty()) return false;
  const auto again = loadFile(m_source);
  // The size must be unchanged, since m_width and m_height index the swapped-in words.
  if (!again || again->m_width != m_width || again->m_height != m_height) return false;
  m_pixels.swap(again->m_pixels);
  return true;
}

void BitmapData::releasePixels() {
  if (m_retention == PixelRetention::ALPHA_MASK) {
    // One bit per pixel, rounded up to whole bytes: 10 pixels need (10 + 7) / 8 = 2 bytes.
    m_alphaMask.assign((m_pixels.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
      if ((m_pixels[i] >> 24) != 0) m_alphaMask[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    }
  }
  std::vector<std::uint32_t>().swap(m_pixels);
  m_released = true;
}

SDL_Texture* BitmapData::texture(SDL_Renderer* renderer, bool smoothing) {
  if (m_disposed || renderer == nullptr) return nullptr;
  // A texture belongs to the renderer that made it, so another renderer needs a new one.
  if (m_texture != nullptr && m_textureOwner != renderer) releaseTexture();
  // A page decoded straight into its texture is handed to the renderer.
  closeTextureWrite();
  // Released words matter only when a texture must be built; one that still exists is used without
  // them.
  if (m_texture == nullptr && m_released) {
    // A new renderer (or one that took its textures back) needs the pixels
    // again: only a picture with a file can give them.
    if (!reloadPixels()) {
      traceOnce(TRACE_NO_TEXTURE);
      return nullptr;
    }
    std::vector<std::uint8_t>().swap(m_alphaMask);
    m_released = false;
    ++m_version;
  }
  if (m_texture == nullptr) {
    // On the software renderer a streaming texture is the same plain surface
    // as a static one, and its pixels can be locked: the stage copies tiles
    // and pictures from them itself (Renderer).
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                  software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, m_width,
                                  m_height);
    if (m_texture == nullptr) {
      trace(std::string("BitmapData: cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    m_textureOwner = renderer;
    // The version noted for an earlier texture says nothing about this new one.
    m_textureVersion = 0;
    std::lock_guard lock(textureRegistryMutex());
    textureRegistry().insert(this);
  }
  if (m_textureVersion != m_version) {
    SDL_UpdateTexture(m_texture, nullptr, m_pixels.data(), m_width * 4);
    m_textureVersion = m_version;
    m_textureStamp = nextTextureStamp();
  }
  // Only after the upload, when the texture holds what the words held. As the versions now match,
  // the next call does not read the emptied vector.
  if (m_retention != PixelRetention::KEEP && !m_released) releasePixels();
  // Set on each call, because the same picture may be asked for with and without smoothing.
  SDL_SetTextureScaleMode(m_texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return m_texture;
}

void BitmapData::releaseTexture() {
  if (m_texture == nullptr) return;
  // Waits for a running decode and unlocks the texture; destroying it earlier would pull the
  // memory from under the decoder.
  closeTextureWrite();
  SDL_DestroyTexture(m_texture);
  m_texture = nullptr;
  m_textureOwner = nullptr;
  std::lock_guard lock(textureRegistryMutex());
  textureRegistry().erase(this);
}

void BitmapData::releaseTexturesOf(SDL_Renderer* renderer) {
  // The owners are collected first because releaseTexture() takes the same mutex, which cannot be
  // locked twice by one thread, and erases from the set being walked. Call this before the
  // renderer is destroyed, since SDL frees its textures along with it.
  std::set<BitmapData*> owners;
  {
    std::lock_guard lock(textureRegistryMutex());
    for (BitmapData* data : textureRegistry()) {
      if (data->m_textureOwner == renderer) owners.insert(data);
    }
  }
  for (BitmapData* data : owners) data->releaseTexture();
}

}  // namespace platform::display
