/*
 * Runs the title screen: a skippable intro animation, the main menu, and a window with three
 * profile slots. m_show holds the current stage; clicks request a change, and processScreen
 * carries it out by playing the title animation forward to open the window and backward to close
 * it. m_profiles and m_profilesButtons run in parallel by slot index, and the handlers find their
 * slot by looking up the clicked button. Each change to a slot is saved through ProfileHelper
 * before its view is rebuilt. A chosen profile leaves through signalStart, and the screen then no
 * longer disposes it.
 */
#include "gui/ScreenTitle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/GlobalAPI.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "badges/Badges.h"
#include "gui/Views.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "progress/XPConverter.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

constexpr const char* TITLE_LAYOUT = "SCREEN_TITLE";
constexpr const char* VERSION = "VERSION";
constexpr const char* TITLE_ANIMATION = "ScreenTitleIPad";
constexpr const char* TITLE_ANIMATION_WIDE = "ScreenTitleIPhone5";
constexpr const char* TOUCH_CATCHER = "BackBlack";
constexpr const char* HIGHLIGHT = "StartHighlite";
constexpr const char* NEW_BACK_OVER = "new_btn_back_over";
constexpr const char* ALLOW_BACK_OVER = "start_btn_back_over";
constexpr const char* DELETE_BACK = "SlotDeleteGame";
// resize finds the version text again by this name, so the name given when the field is built and
// the one looked up must stay the same.
constexpr const char* VERSION_FIELD = "txtVersion";
// Serves both as the distance from the right edge and as the field's width, so the text box ends
// exactly at that edge.
constexpr double VERSION_FROM_RIGHT = 180;
constexpr double TITLE_WINDOW_OPEN_TIME = 0.5;

using views::ViewPtr;

// A null field, or one that is not a view, is skipped. The parent is used unchecked and must
// exist.
void addTo(const views::ContainerPtr& parent, const std::shared_ptr<veltmark::graphic::ITextField>& field) {
  if (auto view = std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(field)) parent->addChild(view);
}

}  // namespace

ScreenTitle::ScreenTitle(const std::shared_ptr<render::KX5VisualManager>& visualManager, bool skipIntro)
    : GameScreen(visualManager, std::vector<std::string>{"scrtitle1", "scrtitle2", "interface"}),
      m_params(std::make_unique<nlohmann::json>()) {
  // An id of -1 means that no sound is running; the stop methods and the cue check in
  // processScreen depend on it.
  title2SndId = sndIdFootSteps = sndIdBreath = -1;
  m_show = SHOW_INTRO;
  m_authencate = false;
  c_LastIntroFrame = endFrame;
  m_skipIntro = skipIntro;
  // The profile window gets a layer of its own, so it can be shown and hidden apart from the menu.
  renderLayer2 = visualManager->createRenderLayer({"interface"});
  visual_manager_ = visualManager;
  // The buttons do not exist yet, so this call places only the layer. The call at the end of
  // initAfterLoading places the rest.
  resize();
}

ScreenTitle::~ScreenTitle() = default;

// --- build ------------------------------------------------------------------

void ScreenTitle::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *visual_manager_;
  *m_params = app::GlobalRes::loadDeviceData(TITLE_LAYOUT);
  const double width = app::ScreenConst::get_width();
  const double height = app::ScreenConst::get_height();

  m_animTitle = vm.createAnimation(app::ScreenConst::isIPhoneWide() ? TITLE_ANIMATION_WIDE : TITLE_ANIMATION);
  m_animTitle->set_x(width * 0.5);
  m_animTitle->set_y(height * 0.5);
  renderLayer->addChild(m_animTitle);

  const ViewPtr catcher = vm.createBitmap(TOUCH_CATCHER);
  // A bitmap without a size counts as 1 unit, which avoids a division by zero in the scale below.
  const double catcherWidth = catcher->get_width() > 0 ? catcher->get_width() : 1;
  const double catcherHeight = catcher->get_height() > 0 ? catcher->get_height() : 1;
  // An invisible touch area larger than the screen: 1.2 times its size and shifted by a tenth. For
  // a width of 1024 it spans from about -102 to 1126. It is added after the title animation and
  // before the buttons, so it lies between them.
  catcher->set_scaleX(width / catcherWidth * 1.2);
  catcher->set_scaleY(height / catcherHeight * 1.2);
  catcher->set_x(-0.1 * width);
  catcher->set_y(-0.1 * height);
  catcher->set_alpha(0);
  catcher->set_touchEnable(true);
  renderLayer->addChild(catcher);
  // This signal belongs to the visual manager, which is shared beyond this screen, so
  // customDispose has to remove the slot again.
  vm.signalTouchUp.addSlot(this, &ScreenTitle::onClickBack);

  // Start, quit, settings, highlight and version text share this container, so endIntro can reveal
  // the whole menu with one call.
  m_spButtons = views::sprite(vm);
  renderLayer->addChild(m_spButtons);
  m_spButtons->set_visible(false);
  m_spButtons->set_touchEnable(true);

  const nlohmann::json& btnStart = views::sub(*m_params, "btnStart");
  m_anStartHighlight = vm.createAnimation(HIGHLIGHT);
  m_anStartHighlight->set_x(views::num(btnStart, "x"));
  m_anStartHighlight->set_y(views::num(btnStart, "y"));
  m_spButtons->addChild(m_anStartHighlight);

  const nlohmann::json version = app::GlobalRes::loadData(VERSION);
  if (auto field =
          app::GlobalText::createFullTextFieldFromDynamic(views::sub(*m_params, "txtVersion"), "", vm)) {
    auto text = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
    std::string line = "v" + views::str(version, "version");
    const std::string build = views::str(version, "build");
    const auto buildNumber = views::parseInt(build);
    // The build is left off when it is empty or parses to 0. Version "1.2" with build "34" gives
    // "v1.2-34", with build "0" just "v1.2". A build that does not parse as a number is kept as
    // text.
    if (!build.empty() && !(buildNumber && *buildNumber == 0)) line += "-" + build;
    if (text) {
      text->set_name(VERSION_FIELD);
      text->set_x(width - VERSION_FROM_RIGHT);
      text->set_width(VERSION_FROM_RIGHT);
      text->set_htmlText(line);
      m_spButtons->addChild(text);
    }
  }

  m_btnStart = createButtonFromDynamic(btnStart, text::TextRes::instance().BUTTON_START(),
                                       {this, &ScreenTitle::onClickStart});
  m_spButtons->addChild(m_btnStart->get_image());
  const nlohmann::json& btnQuit = views::sub(*m_params, "btnQuit");
  m_btnQuit = createButtonFromDynamic(btnQuit, text::TextRes::instance().BUTTON_QUIT(),
                                      {this, &ScreenTitle::onClickQuit});
  setTextButtonDownScale(*m_btnQuit, btnQuit);
  m_spButtons->addChild(m_btnQuit->get_image());
  m_btnSettings = createButtonFromDynamic(views::sub(*m_params, "btnSettings"), std::nullopt,
                                          {this, &ScreenTitle::onClickSettings});
  m_spButtons->addChild(m_btnSettings->get_image());

  // The window is nested so that m_spTween can be scaled while m_spWndProfiles keeps its offset
  // inside it. The layer stays hidden until onClickStart.
  m_spProfiles = views::sprite(vm);
  m_spProfiles->set_touchEnable(true);
  m_spProfiles->set_deepTouchEnable(true);
  renderLayer2->addChild(m_spProfiles);
  renderLayer2->set_visible(false);
  m_spTween = views::sprite(vm);
  m_spTween->set_touchEnable(true);
  m_spProfiles->addChild(m_spTween);
  m_spWndProfiles = views::sprite(vm);
  m_spWndProfiles->set_touchEnable(true);
  m_spTween->addChild(m_spWndProfiles);
  const std::string winBack = views::str(*m_params, "winBack");
  // The background has to be added before the window is measured, because the offsets below are
  // taken from its size.
  if (!winBack.empty()) m_spWndProfiles->addChild(vm.createAnimation(winBack));
  // Puts the origin of m_spTween at the window's centre, so the opening grows from the middle.
  // With a width of 600 and a layout x of 212 the window sits at -300 and m_spTween at 512: the
  // left edge is at 212 at full scale and at 482 at scale 0.1.
  m_spWndProfiles->set_x(-0.5 * m_spWndProfiles->get_width());
  m_spWndProfiles->set_y(-0.5 * m_spWndProfiles->get_height());
  const nlohmann::json& options = views::sub(views::sub(*m_params, "wndProfiles"), "options");
  m_spTween->set_x(views::num(options, "x") - m_spWndProfiles->get_x());
  // Also moves the window up by the banner's share of the height.
  m_spTween->set_y(views::num(options, "y") - m_spWndProfiles->get_y() - app::GlobalAPI::AD_BANNER_DY);
  m_spProfileButtons = views::sprite(vm);
  m_spWndProfiles->addChild(m_spProfileButtons);

  renderLayer->signalTouch.addSlot(this, &ScreenTitle::onTouchImage);
  m_profiles = progress::ProfileHelper::loadProfiles();
  // Nothing has been saved yet, so the empty result adds no refused slots and the flags come from
  // the damage check alone.
  markUnreadable(progress::SaveResult{});
  // Brings the list to exactly three entries, with null for an empty slot. The handlers index it
  // without checking its size.
  m_profiles.resize(3);

  // Skipping puts the title on the last intro frame and opens the menu at once, with no intro
  // sounds. Otherwise the music stops, and the ids of both sounds are kept so that they can be cut
  // short later.
  if (m_skipIntro) {
    if (auto* title = views::anim(m_animTitle)) title->gotoFrame(c_LastIntroFrame);
    endIntro();
  } else {
    media::MusicConst::stopMusic();
    sndIdBreath = media::SoundConst::playSoundID(SND_BREATH, 1);
    sndIdFootSteps = media::SoundConst::playSoundID(SND_FOOTSTEPS, 1);
  }
  resize();
}

// The window's layer is added after the base class has added its own.
void ScreenTitle::addAllLayersAtDisplay() {
  GameScreen::addAllLayersAtDisplay();
  visualManger->addRenderLayer(renderLayer2);
}

// --- steps ------------------------------------------------------------------

void ScreenTitle::processScreen(double dt) {
  auto* title = views::anim(m_animTitle);
  const int frame = [&] { return title != nullptr ? title->get_currentFrame() : 0; }();
  // The intro ends when its last frame is reached, whether by playing through or by a jump from
  // onTouchImage.
  if (m_show == SHOW_INTRO && frame == c_LastIntroFrame) endIntro();
  // onClickStart only requests the opening; the animation starts here, on the frame after the
  // intro's last one.
  if (m_show == SHOW_START) {
    if (title != nullptr) {
      title->gotoFrame(c_LastIntroFrame + 1);
      title->play();
    }
    m_show = SHOW_OPENING;
  }
  // The window counts as open only when the animation has come to its end. Until then onClickBack
  // does not close it.
  if (m_show == SHOW_OPENING && title != nullptr && title->get_currentFrame() == title->get_totalFrames()) {
    title->stop();
    m_show = SHOW_OPEN;
  }
  // Closing plays the opening in reverse, one frame per step regardless of dt, until the menu's
  // frame is reached again.
  if (m_show == SHOW_CLOSING && title != nullptr) {
    if (title->get_currentFrame() == c_LastIntroFrame) {
      title->stop();
      m_show = SHOW_MENU;
    } else {
      title->gotoFrame(title->get_currentFrame() - 1);
      title->stop();
    }
  }
  // The frame is read anew because the stages above may have moved the animation.
  const int cue = views::currentFrame(m_animTitle);
  if (cue == secondPartFrame) {
    // The same frame can last for several steps; the id check starts the sound only once.
    if (title2SndId == -1) title2SndId = media::SoundConst::playSoundID(SND_TITLE_2);
  } else if (cue == breathEndPartFrame) {
    __stopBreathSound();
  } else if (cue == footStepsEndPartFrame) {
    __stopFootSteepsSound();
  }
  // By now the click that retired a view has returned, so its buttons can be disposed.
  disposeRetired();
  if (m_tween) m_tween->process(dt);
  if (renderLayer2) renderLayer2->process(dt);
  GameScreen::processScreen(dt);
}

// Opens the menu after the intro, played or skipped. The flag limits the player's authentication
// to one request per screen.
void ScreenTitle::endIntro() {
  if (!m_authencate) {
    m_authencate = true;
    app::GlobalAPI::authenticateLocalPlayer();
  }
  views::stop(m_animTitle);
  if (m_spButtons) m_spButtons->set_visible(true);
  media::MusicConst::playMusicIntro();
  m_show = SHOW_MENU;
}

// Can be called repeatedly, since the id returns to -1 after the first stop. Both the cue frame in
// processScreen and a skipping touch end up here.
void ScreenTitle::__stopBreathSound() {
  if (sndIdBreath != -1) media::SoundConst::stopSound(SND_BREATH, sndIdBreath);
  sndIdBreath = -1;
}

void ScreenTitle::__stopFootSteepsSound() {
  if (sndIdFootSteps != -1) media::SoundConst::stopSound(SND_FOOTSTEPS, sndIdFootSteps);
  sndIdFootSteps = -1;
}

void ScreenTitle::onTouchImage(veltmark::graphic::VltViewObject* /*view*/, double /*x*/, double /*y*/,
                               int /*touchId*/) {
  auto* title = views::anim(m_animTitle);
  if (title == nullptr) return;
  int frame = title->get_currentFrame();
  // One touch skips one part of the intro. The later part must be tested first: in the reverse
  // order, the jump to secondPartFrame would satisfy this test too, and a single touch would skip
  // both parts. From endFrame on, a touch changes nothing.
  if (frame >= secondPartFrame && frame < endFrame) {
    if (title2SndId != -1) media::SoundConst::stopSound(SND_TITLE_2, title2SndId);
    title->gotoFrame(endFrame);
  }
  // Read again because the jump above may have changed it; at endFrame the next test then fails.
  frame = title->get_currentFrame();
  if (frame < secondPartFrame) {
    __stopBreathSound();
    __stopFootSteepsSound();
    // Landing on this frame also lets processScreen start the second title sound, since it is that
    // sound's cue.
    title->gotoFrame(secondPartFrame);
  }
}

// --- menu and window ----------------------------------------------------------

void ScreenTitle::onClickStart(item::TextButton* /*button*/, double /*x*/, double /*y*/, int /*touchId*/) {
  media::SoundConst::playClick();
  // Builds the slot views anew from m_profiles. They may be disposed directly here, because the
  // click came from the start button and not from one of them.
  updateProfiles();
  if (m_anStartHighlight) m_anStartHighlight->set_visible(false);
  if (m_btnStart) m_btnStart->get_image()->set_visible(false);
  if (renderLayer2) renderLayer2->set_visible(true);
  // A tween from an earlier opening may still be running and must not go on scaling the window
  // beside the new one.
  if (m_tween) m_tween->dispose();
  m_tween = veltmark::core::create<veltmark::tween::Tween>(
      std::make_shared<veltmark::tween::Transition>(&veltmark::tween::Transition::elasticOut, 0.1, 1.0,
                                                    TITLE_WINDOW_OPEN_TIME),
      0, false);
  m_tween->signalTweenStart.addSlot(this, &ScreenTitle::onTwinStart);
  m_tween->signalTweenProcess.addSlot(this, &ScreenTitle::onTwinProcess);
  m_tween->signalTweenFinish.addSlot(this, &ScreenTitle::onTwinFinish);
  m_tween->restart(1, 0);
  // Leaves the title animation to processScreen, which takes over on its next step.
  m_show = SHOW_START;
}

void ScreenTitle::setTweenScale(double value) {
  if (!m_spTween) return;
  m_spTween->set_scaleX(value);
  m_spTween->set_scaleY(value);
}

void ScreenTitle::onTwinStart(veltmark::tween::Tween* tween) { setTweenScale(tween->currentValue); }

void ScreenTitle::onTwinProcess(veltmark::tween::Tween* tween) { setTweenScale(tween->currentValue); }

void ScreenTitle::onTwinFinish(veltmark::tween::Tween* tween) {
  setTweenScale(tween->currentValue);
  if (m_tween) {
    const auto done = m_tween;
    m_tween = nullptr;
    done->dispose();
  }
}

// Receives each touch released anywhere on the screen. Before the window is requested it counts as
// a touch on the title; later, one outside the window closes it. The comparison with SHOW_START
// relies on the order of the SHOW values.
void ScreenTitle::onClickBack(double x, double y) {
  if (m_show < SHOW_START) {
    onTouchImage(nullptr, x, y, 0);
  }
  // Touches on the window itself belong to its buttons and must not close it.
  if (m_spTween && m_spTween->hitTest(x, y)) return;
  if (m_show != SHOW_OPEN) return;
  if (m_anStartHighlight) m_anStartHighlight->set_visible(true);
  if (m_btnStart) m_btnStart->get_image()->set_visible(true);
  // The window vanishes at once, while the title animation still needs several steps to run back.
  if (renderLayer2) renderLayer2->set_visible(false);
  m_show = SHOW_CLOSING;
}

void ScreenTitle::onClickSettings(item::TextButton* /*button*/, double /*x*/, double /*y*/, int /*touchId*/) {
  media::SoundConst::playClick();
  signalScreenSettings.dispatch();
}

void ScreenTitle::onClickQuit(item::TextButton* /*button*/, double /*x*/, double /*y*/, int /*touchId*/) {
  media::SoundConst::playClick();
  signalQuit.dispatch();
}

// In the menu Esc opens the settings. At other times it acts as a touch at the point (0, 0), which
// skips the intro or closes an open window, provided that the window does not cover that point.
void ScreenTitle::onPressEsc() {
  if (m_show == SHOW_MENU) {
    signalScreenSettings.dispatch();
    return;
  }
  onTouchImage(nullptr, 0, 0, 0);
  onClickBack(0, 0);
}

void ScreenTitle::onPressSpace() { onTouchImage(nullptr, 0, 0, 0); }

// Understands "delslot" with a slot number from 1 to 3, so "2" clears index 1. A number outside
// that range changes nothing, yet the command still counts as handled; any other command is traced
// and returns false.
bool ScreenTitle::processCommand(const std::string& command, const std::string& param) {
  if (command != "delslot") {
    app::GlobalText::trace(command + "  " + param);
    return false;
  }
  const auto slot = views::parseInt(param);
  if (slot && *slot >= 1 && *slot <= 3) {
    const auto index = static_cast<std::size_t>(*slot - 1);
    // The slot must be empty while saving, but the profile is kept at hand: if the slot turns out
    // unreadable it goes back in. Otherwise it is disposed, unless it has already been handed on
    // as the chosen one.
    const ProfilePtr removed = std::exchange(m_profiles[index], nullptr);
    markUnreadable(progress::ProfileHelper::saveProfiles(m_profiles));
    if (slotUnreadable(index))
      m_profiles[index] = removed;
    else if (removed && removed != m_chosenProfile)
      removed->dispose();
    updateProfiles();
  }
  return true;
}

void ScreenTitle::resize() {
  const double s = app::ScreenConst::screen_window_scale;
  const auto& window = app::ScreenConst::screen_window;
  renderLayer->set_scaleX(s);
  renderLayer->set_scaleY(s);
  // Centres the 1024-unit-wide layout horizontally in the window; vertically it starts at the top
  // edge.
  renderLayer->set_x((window.width - s * 1024) * 0.5 + window.x);
  renderLayer->set_y(window.y);
  // Ends the call made by the constructor, before the buttons and the layout exist.
  if (!m_btnSettings) return;
  // Converts the window's edges into layer units. With scale 1, a window 1280 wide at x 0 puts the
  // layer at 128; left is then -128 and extra is 128, so the buttons keep to the left edge and the
  // version text to the right one.
  const double left = (window.x - renderLayer->get_x()) / renderLayer->get_scaleX();
  const double extra = window.width / renderLayer->get_scaleX() + left - 1024;
  m_btnSettings->get_image()->set_x(left + views::num(views::sub(*m_params, "btnSettings"), "x"));
  m_btnQuit->get_image()->set_x(left + views::num(views::sub(*m_params, "btnQuit"), "x"));
  if (const ViewPtr version = m_spButtons->getChildByName(VERSION_FIELD))
    version->set_x(app::ScreenConst::get_width() + extra - VERSION_FROM_RIGHT);
}

// --- profile slots --------------------------------------------------------------

void ScreenTitle::updateProfiles() {
  clearProfileButtons();
  m_profilesButtons.clear();
  for (std::size_t i = 0; i < m_profiles.size(); ++i) {
    const auto view = createProfileButton(m_profiles[i], false, slotUnreadable(i));
    m_profilesButtons.push_back(view);
    placeSlot(static_cast<int>(i), view);
  }
}

// Sets every flag afresh, so a refusal from an earlier save does not last. A slot counts as
// unreadable if this save refused it or if its file is damaged.
void ScreenTitle::markUnreadable(const progress::SaveResult& saved) {
  for (std::size_t i = 0; i < progress::ProfileHelper::SLOTS.size() && i < m_unreadable.size(); ++i) {
    const char* slot = progress::ProfileHelper::SLOTS[i];
    m_unreadable[i] =
        std::find(saved.refusedSlots.begin(), saved.refusedSlots.end(), slot) != saved.refusedSlots.end() ||
        progress::ProfileHelper::isDamaged(slot);
  }
}

// An index beyond the flags counts as readable.
bool ScreenTitle::slotUnreadable(std::size_t index) const {
  return index < m_unreadable.size() && m_unreadable[index];
}

// Slots stand below each other at equal distances: with beginY 100 and stepY 150, index 2 lies at
// 400.
void ScreenTitle::placeSlot(int index, const std::shared_ptr<ProfileButton>& view) {
  const nlohmann::json& options =
      views::sub(views::sub(views::sub(*m_params, "wndProfiles"), "btnProfile"), "options");
  view->sp->set_x(views::integer(options, "beginX"));
  view->sp->set_y(views::integer(options, "beginY") + views::integer(options, "stepY") * index);
  if (m_spProfileButtons) m_spProfileButtons->addChild(view->sp);
}

// Takes a slot view off the screen now but leaves its disposal to disposeRetired. The click
// handlers need this, because the button being clicked belongs to the view and its signal is still
// running. The caller's pointer is null afterwards and can take the replacement.
void ScreenTitle::retire(std::shared_ptr<ProfileButton>& view) {
  if (!view) return;
  views::removeFromParent(view->sp);
  m_retired.push_back(std::move(view));
  view = nullptr;
}

void ScreenTitle::disposeRetired() {
  for (const auto& view : m_retired) view->dispose();
  m_retired.clear();
}

// Disposes the views immediately, so it must not be reached from a click on one of their own
// buttons; those handlers use retire.
void ScreenTitle::clearProfileButtons() {
  for (auto& view : m_profilesButtons) {
    if (view) view->dispose();
    view = nullptr;
  }
}

// Builds a slot view in one of three forms: a new-game button for a null profile, a delete
// question, or the profile's figures. A null profile takes precedence over deleteMode, and
// unreadable matters only in that first form, where it changes the caption.
std::shared_ptr<ProfileButton> ScreenTitle::createProfileButton(const ProfilePtr& profile, bool deleteMode,
                                                                bool unreadable) {
  auto& vm = *visual_manager_;
  const nlohmann::json& el = views::sub(views::sub(*m_params, "wndProfiles"), "btnProfile");
  const nlohmann::json& allow = views::sub(el, "wndProfileInfoAllow");
  const nlohmann::json& remove = views::sub(el, "wndProfileInfoDelete");
  auto view = std::make_shared<ProfileButton>();
  view->sp = views::sprite(vm);
  view->spWnd = views::sprite(vm);
  view->sp->addChild(view->spWnd);

  // Detaches the button's image from any parent it has, so that it appears only in the form that
  // adds it below.
  auto takeOut = [](const TextButtonPtr& button) {
    views::removeFromParent(button->get_image());
    return button;
  };
  // All three buttons are created for each form, even where they are not shown, so
  // getProfileIdByDeleteButton can compare them without asking which form a view has.
  view->btnDelete = takeOut(createButtonFromDynamic(views::sub(allow, "btnDelete"), std::nullopt,
                                                    {this, &ScreenTitle::onClickDeleteProfile}));
  view->btnDeleteNo = takeOut(createButtonFromDynamic(views::sub(remove, "btnDeleteNo"), std::nullopt,
                                                      {this, &ScreenTitle::onClickDeleteProfileNo}));
  view->btnDeleteYes = takeOut(createButtonFromDynamic(views::sub(remove, "btnDeleteYes"), std::nullopt,
                                                       {this, &ScreenTitle::onClickDeleteProfileYes}));

  if (!profile) {
    // The empty caption makes createNewButtonSprite fall back to the usual text for a new game.
    view->btnWnd = createNewButton(views::sub(el, "btnNew"),
                                   unreadable ? text::TextRes::instance().PROFILE_SLOT_UNREADABLE() : "");
    view->spWnd->addChild(view->btnWnd);
    view->btnWnd->signalTouch.addSlot(this, &ScreenTitle::onClickNew);
    return view;
  }
  // This form leaves btnWnd unset, so the slot cannot start a game while the question is open.
  if (deleteMode) {
    const nlohmann::json& options = views::sub(remove, "options");
    view->spWnd->set_x(views::num(options, "x"));
    view->spWnd->set_y(views::num(options, "y"));
    view->spWnd->addChild(vm.createBitmap(DELETE_BACK));
    addTo(view->spWnd,
          app::GlobalText::createFullTextFieldFromDynamic(
              views::sub(remove, "txtInfo"), text::TextRes::instance().BUTTON_DELETE_SLOT(), vm));
    view->sp->addChild(view->btnDeleteNo->get_image());
    view->sp->addChild(view->btnDeleteYes->get_image());
    return view;
  }
  const nlohmann::json& options = views::sub(allow, "options");
  view->spWnd->set_x(views::num(options, "x"));
  view->spWnd->set_y(views::num(options, "y"));
  view->btnWnd = createAllowButton(allow, profile);
  view->spWnd->addChild(view->btnWnd);
  view->btnWnd->signalTouch.addSlot(this, &ScreenTitle::onClickAllow);
  view->sp->addChild(view->btnDelete->get_image());
  return view;
}

// Each button state gets a sprite tree of its own, since a view can hang under only one parent.
// The pressed state is drawn slightly smaller, at 0.96 by 0.9.
std::shared_ptr<veltmark::gui::VltButton> ScreenTitle::createNewButton(const nlohmann::json& element,
                                                                       const std::string& caption) {
  auto& vm = *visual_manager_;
  const auto up = createNewButtonSprite(element, "", caption);
  const auto down = createNewButtonSprite(element, NEW_BACK_OVER, caption);
  down->set_scaleX(0.96);
  down->set_scaleY(0.9);
  const auto over = createNewButtonSprite(element, NEW_BACK_OVER, caption);
  return std::dynamic_pointer_cast<veltmark::gui::VltButton>(
      vm.createButton(up, down, over, nullptr, nullptr));
}

// The figures are written into all three states when the button is made, so a changed profile
// needs a new view.
std::shared_ptr<veltmark::gui::VltButton> ScreenTitle::createAllowButton(const nlohmann::json& element,
                                                                         const ProfilePtr& profile) {
  auto& vm = *visual_manager_;
  const auto up = createAllowButtonSprite(element, profile);
  const auto down = createAllowButtonSprite(element, profile, ALLOW_BACK_OVER);
  down->set_scaleX(0.96);
  down->set_scaleY(0.9);
  const auto over = createAllowButtonSprite(element, profile, ALLOW_BACK_OVER);
  return std::dynamic_pointer_cast<veltmark::gui::VltButton>(
      vm.createButton(up, down, over, nullptr, nullptr));
}

// An empty backName selects the artwork named in the layout, which is the normal state; the
// pressed and hover states pass their own.
ScreenTitle::ContainerPtr ScreenTitle::createNewButtonSprite(const nlohmann::json& element,
                                                             const std::string& backName,
                                                             const std::string& caption) {
  auto& vm = *visual_manager_;
  auto outer = views::sprite(vm);
  auto inner = views::sprite(vm);
  outer->addChild(inner);
  const ViewPtr back =
      vm.createBitmap(views::artId(backName.empty() ? views::str(element, "type") : backName));
  back->set_x(views::num(element, "x"));
  back->set_y(views::num(element, "y"));
  inner->addChild(back);
  addTo(inner, app::GlobalText::createFullTextFieldFromDynamic(
                   element, caption.empty() ? text::TextRes::instance().BUTTON_NEW() : caption, vm));
  app::GlobalText::alignCenter(*outer, *inner, 0, 0);
  return outer;
}

// Needs a profile with level statistics, as both are used unchecked. Only the badges may be
// missing, and they then show as 0 of 0.
ScreenTitle::ContainerPtr ScreenTitle::createAllowButtonSprite(const nlohmann::json& element,
                                                               const ProfilePtr& profile,
                                                               const std::string& backName) {
  auto& vm = *visual_manager_;
  const auto& texts = text::TextRes::instance();
  auto outer = views::sprite(vm);
  auto inner = views::sprite(vm);
  outer->addChild(inner);
  inner->addChild(vm.createBitmap(
      views::artId(backName.empty() ? views::str(views::sub(element, "options"), "type") : backName)));
  auto field = [&](const char* key, const std::string& text) {
    addTo(inner, app::GlobalText::createFullTextFieldFromDynamic(views::sub(element, key), text, vm));
  };
  auto icon = [&](const char* id, const char* key) {
    const ViewPtr picture = vm.createBitmap(id);
    picture->set_x(views::num(views::sub(element, key), "x"));
    picture->set_y(views::num(views::sub(element, key), "y"));
    inner->addChild(picture);
  };
  // Puts two numbers into a translated text, such as completed and available levels. If the
  // formatting fails, the field stays empty.
  auto pattern = [](const std::string& text, std::int32_t a, std::int32_t b) {
    return app::GlobalText::formatStr(text, std::to_string(a), std::to_string(b)).value_or(std::string());
  };
  const auto& levels = *profile->levelsStats;
  const auto badges = profile->get_badges();
  field("txtRank", texts.TEXT_RANK_PROFILE());
  // The rank is not read from the profile but worked out from its experience.
  field("txtRankInfo",
        app::GlobalText::formatStr(texts.VALUE_RANK_PROFILE(),
                                   std::to_string(progress::XPConverter::getRankByXp(profile->get_xp())))
            .value_or(std::string()));
  icon("SlotLevelsCompleted", "levelsCompleted");
  field("txtLevelsCompleted", pattern(texts.VALUE_LEVELS_COMPLETED(), levels.getCompletedLevelCount(),
                                      progress::LevelsStat::get_levelCount()));
  icon("SlotLevelsStars", "levelsStars");
  // Day and night stars are added together and set against the possible total.
  field("txtLevelsStars", pattern(texts.VALUE_LEVELS_STARS(), levels.getDayStars() + levels.getNightStars(),
                                  progress::LevelsStat::getPossibleStars()));
  icon("SlotLevelsBadges", "levelsBadges");
  field("txtLevelsBadges", pattern(texts.VALUE_LEVELS_BADGES(), badges ? badges->calcCompleteBadges() : 0,
                                   badges ? badges->get_count() : 0));
  app::GlobalText::alignCenter(*outer, *inner, 0, 0);
  return outer;
}

// Compares by pointer, so only the button object of a current view matches. The result is -1 for a
// view that has already been replaced, and the handlers then do nothing.
int ScreenTitle::getProfileIdByWndButton(const veltmark::graphic::VltViewObject* button) const {
  for (std::size_t i = 0; i < m_profilesButtons.size(); ++i) {
    if (m_profilesButtons[i] && m_profilesButtons[i]->btnWnd.get() == button) return static_cast<int>(i);
  }
  return -1;
}

int ScreenTitle::getProfileIdByDeleteButton(const item::TextButton* button) const {
  for (std::size_t i = 0; i < m_profilesButtons.size(); ++i) {
    const auto& view = m_profilesButtons[i];
    if (!view) continue;
    if (view->btnDelete.get() == button || view->btnDeleteNo.get() == button ||
        view->btnDeleteYes.get() == button)
      return static_cast<int>(i);
  }
  return -1;
}

// Creates a profile in an empty slot, saves, and starts the game with it. The profile must be in
// m_profiles before the save, because the whole list is written.
void ScreenTitle::onClickNew(veltmark::graphic::VltViewObject* button, double /*x*/, double /*y*/,
                             int /*touchId*/) {
  media::SoundConst::playClick();
  const int i = getProfileIdByWndButton(button);
  if (i < 0) return;
  const auto index = static_cast<std::size_t>(i);
  m_profiles[index] = veltmark::core::create<progress::Profile>(true);
  // Every slot is written; a failure is shown to the player by the game.
  // Only a slot whose file can neither be read nor kept aside refuses the
  // new game: the new profile could never be saved there.
  const progress::SaveResult saved = progress::ProfileHelper::saveProfiles(m_profiles);
  markUnreadable(saved);
  if (slotUnreadable(index)) {
    // Empties the slot again and ends the unused profile in one step, then swaps the view for one
    // with the unreadable caption. No start is signalled, so the player stays in the window.
    std::exchange(m_profiles[index], nullptr)->dispose();
    retire(m_profilesButtons[index]);
    m_profilesButtons[index] = createProfileButton(nullptr, false, true);
    placeSlot(i, m_profilesButtons[index]);
    return;
  }
  // The game goes on with one profile only, so the others are ended here.
  for (std::size_t other = 0; other < m_profiles.size(); ++other) {
    if (other != index && m_profiles[other]) m_profiles[other]->dispose();
  }
  // The local copy keeps the profile alive through the dispatch even if a receiver disposes this
  // screen. m_chosenProfile has to be set before that, because customDispose uses it to spare the
  // profile.
  const ProfilePtr chosen = m_profiles[index];
  m_chosenProfile = chosen;
  signalStart.dispatch(chosen);
}

// Starts the game with an existing profile. Nothing has changed in the slots, so nothing is saved.
void ScreenTitle::onClickAllow(veltmark::graphic::VltViewObject* button, double /*x*/, double /*y*/,
                               int /*touchId*/) {
  media::SoundConst::playClick();
  const int i = getProfileIdByWndButton(button);
  if (i < 0) return;
  const ProfilePtr chosen = m_profiles[static_cast<std::size_t>(i)];
  m_chosenProfile = chosen;
  signalStart.dispatch(chosen);
}

// Only replaces the slot's view with the delete question; the profile and its file are untouched
// until the player confirms.
void ScreenTitle::onClickDeleteProfile(item::TextButton* button, double /*x*/, double /*y*/,
                                       int /*touchId*/) {
  media::SoundConst::playClick();
  const int i = getProfileIdByDeleteButton(button);
  if (i < 0) return;
  const auto index = static_cast<std::size_t>(i);
  retire(m_profilesButtons[index]);
  m_profilesButtons[index] = createProfileButton(m_profiles[index], true);
  placeSlot(i, m_profilesButtons[index]);
}

// Deletes the slot's profile after confirmation. The save runs with the slot already empty, and
// its result decides whether the profile is ended or put back.
void ScreenTitle::onClickDeleteProfileYes(item::TextButton* button, double /*x*/, double /*y*/,
                                          int /*touchId*/) {
  media::SoundConst::playClick();
  const int i = getProfileIdByDeleteButton(button);
  if (i < 0) return;
  const auto index = static_cast<std::size_t>(i);
  retire(m_profilesButtons[index]);
  const ProfilePtr removed = std::exchange(m_profiles[index], nullptr);
  markUnreadable(progress::ProfileHelper::saveProfiles(m_profiles));
  if (slotUnreadable(index)) {
    // The file stays, and so does the profile read from it.
    m_profiles[index] = removed;
  } else if (removed) {
    removed->dispose();
  }
  // Follows whatever the slot now holds: the new-game form after a deletion, or the profile's
  // figures if it was put back.
  m_profilesButtons[index] = createProfileButton(m_profiles[index]);
  placeSlot(i, m_profilesButtons[index]);
}

// Builds the normal view again from the same profile, which the question never changed.
void ScreenTitle::onClickDeleteProfileNo(item::TextButton* button, double /*x*/, double /*y*/,
                                         int /*touchId*/) {
  media::SoundConst::playClick();
  const int i = getProfileIdByDeleteButton(button);
  if (i < 0) return;
  const auto index = static_cast<std::size_t>(i);
  retire(m_profilesButtons[index]);
  m_profilesButtons[index] = createProfileButton(m_profiles[index]);
  placeSlot(i, m_profilesButtons[index]);
}

// --- teardown -----------------------------------------------------------------

void ScreenTitle::customDispose() {
  // The slots are removed first, so that a touch arriving during teardown cannot reach a screen
  // that is half gone.
  if (visual_manager_) visual_manager_->signalTouchUp.removeSlot(this, &ScreenTitle::onClickBack);
  if (renderLayer) renderLayer->signalTouch.removeSlot(this, &ScreenTitle::onTouchImage);
  if (m_tween) {
    m_tween->dispose();
    m_tween = nullptr;
  }
  for (auto* button : {&m_btnStart, &m_btnSettings, &m_btnQuit}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  clearProfileButtons();
  m_profilesButtons.clear();
  // Picks up views retired since the last step, which processScreen will no longer reach.
  disposeRetired();
  // This layer was created by this class, so it is disposed here rather than left to the base
  // class.
  if (renderLayer2) {
    renderLayer2->dispose();
    renderLayer2 = nullptr;
  }
  // A profile not handed on has no other owner: it ends here (a deleted
  // slot's profile too, once the screen is gone).
  for (auto& profile : m_profiles) {
    // The chosen profile is spared because the receiver of signalStart is now using it.
    if (profile && profile != m_chosenProfile) profile->dispose();
  }
  m_profiles.clear();
  m_chosenProfile = nullptr;
  signalStart.dispose();
  signalScreenSettings.dispose();
  signalQuit.dispose();
  // The base class is torn down last, after everything that this class has added.
  visual_manager_ = nullptr;
  GameScreen::customDispose();
}

}  // namespace gui
