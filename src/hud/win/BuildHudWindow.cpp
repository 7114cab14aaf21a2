/*
 * Offers up to three towers for a map cell. getTileMaskForBuild tells which kinds the tile allows,
 * and updateWindow turns that mask into visible, priced buttons, looks for a cell to build on and
 * shows the window there. showAt in the base then calls back into setSector and createAllTween,
 * which place and animate the visible buttons, so visibility must be settled first. While the
 * window is shown, customProcess follows the selected button with a hint and the range circle. The
 * mask is kept in savedBuildMask until hide.
 */
#include "hud/win/BuildHudWindow.h"

#include <cmath>
#include <utility>

#include "hud/GameHints.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWConfirmIconDef.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HudHelper.h"
#include "hud/item/IconAndText.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/RACE_ID.h"
#include "mission/IMissionInfo.h"
#include "mission/mapview/MapView.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace hud::win {

namespace {

using ids::RACE_ID;
using item::HWCompleteSmartIcon;
using mission::MapView;

const char* const TOWER = ids::ACTOR_TYPE_ID::Tower.c_str();

// Ties a button to its mask bit, tower kind and race. The button is a pointer to member, so one
// static table serves any window through this->*, and the race is held by address, so its value is
// read only on use.
struct Offer {
  std::shared_ptr<HWCompleteSmartIcon> BuildHudWindow::*button;
  int bit;
  const char* kind;
  const std::string* race;
};

// Red, blue, green: the order the cells are tried and the prices set.
const Offer OFFERS[] = {
    {&BuildHudWindow::butRed, BuildHudWindow::MSK_TILE_RED, BuildHudWindow::TEMPLE_TOWER, &RACE_ID::Demons},
    {&BuildHudWindow::butBlue, BuildHudWindow::MSK_TILE_BLUE, BuildHudWindow::CRYPT_TOWER, &RACE_ID::Undead},
    {&BuildHudWindow::butGreen, BuildHudWindow::MSK_TILE_GREEN, BuildHudWindow::DEN_TOWER, &RACE_ID::Orcs},
};

bool isVisible(const std::shared_ptr<HWCompleteSmartIcon>& button) {
  return button && button->image && button->image->get_visible();
}

}  // namespace

// The base constructor has already made image, to which the views are added here. The cross starts
// hidden and is looked up by name later.
BuildHudWindow::BuildHudWindow(std::shared_ptr<mission::MissionApp> missionApp)
    : BaseHudWindow(std::move(missionApp)) {
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  spot = viewManager.createBitmap(SPOT_ID);
  image->addChild(spot);
  // The build place lies at the window's centre on every cell, a
  // high-ground plot's too: the plot is drawn on its own tiles.
  buildPlace = viewManager.createBitmap(BUILD_PLACE_ID);
  image->addChild(buildPlace);
  ViewPtr cross = viewManager.createBitmap(CROSS_ID);
  cross->set_name(CROSS_NAME);
  cross->set_visible(false);
  image->addChild(cross);
  butGreen = createBuildIcon(DEN_TOWER);
  butBlue = createBuildIcon(CRYPT_TOWER);
  butRed = createBuildIcon(TEMPLE_TOWER);
  // Each button reports to the same slot, which keeps the selection to one.
  for (const auto& button : {butGreen, butBlue, butRed})
    button->signalSwitchSelected.addSlot(this, &BuildHudWindow::onSwitchSelected);
  buildAvailable = false;
  createCalcBlock();
}

// The plain and the confirming icon share the gold parameter. The cost is 0 until updateWindow
// sets the price.
std::shared_ptr<HWCompleteSmartIcon> BuildHudWindow::createBuildIcon(const std::string& kind) {
  const auto& viewManager = get_viewManager();
  const auto gold = get_goldParameter();
  std::shared_ptr<item::HWSmartIcon> plain = item::HudHelper::createTowerIcon(viewManager, gold);
  plain->reInitTower(kind);
  item::HWConfirmIconDef confirmDef;
  confirmDef.viewManager = viewManager;
  confirmDef.param = gold;
  confirmDef.cost = 0;
  confirmDef.icText = item::IconAndText::createGoldIconText(*viewManager);
  auto confirm = veltmark::core::create<item::HWConfirmIcon>(confirmDef);
  auto button = veltmark::core::create<HWCompleteSmartIcon>(*viewManager, plain, confirm);
  image->addChild(button->image);
  return button;
}

// Fetches one map object per kind in advance, keyed by mask bit, so the tile test needs no lookup
// by name.
void BuildHudWindow::createCalcBlock() {
  towerMapObj = std::make_unique<std::map<int, std::shared_ptr<veltmark::tdengine::map::MapObject>>>();
  for (const Offer& offer : OFFERS)
    (*towerMapObj)[offer.bit] = get_missionInfo()->getActorMapObject(TOWER, offer.kind);
}

void BuildHudWindow::disposeCalcBlock() {
  if (!towerMapObj) return;
  towerMapObj->clear();
  towerMapObj.reset();
}

// Joins the bits of the kinds that may stand on the tile; one fit for red and green gives
// MSK_TILE_RED | MSK_TILE_GREEN. The result is 0 outside the map, without a map or after
// disposeCalcBlock.
int BuildHudWindow::getTileMaskForBuild(int tileCol, int tileRow) const {
  const auto info = get_missionInfo();
  const auto& map = info->get_map();
  if (!map || !towerMapObj || map->get_bounds().isOutOfBounds(tileCol, tileRow)) return 0;
  int mask = 0;
  for (const auto& [bit, object] : *towerMapObj) {
    if (object && map->checkEligibleTileTypes(*object, tileCol, tileRow)) mask |= bit;
  }
  return mask;
}

// Picks the kind whose range is drawn before a button is chosen. In a mixed mask green comes
// before blue and blue before red: red with blue gives CRYPT_TOWER.
std::string BuildHudWindow::rangeKindOf(int mask) {
  if (mask == MSK_TILE_RED) return TEMPLE_TOWER;
  if (mask == MSK_TILE_BLUE) return CRYPT_TOWER;
  if ((mask & MSK_TILE_GREEN) != 0) return DEN_TOWER;
  if ((mask & MSK_TILE_BLUE) != 0) return CRYPT_TOWER;
  return TEMPLE_TOWER;
}

// A mask of 0 only hides the spot; the window and the saved mask stay as they were. Otherwise the
// buttons are set up first and showAt is called near the end, since it lays out and animates just
// the visible ones.
int BuildHudWindow::updateWindow(double x, double y, double mapX, double mapY, int mask) {
  if (mask == 0) {
    hideSpot();
    return savedBuildMask;
  }
  savedBuildMask = mask;
  std::pair<int, int> cell{0, 0};
  // Has to come first: the price loop and the layout both ask isVisible.
  for (const Offer& offer : OFFERS) (this->*offer.button)->image->set_visible((mask & offer.bit) != 0);
  for (const Offer& offer : OFFERS) (this->*offer.button)->set_selected(false);
  buildAvailable = false;
  const std::string rangeKind = rangeKindOf(mask);

  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  for (const Offer& offer : OFFERS) {
    const std::shared_ptr<HWCompleteSmartIcon>& button = this->*offer.button;
    if (!isVisible(button)) continue;
    // The first visible kind that finds a cell, in the order red, blue, green, decides it; later
    // kinds still get their price but do not search.
    if (!buildAvailable) buildAvailable = mission.checkNearCellForBuildTower(mapX, mapY, offer.kind, &cell);
    button->setCost(mission.getTowerCost(*offer.race));
  }

  const double side = MapView::MAP_TILE_SIDE;
  double centreX = 0;
  double centreY = 0;
  if (buildAvailable) {
    col = cell.first;
    row = cell.second;
    // One full side past the cell's near edge, the corner it shares with the next tiles: were a
    // side 20, column 2 would give 60.
    centreX = cell.first * side + side;
    centreY = cell.second * side + side;
  } else {
    // No cell found, so the point itself is snapped to the same grid: with a side of 20, an x of
    // 47 also gives 60.
    centreX = std::floor(x / side) * side + side;
    centreY = std::floor(y / side) * side + side;
  }
  for (const Offer& offer : OFFERS) {
    const std::shared_ptr<HWCompleteSmartIcon>& button = this->*offer.button;
    // In a loop of its own, because buildAvailable is final only after every kind has been tried.
    button->setEnable(buildAvailable && button->paramCheck());
  }
  set_radius(getTowerRadius(rangeKind, col, row));
  if (ViewPtr cross = image->getChildByName(CROSS_NAME)) cross->set_visible(!buildAvailable);
  showAt(centreX, centreY);
  hideSpot();
  return savedBuildMask;
}

// The spot is a child of image, so the window's place is taken off: a window at 100 and an x of
// 130 put it at 30.
void BuildHudWindow::updateSpotPosition(double x, double y) {
  spot->set_x(x - image->get_x());
  spot->set_y(y - image->get_y());
  spot->set_visible(true);
}

void BuildHudWindow::hideSpot() { spot->set_visible(false); }

bool BuildHudWindow::hitTestSpot(double x, double y) { return spot->hitTest(x, y); }

void BuildHudWindow::onSwitchSelected(item::HWCompleteIcon* button, bool selected) {
  // Ends the calls that could come back from clearing the other buttons below.
  if (!selected) return;
  for (const auto& other : {butGreen, butBlue, butRed}) {
    if (other && other.get() != button) other->set_selected(false);
  }
}

void BuildHudWindow::hide() {
  // Cleared so that a closed window does not pass on the mask of its last cell.
  savedBuildMask = 0;
  BaseHudWindow::hide();
}

// Only visible icons count as hits, not the range circle or the gaps between icons.
bool BuildHudWindow::hitTest(double x, double y) {
  if (BaseHudWindow::hitTest(x, y)) return true;
  for (const auto& button : {butGreen, butBlue, butRed}) {
    if (isVisible(button) && button->image->hitTest(x, y)) return true;
  }
  return false;
}

// Spreads the visible icons over an 80 degree arc that points away from the crowded edge; at the
// top of the screen the angles are positive and the icons go below the tile. By default three
// icons stand at -90, -50 and -10 degrees.
void BuildHudWindow::setSector(int sector) {
  BaseHudWindow::setSector(sector);
  const double distance = MapView::MAP_TILE_SIDE * WINDOW_BUT_RAD;
  double start = -90;
  double end = -10;
  if (sector == PLACE_LEFT_TOP) {
    start = 90;
    end = 10;
  } else if (sector == PLACE_RIGHT_TOP) {
    start = 90;
    end = 170;
  } else if (sector == PLACE_RIGHT_BOTTOM) {
    start = -90;
    end = -170;
  }
  const double step = (end - start) * 0.5;
  // Counts placed icons, not buttons, so a hidden one leaves no gap and a single icon stands at
  // the start angle.
  int placed = 0;
  for (const auto& button : {butGreen, butBlue, butRed}) {
    if (!isVisible(button)) continue;
    setPosByAngle(button->image, start + placed * step, distance);
    increaseButtonRectangle(button->image);
    ++placed;
  }
  // Last, since it needs the final places and the whole rectangle; hidden buttons are skipped
  // there.
  keepButtonsInField({butGreen->image, butBlue->image, butRed->image});
}

// Each icon starts 0.06 seconds after the one before it, and a hidden one takes no turn: three
// icons start at 0, 0.06 and 0.12.
double BuildHudWindow::createAllTween() {
  double delay = BaseHudWindow::createAllTween();
  for (const auto& button : {butGreen, butBlue, butRed}) {
    if (isVisible(button)) delay = createAppearTween_100(button->image, delay);
  }
  return delay;
}

void BuildHudWindow::customProcess(double dt) {
  if (isShowed()) {
    for (const auto& button : {butGreen, butBlue, butRed}) button->process(dt);
    // Runs after the buttons' own process, so one that is enabled at that point is switched off
    // again within the same step.
    if (!buildAvailable) {
      for (const auto& button : {butRed, butBlue, butGreen}) {
        if (button->isEnable()) button->setEnable(false);
      }
    }
    if (const std::shared_ptr<GameHints> hints = gameHints()) {
      const auto hint = hints->getHintWindow(GameHints::HUD_HINT_TOWER_L);
      // A hint window counts as shown when its picture has a parent.
      const bool onScreen = hint && hint->get_image() && hint->get_image()->get_parent() != nullptr;
      // Points at the members, so no shared pointer is copied.
      const std::pair<const std::shared_ptr<HWCompleteSmartIcon>*, const char*> order[] = {
          {&butGreen, DEN_TOWER}, {&butRed, TEMPLE_TOWER}, {&butBlue, CRYPT_TOWER}};
      const std::shared_ptr<HWCompleteSmartIcon>* chosen = nullptr;
      const char* kind = nullptr;
      for (const auto& [button, buttonKind] : order) {
        if (isVisible(*button) && (*button)->get_selected()) {
          chosen = button;
          kind = buttonKind;
          break;
        }
      }
      // Acts on a change only: a selection without a hint brings the hint up and sets the circle
      // to that kind's range on the cell, and further steps leave both alone.
      if (chosen != nullptr && !onScreen) {
        hints->updateTowerHint(GameHints::HUD_HINT_TOWER_L, kind, (*chosen)->isEnable(), "", "",
                               towerFactorsAt(col, row));
        showButtonHint(GameHints::HUD_HINT_TOWER_L);
        // Replaces the range that updateWindow chose from the mask.
        set_radius(getTowerRadius(kind, col, row));
      } else if (chosen == nullptr && onScreen) {
        hints->hideHint();
      }
    }
  }
  BaseHudWindow::customProcess(dt);
}

// The buttons are disposed before the base class disposes image, the container of their pictures.
void BuildHudWindow::customDispose() {
  disposeCalcBlock();
  for (auto* button : {&butGreen, &butBlue, &butRed}) {
    if (*button) (*button)->dispose();
    button->reset();
  }
  BaseHudWindow::customDispose();
}

}  // namespace hud::win
