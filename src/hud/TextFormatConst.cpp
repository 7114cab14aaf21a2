/*
 * Builds the text fields the HUD uses for resource messages, panel labels, icon captions, ranks
 * and status lines. A factory fills a Look with its font, size, colour and options, and build
 * turns that into a finished view, so a change in build reaches them all. Sizes are picked per
 * device before the Look is made. Glow filters are created on first use, kept in static optionals
 * and reused by later fields, which is why the factories that use a glow pass their view manager
 * to a filter getter before calling build.
 */
#include "hud/TextFormatConst.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/base/ScreenConst.h"
#include "data/HudScale.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObject.h"

namespace hud {

using platform::display::GlowFilter;
using veltmark::graphic::IVltTextField;

const std::string TextFormatConst::FONT_NAME = "PT Sans";
const std::string TextFormatConst::FONT_NAME_2 = data::HUD_DISPLAY_FONT;
// Empty until a factory first needs the filter; ensure fills it then.
std::optional<GlowFilter> TextFormatConst::glowFilter;
std::optional<GlowFilter> TextFormatConst::glowFiltercBigIcon;
std::optional<GlowFilter> TextFormatConst::_statusGlowFilter;

namespace {

constexpr const char* NO_TEXT_FIELD = "TextFormatConst: the view manager made no text field";
constexpr std::int32_t WHITE = 0xFFFFFF;
constexpr std::int32_t RANK_COLOR = 0x663300;
constexpr std::int32_t MANA_COLOR = 0x00CCFF;
constexpr std::int32_t GOLD_COLOR = 0xFFFF00;
constexpr std::int32_t SKULL_COLOR = 0xFFFFFF;

// One factory's settings; an empty optional leaves the field's own default.
struct Look {
  // Font, weight, size and colour have no defaults, so a factory can't forget them; the remaining
  // settings are assigned afterwards as needed.
  Look(std::string font_, bool bold_, double size_, std::int32_t color_,
       const char* align_ = veltmark::graphic::VltTextFormat::ALIGN_LEFT)
      : font(std::move(font_)), bold(bold_), size(size_), color(color_), align(align_) {}

  std::string font;
  bool bold;
  double size;
  std::int32_t color;
  const char* align;
  // Not owned: it points at a filter held in one of the static optionals, which must stay filled
  // until build has read it. Null means the field gets no filter.
  const GlowFilter* glow = nullptr;
  double width = 100;
  std::optional<bool> wordWrap;
  std::optional<int> autoSize;
};

// The full-layout size, or the compact size through the font factor.
double deviceSize(double full, double compact) {
  // With deviceSize(21, 10.5), an iPad gets exactly 21 and any other device gets
  // applyFontFactor(10.5).
  return app::ScreenConst::isIPad() ? full : app::ScreenConst::applyFontFactor(compact);
}

// Colour and strength count only on the call that fills the optional; later calls return the
// stored filter whatever they pass. A glow with other settings therefore needs an optional of its
// own.
const GlowFilter& ensure(std::optional<GlowFilter>& glow, TextFormatConst::ViewManager& viewManager,
                         std::uint32_t color, double strength) {
  if (!glow) glow = viewManager.createGlowFilter(color, 1.0, 6.0, 6.0, strength);
  return *glow;
}

TextFormatConst::ViewPtr build(TextFormatConst::ViewManager& viewManager, const Look& look) {
  auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
  format->kerning = true;
  format->font = look.font;
  format->bold = look.bold;
  format->color = look.color;
  format->align = look.align;
  format->size = look.size;
  TextFormatConst::ViewPtr view = viewManager.createTextField();
  auto* field = dynamic_cast<IVltTextField*>(view.get());
  // The cast also yields null when the manager returns a null view, so both that and a view of
  // another type end here, before the field is touched.
  if (field == nullptr) throw std::logic_error(NO_TEXT_FIELD);
  field->set_textFormat(format);
  if (look.glow != nullptr) field->set_filters({*look.glow});
  field->set_width(look.width);
  // The same starting height for every look; a factory that leaves autoSize empty relies on the
  // field's own default for any resizing.
  field->set_height(1);
  if (look.wordWrap) field->set_wordWrap(*look.wordWrap);
  field->set_multiline(false);
  if (look.autoSize) field->set_autoSize(*look.autoSize);
  return view;
}

}  // namespace

TextFormatConst::ViewPtr TextFormatConst::createManaMessage(ViewManager& viewManager) {
  return createResMessageText(viewManager, MANA_COLOR);
}

TextFormatConst::ViewPtr TextFormatConst::createGoldMessage(ViewManager& viewManager) {
  return createResMessageText(viewManager, GOLD_COLOR);
}

TextFormatConst::ViewPtr TextFormatConst::createSkullMessage(ViewManager& viewManager) {
  return createResMessageText(viewManager, SKULL_COLOR);
}

// Shared by the mana, gold and skull messages, which differ only in colour. It sets no autoSize,
// unlike the other factories.
TextFormatConst::ViewPtr TextFormatConst::createResMessageText(ViewManager& viewManager, std::int32_t color) {
  Look look{FONT_NAME, true, deviceSize(21, 21 * 0.5), color};
  look.glow = &getOutlineGlowFilter(viewManager);
  look.width = 120;
  look.wordWrap = true;
  return build(viewManager, look);
}

// The size goes through the font factor on every device, with no separate iPad value as in
// deviceSize.
TextFormatConst::ViewPtr TextFormatConst::createPanelText(ViewManager& viewManager, std::int32_t color,
                                                          double size) {
  Look look{FONT_NAME_2, false, static_cast<double>(app::ScreenConst::applyFontFactor(size)), color};
  look.glow = &getOutlineGlowFilter(viewManager);
  look.width = 120;
  look.wordWrap = true;
  look.autoSize = veltmark::graphic::VltTextFieldAutoSize::LEFT;
  return build(viewManager, look);
}

// Only a missing colour turns white; an explicit 0 is kept as black. This look has no glow and
// leaves word wrap at the field's default.
TextFormatConst::ViewPtr TextFormatConst::createIconVsText(ViewManager& viewManager,
                                                           std::optional<std::int32_t> color) {
  // The compact size is scaled from 13, not from half the full size.
  Look look{FONT_NAME, true, deviceSize(16, 13), color.value_or(WHITE)};
  look.width = 100;
  look.autoSize = veltmark::graphic::VltTextFieldAutoSize::LEFT;
  return build(viewManager, look);
}

TextFormatConst::ViewPtr TextFormatConst::createBigIconVsText(ViewManager& viewManager,
                                                              std::optional<std::int32_t> color) {
  Look look{FONT_NAME_2, true, deviceSize(24, 24 * 0.5), color.value_or(WHITE)};
  // Has its own optional because its colour and strength differ from the outline glow's.
  look.glow = &ensure(glowFiltercBigIcon, viewManager, 0x4B3647, 3.0);
  look.width = 100;
  look.wordWrap = true;
  look.autoSize = veltmark::graphic::VltTextFieldAutoSize::LEFT;
  return build(viewManager, look);
}

TextFormatConst::ViewPtr TextFormatConst::createRankText(ViewManager& viewManager, double width) {
  Look look{FONT_NAME_2, false, deviceSize(29, 29 * 0.5), RANK_COLOR,
            veltmark::graphic::VltTextFormat::ALIGN_CENTER};
  // Used as passed, with no device scaling, so the caller supplies the final width in which the
  // text is centred.
  look.width = width;
  look.wordWrap = true;
  look.autoSize = veltmark::graphic::VltTextFieldAutoSize::LEFT;
  return build(viewManager, look);
}

const GlowFilter& TextFormatConst::getOutlineGlowFilter(ViewManager& viewManager) {
  return ensure(glowFilter, viewManager, 0x000000, 2.5);
}

// Same strength as the outline glow but another colour, hence the separate optional.
const GlowFilter& TextFormatConst::getStatusGlowFilter(ViewManager& viewManager) {
  return ensure(_statusGlowFilter, viewManager, 0x333333, 2.5);
}

TextFormatConst::ViewPtr TextFormatConst::createStatusText(ViewManager& viewManager, const std::string& font,
                                                           double size, double width) {
  Look look{font, false, static_cast<double>(app::ScreenConst::applyFontFactor(size)), WHITE};
  look.glow = &getStatusGlowFilter(viewManager);
  // Unlike createRankText, this scales the width by the X factor, so callers pass the unscaled
  // value.
  look.width = app::ScreenConst::applyXFactor(width);
  look.wordWrap = true;
  look.autoSize = veltmark::graphic::VltTextFieldAutoSize::LEFT;
  return build(viewManager, look);
}

// Numbers currently look the same as status text; a change to createStatusText changes both.
TextFormatConst::ViewPtr TextFormatConst::createStatusNumber(ViewManager& viewManager,
                                                             const std::string& font, double size,
                                                             double width) {
  return createStatusText(viewManager, font, size, width);
}

}  // namespace hud
