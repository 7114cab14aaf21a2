#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/GlowFilter.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/signal/VltSignal.h"

namespace render {
class KX5VisualManager;
}

namespace veltmark::graphic {
class VltTextFieldNME;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui::item {

// A selector button of a group: up until pressed, then selected (down) until
// its owner sets it back, or disabled. It switches its faces itself, reacts
// to the press of any mouse button rather than to the click, and shows a
// hover face below the current one. Setting the other tabs of a group back
// is the owner's job.
class TabButton : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  using TextFieldPtr = std::shared_ptr<veltmark::graphic::VltTextFieldNME>;
  using Filters = std::vector<std::shared_ptr<platform::display::GlowFilter>>;
  using TouchSignal = veltmark::signal::VltSignal3<TabButton*, double, double>;
  using TouchSlot = veltmark::signal::VltSlot<TabButton*, double, double>;

  static constexpr int STATE_UP = 1;
  static constexpr int STATE_DOWN = 2;
  static constexpr int STATE_DISABLED = 3;

  // The four faces must be given (over second); hitZone may be null.
  TabButton(const std::shared_ptr<render::KX5VisualManager>& viewManager, const ViewPtr& up,
            const ViewPtr& over, const ViewPtr& down, const ViewPtr& disable, const ViewPtr& hitZone);

  // Up face name + "_up", over and down faces two bitmaps of name +
  // "_down", disabled face name + "_disabled", no hit zone.
  static std::shared_ptr<TabButton> createFromName(
      const std::string& name, const std::shared_ptr<render::KX5VisualManager>& viewManager);

  const ContainerPtr& get_image() const { return m_spImage; }
  int get_state() const { return m_state; }
  // 1 up, 2 selected, 3 disabled; any other value shows none of these faces.
  int set_state(int state);

  std::string set_text(const std::string& text);
  std::string get_text() const;
  double set_textWidth(double value);
  double get_textWidth() const;
  double set_textHeight(double value);
  double get_textHeight() const;
  double set_textX(double value);
  double get_textX() const;
  double set_textY(double value);
  double get_textY() const;
  veltmark::graphic::VltTextFormat set_textFormat(const veltmark::graphic::VltTextFormat& format);
  veltmark::graphic::VltTextFormat get_textFormat() const;
  Filters set_textFilters(const Filters& filters);
  Filters get_textFilters() const;

  // (tab, x, y) on every accepted press.
  TouchSignal signalTouch;

  ContainerPtr spFaceUp, spFaceOver, spFaceDown, spFaceDisable;
  ViewPtr voFaceUp, voFaceOver, voFaceDown, voFaceDisable;
  TextFieldPtr txtFaceUp, txtFaceDown, txtFaceDisable;

  void onClick(veltmark::graphic::VltViewObject* view, double x, double y, int button);
  void OnMove(double x, double y);

 protected:
  void customDispose() override;

 private:
  std::vector<TextFieldPtr> captions() const;

  ContainerPtr m_spImage;
  ViewPtr m_hitZone;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  int m_state = 0;
};

}  // namespace gui::item
