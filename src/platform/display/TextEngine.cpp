#include "platform/display/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Font.h"

namespace platform::display {
namespace {

// Draws with SDL_ttf from the font files registered by family name. A family
// that is not registered, or whose file does not open, falls back to the
// first registered family that opens (traced once per family).
class TtfTextEngine : public TextEngine {
 public:
  TextExtent measure(const std::string& utf8, const TextStyle& style) override {
    TTF_Font* font = open(style, 1.0);
    if (font == nullptr || utf8.empty()) return {};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
    return {w + style.letterSpacing * codepoints(utf8), static_cast<double>(TTF_FontAscent(font)),
            static_cast<double>(-TTF_FontDescent(font))};
  }

  std::shared_ptr<BitmapData> renderRun(const std::string& utf8, const TextStyle& style,
                                        double scale) override {
    TTF_Font* font = open(style, scale);
    if (font == nullptr || utf8.empty()) return nullptr;
    const SDL_Color color{static_cast<Uint8>((style.color >> 16) & 0xFF),
                          static_cast<Uint8>((style.color >> 8) & 0xFF),
                          static_cast<Uint8>(style.color & 0xFF), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), color);
    if (rendered == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return nullptr;
    std::shared_ptr<BitmapData> result;
    if (argb->w >= 1 && argb->h >= 1 && argb->w <= BitmapData::MAX_SIZE && argb->h <= BitmapData::MAX_SIZE) {
      result = std::make_shared<BitmapData>(argb->w, argb->h, true, 0);
      auto& pixels = result->mutablePixels();
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + argb->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
      }
      SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return result;
  }

 private:
  static double codepoints(const std::string& utf8) {
    return static_cast<double>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }

  TTF_Font* openFile(const std::string& path, int pixels) {
    const auto key = std::make_pair(path, pixels);
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    m_fonts[key] = font;
    return font;
  }

  TTF_Font* open(const TextStyle& style, double scale) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      if (!m_initTraced) trace(std::string("TextField: cannot start the font renderer: ") + TTF_GetError());
      m_initTraced = true;
      return nullptr;
    }
    const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, 2000);
    TTF_Font* font = nullptr;
    if (const auto path = Font::pathOf(style.font)) font = openFile(*path, pixels);
    if (font == nullptr) {
      for (const Font& fallback : Font::enumerateFonts()) {
        font = openFile(fallback.path(), pixels);
        if (font != nullptr) break;
      }
      if (m_traced.insert(style.font).second)
        trace("TextField: no font file for \"" + style.font + "\"" +
              (font != nullptr ? ", using another" : ""));
    }
    if (font == nullptr) return nullptr;
    int flags = TTF_STYLE_NORMAL;
    if (style.bold) flags |= TTF_STYLE_BOLD;
    if (style.italic) flags |= TTF_STYLE_ITALIC;
    if (style.underline) flags |= TTF_STYLE_UNDERLINE;
    if (TTF_GetFontStyle(font) != flags) TTF_SetFontStyle(font, flags);
    TTF_SetFontKerning(font, style.kerning ? 1 : 0);
    return font;
  }

  // Fonts stay open for the process: text is drawn in a few families and sizes.
  std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
  std::set<std::string> m_traced;
  bool m_initTraced = false;
};

std::shared_ptr<TextEngine>& installed() {
  static auto* engine = new std::shared_ptr<TextEngine>;
  return *engine;
}

}  // namespace

TextEngine& TextEngine::current() {
  auto& engine = installed();
  if (!engine) engine = std::make_shared<TtfTextEngine>();
  return *engine;
}

void TextEngine::install(std::shared_ptr<TextEngine> engine) { installed() = std::move(engine); }

}  // namespace platform::display
