/*
 * Turns named templates into text formats, glow filters and finished text fields, and fills
 * numbered placeholders in texts. The template table feeds two maps, glows by name and font
 * records by name, and a font record points to its glow by name. A layout element passes through
 * createFullTextFieldFromDynamic, which has createTextFieldFromFontName build the styled field and
 * then sets its box. Fonts can be read on demand, but glows need a view factory and so exist only
 * after initData. Until reset, both maps are shared by all callers.
 */
#include "app/base/GlobalText.h"

// PCRE2 needs this before its header is included: it maps the plain pcre2_ names to the 8-bit
// functions, so texts are handled as bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "app/base/GlobalRes.h"
#include "app/base/ScreenConst.h"
#include "platform/Trace.h"

namespace app {

namespace {

constexpr const char* TEMPLATES_ID = "TEMPLATES";
constexpr const char* ERROR_PATTERN = "GlobalText.formatStr: a placeholder pattern does not compile";
constexpr const char* ERROR_SUBSTITUTE = "GlobalText.formatStr: replacing a placeholder failed";

// One compiled placeholder pattern, freed with the process.
struct Pattern {
  pcre2_code* code = nullptr;
  explicit Pattern(const char* source) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // With no options the pattern works on bytes. It is plain ASCII, so it cannot match inside a
    // multi-byte UTF-8 character.
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                         nullptr);
    // The sources are constants of this file, so a failure here is a programming error and not bad
    // input.
    if (code == nullptr) throw std::logic_error(ERROR_PATTERN);
  }
  ~Pattern() { pcre2_code_free(code); }
  // A copy would hold the same code pointer and free it a second time.
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
};

// The three patterns r1, r2, r3, each matching its placeholder literally,
// compiled once for the whole run.
struct Placeholders {
  // The braces are escaped because {1} is repeat-count syntax in a regular expression.
  Pattern r1{"\\{1\\}"};
  Pattern r2{"\\{2\\}"};
  Pattern r3{"\\{3\\}"};
};

const Placeholders& placeholders() {
  // Compiled on the first call. If a pattern throws, the static stays uninitialised and the next
  // call tries again.
  static const Placeholders patterns;
  return patterns;
}

// Every match of pattern in text replaced by replacement, taken literally so
// that a "$" in an argument stays a "$".
std::string replaceAll(const Pattern& pattern, const std::string& text, const std::string& replacement) {
  constexpr std::uint32_t options =
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_LITERAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  // Room for the text, one replacement and some spare, which includes the terminating zero PCRE2
  // writes. Repeated placeholders can need more: "{1}{1}" with a 40-byte argument gets 62 bytes
  // here but needs 81, so the second attempt runs.
  std::string out(text.size() + replacement.size() + 16, '\0');
  // Two attempts are enough, because the second uses the size that the first one reported.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // In and out: the capacity before the call, the length of the result after it. It is set again
    // for each attempt because the call overwrites it.
    PCRE2_SIZE length = out.size();
    const int rc =
        pcre2_substitute(pattern.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, options,
                         nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                         replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (rc >= 0) {
      // On success the length leaves out the terminating zero, so this cuts off the unused rest of
      // the buffer.
      out.resize(length);
      return out;
    }
    // With OVERFLOW_LENGTH, length is the size the result needs.
    if (rc != PCRE2_ERROR_NOMEMORY) break;
    out.assign(length, '\0');
  }
  throw std::runtime_error(ERROR_SUBSTITUTE);
}

// A number of a template; anything else reads as 0.
double numberOf(const nlohmann::json& value) { return value.is_number() ? value.get<double>() : 0.0; }

// Empty when the key is absent or holds something other than a number, so callers can tell "not
// given" from 0. A record that is not an object finds no key and also gives empty.
std::optional<double> optionalNumber(const nlohmann::json& record, const char* key) {
  const auto field = record.find(key);
  if (field == record.end() || !field->is_number()) return std::nullopt;
  return field->get<double>();
}

// Accepts only true and false; a 0 or 1 in the data counts as not given.
std::optional<bool> optionalBool(const nlohmann::json& record, const char* key) {
  const auto field = record.find(key);
  if (field == record.end() || !field->is_boolean()) return std::nullopt;
  return field->get<bool>();
}

// An absent key, a value of another type and an empty text all give the same empty string.
std::string textOf(const nlohmann::json& record, const char* key) {
  const auto field = record.find(key);
  return field != record.end() && field->is_string() ? field->get<std::string>() : std::string();
}

// A colour written as "0x" and hexadecimal digits (or as plain decimal
// digits), read as far as the digits go; text that holds none gives 0.
std::uint32_t parseColor(const nlohmann::json& value) {
  // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF. A number with a fraction part is no integer
  // to the JSON library and falls through to 0.
  if (value.is_number_integer()) return static_cast<std::uint32_t>(value.get<std::int64_t>());
  if (!value.is_string()) return 0;
  const std::string& text = value.get_ref<const std::string&>();
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  int base = 10;
  if (text.size() >= at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    base = 16;
    at += 2;
  }
  std::uint64_t result = 0;
  // Reads digit by digit: "0x1F" gives 1, then 1 * 16 + 15 = 31, and "12px" stops at the p with
  // 12. The mask keeps the low 32 bits at every step, so a text of any length cannot overflow the
  // 64-bit sum.
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) break;
    result = (result * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit)) & 0xFFFFFFFFull;
  }
  return static_cast<std::uint32_t>(result);
}

// Copies only the fields the record really holds; the others stay unset in the arguments handed to
// the view factory. A null colour counts as absent, and a fractional quality is cut to a whole
// number.
veltmark::graphic::GlowFilterArgs glowArgsOf(const nlohmann::json& glow) {
  veltmark::graphic::GlowFilterArgs args;
  if (const auto color = glow.find("color"); color != glow.end() && !color->is_null()) {
    args.color = parseColor(*color);
  }
  args.alpha = optionalNumber(glow, "alpha");
  args.blurX = optionalNumber(glow, "blurX");
  args.blurY = optionalNumber(glow, "blurY");
  args.strength = optionalNumber(glow, "strength");
  if (const auto quality = optionalNumber(glow, "quality")) args.quality = static_cast<int>(*quality);
  args.inner = optionalBool(glow, "inner");
  args.knockout = optionalBool(glow, "knockout");
  // Small low-resolution phones get softer glows; there the three are always
  // given.
  if (ScreenConst::isIPhone() && !ScreenConst::isHiRes()) {
    // An unset value counts as 0 here. A blur of 8 becomes 6 and a strength of 2 becomes 1.
    args.blurX = args.blurX.value_or(0) * 0.75;
    args.blurY = args.blurY.value_or(0) * 0.75;
    args.strength = args.strength.value_or(0) * 0.5;
  }
  return args;
}

}  // namespace

std::function<void(const std::string&)> GlobalText::TRACE = &GlobalText::defaultTrace;
// Absent means not read yet, which findFont tests; an empty map means the table was read and held
// no fonts.
std::optional<std::map<std::string, nlohmann::json>> GlobalText::textFonts;

std::string FormatArg::toString() const {
  if (const auto* text = std::get_if<std::string>(&m_value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&m_value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&m_value)) {
    // Large enough for the longest "%.15g" result: sign, 15 digits, point and a four- or
    // five-character exponent. Fifteen digits also hide binary rounding, so 0.1 + 0.2 prints as
    // 0.3.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", *real);
    return buffer;
  }
  return {};
}

void GlobalText::defaultTrace(const std::string& message) { platform::trace(message); }

void GlobalText::trace(const std::string& message) {
  // Calling an empty std::function would throw, hence the test.
  if (TRACE) {
    TRACE(message);
  } else {
    defaultTrace(message);
  }
}

// Replaces the whole font map. A table without a "font" object still leaves a map, though an empty
// one, so findFont does not ask for the table again on each lookup.
void GlobalText::loadFonts(const nlohmann::json& table) {
  std::map<std::string, nlohmann::json> fonts;
  if (table.is_object()) {
    if (const auto font = table.find("font"); font != table.end() && font->is_object()) {
      for (const auto& [name, record] : font->items()) fonts[name] = record;
    }
  }
  textFonts = std::move(fonts);
}

void GlobalText::initData(veltmark::graphic::ITextViewFactory& viewManager) {
  // Later calls do nothing, whichever factory they pass: the glows stay those made by the first
  // one until reset.
  if (m_inited) return;
  // Filled locally and stored only when complete. If the factory throws, m_inited is still false
  // and the next call starts over.
  std::map<std::string, Glow> filters;
  // The glows are built in the order the table lists them.
  const nlohmann::ordered_json table = GlobalRes::loadOrderedData(TEMPLATES_ID);
  if (table.is_object()) {
    if (const auto glow = table.find("glow"); glow != table.end() && glow->is_object()) {
      for (const auto& [name, record] : glow->items()) {
        filters[name] = viewManager.createGlowFilter(glowArgsOf(nlohmann::json(record)));
      }
    }
  }
  textFilters = std::move(filters);
  // Replaces fonts that findFont may have read earlier, which ends any pointer it returned before.
  loadFonts(nlohmann::json(table));
  m_inited = true;
}

// The pointer leads into textFonts and holds only until the map is replaced or reset, so callers
// use it at once and do not keep it. Null means an unknown name.
const nlohmann::json* GlobalText::findFont(const std::string& name) {
  // A format asked for before initData reads the fonts itself rather than an
  // empty map; the filters wait for initData, which has the view manager.
  if (!textFonts) loadFonts(GlobalRes::loadData(TEMPLATES_ID));
  const auto found = textFonts->find(name);
  return found != textFonts->end() ? &found->second : nullptr;
}

// Returns a copy and, unlike findFont, never reads the table: before the fonts are loaded each
// name gives an empty result.
std::optional<nlohmann::json> GlobalText::getTextFonts(const std::string& name) {
  if (!textFonts) return std::nullopt;
  const auto found = textFonts->find(name);
  if (found == textFonts->end()) return std::nullopt;
  return found->second;
}

// Null before initData as well as for an unknown name. The glow is shared: fields whose templates
// name the same glow hold the same filter object.
GlobalText::Glow GlobalText::getTextFilter(const std::string& name) {
  if (!textFilters) return nullptr;
  const auto found = textFilters->find(name);
  return found != textFilters->end() ? found->second : nullptr;
}

veltmark::graphic::VltTextFormat GlobalText::createTextFormatFromDynamic(const nlohmann::json& fontTemplate) {
  veltmark::graphic::VltTextFormat format;
  // Set before the early return, so a missing template still yields a format with kerning.
  format.kerning = true;
  if (!fontTemplate.is_object()) return format;
  // Every template holds face, size, colour and alignment; a record that
  // lacks one keeps the format's default there rather than an empty value.
  if (const auto face = fontTemplate.find("textFace"); face != fontTemplate.end() && face->is_string()) {
    format.font = face->get<std::string>();
  }
  if (const auto size = optionalNumber(fontTemplate, "textSize")) {
    // On these two device classes the size is scaled and cut to a whole number: 15 at a factor of
    // 1.5 gives 22.5, then 22. Elsewhere it is used as written, fractions included.
    format.size = (ScreenConst::isIPhone6() || ScreenConst::isIPhone6L())
                      ? std::trunc(*size * ScreenConst::sclX6())
                      : *size;
  }
  // Set for every template object: without a textColor, parseColor receives a null value and gives
  // 0.
  format.color = static_cast<int>(parseColor(fontTemplate.value("textColor", nlohmann::json())));
  if (const auto align = fontTemplate.find("textAlign"); align != fontTemplate.end() && align->is_string()) {
    format.align = align->get<std::string>();
  }
  if (const auto leading = optionalNumber(fontTemplate, "leading")) format.leading = *leading;
  if (const auto left = optionalNumber(fontTemplate, "leftMargin")) format.leftMargin = *left;
  if (const auto right = optionalNumber(fontTemplate, "rightMargin")) format.rightMargin = *right;
  return format;
}

// An unknown name is passed on as a JSON null, which takes the early return for values that are
// not objects.
veltmark::graphic::VltTextFormat GlobalText::createTextFormat(const std::string& name) {
  const nlohmann::json* font = findFont(name);
  return createTextFormatFromDynamic(font != nullptr ? *font : nlohmann::json());
}

// Two lookups: the font record by name, then the glow its "filter" field names. The first can load
// the fonts by itself, the second cannot load glows, so the result is null before initData.
GlobalText::Glow GlobalText::getFilterFromFont(const std::string& name) {
  const nlohmann::json* font = findFont(name);
  if (font == nullptr || !font->is_object()) return nullptr;
  const std::string filter = textOf(*font, "filter");
  if (filter.empty()) return nullptr;
  return getTextFilter(filter);
}

std::shared_ptr<veltmark::graphic::ITextField> GlobalText::createTextFieldFromFontName(
    const std::string& fontName, const std::optional<std::string>& text,
    veltmark::graphic::ITextViewFactory& viewManager) {
  // Must come first: getFilterFromFont below finds no glow until the filters are built.
  initData(viewManager);
  std::shared_ptr<veltmark::graphic::ITextField> field = viewManager.createStyledTextField();
  if (!field) return nullptr;
  field->setTextFormat(createTextFormat(fontName));
  if (text) field->set_text(*text);
  // A template that names a glow the table lacks gets no filter at all, not
  // a list holding an empty entry.
  if (Glow glow = getFilterFromFont(fontName)) field->set_filters({std::move(glow)});
  return field;
}

std::shared_ptr<veltmark::graphic::ITextField> GlobalText::createFullTextFieldFromDynamic(
    const nlohmann::json& element, const std::optional<std::string>& text,
    veltmark::graphic::ITextViewFactory& viewManager) {
  initData(viewManager);
  // The JSON library's value() throws on anything but an object, so another kind of element is
  // treated as an empty one and its box becomes all zeros.
  const nlohmann::json record = element.is_object() ? element : nlohmann::json::object();
  std::shared_ptr<veltmark::graphic::ITextField> field =
      createTextFieldFromFontName(textOf(record, "textFont"), text, viewManager);
  if (!field) return nullptr;
  field->set_x(numberOf(record.value("textX", nlohmann::json())));
  field->set_y(numberOf(record.value("textY", nlohmann::json())));
  field->set_width(numberOf(record.value("textWidth", nlohmann::json())));
  field->set_height(numberOf(record.value("textHeight", nlohmann::json())));
  // The mere presence of the key turns word wrap on; only a true value also makes the field
  // multiline. Without the key neither setting is touched.
  if (const auto multiline = record.find("multiline"); multiline != record.end()) {
    field->set_multiline(multiline->is_boolean() && multiline->get<bool>());
    field->set_wordWrap(true);
  }
  return field;
}

std::optional<std::string> GlobalText::formatStr(const std::string& text, const FormatArg& a1,
                                                 const FormatArg& a2, const FormatArg& a3) {
  const Placeholders& patterns = placeholders();
  // A null first argument gives no text at all, even when the others are set, while a null second
  // or third one just leaves its placeholder standing.
  if (a1.isNull()) return std::nullopt;
  std::string result = replaceAll(patterns.r1, text, a1.toString());
  // Works on the result of the step before, so placeholders inside an earlier argument are filled
  // too: "{1}" with a1 "{2}" and a2 "x" gives "x".
  if (!a2.isNull()) result = replaceAll(patterns.r2, result, a2.toString());
  if (!a3.isNull()) result = replaceAll(patterns.r3, result, a3.toString());
  return result;
}

// Clearing the flag along with the maps lets the next initData build them again. Fields made
// earlier keep their glows through their shared pointers.
void GlobalText::reset() {
  m_inited = false;
  textFilters.reset();
  textFonts.reset();
}

}  // namespace app
