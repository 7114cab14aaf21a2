#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/SelfDrawn.h"
#include "platform/display/TextEngine.h"
#include "platform/display/TextFormat.h"

namespace platform::display {

enum class TextFieldAutoSize { NONE, LEFT, CENTER, RIGHT };

// A text field: plain or html text laid out in lines (wrapped at the width
// when asked), measured, and drawn with its glow filters. It has the 2-unit
// gutter of the classic display framework on every side: the text starts at
// (2, 2) and an auto-sized field is the text's size plus 4.
//
// The html subset: <font face size color>, <b>, <i>, <u>, <br>, <p align>,
// the entities &lt; &gt; &amp; &quot; &apos; &nbsp; and numeric ones; other
// tags are dropped and their text kept.
class TextField : public DisplayObject, public SelfDrawn {
 public:
  static constexpr double GUTTER = 2;

  TextField() = default;

  double get_width() const;
  void set_width(double value);
  double get_height() const;
  void set_height(double value);
  TextFieldAutoSize get_autoSize() const { return m_autoSize; }
  void set_autoSize(TextFieldAutoSize value);
  bool get_wordWrap() const { return m_wordWrap; }
  void set_wordWrap(bool value);
  bool get_multiline() const { return m_multiline; }
  void set_multiline(bool value) { m_multiline = value; }
  bool get_embedFonts() const { return m_embedFonts; }
  void set_embedFonts(bool value) { m_embedFonts = value; }
  bool get_selectable() const { return m_selectable; }
  void set_selectable(bool value) { m_selectable = value; }
  bool get_mouseEnabled() const { return m_mouseEnabled; }
  void set_mouseEnabled(bool value) { m_mouseEnabled = value; }

  const std::vector<GlowFilter>& get_filters() const { return m_filters; }
  void set_filters(std::vector<GlowFilter> filters);
  const TextFormat& get_defaultTextFormat() const { return m_format; }
  void set_defaultTextFormat(const TextFormat& format);

  // The text without markup.
  std::string get_text() const;
  void set_text(const std::string& text);
  const std::string& get_htmlText() const { return m_html; }
  void set_htmlText(const std::string& html);

  // The laid-out text's size without the gutter.
  double get_textWidth() const;
  double get_textHeight() const;
  // Where each laid-out line stands, from the top of its tallest letters'
  // room to the bottom of its descents, in the field's own space (the
  // gutter included): what a clip must leave whole for the line to read.
  struct LineBand {
    double top = 0;
    double bottom = 0;
  };
  std::vector<LineBand> get_lineBands() const;

  std::shared_ptr<BitmapData> rasterize(double scale, Point& origin) const override;

  struct Run {
    std::string text;
    TextFormat format;
  };
  struct Paragraph {
    std::vector<Run> runs;
    std::optional<std::string> align;
  };
  // The paragraphs of an html text; `base` is the format outside any tag.
  static std::vector<Paragraph> parseHtml(const std::string& html, const TextFormat& base);

 private:
  struct Piece {
    std::string text;
    TextStyle style;
    TextExtent extent;
    double x = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double top = 0;
    double x = 0;      // margins and indent
    double shift = 0;  // alignment within the field's width
    double leading = 0;
  };

  void changed();
  void layout() const;

  double m_width = 100;
  double m_height = 100;
  TextFieldAutoSize m_autoSize = TextFieldAutoSize::NONE;
  bool m_wordWrap = false;
  bool m_multiline = false;
  bool m_embedFonts = false;
  bool m_selectable = true;
  bool m_mouseEnabled = true;
  std::vector<GlowFilter> m_filters;
  TextFormat m_format;
  // Plain text is kept as one unformatted paragraph list too.
  std::vector<Paragraph> m_paragraphs;
  std::string m_html;

  mutable bool m_laidOut = false;
  mutable std::vector<Line> m_lines;
  mutable double m_textWidth = 0;
  mutable double m_textHeight = 0;
  mutable double m_cacheScale = 0;
  mutable std::shared_ptr<BitmapData> m_cache;
  mutable Point m_cacheOrigin;
};

}  // namespace platform::display
