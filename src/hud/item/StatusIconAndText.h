#pragma once

#include <memory>
#include <string>

#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::graphic {
class IVltTextField;
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace hud::item {

// One cell of the status panel's line about the selected object: a small
// icon and a number beside it (a value, a value against its maximum, or a
// unit's speed word). A cell with nothing to show hides itself.
class StatusIconAndText : public veltmark::core::VltDisposableObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ParameterPtr = std::shared_ptr<veltmark::core::parameter::Parameter>;

  // The precision that asks for a unit's speed word instead of a number.
  static constexpr double SPEED_PRECISION = 999;

  StatusIconAndText(veltmark::graphic::IVltViewManager& viewManager, const std::string& iconId,
                    const std::string& font, double size, double textX, double textY, double width);

  // A negative value hides the cell; NaN and infinities show no number.
  void showInfo(double value, double precision = 0);
  // Null hides the cell and keeps the last text.
  void showParameter(const ParameterPtr& parameter, bool remaining = false);
  // Rounded half up to the digits, shortest form; "" for NaN or an infinity.
  static std::string toFixed(double value, double digits = 0);

  std::string get_text() const;
  std::string set_text(const std::string& value);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  ViewPtr m_icon;
  ViewPtr m_text;

 protected:
  void customDispose() override;

 private:
  veltmark::graphic::IVltTextField* field() const;
};

}  // namespace hud::item
