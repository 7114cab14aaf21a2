// The HUD root's status line: the bottom panel with the gold and mana
// amounts, the panel about the selected object, and the menu, grim, speed
// and attack buttons.
#include <cmath>
#include <cstdio>

#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"
#include "gui/codes/SubtypeConverter.h"
#include "hud/AttackLine.h"
#include "hud/GameHints.h"
#include "hud/IStatusInfo.h"
#include "hud/MissionControl.h"
#include "hud/RightPanel.h"
#include "hud/TextFormatConst.h"
#include "hud/WindowManager.h"
#include "hud/item/StatusIconAndText.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "mission/IMissionInfo.h"
#include "text/TextRes.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace hud {

namespace {

using app::ScreenConst;
using veltmark::graphic::IVltTextField;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::gui::VltButton;

// The menu, grim and attack names are given to the buttons by __createButton and compared again in
// onButtonTouch. HINT and CENTER name child views that set_speedUpType and UpdateStatusPanelScale
// look up later, so both ends must use the same constant.
constexpr const char* MENU = "menu";
constexpr const char* GRIM = "grim";
constexpr const char* ATTACK = "attack";
constexpr const char* HINT = "hint";
constexpr const char* CENTER = "center";
constexpr const char* RIGHT = "right";
constexpr const char* ICON_SET = "05";
constexpr media::SoundId CLICK_SOUND = media::SoundId::ButtonClick;
constexpr std::int32_t GOLD_AMOUNT_COLOR = 0xFFFF00;
constexpr std::int32_t MANA_AMOUNT_COLOR = 0x00CCFF;
// Used for the disabled face alone, whatever colour the caller of __createButton asks for on the
// other three.
constexpr std::int32_t DISABLED_CAPTION = 0x999999;
constexpr std::int32_t ATTACK_CAPTION = 0xF7BB62;
constexpr double CAPTION_WIDTH = 110;
constexpr double STATUS_CAPTION_WIDTH = 230.0;
// How far above a resource counter a called wave's payment starts to rise.
constexpr double COUNTER_MESSAGE_GAP = 14;

// Gives null both for an empty pointer and for a view that is not a text field, so callers test
// the result before they use it. The pointer does not own the view.
IVltTextField* textFieldOf(const MissionControl::ViewPtr& view) {
  return dynamic_cast<IVltTextField*>(view.get());
}

VltButton* buttonOf(const MissionControl::ViewPtr& view) { return dynamic_cast<VltButton*>(view.get()); }

// Fifteen significant digits without trailing zeros: 250.0 becomes "250" and 12.5 stays "12.5".
// From 1e15 up the format switches to an exponent. The longest result, with sign, point and
// exponent, fits well inside the 32 characters.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

void place(const MissionControl::ViewPtr& view, const platform::display::Point& at) {
  view->set_x(at.x);
  view->set_y(at.y);
}

}  // namespace

// Plain text, to be written with set_text, whereas manaText returns markup and must go through
// set_htmlText.
std::string MissionControl::goldText(double gold) { return number(gold); }

std::string MissionControl::manaText(double mana, double manaMax) {
  return "<font color='#65ccff'>" + number(mana) + "<font color='#6598ff'>/" + number(manaMax) + "</font>";
}

// The panel comes first because the steps after it add children to it or place things against it.
// The background art is built before the cells, which are added over it, and the panel joins image
// ahead of the buttons that __createButton adds there.
void MissionControl::createStatusLineBlock() {
  m_downPanel = std::dynamic_pointer_cast<VltViewObjectContainer>(get_viewManager()->createSprite());
  m_downPanel->set_touchEnable(true);
  // With the panel's origin on the bottom edge of the screen window, the y of its children counts
  // from that edge.
  m_downPanel->set_y(ScreenConst::screen_window.bottom());
  image->addChild(m_downPanel);
  oCreateStatusPanel();
  oCreateStatusInfo();
  oCreateMenuButton();
  oCreateGrimButton();
  oCreateSpeedButton();
  oCreateAttackButton();
}

// Builds the two amount fields first but adds them last, so that they lie over the panel art. Mode
// 0 stretches one centre piece over the whole window; the other layout fits a centre piece between
// two placed ends.
void MissionControl::oCreateStatusPanel() {
  auto& viewManager = *get_viewManager();
  m_txtGold = TextFormatConst::createPanelText(viewManager, GOLD_AMOUNT_COLOR, opt->txtResFontSize);
  m_txtMana = TextFormatConst::createPanelText(viewManager, MANA_AMOUNT_COLOR, opt->txtResFontSize);
  place(m_txtGold, opt->txtGold);
  place(m_txtMana, opt->txtMana);
  // Both flags are forced, since the new fields are blank and the saved amounts in MissionApp may
  // already equal the mission's.
  invalidateResourceData(true, true);
  if (mode == 0) {
    const ViewPtr centre = viewManager.createBitmap("StatusPanel_center");
    centre->set_x(40);
    centre->set_name(CENTER);
    m_downPanel->addChild(centre);
    // The call finds the centre piece by its name among the panel's children, so it must come
    // after set_name and addChild; before them it would return without scaling anything.
    UpdateStatusPanelScale();
    const ViewPtr right = viewManager.createBitmap("StatusPanel_right");
    right->set_x(ScreenConst::get_deviceWidth());
    right->set_name(RIGHT);
    m_downPanel->addChild(right);
    // The two end pieces are added after the centre, so they cover its ends.
    m_downPanel->addChild(viewManager.createBitmap("StatusPanel_left"));
  } else {
    // The ends are placed before the centre is measured, because its start and its scale are
    // worked out from their positions.
    const ViewPtr left = viewManager.createBitmap("StatusPanelSmall_LeftClass");
    place(left, opt->panelLeftPos);
    const ViewPtr right = viewManager.createBitmap("StatusPanelSmall_RightClass");
    place(right, opt->panelRightPos);
    const ViewPtr centre = viewManager.createBitmap("StatusPanelSmall_CenterClass");
    // The centre starts a little inside the left piece, by 10 units put through applyXFactor. With
    // the left piece at 0 and 100 wide and an overlap of 10, it starts at 90.
    centre->set_x(left->get_x() + left->get_width() - ScreenConst::applyXFactor(10.0));
    // Stretches the centre up to the right piece: from 90 to 490 with art 50 wide gives a scale of
    // 400 / 50 = 8. Art without width keeps its scale, as the division would be by zero.
    if (centre->get_width() > 0) centre->set_scaleX((right->get_x() - centre->get_x()) / centre->get_width());
    m_downPanel->addChild(centre);
    // The panel goes down by one and the centre up by one within it, so the centre keeps its
    // height on the screen while the other children of the panel sit one unit lower.
    if (ScreenConst::isIPhone6L()) {
      centre->set_y(centre->get_y() - 1);
      m_downPanel->set_y(m_downPanel->get_y() + 1);
    }
    m_downPanel->addChild(left);
    m_downPanel->addChild(right);
    // Hidden until something is selected; updatePanelInfo shows the panel and hides it again.
    m_downPanel->set_visible(false);
  }
  // On the compact layout the amounts stand in the right panel.
  VltViewObjectContainer& amounts = mode == 1 && rightPanel ? *rightPanel->m_panel : *m_downPanel;
  // In the right panel the amounts stay in view while m_downPanel is hidden. That needs rightPanel
  // and its m_panel to exist before this method runs; without rightPanel the amounts go into
  // m_downPanel and are hidden along with it.
  amounts.addChild(m_txtGold);
  amounts.addChild(m_txtMana);
}

// Has an effect on the wide layout only, as the centre piece of the compact one is not given the
// name that is looked up here.
void MissionControl::UpdateStatusPanelScale() {
  if (!m_downPanel) return;
  const ViewPtr centre = m_downPanel->getChildByName(CENTER);
  if (!centre) return;
  // The piece's own width as shown (its atlas's render scale applied),
  // whatever scale an earlier call gave it: every resize stretches it anew
  // to the screen, never on top of the last stretch.
  const double width = centre->get_width();
  // A piece 64 wide on a window of 1024 gets a scale of 16. A width of zero is left alone, because
  // the quotient would be no usable scale.
  if (width > 0) centre->set_scaleX(ScreenConst::screen_window.width / width);
}

// The cell's image is added to m_downPanel, so x and y count from that panel, which must exist by
// now. The caller keeps the cell itself in order to fill it later.
std::shared_ptr<item::StatusIconAndText> MissionControl::createStatusIconAndText(const std::string& iconId,
                                                                                 double x, double y,
                                                                                 double width) {
  auto cell = veltmark::core::create<item::StatusIconAndText>(
      *get_viewManager(), iconId, opt->statusIcTextFontName, opt->statusIcTextFontSize, opt->statusIcText.x,
      opt->statusIcText.y, width);
  cell->image->set_x(x);
  cell->image->set_y(y);
  m_downPanel->addChild(cell->image);
  // Starts the cell with -1, the same figure updatePanelInfo passes to clear it when nothing is
  // selected.
  cell->showInfo(-1);
  return cell;
}

void MissionControl::oCreateStatusInfo() {
  // With no remembered selection, the next processPanelInfo treats whatever is selected as new and
  // fills the fresh cells.
  ref_info = nullptr;
  lastInfoSubName.clear();
  m_statusIcon = std::dynamic_pointer_cast<VltViewObjectContainer>(get_viewManager()->createSprite());
  m_ictRange = createStatusIconAndText("PIconRangeClass", opt->ictRange.x, opt->ictRange.y, 40);
  m_ictFireRate = createStatusIconAndText("PIconReloadClass", opt->ictFireRate.x, opt->ictFireRate.y, 50);
  m_ictDamage = createStatusIconAndText("PIconSwordClass", opt->ictDamage.x, opt->ictDamage.y, 65);
  // Both shield cells stand at the same point. updatePanelInfo shows at most one of them, the
  // first for gold and the second for mana.
  m_ictShield = createStatusIconAndText("PIconShieldClass", opt->ictShield.x, opt->ictShield.y, 50);
  m_ictShield2 = createStatusIconAndText("PIconShield2Class", opt->ictShield.x, opt->ictShield.y, 50);
  m_ictHealth = createStatusIconAndText("PIconHeartClass", opt->ictHealth.x, opt->ictHealth.y, 130);
  m_ictSpeed = createStatusIconAndText("PIconSpeedClass", opt->ictSpeed.x, opt->ictSpeed.y, 100);
  place(m_statusIcon, opt->statusCurIcon);
  m_statusIcon->set_scaleX(opt->statusCurIconScale);
  m_statusIcon->set_scaleY(opt->statusCurIconScale);
  m_statusCaption = TextFormatConst::createStatusText(*get_viewManager(), opt->statusCaptionFontName,
                                                      opt->statusCaptionFontSize, STATUS_CAPTION_WIDTH);
  place(m_statusCaption, opt->statusCaption);
  m_downPanel->addChild(m_statusIcon);
  m_downPanel->addChild(m_statusCaption);
}

// The filter is made on the first call and reused for later captions and speed hints. The
// reference leads into the member, so it is good only as long as the member holds the filter.
const platform::display::GlowFilter& MissionControl::__getButCaptionGlowFilter() {
  if (!__butCaptionGlowFilter)
    __butCaptionGlowFilter =
        get_viewManager()->createGlowFilter(0x4A4649, 1.0, 5.0, 5.0, 7.0, 1, false, false);
  return *__butCaptionGlowFilter;
}

// Lays a caption over one piece of art and returns both as a single view. An empty caption gives
// the art alone. The white flag overrides color, and textX is the middle of the caption, not its
// left edge.
MissionControl::ViewPtr MissionControl::createButtonFace(const std::string& art, const std::string& caption,
                                                         bool white, std::int32_t color, double textX,
                                                         double textY) {
  auto& viewManager = *get_viewManager();
  auto face = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  face->addChild(viewManager.createBitmap(art));
  if (!caption.empty()) {
    auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
    format->font = TextFormatConst::FONT_NAME_2;
    format->size = ScreenConst::isIPad() ? 22.0 : 11.0;
    format->align = veltmark::graphic::VltTextFormat::ALIGN_CENTER;
    format->color = white ? 0xFFFFFF : color;
    format->kerning = true;
    const ViewPtr text = viewManager.createTextField();
    if (auto* field = textFieldOf(text)) {
      field->set_textFormat(format);
      field->set_width(CAPTION_WIDTH);
      field->set_filters({__getButCaptionGlowFilter()});
      field->set_text(caption);
    }
    // The field is CAPTION_WIDTH wide and centres its text, so moving it left by half of that puts
    // the middle on textX. For the attack button 13 gives a field from -42 to 68.
    text->set_x(textX - CAPTION_WIDTH * 0.5);
    text->set_y(textY);
    face->addChild(text);
  }
  return face;
}

// Builds the four faces from one art name by adding a suffix, so bitmaps for _up, _down, _over and
// _disabled must exist under it. The name matters as well: onButtonTouch, the one slot for these
// buttons, tells them apart by it.
MissionControl::ViewPtr MissionControl::__createButton(const std::string& art, const std::string& name,
                                                       const std::string& caption, std::int32_t color,
                                                       double textX, double textY) {
  const ViewPtr up = createButtonFace(art + "_up", caption, false, color, textX, textY);
  const ViewPtr down = createButtonFace(art + "_down", caption, false, color, textX, textY);
  const ViewPtr over = createButtonFace(art + "_over", caption, false, color, textX, textY);
  const ViewPtr disabled =
      createButtonFace(art + "_disabled", caption, false, DISABLED_CAPTION, textX, textY);
  ViewPtr button = get_viewManager()->createButton(up, down, over, disabled, nullptr);
  button->set_name(name);
  button->signalTouch.addSlot(this, &MissionControl::onButtonTouch);
  // The button goes on image, not on m_downPanel, so hiding the panel on the compact layout does
  // not take it along.
  image->addChild(button);
  return button;
}

void MissionControl::oCreateMenuButton() {
  m_menuButton = __createButton(opt->menuButtonId, MENU);
  place(m_menuButton, opt->menuButton);
}

void MissionControl::oCreateGrimButton() {
  m_grimButton = __createButton("InfoPediaButtonClass", GRIM);
  place(m_grimButton, opt->evilButton);
  // On devices other than the iPad the button becomes a child of the panel, so evilButton counts
  // from the panel's origin there and from image on the iPad.
  if (!ScreenConst::isIPad()) m_downPanel->addChild(m_grimButton);
}

// The compact button is asked for without a caption, while the larger one gets its word from
// TextRes, centred at 13 and drawn from -14 down.
void MissionControl::oCreateAttackButton() {
  if (mode == 1) {
    m_attackButton = __createButton("AttackButtonSmallClass", ATTACK);
  } else {
    m_attackButton = __createButton("AttackButtonBackClass", ATTACK,
                                    text::TextRes::instance().BUTTON_ATTACK(), ATTACK_CAPTION, 13, -14);
  }
  place(m_attackButton, opt->attackButton);
}

// Gives the stage point where a payment message starts, or nothing if the counter is missing or
// hidden, as after disposeStatusLineBlock. For a counter 60 wide the point is (30, -14) in the
// counter's own coordinates, which localToGlobal carries to the stage whichever panel holds the
// counter.
std::optional<veltmark::math::Vector2D> MissionControl::get_counterPoint(
    veltmark::tdengine::GameResource resource) const {
  using veltmark::tdengine::GameResource;
  // Whatever is not gold picks the mana counter here, PREMIUM included, which is why the next line
  // has to turn PREMIUM away.
  const ViewPtr& counter = resource == GameResource::GOLD ? m_txtGold : m_txtMana;
  if (resource == GameResource::PREMIUM || !counter || !counter->get_visible()) return std::nullopt;
  // Above the middle of the counter's figure, on the stage: a message's icon
  // and text stand about its point, and it rises from there.
  const platform::display::Point top =
      counter->localToGlobal({counter->get_width() * 0.5, -COUNTER_MESSAGE_GAP});
  return veltmark::math::Vector2D(top.x, top.y);
}

// Makes the small word on the speed button that tells how to use it. The view is named HINT so
// that set_speedUpType can find it inside a face and exchange the word.
MissionControl::ViewPtr MissionControl::createHintTextForSpeedButton(std::int32_t color) {
  auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
  format->font = opt->speedButHlpTextFontName;
  format->size = opt->speedButHlpTextFontSize;
  format->color = color;
  format->align = veltmark::graphic::VltTextFormat::ALIGN_CENTER;
  const ViewPtr text = get_viewManager()->createTextField();
  if (auto* field = textFieldOf(text)) {
    field->set_textFormat(format);
    field->set_filters({__getButCaptionGlowFilter()});
    // Only a starting word. set_speedUpType writes the right one for the chosen type, and since it
    // skips faces that do not exist, it has to be called after the button is built.
    field->set_text(text::TextRes::instance().BUTTON_SPEED_TAP());
  }
  place(text, opt->speedButHlpTextPos);
  text->set_name(HINT);
  return text;
}

// The up, down and over faces are kept as members because set_speedUpType rewrites their hints and
// updateSpeedButView switches two of them. The lock face is not needed later and stays local.
void MissionControl::oCreateSpeedButton() {
  // One flag decides two things: the caption's colour and whether the hint word is added. The lock
  // face passes false and so has the lock colour and no hint.
  const auto face = [this](const std::string& art, bool hint) {
    auto made = std::dynamic_pointer_cast<VltViewObjectContainer>(createButtonFace(
        art, opt->speedButCaption, false, hint ? opt->speedButText2Color : opt->speedButLockTextColor,
        opt->speedButTextPos.x, opt->speedButTextPos.y));
    if (hint) made->addChild(createHintTextForSpeedButton(opt->speedButText2Color));
    return made;
  };
  m_speedButFaceUp = face(opt->speedButFaceUpID, true);
  m_speedButFaceDown = face(opt->speedButFaceDownID, true);
  m_speedButFaceOver = face(opt->speedButFaceDownID, true);
  const ViewPtr lock = face(opt->speedButFaceLockID, false);
  m_speedButton = get_viewManager()->createButton(m_speedButFaceUp, m_speedButFaceDown, m_speedButFaceOver,
                                                  lock, nullptr);
  place(m_speedButton, opt->speedButton);
  // All three signals stay connected for both ways of speeding up. Press and release act when the
  // type is 0, the completed touch when it is 1, as each slot checks m_speedUpType for itself.
  m_speedButton->signalTouchDown.addSlot(this, &MissionControl::onSpeedDown);
  m_speedButton->signalTouchUp.addSlot(this, &MissionControl::onSpeedUp);
  m_speedButton->signalTouch.addSlot(this, &MissionControl::onSpeedTouch);
  image->addChild(m_speedButton);
}

// Type 0 means fast while held, type 1 means a tap switches it; the slots react to these two
// values only. The word on the three faces is changed to match before the type is stored.
void MissionControl::set_speedUpType(std::int32_t type) {
  const std::string& word = type != 0 ? text::TextRes::instance().BUTTON_SPEED_TAP()
                                      : text::TextRes::instance().BUTTON_SPEED_HOLD();
  for (const auto& face : {m_speedButFaceUp, m_speedButFaceDown, m_speedButFaceOver}) {
    if (!face) continue;
    // A face without a hint child gives a null field and is passed over.
    if (auto* field = textFieldOf(face->getChildByName(HINT))) field->set_text(word);
  }
  m_speedUpType = type;
}

// Shared by the menu, grim and attack buttons. A name that matches none of them still gets the
// click sound and sets the skip flag, as both stand outside the branches.
void MissionControl::onButtonTouch(veltmark::graphic::VltViewObject* button, double, double, int) {
  if (button == nullptr) return;
  const std::string name = button->get_name();
  if (name == ATTACK) {
    ref_missionApp->startForceAttack();
  } else if (name == GRIM) {
    // Hands over the subtype last shown in the panel, or an empty name if a tap has cleared it.
    // Hints, windows and build markers are then put away.
    ref_missionApp->signalGrimoralia.dispatch(lastInfoSubName, true);
    if (const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint())) hints->hideHint();
    if (m_winManager) m_winManager->hideAllWindow();
    showBuildMarkers(false);
  } else if (name == MENU) {
    callMenu();
  }
  media::SoundConst::playSoundID(CLICK_SOUND);
  m_skipDeviceProces = true;
}

void MissionControl::onSpeedDown(veltmark::graphic::VltViewObject*, double, double, int) {
  if (m_speedUpType == 0) ref_missionApp->enableFastSpeed(true);
}

void MissionControl::onSpeedUp(veltmark::graphic::VltViewObject*, double, double, int) {
  if (m_speedUpType == 0) ref_missionApp->enableFastSpeed(false);
}

void MissionControl::onSpeedTouch(veltmark::graphic::VltViewObject*, double, double, int) {
  // Passes the opposite of the current speed, so one tap turns it on and the next turns it off.
  if (m_speedUpType == 1) ref_missionApp->enableFastSpeed(!ref_missionApp->isGameFastSpeedOn());
}

// Lets the button work only while the spawn timer runs, and makes it look pressed while the game
// is fast, even when no pointer holds it.
void MissionControl::updateSpeedButView() {
  VltButton* button = buttonOf(m_speedButton);
  if (button == nullptr) return;
  const bool on = get_missionInfo()->get_spawnTimerOn();
  // This runs on each status line step, so set_enable is called only when the value really
  // differs.
  if (button->get_enable() != on) button->set_enable(on);
  if (on) {
    const bool fast = ref_missionApp->isGameFastSpeedOn();
    // The faces are used without a test: oCreateSpeedButton makes them before the button, and the
    // button was found above.
    m_speedButFaceUp->set_visible(!fast);
    m_speedButFaceDown->set_visible(fast);
  }
}

// One step of the status line. The device lock is settled first, so a tap on the attack or speed
// button does not count as a tap on the map; the selection panel is refreshed last.
void MissionControl::processStatusLineBlock() {
  if (VltButton* attack = buttonOf(m_attackButton)) attack->set_enable(ref_missionApp->canNextAttack());
  const app::IDeviceControl& device = *get_deviceControl();
  if (!m_deviceLock && isDeviceActive()) {
    const double x = device.get_x();
    const double y = device.get_y();
    if ((m_attackButton && m_attackButton->hitTest(x, y)) || (m_speedButton && m_speedButton->hitTest(x, y)))
      m_deviceLock = true;
  }
  // ref_info still holds the selection of the previous step, because processPanelInfo runs below.
  // A tap that selects an object has its name stored there right afterwards; a tap that deselects
  // keeps the old name until the next tap with nothing selected.
  if (!m_deviceLock && device.get_isTap())
    lastInfoSubName = ref_info != nullptr ? ref_info->get_subName() : "";
  updateSpeedButView();
  processPanelInfo();
}

// Does work in two cases: the selection is new or marks itself as updated, or it has gone while
// the panel still shows it. An unchanged selection costs one comparison and a flag.
void MissionControl::processPanelInfo() {
  IStatusInfo* current = m_winManager ? m_winManager->curInfo : nullptr;
  if (current != nullptr) {
    if (current != ref_info || current->isUpdated) updatePanelInfo(current);
  } else if (ref_info != nullptr || m_panelClearPending) {
    // The first such call already sets ref_info to null, so m_panelClearPending is what brings
    // later steps back here until the clearing is done.
    updatePanelInfo(nullptr);
  }
}

// Tries building, tower and unit names in that order and takes the first that is not empty. An id
// known to none of them is shown as it is.
std::string MissionControl::getCaption(const std::string& id) {
  std::string caption = text::TextRes::getBuildingName(id);
  if (caption.empty()) caption = text::TextRes::getTowerName(id);
  if (caption.empty()) caption = text::TextRes::getUnitName(id);
  return caption.empty() ? id : caption;
}

// Fills the panel from the selected object, or empties it when given null. Emptying can take
// several calls, while the selected object's figures are written in one go.
void MissionControl::updatePanelInfo(IStatusInfo* info) {
  ref_info = info;
  // The icon goes at once in both cases; only the caption and the cells can outlast the selection.
  m_statusIcon->removeChildren();
  if (info != nullptr) {
    // A new selection cancels a clearing that was still waiting, which would otherwise remain due
    // for the old one.
    m_panelClearPending = false;
    const std::string subName = info->get_subName();
    if (!subName.empty())
      m_statusIcon->addChild(
          get_viewManager()->createBitmap(gui::SubtypeConverter::createIconName(subName, ICON_SET, false)));
    if (auto* caption = textFieldOf(m_statusCaption)) caption->set_text(getCaption(info->get_caption()));
    // One decimal at most, as the hints write the same figures.
    m_ictRange->showInfo(info->get_range(), 1);
    m_ictFireRate->showInfo(info->get_fireRate(), 1);
    m_ictDamage->showInfo(info->get_damage(), 1);
    // Both shield cells receive the same parameter, and the resource decides which one is seen:
    // gold shows the first, mana the second. With no parameter, or another resource, both are
    // hidden.
    const auto seize = info->get_seizeParameter();
    const auto resource = info->get_seizeResource();
    m_ictShield->showParameter(seize, true);
    m_ictShield2->showParameter(seize, true);
    m_ictShield->image->set_visible(seize != nullptr && resource == veltmark::tdengine::GameResource::GOLD);
    m_ictShield2->image->set_visible(seize != nullptr && resource == veltmark::tdengine::GameResource::MANA);
    m_ictHealth->showParameter(info->get_health());
    m_ictSpeed->showInfo(info->get_speed(), item::StatusIconAndText::SPEED_PRECISION);
    // On the compact layout the status panel takes the attack line's place.
    if (mode == 1) {
      if (m_attackLine) m_attackLine->set_enable(false);
      m_downPanel->set_visible(true);
    }
    // Reset only after the cells are filled. Left set, it would make processPanelInfo refill the
    // panel on each step.
    info->isUpdated = false;
    lastInfoSubName = subName;
    return;
  }
  // With the pointer on the panel the caption and cells stay a while; the
  // first step with the pointer off the panel clears them.
  const app::IDeviceControl& device = *get_deviceControl();
  if (m_downPanel->hitTest(device.get_x(), device.get_y())) {
    m_panelClearPending = true;
    return;
  }
  m_panelClearPending = false;
  if (auto* caption = textFieldOf(m_statusCaption)) caption->set_text("");
  m_ictRange->showInfo(-1);
  m_ictFireRate->showInfo(-1);
  m_ictDamage->showInfo(-1);
  m_ictSpeed->showInfo(-1);
  m_ictShield->showParameter(nullptr);
  m_ictShield2->showParameter(nullptr);
  m_ictHealth->showParameter(nullptr);
  if (mode == 1) {
    if (m_attackLine) m_attackLine->set_enable(true);
    // Only the compact layout hides the panel; the wide one keeps it on screen with empty cells.
    m_downPanel->set_visible(false);
  }
}

// The caller says which amounts to rewrite: creation asks for both, processResourceTexts for those
// that changed. A field that does not exist is skipped.
void MissionControl::invalidateResourceData(bool gold, bool mana) {
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  if (gold) {
    if (auto* field = textFieldOf(m_txtGold)) field->set_text(goldText(mission.get_gold()));
  }
  if (mana) {
    if (auto* field = textFieldOf(m_txtMana))
      field->set_htmlText(manaText(mission.get_mana(), mission.get_manaMax()));
  }
}

// Compares the mission's amounts with the values MissionApp saved. With 100 gold saved, 120 now
// and mana unchanged, only the gold text is rewritten. The saved values must therefore stay as
// they are until this has run.
void MissionControl::processResourceTexts() {
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  invalidateResourceData(mission.get_gold() != ref_missionApp->m_saveGoldVal,
                         mission.get_mana() != ref_missionApp->m_saveManaVal);
  // The right panel makes its own comparison with the same saved values.
  if (rightPanel) rightPanel->invalidateResourceData();
}

// Every view is tested before it is disposed of and its pointer emptied afterwards, so a second
// call finds nothing left to do. The emptied pointers also make get_counterPoint,
// updateSpeedButView and UpdateStatusPanelScale return early.
void MissionControl::disposeStatusLineBlock() {
  ref_info = nullptr;
  // The list holds addresses of the members, so reset empties the members themselves and not
  // copies of them.
  for (auto* cell :
       {&m_ictRange, &m_ictFireRate, &m_ictDamage, &m_ictShield, &m_ictShield2, &m_ictHealth, &m_ictSpeed}) {
    if (*cell) (*cell)->dispose();
    cell->reset();
  }
  // The icon goes before the panel that contains it.
  for (auto* view : {&m_statusIcon, &m_downPanel}) {
    if (*view) (*view)->dispose();
    view->reset();
  }
  if (m_statusCaption) m_statusCaption->dispose();
  m_statusCaption.reset();
  // The amounts are only let go here, without a dispose call; on the compact layout they stand in
  // the right panel's container.
  m_txtGold.reset();
  m_txtMana.reset();
  for (auto* button : {&m_menuButton, &m_grimButton, &m_attackButton}) {
    if (*button) (*button)->dispose();
    button->reset();
  }
  m_speedButFaceUp.reset();
  m_speedButFaceDown.reset();
  m_speedButFaceOver.reset();
  if (m_speedButton) m_speedButton->dispose();
  m_speedButton.reset();
}

}  // namespace hud
