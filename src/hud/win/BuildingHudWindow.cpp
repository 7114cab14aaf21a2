/*
 * Ties one seize button to the building the window stands on. Three buttons, for gold, mana and
 * skulls, are made once in the constructor, and butCapture points at the one that suits the
 * current building. reInitWindow binds the building, picks and fills the button and shows the
 * window; customProcess then steps the button and matches its hint to its selection. An activated
 * button goes to the mission as a seize, and the building's transformed signal leads back into
 * reInitWindow or hides the window.
 */
#include "hud/win/BuildingHudWindow.h"

#include "actorview/BuildingViewBuilder.h"
#include "hud/GameHints.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HudHelper.h"
#include "hud/item/IconAndText.h"
#include "media/SoundConst.h"
#include "mission/Mission.h"
#include "mission/mapview/MapView.h"
#include "text/TextRes.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/actor/Building.h"

namespace hud::win {

namespace {

using item::HWCompleteSmartIcon;
using item::IconAndText;
using mission::MapView;
using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;
using veltmark::tdengine::Building;
using veltmark::tdengine::GameResource;

// False also for a missing button or image, so callers may ask before the first building and after
// disposal.
bool visible(const std::shared_ptr<HWCompleteSmartIcon>& button) {
  return button && button->image && button->image->get_visible();
}

}  // namespace

BuildingHudWindow::BuildingHudWindow(std::shared_ptr<mission::MissionApp> missionApp)
    : BaseHudWindow(std::move(missionApp)) {
  buildingChanged = false;
  butCapture.reset();
  butCaptureByGold = createCaptureButton(get_goldParameter(), IconAndText::TEXT_TYPE_GOLD);
  butCaptureByMana = createCaptureButton(get_manaParameter(), IconAndText::TEXT_TYPE_MANA);
  // The window owns this parameter, unlike the gold and mana ones it takes from its getters, so
  // customProcess must copy the mission's count into it.
  m_skullParameter =
      std::make_shared<Parameter>(std::make_shared<ParameterDef>("skull", 0));  // quoted-names: the resource
  m_skullParameter->set_value(get_mission()->get_skull());
  butCaptureBySkull = createCaptureButton(m_skullParameter, IconAndText::TEXT_TYPE_SKULL);
  set_ref_building(nullptr);
}

// The three buttons start hidden and share one slot; the handler needs no resource, since the
// mission is given the building alone.
std::shared_ptr<HWCompleteSmartIcon> BuildingHudWindow::createCaptureButton(
    const std::shared_ptr<Parameter>& param, std::int32_t type) {
  const auto& viewManager = get_viewManager();
  auto button = item::HudHelper::createHWCompleteSmartIcon(
      viewManager, viewManager->createAnimation(CAPTURE_ICONS_ID), param, PRICE_PLACEHOLDER, type);
  image->addChild(button->image);
  button->image->set_visible(false);
  button->signalActivate.addSlot(this, &BuildingHudWindow::onCaptureActivated);
  return button;
}

// The old building loses its slot before the reference is replaced, while the object is still
// held. Null leaves the window without a building; the range getter then gives -1 and the name
// getter an empty string.
Building* BuildingHudWindow::set_ref_building(Building* building) {
  if (m_refBuilding && m_refBuilding.get() != building)
    m_refBuilding->signalTransformed.removeSlot(this, &BuildingHudWindow::onBuildingTransformed);
  m_refBuilding = veltmark::core::sharedAs<Building>(building);
  if (m_refBuilding)
    m_refBuilding->signalTransformed.addSlot(this, &BuildingHudWindow::onBuildingTransformed);
  return m_refBuilding.get();
}

bool BuildingHudWindow::buttonShown() const { return visible(butCapture); }

// The building must not be null, since its range is read without a test. The button is chosen and
// filled before showAt, which clears the selection of that same button.
void BuildingHudWindow::reInitWindow(Building* building) {
  if (building != m_refBuilding.get()) {
    set_ref_building(building);
    buildingChanged = true;
  }
  isUpdated = true;
  set_radius(building->get_range());
  const std::optional<GameResource> resource = building->get_seizeResource();
  // Any resource but gold and premium, and also no resource at all, falls to the mana button.
  butCapture = resource == GameResource::GOLD      ? butCaptureByGold
               : resource == GameResource::PREMIUM ? butCaptureBySkull
                                                   : butCaptureByMana;
  for (const auto& button : {butCaptureByGold, butCaptureByMana, butCaptureBySkull})
    button->image->set_visible(button == butCapture);
  // Without a "structure" parameter nothing can be seized either.
  butCapture->image->set_visible(building->getSeizeParameter() != nullptr && building->get_canBeSeized());
  if (butCapture->image->get_visible()) {
    updateButtonIconView(butCapture);
    if (const auto hints = gameHints()) hints->updateBuildingHint(GameHints::HUD_HINT_BUILDING, *building);
  }
  showAt(building->x * MapView::MAP_TILE_SIDE, building->y * MapView::MAP_TILE_SIDE);
}

void BuildingHudWindow::updateButtonIconView(const std::shared_ptr<HWCompleteSmartIcon>& button) {
  if (!button || !m_refBuilding) return;
  // The picture's frame follows the building's kind; without a definition or an animated picture
  // the old frame stays and only the price is set.
  if (m_refBuilding->get_def()) {
    if (auto* picture = dynamic_cast<veltmark::graphic::IVltAnimation*>(button->smartIcon->icon.get())) {
      picture->gotoFrame(
          actorview::BuildingViewBuilder::getCaptureIconNum(m_refBuilding->get_def()->subName));
      picture->stop();
    }
  }
  button->setCost(m_refBuilding->get_seizeCost());
}

void BuildingHudWindow::onCaptureActivated(item::HWCompleteIcon*) {
  if (m_refBuilding) get_mission()->seizeBuilding(m_refBuilding.get());
}

// A building that has the self-dispose parameter is let go and the window hides. Any other runs
// through reInitWindow again, as its resource, price and range may now differ.
void BuildingHudWindow::onBuildingTransformed(veltmark::actor::Actor*) {
  // While hidden the window only keeps its building: it neither refreshes
  // nor shows itself unasked.
  if (!isShowed() || !m_refBuilding) return;
  updateButtonIconView(butCapture);
  if (m_refBuilding->getParameter(SELF_DISPOSE_TIME)) {
    set_ref_building(nullptr);
    hide();
  } else {
    reInitWindow(m_refBuilding.get());
  }
}

// The sound marks an opening or a move to another building, so a transformation of the building on
// show refreshes the window without it.
void BuildingHudWindow::showAt(double x, double y) {
  if ((!isShowed() || buildingChanged) && m_refBuilding && m_refBuilding->get_def()) {
    media::SoundConst::playOpenBuildingSound(m_refBuilding->get_def()->originalSubName,
                                             m_refBuilding->get_def()->subName);
  }
  BaseHudWindow::showAt(x, y);
  if (butCapture) butCapture->set_selected(false);
}

bool BuildingHudWindow::hitTest(double x, double y) {
  if (BaseHudWindow::hitTest(x, y)) return true;
  return buttonShown() && butCapture->image->hitTest(x, y);
}

void BuildingHudWindow::setSector(int sector) {
  BaseHudWindow::setSector(sector);
  if (!butCapture) return;
  // The left top sector puts the button at 45 degrees, the right bottom one at -135, and a sector
  // not named here at -45; the distance stays 3.3 tile sides.
  const double angle = sector == PLACE_LEFT_TOP       ? 45
                       : sector == PLACE_RIGHT_TOP    ? 135
                       : sector == PLACE_RIGHT_BOTTOM ? -135
                                                      : -45;
  setPosByAngle(butCapture->image, angle, BUTTON_RAD * MapView::MAP_TILE_SIDE);
  increaseButtonRectangle(butCapture->image);
}

double BuildingHudWindow::createAllTween() {
  double delay = BaseHudWindow::createAllTween();
  if (buttonShown()) delay = createAppearTween_100(butCapture->image, delay);
  return delay;
}

void BuildingHudWindow::customProcess(double dt) {
  BaseHudWindow::customProcess(dt);
  if (buttonShown()) {
    if (butCapture == butCaptureBySkull) m_skullParameter->set_value(get_mission()->get_skull());
    butCapture->process(dt);
    if (const auto hints = gameHints()) {
      const auto hint = hints->getHintWindow(GameHints::HUD_HINT_BUILDING);
      // A hint is on screen while its image hangs in a parent. Comparing that with the selection
      // shows or hides the hint only on a change, not in each step.
      const bool onScreen = hint && hint->get_image() && hint->get_image()->get_parent() != nullptr;
      if (butCapture->get_selected() && !onScreen) {
        showButtonHint(GameHints::HUD_HINT_BUILDING);
      } else if (!butCapture->get_selected() && onScreen) {
        hints->hideHint();
      }
    }
  }
  buildingChanged = false;
}

std::string BuildingHudWindow::get_subName() const {
  return m_refBuilding && m_refBuilding->get_def() ? m_refBuilding->get_def()->originalSubName
                                                   : std::string();
}

std::string BuildingHudWindow::get_caption() const { return text::TextRes::getBuildingName(get_subName()); }
double BuildingHudWindow::get_range() const { return m_refBuilding ? m_refBuilding->get_range() : -1; }

BuildingHudWindow::ParameterPtr BuildingHudWindow::get_seizeParameter() const {
  return m_refBuilding ? m_refBuilding->getSeizeParameter() : nullptr;
}

std::optional<veltmark::tdengine::GameResource> BuildingHudWindow::get_seizeResource() const {
  return m_refBuilding ? m_refBuilding->get_seizeResource() : std::nullopt;
}

void BuildingHudWindow::customDispose() {
  set_ref_building(nullptr);
  // Pointers to the members let the loop empty them. butCapture only repeats one of the three, so
  // it is dropped and not disposed a second time.
  for (auto* button : {&butCaptureByGold, &butCaptureByMana, &butCaptureBySkull}) {
    if (*button) {
      (*button)->signalActivate.removeSlot(this, &BuildingHudWindow::onCaptureActivated);
      (*button)->dispose();
    }
    button->reset();
  }
  butCapture.reset();
  m_skullParameter.reset();
  BaseHudWindow::customDispose();
}

}  // namespace hud::win
