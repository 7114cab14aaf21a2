#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hud/ControlLayer.h"
#include "platform/display/Geometry.h"

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace data {
struct AttackLineOpt;
}

namespace hud {

namespace item {
class AttackLineIcon;
}

// The column of coming waves at the right edge. It slides so that the next
// wave's icon reaches a fixed point as the wave starts, drops the icon of
// every started wave, and shows a wave's hint while the pointer rests on its
// icon. It takes no pointer events.
class AttackLine : public ControlLayer {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  AttackLine(std::shared_ptr<mission::MissionApp> missionApp, IControlData* controlData);

  void resize();
  bool get_enable() const;
  bool set_enable(bool value);

  void oCreateViewContainer(const data::AttackLineOpt& opt);
  void oCreateIcons(const data::AttackLineOpt& opt);
  void createHintBlock(const data::AttackLineOpt& opt);
  // ratio: the wave timer over its period, 1 as a wave starts, 0 at the next.
  void oUpdateIconsPlace(int index, double ratio);
  void processHintBlock();
  void disposeHintBlock();
  // Drops the hint's and the highlight's links to an icon about to go.
  void forgetIcon(const item::AttackLineIcon* icon);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_iconsPlace;
  ViewPtr panelBack;
  std::vector<std::shared_ptr<item::AttackLineIcon>> m_allIcons;
  int m_nextIndexForDelete = 0;
  // The hint's anchor; its width and height are always 1.
  std::optional<platform::display::Rectangle> m_hintRect;
  std::int32_t mode = 0;
  double m_iconStep = 0;
  double m_ZeroPoint = 0;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // Shows the icons that stand whole below the panel's top plank; those
  // above wait unseen, as no wave is shown cut in half.
  void showIconsBelowPlank();
  // Whether a point of the container lies near the icon's box.
  bool nearIcon(int index, const platform::display::Point& inLine) const;

  // The icon the hint is shown for: none while the hint is closed.
  item::AttackLineIcon* m_hintIcon = nullptr;
  // The icon whose text the wave hint's window holds (only this layer fills
  // that window), so that coming back to it lays no text out again.
  item::AttackLineIcon* m_hintTextIcon = nullptr;
  // The highlighted icon.
  item::AttackLineIcon* m_overIcon = nullptr;
  // Every icon's box in the container, taken once (an icon never changes
  // and moves only with the container), so that the pointer is tested
  // exactly only against the icons near it.
  std::vector<platform::display::Rectangle> m_iconBoxes;
};

}  // namespace hud
