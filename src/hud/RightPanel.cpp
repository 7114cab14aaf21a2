/*
 * Runs the spell, tower and power-up buttons at the right edge of the screen, with the pointer and
 * key input behind them. The string state names the selected button; it is assigned in
 * changeState, which also sets the lights, frames, cursors and buildMask that follow from it. A
 * press selects a button and captures the device, and processDeviceControll then casts, switches
 * or drops the selection until __resetState releases the device. Keys take the same two methods.
 * Prices and shadows are refreshed when the mission's amounts differ from those saved in
 * MissionApp, and OnMove looks after the hover hints.
 */
#include "hud/RightPanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"
#include "data/InAppPurchaseConst.h"
#include "hud/GameHints.h"
#include "hud/MissionControl.h"
#include "hud/item/IconAndText.h"
#include "hud/item/RPSIcon.h"
#include "hud/item/RPTIcon.h"
#include "hud/item/RPTIcon2.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/RACE_ID.h"
#include "media/SoundConst.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "platform/Trace.h"
#include "platform/display/Event.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "text/SpellHintTexts.h"
#include "text/TextRes.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/UiSideType.h"
#include "veltmark/xml/NumberScanner.h"

namespace hud {

using app::ScreenConst;
using platform::display::Keyboard::ENTER;
using platform::display::Keyboard::ESCAPE;
using platform::display::Keyboard::SPACE;
using veltmark::graphic::IVltAnimation;
using veltmark::graphic::VltViewObjectContainer;

namespace {

constexpr int KEY_1 = platform::display::Keyboard::NUMBER_0 + 1;
constexpr int KEY_2 = platform::display::Keyboard::NUMBER_0 + 2;
constexpr int KEY_3 = platform::display::Keyboard::NUMBER_0 + 3;
// Counts on from the code of A, as letter key codes follow the alphabet: T lies 19 places after
// it.
constexpr int KEY_T = platform::display::Keyboard::A + ('T' - 'A');

// These names do several jobs at once: key in m_icons, name of the cursor view, value of state,
// and the id given to the mission and its restrictions. All of them must agree.
constexpr const char* METEOR = "meteorSpell";
constexpr const char* TERROR = "terrorSpell";

// The hover texts of the HUD's buttons stand beside the spell hints.
const text::SpellHintText* hoverText(std::string_view name) {
  for (const text::SpellHintText& hint : text::SPELL_HINT_TEXTS)
    if (hint.spell == name) return &hint;
  // An unknown name gives null, which caption and hotkey turn into an empty string.
  return nullptr;
}

std::string caption(std::string_view name) {
  const text::SpellHintText* hint = hoverText(name);
  return hint != nullptr ? std::string(hint->caption) : std::string();
}

std::string hotkey(std::string_view name) {
  const text::SpellHintText* hint = hoverText(name);
  return hint != nullptr ? std::string(hint->key) : std::string();
}

// A missing or hidden view counts as not hit, so callers may pass buttons that do not exist.
bool hits(const std::shared_ptr<veltmark::graphic::VltViewObject>& view, double x, double y) {
  return view && view->get_visible() && view->checkHit(x, y);
}

}  // namespace

// Creates the icons first, then stacks the panel, and selects nothing at the end. The order
// matters: the stacking, the restrictions and changeState all look icons up in m_icons and use
// them without a test.
RightPanel::RightPanel(std::shared_ptr<mission::MissionApp> missionApp, MissionControl* root)
    : ControlLayer(std::move(missionApp), root), m_root(root) {
  m_stage = platform::display::Stage::current();
  // Without a current stage there are no hotkeys, and the pointer still works. The listener
  // numbers are kept because customDispose needs them to take off lambdas that hold this object's
  // address.
  if (m_stage != nullptr) {
    m_keyDownListener =
        m_stage->addEventListener(platform::display::EventType::KEY_DOWN,
                                  [this](platform::display::Event& event) { OnKeyDown(event); });
    m_keyUpListener = m_stage->addEventListener(platform::display::EventType::KEY_UP,
                                                [this](platform::display::Event& event) { OnKeyUp(event); });
  }
  const data::RightPanelOpt options;
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  frameMeteor = viewManager.createAnimation(options.frameMeteorID);
  frameMeteor->set_visible(false);
  frameFear = viewManager.createAnimation(options.frameFearID);
  frameFear->set_visible(false);
  m_panel = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  // The panel's origin lies on the right edge of the screen window, so the icon points in the
  // options count from that edge.
  m_panel->set_x(ScreenConst::screen_window.x + ScreenConst::screen_window.width);
  m_panel->set_touchTransparent(true);
  m_panel->set_touchEnable(true);
  image->addChild(m_panel);
  // Holds one hidden cursor per spell button. safeSelectSpellIcon picks which one shows, while
  // processDeviceControll moves the whole container with the pointer.
  cursorPlace = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  cursorPlace->set_scaleX(ScreenConst::screen_window_scale);
  cursorPlace->set_scaleY(ScreenConst::screen_window_scale);
  cursorPlace->set_visible(false);
  createSpellButton(METEOR, options);
  createSpellButton(TERROR, options);
  // The power-up button borrows the spell icon class but has no price, shadow or light at the
  // start. It is left out of checkHitButton and so cannot become the selected state; its own touch
  // signals drive it instead.
  but_power_up_ = createSpellButton(POWERUP_BUT_ID, options);
  but_power_up_->text->image->set_visible(false);
  but_power_up_->setShadow(0);
  but_power_up_->enableLight(false);
  but_power_up_->image->signalTouchDown.addSlot(this, &RightPanel::onPowerUpTouchDown);
  but_power_up_->image->signalTouch.addSlot(this, &RightPanel::onPowerUpTouchUp);
  // The costs are read once, as numbers for the colour and hotkey tests and as ready-made texts
  // for the price labels.
  MeteorCost = get_mission()->getSpellCost(METEOR);
  TerrorCost = get_mission()->getSpellCost(TERROR);
  MeteorCostText = std::to_string(MeteorCost);
  TerrorCostText = std::to_string(TerrorCost);
  for (const char* name : {ids::ACTOR_SUBTYPE_ID::Den.c_str(), ids::ACTOR_SUBTYPE_ID::Crypt.c_str(),
                           ids::ACTOR_SUBTYPE_ID::Temple.c_str()})
    createTowerButton(name, options);
  visual_manager_ = std::dynamic_pointer_cast<render::KX5VisualManager>(get_viewManager());
  // With another kind of view manager the cast gives null, and then neither OnTouch nor OnMove is
  // connected.
  if (visual_manager_) {
    visual_manager_->signalTouch.addSlot(this, &RightPanel::OnTouch);
    visual_manager_->signalMove.addSlot(this, &RightPanel::OnMove);
  }
  // The panel image has to lie between two layers of each icon: first the lower parts, then the
  // image, then the upper parts. The lookup with at() throws if one of the six icons was not
  // created.
  for (const char* name : {METEOR, TERROR, POWERUP_BUT_ID, ids::ACTOR_SUBTYPE_ID::Den.c_str(),
                           ids::ACTOR_SUBTYPE_ID::Crypt.c_str(), ids::ACTOR_SUBTYPE_ID::Temple.c_str()})
    m_icons.at(name)->addViewUnderPanel(*m_panel);
  oCreatePanelImage(options);
  for (const auto& [name, icon] : m_icons) icon->addViewAbovePanel(*m_panel);
  touchMe = viewManager.createAnimation("TouchMeClass");
  touchMe->set_x(but_power_up_->image->get_x() + options.usePowerUpMarker.x);
  touchMe->set_y(but_power_up_->image->get_y() + options.usePowerUpMarker.y);
  m_panel->addChild(touchMe);
  if (const auto& restrictions = get_mission()->get_missionRestrictions()) {
    restrictions->signalupdateRestrictions.addSlot(this, &RightPanel::onUpdateRestrictions);
  }
  // Called by hand once so that the spell locks are right from the start; the two arguments are
  // not used.
  onUpdateRestrictions(0, 0);
  // Puts out the lights and hides the frames. Selecting nothing sends no signal, so no listener is
  // called for this.
  changeState(ST_NO_ACTIVE);
  // The skull amount is cut to a whole number, so 7.9 reads 7.
  skull = item::IconAndText::createSkullIconText(
      viewManager, std::to_string(static_cast<std::int64_t>(get_mission()->get_skull())));
  __initByPoint(*skull->image, options.skull_Idicator.x, options.skull_Idicator.y);
  m_panel->addChild(skull->image);
}

// Gives null for an unknown name, yet most callers use the result directly. They may pass only
// names created in the constructor, and only until customDispose empties m_icons.
RightPanel::IconPtr RightPanel::getIcon(const std::string& name) const {
  const auto found = m_icons.find(name);
  return found != m_icons.end() ? found->second : nullptr;
}

// Covers one more name than there are spell buttons here. processDeviceControll uses the answer to
// decide between casting at the map and just dropping the selection.
bool RightPanel::isSpell(const std::string& name) {
  return name == "cutOutSpell" || name == METEOR || name == TERROR;
}

// Returns the first visible button under the point, or ST_NO_ACTIVE, so the result can be compared
// with state or handed to changeState as it is.
std::string RightPanel::checkHitButton(double x, double y) const {
  for (const char* name : {TERROR, METEOR, ids::ACTOR_SUBTYPE_ID::Temple.c_str(),
                           ids::ACTOR_SUBTYPE_ID::Crypt.c_str(), ids::ACTOR_SUBTYPE_ID::Den.c_str()}) {
    const IconPtr icon = getIcon(name);
    if (icon && hits(icon->image, x, y)) return name;
  }
  return ST_NO_ACTIVE;
}

// The share of the cost that the mana covers, capped at 1: a cost of 200 gives 0.25 with 50 mana
// and 1 with 500. Names other than the two spells give 0.
double RightPanel::getSpellReadyFactor(const std::string& name) const {
  if (name != METEOR && name != TERROR) return 0;
  const double cost = get_mission()->getSpellCost(name);
  // A free spell is always covered.
  if (cost == 0) return 1;
  return std::min(get_mission()->get_mana() / cost, 1.0);
}

// Sets the light either way, so running it over all icons with one wanted name also puts out the
// old one. Only a lock refuses a tower; too little gold does not.
bool RightPanel::safeSelectTowerIcon(const std::string& name, const std::string& newState) {
  const IconPtr icon = getIcon(name);
  const bool selected = name == newState && !icon->isLocked();
  icon->enableLight(selected);
  return selected;
}

// A spell must be unlocked and fully paid for by the present mana. The cursor of the same name
// follows the light, so a refused spell shows neither.
bool RightPanel::safeSelectSpellIcon(const std::string& name, const std::string& newState) {
  const IconPtr icon = getIcon(name);
  const ViewPtr cursor = cursorPlace->getChildByName(name);
  const bool selected = name == newState && !icon->isLocked() && getSpellReadyFactor(name) >= 1;
  icon->enableLight(selected);
  if (cursor) cursor->set_visible(selected);
  return selected;
}

// Tries to select newState and returns whether that worked. ST_NO_ACTIVE is accepted in every
// case; a locked button or a spell without enough mana is refused and the old state stays.
bool RightPanel::changeState(const std::string& newState) {
  const auto select = [this](const std::string& wanted) {
    bool any = false;
    // The call stands before the || on purpose. The other way round, the first success would skip
    // the remaining icons and leave an old light burning.
    any = safeSelectSpellIcon(TERROR, wanted) || any;
    any = safeSelectSpellIcon(METEOR, wanted) || any;
    any = safeSelectTowerIcon(ids::ACTOR_SUBTYPE_ID::Den, wanted) || any;
    any = safeSelectTowerIcon(ids::ACTOR_SUBTYPE_ID::Crypt, wanted) || any;
    any = safeSelectTowerIcon(ids::ACTOR_SUBTYPE_ID::Temple, wanted) || any;
    return any;
  };
  // The selection runs first even for ST_NO_ACTIVE. It matches no icon and so puts out every
  // light, but returns false, which is why the second test is needed.
  const bool changed = select(newState) || newState == ST_NO_ACTIVE;
  if (changed) {
    state = newState;
    outFromStateButton = false;
  } else {
    // A refused selection leaves the kept state lit as it was.
    select(state);
  }
  // The frames and the mask follow state, not newState, so after a refusal they still fit the
  // selection that was kept.
  frameFear->set_visible(state == TERROR);
  frameMeteor->set_visible(state == METEOR);
  // Each tower has a bit of its own: Temple 1, Crypt 2, Den 4. A spell or no selection gives 0.
  if (state == ids::ACTOR_SUBTYPE_ID::Crypt)
    buildMask = 2;
  else if (state == ids::ACTOR_SUBTYPE_ID::Den)
    buildMask = 4;
  else if (state == ids::ACTOR_SUBTYPE_ID::Temple)
    buildMask = 1;
  else
    buildMask = 0;
  // Sent last, when state, frames and mask already agree, so a listener can read them. Dropping
  // the selection is not announced here.
  if (changed && newState != ST_NO_ACTIVE) signalChangeState.dispatch(newState);
  return changed;
}

// The common way out of a selection: nothing selected, device released, cursor hidden and the
// press flags cleared.
void RightPanel::__resetState() {
  isDownAtField = false;
  changeState(ST_NO_ACTIVE);
  releaseDevice();
  cursorPlace->set_visible(false);
  clickAtSelectButton = false;
  // Makes processDeviceControll stop at its early return, so the press that ended the selection
  // cannot start another one. A caller that wants the pointer free again, as after a tower click
  // on the map, lifts the lock itself.
  set_deviceLock(true);
}

// Finds the icon by tower name and the price by race. The shadow covers the part of the price
// still missing: 30 gold against a cost of 120 gives 0.75, and 120 or more gives 0.
void RightPanel::updateTowerIcon(const std::string& name, const std::string& raceKey) {
  const IconPtr icon = getIcon(name);
  const double gold = get_mission()->get_gold();
  const std::int32_t cost = get_mission()->getTowerCost(raceKey);
  // The price counts as too high only when it exceeds the gold, so an exact amount keeps the
  // normal colour.
  icon->text->setText(std::to_string(cost), cost > gold ? PRICE_WARNING_COLOR : PRICE_COLOR);
  // A free tower is always covered.
  icon->setShadow(cost == 0 ? 0.0 : 1 - std::min(gold / cost, 1.0));
}

void RightPanel::updatePanelSpellIcon(const std::string& name) {
  const IconPtr icon = getIcon(name);
  // A locked icon keeps the shadow it has; for the others the shadow is the share of the mana
  // still missing.
  if (!icon->isLocked()) icon->setShadow(1 - getSpellReadyFactor(name));
}

// Without restrictions both spells are unlocked. The parameters are there to fit the signal and
// are not read.
void RightPanel::onUpdateRestrictions(std::int32_t, std::int32_t) {
  const auto& restrictions = get_mission()->get_missionRestrictions();
  for (const char* name : {TERROR, METEOR})
    getIcon(name)->setLocked(restrictions && !restrictions->checkIDAvailable(name));
}

// Rewrites only what belongs to an amount that differs from its saved value.
// MissionControl::processResourceTexts calls it, and the saved values must not be brought up to
// date before that.
void RightPanel::invalidateResourceData() {
  const mission::Mission& mission = *get_mission();
  const mission::MissionApp& app = *ref_missionApp;
  const double mana = mission.get_mana();
  if (app.m_saveManaVal != mana) {
    getIcon(TERROR)->text->setText(TerrorCostText, TerrorCost > mana ? PRICE_WARNING_COLOR : PRICE_COLOR);
    getIcon(METEOR)->text->setText(MeteorCostText, MeteorCost > mana ? PRICE_WARNING_COLOR : PRICE_COLOR);
    updatePanelSpellIcon(METEOR);
    updatePanelSpellIcon(TERROR);
  }
  if (app.m_saveGoldVal != mission.get_gold()) {
    updateTowerIcon(ids::ACTOR_SUBTYPE_ID::Den, ids::RACE_ID::Orcs);
    updateTowerIcon(ids::ACTOR_SUBTYPE_ID::Crypt, ids::RACE_ID::Undead);
    updateTowerIcon(ids::ACTOR_SUBTYPE_ID::Temple, ids::RACE_ID::Demons);
  }
  if (app.m_saveSkullVal != mission.get_skull())
    skull->setText(std::to_string(static_cast<std::int64_t>(mission.get_skull())));
}

void RightPanel::resize() {
  const platform::display::Rectangle& screen = ScreenConst::screen_window;
  m_panel->set_x(screen.x + screen.width);
  // Shifts the panel by a quarter of the height difference from 768: a window 868 high gives -25,
  // one 668 high gives 25.
  m_panel->set_y((screen.height - 768) * -0.25);
  // Takes the panel's own shift back out, so the piece named "top" stays at the upper edge of the
  // window. With the window at 0 and the panel at -25 its local y is 25.
  if (const ViewPtr top = m_panel->getChildByName("top")) top->set_y(screen.y - m_panel->get_y());
  // The frame covers the window except for 128 units of its width. A window 1024 wide gives a
  // scale of 1, one 1920 wide gives 2.
  frameMeteor->set_scaleX((screen.width - 128) / 896);
  frameMeteor->set_scaleY(screen.height / 768);
  frameMeteor->set_x(screen.x);
  frameMeteor->set_y(screen.y);
  frameFear->set_scaleX(frameMeteor->get_scaleX());
  frameFear->set_scaleY(frameMeteor->get_scaleY());
  frameFear->set_x(screen.x);
  frameFear->set_y(screen.y);
}

void RightPanel::createTowerButton(const std::string& name, const data::RightPanelOpt& options) {
  if (ScreenConst::isIPad())
    createIPadTowerButton(name, options);
  else
    createIPhoneTowerButton(name, options);
}

namespace {

// The steps common to both tower icon classes. Den takes frame 1 of the diamond, Crypt 2 and
// Temple 3, and stop keeps it there; an icon without such an animation is left as it is.
void finishTowerButton(const std::shared_ptr<item::RPIcon>& icon, const std::string& name) {
  icon->image->set_name(name);
  if (IVltAnimation* diamond = item::RPIcon::animation(icon->frameDiamond)) {
    diamond->gotoFrame(name == ids::ACTOR_SUBTYPE_ID::Crypt    ? 2
                       : name == ids::ACTOR_SUBTYPE_ID::Temple ? 3
                                                               : 1);
    diamond->stop();
  }
}

}  // namespace

// Differs from the iPhone method only in the icon class. Both must store the icon in m_icons,
// where the rest of the panel looks it up.
void RightPanel::createIPadTowerButton(const std::string& name, const data::RightPanelOpt& options) {
  const auto icon = veltmark::core::create<item::RPTIcon>(get_viewManager(), name);
  finishTowerButton(icon, name);
  oPlaceIcon(name, *icon->image, options);
  m_icons[name] = icon;
}

void RightPanel::createIPhoneTowerButton(const std::string& name, const data::RightPanelOpt& options) {
  const auto icon = veltmark::core::create<item::RPTIcon2>(get_viewManager(), name);
  finishTowerButton(icon, name);
  oPlaceIcon(name, *icon->image, options);
  m_icons[name] = icon;
}

std::shared_ptr<item::RPSIcon> RightPanel::createSpellButton(const std::string& name,
                                                             const data::RightPanelOpt& options) {
  const auto icon = veltmark::core::create<item::RPSIcon>(get_viewManager(), name);
  icon->image->set_name(name);
  if (IVltAnimation* diamond = item::RPIcon::animation(icon->frameDiamond)) {
    // Frame 1 is for the meteor, 2 for the terror spell and 3 for the power-up button, the one
    // other name this method is called with.
    diamond->gotoFrame(name == METEOR ? 1 : name == TERROR ? 2 : 3);
    diamond->stop();
  }
  oPlaceIcon(name, *icon->image, options);
  m_icons[name] = icon;
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  // No art answers the cursor of another spell: the placeholder stands in.
  const ViewPtr cursor = name == METEOR   ? viewManager.createAnimation("MeteorCursorRadClass")
                         : name == TERROR ? viewManager.createAnimation("FearCursorClass")
                                          : viewManager.createBitmap("Unk spell cursor");
  // Named after the spell, because safeSelectSpellIcon finds the cursor by that name inside
  // cursorPlace.
  cursor->set_name(name);
  cursor->set_visible(false);
  cursorPlace->addChild(cursor);
  return icon;
}

void RightPanel::oPlaceIcon(const std::string& name, veltmark::graphic::VltViewObject& view,
                            const data::RightPanelOpt& options) {
  const data::HudPoint* point = name == ids::ACTOR_SUBTYPE_ID::Crypt    ? &options.cryptIcon
                                : name == POWERUP_BUT_ID                ? &options.inAppIcon
                                : name == ids::ACTOR_SUBTYPE_ID::Den    ? &options.denIcon
                                : name == METEOR                        ? &options.meteorIcon
                                : name == ids::ACTOR_SUBTYPE_ID::Temple ? &options.templeIcon
                                : name == TERROR                        ? &options.terrorIcon
                                                                        : nullptr;
  // A name with no point in the options leaves the view where it is.
  if (point != nullptr) __initByPoint(view, point->x, point->y);
}

void RightPanel::oCreatePanelImage(const data::RightPanelOpt& options) {
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  m_panel->addChild(viewManager.createAnimation(options.panelID));
  const ViewPtr top = viewManager.createAnimation("rightpanel_top_coner");
  // The name by which resize finds this piece to keep it at the window's upper edge.
  top->set_name("top");
  m_panel->addChild(top);
}

void RightPanel::__initByPoint(veltmark::graphic::VltViewObject& view, double x, double y) {
  view.set_x(x);
  view.set_y(y);
}

// One step of the panel. After the base class it updates the purchase marker, handles the pointer,
// checks a pressed power-up button, and finally keeps an open attack hint up to date.
void RightPanel::customProcess(double dt) {
  ControlLayer::customProcess(dt);
  const double skulls = get_mission()->get_skull();
  if (ref_missionApp->m_saveSkullVal != skulls) {
    const bool avail = data::InAppPurchaseConst::hasAvailablePurchase(static_cast<std::int32_t>(skulls));
    // Acts only when the answer changes, so the animation does not start over each time the skulls
    // change while a purchase stays available.
    if (touchMe->get_visible() != avail) {
      touchMe->set_visible(avail);
      if (IVltAnimation* marker = item::RPIcon::animation(touchMe)) {
        if (avail) {
          marker->gotoFrame(1);
          marker->play();
        } else {
          marker->stop();
        }
      }
    }
  }
  processDeviceControll();
  checkActivatePowerUp();
  // The payment of a called wave shrinks as the wave timer runs down. Once
  // the wave is called the hint steps aside, so that what it paid is seen
  // rising over the counters beneath it, until the pointer comes back.
  if (const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint())) {
    // Menu, attack and speed share the two-part hint, so its title tells whether it is the attack
    // button's at present.
    if (hints->IsVisible(GameHints::TWO_PARTS_HINT) && hints->GetTwoPartsTitle() == caption("attackButton")) {
      if (ref_missionApp->m_isNextAttackOn) {
        hints->hideHint(GameHints::TWO_PARTS_HINT);
        // Keeps OnMove from opening the hint again while the pointer still rests on the button;
        // OnMove clears the flag once the pointer has left it.
        m_attackHintClosed = true;
      } else {
        const std::string body = attackHintBody();
        // The text is compared first, so the hint is rebuilt only when the payment it shows has
        // changed.
        if (body != m_attackHintBody) showAttackHint(body);
      }
    }
  }
}

// The hotkey alone, or the hotkey and a second line with the payment for calling the wave early.
// If either amount is above zero both figures appear: 15 gold and 0 mana give +15 and +0. A text
// that cannot be formatted leaves the hotkey alone.
std::string RightPanel::attackHintBody() const {
  std::string body = hotkey("attackButton");
  const mission::ResourceIncome pays = ref_missionApp->forcedAttackPays();
  if (!(pays.gold > 0) && !(pays.mana > 0)) return body;
  // The figures as the floating messages show them when they are paid.
  const auto figure = [](double amount) {
    return "<font color='#ffff00'>+" + veltmark::xml::NumberScanner::toText(amount) + "</font>";
  };
  const std::optional<std::string> line = app::GlobalText::formatStr(
      text::TextRes::instance().ATTACK_EARLY_PAYS(), figure(pays.gold), figure(pays.mana));
  if (line && !line->empty()) body += "<br>" + *line;
  return body;
}

// Without hints or an attack button nothing is shown and nothing remembered. Otherwise the body is
// stored, so that customProcess and OnMove can see when it is out of date.
void RightPanel::showAttackHint(const std::string& body) {
  const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint());
  if (!hints || !m_root->m_attackButton) return;
  hints->UpdateTwoPartsHint(caption("attackButton"), body);
  hints->showHintAtObject(m_root->m_attackButton.get(), GameHints::TWO_PARTS_HINT);
  m_attackHintBody = body;
}

// Sorts each step by who holds the pointer. Locked, it only notes a press on the selected button;
// held by this panel, it runs the selection over map and buttons; held by another layer, it hides
// the cursor; free, a press on a button can select it and capture the device.
void RightPanel::processDeviceControll() {
  const app::IDeviceControl& device = *get_deviceControl();
  const double x = device.get_x();
  const double y = device.get_y();
  if (get_deviceLock()) {
    if (device.get_isDown() && checkHitButton(x, y) == state && state != ST_NO_ACTIVE && !clickAtSelectButton)
      clickAtSelectButton = true;
    return;
  }
  isDownAtField = false;
  if (checkDeviceHolder(this)) {
    // The spell cursor shows only over the map, and not for a tower selection.
    cursorPlace->set_visible((state == METEOR || state == TERROR) && get_isAtMap());
    const bool gesture = device.get_isDown() || device.get_isTap() || device.get_isPanBegan() ||
                         device.get_isPanChanged() || device.get_isPanEnded() || device.get_isPinchBegan() ||
                         device.get_isPinchChanged() || device.get_isPinchEnded();
    if (gesture) {
      // Remembers that the drag has left the selected button, even if it comes back later. A
      // successful changeState clears it.
      if (device.get_isPanChanged() && !outFromStateButton)
        outFromStateButton = checkHitButton(x, y) != state;
      if (get_isAtMap()) {
        if (device.get_isDown()) isDownAtField = true;
        if (device.get_isTap() || device.get_isPanEnded()) {
          platform::trace(std::string("RightPanel: deviceControl.isTap ") +
                          (device.get_isTap() ? "true" : "false") + " deviceControl.isPanEnded " +
                          (device.get_isPanEnded() ? "true" : "false"));
          // A spell is cast at the map point before the reset, since the reset clears the state
          // that names it.
          if (isSpell(state)) {
            get_mission()->activateSpell(state, get_mapX(), get_mapY());
            __resetState();
          } else {
            __resetState();
            // The click that ends a tower selection stays free for the map.
            set_deviceLock(false);
          }
        }
      } else {
        const std::string hit = checkHitButton(x, y);
        // A drag over the selected button counts like a press on it, so a later tap there drops
        // the selection.
        if (device.get_isPanChanged() && hit == state) {
          clickAtSelectButton = true;
        } else if (device.get_isDown() || (device.get_isPanEnded() && state == ST_NO_ACTIVE)) {
          media::SoundConst::playSoundID(CLICK_SOUND);
          // Pressing another button switches to it, and pressing none of them clears the
          // selection. Pressing the selected one only marks it; the release decides.
          if (hit != state) {
            changeState(hit);
            clickAtSelectButton = false;
          } else {
            clickAtSelectButton = true;
          }
        } else if (device.get_isPanEnded() && !outFromStateButton) {
          // The drag ended on the selected button: it stays selected.
        } else if (device.get_isTap() || device.get_isPanEnded()) {
          // Example: the first press on Den selects it, and its tap finds the mark unset, so Den
          // stays. A second press sets the mark, and its tap drops Den. Letting go anywhere else
          // among the hits also drops it.
          if (hit != state || clickAtSelectButton) __resetState();
          clickAtSelectButton = false;
        }
      }
    }
    if (cursorPlace->get_visible()) {
      cursorPlace->set_x(x);
      cursorPlace->set_y(y);
    }
  } else if (hasDeviceHolder()) {
    cursorPlace->set_visible(false);
  } else if (device.get_isDown()) {
    const std::string hit = checkHitButton(x, y);
    if (hit != ST_NO_ACTIVE) {
      // The click is heard for every button pressed, even if the selection is then refused.
      media::SoundConst::playSoundID(CLICK_SOUND);
      // A refused selection leaves the pointer to the map.
      if (changeState(hit)) captureDevice(veltmark::core::sharedAs<RightPanel>(this));
    }
  }
}

// The press only arms the button. The menu opens on release, provided checkActivatePowerUp has not
// disarmed it because the pointer slid off.
void RightPanel::onPowerUpTouchDown(veltmark::graphic::VltViewObject*, double, double, int) {
  pwEnable = true;
  getIcon(POWERUP_BUT_ID)->enableLight(true);
}

void RightPanel::onPowerUpTouchUp(veltmark::graphic::VltViewObject*, double, double, int) {
  if (pwEnable) _activatePowerUp();
}

// Runs on every step while the button is armed. Once the pointer is off the button the press is
// given up, and any selected spell or tower is dropped with it.
void RightPanel::checkActivatePowerUp() {
  if (!pwEnable) return;
  const app::IDeviceControl& device = *get_deviceControl();
  if (!but_power_up_->image->checkHit(device.get_x(), device.get_y())) {
    getIcon(POWERUP_BUT_ID)->enableLight(false);
    pwEnable = false;
    __resetState();
  }
}

// Reached from the button's release and from the 3 key. Light and arming flag are cleared first,
// so that a press under way cannot open the menu a second time.
void RightPanel::_activatePowerUp() {
  getIcon(POWERUP_BUT_ID)->enableLight(false);
  pwEnable = false;
  set_skipDeviceProces(true);
  ref_missionApp->signalPowerUpMenu.dispatch();
  releaseDevice();
}

// Escape and space are handled before the root's skip flag is looked at; the other hotkeys are
// ignored while it is set. Events that are not from the keyboard, or arrive after disposal, are
// dropped.
void RightPanel::OnKeyDown(platform::display::Event& event) {
  const auto* key = dynamic_cast<platform::display::KeyboardEvent*>(&event);
  if (key == nullptr || get_disposed()) return;
  const int code = key->keyCode;
  // A held key may send KEY_DOWN again and again. The flag lets only the first through, which
  // matters when a press toggles the speed.
  if (code == SPACE && !space_pressed) {
    space_pressed = true;
    UpdateSpacePress();
  }
  if (code == ESCAPE) __resetState();
  if (m_root->get_skipDeviceProces()) return;
  const double mana = get_mission()->get_mana();
  const auto& restrictions = get_mission()->get_missionRestrictions();
  const auto allowed = [&restrictions](const char* name) {
    return !restrictions || restrictions->checkIDAvailable(name);
  };
  // Works like the button: the same key again drops the selection, and a successful selection
  // captures the device so that the next click on the map is this panel's.
  const auto target = [this](const char* name) {
    if (state == name) {
      __resetState();
    } else if (changeState(name)) {
      captureDevice(veltmark::core::sharedAs<RightPanel>(this));
    }
  };
  if (code == KEY_1 && mana >= MeteorCost && allowed(METEOR)) {
    target(METEOR);
  } else if (code == KEY_2 && mana >= TerrorCost && allowed(TERROR)) {
    target(TERROR);
  } else if (code == KEY_3) {
    __resetState();
    // The selection was dropped just before, so no spell or tower is still chosen when the menu
    // opens.
    _activatePowerUp();
  } else if (code == KEY_T || code == ENTER) {
    __resetState();
    ref_missionApp->startForceAttack();
  }
}

void RightPanel::OnKeyUp(platform::display::Event& event) {
  const auto* key = dynamic_cast<platform::display::KeyboardEvent*>(&event);
  if (key == nullptr || get_disposed() || key->keyCode != SPACE) return;
  space_pressed = false;
  UpdateSpacePress();
}

// Brings the game speed in line with the space key, following the same type as the speed button: 0
// is fast while held, 1 switches on each press.
void RightPanel::UpdateSpacePress() {
  if (!get_mission()->spawnTimerOn) {
    // With the spawn timer off the press is forgotten, so the next KEY_DOWN counts as a new one.
    space_pressed = false;
    return;
  }
  mission::MissionApp& app = *ref_missionApp;
  const bool fast = app.isGameFastSpeedOn();
  switch (m_root->get_speedUpType()) {
    // The speed is touched only when it disagrees with the key, so no needless switch is sent.
    case 0:
      if (fast && !space_pressed)
        app.enableFastSpeed(false);
      else if (!fast && space_pressed)
        app.enableFastSpeed(true);
      break;
    case 1:
      // A release comes here with the flag already false and changes nothing.
      if (space_pressed) app.enableFastSpeed(!fast);
      break;
    default:
      break;
  }
}

// Only button 1 is handled: it clears the HUD, the selected unit and this panel's selection
// together.
void RightPanel::OnTouch(double, double, int button) {
  if (button != 1 || get_disposed()) return;
  m_root->resetHud();
  m_root->UnselectUnit();
  __resetState();
}

// Keeps three kinds of hint, each in its own block built the same way: note whether the hint is
// shown, show or refill it for a button under the pointer, and otherwise hide it.
void RightPanel::OnMove(double x, double y) {
  const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint());
  if (!hints || get_disposed()) return;
  const auto& restrictions = get_mission()->get_missionRestrictions();
  const auto allowed = [&restrictions](const char* name) {
    return !restrictions || restrictions->checkIDAvailable(name);
  };

  // The spell hint, refilled whenever the button under the pointer is not
  // the one it shows.
  {
    const bool shown = hints->IsVisible(GameHints::SPELL_HINT);
    // Starts out equal to shown, so there is something to hide only if the hint is visible and no
    // button claims it below.
    bool hide = shown;
    for (const char* name : {TERROR, METEOR}) {
      const IconPtr icon = getIcon(name);
      if (allowed(name) && hits(icon->image, x, y)) {
        // The remembered name outlives a hidden hint, so it counts only while the hint is shown.
        // The name is what makes the hint change when the pointer goes straight from one spell to
        // the other.
        if (!shown || m_spellHintFor != name) {
          hints->UpdateSpellHint(name);
          hints->showHintAtObject(icon->image.get(), GameHints::SPELL_HINT);
          m_spellHintFor = name;
        }
        hide = false;
      }
    }
    if (hits(but_power_up_->image, x, y)) {
      if (!shown || m_spellHintFor != "power_up") {
        hints->UpdateSpellHint("power_up");
        hints->showHintAtObject(but_power_up_->image.get(), GameHints::SPELL_HINT);
        m_spellHintFor = "power_up";
      }
    } else if (hide) {
      hints->hideHint(GameHints::SPELL_HINT);
    }
  }

  // The two-part hint of the menu, attack and speed buttons.
  {
    const bool shown = hints->IsVisible(GameHints::TWO_PARTS_HINT);
    bool hide = shown;
    const auto show = [&hints](const ViewPtr& button, const char* name) {
      hints->UpdateTwoPartsHint(caption(name), hotkey(name));
      hints->showHintAtObject(button.get(), GameHints::TWO_PARTS_HINT);
    };
    if (hits(m_root->m_menuButton, x, y)) {
      if (!shown) show(m_root->m_menuButton, "menuButton");
      hide = false;
    }
    if (hits(m_root->m_attackButton, x, y)) {
      const std::string body = attackHintBody();
      // Refilled when it is not shown, belongs to another button or has an outdated payment, but
      // not after a called wave has closed it.
      if (!m_attackHintClosed &&
          (!shown || hints->GetTwoPartsTitle() != caption("attackButton") || body != m_attackHintBody))
        showAttackHint(body);
      hide = false;
    } else {
      m_attackHintClosed = false;
    }
    if (hits(m_root->m_speedButton, x, y)) {
      if (hints->GetTwoPartsTitle() != caption("speedButton")) show(m_root->m_speedButton, "speedButton");
    } else if (hide) {
      hints->hideHint(GameHints::TWO_PARTS_HINT);
    }
  }

  // The one-part hint of the tower buttons and the encyclopedia button.
  {
    const bool shown = hints->IsVisible(GameHints::ONE_PART_HINT);
    bool hide = shown;
    for (const char* name : {ids::ACTOR_SUBTYPE_ID::Den.c_str(), ids::ACTOR_SUBTYPE_ID::Crypt.c_str(),
                             ids::ACTOR_SUBTYPE_ID::Temple.c_str()}) {
      const IconPtr icon = getIcon(name);
      if (hits(icon->image, x, y)) {
        // The same rule as for the spell hint. Unlike spells, the towers are not checked against
        // the restrictions here.
        if (!shown || m_onePartHintFor != name) {
          hints->UpdateOnePartHint(caption(name), veltmark::gui::hint::UiSideType::LEFT);
          hints->showHintAtObject(icon->image.get(), GameHints::ONE_PART_HINT);
          m_onePartHintFor = name;
        }
        hide = false;
      }
    }
    if (hits(m_root->m_grimButton, x, y)) {
      if (!shown || m_onePartHintFor != "grimButton") {
        hints->UpdateOnePartHint(caption("grimButton"), veltmark::gui::hint::UiSideType::TOP);
        hints->showHintAtObject(m_root->m_grimButton.get(), GameHints::ONE_PART_HINT);
        m_onePartHintFor = "grimButton";
      }
    } else if (hide) {
      hints->hideHint(GameHints::ONE_PART_HINT);
    }
  }
}

// Takes off every slot and listener that points at this object before its views go. Views are
// tested before use, and pointers are emptied afterwards.
void RightPanel::customDispose() {
  // The stored stage is used only if it is still the current one, since a stage that has been
  // replaced may no longer exist.
  if (m_stage != nullptr && platform::display::Stage::current() == m_stage) {
    if (m_keyDownListener >= 0)
      m_stage->removeEventListener(platform::display::EventType::KEY_DOWN, m_keyDownListener);
    if (m_keyUpListener >= 0)
      m_stage->removeEventListener(platform::display::EventType::KEY_UP, m_keyUpListener);
  }
  // A negative number means no listener, which the tests above rely on.
  m_keyDownListener = m_keyUpListener = -1;
  m_stage = nullptr;
  if (visual_manager_) {
    visual_manager_->signalTouch.removeSlot(this, &RightPanel::OnTouch);
    visual_manager_->signalMove.removeSlot(this, &RightPanel::OnMove);
  }
  visual_manager_.reset();
  if (const auto& restrictions = get_mission() ? get_mission()->get_missionRestrictions() : nullptr)
    restrictions->signalupdateRestrictions.removeSlot(this, &RightPanel::onUpdateRestrictions);
  if (touchMe) touchMe->dispose();
  touchMe.reset();
  // The power-up icon is also an entry of m_icons, so its slots must come off before the loop
  // below disposes of the icons.
  if (but_power_up_ && but_power_up_->image) {
    but_power_up_->image->signalTouchDown.removeSlot(this, &RightPanel::onPowerUpTouchDown);
    but_power_up_->image->signalTouch.removeSlot(this, &RightPanel::onPowerUpTouchUp);
  }
  for (auto& [name, icon] : m_icons) icon->dispose();
  m_icons.clear();
  for (ViewPtr* view : {&frameMeteor, &frameFear}) {
    if (*view) (*view)->dispose();
    view->reset();
  }
  if (cursorPlace) cursorPlace->dispose();
  cursorPlace.reset();
  if (but_power_up_) but_power_up_->dispose();
  but_power_up_.reset();
  if (skull) skull->dispose();
  skull.reset();
  m_panel.reset();
  signalChangeState.dispose();
  m_root = nullptr;
  // The base class goes last, because the steps above still reach the mission through it.
  ControlLayer::customDispose();
}

}  // namespace hud
