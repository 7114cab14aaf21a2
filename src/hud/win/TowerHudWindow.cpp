/*
 * Shows one tower's rank, experience and sell price, with up to two upgrade branches. reInitWindow
 * binds the tower, fills the buttons and shows the window; while it is shown, customProcess
 * updates the enabled state, the experience bar, the branch hints and the next radius in each
 * step. Button signals come back through onSwitchSelected and onLockTouched, which let one choice
 * stand at a time: a selected button, or a tapped lock held in m_lockShown. The number of branches
 * on offer is read back from the visibility of the two buttons. hide lets the tower go.
 */
#include "hud/win/TowerHudWindow.h"

#include <algorithm>
#include <cmath>

#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "hud/GameHints.h"
#include "hud/TextFormatConst.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HudHelper.h"
#include "hud/item/UpgradeButton.h"
#include "ids/RACE_ID.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "metagame/MissionRestrictions.h"
#include "mission/IMissionInfo.h"
#include "mission/mapview/MapView.h"
#include "text/TextRes.h"
#include "veltmark/actor/Actor.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace hud::win {

namespace {

using app::ScreenConst;
using mission::MapView;
using veltmark::tdengine::Tower;

// The interface click, as for a selection.
constexpr media::SoundId LOCK_TAP_SOUND = media::SoundId::ButtonClick;

bool visibleImage(const std::shared_ptr<item::UpgradeButton>& button) {
  return button && button->image && button->image->get_visible();
}

bool hintOnScreen(const GameHints& hints, std::int32_t id) {
  const auto window = hints.getHintWindow(id);
  return window && window->get_image() && window->get_image()->get_parent() != nullptr;
}

}  // namespace

TowerHudWindow::TowerHudWindow(std::shared_ptr<mission::MissionApp> missionApp)
    : BaseHudWindow(std::move(missionApp)) {
  __rank_width = 30;
  towerChanged = false;
  // -1 differs from a factor of 0, so that the first update still sets the bar for a tower without
  // experience.
  m_xpFactor = -1;
  colorFrame = 1;
  const auto& viewManager = get_viewManager();
  xpIndicator = viewManager->createAnimation(XP_BAR_ID);
  image->addChild(xpIndicator);
  txtRank = TextFormatConst::createRankText(*viewManager, __rank_width);
  image->addChild(txtRank);
  butSell = item::HudHelper::createHWSellCompleteIcon(viewManager, SELL_PLACEHOLDER);
  image->addChild(butSell->image);
  butUpgrade1 = veltmark::core::create<item::UpgradeButton>(viewManager, get_goldParameter());
  butUpgrade2 = veltmark::core::create<item::UpgradeButton>(viewManager, get_goldParameter());
  image->addChild(butUpgrade2->image);
  image->addChild(butUpgrade1->image);
  set_ref_tower(nullptr);
  butSell->signalSwitchSelected.addSlot(this, &TowerHudWindow::onSwitchSelected);
  butUpgrade1->signalSwitchSelected.addSlot(this, &TowerHudWindow::onSwitchSelected);
  butUpgrade2->signalSwitchSelected.addSlot(this, &TowerHudWindow::onSwitchSelected);
  butUpgrade1->signalLockTouched.addSlot(this, &TowerHudWindow::onLockTouched);
  butUpgrade2->signalLockTouched.addSlot(this, &TowerHudWindow::onLockTouched);
}

// The early return keeps the slots from being connected twice for one tower. On a change the old
// tower loses its slots before the reference moves, so a tower no longer shown cannot mark the
// window as updated. Null only unbinds.
Tower* TowerHudWindow::set_ref_tower(Tower* tower) {
  if (tower == __refTower.get()) return tower;
  if (__refTower) {
    __refTower->signalPropertyAdded.removeSlot(this, &TowerHudWindow::onTowerPropertyAdded);
    __refTower->signalPropertyRemoved.removeSlot(this, &TowerHudWindow::onTowerPropertyRemoved);
  }
  __refTower = veltmark::core::sharedAs<Tower>(tower);
  if (__refTower) {
    __refTower->signalPropertyAdded.addSlot(this, &TowerHudWindow::onTowerPropertyAdded);
    __refTower->signalPropertyRemoved.addSlot(this, &TowerHudWindow::onTowerPropertyRemoved);
  }
  return __refTower.get();
}

void TowerHudWindow::onTowerPropertyAdded(veltmark::actor::Actor*, veltmark::actor::Property*) {
  isUpdated = true;
}
void TowerHudWindow::onTowerPropertyRemoved(veltmark::actor::Actor*, veltmark::actor::Property*) {
  isUpdated = true;
}

bool TowerHudWindow::hasUpgrade1() const { return visibleImage(butUpgrade1); }
bool TowerHudWindow::hasUpgrade2() const { return visibleImage(butUpgrade2); }

// The tower must not be null, as its race is read without a test. Visibility is set before showAt,
// because hasUpgrade1 and hasUpgrade2 read it back when the buttons are placed, tested for hits
// and tweened.
void TowerHudWindow::reInitWindow(Tower* tower) {
  if (tower != __refTower.get()) {
    set_ref_tower(tower);
    towerChanged = true;
  }
  isUpdated = true;
  const std::string& race = tower->get_race();
  colorFrame = race == ids::RACE_ID::Demons ? 3 : race == ids::RACE_ID::Undead ? 2 : 1;
  if (auto* rank = dynamic_cast<veltmark::graphic::IVltTextField*>(txtRank.get()))
    rank->set_text(std::to_string(tower->get_rank()));
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  butSell->setText(std::to_string(mission.getTowerSellPrice(*tower)));
  set_radius(tower->get_range());
  butUpgrade1->enableUpgradeButton(mission.checkUnlockTowerUpgrade(*tower, 0), colorFrame);
  butUpgrade2->enableUpgradeButton(mission.checkUnlockTowerUpgrade(*tower, 1), colorFrame);
  // One price serves both branches: that of the next rank, so a tower of rank 2 is asked for the
  // cost of rank 3.
  const double cost = mission.getTowerUpgradeCost(tower->get_rank() + 1, *tower);
  butUpgrade1->setCost(cost);
  butUpgrade2->setCost(cost);
  const int branches = tower->getUpgradeDirCount();
  butUpgrade1->image->set_visible(branches >= 1);
  butUpgrade2->image->set_visible(branches >= 2);
  for (int i = 0; i < 2; ++i) {
    const auto& button = i == 0 ? butUpgrade1 : butUpgrade2;
    if (!button->image->get_visible()) continue;
    // A branch the tower cannot name keeps its picture and hint as they were.
    const auto upgrade = tower->getUpgrade(i);
    if (!upgrade) continue;
    button->smartIcon->reInitTower(upgrade->subName);
    // Forced, because the stored reason may be the same text from another tower while the upgrade
    // and its figures differ.
    updateBranchHint(i, true);
  }
  showAt(MapView::MAP_TILE_SIDE * tower->x, MapView::MAP_TILE_SIDE * tower->y);
}

// The sound plays on opening or on a move to another tower, not on a refresh of the one on show.
// Selections and the lock's hint are cleared, so that each showing starts its two taps anew.
void TowerHudWindow::showAt(double x, double y) {
  if ((!isShowed() || towerChanged) && __refTower)
    media::SoundConst::playOpenTowerSound(__refTower->get_race());
  BaseHudWindow::showAt(x, y);
  m_lockShown = -1;
  butSell->set_selected(false);
  butUpgrade1->set_selected(false);
  butUpgrade2->set_selected(false);
  if (__refTower && __refTower->isMaxRank()) {
    butUpgrade1->image->set_visible(false);
    butUpgrade2->image->set_visible(false);
  }
}

// Unbinding makes the next reInitWindow see a change even for the same tower, and the tower's
// signals no longer reach the hidden window.
void TowerHudWindow::hide() {
  m_lockShown = -1;
  set_ref_tower(nullptr);
  BaseHudWindow::hide();
}

// The second upgrade button is asked only while visible: with one branch it lies hidden at the
// first one's place.
bool TowerHudWindow::hitTest(double x, double y) {
  if (BaseHudWindow::hitTest(x, y)) return true;
  if (butSell->image->hitTest(x, y)) return true;
  if (hasUpgrade1() && butUpgrade1->image->hitTest(x, y)) return true;
  return hasUpgrade2() && butUpgrade2->image->hitTest(x, y);
}

// Places the parts by sector. The upgrades stand at 90 degrees, or 18 degrees to each side of it
// when there are two, and sign turns them to the opposite side of the window. The experience bar
// is mirrored by its scales instead of being moved.
void TowerHudWindow::setSector(int sector) {
  const double side = MapView::MAP_TILE_SIDE;
  const double radius = side * WINDOW_BUT_RAD;
  const bool two = hasUpgrade2();
  BaseHudWindow::setSector(sector);
  const double a1 = two ? 108 : 90;
  const double a2 = two ? 72 : 90;
  const double off = ScreenConst::applyYFactor(ScreenConst::isIPad() ? -63 : -26);
  const double hh = ScreenConst::isIPad() ? txtRank->get_height() * 0.5
                                          : txtRank->get_height() * 0.5 - ScreenConst::applyYFactor(-1);
  txtRank->set_x(-0.5 * __rank_width);
  double sell = -170;
  double sign = -1;
  double scaleX = 1;
  double scaleY = 1;
  double rankY = off - hh;
  switch (sector) {
    case PLACE_LEFT_TOP:
      sell = 10, sign = 1, scaleX = -1, scaleY = -1, rankY = -off - hh;
      break;
    case PLACE_RIGHT_TOP:
      sell = 170, sign = 1, scaleX = 1, scaleY = -1, rankY = -off - hh;
      break;
    case PLACE_LEFT_BOTTOM:
      sell = -10, sign = -1, scaleX = -1, scaleY = 1, rankY = off - hh;
      break;
    default:
      break;
  }
  setPosByAngle(butSell->image, sell, radius);
  setPosByAngle(butUpgrade1->image, sign * a1, radius);
  setPosByAngle(butUpgrade2->image, sign * a2, radius);
  xpIndicator->set_scaleX(scaleX);
  xpIndicator->set_scaleY(scaleY);
  txtRank->set_y(rankY);
  const ViewPtr& up1 = butUpgrade1->image;
  const ViewPtr& up2 = butUpgrade2->image;
  if (!two) {
    up2->set_x(up1->get_x());
    up2->set_y(up1->get_y());
  } else {
    // The pair stays on the map near its left and right edges.
    double n = (up2->get_x() - up1->get_x()) * 0.5;
    // v is the window's column in tile sides. With the buttons at -20 and 20, n is 20: below
    // column 2 both move by 30, to 10 and 50, and below column 4 by 20, to 0 and 40. Near the
    // right edge the same moves go the other way.
    const double v = image->get_x() / side;
    const double cols = get_mapView()->cols;
    double shift = 0;
    if (v < 2) {
      shift = 1.5 * n;
    } else if (v < 4) {
      shift = n;
    } else if (cols - 2 - v < 0) {
      n *= 1.5;
      shift = -n;
    } else if (cols - 4 - v < 0) {
      shift = -n;
    }
    up1->set_x(up1->get_x() + shift);
    up2->set_x(up2->get_x() + shift);
  }
  increaseButtonRectangle(up1);
  increaseButtonRectangle(up2);
  // The sell icon and its price too: a hint docked by the upgrades alone
  // lay over the price where the sell icon stands on the hint's side.
  increaseButtonRectangle(butSell->image);
  keepButtonsInField({butSell->image, up1, up2});
}

void TowerHudWindow::updateXPIndicator(double factor) {
  if (factor == m_xpFactor) return;
  m_xpFactor = factor;
  auto* bar = dynamic_cast<veltmark::graphic::IVltAnimation*>(xpIndicator.get());
  if (bar == nullptr) return;
  // NaN and negative factors fall to the first frame, never to an undefined
  // conversion.
  const double clamped = std::isnan(factor) ? 0.0 : std::clamp(factor, 0.0, 1.0);
  // Frames count from 1. With 101 frames a factor of 0.5 gives floor(100 * 0.5) + 1 = 51, 0 gives
  // 1 and 1 gives 101, so the last frame appears only at full experience.
  const int frame = static_cast<int>(std::floor((bar->get_totalFrames() - 1) * clamped)) + 1;
  bar->gotoFrame(frame);
  bar->stop();
}

void TowerHudWindow::onSwitchSelected(item::HWCompleteIcon* icon, bool selected) {
  // The icon plays its own click: one sound per selection.
  if (!selected) return;
  // A selection takes over from a tapped lock, whose own hint then has no reason to stay.
  m_lockShown = -1;
  for (const auto& other : {butSell, std::static_pointer_cast<item::HWCompleteIcon>(butUpgrade1),
                            std::static_pointer_cast<item::HWCompleteIcon>(butUpgrade2)}) {
    if (other && other.get() != icon) other->set_selected(false);
  }
}

void TowerHudWindow::onLockTouched(item::ButtonWithLock* button) {
  const int branch = button == butUpgrade1.get() ? 0 : button == butUpgrade2.get() ? 1 : -1;
  if (branch < 0 || !isShowed()) return;
  // No button may stay selected beside a tapped lock, or two reasons for a hint would stand at
  // once.
  for (const auto& icon : {butSell, std::static_pointer_cast<item::HWCompleteIcon>(butUpgrade1),
                           std::static_pointer_cast<item::HWCompleteIcon>(butUpgrade2)})
    icon->set_selected(false);
  m_lockShown = branch;
  media::SoundConst::playSoundID(LOCK_TAP_SOUND);
}

// Says what stands in the way of a branch, in this order: the lock, then experience, then gold. An
// empty text means that nothing does, but also that there is no tower or no such branch.
std::string TowerHudWindow::upgradeReason(int branch) const {
  if (!__refTower) return {};
  const auto upgrade = __refTower->getUpgrade(branch);
  if (!upgrade) return {};
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  const text::ITextRes& texts = text::TextRes::instance();
  if (!mission.checkUnlockTowerUpgrade(*__refTower, branch)) {
    const auto& locks = mission.get_missionRestrictions();
    const auto opening = locks ? openingOf(branch, *locks, upgrade->subName) : std::nullopt;
    if (!opening) return texts.UPGRADE_LOCKED();
    if (opening->mission == locks->__saveCurMission)
      return app::GlobalText::formatStr(texts.UPGRADE_OPENS_AT_WAVE(), opening->wave).value_or("");
    return app::GlobalText::formatStr(texts.UPGRADE_OPENS_IN_LEVEL(), opening->mission).value_or("");
  }
  if (__refTower->getXPFactor() < 1) return texts.UPGRADE_NEEDS_EXPERIENCE();
  const std::int32_t cost = mission.getTowerUpgradeCost(__refTower->get_rank() + 1, *__refTower);
  const double gold = mission.get_gold();
  // A negative cost is not compared, so gold does not hold such an upgrade back.
  if (cost >= 0 && gold < cost) {
    // Rounded up, so that a price of 120 with 99.5 gold reports 21, and a shortage of a fraction
    // is not shown as 0.
    const auto missing = static_cast<std::int32_t>(std::ceil(cost - gold));
    return app::GlobalText::formatStr(texts.UPGRADE_NEEDS_GOLD(), missing).value_or("");
  }
  return {};
}

std::optional<metagame::MissionRestrictions::OpenPoint> TowerHudWindow::openingOf(
    int branch, const metagame::MissionRestrictions& locks, const std::string& upgrade) const {
  // The reason can be asked for in each step, so the search result is kept for each branch and
  // renewed only when the upgrade, the mission or the wave differs from the stored one. An empty
  // result is kept too.
  OpeningSeen& seen = m_openingSeen[branch];
  if (seen.upgrade != upgrade || seen.mission != locks.__saveCurMission || seen.wave != locks.__saveCurWave) {
    seen = {upgrade, locks.__saveCurMission, locks.__saveCurWave, locks.findOpening(upgrade)};
  }
  return seen.opening;
}

// Rewrites a branch's hint only when forced or when the reason has changed. With a price of 100,
// gold rising from 90 to 95 changes the shortage from 10 to 5; a rise from 90.2 to 90.4 leaves it
// at 10 and nothing is rewritten.
void TowerHudWindow::updateBranchHint(int branch, bool force) {
  const std::shared_ptr<GameHints> hints = gameHints();
  if (!hints || !__refTower) return;
  const auto upgrade = __refTower->getUpgrade(branch);
  if (!upgrade) return;
  std::string reason = upgradeReason(branch);
  std::string& shown = m_hintReasons[branch];
  if (!force && reason == shown) return;
  shown = std::move(reason);
  const auto& button = branch == 0 ? butUpgrade1 : butUpgrade2;
  const std::int32_t hintId = branch == 0 ? GameHints::HUD_HINT_TOWER_L : GameHints::HUD_HINT_TOWER_R;
  const std::string ownKind = __refTower->get_def() ? __refTower->get_def()->subName : std::string();
  hints->updateTowerHint(hintId, upgrade->subName, button->isEnable(), ownKind, shown,
                         towerFactorsAt(static_cast<int>(__refTower->x), static_cast<int>(__refTower->y)));
  // A hint on screen takes its new size at its place.
  if (hintOnScreen(*hints, hintId)) showButtonHint(hintId);
}

// Shows the hint while its branch is selected or its lock was tapped, and hides it otherwise. In
// the first case the result is the radius of the upgrade, if the tower has one; else next passes
// through, so that the calls for both branches can be chained.
double TowerHudWindow::processBranchHint(int branch, std::int32_t hintId, double next) {
  const std::shared_ptr<GameHints> hints = gameHints();
  if (!hints || !__refTower) return next;
  const auto& button = branch == 0 ? butUpgrade1 : butUpgrade2;
  const bool onScreen = hintOnScreen(*hints, hintId);
  // The lock must still be visible: once it is gone, the hint that explained it leaves as well.
  const bool lockShown =
      m_lockShown == branch && button->m_iconLock && button->m_iconLock->image->get_visible();
  if (button->get_selected() || lockShown) {
    if (!onScreen) showButtonHint(hintId);
    if (const auto upgrade = __refTower->getUpgrade(branch)) {
      next =
          getTowerRadius(upgrade->subName, static_cast<int>(__refTower->x), static_cast<int>(__refTower->y));
    }
  } else if (onScreen) {
    hints->hideHint();
  }
  return next;
}

void TowerHudWindow::customProcess(double dt) {
  BaseHudWindow::customProcess(dt);
  if (isShowed()) {
    butSell->process(dt);
    butUpgrade1->process(dt);
    butUpgrade2->process(dt);
    if (__refTower) {
      const auto info = get_missionInfo();
      const mission::IMissionInfo& mission = *info;
      const bool has = mission.checkTowerHasUpgrade(*__refTower);
      // Set before updateBranchHint, which passes the enabled state on to the hint.
      butUpgrade1->setEnable(has && mission.checkTowerBranchCanUpgrade(*__refTower, 0));
      butUpgrade2->setEnable(has && mission.checkTowerBranchCanUpgrade(*__refTower, 1));
      updateXPIndicator(__refTower->getXPFactor());
      if (hasUpgrade1()) updateBranchHint(0, false);
      if (hasUpgrade2()) updateBranchHint(1, false);
    }
    // -1 stands for no next radius and survives when neither branch has a hint to show.
    double next = -1;
    next = processBranchHint(0, GameHints::HUD_HINT_TOWER_L, next);
    // Branch 1's hide rule runs whenever its icon is not selected, so that a
    // hint left from a two-branch tower leaves with it.
    if (hasUpgrade2() || !butUpgrade2->get_selected())
      next = processBranchHint(1, GameHints::HUD_HINT_TOWER_R, next);
    set_radiusNext(next);
  }
  towerChanged = false;
}

std::string TowerHudWindow::get_subName() const {
  return __refTower && __refTower->get_def() ? __refTower->get_def()->subName : std::string();
}

std::string TowerHudWindow::get_caption() const { return text::TextRes::getTowerName(get_subName()); }
double TowerHudWindow::get_range() const { return __refTower ? __refTower->get_range() : -1; }
double TowerHudWindow::get_fireRate() const { return __refTower ? __refTower->get_fireRate() : -1; }
double TowerHudWindow::get_damage() const { return __refTower ? __refTower->get_damage() : -1; }

// The parts take their turns by handing on the delay, each starting from what the one before it
// returned. At the highest rank the row ends with the sell button, as there is no upgrade to
// offer.
double TowerHudWindow::createAllTween() {
  double delay = BaseHudWindow::createAllTween();
  delay = createAppearTween_100(butSell->image, delay);
  if (__refTower && __refTower->isMaxRank()) return delay;
  delay = createAppearTween_100(butUpgrade1->image, delay);
  if (hasUpgrade2()) delay = createAppearTween_100(butUpgrade2->image, delay);
  return delay;
}

void TowerHudWindow::customDispose() {
  if (xpIndicator) xpIndicator->dispose();
  xpIndicator.reset();
  // The lock signal belongs to the upgrade buttons alone, so its slot is removed in a loop of its
  // own, before the next loop disposes of them.
  for (const auto& button : {butUpgrade1, butUpgrade2}) {
    if (button) button->signalLockTouched.removeSlot(this, &TowerHudWindow::onLockTouched);
  }
  for (const auto& button : {butSell, std::static_pointer_cast<item::HWCompleteIcon>(butUpgrade1),
                             std::static_pointer_cast<item::HWCompleteIcon>(butUpgrade2)}) {
    if (button) {
      button->signalSwitchSelected.removeSlot(this, &TowerHudWindow::onSwitchSelected);
      button->dispose();
    }
  }
  butSell.reset();
  butUpgrade1.reset();
  butUpgrade2.reset();
  set_ref_tower(nullptr);
  BaseHudWindow::customDispose();
}

}  // namespace hud::win
