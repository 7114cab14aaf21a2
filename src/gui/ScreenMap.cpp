/*
 * Runs the level map: it builds the map picture, level flags, footer buttons, rank bar and a
 * separate level window from a JSON layout, then refreshes them from the player's profile.
 * initAfterLoading() must come first, since the other methods use the views it makes. On each step
 * processScreen() compares the profile with what is on display and changes only what differs. A
 * clicked flag becomes m_chosedFlag, which the window's start buttons read to announce a mission.
 * Navigation leaves through signals, and customDispose() silences them and drops the views.
 */
#include "gui/ScreenMap.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GlobalAPI.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "badges/Badge.h"
#include "badges/Badges.h"
#include "gui/Views.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "progress/XPConverter.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

constexpr const char* MAP_LAYOUT = "SCREEN_MAP";
// DAY and NIGHT serve both as the mode part of the LevelsStat lookups and as the mode sent with
// signalScreenMission, so the two uses must keep the same spelling.
constexpr const char* DAY = "day";
constexpr const char* NIGHT = "night";
constexpr double MAP_WINDOW_OPEN_TIME = 0.5;
constexpr double WINDOW_CLOSE_TIME = 0.2;
// The pressed caption of the start buttons sits this much lower still.
constexpr double START_CAPTION_DOWN = 1.5;

using veltmark::tween::Transition;
using veltmark::tween::Tween;
using views::ViewPtr;

// Expands the index pack into one name per level at compile-time size. Indices start at 0 but art
// names at 1, so index 0 with "LevelIcon_" and "level" gives "LevelIcon_1level".
template <std::size_t... I>
std::array<std::string, sizeof...(I)> names(const char* head, const char* tail, std::index_sequence<I...>) {
  return {(std::string(head) + std::to_string(I + 1) + tail)...};
}

}  // namespace

const std::array<std::string, ScreenMap::LEVEL_COUNT> ScreenMap::m_flagNames =
    names("LevelIcon_", "level", std::make_index_sequence<LEVEL_COUNT>());
// Same order as m_flagNames, so one index picks both the icon and its appearing animation; index 4
// gives "Level5Appear".
const std::array<std::string, ScreenMap::LEVEL_COUNT> ScreenMap::m_flagAppearNames =
    names("Level", "Appear", std::make_index_sequence<LEVEL_COUNT>());

// The profile may be null: the map is then built without reports, flags or rank figures, and the
// later steps test for it again.
ScreenMap::ScreenMap(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                     std::shared_ptr<app::IDeviceControl> device, std::shared_ptr<progress::Profile> profile)
    // "interface_2" holds the tutorial's panels, which steps put on this screen.
    : GameScreen(visualManager, std::vector<std::string>{"scrmapback", "scrmap", "interface", "interface_2"}),
      m_params(std::make_unique<nlohmann::json>()),
      m_devCtrl(std::move(device)),
      ref_profile(std::move(profile)),
      m_visual(visualManager) {
  // The level window gets a layer of its own, so it can be shown and hidden as a whole without
  // touching the map. It stays hidden until onClickFlag().
  renderLayer2 = visualManager->createRenderLayer({"interface"}, 0.7);
  renderLayer2->set_visible(false);
  if (ref_profile) {
    app::GlobalAPI::reportScore(ref_profile->get_xp());
    // Progress on every badge found is reported whenever the map is created, not only on completed
    // ones. An index without a badge is passed over.
    if (const auto badges = ref_profile->get_badges()) {
      for (std::int32_t i = 0; i < badges->get_count(); ++i) {
        if (const auto badge = badges->getBadgeByIndex(i))
          app::GlobalAPI::reportAchievement(ACHIEVEMENT_PREFIX + badge->id,
                                            badges::Badges::getBadgePercent(*badge));
      }
    }
  }
  media::MusicConst::playMusicInterface();
}

// Defaulted here, where json.hpp is included, because the unique_ptr in m_params needs the
// complete JSON type to delete it.
ScreenMap::~ScreenMap() = default;

// --- build ------------------------------------------------------------------

void ScreenMap::initAfterLoading() {
  // The base class goes first; renderLayer is filled from here on.
  GameScreen::initAfterLoading();
  auto& vm = *m_visual;
  *m_params = app::GlobalRes::loadDeviceData(MAP_LAYOUT);
  // The cast yields null if the created field is not a VltTextFieldNME, which is why each text
  // made through this helper is tested before use.
  const auto text = [&](const nlohmann::json& element, const std::string& value) {
    return std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
        app::GlobalText::createFullTextFieldFromDynamic(element, value, vm));
  };

  // The background sprite carries the picture and the flags together. It is also what the tutorial
  // receives as its layer for a player at rank 1.
  m_back = views::sprite(vm);
  m_back->set_deepTouchEnable(true);
  m_back->set_touchEnable(true);
  renderLayer->addChild(m_back);
  const std::string backId = views::str(*m_params, "backID");
  const ViewPtr picture = vm.createAnimation(views::artId(backId));
  // Placed at the middle of the screen size, so the picture's origin is expected to be at its
  // centre.
  picture->set_x(app::ScreenConst::get_width() * 0.5);
  picture->set_y(app::ScreenConst::get_height() * 0.5);
  m_back->addChild(picture);

  m_spFlags = views::sprite(vm);
  m_spFlags->set_x(0);
  m_spFlags->set_touchEnable(true);
  m_back->addChild(m_spFlags);
  // Only prepares the flag elements. None is visible yet, as updateFlags() attaches them once
  // their level is available.
  placeFlags();

  const nlohmann::json& footerBox = views::sub(*m_params, "mapFooter");
  const ViewPtr footer = vm.createBitmap("MapFooter");
  footer->set_x(views::num(footerBox, "x"));
  footer->set_y(views::num(footerBox, "y"));
  // Turns the layout's size into a scale, for example a width of 1024 over art 512 wide gives 2.
  // Art of zero size is left unscaled to avoid a division by zero.
  if (footer->get_width() > 0) footer->set_scaleX(views::num(footerBox, "width") / footer->get_width());
  if (footer->get_height() > 0) footer->set_scaleY(views::num(footerBox, "height") / footer->get_height());
  // resize() finds the footer again by this name, as no member keeps it; the two strings must
  // match.
  footer->set_name("footer");
  renderLayer->addChild(footer);

  const auto& texts = text::TextRes::instance();
  // Holds a reference to the button member, so that assigning through the entry in the loop below
  // fills the member itself.
  struct Footer {
    TextButtonPtr& button;
    const char* key;
    std::string caption;
    TouchSlot slot;
  };
  Footer buttons[] = {
      {m_btnQuit, "btnQuit", texts.BUTTON_QUIT(), {this, &ScreenMap::onClickQuit}},
      {m_btnSkills, "btnSkills", texts.BUTTON_SKILLS(), {this, &ScreenMap::onClickSkills}},
      {m_btnBadges, "btnBadges", texts.BUTTON_BADGES(), {this, &ScreenMap::onClickBadges}},
      {m_btnGrimoralia, "btnGrimoralia", texts.BUTTON_GRIMORALIA(), {this, &ScreenMap::onClickGrimoralia}}};
  for (Footer& entry : buttons) {
    const nlohmann::json& record = views::sub(*m_params, entry.key);
    entry.button = createButtonFromDynamic(record, entry.caption, entry.slot);
    setTextButtonDownScale(*entry.button, record);
  }
  // Kept out of the table because it has no caption, and so needs no scale for a pressed one.
  m_btnSettings = createButtonFromDynamic(views::sub(*m_params, "btnSettings"), std::nullopt,
                                          {this, &ScreenMap::onClickSettings});

  const nlohmann::json& rankBox = views::sub(*m_params, "rankProgress");
  const ContainerPtr rank = views::sprite(vm);
  rank->addChild(vm.createBitmap("RankProgressBack"));
  m_bmpRankProgress = vm.createBitmap("RankProgress");
  // The bar starts empty. Growing from 0 to the first ratio is not a drop, so updateRank() does
  // not take it for a new rank.
  m_bmpRankProgress->set_scaleX(0);
  rank->addChild(m_bmpRankProgress);
  rank->addChild(vm.createBitmap("RankProgressFront"));
  rank->set_x(views::num(rankBox, "x"));
  rank->set_y(views::num(rankBox, "y"));
  renderLayer->addChild(rank);

  // Left empty on purpose: updateRank() recognises the empty text and writes the first XP and rank
  // captions.
  m_txtXP = text(views::sub(*m_params, "txtXP"), "");
  if (m_txtXP) {
    renderLayer->addChild(m_txtXP);
    if (app::ScreenConst::isHiRes()) m_txtXP->set_y(m_txtXP->get_y() + 2);
  }
  m_txtRank = text(views::sub(*m_params, "txtRank"), "");
  if (m_txtRank) renderLayer->addChild(m_txtRank);

  m_spFreePoints = views::sprite(vm);
  renderLayer->addChild(m_spFreePoints);
  m_txtFreePoints = text(views::sub(*m_params, "txtFreePoints"), "");
  if (m_txtFreePoints) m_spFreePoints->addChild(m_txtFreePoints);
  const nlohmann::json& freeBox = views::sub(*m_params, "animFreePoints");
  m_anFreePoints = vm.createAnimation("FreePoints");
  m_anFreePoints->set_visible(false);
  m_anFreePoints->set_x(views::num(freeBox, "x"));
  m_anFreePoints->set_y(views::num(freeBox, "y"));
  m_spFreePoints->addChild(m_anFreePoints);
  // The resting height must be stored before the tween is made, since both ends of its path are
  // computed from it.
  c_tweenFreePointsY = m_spFreePoints->get_y();
  initTweenFreePointsUp();

  createLevelWindow();

  process(0);

  const std::int32_t rankNow = ref_profile ? progress::XPConverter::getRankByXp(ref_profile->get_xp()) : 1;
  if (ref_profile && ref_profile->tutorialManager) {
    auto& tutorial = *ref_profile->tutorialManager;
    // Above rank 1 the tutorial works on the whole layer, at rank 1 on the map background alone.
    // The layer is sent before the rank, so a step triggered by the rank already has somewhere to
    // go.
    tutorial.signalMapLayer.dispatch(rankNow > 1 ? ViewPtr(renderLayer) : ViewPtr(m_back), get_viewManager());
    tutorial.signalMapRank.dispatch(rankNow);
  }
  // Comes last because it moves the footer, the buttons and the free-points marker, which must
  // exist by then.
  resize();
}

// Builds the window as three nested sprites: m_spInfo on the layer, m_spTween taking the position
// and scale, and m_spWndInfo holding the contents. Keeping scale and contents apart lets the
// opening animation change one sprite only. The level's own text, stars and preview are filled in
// later by onClickFlag().
void ScreenMap::createLevelWindow() {
  auto& vm = *m_visual;
  const nlohmann::json& wnd = views::sub(*m_params, "wndLevelInfo");
  const auto text = [&](const nlohmann::json& element, const std::string& value) {
    return std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
        app::GlobalText::createFullTextFieldFromDynamic(element, value, vm));
  };
  m_spInfo = views::sprite(vm);
  m_spInfo->set_touchEnable(true);
  m_spInfo->set_deepTouchEnable(true);
  renderLayer2->addChild(m_spInfo);
  m_spTween = views::sprite(vm);
  m_spTween->set_touchEnable(true);
  m_spInfo->addChild(m_spTween);
  m_spWndInfo = views::sprite(vm);
  m_spTween->addChild(m_spWndInfo);
  m_spWndInfo->set_touchEnable(true);

  const nlohmann::json& options = views::sub(wnd, "options");
  const std::string backId = views::str(wnd, "wndBackID");
  const ViewPtr background = vm.createAnimation(views::artId(backId));
  background->set_x(views::num(options, "x"));
  background->set_y(views::num(options, "y"));
  background->set_touchEnable(true);
  background->set_deepTouchEnable(true);
  m_spWndInfo->addChild(background);

  // Day and night buttons differ only in art, layout key, members and slot. The faces are stored
  // through pointers to members because onClickFlag() later sets their frames to show the stars.
  struct StartButton {
    const char* art;
    const char* key;
    TextButtonPtr& button;
    std::array<ViewPtr*, 4> faces;
    TouchSlot slot;
  };
  StartButton starts[] = {
      {"ButtDay",
       "btnStartDay",
       m_btnStartDay,
       {&m_startDayFaceUp, &m_startDayFaceDown, &m_startDayFaceOver, &m_startDayFaceDisable},
       {this, &ScreenMap::onClickStartDay}},
      {"ButtNight",
       "btnStartNight",
       m_btnStartNight,
       {&m_startNightFaceUp, &m_startNightFaceDown, &m_startNightFaceOver, &m_startNightFaceDisable},
       {this, &ScreenMap::onClickStartNight}}};
  const char* const suffixes[] = {"_up", "_down", "_over", "_disabled"};
  for (StartButton& start : starts) {
    for (std::size_t f = 0; f < 4; ++f)
      *start.faces[f] = vm.createAnimation(std::string(start.art) + suffixes[f]);
    // The four faces go in as up, down, over and disabled, the same order as the suffixes;
    // changing one list means changing the other.
    start.button = veltmark::core::create<item::TextButton>(vm, *start.faces[0], *start.faces[1],
                                                            *start.faces[2], *start.faces[3], nullptr);
    setButtonParams(*start.button, views::sub(wnd, start.key), text::TextRes::instance().BUTTON_START(),
                    start.slot);
    if (start.button->txtFaceDown)
      start.button->txtFaceDown->set_y(start.button->txtFaceDown->get_y() + START_CAPTION_DOWN);
    m_spWndInfo->addChild(start.button->get_image());
  }

  // The overlay sits at the night button's own position, so the two texts added to it are placed
  // relative to that button. onClickFlag() shows it only while the night mission is locked.
  const nlohmann::json& night = views::sub(wnd, "btnStartNight");
  m_spStartNightDisabled = views::sprite(vm);
  m_spStartNightDisabled->set_x(views::num(night, "x"));
  m_spStartNightDisabled->set_y(views::num(night, "y"));
  m_spWndInfo->addChild(m_spStartNightDisabled);
  if (const auto locked = text(views::sub(wnd, "txtNightLocked"), text::TextRes::instance().LOCKED()))
    m_spStartNightDisabled->addChild(locked);
  m_txtNightComplete = text(views::sub(wnd, "txtNightComplete"), "");
  if (m_txtNightComplete) {
    m_txtNightComplete->set_wordWrap(true);
    m_txtNightComplete->set_multiline(true);
    m_spStartNightDisabled->addChild(m_txtNightComplete);
  }

  const nlohmann::json& close = views::sub(wnd, "btnClose");
  m_btnCloseInfo =
      createButtonVM(vm, *m_spWndInfo, "ButtonClose", views::integer(close, "x"), views::integer(close, "y"),
                     std::nullopt, {this, &ScreenMap::onClickCloseInfo});
  // On phones a separate, invisible-to-layout hit view is added to the close button's image to
  // widen what answers a touch.
  if (app::ScreenConst::isIPhone() || app::ScreenConst::isIPhoneWide())
    m_btnCloseInfo->get_image()->addHitView(vm.createAnimation("ButtonCloseHitZone"));

  m_txtInfo = text(views::sub(wnd, "txtInfo"), "");
  if (m_txtInfo) {
    m_txtInfo->set_wordWrap(true);
    m_txtInfo->set_multiline(true);
    m_spWndInfo->addChild(m_txtInfo);
  }
  m_txtHeader = text(views::sub(wnd, "txtHeader"), "");
  if (m_txtHeader) m_spWndInfo->addChild(m_txtHeader);

  const nlohmann::json& preview = views::sub(wnd, "preview");
  m_anInfoPreview = vm.createAnimation("LevelPreviewSetClass");
  // The preview is a set of still pictures, one frame per level, so it must not play on its own;
  // onClickFlag() selects the frame.
  views::stop(m_anInfoPreview);
  m_anInfoPreview->set_x(views::num(preview, "x"));
  m_anInfoPreview->set_y(views::num(preview, "y"));
  m_spWndInfo->addChild(m_anInfoPreview);
  const nlohmann::json& frameBox = views::sub(views::sub(wnd, "framePreview"), "options");
  const ViewPtr frame = vm.createAnimation("WndLevelPreviewFrame");
  frame->set_x(views::num(frameBox, "x"));
  frame->set_y(views::num(frameBox, "y"));
  m_spWndInfo->addChild(frame);

  // Shifts the contents by half their size so that m_spTween's origin falls in the middle and the
  // window scales about its centre. It has to follow the adding of the children, which determine
  // the size.
  m_spWndInfo->set_x(-0.5 * m_spWndInfo->get_width());
  m_spWndInfo->set_y(-0.5 * m_spWndInfo->get_height());
  // Subtracting the negative shift brings the window back to its layout place: with x 312 and a
  // width of 400, the contents stand at -200 and m_spTween at 512. Adding 0.5 before floor rounds
  // to whole units, and the vertical place is also raised by the banner height.
  m_spTween->set_x(std::floor(views::num(options, "x") - m_spWndInfo->get_x() + 0.5));
  m_spTween->set_y(
      std::floor(views::num(options, "y") - m_spWndInfo->get_y() - app::GlobalAPI::AD_BANNER_DY + 0.5));
}

// Makes one element per level, available or not, so that an index into m_flags is also the level's
// index in LevelsStat. The roots are not attached to m_spFlags here.
void ScreenMap::placeFlags() {
  auto& vm = *m_visual;
  m_flags.clear();
  // The conditional produces a temporary copy in both cases, and binding it to a const reference
  // keeps it alive to the end of the method. A layout without "flags" gives an empty array.
  const nlohmann::json& positions =
      m_params->is_object() && m_params->contains("flags") ? (*m_params)["flags"] : nlohmann::json::array();
  const nlohmann::json& dayOffset = views::sub(*m_params, "flagStarsDayOffset");
  const nlohmann::json& nightOffset = views::sub(*m_params, "flagStarsNightOffset");
  const nlohmann::json& newOffset = views::sub(*m_params, "flagNewOffset");
  for (std::size_t i = 0; i < m_flagNames.size(); ++i) {
    auto flag = std::make_shared<FlagElem>();
    // levelId counts from 1 while LevelsStat and the level texts count from 0, hence the n - 1 in
    // onClickFlag().
    flag->levelId = static_cast<std::int32_t>(i + 1);
    flag->root = views::sprite(vm);
    flag->root->set_touchEnable(true);
    flag->root->set_deepTouchEnable(true);
    // A level beyond the end of the position list gets an empty record instead of an access
    // outside the array.
    const nlohmann::json place =
        positions.is_array() && i < positions.size() ? positions[i] : nlohmann::json::object();
    flag->root->set_x(views::num(place, "x"));
    flag->root->set_y(views::num(place, "y"));
    // The button's image is not added to the root yet; updateFlags() does that, after the
    // appearing animation if there is one.
    flag->btnFlag = createFlagButton(m_flagNames[i]);
    flag->btnFlag->signalTouch.addSlot(this, &ScreenMap::onClickFlag);
    flag->flagAppear = vm.createAnimation(m_flagAppearNames[i]);
    flag->flagDayStars = vm.createAnimation("LevelIconDayStar");
    flag->flagDayStars->set_x(views::num(dayOffset, "x"));
    flag->flagDayStars->set_y(views::num(dayOffset, "y"));
    flag->flagNightStars = vm.createAnimation("LevelIconNightStar");
    flag->flagNightStars->set_x(views::num(nightOffset, "x"));
    flag->flagNightStars->set_y(views::num(nightOffset, "y"));
    flag->flagNew = vm.createAnimation("FlagNew");
    flag->flagNew->set_x(views::num(newOffset, "x"));
    flag->flagNew->set_y(views::num(newOffset, "y"));
    m_flags.push_back(flag);
  }
}

// The pressed face is the highlighted art at 90 percent size, so it needs a bitmap of its own:
// sharing one with the over face would shrink that too. The disabled face looks like the normal
// one, and the last argument is a separate hit shape.
std::shared_ptr<item::TextButton> ScreenMap::createFlagButton(const std::string& name) {
  auto& vm = *m_visual;
  const ViewPtr down = vm.createBitmap(name + "_over");
  down->set_scaleX(0.9);
  down->set_scaleY(0.9);
  return veltmark::core::create<item::TextButton>(vm, vm.createBitmap(name), down,
                                                  vm.createBitmap(name + "_over"), vm.createBitmap(name),
                                                  vm.createBitmap("LevelIconHitClass"));
}

// Finds the element by comparing button addresses, since the touch signal hands over only the
// button. Returns null for a button that belongs to no flag, or for null.
std::shared_ptr<FlagElem> ScreenMap::getFlageByButton(const item::TextButton* button) const {
  for (const auto& flag : m_flags) {
    if (flag->btnFlag.get() == button) return flag;
  }
  return nullptr;
}

void ScreenMap::addAllLayersAtDisplay() {
  GameScreen::addAllLayersAtDisplay();
  // Added after the base class's layers so that the level window comes later in the order than the
  // map it covers.
  visualManger->addRenderLayer(renderLayer2);
}

// --- steps ------------------------------------------------------------------

void ScreenMap::processScreen(double dt) {
  // The request is a flag, raised by onClickSkills(), so the indicator starts on the next step of
  // the map and not inside the click. It is cleared first and therefore starts once per request.
  if (show_game_saved_) {
    show_game_saved_ = false;
    InitGameSavedTween();
  }
  // Also reached when the indicator was never created, which HideGameSavedTween() tolerates.
  if (!views::playing(game_saved_anim_)) HideGameSavedTween();
  updateFlags();
  updateRank();
  // The window tween advances only here, so opening and closing stand still while the map is not
  // processed. Its last step runs onTwinFinish(), which clears m_tween.
  if (m_tween) m_tween->process(dt);
  if (ref_profile && ref_profile->checkNightLevelAppeared()) signalShowNightLevelMessage.dispatch();
  if (renderLayer2) renderLayer2->process(dt);
  GameScreen::processScreen(dt);
}

// Moves each available level's flag through its stages, driven by the day result: -1 is opened but
// not yet shown, 0 is shown but without stars, above 0 is the star count. What has already been
// done is read from which views have a parent, so repeated calls add nothing twice.
void ScreenMap::updateFlags() {
  if (!ref_profile || !ref_profile->levelsStats || !m_spFlags) return;
  const progress::LevelsStat& levels = *ref_profile->levelsStats;
  for (std::size_t i = 0; i < m_flags.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    // Tested on the day mission alone; until it is available the flag's root stays off the map.
    if (!levels.checkLevelIsAvailable(index, DAY)) continue;
    FlagElem& flag = *m_flags[i];
    if (flag.root->get_parent() == nullptr) m_spFlags->addChild(flag.root);
    const auto data = levels.getLevelData(progress::LevelsStat::getKey(index, DAY));
    if (!data) continue;
    // Moving the result to 0 and saving at once makes the appearing animation a one-time event:
    // the next visit to the map finds 0 and goes straight to the button.
    if (data->m_result == -1) {
      data->m_result = 0;
      progress::ProfileHelper::saveProfile(ref_profile);
      flag.root->addChild(flag.flagAppear);
      media::SoundConst::playSoundID(SND_FLAG_SHOWN);
      continue;
    }
    const auto image = flag.btnFlag->get_image();
    // While the animation is attached, the flag waits. At its last frame the animation gives way
    // to the button image, so the flag cannot be clicked before it has fully appeared.
    if (flag.flagAppear->get_parent() != nullptr) {
      if (views::currentFrame(flag.flagAppear) == views::totalFrames(flag.flagAppear)) {
        views::removeFromParent(flag.flagAppear);
        flag.root->addChild(image);
      }
      continue;
    }
    if (image->get_parent() == nullptr) flag.root->addChild(image);
    if (data->m_result == 0) {
      if (flag.flagNew->get_parent() == nullptr) flag.root->addChild(flag.flagNew);
    } else if (data->m_result > 0 && flag.flagDayStars->get_parent() == nullptr) {
      // The mark for a new level has to go before the stars take over, as a flag may have shown it
      // earlier.
      views::removeFromParent(flag.flagNew);
      flag.root->addChild(flag.flagDayStars);
      // Frame 1 stands for no stars, so the frame is the result plus one: two stars show frame 3.
      views::gotoAndStop(flag.flagDayStars, data->m_result + 1);
      // Runs in the same pass that attaches the day stars, hence once per flag. Without a night
      // result the night stars are merely stopped, so that they do not play through their frames.
      if (levels.checkLevelIsAvailable(index, NIGHT)) {
        flag.root->addChild(flag.flagNightStars);
        const auto nightData = levels.getLevelData(progress::LevelsStat::getKey(index, NIGHT));
        if (nightData && nightData->hasResult()) {
          views::gotoAndStop(flag.flagNightStars, nightData->m_result + 1);
        } else {
          views::stop(flag.flagNightStars);
        }
      }
    }
  }
}

// Shows the XP in profile.prevXP, not the real total, and lets prevXP catch up a little on each
// call, so that newly won XP is seen running up. The amount per call does not depend on elapsed
// time.
void ScreenMap::updateRank() {
  if (!ref_profile || !m_bmpRankProgress) return;
  progress::Profile& profile = *ref_profile;
  const std::int32_t cur = progress::XPConverter::getCurXP(profile.prevXP);
  const std::int32_t next = progress::XPConverter::getNextXP(profile.prevXP);
  const std::int32_t rank = progress::XPConverter::getRankByXp(profile.prevXP);
  // At the top rank there is no next one to fill toward: the bar stays full.
  const double ratio = next > 0 ? static_cast<double>(cur) / next : 1.0;
  const double scale = m_bmpRankProgress->get_scaleX();
  if (scale != ratio) {
    // Within a rank the bar only grows, so a fall means that a rank was passed: going from 0.95 to
    // 0.02 plays the sound.
    const bool newRank = scale > ratio;
    // On reaching the top rank the ratio becomes 1.0 and the bar does not fall, so the change is
    // detected from the rank last drawn. A stored rank of 0 means none was drawn yet and keeps the
    // sound from playing on the first pass.
    const bool topReached = next == 0 && m_barRank > 0 && m_barRank < rank;
    if ((newRank || topReached) && rank > 1) media::SoundConst::playRankUp();
    m_bmpRankProgress->set_scaleX(ratio);
  }
  m_barRank = rank;
  if (profile.prevXP != profile.get_xp()) {
    if (profile.prevXP < profile.get_xp()) profile.prevXP += 2 * (next / 100);
    // Reaching or passing the real total ends the count, and the profile is saved so that the same
    // gain is not counted up again on the next visit.
    if (profile.prevXP >= profile.get_xp()) {
      profile.stopXPAnimation();
      progress::ProfileHelper::saveProfile(ref_profile);
    }
    // The text shows the new value at once; the bar, computed above from the old one, follows on
    // the next call.
    updateRankText();
  }
  // Covers a profile with nothing to count up, where the branch above never writes the captions.
  if (m_txtXP && m_txtXP->get_text().empty()) updateRankText();
  const std::int32_t free = profile.getFreeSkillPoints();
  if (free != 0) {
    // The field starts out empty, so the first nonzero count differs from it and brings up both
    // the number and its animation.
    if (m_txtFreePoints && m_txtFreePoints->get_text() != std::to_string(free)) {
      m_txtFreePoints->set_text(std::to_string(free));
      m_txtFreePoints->set_visible(true);
      m_anFreePoints->set_visible(true);
    }
  } else {
    if (m_txtFreePoints) m_txtFreePoints->set_visible(false);
    if (m_anFreePoints) m_anFreePoints->set_visible(false);
  }
}

// Works from prevXP like the bar, so that text and bar tell the same story during the count. Below
// the top rank the second figure is the total needed for the next rank, as in "1 200 / 2 000"; at
// the top there is none and "(MAX)" takes its place.
void ScreenMap::updateRankText() {
  if (!ref_profile) return;
  const std::int32_t rank = progress::XPConverter::getRankByXp(ref_profile->prevXP);
  std::string xp = formatNumber(std::to_string(ref_profile->prevXP));
  if (rank < progress::XPConverter::getMaxRank()) {
    xp += " / " + formatNumber(std::to_string(progress::XPConverter::getXpByRank(rank + 1)));
  } else {
    xp += " (MAX)";
  }
  if (m_txtXP) m_txtXP->set_text(xp);
  if (m_txtRank) m_txtRank->set_text(text::TextRes::instance().TEXT_RANK() + "  " + std::to_string(rank));
}

// Groups a string of digits in threes from the right, separated by spaces: "1234567" has a first
// group of 7 % 3 = 1 digit and becomes "1 234 567".
std::string ScreenMap::formatNumber(const std::string& digits) {
  if (digits.empty()) return digits;
  std::size_t first = digits.size() % 3;
  // A length divisible by three would give an empty first group and so a leading space; a full
  // group of three is taken instead, turning "123456" into "123 456".
  if (first == 0) first = 3;
  std::string result = digits.substr(0, first);
  for (std::size_t at = first; at < digits.size(); at += 3) result += " " + digits.substr(at, 3);
  return result;
}

// --- the game-saved indicator and the free-points marker ------------------------

void ScreenMap::InitGameSavedTween() {
  // An indicator still on show is left to finish and not restarted.
  if (game_saved_anim_ && game_saved_anim_->get_visible()) return;
  // Created on first use and then kept, so later calls only restart and show the same view.
  if (!game_saved_anim_) {
    game_saved_anim_ = m_visual->createAnimation("game_saved_anim");
    renderLayer->addChild(game_saved_anim_);
  }
  if (auto* animation = views::anim(game_saved_anim_)) animation->start(1, 1);
  game_saved_anim_->set_y(20);
  // 1024 is the width of the map's layout, the same figure resize() centres in the window, so the
  // indicator is anchored at the right edge.
  game_saved_anim_->set_x(1024);
  game_saved_anim_->set_visible(true);
}

void ScreenMap::UpdateGameSavedTween(double /*dt*/) {
  if (!views::playing(game_saved_anim_)) HideGameSavedTween();
}

void ScreenMap::HideGameSavedTween() {
  if (game_saved_anim_) game_saved_anim_->set_visible(false);
}

// The marker's tween is made as the map always made it, but never advanced:
// the marker rests in its place.
void ScreenMap::initTweenFreePointsUp() {
  if (m_tweenFreePoints) m_tweenFreePoints->dispose();
  m_tweenFreePoints = veltmark::core::create<Tween>(
      std::make_shared<Transition>(&Transition::linear, c_tweenFreePointsY,
                                   c_tweenFreePointsY - c_tweenFreePointsOffsetY, c_tweenFreePointsTime),
      0, false);
  m_tweenFreePoints->signalTweenStart.addSlot(this, &ScreenMap::onTwinFreePointsStart);
  m_tweenFreePoints->signalTweenProcess.addSlot(this, &ScreenMap::onTwinFreePointsProcess);
  m_tweenFreePoints->signalTweenFinish.addSlot(this, &ScreenMap::onTwinFreePointsFinish);
  m_tweenFreePoints->restart(1, 0);
}

// The way back: it starts where the upward tween ends, at the resting height less the offset, and
// returns to the resting height.
void ScreenMap::initTweenFreePointsDown() {
  if (m_tweenFreePoints) m_tweenFreePoints->dispose();
  m_tweenFreePoints = veltmark::core::create<Tween>(
      std::make_shared<Transition>(&Transition::linear, c_tweenFreePointsY - c_tweenFreePointsOffsetY,
                                   c_tweenFreePointsY, c_tweenFreePointsTime),
      0, false);
  m_tweenFreePoints->signalTweenStart.addSlot(this, &ScreenMap::onTwinFreePointsStart);
  m_tweenFreePoints->signalTweenProcess.addSlot(this, &ScreenMap::onTwinFreePointsProcess);
  m_tweenFreePoints->signalTweenFinish.addSlot(this, &ScreenMap::onTwinFreePointsFinish);
  m_tweenFreePoints->restart(1, 0);
}

void ScreenMap::onTwinFreePointsStart(Tween* tween) {
  if (m_spFreePoints) m_spFreePoints->set_y(tween->currentValue);
}

void ScreenMap::onTwinFreePointsProcess(Tween* tween) {
  if (m_spFreePoints) m_spFreePoints->set_y(tween->currentValue);
}

// Applies the final value before the replacement tween is built, so that the marker stands exactly
// at the end of its path.
void ScreenMap::onTwinFreePointsFinish(Tween* tween) {
  if (m_spFreePoints) m_spFreePoints->set_y(tween->currentValue);
  if (m_tweenFreePointsStage == 0) {
    initTweenFreePointsDown();
  } else {
    initTweenFreePointsUp();
  }
}

// --- buttons ------------------------------------------------------------------

void ScreenMap::onClickQuit(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalQuit.dispatch();
}

void ScreenMap::onClickSettings(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalScreenSettings.dispatch();
}

// The tutorial hears of the click before the screen change is announced, while the map is still
// the current screen.
void ScreenMap::onClickSkills(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalMapSkillButton.dispatch();
  signalScreenSkills.dispatch();
  // Hiding the indicator as well as raising the flag matters: InitGameSavedTween() ignores a
  // visible indicator, so a hidden one is sure to start afresh.
  show_game_saved_ = true;
  HideGameSavedTween();
}

void ScreenMap::onClickBadges(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalScreenBadges.dispatch();
  HideGameSavedTween();
}

void ScreenMap::onClickGrimoralia(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalScreenGrimoralia.dispatch();
  HideGameSavedTween();
}

// Without a chosen flag only the click is heard. The level is sent counting from 1, as in levelId,
// and the tutorial gets true for day where the mission signal gets the mode name.
void ScreenMap::onClickStartDay(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  if (!m_chosedFlag) return;
  const std::int32_t level = m_chosedFlag->levelId;
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalMapPlayLevel.dispatch(level, true);
  signalScreenMission.dispatch(level, DAY);
}

void ScreenMap::onClickStartNight(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  if (!m_chosedFlag) return;
  const std::int32_t level = m_chosedFlag->levelId;
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalMapPlayLevel.dispatch(level, false);
  signalScreenMission.dispatch(level, NIGHT);
}

// --- the level window -----------------------------------------------------------

void ScreenMap::startWindowTween(double from, double to, double seconds, bool elastic) {
  if (m_tween) m_tween->dispose();
  m_tween = veltmark::core::create<Tween>(
      std::make_shared<Transition>(elastic ? &Transition::elasticOut : &Transition::linear, from, to,
                                   seconds),
      0, false);
  m_tween->signalTweenStart.addSlot(this, &ScreenMap::onTwinStart);
  m_tween->signalTweenProcess.addSlot(this, &ScreenMap::onTwinProcess);
  m_tween->signalTweenFinish.addSlot(this, &ScreenMap::onTwinFinish);
  m_tween->restart(1, 0);
}

// Fills the one shared window for the clicked level and opens it. Nothing happens beyond the click
// sound if the button matches no flag or there are no level statistics.
void ScreenMap::onClickFlag(item::TextButton* button, double, double, int) {
  media::SoundConst::playClick();
  const auto flag = getFlageByButton(button);
  if (!flag || !ref_profile || !ref_profile->levelsStats) return;
  // Must be visible before the opening tween runs, or its growth would not be seen.
  renderLayer2->set_visible(true);
  m_chosedFlag = flag;
  const std::int32_t n = flag->levelId;
  // Preview frames count from 1 like levelId, so no shift is needed here, unlike in the text
  // lookups.
  views::gotoAndStop(m_anInfoPreview, n);

  const bool phone = app::ScreenConst::isIPhone() || app::ScreenConst::isIPhoneWide();
  // The description has two places for a break. Phones break the line at the first and put a space
  // at the second, other devices the reverse, to suit their different text widths.
  const std::string breakOne = phone ? "\n" : " ";
  const std::string breakTwo = phone ? " " : "\n";
  if (m_txtInfo) {
    m_txtInfo->set_text(
        app::GlobalText::formatStr(text::TextRes::getLevelDescription(n - 1) + "\n", breakOne, breakTwo)
            .value_or(std::string()));
  }
  if (m_txtHeader) m_txtHeader->set_text(std::to_string(n) + ". " + text::TextRes::getLevelName(n - 1));

  startWindowTween(0.1, 1.0, MAP_WINDOW_OPEN_TIME, true);

  const progress::LevelsStat& levels = *ref_profile->levelsStats;
  const std::int32_t day = levels.getLevelStars(n - 1, DAY);
  // All four faces get the same frame, so the stars do not change as the button goes from up to
  // pressed or disabled. No stars means frame 1.
  for (const ViewPtr& face :
       {m_startDayFaceUp, m_startDayFaceDown, m_startDayFaceOver, m_startDayFaceDisable})
    views::gotoAndStop(face, day + 1);
  const std::int32_t night = levels.getLevelStars(n - 1, NIGHT);
  for (const ViewPtr& face :
       {m_startNightFaceUp, m_startNightFaceDown, m_startNightFaceOver, m_startNightFaceDisable})
    views::gotoAndStop(face, night + 1);

  // Both branches set everything the other one changes, because the window is reused: a locked
  // level may follow an open one and the reverse.
  if (levels.checkLevelIsAvailable(n - 1, NIGHT)) {
    m_btnStartNight->get_image()->set_enable(true);
    m_btnStartNight->set_text(text::TextRes::instance().BUTTON_START());
    m_spStartNightDisabled->set_visible(false);
  } else {
    m_btnStartNight->get_image()->set_enable(false);
    // The caption is emptied because the overlay's locked text is shown in the button's place.
    m_btnStartNight->set_text("");
    m_spStartNightDisabled->set_visible(true);
    // Levels come in groups of three, and the message names the last level of the group: for level
    // 5, (5 - 1) / 3 + 1 = 2 and 3 * 2 = 6; level 3 still gives 3.
    const std::int32_t chapter = (n - 1) / 3 + 1;
    if (m_txtNightComplete) {
      m_txtNightComplete->set_text(app::GlobalText::formatStr(text::TextRes::instance().COMPLETE_MISSION(),
                                                              std::to_string(3 * chapter))
                                       .value_or(std::string()));
    }
  }
  media::SoundConst::playShowWindow(1);
}

// Starts the shrinking but leaves the layer visible; m_hide tells onTwinFinish() to hide it at the
// end. The arguments are not used, so onPressEsc() can call this with a null button.
void ScreenMap::onClickCloseInfo(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  startWindowTween(1.0, 0.1, WINDOW_CLOSE_TIME, false);
  m_hide = true;
  media::SoundConst::playHideWindow(1);
}

void ScreenMap::onTwinStart(Tween* tween) {
  m_spTween->set_scaleX(tween->currentValue);
  m_spTween->set_scaleY(tween->currentValue);
}

void ScreenMap::onTwinProcess(Tween* tween) {
  // Rounds the scale to hundredths, so 0.4567 becomes 0.46.
  const double value = std::floor(tween->currentValue * 100 + 0.5) / 100;
  m_spTween->set_scaleX(value);
  m_spTween->set_scaleY(value);
}

// Serves both directions. After closing, the scale also returns to 1.0, but the layer is hidden
// within the same call, so the window is not drawn at full size in between.
void ScreenMap::onTwinFinish(Tween* /*tween*/) {
  m_spTween->set_scaleX(1.0);
  m_spTween->set_scaleY(1.0);
  if (m_tween) {
    // The local copy keeps the tween alive through dispose() after m_tween is cleared; with
    // m_tween null, processScreen() has nothing left to advance.
    const auto done = m_tween;
    m_tween = nullptr;
    done->dispose();
  }
  if (m_hide) {
    renderLayer2->set_visible(false);
    m_hide = false;
  }
}

// --- keys, commands, resize --------------------------------------------------------

void ScreenMap::onPressEsc() {
  if (renderLayer2 && renderLayer2->get_visible()) {
    onClickCloseInfo(nullptr, 0, 0, 0);
  } else {
    signalScreenSettings.dispatch();
  }
  if (m_devCtrl) {
    app::GlobalText::trace("dev: " + std::to_string(m_devCtrl->get_x()) + " " +
                           std::to_string(m_devCtrl->get_y()));
  }
}

// Handles text commands. "openlevel" needs a number and loaded level statistics, otherwise it is
// dropped without a trace; a change is saved at once. Other commands are only traced, and the
// result is false in either case.
bool ScreenMap::processCommand(const std::string& command, const std::string& param) {
  if (command == "openlevel") {
    const auto count = views::parseInt(param);
    if (count && ref_profile && ref_profile->levelsStats) {
      ref_profile->levelsStats->__cheetOpenLevel(*count);
      progress::ProfileHelper::saveProfile(ref_profile);
    }
  } else {
    app::GlobalText::trace(command + "  " + param);
  }
  return false;
}

// Fits the map layer to the window and then moves the edge controls, whose places are given for a
// 1024-wide layout. Positions are computed from the layout values and not from the current ones,
// so repeated calls do not add up.
void ScreenMap::resize() {
  const double s = app::ScreenConst::screen_window_scale;
  const auto& window = app::ScreenConst::screen_window;
  renderLayer->set_scaleX(s);
  renderLayer->set_scaleY(s);
  // Centres the scaled layout: a window 1136 wide at x 0 with scale 0.75 leaves 1136 - 768 = 368,
  // so the layer starts at 184.
  renderLayer->set_x((window.width - 1024 * s) * 0.5 + window.x);
  renderLayer->set_y(window.y);
  if (const ViewPtr footer = renderLayer->getChildByName("footer")) {
    // The scale is reset first because get_width() includes it; otherwise a second call would
    // measure the stretched footer. It ends up 1 percent wider than the window, half of that on
    // each side, so 1000 becomes 1010 starting 5 to the left.
    footer->set_scaleX(1);
    const double extra = 0.01 * window.width;
    if (footer->get_width() > 0) footer->set_scaleX((window.width + extra) / footer->get_width());
    footer->set_x(window.x - extra * 0.5);
  }
  // Without the footer buttons there is nothing more to place, so a call before they are made
  // stops here.
  if (!m_btnQuit) return;
  // The side gap in layer units. With the layer at 184 and scale 0.75, margin is 245 after
  // truncation and left is about -245.33: quit and settings move out to the left edge, the rest
  // out to the right.
  const double margin = std::trunc((renderLayer->get_x() - window.x) / s);
  const double left = (window.x - renderLayer->get_x()) / renderLayer->get_scaleX();
  m_btnQuit->get_image()->set_x(views::num(views::sub(*m_params, "btnQuit"), "x") + left);
  if (m_btnSettings)
    m_btnSettings->get_image()->set_x(views::num(views::sub(*m_params, "btnSettings"), "x") + left);
  m_btnSkills->get_image()->set_x(views::num(views::sub(*m_params, "btnSkills"), "x") + margin);
  m_btnBadges->get_image()->set_x(views::num(views::sub(*m_params, "btnBadges"), "x") + margin);
  m_btnGrimoralia->get_image()->set_x(views::num(views::sub(*m_params, "btnGrimoralia"), "x") + margin);
  if (m_anFreePoints)
    m_anFreePoints->set_x(views::num(views::sub(*m_params, "animFreePoints"), "x") + margin);
  if (m_txtFreePoints)
    m_txtFreePoints->set_x(views::num(views::sub(*m_params, "txtFreePoints"), "textX") + margin);
}

// --- teardown -------------------------------------------------------------------

void ScreenMap::customDispose() {
  HideGameSavedTween();
  // A null layer tells the tutorial that the map is going away, so it must be sent before the
  // profile is dropped.
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalMapLayer.dispatch(ViewPtr(), nullptr);
  ref_profile = nullptr;
  for (auto& flag : m_flags) flag->dispose();
  m_flags.clear();
  m_chosedFlag = nullptr;
  // These signals share one type and fit in one list; signalScreenMission carries a level and a
  // mode, so it is disposed separately.
  for (auto* signal : {&signalQuit, &signalScreenSkills, &signalScreenBadges, &signalScreenGrimoralia,
                       &signalScreenSettings, &signalShowNightLevelMessage})
    signal->dispose();
  signalScreenMission.dispose();
  // The list holds pointers to the members, so the loop clears the members themselves and not
  // copies.
  for (auto* button : {&m_btnQuit, &m_btnSkills, &m_btnBadges, &m_btnGrimoralia, &m_btnStartDay,
                       &m_btnStartNight, &m_btnCloseInfo, &m_btnSettings}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  for (auto* tween : {&m_tweenFreePoints, &m_tween}) {
    if (*tween) (*tween)->dispose();
    *tween = nullptr;
  }
  if (renderLayer2) {
    renderLayer2->dispose();
    renderLayer2 = nullptr;
  }
  if (m_back) {
    m_back->dispose();
    m_back = nullptr;
  }
  m_devCtrl = nullptr;
  views::dispose(game_saved_anim_);
  // Only references are dropped here: these views hang under the layers and were not given a
  // dispose() of their own.
  m_spFreePoints = m_spInfo = m_spTween = m_spWndInfo = m_spFlags = m_spStartNightDisabled = nullptr;
  m_txtInfo = m_txtHeader = m_txtXP = m_txtRank = m_txtFreePoints = m_txtNightComplete = nullptr;
  m_anInfoPreview = m_bmpRankProgress = m_anFreePoints = nullptr;
  m_startDayFaceUp = m_startDayFaceDown = m_startDayFaceOver = m_startDayFaceDisable = nullptr;
  m_startNightFaceUp = m_startNightFaceDown = m_startNightFaceOver = m_startNightFaceDisable = nullptr;
  *m_params = nullptr;
  // Released near the end; a step run after this would find neither a visual manager nor a
  // profile.
  m_visual = nullptr;
  GameScreen::customDispose();
}

}  // namespace gui
