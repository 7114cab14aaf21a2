/*
 * Shows a text field as a bitmap in the layer's text container. Setters store their value and call
 * mark(); measureText then lays the text out and fixes sizes and offsets, and drawPicture
 * rasterises it at the on-screen scale. render picks that scale, brings matrix and picture up to
 * date, and places and clips the bitmap. Size queries stop at measuring, so they draw no pixels.
 * Offsets and m_hdScale come from measureText, which therefore has to run before anything that
 * reads them. The text_lines helpers narrow a clip so that it does not cut through lines.
 */
#include "veltmark/graphic/VltTextFieldNME.h"

#include <algorithm>
#include <cmath>

#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "veltmark/graphic/TextLines.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::graphic {

namespace {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Point;
using platform::display::Rectangle;
using platform::display::TextFieldAutoSize;

// Used when SHOW_TEXT_RECTANGLE is on: the first frames the text's picture, the second the field's
// box.
constexpr std::uint32_t DEBUG_FRAME_COLOR = 0xFF80FF80;
constexpr std::uint32_t DEBUG_FULL_FRAME_COLOR = 0xFFFF0000;

std::int32_t ceilInt(double value) { return static_cast<std::int32_t>(std::ceil(value)); }
std::int32_t floorInt(double value) { return static_cast<std::int32_t>(std::floor(value)); }
// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round would give
// -3.
double rounded(double value) { return std::floor(value + 0.5); }

bool knownAlign(const std::string& align) {
  return align == VltTextFormat::ALIGN_CENTER || align == VltTextFormat::ALIGN_JUSTIFY ||
         align == VltTextFormat::ALIGN_LEFT || align == VltTextFormat::ALIGN_RIGHT;
}

// A 2-pixel frame of the colour around a transparent picture.
void frame(BitmapData& picture, std::uint32_t color) {
  picture.fillRect(picture.rect(), color);
  picture.fillRect({2, 2, picture.width() - 4.0, picture.height() - 4.0}, 0x00000000);
}

// Disposes the pixels before detaching them, so anyone else holding the same BitmapData is left
// with a disposed one.
void dropPicture(const std::shared_ptr<Bitmap>& bitmap) {
  if (!bitmap) return;
  if (const auto& data = bitmap->get_bitmapData()) data->dispose();
  bitmap->set_bitmapData(nullptr);
}

}  // namespace

// The HTML text starts present but empty, which makes measureText show m_text as plain text.
VltTextFieldNME::VltTextFieldNME(double renderScale_) : renderScale(renderScale_) {
  m_hdScale = 1.0;
  m_bitmap = std::make_shared<Bitmap>(nullptr, true);
  textField = std::make_shared<platform::display::TextField>();
  textField->set_embedFonts(true);
  textField->set_selectable(false);
  textField->set_mouseEnabled(false);
  set_htmlText(std::string());
  set_text(std::string());
  m_textFromat = std::make_shared<VltTextFormat>();
  mark();
}

// Falls back to shared defaults when the format pointer is null, so callers need no check.
const VltTextFormat& VltTextFieldNME::format() const {
  static const VltTextFormat defaults;
  return m_textFromat ? *m_textFromat : defaults;
}

// Keeps the caller's object, so a later edit to it shows up only after something else marks the
// field.
VltTextFieldNME::TextFormatPtr VltTextFieldNME::set_textFormat(TextFormatPtr value) {
  m_textFromat = std::move(value);
  mark();
  return m_textFromat;
}

// Stores a private copy, which later edits to the caller's format do not reach.
void VltTextFieldNME::setTextFormat(const VltTextFormat& value) {
  set_textFormat(std::make_shared<VltTextFormat>(value));
}

// An unchanged text does not mark the field, so setting it again every frame costs no new layout
// or picture.
std::string VltTextFieldNME::set_text(const std::string& value) {
  if (value != m_text) {
    m_text = value;
    mark();
  }
  return value;
}

std::string VltTextFieldNME::set_htmlText(const std::string& value) {
  if (!m_htmlText || *m_htmlText != value) {
    m_htmlText = value;
    mark();
  }
  return value;
}

void VltTextFieldNME::set_htmlText(std::nullptr_t) {
  if (!m_htmlText) return;
  m_htmlText.reset();
  mark();
}

VltTextFieldNME::Filters VltTextFieldNME::get_filters() const { return textField->get_filters(); }

// Marks the field without comparing, so each call costs a new picture.
VltTextFieldNME::Filters VltTextFieldNME::set_filters(const Filters& filters) {
  mark();
  textField->set_filters({});
  textField->set_filters(filters);
  return textField->get_filters();
}

// Null entries are skipped and the others copied, so later changes to the passed filters do not
// reach the field.
void VltTextFieldNME::set_filters(std::vector<std::shared_ptr<platform::display::GlowFilter>> filters) {
  Filters list;
  for (const auto& filter : filters) {
    if (filter) list.push_back(*filter);
  }
  set_filters(list);
}

bool VltTextFieldNME::get_wordWrap() const { return textField->get_wordWrap(); }

bool VltTextFieldNME::set_wordWrap(bool value) {
  mark();
  textField->set_wordWrap(value);
  return value;
}

bool VltTextFieldNME::get_multiline() const { return textField->get_multiline(); }

bool VltTextFieldNME::set_multiline(bool value) {
  mark();
  textField->set_multiline(value);
  return value;
}

int VltTextFieldNME::get_autoSize() const {
  switch (textField->get_autoSize()) {
    case TextFieldAutoSize::NONE:
      return VltTextFieldAutoSize::NONE;
    case TextFieldAutoSize::CENTER:
      return VltTextFieldAutoSize::CENTER;
    case TextFieldAutoSize::LEFT:
      return VltTextFieldAutoSize::LEFT;
    case TextFieldAutoSize::RIGHT:
      return VltTextFieldAutoSize::RIGHT;
  }
  return VltTextFieldAutoSize::NONE;
}

int VltTextFieldNME::set_autoSize(int value) {
  mark();
  switch (value) {
    case VltTextFieldAutoSize::NONE:
      textField->set_autoSize(TextFieldAutoSize::NONE);
      break;
    case VltTextFieldAutoSize::CENTER:
      textField->set_autoSize(TextFieldAutoSize::CENTER);
      break;
    case VltTextFieldAutoSize::LEFT:
      textField->set_autoSize(TextFieldAutoSize::LEFT);
      break;
    case VltTextFieldAutoSize::RIGHT:
      textField->set_autoSize(TextFieldAutoSize::RIGHT);
      break;
    // An unknown value leaves the mode as it was, though the field is marked and the value
    // returned.
    default:
      break;
  }
  return value;
}

bool VltTextFieldNME::set_smooth(bool value) {
  if (value != m_smooth) {
    m_smooth = value;
    mark();
  }
  return value;
}

double VltTextFieldNME::get_width() {
  measureText();
  return textField->get_width();
}

double VltTextFieldNME::set_width(double value) {
  if (value == textField->get_width()) return value;
  mark();
  textField->set_width(value);
  return value;
}

// Under auto-size this is the text's own height rounded up; otherwise it is the height of the box.
double VltTextFieldNME::get_height() {
  measureText();
  if (textField->get_autoSize() != TextFieldAutoSize::NONE) return m_textRealHeight;
  return textField->get_height();
}

double VltTextFieldNME::set_height(double value) {
  if (value == textField->get_height()) return value;
  mark();
  textField->set_height(value);
  return value;
}

// Sizes and margins are rounded to whole units, but letterSpacing passes through as it is. The
// mask drops the top byte of the colour: 0xFF112233 becomes 0x112233. An unknown alignment leaves
// the framework's default in place.
platform::display::TextFormat VltTextFieldNME::getFrameworkTextFormat() const {
  const VltTextFormat& f = format();
  platform::display::TextFormat out;
  out.font = f.font;
  out.size = rounded(f.size);
  out.color = static_cast<std::uint32_t>(f.color) & 0xFFFFFF;
  out.bold = f.bold;
  out.italic = f.italic;
  if (knownAlign(f.align)) out.align = f.align;
  out.leftMargin = rounded(f.leftMargin);
  out.rightMargin = rounded(f.rightMargin);
  out.indent = rounded(f.indent);
  out.leading = rounded(f.leading);
  out.underline = f.underline;
  out.kerning = f.kerning;
  out.blockIndent = rounded(f.blockIndent);
  out.bullet = f.bullet;
  out.letterSpacing = f.letterSpacing;
  return out;
}

// An HTML text, even an empty one, is returned as it stands; markup is built from m_text only when
// there is none. The size is written without trailing zeros, 12.0 as 12 and 12.5 as 12.5.
std::string VltTextFieldNME::getHtmlString() const {
  if (m_htmlText) return *m_htmlText;
  const VltTextFormat& f = format();
  char size[32];
  std::snprintf(size, sizeof size, "%.15g", f.size);
  return "<font face='" + f.font + "' size='" + size + "' align='" + f.align + "'><b>" + m_text +
         "</b></font>";
}

namespace {

// The picture's side in pixels for a box side in field units, or 0 when no
// picture can be made (a field squeezed to nothing or mirrored on screen, or
// one too large to draw).
int pictureSide(std::int32_t units, double hdScale) {
  // Written as a negation so that a NaN scale is refused too.
  if (!(hdScale > 0)) return 0;
  // Rounds up so that a partly covered pixel column is kept: 101 units at 1.1 make 112 pixels.
  const int pixels = ceilInt(units * hdScale);
  return pixels >= 1 && pixels <= BitmapData::MAX_SIZE ? pixels : 0;
}

}  // namespace

void VltTextFieldNME::cacheBitmap() {
  measureText();
  if (m_pictureChanged) drawPicture();
}

// Does nothing until the field is marked. The results hold for the scale copied here into
// m_hdScale, and m_pictureChanged leaves the drawing to the next cacheBitmap.
void VltTextFieldNME::measureText() {
  if (!m_changed) return;
  m_hdScale = renderScale;
  m_changed = false;
  m_pictureChanged = true;
  // Width and mode are saved because measuring switches the field to LEFT auto-size; both are put
  // back below.
  const double width = textField->get_width();
  const TextFieldAutoSize autoSize = textField->get_autoSize();
  textField->set_autoSize(TextFieldAutoSize::LEFT);
  textField->set_defaultTextFormat(getFrameworkTextFormat());
  // An empty HTML string selects the plain m_text and any other string is taken as HTML. With no
  // HTML text the field is given empty HTML, not m_text.
  if (!m_htmlText || !m_htmlText->empty()) {
    textField->set_htmlText(m_htmlText.value_or(""));
  } else {
    textField->set_text(m_text);
  }
  m_textWidth = m_textRealWidth = ceilInt(textField->get_textWidth());
  m_textHeight = m_textRealHeight = ceilInt(textField->get_textHeight());
  // The side inset grows with the text: a width of 100 gives floor(25.5 + c_margin) on each side.
  // The vertical inset depends on the margin alone.
  m_hInset = floorInt(m_textWidth * 0.25 + c_margin + 0.5);
  m_vInset = floorInt(c_margin + 0.5);
  // Empty text gets a box of 1 by 1 without insets, while the real sizes keep what was measured.
  if (m_textWidth == 0 || m_textHeight == 0) {
    m_hInset = m_vInset = 0;
    m_textWidth = m_textHeight = 1;
  } else {
    m_textWidth += 2 * m_hInset;
    m_textHeight += 2 * m_vInset;
  }
  textField->set_autoSize(autoSize);
  textField->set_width(width);
  // Read after mode and width are restored, so the box is the field's own and not the one used for
  // measuring.
  m_boxWidth = width;
  m_boxHeight = textField->get_height();

  const std::string& align = format().align;
  // Where aligned text starts inside the field. The picture is cut to the text, so drawPicture
  // subtracts this: a box of 200 with text of 100 gives 50 when centred.
  m_drawOffsetX = 0;
  if (align == VltTextFormat::ALIGN_CENTER) m_drawOffsetX = floorInt((width - m_textRealWidth) * 0.5);
  if (align == VltTextFormat::ALIGN_RIGHT) m_drawOffsetX = floorInt(width - m_textRealWidth);

  // The offset of the picture the drawing will make (none when it can make
  // none: a centred or right-aligned box then counts 0 pixels wide).
  const bool drawable = pictureSide(m_textWidth, m_hdScale) > 0 && pictureSide(m_textHeight, m_hdScale) > 0;
  const double shownWidth = drawable ? pictureSide(m_textWidth, m_hdScale) : 0;
  // The cast truncates toward zero: an inset of 27 at scale 1.5 gives -40, not -41.
  m_offsetX = static_cast<std::int32_t>(-m_hInset * m_hdScale);
  m_offsetY = static_cast<std::int32_t>(-m_vInset * m_hdScale);
  // With a box of 200, text of 100, insets of 27 and scale 2, the picture is 308 pixels wide and
  // starts at (400 - 308) / 2 = 46. Its text then begins at 46 + 54 = 100 pixels, the 50 units
  // expected.
  if (align == VltTextFormat::ALIGN_CENTER) m_offsetX = floorInt((m_hdScale * width - shownWidth) * 0.5);
  if (align == VltTextFormat::ALIGN_RIGHT) m_offsetX = floorInt(m_hdScale * width - shownWidth);
}

void VltTextFieldNME::drawPicture() {
  m_pictureChanged = false;
  std::shared_ptr<BitmapData> picture;
  const int pictureWidth = pictureSide(m_textWidth, m_hdScale);
  const int pictureHeight = pictureSide(m_textHeight, m_hdScale);
  if (pictureWidth > 0 && pictureHeight > 0) {
    picture = std::make_shared<BitmapData>(pictureWidth, pictureHeight, true, 0x00000000);
  }

  if (SHOW_TEXT_RECTANGLE && picture) {
    platform::trace("x:" + std::to_string(m_x) + " y:" + std::to_string(m_y));
    frame(*picture, DEBUG_FRAME_COLOR);
    if (!m_bitmapFull) m_bitmapFull = std::make_shared<Bitmap>(nullptr, true);
    const int fullWidth = ceilInt(m_boxWidth), fullHeight = ceilInt(m_boxHeight);
    // Dropped before the size check, so a box that is empty or too large shows no old frame.
    dropPicture(m_bitmapFull);
    if (fullWidth >= 1 && fullHeight >= 1 && fullWidth <= BitmapData::MAX_SIZE &&
        fullHeight <= BitmapData::MAX_SIZE) {
      auto full = std::make_shared<BitmapData>(fullWidth, fullHeight, true, 0x00000000);
      frame(*full, DEBUG_FULL_FRAME_COLOR);
      m_bitmapFull->set_bitmapData(full);
    }
  }

  if (picture) {
    // Moves the text's start to the inset. With inset 27, draw offset 50 and scale 2 the shift is
    // -46 pixels, so text starting at 50 units lands at 100 - 46 = 54, which is the inset in
    // pixels.
    const platform::display::Matrix matrix{
        m_hdScale, 0, 0, m_hdScale, (m_hInset - m_drawOffsetX) * m_hdScale, m_vInset * m_hdScale};
    picture->draw(*textField, matrix, platform::display::BlendMode::NORMAL, true);
  }
  // The old pixels go once the new ones are drawn. Without a new picture the bitmap is left empty.
  dropPicture(m_bitmap);
  m_bitmap->set_bitmapData(picture);
}

// Maps picture pixels to the parent's space. The offset is in pixels and so comes before the
// scaling; dividing by hd undoes the raster's resolution, so 308 pixels at scale 2 take up 154
// units. Translations are negated, as VltMatrix expects of views.
void VltTextFieldNME::updateMatrix() {
  if (!m_invalidate) return;
  measureText();
  const double hd = m_hdScale > 0 ? m_hdScale : 1.0;
  m_matrix.identity();
  m_matrix.translate(-m_offsetX, -m_offsetY);
  m_matrix.scale(m_scaleX / hd, m_scaleY / hd);
  m_matrix.rotate(m_angle);
  m_matrix.translate(-m_x, -m_y);
  m_invalidate = false;
}

// Multiplies the scales from the object up to the root into p, which the caller must start at (1,
// 1). Rotation is ignored.
void VltTextFieldNME::CalcScale(const IVltViewObject* object, Point& p) {
  for (const IVltViewObject* node = object; node != nullptr; node = node->get_parent()) {
    p.x *= node->get_scaleX();
    p.y *= node->get_scaleY();
  }
}

// Returns a reference to __p1, which the next call overwrites; copy the point to keep it.
const Point& VltTextFieldNME::calcBoundPoint(double x, double y, VltViewObject* targetSpace) {
  __p1 = {x, y};
  if (targetSpace != nullptr && targetSpace != this) {
    __p1 = localToGlobal(__p1);
    __p1 = targetSpace->globalToLocal(__p1);
  }
  return __p1;
}

Rectangle VltTextFieldNME::getBounds(VltViewObject* targetSpace) {
  measureText();
  __rect = {static_cast<double>(m_offsetX), static_cast<double>(m_offsetY), m_textWidth * m_hdScale,
            m_textHeight * m_hdScale};
  if (targetSpace == nullptr || targetSpace == this) {
    __bounds = __rect;
    return __bounds;
  }
  // The local space already holds the picture's offset: its corners are the
  // picture's own, from (0, 0).
  const double w = __rect.width, h = __rect.height;
  // Copied because the later calls reuse the point. The rectangle starts with no size at this
  // corner and grows over the other three, so it also encloses a rotated picture.
  const Point first = calcBoundPoint(0, 0, targetSpace);
  __bounds = {first.x, first.y, 0, 0};
  increaseRectangle(__bounds, calcBoundPoint(w, 0, targetSpace));
  increaseRectangle(__bounds, calcBoundPoint(w, h, targetSpace));
  increaseRectangle(__bounds, calcBoundPoint(0, h, targetSpace));
  return __bounds;
}

void VltTextFieldNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  if (!m_visible) return;
  Point p{1, 1};
  CalcScale(this, p);
  // Rounded up to a tenth, so 1.23 draws at 1.3: small scale changes reuse the picture, and it is
  // not drawn smaller than its horizontal scale asks for.
  const double s = std::ceil(p.x * 10) / 10;
  if (!(s > 0)) {
    // Squeezed to nothing or mirrored: nothing sensible to draw.
    m_bitmap->set_visible(false);
    return;
  }
  // The local matrix divides by the raster scale, so it has to be rebuilt before it is read below.
  if (s != renderScale) {
    renderScale = s;
    mark();
    updateMatrix();
  }
  // Own transform first, then the parent's; the other order would turn and scale the field about
  // the wrong origin.
  __tmpMatrix.copyMatrixFrom(get_transformMatrix());
  __tmpMatrix.concat(parentMatrix);
  __matrix2 = __tmpMatrix.toDisplayMatrix();
  // A rendered field has its picture up to date, shown or not.
  cacheBitmap();
  if (LOCK_TEXT) return;
  // Joins the text container at the first render that gets this far and is found there by later
  // ones.
  if (m_bitmap->parent() == nullptr && renderData.textsPlace) renderData.textsPlace->addChild(m_bitmap);
  if (m_bitmapFull) {
    if (m_bitmapFull->parent() == nullptr && renderData.textsPlace)
      renderData.textsPlace->addChild(m_bitmapFull);
    const double hd = m_hdScale > 0 ? m_hdScale : 1.0;
    // __tmpMatrix can be reused, as the text's placement is already held in __matrix2. The picture
    // offset is left out because the box starts at the field's origin.
    __tmpMatrix.identity();
    __tmpMatrix.scale(m_scaleX / hd, m_scaleY / hd);
    __tmpMatrix.rotate(m_angle);
    __tmpMatrix.translate(-m_x, -m_y);
    __tmpMatrix.concat(parentMatrix);
    m_bitmapFull->set_matrix(__tmpMatrix.toDisplayMatrix());
    m_bitmapFull->set_visible(m_visible);
  }
  m_bitmap->set_matrix(__matrix2);
  m_bitmap->set_visible(m_visible);
  // The text place lies in the layer's coordinates, as the clip does.
  const std::optional<Rectangle> clip =
      renderData.clip && text_lines::wholeLines
          ? std::optional(text_lines::wholeLinesClip(*this, __matrix2, *renderData.clip))
          : renderData.clip;
  // Set on each render that gets this far, so a clip from an earlier frame is replaced, or removed
  // when there is none.
  m_bitmap->set_clipRect(clip);
  if (m_bitmapFull) m_bitmapFull->set_clipRect(clip);
}

// render and drawPicture use m_bitmap unchecked, so neither may run after this.
void VltTextFieldNME::customDispose() {
  // The bitmaps stay in the layer's text container, empty and hidden.
  if (m_bitmap) {
    dropPicture(m_bitmap);
    m_bitmap->set_visible(false);
    m_bitmap.reset();
  }
  if (m_bitmapFull) {
    dropPicture(m_bitmapFull);
    m_bitmapFull->set_visible(false);
    m_bitmapFull.reset();
  }
  VltViewObject::customDispose();
}

namespace text_lines {

// Gives each line's box in picture pixels, as wide as the field's box. With an inset of 2 and
// scale 2, a band from 0 to 12 becomes y = 4 and height 24.
std::vector<Rectangle> lineBoxes(VltTextFieldNME& field) {
  field.measureText();
  std::vector<Rectangle> boxes;
  const auto& text = field.get_textField();
  if (!text || field.get_textRealHeight() <= 0) return boxes;
  const double hd = field.get_hdScale() > 0 ? field.get_hdScale() : 1.0;
  // The picture keeps this margin above the text for glows (measureText).
  const double inset = std::floor(VltTextFieldNME::c_margin + 0.5);
  const double width = field.get_textBoxWidth() * hd;
  for (const auto& band : text->get_lineBands())
    boxes.push_back({0, (inset + band.top) * hd, width, (band.bottom - band.top) * hd});
  return boxes;
}

Rectangle wholeLinesClip(VltTextFieldNME& field, const platform::display::Matrix& toClip,
                         const Rectangle& clip) {
  const platform::display::Matrix& m = toClip;
  // Under rotation, skew or a vertical flip the lines are not level bands in clip space, so the
  // clip is returned unchanged.
  if (m.b != 0 || m.c != 0 || !(m.d > 0)) return clip;
  double top = clip.y, bottom = clip.bottom();
  for (const Rectangle& line : lineBoxes(field)) {
    const double from = m.d * line.y + m.ty, to = m.d * line.bottom() + m.ty;
    // A line may be cut by at most 15% of its height, or by CUT_SLACK if that is less, before it
    // is hidden: at most 3 for a line of 20.
    const double slack = std::min(CUT_SLACK, 0.15 * (to - from));
    // For a clip starting at 100, a line from 90 to 110 moves the top to 110 and disappears whole.
    // The bottom edge works the same way, moving up to the line's start.
    if (from < clip.y - slack && to > clip.y) top = std::max(top, to);
    if (to > clip.bottom() + slack && from < clip.bottom()) bottom = std::min(bottom, from);
  }
  // A line cut at both edges can push top below bottom; the height then becomes 0 instead of
  // negative.
  return {clip.x, top, clip.width, std::max(0.0, bottom - top)};
}

}  // namespace text_lines

}  // namespace veltmark::graphic
