#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Graphics.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::display {

class DisplayObject;

enum class BlendMode {
  NORMAL,
  // Removes the destination's alpha in proportion to the source's alpha and
  // leaves its colour: how soft holes are cut into a darkness mask.
  ERASE,
};

// What a picture keeps of its pixels once its texture holds them.
enum class PixelRetention {
  // The pixel vector stays: pictures the program draws into or reads.
  KEEP,
  // One bit per pixel (alpha above 0), enough for hit tests.
  ALPHA_MASK,
  // Nothing: pictures that are only drawn, such as atlas pages.
  NONE,
};

// Pixel data: 32-bit ARGB (0xAARRGGBB, not premultiplied), row by row. A
// picture without transparency keeps every alpha at 0xFF.
//
// A picture made here keeps its pixels. A picture loaded from a file keeps
// nothing once it is on a renderer, unless the program wrote into it before
// that or asked for more with setPixelRetention. A released
// picture answers getPixel32 and hitTest from its alpha mask, or as
// transparent when it kept none (traced once); a write brings its pixels
// back (from its file when it has one) and keeps them from then on.
class BitmapData {
 public:
  // Sizes must be 1 to MAX_SIZE pixels; other sizes throw std::invalid_argument.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  static constexpr int MAX_SIZE = 16384;

  // A picture file (PNG). A file that is missing or cannot be decoded answers
  // null and traces why; it never throws. Any thread: it touches no renderer.
  static std::shared_ptr<BitmapData> loadFile(const std::string& path);
  // The same through SDL_image, for files libpng does not read (and to
  // compare the two decoders).
  static std::shared_ptr<BitmapData> loadFileSdlImage(const std::string& path);
  // Width and height from a PNG file's header, without decoding it; false
  // when the file is not a readable PNG of a supported size. Any thread.
  static bool pngSize(const std::string& path, int& width, int& height);

  // A picture of the PNG file `path` (width x height, from its header) whose
  // pixels are to be decoded straight into its texture on `renderer`, when
  // that renderer keeps textures in plain memory (the software renderer): a
  // page then exists once while it loads, with no pixel vector beside it.
  // Null when the renderer is not such a one or the texture cannot be made.
  // Main thread only. The picture reads as released (its file gives its
  // pixels back when they are needed) and must be decoded with
  // decodeIntoTexture before it is drawn.
  static std::shared_ptr<BitmapData> createDecodeTarget(SDL_Renderer* renderer, const std::string& path,
                                                        int width, int height);
  // Any thread, once, for a picture from createDecodeTarget: decodes its file
  // into its texture. False (traced) when the file does not decode to the
  // size given; the picture must then not be used. When the texture went
  // away meanwhile (its renderer took it back), nothing is decoded and the
  // answer is true: the picture reads its file again at its next upload.
  bool decodeIntoTexture();

  // From now on (true) every PNG file decoded is kept, decoded, for the rest
  // of the program, and decoding that file again, unchanged in size and
  // time, copies it instead. For tests that start the game again and again,
  // where decoding the same pages was half of their time; the game never
  // turns it on (it would hold every page twice).
  static void keepDecodedFiles(bool keep);

  // Writes the picture as PNG; false (traced) when it cannot.
  bool savePng(const std::string& path) const;

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool transparent() const { return m_transparent; }
  Rectangle rect() const { return {0, 0, static_cast<double>(m_width), static_cast<double>(m_height)}; }
  bool disposed() const { return m_disposed; }

  PixelRetention pixelRetention() const { return m_retention; }
  // Takes effect at the next upload; a picture already released keeps what
  // it kept.
  void setPixelRetention(PixelRetention retention) { m_retention = retention; }
  // True once the texture holds the picture and the pixel vector is gone.
  bool pixelsReleased() const { return m_released; }

  // Pixels outside the picture read 0 and are not written.
  std::uint32_t getPixel32(int x, int y) const;
  // Whether the pixel's alpha is above 0; false outside the picture.
  bool hitTest(int x, int y) const;
  // For tests that paint a known picture; nothing in the game calls it.
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const Rectangle& area, std::uint32_t argb);

  // Software drawing of a display object's vector shapes and bitmaps into
  // this picture through `matrix` (the source's own transform is not used;
  // its children's are). Tiles are not drawn; bitmaps are sampled at the
  // nearest pixel whatever `smoothing` asks.
  void draw(const DisplayObject& source, const Matrix& matrix, BlendMode blend = BlendMode::NORMAL,
            bool smoothing = false);

  // One vector command drawn in software through `matrix` (tiles excepted).
  void drawCommand(const Graphics::Command& command, const Matrix& matrix, double alpha = 1.0);
  // Frees the pixels; the picture then reads as 0 x 0.
  void dispose();

  // Empty once the pixels were released.
  const std::vector<std::uint32_t>& pixels() const { return m_pixels; }
  std::vector<std::uint32_t>& mutablePixels();

  // The texture of this picture for a renderer, created or refreshed when the
  // pixels changed; null for a disposed picture. Then, unless the picture
  // keeps them, the pixels are released. Main thread only.
  SDL_Texture* texture(SDL_Renderer* renderer, bool smoothing);
  // Names what the texture holds: a new number whenever a texture is made or
  // its pixels change, never the same for two pictures (0: no texture yet).
  // On the software renderer the texture is a streaming one, whose locked
  // pixels are the pixels the renderer draws from.
  std::uint64_t textureStamp() const { return m_textureStamp; }

  // Drops every texture made for the renderer (it is about to go away).
  static void releaseTexturesOf(SDL_Renderer* renderer);

 private:
  // Writing into a locked texture from another thread: its mutex is held
  // while the pixels are written, and `open` is false once the texture is
  // gone or handed to the renderer.
  struct TextureWrite;
  // A picture of that size with no pixel vector (for createDecodeTarget).
  struct NoPixels {};
  BitmapData(NoPixels, int width, int height);
  // Main thread: waits for a write in progress, then closes it and unlocks
  // the texture.
  void closeTextureWrite();
  void releaseTexture();
  void releasePixels();
  // Before a write: a released picture gets its pixels back and keeps them.
  void prepareWrite();
  // Reads the picture's file again into the pixel vector; false when it has
  // none or it no longer decodes to the same size.
  bool reloadPixels();
  void traceOnce(const char* message) const;

  int m_width;
  int m_height;
  bool m_transparent;
  bool m_disposed = false;
  std::vector<std::uint32_t> m_pixels;
  PixelRetention m_retention = PixelRetention::KEEP;
  bool m_released = false;
  mutable bool m_traced = false;
  // After release: bit (y * width + x) set where alpha is above 0.
  std::vector<std::uint8_t> m_alphaMask;
  // The file the picture was loaded from, or empty.
  std::string m_source;
  std::uint64_t m_version = 1;
  std::uint64_t m_textureVersion = 0;
  std::uint64_t m_textureStamp = 0;
  SDL_Texture* m_texture = nullptr;
  SDL_Renderer* m_textureOwner = nullptr;
  // Set when the picture is made and then left alone (a decoding thread
  // reads it); m_writingTexture is the main thread's note that it is open.
  std::shared_ptr<TextureWrite> m_textureWrite;
  bool m_writingTexture = false;
};

}  // namespace platform::display
