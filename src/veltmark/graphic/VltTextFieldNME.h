#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/TextFormat.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObject.h"

namespace platform::display {
class Bitmap;
class TextField;
}  // namespace platform::display

namespace veltmark::graphic {

// A text leaf: a framework text field lays the text out and draws it once
// into a picture with transparent margins around it (room for glows), which
// one framework bitmap in the layer's text container shows, positioned each
// frame. The picture is redrawn only when the look changed or the field's
// on-screen scale (rounded up to a tenth) changed.
//
// Measuring (sizes, bounds, the picture's box and offset) lays the text out
// through the font metrics only; the picture itself is drawn when the field
// is rendered, so texts that are built and measured but never shown (pages
// off the screen, hidden windows) cost no rasterising.
//
// The field's local space is the picture's pixel space: the picture's top-left
// pixel sits at (offsetX, offsetY) / hdScale in field units.
class VltTextFieldNME : public VltViewObject,
                        public IVltViewObjectNME,
                        public virtual IVltTextField,
                        public ITextField {
 public:
  // While set, no field shows its picture.
  static inline bool LOCK_TEXT = false;
  // While set, every drawing adds debug frames.
  static inline bool SHOW_TEXT_RECTANGLE = false;

  explicit VltTextFieldNME(double renderScale);

  TextFormatPtr get_textFormat() const override { return m_textFromat; }
  TextFormatPtr set_textFormat(TextFormatPtr format) override;
  std::string get_text() const override { return m_text; }
  std::string set_text(const std::string& text) override;
  // "" when the html text is null.
  std::string get_htmlText() const override { return m_htmlText.value_or(""); }
  std::string set_htmlText(const std::string& html) override;
  // A null html text: drawn as an empty html text.
  void set_htmlText(std::nullptr_t);
  Filters get_filters() const override;
  Filters set_filters(const Filters& filters) override;
  bool get_wordWrap() const override;
  bool set_wordWrap(bool value) override;
  bool get_multiline() const override;
  bool set_multiline(bool value) override;
  int get_autoSize() const override;
  int set_autoSize(int value) override;
  bool get_smooth() const override { return m_smooth; }
  bool set_smooth(bool value) override;

  // The text-style facade's setters.
  void setTextFormat(const VltTextFormat& format) override;
  // Null entries are skipped.
  void set_filters(std::vector<std::shared_ptr<platform::display::GlowFilter>> filters) override;
  double set_x(double value) override { return VltViewObject::set_x(value); }
  double set_y(double value) override { return VltViewObject::set_y(value); }

  double get_width() override;
  double set_width(double value) override;
  double get_height() override;
  double set_height(double value) override;
  void updateMatrix() override;
  platform::display::Rectangle getBounds(VltViewObject* targetSpace) override;
  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;

  bool checkTouchDown(double, double, bool, int) override { return false; }
  bool checkTouchUp(double, double, bool, int) override { return false; }
  bool updateMove(double, double, bool) override { return false; }

  // Brings the picture up to date: measures when the look changed, then draws
  // the picture when it is older than the measure.
  void cacheBitmap();
  // Lays the text out and measures it when the look changed: the sizes, the
  // picture's box and its offset are then those of the picture the next
  // drawing makes. Draws nothing.
  void measureText();
  platform::display::TextFormat getFrameworkTextFormat() const;
  std::string getHtmlString() const;
  const platform::display::Point& calcBoundPoint(double x, double y, VltViewObject* targetSpace);
  // p times the horizontal and vertical scales of the object and its ancestors.
  static void CalcScale(const IVltViewObject* object, platform::display::Point& p);

  // What the last measure and drawing left, for the layer and for inspection.
  bool get_changed() const { return m_changed; }
  // The picture is older than the measure (drawn at the next rendering).
  bool get_pictureChanged() const { return m_pictureChanged; }
  double get_hdScale() const { return m_hdScale; }
  std::int32_t get_offsetX() const { return m_offsetX; }
  std::int32_t get_offsetY() const { return m_offsetY; }
  std::int32_t get_textRealWidth() const { return m_textRealWidth; }
  std::int32_t get_textRealHeight() const { return m_textRealHeight; }
  std::int32_t get_textBoxWidth() const { return m_textWidth; }
  std::int32_t get_textBoxHeight() const { return m_textHeight; }
  const std::shared_ptr<platform::display::Bitmap>& get_bitmap() const { return m_bitmap; }
  const std::shared_ptr<platform::display::Bitmap>& get_bitmapFull() const { return m_bitmapFull; }
  const std::shared_ptr<platform::display::TextField>& get_textField() const { return textField; }

  double renderScale;
  static constexpr std::int32_t c_margin = 7;

 protected:
  void customDispose() override;

  void mark() {
    m_changed = true;
    m_invalidate = true;
  }
  // Draws the picture the last measure describes.
  void drawPicture();
  // The format to draw with: a null format reads as a default one.
  const VltTextFormat& format() const;

  bool m_changed = true;
  // Set by every measure, cleared by the drawing that follows it.
  bool m_pictureChanged = true;
  platform::display::Matrix __matrix2;
  platform::display::Rectangle __bounds;
  platform::display::Point __p1;
  platform::display::Rectangle __rect;
  std::int32_t m_offsetX = 0;
  std::int32_t m_offsetY = 0;
  std::int32_t m_textRealWidth = 0;
  std::int32_t m_textRealHeight = 0;
  std::int32_t m_textWidth = 0;
  std::int32_t m_textHeight = 0;
  double m_hdScale = 1.0;
  // What the drawing needs of the last measure: the insets, the drawing
  // offset and the framework field's box (W, H) at that time.
  std::int32_t m_hInset = 0;
  std::int32_t m_vInset = 0;
  std::int32_t m_drawOffsetX = 0;
  double m_boxWidth = 0;
  double m_boxHeight = 0;
  std::shared_ptr<platform::display::Bitmap> m_bitmap;
  std::shared_ptr<platform::display::Bitmap> m_bitmapFull;
  std::shared_ptr<platform::display::TextField> textField;
  std::string m_text;
  std::optional<std::string> m_htmlText = std::string();
  TextFormatPtr m_textFromat;
  bool m_smooth = false;
};

}  // namespace veltmark::graphic
