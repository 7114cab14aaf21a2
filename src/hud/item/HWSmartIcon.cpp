/*
 * Keeps an icon's enabled flag, shade and price colour in line with a resource. Each step calls
 * updateState, which compares the resource with the price when its value has moved and passes the
 * result to set_enable; a flip of the flag then redraws through changeIconView. setCost redraws at
 * once but leaves the flag to the next evaluation.
 */
#include "hud/item/HWSmartIcon.h"

#include <array>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "hud/item/HWSmartIconDef.h"
#include "hud/item/IconAndText.h"
#include "ids/ICON_ID.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

namespace {

using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;

// A resource of its own for an icon without one: it always holds 1.
std::shared_ptr<Parameter> ownResource() {
  return std::make_shared<Parameter>(std::make_shared<ParameterDef>("", 0, 1, 1.0));
}

}  // namespace

int HWSmartIcon::towerFrame(const std::string& towerKind) {
  for (const auto& [kind, frame] : ids::ICON_ID::TOWER_ICON_FRAMES) {
    if (kind == towerKind) return frame;
  }
  return 1;
}

std::string HWSmartIcon::costText(double cost) {
  char text[32];
  // Fifteen significant digits without trailing zeros hide binary rounding: 2.5 gives "2.5" and
  // 0.1 + 0.2 gives "0.3". The longest result, with sign and exponent, fits the buffer.
  std::snprintf(text, sizeof text, "%.15g", cost);
  return text;
}

HWSmartIcon::HWSmartIcon(const HWSmartIconDef& def) : HWIcon(def) {
  if (def.param) {
    ref_param = def.param;
    m_cost = def.cost;
    m_costTxt = costText(def.cost);
  } else {
    ref_param = ownResource();
    // The price equals the resource's own value, so the icon counts as affordable, and the empty
    // text leaves its label blank.
    m_cost = ref_param->get_value();
    m_costTxt.clear();
  }
  m_shadow = createArt(*def.viewManager, def.iconShadowID);
  // Placed directly above the picture and below the frames and the label, so the shade darkens the
  // picture only.
  image->addChildAt(m_shadow, image->getChildIndex(icon.get()) + 1);
  // The enabled look as the plain icon's construction draws it, now that the
  // shade and the price exist.
  HWSmartIcon::changeIconView(m_enable);
  updateState();
}

void HWSmartIcon::setCost(double cost) {
  m_cost = cost;
  m_costTxt = costText(cost);
  // Forces the next updateState to compare again even if the resource stood still. With 100 held,
  // raising the price from 50 to 150 turns the label to the warning colour now and disables the
  // icon at the next step.
  savedValue = -1.0;
  changeIconView(m_enable);
}

bool HWSmartIcon::paramCheck() const { return ref_param && ref_param->get_value() >= m_cost; }

void HWSmartIcon::updateState() {
  if (!ref_param) return;
  const double value = ref_param->get_value();
  // Skipping unchanged values also lets a flag set from outside stand until the resource moves.
  if (savedValue == value) return;
  savedValue = value;
  // A resource equal to the price is enough: 150 held against 150 enables, 149 does not.
  set_enable(value >= m_cost);
}

// Works only when the picture is an animation; a bitmap or sprite is left as it is. It stops on
// the chosen frame so the picture does not run on to other kinds.
void HWSmartIcon::reInitTower(const std::string& towerKind) {
  auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(icon.get());
  if (animation == nullptr) return;
  animation->gotoFrame(towerFrame(towerKind));
  animation->stop();
}

void HWSmartIcon::changeIconView(bool enabled) {
  if (icText && ref_param) {
    // The exact opposite of the enabling test, so an equal amount keeps the main colour.
    icText->setText(m_costTxt,
                    m_cost > ref_param->get_value() ? IconAndText::COLOR_WARNING : IconAndText::COLOR_MAIN);
  }
  if (m_shadow) m_shadow->set_visible(!enabled);
}

void HWSmartIcon::customProcess(double dt) {
  updateState();
  HWIcon::customProcess(dt);
}

void HWSmartIcon::customDispose() {
  // Dropped first: from here on updateState returns early and paramCheck gives false.
  ref_param.reset();
  if (m_shadow) {
    m_shadow->dispose();
    m_shadow.reset();
  }
  HWIcon::customDispose();
}

}  // namespace hud::item
