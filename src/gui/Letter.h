#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "veltmark/core/VltBaseObject.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic
namespace veltmark::gui {
class VltButton;
}
namespace veltmark::tween {
class Tween;
}

namespace gui {

// An envelope at the left edge of the mission screen that points the
// player to an encyclopedia entry: it slides in, waits in its column,
// moves up when a letter above it leaves and slides out when opened,
// swiped or dismissed.
class Letter : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  static constexpr double MOVE_TIME = 0.5;
  // How far the slide-out goes beyond the slide-in.
  static constexpr double HIDE_EXTRA = 30;

  Letter(veltmark::graphic::IVltViewManager& viewManager, double x, double y, std::string code);

  // One face: the back of the code's category, the entry's icon, the frame art.
  ViewPtr createHand(veltmark::graphic::IVltViewManager& viewManager, const std::string& frameName) const;
  // The back art of a code's category; codes of no category get the basics.
  static std::string backArtOf(const std::string& code);

  void hide();
  void moveUp(double y);
  bool isHided() const;
  // A held letter keeps its height (a move up waits) and still slides in
  // and out.
  void holdHeight(bool held) { m_heightHeld = held; }

  std::shared_ptr<veltmark::gui::VltButton> butLetter;
  std::int32_t missionNum = -1;
  double waveNum = -1;
  std::string code;
  std::shared_ptr<veltmark::tween::Tween> m_tweenX;
  std::shared_ptr<veltmark::tween::Tween> m_tweenY;
  std::int32_t c_shift = 130;
  bool m_hiding = false;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  bool m_heightHeld = false;
};

}  // namespace gui
