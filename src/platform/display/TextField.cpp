/*
 * Turns plain text or a small set of HTML tags into paragraphs of styled runs, breaks them into
 * lines of measured pieces, and paints those into one bitmap with glows beneath. The text setters
 * fill m_paragraphs, layout() turns these into m_lines with the current TextEngine in field units,
 * and rasterize() draws the pieces again at the scale asked for. Layout is lazy: the getters of
 * text size and line bands, and rasterize(), call it first, and it returns at once while m_laidOut
 * holds. The setters here end in changed(), which drops both the lines and the cached picture.
 * Default formatting is merged in during layout, so changing it needs no new parse.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/RepeatedValue.h"
#include "platform/display/BitmapData.h"

namespace platform::display {
namespace {

// Glows are drawn at most this far out, in pixels, whatever their blur.
constexpr int MAX_GLOW_PAD = 64;

// Appends one code point as one to four bytes; zero and values above 0x10FFFF append nothing. For
// 0xE9 the two-byte branch writes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, unsigned long code) {
  if (code == 0 || code > 0x10FFFF) return;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Text with its entities replaced; an unknown entity stays as written.
std::string decodeEntities(const std::string& text) {
  std::string out;
  // A recognised entity moves i to its semicolon; in the failing cases only the ampersand is
  // written and the scan goes on behind it, which copies the rest unchanged. Output is not scanned
  // again, so an escaped ampersand followed by "lt;" stays those letters.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    // The semicolon must lie within ten bytes, which leaves at most nine for the name, so a bare
    // ampersand does not pair with a semicolon far off in the sentence.
    if (end == std::string::npos || end - i > 10) {
      out += '&';
      continue;
    }
    const std::string name = text.substr(i + 1, end - i - 1);
    if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "quot") {
      out += '"';
    } else if (name == "apos") {
      out += '\'';
    } else if (name == "nbsp") {
      // The two UTF-8 bytes of the no-break space. words() splits only at spaces and tabs, so this
      // one keeps its neighbours on one line.
      out += "\xC2\xA0";
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits = name.substr(hex ? 2 : 1);
      char* stop = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // The whole number must be consumed: "#x41" gives 65, the letter A, while "#12a" stops at
      // the a and is left as written.
      if (digits.empty() || stop == nullptr || *stop != '\0') {
        out += '&';
        continue;
      }
      appendUtf8(out, code);
    } else {
      out += '&';
      continue;
    }
    i = end;
  }
  return out;
}

// Works byte by byte and keeps the length, so an offset found in the result is also valid in the
// original. The cast is needed because tolower is undefined for negative char values.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The attribute's value in a tag's text ("font size='12' color=\"#ff0000\"").
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
  // Names are matched in the lower-case copy, but values are cut from the tag itself so that a
  // font name keeps its capitals.
  const std::string low = lower(tag);
  std::size_t pos = 0;
  while ((pos = low.find(name, pos)) != std::string::npos) {
    const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(low[pos - 1]));
    std::size_t i = pos + name.size();
    while (i < low.size() && std::isspace(static_cast<unsigned char>(low[i]))) ++i;
    // A hit counts only with white space before it and an equals sign after it; "size" inside a
    // longer attribute name or inside a value without these is passed over.
    if (!startsWord || i >= low.size() || low[i] != '=') {
      pos += name.size();
      continue;
    }
    ++i;
    while (i < low.size() && std::isspace(static_cast<unsigned char>(low[i]))) ++i;
    if (i >= low.size()) return std::nullopt;
    if (low[i] == '\'' || low[i] == '"') {
      const std::size_t end = tag.find(tag[i], i + 1);
      // With no closing quote the value runs to the end of the tag.
      if (end == std::string::npos) return tag.substr(i + 1);
      return decodeEntities(tag.substr(i + 1, end - i - 1));
    }
    std::size_t end = i;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end]))) ++end;
    return tag.substr(i, end - i);
  }
  return std::nullopt;
}

// Gives every attribute the format leaves unset a fixed value, since the engine takes no optional
// ones. The colour is cut to its low 24 bits.
TextStyle styleOf(const TextFormat& f) {
  TextStyle style;
  style.font = f.font.value_or("Times New Roman");
  style.size = f.size.value_or(12);
  style.color = f.color.value_or(0) & 0xFFFFFF;
  style.bold = f.bold.value_or(false);
  style.italic = f.italic.value_or(false);
  style.underline = f.underline.value_or(false);
  style.kerning = f.kerning.value_or(false);
  style.letterSpacing = f.letterSpacing.value_or(0);
  return style;
}

// Splits a run into words and the blanks between them, so that lines break
// between words.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  bool blank = false;
  for (char c : text) {
    const bool isBlank = c == ' ' || c == '\t';
    // Splits wherever blank and non-blank meet, so "a  b" gives "a", two spaces, "b". Joining the
    // parts gives the text back, and no UTF-8 letter is cut because its bytes never equal a space
    // or tab.
    if (!current.empty() && isBlank != blank) {
      out.push_back(current);
      current.clear();
    }
    blank = isBlank;
    current += c;
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// The byte offsets at which the UTF-8 letters of text begin, and its size.
std::vector<std::size_t> letterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  // With the size as last entry, starts[n] is the byte length of the first n letters: a one-byte
  // letter followed by a two-byte one gives 0, 1, 3.
  starts.push_back(text.size());
  return starts;
}

// A word wider than a whole line (a long folder, a name without a blank)
// would run off the field, or make a picture too large to draw at all: it
// is cut into pieces that fit, after a path or name separator where one lies
// in the second half of the piece, else after the last letter that fits.
std::vector<std::string> wrappedWords(std::vector<std::string> in, double room, const TextStyle& style,
                                      TextEngine& engine) {
  // Written as a negation so that NaN also means no cutting; layout() passes 0 when word wrap is
  // off.
  if (!(room > 0)) return in;
  std::vector<std::string> out;
  for (std::string& word : in) {
    std::string rest = std::move(word);
    // Stretches of blanks are never cut, however wide. What is left after a cut is measured anew,
    // so a very long word yields as many pieces as it needs.
    while (rest.find_first_not_of(" \t") != std::string::npos && engine.measure(rest, style).width > room) {
      const std::vector<std::size_t> starts = letterStarts(rest);
      // The most letters that fit, at least one.
      std::size_t low = 1, high = starts.size() - 1;
      while (low < high) {
        // Rounding up makes low = mid always advance: with low 1 and high 2, mid is 2. A single
        // letter is taken without being measured, so even one wider than the room is put out and
        // the outer loop ends.
        const std::size_t mid = (low + high + 1) / 2;
        if (engine.measure(rest.substr(0, starts[mid]), style).width <= room) {
          low = mid;
        } else {
          high = mid - 1;
        }
      }
      std::size_t cut = starts[low];
      const std::size_t separator = rest.find_last_of("/\\-_.", cut - 1);
      // The separator stays at the end of its piece. With cut at byte 10, a slash at byte 7 moves
      // the cut to 8, but one at byte 3 gives 4, not above 5, and the cut stays at 10.
      if (separator != std::string::npos && separator + 1 > cut / 2 && separator + 1 < cut)
        cut = separator + 1;
      out.push_back(rest.substr(0, cut));
      rest.erase(0, cut);
    }
    if (!rest.empty()) out.push_back(std::move(rest));
  }
  return out;
}

// One pass of a box blur of `values` (w x h) along one axis.
void boxBlur(std::vector<double>& values, int w, int h, int radius, bool horizontal) {
  if (radius <= 0) return;
  // Zeros from a range of this file's own (platform/RepeatedValue.h), not
  // vector(n), which may fill at a debug build's pace; so too the glow's.
  std::vector<double> out = repeatedVector(values.size(), 0.0);
  const int length = horizontal ? w : h;
  const int lines = horizontal ? h : w;
  // Samples beyond the ends count as zero while the divisor stays the full window, so values fade
  // at the borders. With radius 1, the values 0, 1, 0 become a third each.
  const double scale = 1.0 / (2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    const auto at = [&](int i) -> double& {
      return horizontal ? values[static_cast<std::size_t>(line) * w + i]
                        : values[static_cast<std::size_t>(i) * w + line];
    };
    // A running sum keeps the cost independent of the radius. It starts as the window around index
    // 0; each step then drops the sample at i - radius and adds the one at i + radius + 1.
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? at(i) : 0;
    for (int i = 0; i < length; ++i) {
      const std::size_t index =
          horizontal ? static_cast<std::size_t>(line) * w + i : static_cast<std::size_t>(i) * w + line;
      // Results go to a separate buffer because the sum still has to subtract unblurred samples
      // further along the line.
      out[index] = sum * scale;
      const int leaving = i - radius;
      const int entering = i + radius + 1;
      if (leaving >= 0 && leaving < length) sum -= at(leaving);
      if (entering >= 0 && entering < length) sum += at(entering);
    }
  }
  values.swap(out);
}

// Puts the glow under the picture's shapes: the blurred alpha, strengthened,
// in the glow's colour.
void applyGlow(BitmapData& picture, const GlowFilter& glow, double scale) {
  const int w = picture.width();
  const int h = picture.height();
  std::vector<double> alpha = repeatedVector(static_cast<std::size_t>(w) * h, 0.0);
  const auto& pixels = picture.pixels();
  // Only the coverage of the picture is blurred; its colours play no part in the glow's shape.
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = ((pixels[i] >> 24) & 0xFF) / 255.0;
  // The blur is a full width in field units, so half of it, scaled, is the radius: a blur of 6 at
  // scale 2 gives 6 pixels. The upper limit matches the cap on the padding in rasterize().
  const int rx = std::clamp(static_cast<int>(std::lround(glow.blurX * scale / 2)), 0, MAX_GLOW_PAD);
  const int ry = std::clamp(static_cast<int>(std::lround(glow.blurY * scale / 2)), 0, MAX_GLOW_PAD);
  // Each pass blurs both axes, and repeating the box brings it closer to a smooth bell curve. A
  // quality of 0 counts as 1, and 5 as 3.
  const int passes = std::clamp(glow.quality, 1, 3);
  for (int pass = 0; pass < passes; ++pass) {
    boxBlur(alpha, w, h, rx, true);
    boxBlur(alpha, w, h, ry, false);
  }
  const double gr = ((glow.color >> 16) & 0xFF) / 255.0;
  const double gg = ((glow.color >> 8) & 0xFF) / 255.0;
  const double gb = (glow.color & 0xFF) / 255.0;
  auto& out = picture.mutablePixels();
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Strength applies before the clamp and alpha after it, so strength can make a faint edge
    // solid but not exceed the glow's own alpha: 0.4 at strength 3 becomes 1, then times alpha.
    const double ga = std::clamp(alpha[i] * glow.strength, 0.0, 1.0) * std::clamp(glow.alpha, 0.0, 1.0);
    const std::uint32_t p = out[i];
    const double sa = ((p >> 24) & 0xFF) / 255.0;
    // The picture lies over the glow, which shows only through what the picture leaves open: 0.5
    // over 0.5 gives 0.75.
    const double oa = sa + ga * (1 - sa);
    // Guards the division by oa in mix.
    if (oa <= 0) {
      out[i] = 0;
      continue;
    }
    // Pixels hold colours not multiplied by alpha, so the weighted sum is divided by the resulting
    // alpha. At half alpha each, white over a black glow gives 0.5 / 0.75, stored as 170.
    const auto mix = [&](double s, double g) {
      return static_cast<std::uint32_t>(
          std::lround(std::clamp((s * sa + g * ga * (1 - sa)) / oa, 0.0, 1.0) * 255));
    };
    const std::uint32_t r = mix(((p >> 16) & 0xFF) / 255.0, gr);
    const std::uint32_t g = mix(((p >> 8) & 0xFF) / 255.0, gg);
    const std::uint32_t b = mix((p & 0xFF) / 255.0, gb);
    const auto a = static_cast<std::uint32_t>(std::lround(oa * 255));
    out[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// Draws `run` over `target` with its top-left pixel at (x, y).
void blit(BitmapData& target, const BitmapData& run, int x, int y) {
  auto& out = target.mutablePixels();
  for (int ry = 0; ry < run.height(); ++ry) {
    const int ty = y + ry;
    // Clipping is done per pixel, so a run may hang over any edge of the target.
    if (ty < 0 || ty >= target.height()) continue;
    for (int rx = 0; rx < run.width(); ++rx) {
      const int tx = x + rx;
      if (tx < 0 || tx >= target.width()) continue;
      const std::uint32_t s = run.getPixel32(rx, ry);
      const double sa = ((s >> 24) & 0xFF) / 255.0;
      // Skipping clear pixels leaves the target as it was and ensures that oa is above zero below.
      if (sa <= 0) continue;
      std::uint32_t& d = out[static_cast<std::size_t>(ty) * target.width() + tx];
      const double da = ((d >> 24) & 0xFF) / 255.0;
      const double oa = sa + da * (1 - sa);
      const auto mix = [&](int shift) {
        const double sc = ((s >> shift) & 0xFF) / 255.0;
        const double dc = ((d >> shift) & 0xFF) / 255.0;
        return static_cast<std::uint32_t>(
                   std::lround(std::clamp((sc * sa + dc * da * (1 - sa)) / oa, 0.0, 1.0) * 255))
               << shift;
      };
      // The three mix calls read the old d through the reference, so it may be stored only once
      // all of them are done.
      d = (static_cast<std::uint32_t>(std::lround(oa * 255)) << 24) | mix(16) | mix(8) | mix(0);
    }
  }
}

}  // namespace

// One scan in which stack holds one more entry than openTags: stack[0] is base, and stack[k + 1]
// is the format inside openTags[k]. Both must be pushed and cut together. Text gathers in pending
// until the format changes or a line ends; tags of unknown name are dropped while the text between
// them stays.
std::vector<TextField::Paragraph> TextField::parseHtml(const std::string& html, const TextFormat& base) {
  std::vector<Paragraph> paragraphs(1);
  std::vector<TextFormat> stack{base};
  std::vector<std::string> openTags;
  std::string pending;
  // Must run before the stack changes, as the gathered text takes the format now on top. Entities
  // are decoded only here, after tags are recognised, so an escaped angle bracket cannot start
  // one.
  const auto flush = [&] {
    if (pending.empty()) return;
    paragraphs.back().runs.push_back({decodeEntities(pending), stack.back()});
    pending.clear();
  };
  // The new line keeps the alignment, so a break inside an aligned paragraph does not lose it.
  const auto breakLine = [&] {
    flush();
    Paragraph next;
    next.align = paragraphs.back().align;
    paragraphs.push_back(next);
  };
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ++i;
      breakLine();
      continue;
    }
    if (c != '<') {
      pending += c;
      continue;
    }
    const std::size_t end = html.find('>', i);
    if (end == std::string::npos) {
      // An unclosed tag is text.
      pending += html.substr(i);
      break;
    }
    std::string tag = html.substr(i + 1, end - i - 1);
    i = end;
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.erase(0, 1);
    // Strips the slash of a self-closing tag along with blanks, so that "br /" is read as "br".
    while (!tag.empty() && (tag.back() == '/' || std::isspace(static_cast<unsigned char>(tag.back()))))
      tag.pop_back();
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && !std::isspace(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
    const std::string name = lower(tag.substr(0, nameEnd));
    // Tested before the closing flag is looked at, so a closing br breaks the line too.
    if (name == "br") {
      breakLine();
      continue;
    }
    if (name != "font" && name != "b" && name != "i" && name != "u" && name != "p") continue;
    if (closing) {
      // Closes the innermost open tag of that name and everything inside it.
      const auto open = std::find(openTags.rbegin(), openTags.rend(), name);
      // A closing tag that nothing opened changes nothing.
      if (open == openTags.rend()) continue;
      flush();
      // The distance to rend counts the tags up to and including the match. With p, b, i open,
      // closing b gives 2 - 1 = 1: p remains, and stack keeps base and the format of p.
      const auto keep = static_cast<std::size_t>(openTags.rend() - open) - 1;
      openTags.resize(keep);
      stack.resize(keep + 1);
      // Text after the paragraph starts on a line of its own, without the alignment that breakLine
      // just carried over.
      if (name == "p") {
        breakLine();
        paragraphs.back().align.reset();
      }
      continue;
    }
    flush();
    // Starts from the enclosing format, so nested tags add up and override only what they name.
    TextFormat format = stack.back();
    if (name == "b") format.bold = true;
    if (name == "i") format.italic = true;
    if (name == "u") format.underline = true;
    if (name == "font") {
      if (const auto face = attribute(tag, "face")) format.font = *face;
      if (const auto size = attribute(tag, "size")) {
        char* stop = nullptr;
        const double value = std::strtod(size->c_str(), &stop);
        // Text that does not start with a number leaves the size as inherited.
        if (stop != size->c_str() && std::isfinite(value)) {
          const bool relative = (*size)[0] == '+' || (*size)[0] == '-';
          // A sign makes the size relative: "+2" inside size 12 gives 14, and "-20" stops at 1.
          // With no size inherited it counts from 12.
          format.size = std::max(1.0, relative ? format.size.value_or(12) + value : value);
        }
      }
      if (const auto color = attribute(tag, "color")) {
        std::string digits = *color;
        if (!digits.empty() && digits[0] == '#') digits.erase(0, 1);
        char* stop = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &stop, 16);
        // The value must be hexadecimal to its end, with or without the leading hash; otherwise
        // the inherited colour stays.
        if (!digits.empty() && stop != nullptr && *stop == '\0')
          format.color = static_cast<std::uint32_t>(value) & 0xFFFFFF;
      }
    }
    if (name == "p") {
      // The flush above has already moved waiting text into runs, so this sees whether the line
      // holds anything. A paragraph that opens on an empty line uses it instead of leaving a blank
      // one above.
      if (!paragraphs.back().runs.empty()) breakLine();
      if (const auto align = attribute(tag, "align")) paragraphs.back().align = lower(*align);
    }
    openTags.push_back(name);
    stack.push_back(format);
  }
  flush();
  // A closing </p> at the very end leaves no empty line behind.
  if (paragraphs.size() > 1 && paragraphs.back().runs.empty()) paragraphs.pop_back();
  return paragraphs;
}

// Both go together because the picture is drawn from the lines. A picture already handed out lives
// on with its holder.
void TextField::changed() {
  m_laidOut = false;
  m_cache.reset();
}

double TextField::get_width() const {
  // With word wrap the set width stands even when auto-sized, since it is the width the lines
  // break at; only the height then follows the text.
  if (m_autoSize != TextFieldAutoSize::NONE && !m_wordWrap) return get_textWidth() + 2 * GUTTER;
  return m_width;
}

void TextField::set_width(double value) {
  // The negated test turns NaN into 0 as well as negative values.
  if (!(value >= 0)) value = 0;
  m_width = value;
  changed();
}

double TextField::get_height() const {
  if (m_autoSize != TextFieldAutoSize::NONE) return get_textHeight() + 2 * GUTTER;
  return m_height;
}

void TextField::set_height(double value) {
  if (!(value >= 0)) value = 0;
  m_height = value;
  changed();
}

void TextField::set_autoSize(TextFieldAutoSize value) {
  // The box an auto-sized field had is the one it keeps when switched off.
  if (value == TextFieldAutoSize::NONE && m_autoSize != TextFieldAutoSize::NONE) {
    // Has to be read before m_autoSize changes, because both getters choose between text size and
    // stored size by it.
    m_width = get_width();
    m_height = get_height();
  }
  m_autoSize = value;
  changed();
}

void TextField::set_wordWrap(bool value) {
  m_wordWrap = value;
  changed();
}

void TextField::set_filters(std::vector<GlowFilter> filters) {
  m_filters = std::move(filters);
  changed();
}

void TextField::set_defaultTextFormat(const TextFormat& format) {
  m_format = format;
  changed();
}

std::string TextField::get_text() const {
  std::string text;
  for (std::size_t p = 0; p < m_paragraphs.size(); ++p) {
    // Each paragraph break reads back as one carriage return, whichever line ending or tag made
    // it.
    if (p > 0) text += '\r';
    for (const Run& run : m_paragraphs[p].runs) text += run.text;
  }
  return text;
}

void TextField::set_text(const std::string& text) {
  m_html.clear();
  // One paragraph is there even for empty text, which the calls to back() below rely on.
  m_paragraphs.assign(1, Paragraph{});
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Plain text is stored undecoded with an empty format, so the default format alone styles it
      // at layout.
      if (!line.empty()) m_paragraphs.back().runs.push_back({line, {}});
      line.clear();
      m_paragraphs.emplace_back();
      continue;
    }
    line += c;
  }
  if (!line.empty()) m_paragraphs.back().runs.push_back({line, {}});
  changed();
}

void TextField::set_htmlText(const std::string& html) {
  m_html = html;
  // The runs keep only what their tags set; the default format fills the rest.
  m_paragraphs = parseHtml(html, {});
  changed();
}

double TextField::get_textWidth() const {
  layout();
  return m_textWidth;
}

double TextField::get_textHeight() const {
  layout();
  return m_textHeight;
}

std::vector<TextField::LineBand> TextField::get_lineBands() const {
  layout();
  std::vector<LineBand> bands;
  // A field without text has no bands, though its lines exist.
  if (m_textHeight <= 0) return bands;
  bands.reserve(m_lines.size());
  for (const Line& line : m_lines) {
    if (line.pieces.empty()) continue;
    // Measured from the field's top edge in field units. Leading is not part of a band, so it
    // shows as a gap between two of them.
    bands.push_back({GUTTER + line.top, GUTTER + line.top + line.ascent + line.descent});
  }
  return bands;
}

void TextField::layout() const {
  if (m_laidOut) return;
  m_laidOut = true;
  m_lines.clear();
  TextEngine& engine = TextEngine::current();
  const TextFormat base = TextFormat{}.merged(m_format);
  const double leftMargin = base.leftMargin.value_or(0) + base.blockIndent.value_or(0);
  const double rightMargin = base.rightMargin.value_or(0);
  const double leading = base.leading.value_or(0);
  for (const Paragraph& paragraph : m_paragraphs) {
    const std::string align = paragraph.align.value_or(base.align.value_or("left"));
    std::vector<Line> lines(1);
    // The indent applies to the first line of a paragraph; wrapped lines start at leftMargin
    // alone. As every line break in the source makes a new Paragraph, the line after it is
    // indented again.
    lines.back().x = leftMargin + base.indent.value_or(0);
    const auto limit = [&](const Line& line) { return m_width - 2 * GUTTER - rightMargin - line.x; };
    // The room of a line that starts at the left margin.
    const double lineRoom = m_width - 2 * GUTTER - rightMargin - leftMargin;
    for (const Run& run : paragraph.runs) {
      const TextStyle style = styleOf(base.merged(run.format));
      for (const std::string& word :
           wrappedWords(words(run.text), m_wordWrap ? lineRoom : 0, style, engine)) {
        // Each piece is measured alone and keeps its style, so one line can mix fonts and sizes.
        Piece piece{word, style, engine.measure(word, style), 0};
        Line* line = &lines.back();
        const bool blank = word.find_first_not_of(" \t") == std::string::npos;
        // A piece goes on an empty line whatever its width, so one that is too wide cannot open
        // new lines without end.
        if (m_wordWrap && !line->pieces.empty() && line->width + piece.extent.width > limit(*line)) {
          if (blank) continue;  // a line does not start with the blank it broke at
          Line next;
          next.x = leftMargin;
          lines.push_back(next);
          // push_back may move the vector's storage, so the pointer has to be taken again.
          line = &lines.back();
        }
        piece.x = line->width;
        line->width += piece.extent.width;
        line->ascent = std::max(line->ascent, piece.extent.ascent);
        line->descent = std::max(line->descent, piece.extent.descent);
        line->pieces.push_back(std::move(piece));
      }
    }
    // An empty line still takes the height of the paragraph's font.
    for (Line& line : lines) {
      if (line.pieces.empty()) {
        // Measured in the default format, as there is no run to take a style from.
        const TextExtent empty = engine.measure(" ", styleOf(base));
        line.ascent = empty.ascent;
        line.descent = empty.descent;
      }
      // Trailing blanks do not count toward the line's width.
      double width = 0;
      for (const Piece& piece : line.pieces) {
        // Ends up as the right edge of the last piece that is not blank. Trailing blanks stay in
        // pieces but do not push centred or right-aligned text aside.
        if (piece.text.find_first_not_of(" \t") != std::string::npos) width = piece.x + piece.extent.width;
      }
      line.width = width;
      const double room = m_width - 2 * GUTTER - leftMargin - rightMargin;
      // In a room of 100, a line of 60 moves by 20 when centred and by 40 when set right. A line
      // wider than the room stays at the left rather than moving out of the field.
      if (align == "center") line.shift = std::max(0.0, (room - line.width) / 2);
      if (align == "right") line.shift = std::max(0.0, room - line.width);
      line.leading = leading;
      m_lines.push_back(std::move(line));
    }
  }
  m_textWidth = 0;
  m_textHeight = 0;
  bool anyText = false;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    Line& line = m_lines[i];
    line.top = m_textHeight;
    m_textHeight += line.ascent + line.descent;
    // Leading comes between lines, not after the last: three lines of 14 with leading 2 make 46.
    if (i + 1 < m_lines.size()) m_textHeight += line.leading;
    m_textWidth = std::max(m_textWidth, line.x + line.width);
    if (!line.pieces.empty()) anyText = true;
  }
  // No text measures 0 x 0.
  if (!anyText) {
    m_textWidth = 0;
    m_textHeight = 0;
  }
}

// On success origin receives the place of the picture's top-left pixel in field units, negative
// when glows need padding. When null is returned it is left untouched.
std::shared_ptr<BitmapData> TextField::rasterize(double scale, Point& origin) const {
  layout();
  if (!(scale > 0) || !std::isfinite(scale) || m_textWidth <= 0 || m_textHeight <= 0) return nullptr;
  // One picture is kept, for exactly one scale; asking for another scale draws anew and replaces
  // it.
  if (m_cache && m_cacheScale == scale) {
    origin = m_cacheOrigin;
    return m_cache;
  }
  int pad = 0;
  for (const GlowFilter& glow : m_filters) {
    // Leaves room for the widest glow over all its passes: a blur of 4 at scale 2 and quality 3
    // asks for 24 pixels on each side, before the cap.
    pad = std::max(pad, static_cast<int>(std::ceil(std::max(glow.blurX, glow.blurY) * scale)) *
                            std::clamp(glow.quality, 1, 3));
  }
  pad = std::min(pad, MAX_GLOW_PAD);
  // Text that reaches beyond the field's set size enlarges the picture, so it is not cut off here.
  const double boxWidth = std::max(get_width(), m_textWidth + 2 * GUTTER);
  const double boxHeight = std::max(get_height(), m_textHeight + 2 * GUTTER);
  const int w = static_cast<int>(std::ceil(boxWidth * scale)) + 2 * pad;
  const int h = static_cast<int>(std::ceil(boxHeight * scale)) + 2 * pad;
  if (w > BitmapData::MAX_SIZE || h > BitmapData::MAX_SIZE) return nullptr;
  auto picture = std::make_shared<BitmapData>(w, h, true, 0);
  TextEngine& engine = TextEngine::current();
  for (const Line& line : m_lines) {
    // A small font's hinted letters run wider than the laid-out ones scaled
    // down: a word starts no sooner than the previous one's end and the
    // blank between them, so that no space is swallowed.
    double end = -1e9;
    double blank = 0;
    for (const Piece& piece : line.pieces) {
      if (piece.text.find_first_not_of(" \t") == std::string::npos) {
        // Blanks are not drawn; their laid-out width is only added to the gap the next word must
        // keep.
        blank += piece.extent.width * scale;
        continue;
      }
      const auto run = engine.renderRun(piece.text, piece.style, scale);
      if (!run) continue;
      // If layout puts a word at 40 but the previous one ends at 41 with a blank of 3, it starts
      // at 44. The very low initial end lets the first word go by layout alone.
      const double x = std::max((GUTTER + line.x + line.shift + piece.x) * scale, end + blank);
      // Puts pieces of different sizes on one baseline: in a line with ascent 20, a piece with
      // ascent 12 starts 8 units lower.
      const double y = (GUTTER + line.top + line.ascent - piece.extent.ascent) * scale;
      const int left = static_cast<int>(std::lround(x));
      blit(*picture, *run, left + pad, static_cast<int>(std::lround(y)) + pad);
      // Taken from the pixels really drawn, not from the measured width, which is what the next
      // word must clear.
      end = left + run->width();
      blank = 0;
    }
  }
  // Runs once all the text is in place, so the letters share one glow. Each further glow also
  // spreads from the ones before it, so their order matters.
  for (const GlowFilter& glow : m_filters) applyGlow(*picture, glow, scale);
  m_cache = picture;
  m_cacheScale = scale;
  // Padding is in pixels, so dividing by scale gives field units: 24 pixels at scale 2 put the
  // origin at -12.
  m_cacheOrigin = {-pad / scale, -pad / scale};
  origin = m_cacheOrigin;
  return picture;
}

}  // namespace platform::display
