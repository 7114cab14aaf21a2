#pragma once

#include <memory>
#include <string>

#include "media/SoundId.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace hud::item {

class HWIcon;
class HWConfirmIcon;

// A two-tap command: the first tap on the icon selects it and shows the
// confirm icon in its place; a tap on an enabled confirm icon carries the
// command out. Selection changes are reported, with a click, at the next
// step.
class HWCompleteIcon : public veltmark::core::VltBaseObject {
 public:
  static constexpr media::SoundId SELECT_SOUND = media::SoundId::ButtonClick;

  HWCompleteIcon(veltmark::graphic::IVltViewManager& viewManager, std::shared_ptr<HWIcon> icon,
                 std::shared_ptr<HWConfirmIcon> confirm);

  bool get_selected() const { return m_selected; }
  bool set_selected(bool selected);
  // -1 keeps the labels' colour.
  void setText(const std::string& text, int color = -1);

  void onIconActivate(HWIcon* icon);
  void onIconConfirmActivate(HWIcon* icon);

  veltmark::signal::VltSignal1<HWCompleteIcon*> signalActivate;
  veltmark::signal::VltSignal2<HWCompleteIcon*, bool> signalSwitchSelected;
  std::shared_ptr<HWIcon> icon;
  std::shared_ptr<HWConfirmIcon> icConfirm;
  bool m_selected = false;
  bool savedSelectState = false;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;

 protected:
  void createViewBlock(veltmark::graphic::IVltViewManager& viewManager);
  void disposeViewBlock();
  void processViewBlock(double) {}
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace hud::item
