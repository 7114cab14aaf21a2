/*
 * Offers the clearing of one forest through a single button made of a plain icon, a confirm icon
 * and a lock. The constructor builds the button and writes the hint's text, since neither depends
 * on the forest. reInitWindow keeps the forest and shows the window over it, and customProcess
 * then steps the button and keeps the hint in line with its selection. The button's activation has
 * no slot here.
 */
#include "hud/win/CutForesHudWindow.h"

#include "hud/GameHints.h"
#include "hud/item/ButtonWithLock.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWConfirmIconDef.h"
#include "hud/item/HWIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HWSmartIconDef.h"
#include "hud/item/HudHelper.h"
#include "metagame/MissionRestrictions.h"
#include "mission/IMissionInfo.h"
#include "mission/mapview/MapView.h"
#include "text/TextRes.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/map/MapObject.h"

namespace hud::win {

using mission::MapView;

CutForesHudWindow::CutForesHudWindow(std::shared_ptr<mission::MissionApp> missionApp, const ViewPtr& picture,
                                     const std::shared_ptr<veltmark::core::parameter::Parameter>& param,
                                     double price, std::int32_t type)
    : BaseHudWindow(std::move(missionApp)) {
  const auto& viewManager = get_viewManager();
  // The plain and the confirm icon get the same parameter and price, so that both states judge the
  // cost alike; each gets an icon text of its own.
  item::HWConfirmIconDef confirmDef;
  confirmDef.viewManager = viewManager;
  confirmDef.param = param;
  confirmDef.cost = price;
  confirmDef.icText = item::IconAndText::createIconTextByType(*viewManager, type);
  item::HWSmartIconDef smartDef;
  smartDef.viewManager = viewManager;
  smartDef.set_icon(picture);
  smartDef.param = param;
  smartDef.cost = price;
  smartDef.icText = item::IconAndText::createIconTextByType(*viewManager, type);
  auto plain = veltmark::core::create<item::HWSmartIcon>(smartDef);
  auto confirm = veltmark::core::create<item::HWConfirmIcon>(confirmDef);
  auto lock = item::HudHelper::createLockHWIcon(viewManager, 1);
  butCapture = veltmark::core::create<item::ButtonWithLock>(*viewManager, plain, confirm, lock);
  const auto info = get_missionInfo();
  const auto& restrictions = info->get_missionRestrictions();
  // Asked once, at construction; a mission without restrictions leaves the button enabled.
  butCapture->enableButton(!restrictions || restrictions->checkIDAvailable(CUT_SPELL));
  image->addChild(butCapture->image);
  if (const auto hints = gameHints()) {
    if (const auto hint = hints->getHintWindow(GameHints::HUD_HINT_WITH_CAPTION)) {
      const text::ITextRes& texts = text::TextRes::instance();
      hints->setCaptionText(hint, texts.SPELL_GREEN());
      hint->setText(texts.SPELL_GREEN_INFO());
    }
  }
}

// The forest must not be null. With column 4 and row 6 the window stands at 5 and 7 tile sides.
void CutForesHudWindow::reInitWindow(const std::shared_ptr<veltmark::tdengine::map::MapObject>& forest) {
  ref_forest = forest;
  showAt(MapView::MAP_TILE_SIDE * (forest->col + 1), MapView::MAP_TILE_SIDE * (forest->row + 1));
}

// Clears a selection left from an earlier showing, so that the two taps start anew for this
// forest.
void CutForesHudWindow::showAt(double x, double y) {
  BaseHudWindow::showAt(x, y);
  butCapture->set_selected(false);
}

bool CutForesHudWindow::hitTest(double x, double y) {
  if (BaseHudWindow::hitTest(x, y)) return true;
  return butCapture->image->hitTest(x, y);
}

void CutForesHudWindow::setSector(int sector) {
  BaseHudWindow::setSector(sector);
  // The four angles are diagonals, so the button moves to another corner of the window with the
  // sector.
  const double angle = sector == PLACE_LEFT_TOP       ? 45
                       : sector == PLACE_RIGHT_TOP    ? 135
                       : sector == PLACE_RIGHT_BOTTOM ? -135
                                                      : -45;
  setPosByAngle(butCapture->image, angle, MapView::MAP_TILE_SIDE * DEFAULT_WINDOW_RAD);
  increaseButtonRectangle(butCapture->image);
}

double CutForesHudWindow::createAllTween() {
  const double delay = BaseHudWindow::createAllTween();
  return createAppearTween_100(butCapture->image, delay);
}

std::string CutForesHudWindow::get_caption() const { return text::TextRes::instance().ABIL_FOREST(); }

void CutForesHudWindow::customProcess(double dt) {
  BaseHudWindow::customProcess(dt);
  // While hidden, the window neither steps its button nor touches the hint.
  if (!isShowed()) return;
  butCapture->process(dt);
  const auto hints = gameHints();
  if (!hints) return;
  const auto hint = hints->getHintWindow(GameHints::HUD_HINT_WITH_CAPTION);
  const bool onScreen = hint && hint->get_image() && hint->get_image()->get_parent() != nullptr;
  if (butCapture->get_selected() && !onScreen) {
    showButtonHint(GameHints::HUD_HINT_WITH_CAPTION);
  } else if (!butCapture->get_selected() && onScreen) {
    hints->hideHint();
  }
}

void CutForesHudWindow::customDispose() {
  ref_forest.reset();
  // The button is disposed of before its reference goes, while the forest is only released.
  if (butCapture) butCapture->dispose();
  butCapture.reset();
  BaseHudWindow::customDispose();
}

}  // namespace hud::win
