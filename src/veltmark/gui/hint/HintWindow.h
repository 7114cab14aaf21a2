#pragma once

#include <memory>
#include <string>

#include "platform/display/Geometry.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/gui/hint/HintConnector.h"

namespace veltmark::graphic {
class IVltTextField;
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace veltmark::gui::hint {

// A pop-up of a background clip stretched around a text field, shown beside
// a target. The window's view has its origin at the text's top-left corner;
// the background sits the text margins left of and above it.
class HintWindow : public core::VltDisposableObject {
 public:
  using ViewPtr = std::shared_ptr<graphic::VltViewObject>;
  using Rect = HintConnector::Rect;

  static constexpr const char* TEXT_FIELD_NAME = "text";
  static constexpr const char* BACK_IMAGE_NAME = "back";
  static constexpr double DEFAULT_TEXT_MARGIN = 5.0;
  // Added to the text's box when the background is stretched around it.
  static constexpr double BACK_EXTRA_WIDTH = 6;
  static constexpr double BACK_EXTRA_HEIGHT = 5;
  static constexpr double NO_BOTTOM_MARGIN = 4000000;

  // The window's view: a sprite with the background clip "back" (widened by
  // 1.05) and a text field "text" of the sprite's width above it.
  static ViewPtr createHintWindowImage(graphic::IVltViewManager& viewManager, const std::string& clipName,
                                       const std::shared_ptr<graphic::VltTextFormat>& textFormat);

  HintWindow(const ViewPtr& image, const Rect& viewRect, bool autosize = true);

  ViewPtr get_background() const;
  graphic::IVltTextField* get_text() const;
  bool get_autosize() const { return m_autosize; }
  bool set_autosize(bool value);
  // A bottom margin left out, or of at least NO_BOTTOM_MARGIN, is the top one.
  void setTextMargin(double horizontal, double top, double bottom = NO_BOTTOM_MARGIN);
  void setText(const std::string& html);
  void resize();
  void showAt(const Rect& target);
  void hide();
  const std::shared_ptr<HintConnector>& getHintConnector() const { return m_connector; }
  // The connector's fields and its position block: the hint window's
  // interface, of which the game calls only the setters yet.
  UiSideType get_dockSide() const;
  UiSideType set_dockSide(UiSideType value);
  UiAlignmentType get_alignment() const;
  UiAlignmentType set_alignment(UiAlignmentType value);
  double get_margin() const;
  double set_margin(double value);
  void createPositionBlock(const Rect& viewRect, double margin);
  void disposePositionBlock();

  double get_textHMargin() const { return m_textHMargin; }
  double get_textVMarginTop() const { return m_textVMarginTop; }
  double get_textVMarginDown() const { return m_textVMarginDown; }
  const std::shared_ptr<graphic::VltViewObjectContainer>& get_image() const { return image; }

 protected:
  void customDispose() override;

  double m_initialTextWidth = 0;
  double m_textHMargin = 0;
  double m_textVMarginTop = 0;
  double m_textVMarginDown = 0;
  std::shared_ptr<graphic::VltViewObjectContainer> image;
  bool m_autosize = true;
  std::shared_ptr<HintConnector> m_connector;
};

}  // namespace veltmark::gui::hint
