#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/GlowFilter.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltTextFieldNME;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace veltmark::gui {
class VltButton;
}

namespace gui::item {

// The push button of the front-end screens: an engine button whose four
// state views are face sprites (art below, caption holder above), and a
// touch signal relayed from it. The engine button switches the faces; this
// object only builds them and keeps the four captions alike.
class TextButton : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using TextFieldPtr = std::shared_ptr<veltmark::graphic::VltTextFieldNME>;
  using TouchSignal = veltmark::signal::VltSignal4<TextButton*, double, double, int>;
  using TouchSlot = veltmark::signal::VltSlot<TextButton*, double, double, int>;
  using Filters = std::vector<std::shared_ptr<platform::display::GlowFilter>>;

  // The four faces must be given; hit may be null.
  TextButton(veltmark::graphic::IVltViewManager& viewManager, const ViewPtr& up, const ViewPtr& down,
             const ViewPtr& over, const ViewPtr& disable, const ViewPtr& hit);

  // Faces name + "_up", "_down", "_over", "_disabled"; the hit view is the
  // animation hitName when one is given.
  static std::shared_ptr<TextButton> createFromName(const std::string& name,
                                                    veltmark::graphic::IVltViewManager& viewManager,
                                                    const std::optional<std::string>& hitName = std::nullopt);

  // The engine button: what owners add to a layer, place and enable.
  std::shared_ptr<veltmark::gui::VltButton> get_image() const { return m_but; }

  std::string set_text(const std::string& text);
  std::string get_text() const;
  // A style: the caption shows in capitals, while get_text still answers
  // the text as it was set.
  void set_capitals(bool capitals);
  double set_textWidth(double value);
  double get_textWidth() const;
  double set_textHeight(double value);
  double get_textHeight() const;
  double set_textX(double value);
  double get_textX() const { return m_textX; }
  double set_textY(double value);
  double get_textY() const { return m_textY; }
  veltmark::graphic::VltTextFormat set_textFormat(const veltmark::graphic::VltTextFormat& format);
  veltmark::graphic::VltTextFormat get_textFormat() const;
  Filters set_textFilters(const Filters& filters);
  Filters get_textFilters() const;
  void alignTextCenter() {}

  TouchSignal signalTouch;

  // One container per face (child n of the engine button shows state n).
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> spFaceUp, spFaceDown, spFaceOver, spFaceDisable;
  ViewPtr voFaceUp, voFaceDown, voFaceOver, voFaceDisable;
  TextFieldPtr txtFaceUp, txtFaceDown, txtFaceOver, txtFaceDisable;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> spTxtFaceUp, spTxtFaceDown, spTxtFaceOver,
      spTxtFaceDisable;

 protected:
  void customDispose() override;

 private:
  void onClick(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  std::vector<TextFieldPtr> captions() const;
  std::vector<std::shared_ptr<veltmark::graphic::VltViewObjectContainer>> holders() const;

  std::shared_ptr<veltmark::gui::VltButton> m_but;
  double m_textX = 0;
  double m_textY = 0;
  bool m_capitals = false;
  std::string m_text;
};

}  // namespace gui::item
