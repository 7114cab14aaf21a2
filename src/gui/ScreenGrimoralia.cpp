/*
 * Shows the game's encyclopedia in two forms: a tabbed window with a sheet and a scrolling shelf,
 * and a small window that pops up with one entry during a mission. The constructor stores the code
 * and the full flag, initAfterLoading reads the tables and picks the form, and processScreen then
 * drives the tween, the scrollers and the bars frame by frame. An entry's category, looked up from
 * its name or code, decides the tab, the sheet method and the header. Closing ends in signalOk, at
 * once or after the hide tween, while a press during the opening can lead to signalStepAside
 * instead.
 */
#include "gui/ScreenGrimoralia.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "gui/Views.h"
#include "gui/codes/SubtypeConverter.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TextButton.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "media/SoundConst.h"
#include "metagame/MissionRestrictions.h"
#include "platform/Trace.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

constexpr const char* GRIMORALIA_GRIMORALIA = "GRIMORALIA_GRIMORALIA";
constexpr const char* GRIMORALIA_TOWERS_STATS = "GRIMORALIA_TOWERS_STATS";
constexpr const char* GRIMORALIA_UNIT_STATS = "GRIMORALIA_UNIT_STATS";
constexpr const char* GRIMORALIA_BUILDING_STATS = "GRIMORALIA_BUILDING_STATS";
constexpr const char* GRIMORALIA_ABILITIES = "GRIMORALIA_ABILITIES";
// Serves twice: as the entry the first tab opens with, and as the entry of the whole window when
// it is given no code or an empty one.
constexpr const char* FIRST_TIP = "1";

using platform::display::Rectangle;
using veltmark::tween::Transition;
using veltmark::tween::Tween;

// Any table the program lacks reads as an empty record, so that every key
// read from it reads as missing.
nlohmann::json tableOr(nlohmann::json table) {
  // An array, a number or null becomes {} here, while an object is moved through unchanged.
  return table.is_object() ? std::move(table) : nlohmann::json::object();
}

void place(const views::ViewPtr& view, const nlohmann::json& at) {
  view->set_x(views::num(at, "x"));
  view->set_y(views::num(at, "y"));
}

// The window a scrolled container shows its content in: a layout record's
// x, y, width and height.
Rectangle windowOf(const nlohmann::json& options) {
  return {views::num(options, "x"), views::num(options, "y"), views::num(options, "width"),
          views::num(options, "height")};
}

}  // namespace

ScreenGrimoralia::ScreenGrimoralia(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                                   std::shared_ptr<app::IDeviceControl> devCtrl,
                                   std::shared_ptr<progress::Profile> profile,
                                   std::optional<std::string> code, bool full)
    : GameScreen(visualManager, std::vector<std::string>{"scrgrimoralia", "interface"}, BACK_ALPHA, 0u),
      m_params(std::make_unique<Json>()),
      m_grimoralia(std::make_unique<Json>()),
      m_towersStats(std::make_unique<Json>()),
      m_unitStats(std::make_unique<Json>()),
      m_buildingStats(std::make_unique<Json>()),
      m_abilities(std::make_unique<Json>()) {
  // Nothing is built yet: views, tabs and scrollers stay null until initAfterLoading runs, which
  // is why the frame, wheel and dispose code tests them before use.
  m_bExit = false;
  visual_manager_ = nullptr;
  m_currTab = nullptr;
  ref_profile = std::move(profile);
  m_devCtrl = std::move(devCtrl);
  m_code = std::move(code);
  m_full = full;
  renderLayer2 = visualManager->createRenderLayer({"scrgrimoralia", "scrgrimoralia1", "interface"});
  // Only a window opened with m_full unset makes the opening sound; onClickInGameOk tests the same
  // flag before the closing one, so the two sounds stay paired.
  if (!m_full) media::SoundConst::playShowWindow(1);
  visual_manager_ = visualManager;
  // The screen is not owned by a shared_ptr yet: the wheel slot is removed
  // by customDispose.
  visual_manager_->signalWheel.addSlot(this, &ScreenGrimoralia::OnWheel);
}

ScreenGrimoralia::~ScreenGrimoralia() = default;

// --- building -------------------------------------------------------------------

void ScreenGrimoralia::initAfterLoading() {
  GameScreen::initAfterLoading();
  // The screen's own layouts come through loadDeviceData, the tables of the entries through
  // loadData. They are read before the form is chosen because initInGame takes its layout from
  // m_params and m_grimoralia as well.
  auto& vm = *visual_manager_;
  *m_params = tableOr(app::GlobalRes::loadDeviceData(LAYOUT));
  *m_grimoralia = tableOr(app::GlobalRes::loadDeviceData(GRIMORALIA_GRIMORALIA));
  *m_towersStats = tableOr(app::GlobalRes::loadData(GRIMORALIA_TOWERS_STATS));
  *m_unitStats = tableOr(app::GlobalRes::loadData(GRIMORALIA_UNIT_STATS));
  *m_buildingStats = tableOr(app::GlobalRes::loadData(GRIMORALIA_BUILDING_STATS));
  *m_abilities = tableOr(app::GlobalRes::loadData(GRIMORALIA_ABILITIES));

  // Without a profile or its level statistics the restrictions keep the state they were created
  // with; otherwise they follow the best level and wave reached.
  m_missionRestrictions = veltmark::core::create<metagame::MissionRestrictions>();
  if (ref_profile && ref_profile->levelsStats)
    m_missionRestrictions->updateRestrictions(ref_profile->levelsStats->bestLevelIndex,
                                              ref_profile->levelsStats->bestLevelWave);

  // A code with m_full unset means the small window. With m_full set, or without a code, the
  // tabbed window is built below, and there m_code is used directly as an entry name, whereas
  // initInGame first converts it with getSubType.
  if (m_code && !m_full) {
    initInGame(*m_code);
    return;
  }

  const Json& screen = views::sub(*m_grimoralia, "screen");
  const Json& wndLeft = views::sub(screen, "wndLeft");
  const Json& options = views::sub(wndLeft, "options");
  const Json& towersOptions = views::sub(views::sub(screen, "wndTowers"), "options");
  const Json& tabs = views::sub(*m_grimoralia, "tabs");

  renderLayer->addChild(vm.createAnimation("ScreenGrimoraliaBack"));
  const Json& leftBack = views::sub(screen, "leftBack");
  const ViewPtr left = vm.createAnimation(views::artId(views::str(leftBack, "id")));
  place(left, leftBack);
  renderLayer->addChild(left);

  m_spSheet = views::sprite(vm);
  m_sheetPoint = {views::num(options, "x"), views::num(options, "y")};
  m_spSheet->set_x(m_sheetPoint.x);
  m_spSheet->set_y(m_sheetPoint.y);
  // A sheet scrolled past its window is cut at the window's edges, not
  // drawn over the tabs and the frame.
  m_sheetClip = windowOf(options);
  m_spSheet->clipRect = m_sheetClip;
  renderLayer->addChild(m_spSheet);

  left_scroll_bar_ = veltmark::core::create<item::ScrollBar>(vm.createAnimation("ScrollBarFore"),
                                                             vm.createAnimation("ScrollBarBack"), vm);
  const Json& leftBar = views::sub(wndLeft, "leftScrollBar");
  // The record places the bar relative to the sheet's window, so the window's origin is added: a
  // bar at 300 in a window at 40 stands at 340.
  left_scroll_bar_->image->set_x(views::num(leftBar, "x") + views::num(options, "x"));
  left_scroll_bar_->image->set_y(views::num(leftBar, "y") + views::num(options, "y"));
  // The strip is as tall as the sheet's window, not as the bar's art. The bar and the left
  // scroller get the same rectangle, so a drag that one accepts is also in the area of the other.
  const Rectangle leftStrip{left_scroll_bar_->image->get_x() + kScrollBarAreaXOffset,
                            views::num(options, "y"), kScrollBarAreaWidth, views::num(options, "height")};
  left_scroll_bar_->viewRectangleGlobal = leftStrip;
  renderLayer->addChild(left_scroll_bar_->image);

  m_scrollerLeft = veltmark::core::create<item::ScrollLimiter>(m_devCtrl);
  m_scrollerLeft->leftRight = false;
  m_scrollerLeft->elastic = false;
  m_scrollerLeft->viewRectangleGlobal = leftStrip;

  right_scroll_bar_ = veltmark::core::create<item::ScrollBar>(vm.createAnimation("ScrollBarFore"),
                                                              vm.createAnimation("ScrollBarBack"), vm);
  const Json& rightBar = views::sub(wndLeft, "rightScrollBar");
  right_scroll_bar_->image->set_x(views::num(rightBar, "x") + views::num(options, "x"));
  right_scroll_bar_->image->set_y(views::num(rightBar, "y") + views::num(options, "y"));
  platform::trace("wndOpt: " + towersOptions.dump());
  right_scroll_bar_->viewRectangleGlobal =
      Rectangle{right_scroll_bar_->image->get_x() + kScrollBarAreaXOffset, views::num(towersOptions, "y"),
                kScrollBarAreaWidth, views::num(towersOptions, "height")};
  renderLayer->addChild(right_scroll_bar_->image);

  m_spScroll = views::sprite(vm);
  m_spScroll->set_touchEnable(true);
  m_scrollPoint = {views::num(towersOptions, "x"), views::num(towersOptions, "y")};
  m_spScroll->set_x(m_scrollPoint.x);
  m_spScroll->set_y(m_scrollPoint.y);
  // The shelf is cut to its window like the sheet. Unlike the sheet, this container also takes
  // touches itself.
  m_spScroll->clipRect = windowOf(towersOptions);
  renderLayer->addChild(m_spScroll);

  m_scrollerRight = veltmark::core::create<item::ScrollLimiter>(m_devCtrl);
  m_scrollerRight->leftRight = false;
  m_scrollerRight->elastic = false;

  // From here on the upper layer is filled in the order strip, decor, tabs, bottom piece, buttons.
  // Later children cover earlier ones, so moving a block changes what hides what.
  const Json& tabsBack = views::sub(screen, "tabsBack");
  const ViewPtr strip = vm.createAnimation(views::artId(views::str(tabsBack, "id")));
  place(strip, tabsBack);
  renderLayer2->addChild(strip);

  if (m_full) {
    createScreenDecor(*renderLayer2);
    renderLayer2->addChild(vm.createAnimation("backStripe_top"));
  }

  m_spTabs = views::sprite(vm);
  place(m_spTabs, views::sub(tabs, "pos"));
  m_spTabs->set_deepTouchEnable(true);
  m_spTabs->set_touchEnable(true);
  const auto& texts = text::TextRes::instance();
  const bool phone = app::ScreenConst::isIPhone() || app::ScreenConst::isIPhoneWide();
  const std::string captions[] = {texts.GRIMORALIA_TAB_1(), texts.GRIMORALIA_TAB_2(),
                                  texts.GRIMORALIA_TAB_3(), texts.GRIMORALIA_TAB_4(),
                                  texts.GRIMORALIA_TAB_5()};
  // Captions, handlers and tabMembers run in parallel, and the tab number also selects the art and
  // the text records. A further tab needs an entry in each of them, a higher loop bound and a
  // place in the list that customDispose walks.
  const item::TabButton::TouchSlot handlers[] = {{this, &ScreenGrimoralia::onClickTab1},
                                                 {this, &ScreenGrimoralia::onClickTab2},
                                                 {this, &ScreenGrimoralia::onClickTab3},
                                                 {this, &ScreenGrimoralia::onClickTab4},
                                                 {this, &ScreenGrimoralia::onClickTab5}};
  TabPtr* tabMembers[] = {&m_tab1, &m_tab2, &m_tab3, &m_tab4, &m_tab5};
  const Json& step = views::sub(tabs, "step");
  double x = 0;
  double y = 0;
  for (int n = 1; n <= 5; ++n) {
    const std::string number = std::to_string(n);
    TabPtr tab = veltmark::core::create<item::TabButton>(
        visual_manager_, vm.createAnimation("Tab" + number + "_up"), vm.createAnimation("Tab_over"),
        vm.createAnimation("Tab" + number + "_down"), vm.createSprite(),
        phone ? vm.createAnimation("TabHitClass") : nullptr);
    // Each tab is placed from the one before it, and the sum is cut to a whole number every time.
    // With a step of 120.5 the tabs stand at 0, 120, 240, 360 and 480: the lost halves are not
    // made up later. The first tab stays at the origin of m_spTabs.
    if (n > 1) {
      const ViewPtr previous = (*tabMembers[n - 2])->get_image();
      x = std::trunc(previous->get_x() + views::num(step, "x"));
      y = std::trunc(previous->get_y() + views::num(step, "y"));
    }
    setTabButtonParams(*tab, views::sub(tabs, ("txtCaptionUp" + number).c_str()),
                       views::sub(tabs, ("txtCaptionDown" + number).c_str()), static_cast<int>(x),
                       static_cast<int>(y), captions[n - 1], handlers[n - 1]);
    m_spTabs->addChild(tab->get_image());
    *tabMembers[n - 1] = std::move(tab);
  }
  // Both calls with this name are needed: setActiveTabOnSubname only presses the tab and does not
  // go through its click handler, so the sheet has to be created separately at the end.
  const std::string first = m_code && !m_code->empty() ? *m_code : std::string(FIRST_TIP);
  setActiveTabOnSubname(first);
  renderLayer2->addChild(m_spTabs);

  const Json& bottomFore = views::sub(screen, "bottomFore");
  const ViewPtr fore = vm.createAnimation(views::artId(views::str(bottomFore, "id")));
  place(fore, bottomFore);
  renderLayer2->addChild(fore);

  m_btnOk = createButtonFromDynamic(views::sub(*m_params, "btnOk"), std::nullopt,
                                    {this, &ScreenGrimoralia::onClickOk});
  if (phone) m_btnOk->get_image()->addHitView(vm.createAnimation("GrimoraliaButtonQuitHit"));
  renderLayer2->addChild(m_btnOk->get_image());

  // On other devices m_anSkull stays null, and the code that uses it checks for that.
  if (app::ScreenConst::isIPad() || app::ScreenConst::isIPhoneWide()) {
    m_anSkull = vm.createAnimation("GrimoraliaSkullButton");
    place(m_anSkull, views::sub(*m_params, "skullButton"));
    m_anSkull->set_touchEnable(true);
    m_anSkull->set_deepTouchEnable(true);
    // Stopped so that the skull rests until it is clicked; onSkullClick starts it and
    // processScreen stops it again.
    views::stop(m_anSkull);
    m_anSkull->signalTouch.addSlot(this, &ScreenGrimoralia::onSkullClick);
    renderLayer2->addChild(m_anSkull);
  }

  // Comes last because the sheet methods work on the containers, scrollers and bars made above.
  createSheet(first);
}

void ScreenGrimoralia::addAllLayersAtDisplay() {
  // The base adds its layer first and renderLayer2 follows, which keeps the tabs, the frame and
  // the buttons above the sheet and the shelf.
  GameScreen::addAllLayersAtDisplay();
  visualManger->addRenderLayer(renderLayer2);
  // The loading asked for the first layer's atlases only; shown before it
  // is built, the screen waits for the upper layer's ("scrgrimoralia1") too.
  if (state == STATE_LOADING) visualManger->reloadAtlases(&renderLayer->get_atlasNames());
}

// Places the tab and styles its up and down faces from their own records. The disabled face gets
// only the wrapping, since no record describes it. The text is set after the formats, and a null
// handler leaves the tab without a touch slot.
void ScreenGrimoralia::setTabButtonParams(item::TabButton& tab, const Json& up, const Json& down, int x,
                                          int y, const std::string& text,
                                          const item::TabButton::TouchSlot& handler) {
  tab.get_image()->set_x(x);
  tab.get_image()->set_y(y);
  const auto styleFace = [&tab](const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& face,
                                const Json& box) {
    const std::string font = views::str(box, "textFont");
    if (face) {
      face->setTextFormat(app::GlobalText::createTextFormat(font));
      face->set_x(views::num(box, "textX"));
      face->set_y(views::num(box, "textY"));
      face->set_width(views::num(box, "textWidth"));
      face->set_height(views::num(box, "textHeight"));
    }
    // The filter goes to the tab and not to the face, so it is applied even when this face is
    // missing.
    if (const auto filter = app::GlobalText::getFilterFromFont(font)) tab.set_textFilters({filter});
  };
  styleFace(tab.txtFaceUp, up);
  styleFace(tab.txtFaceDown, down);
  for (const auto& face : {tab.txtFaceUp, tab.txtFaceDown, tab.txtFaceDisable}) {
    if (!face) continue;
    face->set_wordWrap(true);
    face->set_multiline(true);
  }
  tab.set_text(text);
  if (!handler.isNull()) tab.signalTouch.addSlot(handler);
}

// --- tabs and entries ----------------------------------------------------------

void ScreenGrimoralia::setActiveTabOnSubname(const std::string& name) {
  // The same choice by category stands in createSheet, fillSheet, initInGame and inGameHeader. A
  // new category has to be added to all of them, or its entries open without a tab, a sheet or a
  // header.
  const std::string category = SubtypeConverter::getTypeFromSubtype(name);
  item::TabButton* tab = nullptr;
  if (category == SubtypeConverter::BASICS_AND_TIPS)
    tab = m_tab1.get();
  else if (category == SubtypeConverter::TOWERS)
    tab = m_tab2.get();
  else if (category == SubtypeConverter::ENEMIES)
    tab = m_tab3.get();
  else if (category == SubtypeConverter::BUILDINGS)
    tab = m_tab4.get();
  else if (category == SubtypeConverter::DROPS || category == SubtypeConverter::SPELLS)
    tab = m_tab5.get();
  // A name of no known category leaves the tabs as they are, so m_currTab can still be null after
  // this call; switchTab allows for that.
  if (tab == nullptr) return;
  tab->set_state(item::TabButton::STATE_DOWN);
  m_currTab = tab;
}

// Expects an entry name, not a code: the category comes from getTypeFromSubtype. Drops and spells
// share one sheet method, just as they share the fifth tab. An unknown name creates nothing.
void ScreenGrimoralia::createSheet(const std::string& name) {
  const std::string category = SubtypeConverter::getTypeFromSubtype(name);
  if (category == SubtypeConverter::BASICS_AND_TIPS)
    createTipSheet(name);
  else if (category == SubtypeConverter::TOWERS)
    createTowerSheet(name);
  else if (category == SubtypeConverter::ENEMIES)
    createEnemySheet(name);
  else if (category == SubtypeConverter::BUILDINGS)
    createBuildingSheet(name);
  else if (category == SubtypeConverter::DROPS || category == SubtypeConverter::SPELLS)
    createDropSheet(name);
}

// The counterpart of createSheet for a container the caller supplies. The small flag is passed on
// untouched to the method of the category.
void ScreenGrimoralia::fillSheet(Container& sheet, const std::string& name, bool small) {
  const std::string category = SubtypeConverter::getTypeFromSubtype(name);
  if (category == SubtypeConverter::BASICS_AND_TIPS)
    fillTipSheet(sheet, name, small);
  else if (category == SubtypeConverter::TOWERS)
    fillTowerSheet(sheet, name, small);
  else if (category == SubtypeConverter::ENEMIES)
    fillEnemySheet(sheet, name, small);
  else if (category == SubtypeConverter::BUILDINGS)
    fillBuildingSheet(sheet, name, small);
  else if (category == SubtypeConverter::DROPS || category == SubtypeConverter::SPELLS)
    fillDropSheet(sheet, name, small);
}

// Returns whether the tab really changed, and releases the old one if there was one. The new tab's
// pressed state is not set here. The click handlers create a sheet only on true, so clicking the
// open tab again keeps the entry being read.
bool ScreenGrimoralia::switchTab(item::TabButton* tab) {
  if (tab == m_currTab) return false;
  if (m_currTab != nullptr) m_currTab->set_state(item::TabButton::STATE_UP);
  m_currTab = tab;
  return true;
}

// The five handlers follow one pattern: the click sounds in any case, then a real change of tab
// opens that category at a fixed first entry.
void ScreenGrimoralia::onClickTab1(item::TabButton* tab, double, double) {
  media::SoundConst::playClick();
  if (switchTab(tab)) createTipSheet(FIRST_TIP);
}

void ScreenGrimoralia::onClickTab2(item::TabButton* tab, double, double) {
  media::SoundConst::playClick();
  if (switchTab(tab)) createTowerSheet(ids::ACTOR_SUBTYPE_ID::Den);
}

void ScreenGrimoralia::onClickTab3(item::TabButton* tab, double, double) {
  media::SoundConst::playClick();
  if (switchTab(tab)) createEnemySheet(ids::ACTOR_SUBTYPE_ID::Peasant);
}

void ScreenGrimoralia::onClickTab4(item::TabButton* tab, double, double) {
  media::SoundConst::playClick();
  if (switchTab(tab)) createBuildingSheet(ids::ACTOR_SUBTYPE_ID::GoldMine);
}

// This tab holds two categories, drops and spells, and opens with a spell; createDropSheet serves
// both.
void ScreenGrimoralia::onClickTab5(item::TabButton* tab, double, double) {
  media::SoundConst::playClick();
  if (switchTab(tab)) createDropSheet("terrorSpell");
}

// --- pointer -------------------------------------------------------------------

void ScreenGrimoralia::OnWheel(int delta) {
  // The wheel slot is connected in the constructor, so the wheel can turn before anything is
  // built. Hence the null checks, which also cover the in-mission window, where initInGame makes
  // only the left scroller.
  if (!m_devCtrl) return;
  const double x = m_devCtrl->get_x();
  const double y = m_devCtrl->get_y();
  // The pointer's place decides which side moves, and at most one does. Where the two areas
  // overlap, the sheet wins because it is tested first.
  if (m_spSheet && m_scrollerLeft && m_spSheet->hitTest(x, y)) {
    m_scrollerLeft->MoveY(WHEEL_STEP * delta);
  } else if (m_spScroll && m_scrollerRight && m_spScroll->hitTest(x, y)) {
    m_scrollerRight->MoveY(WHEEL_STEP * delta);
  }
}

void ScreenGrimoralia::onSkullClick(veltmark::graphic::VltViewObject*, double, double, int) {
  media::SoundConst::playClick();
  // A click while the skull is still moving makes its sound but does not restart the animation.
  if (views::playing(m_anSkull)) return;
  if (auto* skull = views::anim(m_anSkull)) {
    // Starts at frame 2 because processScreen stops the skull whenever it finds it on frame 1.
    // Started from 1 it would be halted at once; started from 2 it plays through and rests when it
    // comes round to 1.
    skull->gotoFrame(2);
    skull->play();
  }
}

void ScreenGrimoralia::onDownButton(veltmark::graphic::VltViewObject*, double, double, int) {
  // Remembers when the press began, on the screen's own clock, for checkPanningVsFastClick.
  m_downTime = m_lifetime;
}

bool ScreenGrimoralia::checkPanningVsFastClick() const {
  // A short press counts as a click even if the finger slid a little; only a longer one can be a
  // pan, and then the right scroller decides. A press begun at 12.0 and checked at 12.5 gives 0.5
  // to compare with FAST_CLICK_TIME.
  if (m_lifetime - m_downTime > FAST_CLICK_TIME) return m_scrollerRight && m_scrollerRight->get_panning();
  return false;
}

// Shifts header views 25 to the right on the two phone layouts and leaves other devices alone;
// either view may be null. The shift adds to the current place, so it must run once per view: from
// 100 it goes to 125, and a second call would give 150.
void ScreenGrimoralia::__manualMoveHeader(const ViewPtr& a, const ViewPtr& b) {
  if (!app::ScreenConst::isIPhone() && !app::ScreenConst::isIPhone5()) return;
  for (const ViewPtr& view : {a, b}) {
    if (view) view->set_x(view->get_x() + 25);
  }
}

void ScreenGrimoralia::disposeChildren(Container& container) {
  // Takes the first child each time instead of counting up, because disposing a child normally
  // removes it and moves the others down; a rising index would skip every second one.
  while (container.get_numChildren() > 0) {
    const ViewPtr child = container.getChildAt(0);
    if (!child) break;
    child->dispose();
    // A child that stayed (already disposed elsewhere) must not stop the loop.
    if (container.get_numChildren() > 0 && container.getChildAt(0) == child) container.removeChildAt(0);
  }
}

// --- frame ---------------------------------------------------------------------

void ScreenGrimoralia::applyTween() {
  // Scales both roots by the same value, so the window's back and front, which lie in different
  // layers, grow and shrink as one. The dark background follows: at 0.5 it has half of
  // IN_GAME_BACK_ALPHA.
  const double value = m_tween->currentValue;
  for (const ContainerPtr& root : {m_spInGameRoot1, m_spInGameRoot2}) {
    if (!root) continue;
    root->set_scaleX(value);
    root->set_scaleY(value);
  }
  if (renderLayer) renderLayer->enableBack(true, 0, IN_GAME_BACK_ALPHA * value);
}

void ScreenGrimoralia::processScreen(double dt) {
  if (m_tween) {
    // A finished tween is released one frame after its last value was applied. That way the end
    // value has been on the roots before m_tween turns null, which isOpening and the exit test
    // below both watch.
    if (!m_tween->isFinished) {
      m_tween->process(dt);
      applyTween();
    } else {
      m_tween->dispose();
      m_tween = nullptr;
    }
  }
  // Runs before the layer is processed, so a skull that has come back to frame 1 is stopped before
  // it can move on.
  if (m_anSkull && views::currentFrame(m_anSkull) == 1) views::stop(m_anSkull);
  if (renderLayer2) renderLayer2->process(dt);
  GameScreen::processScreen(dt);
  if (m_scrollerLeft) m_scrollerLeft->process(dt);
  if (m_scrollerRight) m_scrollerRight->process(dt);
  if (left_scroll_bar_) left_scroll_bar_->process(dt);
  updateShelfName();
  if (right_scroll_bar_) right_scroll_bar_->process(dt);
  // The exit waits until the hide tween is gone: onClickInGameOk sets m_bExit together with a new
  // tween, and the frame that releases the tween also gets here and reports. It stands last
  // because the handler may dispose the screen, and nothing here should run on it afterwards.
  if (m_bExit && !m_tween) signalOk.dispatch(this);
}

// --- closing -------------------------------------------------------------------

void ScreenGrimoralia::customProcess(double dt) {
  // Once the screen has stepped aside, its normal processing stops and the application is told
  // from the frame step. onAnyPress only sets the flag and does not dispatch in the middle of
  // handling the press.
  if (m_steppedAside) {
    signalStepAside.dispatch(this);
    return;
  }
  GameScreen::customProcess(dt);
}

void ScreenGrimoralia::onClickOk(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalOk.dispatch(this);
}

// Closes at once in both forms, without the click sound or the hide tween.
void ScreenGrimoralia::onPressEsc() { signalOk.dispatch(this); }

void ScreenGrimoralia::customDispose() {
  // May run on a screen that was never built or has only the in-mission parts, so each member is
  // tested before it is disposed. The slots are removed first, while visual_manager_ is still set.
  GameScreen::customDispose();
  if (visual_manager_) {
    visual_manager_->signalWheel.removeSlot(this, &ScreenGrimoralia::OnWheel);
    // Requested whether or not stepAsideForEarlyPresses ever added the slot.
    visual_manager_->signalTouchDown.removeSlot(this, &ScreenGrimoralia::onAnyPress);
  }
  if (m_anSkull) m_anSkull->signalTouch.removeSlot(this, &ScreenGrimoralia::onSkullClick);
  ref_profile = nullptr;
  signalOk.dispose();
  signalStepAside.dispose();
  m_txtShelfName = nullptr;
  for (TabPtr* tab : {&m_tab1, &m_tab2, &m_tab3, &m_tab4, &m_tab5}) {
    if (*tab) (*tab)->dispose();
    *tab = nullptr;
  }
  // A plain pointer into one of the tabs just released, so it has to be cleared with them.
  m_currTab = nullptr;
  if (m_scrollerLeft) m_scrollerLeft->dispose();
  m_scrollerLeft = nullptr;
  if (m_scrollerRight) m_scrollerRight->dispose();
  m_scrollerRight = nullptr;
  if (left_scroll_bar_) left_scroll_bar_->dispose();
  left_scroll_bar_ = nullptr;
  if (right_scroll_bar_) right_scroll_bar_->dispose();
  right_scroll_bar_ = nullptr;
  if (renderLayer2) renderLayer2->dispose();
  renderLayer2 = nullptr;
  // What the screen made and holds beyond the layers.
  clearButtons();
  if (m_btnOk) m_btnOk->dispose();
  m_btnOk = nullptr;
  if (m_tween) m_tween->dispose();
  m_tween = nullptr;
  if (m_missionRestrictions) m_missionRestrictions->dispose();
  m_missionRestrictions = nullptr;
  // These views are only let go, not disposed here: they were added to the layers, directly or
  // through a parent, and the layers are disposed separately.
  m_spTabs = nullptr;
  m_spSheet = nullptr;
  m_spScroll = nullptr;
  m_spInGameRoot1 = nullptr;
  m_spInGameRoot2 = nullptr;
  m_anSkull = nullptr;
  m_devCtrl = nullptr;
  visual_manager_ = nullptr;
}

// --- in-mission window ---------------------------------------------------------

void ScreenGrimoralia::stepAsideForEarlyPresses() {
  // Further calls do nothing, so the slot is added once. It needs the visual manager and therefore
  // has no effect after disposal.
  if (m_stepsAsideForEarlyPresses || !visual_manager_) return;
  m_stepsAsideForEarlyPresses = true;
  // The visual manager tells of a press before it offers it to the layers
  // from the top down: hidden by then, this screen's layers let it pass.
  visual_manager_->signalTouchDown.addSlot(this, &ScreenGrimoralia::onAnyPress);
}

// Opening lasts until the screen is ready and the show tween has been released. The hide tween
// does not count, since m_bExit is set with it. The tabbed window starts no tween in
// initAfterLoading, so for it the ready state decides.
bool ScreenGrimoralia::isOpening() const { return state != STATE_READY || (m_tween != nullptr && !m_bExit); }

void ScreenGrimoralia::onAnyPress(double, double) {
  // Only the first press during the opening takes effect. Later ones, and presses once the window
  // is open or closing, are left to the layers as usual.
  if (!m_stepsAsideForEarlyPresses || m_steppedAside || get_disposed() || !isOpening()) return;
  m_steppedAside = true;
  // Not modal from now on: the screens below run in the very step that
  // brings the press to the pointer device.
  modalMode = false;
  for (render::RenderLayerNME* layer : {renderLayer.get(), renderLayer2.get()})
    if (layer != nullptr) layer->set_visible(false);
}

// Returns the title text and the art id of the plate behind it. Within the basics, ab0 gets the
// towers heading, ab1 to ab4 the upgrades heading and other codes the general one. An unknown
// category gives two empty strings, which initInGame tests for.
std::pair<std::string, std::string> ScreenGrimoralia::inGameHeader(const std::string& code) {
  const auto& texts = text::TextRes::instance();
  const std::string category = SubtypeConverter::getTypeFromCode(code);
  if (category == SubtypeConverter::BASICS_AND_TIPS) {
    std::string header = texts.NEW_BASICS();
    if (code == "ab0")
      header = texts.BASICS_TOWERS();
    else if (code == "ab1" || code == "ab2" || code == "ab3" || code == "ab4")
      header = texts.NEW_UPGRADES();
    return {header, "GrimoraliaInGameBasicsBack"};
  }
  if (category == SubtypeConverter::BUILDINGS) return {texts.NEW_BUILDING(), "GrimoraliaInGameBuildingBack"};
  if (category == SubtypeConverter::DROPS) return {texts.NEW_ITEM(), "GrimoraliaInGameItemBack"};
  if (category == SubtypeConverter::ENEMIES) return {texts.NEW_ENEMY(), "GrimoraliaInGameEnemyBack"};
  if (category == SubtypeConverter::SPELLS) return {texts.NEW_SPELL(), "GrimoraliaInGameSpellBack"};
  if (category == SubtypeConverter::TOWERS) return {texts.NEW_TOWERS(), "GrimoraliaInGameTowerBack"};
  return {};
}

void ScreenGrimoralia::initInGame(const std::string& code) {
  auto& vm = *visual_manager_;
  const Json& wnd = views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft");
  const Json& opts = views::sub(wnd, "inGameOptions");
  const Json& textOpts = views::sub(wnd, "inGameTextWindowOptions");
  // Reads m_spSheet, so it may be called only after the sheet has been made below.
  const auto traceSheet = [this](const char* label) {
    platform::trace(std::string(label) + app::FormatArg(m_spSheet->get_x()).toString() + " " +
                    app::FormatArg(m_spSheet->get_y()).toString() + " " +
                    app::FormatArg(m_spSheet->get_width()).toString() + " " +
                    app::FormatArg(m_spSheet->get_height()).toString() + " " +
                    app::FormatArg(m_sheetPoint.y).toString());
  };

  // The window is split in two: this root in the lower layer holds the back, the sheet and the
  // bar, and m_spInGameRoot2 in the upper layer holds the title, the curtains and the button. Both
  // are placed from the same record and must stay aligned.
  m_spInGameRoot1 = views::sprite(vm);
  renderLayer->addChild(m_spInGameRoot1);
  const ContainerPtr back = views::sprite(vm);
  place(back, opts);
  m_spInGameRoot1->addChild(back);
  back->addChild(vm.createAnimation("GrimoraliaInGameBack"));

  m_spSheet = views::sprite(vm);
  m_sheetPoint = {views::num(textOpts, "x"), 0};
  // The text window starts at the top of the window's back: the record's y
  // moves the entry's views, not the window.
  Rectangle textWindow = windowOf(textOpts);
  textWindow.y = 0;
  m_sheetClip = textWindow;
  m_spSheet->clipRect = m_sheetClip;
  back->addChild(m_spSheet);

  left_scroll_bar_ = veltmark::core::create<item::ScrollBar>(vm.createAnimation("ScrollBarFore"),
                                                             vm.createAnimation("ScrollBarBack"), vm);
  place(left_scroll_bar_->image, views::sub(wnd, "leftScrollBarInGame"));
  const Rectangle barRect{left_scroll_bar_->image->get_x() - 2, 0, 14, 615};
  left_scroll_bar_->viewRectangleGlobal = barRect;
  left_scroll_bar_->scale_y = 0.9;
  back->addChild(left_scroll_bar_->image);

  m_scrollerLeft = veltmark::core::create<item::ScrollLimiter>(m_devCtrl);
  m_scrollerLeft->leftRight = false;
  m_scrollerLeft->elastic = false;
  // The bar's rectangle is relative to the back, so the scroller's copy adds the window's x: a
  // strip at 298 in a window at 200 starts at 498.
  m_scrollerLeft->viewRectangleGlobal =
      Rectangle{views::num(opts, "x") + barRect.x, barRect.y, barRect.width, barRect.height};

  const std::string category = SubtypeConverter::getTypeFromCode(code);
  const std::string name = SubtypeConverter::getSubType(code);
  const auto [headerText, headerBack] = inGameHeader(code);
  if (headerBack.empty()) platform::trace("ScreenGrimoralia.initInGame: no category for the code " + code);

  m_spInGameRoot2 = views::sprite(vm);
  m_spInGameRoot2->set_deepTouchEnable(true);
  m_spInGameRoot2->set_touchEnable(true);
  renderLayer2->addChild(m_spInGameRoot2);
  const ContainerPtr front = views::sprite(vm);
  place(front, opts);
  m_spInGameRoot2->addChild(front);
  if (const auto title = views::textField(views::sub(wnd, "inGameTxtTitle"), headerText, vm))
    front->addChild(title);
  const ViewPtr curtainDown = vm.createAnimation("shtorka_down");
  front->addChild(curtainDown);
  const ViewPtr bottom = vm.createAnimation("GrimoraliaInGameWindowBottom");
  place(bottom, views::sub(wnd, "inGameWndBottom"));
  front->addChild(bottom);
  // The curtain takes its place from the plank, so moving the plank's record moves both.
  curtainDown->set_x(bottom->get_x());
  curtainDown->set_y(bottom->get_y());
  // The bottom plank lies over the page's window: the page scrolls until
  // its last line stands above the plank, and is cut at the plank's top
  // (front and back stand at one point, so that is one y in both). Cut
  // lower, a last line ending under the plank would still lie inside the
  // cut, and the page would read as ending there, hidden.
  const double plankTop = bottom->getBounds(front.get()).y;
  if (m_scrollerLeft->viewRectangleGlobal) {
    Rectangle& scroll = *m_scrollerLeft->viewRectangleGlobal;
    // The strip can only get shorter: with its height of 615 from y 0, a plank top at 580 cuts it
    // to 580, while one at 640 leaves it alone.
    scroll.height = std::min(scroll.height, plankTop - scroll.y);
  }
  if (m_sheetClip) {
    m_sheetClip->height = std::min(m_sheetClip->height, plankTop - m_sheetClip->y);
    // The clip was handed to the sheet before the plank was known, so it is set again with the
    // shortened height.
    m_spSheet->clipRect = m_sheetClip;
  }
  const ViewPtr curtainUp = vm.createAnimation("snorka_up");
  front->addChild(curtainUp);
  // A code of no category has no header back: the view manager refuses an
  // empty art id.
  if (!headerBack.empty()) {
    const ViewPtr titleBack = vm.createAnimation(headerBack);
    place(titleBack, views::sub(wnd, "inGameTitleBack"));
    front->addChild(titleBack);
    curtainUp->set_x(titleBack->get_x());
    curtainUp->set_y(titleBack->get_y());
  }

  m_btnOk =
      createButtonFromDynamic(views::sub(*m_params, "btnOkInGame"), text::TextRes::instance().BUTTON_OK(),
                              {this, &ScreenGrimoralia::onClickInGameOk});
  front->addChild(m_btnOk->get_image());
  traceSheet("m_spSheet 01: ");

  // alignCenter is wanted for the horizontal placing only. The y values are saved before it and
  // put back afterwards, so the window keeps the height its records give it.
  const double rootY1 = m_spInGameRoot1->get_y();
  const double backY = back->get_y();
  const double rootY2 = m_spInGameRoot2->get_y();
  const double frontY = front->get_y();
  app::GlobalText::alignCenter(*m_spInGameRoot1, *back, views::num(opts, "x"), views::num(opts, "y"));
  app::GlobalText::alignCenter(*m_spInGameRoot2, *front, views::num(opts, "x"), views::num(opts, "y"));
  m_spInGameRoot1->set_y(rootY1);
  back->set_y(backY);
  m_spInGameRoot2->set_y(rootY2);
  front->set_y(frontY);
  traceSheet("m_spSheet 02: ");

  // A code of no category calls none of these, and the sheet stays without an entry.
  if (category == SubtypeConverter::BASICS_AND_TIPS)
    changeTipSheet(name);
  else if (category == SubtypeConverter::BUILDINGS)
    changeBuildingSheet(name);
  else if (category == SubtypeConverter::DROPS || category == SubtypeConverter::SPELLS)
    changeDropSheet(name);
  else if (category == SubtypeConverter::ENEMIES)
    changeEnemySheet(name);
  else if (category == SubtypeConverter::TOWERS)
    changeTowerSheet(name);
  traceSheet("m_spSheet 02.1: ");

  // The first step of the tween is applied in processScreen; until then the roots stay at full
  // scale, and the traces and the shift below see the layout unscaled.
  m_tween = veltmark::core::create<Tween>(
      std::make_shared<Transition>(&Transition::elasticOut, 0.0, 1.0, SHOW_TIME));
  for (const ContainerPtr& root : {m_spInGameRoot2, m_spInGameRoot1}) {
    root->set_scaleX(1);
    root->set_scaleY(1);
  }
  traceSheet("m_spSheet 03: ");

  // Runs after the entry has been filled in, since it moves only the children present now. The
  // sheet itself stays at y 0, where its clip starts: with a shift of 30, a view at 40 goes to 70.
  const double shift = views::num(textOpts, "y");
  for (int i = 0; i < m_spSheet->get_numChildren(); ++i) {
    const ViewPtr child = m_spSheet->getChildAt(i);
    if (child) child->set_y(child->get_y() + shift);
  }
}

void ScreenGrimoralia::onClickInGameOk(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  if (!m_full) media::SoundConst::playHideWindow(1);
  // From now on isOpening is false and processScreen waits for the tween to end. A show tween
  // still running is dropped, and the hide starts from full size.
  m_bExit = true;
  if (m_tween) m_tween->dispose();
  m_tween =
      veltmark::core::create<Tween>(std::make_shared<Transition>(&Transition::linear, 1.0, 0.0, HIDE_TIME));
}

}  // namespace gui
