#include "platform/display/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Font.h"

namespace platform::display {
namespace {

// The fallback font that Debian's fonts-droid-fallback installs: one face for
// the letters of most scripts, tried before anything else so that such text
// looks the same on every machine that has it.
constexpr const char* DEBIAN_FALLBACK = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// The next letter of UTF-8 text from at, which moves past it; a byte that
// starts no valid letter reads as itself.
char32_t nextLetter(const std::string& text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || at + extra >= text.size()) return byte(at++);
  char32_t letter = lead & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return byte(at++);
    letter = (letter << 6) | (byte(at + i) & 0x3F);
  }
  at += extra + 1;
  return letter;
}

// A font file (and face) of the system's that has the letter, through
// fontconfig; nothing when no installed font has it.
std::optional<std::pair<std::string, long>> systemFontFor(char32_t letter) {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* letters = FcCharSetCreate();
  FcCharSetAddChar(letters, static_cast<FcChar32>(letter));
  FcPatternAddCharSet(pattern, FC_CHARSET, letters);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::optional<std::pair<std::string, long>> found;
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (match != nullptr && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
      FcCharSetHasChar(has, static_cast<FcChar32>(letter)) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found.emplace(reinterpret_cast<const char*>(file), index);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcCharSetDestroy(letters);
  FcPatternDestroy(pattern);
  return found;
}

// One stretch of a run drawn with one font.
struct Stretch {
  TTF_Font* font = nullptr;
  std::string text;
};

// Draws with SDL_ttf from the font files registered by family name. A family
// that is not registered, or whose file does not open, falls back to the
// first registered family that opens (traced once per family). A letter that
// the font lacks (a player's folder in Chinese, say) is drawn with Debian's
// fallback font or another system font that has it, rather than as a box.
class TtfTextEngine : public TextEngine {
 public:
  TtfTextEngine() = default;
  TtfTextEngine(const TtfTextEngine&) = delete;
  TtfTextEngine& operator=(const TtfTextEngine&) = delete;
  // An engine replaced by another (tests install theirs) lets its fonts go.
  ~TtfTextEngine() override {
    if (TTF_WasInit() == 0) return;
    for (auto& [key, font] : m_fonts)
      if (font != nullptr) TTF_CloseFont(font);
  }

  TextExtent measure(const std::string& utf8, const TextStyle& style) override {
    TTF_Font* font = open(style, 1.0);
    if (font == nullptr || utf8.empty()) return {};
    TextExtent extent;
    for (const Stretch& stretch : stretches(font, utf8, style, 1.0)) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(stretch.font, stretch.text.c_str(), &w, &h) != 0) return {};
      extent.width += w;
      extent.ascent = std::max(extent.ascent, static_cast<double>(TTF_FontAscent(stretch.font)));
      extent.descent = std::max(extent.descent, static_cast<double>(-TTF_FontDescent(stretch.font)));
    }
    extent.width += style.letterSpacing * codepoints(utf8);
    return extent;
  }

  std::shared_ptr<BitmapData> renderRun(const std::string& utf8, const TextStyle& style,
                                        double scale) override {
    TTF_Font* font = open(style, scale);
    if (font == nullptr || utf8.empty()) return nullptr;
    const SDL_Color color{static_cast<Uint8>((style.color >> 16) & 0xFF),
                          static_cast<Uint8>((style.color >> 8) & 0xFF),
                          static_cast<Uint8>(style.color & 0xFF), 255};
    // Each stretch drawn on its own, then side by side on one baseline.
    std::vector<std::pair<std::shared_ptr<BitmapData>, int>> pictures;
    int width = 0, ascent = 0, descent = 0;
    for (const Stretch& stretch : stretches(font, utf8, style, scale)) {
      auto picture = draw(stretch, color);
      if (!picture) continue;
      width += picture->width();
      ascent = std::max(ascent, TTF_FontAscent(stretch.font));
      descent = std::max(descent, picture->height() - TTF_FontAscent(stretch.font));
      pictures.emplace_back(std::move(picture), TTF_FontAscent(stretch.font));
    }
    if (pictures.size() == 1) return pictures.front().first;
    if (pictures.empty() || width > BitmapData::MAX_SIZE || ascent + descent > BitmapData::MAX_SIZE)
      return nullptr;
    auto result = std::make_shared<BitmapData>(width, ascent + descent, true, 0);
    auto& pixels = result->mutablePixels();
    int x = 0;
    for (const auto& [picture, pictureAscent] : pictures) {
      const int top = ascent - pictureAscent;
      const auto& from = picture->pixels();
      for (int y = 0; y < picture->height(); ++y) {
        const auto row = from.begin() + static_cast<std::ptrdiff_t>(y) * picture->width();
        std::copy(row, row + picture->width(),
                  pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * width + x);
      }
      x += picture->width();
    }
    return result;
  }

 private:
  static std::shared_ptr<BitmapData> draw(const Stretch& stretch, const SDL_Color& color) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(stretch.font, stretch.text.c_str(), color);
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

  // The run cut where the font that draws it changes: the style's font for
  // every letter it has (and for blanks and letters no font has), its
  // figures' font for the figures when the family names one.
  std::vector<Stretch> stretches(TTF_Font* font, const std::string& utf8, const TextStyle& style,
                                 double scale) {
    std::vector<Stretch> out;
    TTF_Font* figures = figuresFor(style, scale);
    for (std::size_t at = 0; at < utf8.size();) {
      const std::size_t from = at;
      const char32_t letter = nextLetter(utf8, at);
      TTF_Font* drawing = font;
      if (figures != nullptr && letter >= U'0' && letter <= U'9') {
        drawing = figures;
      } else if (letter > 0x7F && TTF_GlyphIsProvided32(font, static_cast<Uint32>(letter)) == 0) {
        if (TTF_Font* other = fallbackFor(letter, style, scale)) drawing = other;
      }
      if (out.empty() || out.back().font != drawing) out.push_back({drawing, {}});
      out.back().text.append(utf8, from, at - from);
    }
    return out;
  }

  TTF_Font* figuresFor(const TextStyle& style, double scale) {
    const auto path = Font::figuresPathOf(style.font);
    if (!path) return nullptr;
    const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, 2000);
    TTF_Font* figures = openFile(*path, pixels);
    return figures != nullptr ? styled(figures, style) : nullptr;
  }

  TTF_Font* fallbackFor(char32_t letter, const TextStyle& style, double scale) {
    const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, 2000);
    TTF_Font* debian = openFile(DEBIAN_FALLBACK, pixels);
    if (debian != nullptr && TTF_GlyphIsProvided32(debian, static_cast<Uint32>(letter)) != 0)
      return styled(debian, style);
    auto found = m_systemFonts.find(letter);
    if (found == m_systemFonts.end()) found = m_systemFonts.emplace(letter, systemFontFor(letter)).first;
    if (!found->second) return nullptr;
    TTF_Font* system = openFile(found->second->first, pixels, found->second->second);
    return system != nullptr ? styled(system, style) : nullptr;
  }

  static TTF_Font* styled(TTF_Font* font, const TextStyle& style) {
    int flags = TTF_STYLE_NORMAL;
    if (style.bold) flags |= TTF_STYLE_BOLD;
    if (style.italic) flags |= TTF_STYLE_ITALIC;
    if (style.underline) flags |= TTF_STYLE_UNDERLINE;
    if (TTF_GetFontStyle(font) != flags) TTF_SetFontStyle(font, flags);
    TTF_SetFontKerning(font, style.kerning ? 1 : 0);
    return font;
  }

  static double codepoints(const std::string& utf8) {
    return static_cast<double>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }

  TTF_Font* openFile(const std::string& path, int pixels, long face = 0) {
    const auto key = std::make_pair(path + "#" + std::to_string(face), pixels);
    const auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixels, face);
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
    return styled(font, style);
  }

  // Fonts stay open for the process: text is drawn in a few families and sizes.
  std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
  // The system font found for each letter the game's fonts lack.
  std::map<char32_t, std::optional<std::pair<std::string, long>>> m_systemFonts;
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
