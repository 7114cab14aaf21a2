/*
 * Applies price and enabled state to both icons of a two-tap command, so they agree whichever one
 * is showing. Questions about the state are answered by the first icon alone. Selection and
 * signals stay with the base class.
 */
#include "hud/item/HWCompleteSmartIcon.h"

#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWSmartIcon.h"

namespace hud::item {

// The base keeps the same two objects under its own pointers; these typed copies give access to
// the price methods.
HWCompleteSmartIcon::HWCompleteSmartIcon(veltmark::graphic::IVltViewManager& viewManager,
                                         std::shared_ptr<HWSmartIcon> icon,
                                         std::shared_ptr<HWConfirmIcon> confirm)
    : HWCompleteIcon(viewManager, icon, confirm), smartIcon(icon), m_iconConfirm(confirm) {}

void HWCompleteSmartIcon::setCost(double cost) {
  smartIcon->setCost(cost);
  m_iconConfirm->setCost(cost);
}

// The flag set here holds until an icon next re-evaluates its resource, which happens on a step
// after the resource value or the price has changed.
void HWCompleteSmartIcon::setEnable(bool enable) {
  smartIcon->set_enable(enable);
  m_iconConfirm->set_enable(enable);
}

bool HWCompleteSmartIcon::isEnable() const { return smartIcon->get_enable(); }

bool HWCompleteSmartIcon::paramCheck() const { return smartIcon->paramCheck(); }

void HWCompleteSmartIcon::customDispose() {
  if (smartIcon) smartIcon->dispose();
  smartIcon.reset();
  if (m_iconConfirm) m_iconConfirm->dispose();
  m_iconConfirm.reset();
  HWCompleteIcon::customDispose();
}

}  // namespace hud::item
