#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "gui/item/TextButton.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace render {
class KX5VisualManager;
}

namespace veltmark::graphic {
class IVltViewObjectContainer;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui::item {

// A small confirmation window: a picture, the reset question and a yes and a
// no button. A click records the answer; the next processing step reports
// it once through signalYes or signalNo. The owner disposes the window.
class WndYesNo : public veltmark::core::VltBaseObject {
 public:
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  static constexpr int RESULT_NONE = -1;
  static constexpr int RESULT_NO = 0;
  static constexpr int RESULT_YES = 1;

  // params: the device subtree of the yes/no window's layout table.
  WndYesNo(veltmark::graphic::IVltViewObjectContainer& parent, render::KX5VisualManager& viewManager,
           const nlohmann::json& params);

  void onClickYes(TextButton* button, double x, double y, int touchId);
  void onClickNo(TextButton* button, double x, double y, int touchId);

  std::shared_ptr<TextButton> createButtonFromDynamic(render::KX5VisualManager& viewManager,
                                                      const nlohmann::json& element,
                                                      const std::optional<std::string>& text,
                                                      const TextButton::TouchSlot& onTouch);
  void setButtonParams(TextButton& button, const nlohmann::json& element,
                       const std::optional<std::string>& text, const TextButton::TouchSlot& onTouch);

  int get_result() const { return m_result; }

  veltmark::signal::VltSignal0 signalYes;
  veltmark::signal::VltSignal0 signalNo;
  std::shared_ptr<TextButton> m_btnYes;
  std::shared_ptr<TextButton> m_btnNo;
  ContainerPtr m_spWnd;
  ContainerPtr m_sp;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  int m_result = RESULT_NONE;
};

}  // namespace gui::item
