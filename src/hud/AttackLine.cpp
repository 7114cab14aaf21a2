/*
 * Lays out one icon per wave in a container and slides that container so the next wave's icon
 * nears m_ZeroPoint as its timer runs down. Each step moves the container, updates which icons may
 * show, drops those of started waves, and only then looks for the icon under the pointer, so the
 * hover test sees current positions and no dropped icon. An icon's index is its wave's index:
 * dropped icons leave null slots, and m_iconBoxes runs parallel to m_allIcons. The hover state is
 * held in plain pointers, which must be cleared before their icon goes.
 */
#include "hud/AttackLine.h"

#include <algorithm>
#include <cmath>

#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"
#include "hud/GameHints.h"
#include "hud/item/AttackLineIcon.h"
#include "mission/IMissionInfo.h"
#include "mission/mapview/MapView.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace hud {

using app::ScreenConst;

namespace {

// Pixels around an icon's box within which the pointer is tested exactly.
constexpr double NEAR_MARGIN = 16;
// The right panel's top corner lies over the strip's first pixels; a wave
// icon is shown only when it stands this far below the screen's top.
constexpr double TOP_PLANK = 24;

}  // namespace

AttackLine::AttackLine(std::shared_ptr<mission::MissionApp> missionApp, IControlData* controlData)
    : ControlLayer(std::move(missionApp), controlData) {
  // mode picks the axis of the sliding, while opt.orientation picks the axis the icons are laid
  // out on; 0 is vertical in both.
  mode = ScreenConst::isIPad() ? 0 : 1;
  const data::AttackLineOpt opt;
  m_nextIndexForDelete = 0;
  m_allIcons.clear();
  // Creates m_iconsPlace, which oCreateIcons positions and fills, so it must run first.
  oCreateViewContainer(opt);
  oCreateIcons(opt);
  createHintBlock(opt);
}

void AttackLine::oCreateViewContainer(const data::AttackLineOpt& opt) {
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  panelBack = viewManager.createAnimation(opt.backPanel_ID);
  panelBack->set_x(opt.backPanel_X);
  panelBack->set_y(opt.backPanel_Y);
  image->addChild(panelBack);
  m_iconsPlace =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
  image->addChild(m_iconsPlace);
}

void AttackLine::oCreateIcons(const data::AttackLineOpt& opt) {
  m_iconStep = opt.icon_Start_Distance;
  m_iconsPlace->set_x(opt.iconsContainer_X);
  m_iconsPlace->set_y(opt.iconsContainer_Y);
  m_ZeroPoint = opt.orientation == 0 ? opt.iconsContainer_Y : opt.iconsContainer_X;
  const auto& spawner = get_missionInfo()->get_spawner();
  if (!spawner) return;
  // The first icon starts one start distance before the arrival point, where a ratio of 1 wants
  // it. Later ones stand further back: with distance 60, height 50.6 and space 4 the step is 54,
  // giving -60, -114, -168.
  double pos = -m_iconStep;
  for (int i = 0; i < spawner->get_wavesLimit(); ++i) {
    const auto icon = veltmark::core::create<item::AttackLineIcon>(*get_viewManager(), *spawner, i, opt);
    veltmark::graphic::VltViewObject& view = *icon->image;
    double step = 0;
    if (opt.orientation == 0) {
      view.set_x(0);
      view.set_y(pos);
      step = std::trunc(view.get_height() + opt.icon_Space);
    } else {
      view.set_x(pos);
      view.set_y(0);
      step = std::trunc(view.get_width() + opt.icon_Space);
    }
    pos -= step;
    m_allIcons.push_back(icon);
    m_iconsPlace->addChild(icon->image);
    // Measured after addChild, as the box is wanted in the container's coordinates.
    m_iconBoxes.push_back(view.getBounds(m_iconsPlace.get()));
  }
}

void AttackLine::createHintBlock(const data::AttackLineOpt& opt) {
  const mission::MapView* mapView = get_mapView().get();
  const platform::display::Rectangle viewport =
      mapView != nullptr && mapView->viewport != nullptr ? *mapView->viewport : ScreenConst::screen_window;
  if (opt.orientation == 0)
    m_hintRect = platform::display::Rectangle{viewport.width - 4, -100, 1, 1};
  else
    m_hintRect = platform::display::Rectangle{-100, viewport.height, 1, 1};
}

void AttackLine::customProcess(double dt) {
  ControlLayer::customProcess(dt);
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  const auto& spawner = mission.get_spawner();
  // The next wave to start: with current wave 2 this is 3, so icon 3 slides while icons 0 to 2
  // leave. Without a spawner both numbers are 0 and nothing slides.
  const int index = spawner ? spawner->get_curWaveIndex() + 1 : 0;
  const int limit = spawner ? spawner->get_wavesLimit() : 0;
  if (index < limit) {
    const double period = mission.get_spawnPeriod();
    // A period that is not positive puts the next icon on its arrival point.
    const double ratio = period > 0 ? std::clamp(mission.get_spawnTimer() / period, 0.0, 1.0) : 0.0;
    oUpdateIconsPlace(index, ratio);
  }
  showIconsBelowPlank();
  // Two waves may start between two frames: every started wave leaves.
  const int size = static_cast<int>(m_allIcons.size());
  if (m_nextIndexForDelete != index && m_nextIndexForDelete < size) {
    for (int i = m_nextIndexForDelete; i < std::min(index, size); ++i) {
      // Must come before the icon is released, or the hover pointers would dangle.
      forgetIcon(m_allIcons[i].get());
      if (m_allIcons[i]) m_allIcons[i]->dispose();
      m_allIcons[i].reset();
    }
    m_nextIndexForDelete = index;
  }
  processHintBlock();
}

// Moves the icon half of the way to m_ZeroPoint - m_iconStep * ratio on each call, which smooths
// jumps. With zero point 600, step 60, ratio 0.5, icon at -60 and container at 600, the icon
// stands at 540 and its target is 570; d is 45, the container goes to 615 and the icon to 555. The
// result is rounded to a whole pixel.
void AttackLine::oUpdateIconsPlace(int index, double ratio) {
  if (index < 0 || index >= static_cast<int>(m_allIcons.size()) || !m_allIcons[index]) return;
  const veltmark::graphic::VltViewObject& icon = *m_allIcons[index]->image;
  const double a = mode == 0 ? icon.get_y() : icon.get_x();
  const double b = mode == 0 ? m_iconsPlace->get_y() : m_iconsPlace->get_x();
  const double d = (m_ZeroPoint - a - b + m_iconStep * ratio) * 0.5;
  const double next = std::floor(m_ZeroPoint - a - d + 0.5);
  if (mode == 0)
    m_iconsPlace->set_y(next);
  else
    m_iconsPlace->set_x(next);
}

void AttackLine::showIconsBelowPlank() {
  if (mode != 0 || !m_iconsPlace) return;
  const double top = ScreenConst::screen_window.y + TOP_PLANK;
  const double place = m_iconsPlace->get_y();
  const std::size_t size = std::min(m_allIcons.size(), m_iconBoxes.size());
  for (std::size_t i = static_cast<std::size_t>(std::max(m_nextIndexForDelete, 0)); i < size; ++i) {
    if (!m_allIcons[i] || !m_allIcons[i]->image) continue;
    // With the screen's top at 0 the limit is 24: a box at -114 is hidden while the container is
    // at 130 (16) and shown from 138 (24). Hidden icons are also passed over by processHintBlock.
    const bool whole = place + m_iconBoxes[i].y >= top;
    if (m_allIcons[i]->image->get_visible() != whole) m_allIcons[i]->image->set_visible(whole);
  }
}

bool AttackLine::nearIcon(int index, const platform::display::Point& inLine) const {
  const auto at = static_cast<std::size_t>(index);
  // An icon put in the list from outside has no box: it is always tested.
  if (at >= m_iconBoxes.size()) return true;
  // A wide margin: a lit back may reach past the box of the plain one.
  const platform::display::Rectangle& box = m_iconBoxes[at];
  // A cheap test ahead of hitTest: a box from 0 to 40 accepts -16 to 56, edges included.
  return inLine.x >= box.x - NEAR_MARGIN && inLine.x <= box.right() + NEAR_MARGIN &&
         inLine.y >= box.y - NEAR_MARGIN && inLine.y <= box.bottom() + NEAR_MARGIN;
}

void AttackLine::forgetIcon(const item::AttackLineIcon* icon) {
  if (icon == nullptr) return;
  if (icon == m_hintIcon) m_hintIcon = nullptr;
  if (icon == m_hintTextIcon) m_hintTextIcon = nullptr;
  if (icon == m_overIcon) m_overIcon = nullptr;
}

void AttackLine::processHintBlock() {
  const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint());
  const app::IDeviceControl& device = *get_deviceControl();
  const double x = device.get_x();
  const double y = device.get_y();
  item::AttackLineIcon* hovered = nullptr;
  const int size = static_cast<int>(m_allIcons.size());
  const platform::display::Point inLine = m_iconsPlace->globalToLocal({x, y});
  // Starts past the dropped icons and stops at the first hit, so the earlier wave wins where icons
  // overlap.
  for (int i = std::max(m_nextIndexForDelete, 0); i < size && hovered == nullptr; ++i) {
    if (!m_allIcons[i] || !m_allIcons[i]->image->get_visible()) continue;
    if (!nearIcon(i, inLine)) continue;
    if (m_allIcons[i]->hitTest(x, y)) hovered = m_allIcons[i].get();
  }
  // Only the icon under the pointer is lit; the backs change only when the
  // pointer goes to another icon.
  if (hovered != m_overIcon) {
    if (m_overIcon != nullptr) m_overIcon->HideOver();
    if (hovered != nullptr) hovered->ShowOver();
    m_overIcon = hovered;
  }
  if (hovered == nullptr) {
    // m_hintTextIcon is kept, so returning to the same icon needs no new text.
    m_hintIcon = nullptr;
    if (hints) hints->hideHint(GameHints::HID_DEFAULT);
    return;
  }
  // Without hints or an anchor the highlight above still works; only the hint is left out.
  if (!hints || !m_hintRect) return;
  // The text is laid out only when the window holds another icon's.
  const bool shown = hints->IsVisible(GameHints::HID_DEFAULT);
  if (hovered != m_hintTextIcon) {
    if (const auto window = hints->getHintWindow(GameHints::HID_DEFAULT)) window->setText(hovered->hintText);
    m_hintTextIcon = hovered;
  }
  const double g = hovered->image->localToGlobal({0, 0}).y;
  // Placed already for this icon at this height; a closed window (the
  // pointer went off the line and came back, or a resize closed every hint)
  // is placed again.
  if (shown && hovered == m_hintIcon && m_hintRect->y == g) return;
  m_hintIcon = hovered;
  m_hintRect->x = m_iconsPlace->get_x();
  m_hintRect->y = y;
  hints->showHintAtRect(*m_hintRect, GameHints::HID_DEFAULT);
  // The hint opens at the pointer's height, but the icon's height is stored for the next step's
  // comparison. Thus moving the pointer within a still icon leaves the hint alone, while a sliding
  // icon has it placed again.
  m_hintRect->y = hovered->image->localToGlobal({0, 0}).y;
}

void AttackLine::disposeHintBlock() { m_hintRect.reset(); }

void AttackLine::resize() {
  const platform::display::Rectangle& screen = ScreenConst::screen_window;
  m_iconsPlace->set_x(screen.right() - 37);
  panelBack->set_x(screen.right());
  panelBack->set_y((screen.height - 768) * 0.5);
  if (const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint())) hints->hideHint();
  // Only the target changes along the column; in mode 0 oUpdateIconsPlace then glides the
  // container there over the following steps.
  m_ZeroPoint = screen.bottom() - 170;
}

bool AttackLine::get_enable() const { return image && image->get_visible(); }

// Changes visibility only; customProcess does not check it before sliding or dropping icons.
bool AttackLine::set_enable(bool value) { return image->set_visible(value); }

void AttackLine::customDispose() {
  disposeHintBlock();
  // Cleared first, since these pointers do not own the icons disposed next.
  m_hintIcon = m_hintTextIcon = m_overIcon = nullptr;
  for (auto& icon : m_allIcons)
    if (icon) icon->dispose();
  m_allIcons.clear();
  m_iconBoxes.clear();
  if (panelBack) panelBack->dispose();
  panelBack.reset();
  if (m_iconsPlace) m_iconsPlace->dispose();
  m_iconsPlace.reset();
  ControlLayer::customDispose();
}

}  // namespace hud
