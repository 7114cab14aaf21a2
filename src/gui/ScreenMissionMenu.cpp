/*
 * Builds the options window from a JSON layout and turns its clicks into signals for the
 * application to answer. The constructor only stores its arguments; initAfterLoading loads the
 * layout into m_params, creates the controls and shows the set of big buttons that fits whether a
 * mission was passed in. The speed-up tabs write GlobalSettings::speedUp and the resolution rows
 * write Main::config, so both act at once. The resolution list is opened directly but closed
 * through the flag need_hide_, which processScreen acts on. customDispose reads the tabs a last
 * time before it releases them and saves the settings.
 */
#include "gui/ScreenMissionMenu.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/GlobalAPI.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "app/Statistics.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "gui/SettingsSliders.h"
#include "gui/Views.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "mission/IMissionInfo.h"
#include "mission/MissionDef.h"
#include "mission/controller/MissionApp.h"
#include "progress/Profile.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace gui {

// A null missionApp is a valid argument: it selects the window without a mission, and every later
// use of m_missionApp tests for it.
ScreenMissionMenu::ScreenMissionMenu(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                                     std::shared_ptr<app::IDeviceControl> device,
                                     std::shared_ptr<mission::MissionApp> missionApp,
                                     std::shared_ptr<progress::Profile> profile)
    : GameScreen(visualManager, std::vector<std::string>{"interface", "interface_2"}, 0.7),
      m_params(std::make_unique<nlohmann::json>()),
      m_missionApp(std::move(missionApp)),
      ref_profile(std::move(profile)),
      m_devCtrl(std::move(device)),
      visual_manager_(visualManager) {}

ScreenMissionMenu::~ScreenMissionMenu() = default;

// Full screen is decided first, so the -1 sizes of the full-screen entry are not printed. A window
// of 1600 by 900 gives "1600x900" followed directly by the windowed text, which has to bring its
// own space if one is wanted.
std::string ScreenMissionMenu::GetResolutionString(bool fullScreen, int width, int height) {
  const auto& texts = text::TextRes::instance();
  if (fullScreen) return texts.RESOLUTION_FULL_SCREEN();
  return std::to_string(width) + "x" + std::to_string(height) + texts.RESOLUTION_WINDOWED();
}

// The order matters: the base class sets up first, then the layout is loaded, then m_spWnd is
// created, because InitResolutions and the blocks after it read m_params and add children to
// m_spWnd.
void ScreenMissionMenu::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *visual_manager_;
  // The slot is live before the resolution list exists, which is why OnScreenTouchUp tests
  // resolutions_wnd_ for null. customDispose has to remove it again while visual_manager_ is still
  // held.
  vm.signalTouchUp.addSlot(this, &ScreenMissionMenu::OnScreenTouchUp);
  *m_params = app::GlobalRes::loadDeviceData(LAYOUT);
  const nlohmann::json& wnd = views::sub(*m_params, "wnd");
  const auto& texts = text::TextRes::instance();
  // The shift upwards for the ad banner is capped at 15: a banner height of 10 moves things by 10,
  // one of 50 by 15. The same value is used for the window and for the big buttons, so they stay
  // aligned.
  const double offset = std::min(app::GlobalAPI::AD_BANNER_DY, 15.0);

  const nlohmann::json& options = views::sub(wnd, "options");
  m_spWnd = views::sprite(vm);
  m_spWnd->set_x(views::num(options, "x"));
  m_spWnd->set_y(views::num(options, "y") - offset);
  m_spWnd->set_touchEnable(true);
  m_spWnd->set_deepTouchEnable(true);
  renderLayer->addChild(m_spWnd);
  m_spWnd->addChild(vm.createAnimation(views::artId(views::str(wnd, "id"))));

  // A field that could not be made comes back as null and is left out; the rest of the window is
  // still built.
  if (const auto title = views::textField(views::sub(wnd, "txtPaused"), texts.PAUSED(), vm))
    m_spWnd->addChild(title);

  // The volume block is not a child itself: only its image goes into the window. It therefore has
  // to be driven from processScreen and disposed in customDispose by hand.
  m_settingsSliders = veltmark::core::create<SettingsSliders>(m_devCtrl, visual_manager_);
  const nlohmann::json& sliders = views::sub(wnd, "sliders");
  m_settingsSliders->image->set_x(views::num(sliders, "x"));
  m_settingsSliders->image->set_y(views::num(sliders, "y"));
  m_spWnd->addChild(m_settingsSliders->image);

  InitResolutions();

  if (const auto caption = views::textField(views::sub(wnd, "txtSpeedUp"), texts.SPEED_UP_MODE(), vm)) {
    caption->set_wordWrap(true);
    caption->set_multiline(true);
    m_spWnd->addChild(caption);
  }

  // Hold and tap look the same and differ only in place, caption and handler, so both come from
  // this one recipe.
  const auto makeTab = [&] {
    return veltmark::core::create<item::TabButton>(
        visual_manager_, vm.createAnimation("MissionMenuSpeedButton_up"),
        vm.createAnimation("MissionMenuSpeedButton_over"), vm.createAnimation("MissionMenuSpeedButton_down"),
        vm.createSprite(), nullptr);
  };
  const nlohmann::json& up = views::sub(wnd, "txtSpeed_Up");
  const nlohmann::json& down = views::sub(wnd, "txtSpeed_Down");
  m_hold = makeTab();
  const nlohmann::json& hold = views::sub(wnd, "hold");
  setTabButtonParams(*m_hold, up, down, views::integer(hold, "x"), views::integer(hold, "y"), texts.HOLD(),
                     {this, &ScreenMissionMenu::onClickHold});
  // Just one of the two tabs starts pressed, chosen by the stored setting. From here on
  // m_currentSpeedButton points at the pressed tab, and the click handlers rely on that to know
  // which one to release.
  if (!app::GlobalSettings::speedUp) {
    m_hold->set_state(item::TabButton::STATE_DOWN);
    m_currentSpeedButton = m_hold.get();
  }
  m_spWnd->addChild(m_hold->get_image());
  m_tap = makeTab();
  const nlohmann::json& tap = views::sub(wnd, "tap");
  setTabButtonParams(*m_tap, up, down, views::integer(tap, "x"), views::integer(tap, "y"), texts.TAP(),
                     {this, &ScreenMissionMenu::onClickTap});
  if (app::GlobalSettings::speedUp) {
    m_tap->set_state(item::TabButton::STATE_DOWN);
    m_currentSpeedButton = m_tap.get();
  }
  m_spWnd->addChild(m_tap->get_image());

  // The reference lets the loop below fill the member itself. With a copy of the pointer the
  // members would stay null and the visibility code after the loop would crash.
  struct Big {
    TextButtonPtr& button;
    const char* key;
    std::string caption;
    TouchSlot slot;
  };
  // OK shares its handler with Resume, so the application sees signalResume in both modes.
  Big bigs[] = {
      {m_btnResume, "btnResume", texts.BUTTON_RESUME(), {this, &ScreenMissionMenu::onClickResume}},
      {m_btnRestart, "btnRestart", texts.BUTTON_RESTART(), {this, &ScreenMissionMenu::onClickRestart}},
      {m_btnQuit, "btnQuit", texts.BUTTON_QUIT(), {this, &ScreenMissionMenu::onClickQuit}},
      {m_btnOk, "btnOk", texts.BUTTON_OK(), {this, &ScreenMissionMenu::onClickResume}},
      {m_btnQuitGame, "btnQuitGame", texts.BUTTON_QUIT_GAME(), {this, &ScreenMissionMenu::onClickQuitGame}}};
  for (Big& big : bigs) {
    big.button = createButtonFromDynamic(views::sub(wnd, big.key), big.caption, big.slot);
    // The row of big buttons is set in capitals, as "QUIT" and "QUIT GAME"
    // are written, so that its captions share one case and one height.
    big.button->set_capitals(true);
    // Unlike the close button, these are not added to m_spWnd here, so the window's own shift does
    // not carry them and they are moved separately.
    big.button->get_image()->set_y(big.button->get_image()->get_y() - offset);
  }
  // All five buttons are created in both modes and the unfitting ones are only hidden. With a
  // mission Resume, Restart and Quit remain, without one OK and Quit Game. The members can thus be
  // used without asking for the mode.
  if (m_missionApp) {
    m_btnOk->get_image()->set_visible(false);
    m_btnQuitGame->get_image()->set_visible(false);
  } else {
    m_btnResume->get_image()->set_visible(false);
    m_btnRestart->get_image()->set_visible(false);
    m_btnQuit->get_image()->set_visible(false);
  }
  // No caption is passed, and closing means the same as resuming.
  m_btnClose = createButtonFromDynamic(views::sub(wnd, "btnClose"), std::nullopt,
                                       {this, &ScreenMissionMenu::onClickResume});
  m_spWnd->addChild(m_btnClose->get_image());
  // Raised only when everything above is built; customDispose lowers it before it takes anything
  // apart.
  active = true;
}

// Places a tab and dresses its faces: the up and down faces take font and text box from their own
// layout elements, while the disabled face only gets the wrapping. The text is set after the
// formats and boxes are in place. The position passed in is that of the whole button.
void ScreenMissionMenu::setTabButtonParams(item::TabButton& button, const nlohmann::json& up,
                                           const nlohmann::json& down, int x, int y, const std::string& text,
                                           const item::TabButton::TouchSlot& onTouch) {
  button.get_image()->set_x(x);
  button.get_image()->set_y(y);
  struct Face {
    const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& field;
    const nlohmann::json& element;
  };
  // The faces are held by reference to the button's own members, so they are valid as long as the
  // button is. A face without a text field is skipped.
  for (const Face& face : {Face{button.txtFaceUp, up}, Face{button.txtFaceDown, down}}) {
    if (!face.field) continue;
    face.field->setTextFormat(app::GlobalText::createTextFormat(views::str(face.element, "textFont")));
    face.field->set_x(views::num(face.element, "textX"));
    face.field->set_y(views::num(face.element, "textY"));
    face.field->set_width(views::num(face.element, "textWidth"));
    face.field->set_height(views::num(face.element, "textHeight"));
  }
  for (const auto& field : {button.txtFaceUp, button.txtFaceDown, button.txtFaceDisable}) {
    if (!field) continue;
    field->set_wordWrap(true);
    field->set_multiline(true);
  }
  button.set_text(text);
  // The glow is derived from the font of the pressed face but handed to the button as a whole. A
  // font without a filter leaves the button's filters as they are.
  if (const auto glow = app::GlobalText::getFilterFromFont(views::str(down, "textFont")))
    button.set_textFilters({glow});
  if (!onTouch.isNull()) button.signalTouch.addSlot(onTouch);
}

// --- resolution list ----------------------------------------------------------

void ScreenMissionMenu::InitResolutions() {
  // Builds the combo button and the hidden list under it. Needs m_params and m_spWnd, and leaves
  // one button in m_resolutionButtons for each entry that IsOffered accepts, decided once at build
  // time.
  auto& vm = *visual_manager_;
  const nlohmann::json& wnd = views::sub(*m_params, "wnd");
  const auto& texts = text::TextRes::instance();
  if (const auto caption =
          views::textField(views::sub(wnd, "txtResolution"), texts.SCREEN_RESOLUTION(), vm)) {
    caption->set_wordWrap(true);
    caption->set_multiline(true);
    m_spWnd->addChild(caption);
  }
  // The list gets a layer of its own because ShowResolutions switches off touches on renderLayer
  // while the list is open. This layer is processed in processScreen and disposed in
  // customDispose.
  resolutions_rl_ = vm.createRenderLayer({});
  vm.addRenderLayer(resolutions_rl_);

  // The caption "123" is only a filler; UpdateResolutionsCombo replaces it at the end of this
  // method.
  resolution_combo_ = CreateResolutionBtn(views::sub(wnd, "comboResolutions"), "123",
                                          {this, &ScreenMissionMenu::onClickResolutions});
  // The combo belongs on the list's layer, since a click on it must still arrive while the list is
  // open in order to close it.
  resolutions_rl_->addChild(resolution_combo_->get_image());

  const nlohmann::json& list = views::sub(wnd, "wndResolutions");
  resolutions_wnd_ = views::sprite(vm);
  resolutions_wnd_->set_touchEnable(true);
  resolutions_wnd_->set_deepTouchEnable(true);
  resolutions_wnd_->set_touchTransparent(false);
  resolutions_wnd_->set_visible(false);
  resolutions_wnd_->set_x(views::num(list, "x"));
  resolutions_wnd_->set_y(views::num(list, "y"));
  resolutions_rl_->addChild(resolutions_wnd_);
  resolutions_wnd_back_ = vm.createAnimation(views::artId(views::str(list, "type")));
  resolutions_wnd_->addChild(resolutions_wnd_back_);

  const nlohmann::json& entry = views::sub(wnd, "btnResolution");
  const double step = views::num(entry, "step_y");
  // Rows follow one another; each keeps its entry's index as its name.
  std::size_t row = 0;
  // Two counters run here: i is the index in RESOLUTIONS, row the place on screen. If entries 0, 3
  // and 6 are offered, they are named "0", "3" and "6" but sit 0, 1 and 2 steps down, without
  // gaps.
  for (std::size_t i = 0; i < RESOLUTIONS.size(); ++i) {
    const Resolution& r = RESOLUTIONS[i];
    if (!IsOffered(r)) continue;
    auto button = CreateResolutionBtn(entry, GetResolutionString(r.full_screen, r.width, r.height),
                                      {this, &ScreenMissionMenu::onClickResolution});
    // onClickResolution reads this name back as the index, so it must stay a plain number that
    // matches RESOLUTIONS.
    button->get_image()->set_name(std::to_string(i));
    button->get_image()->set_y(button->get_image()->get_y() + static_cast<double>(row) * step);
    resolutions_wnd_->addChild(button->get_image());
    m_resolutionButtons.push_back(button);
    ++row;
  }
  // The list's back ends under its last row.
  const double backHeight = resolutions_wnd_back_->get_height();
  // The back art is taken to have room for all eight entries. With 5 rows offered and a step of
  // 20, 60 are unused, and a back 200 high is scaled to 140 / 200 = 0.7. The test below keeps the
  // scale from reaching zero or going negative and leaves a full list untouched.
  const double unused = static_cast<double>(RESOLUTIONS.size() - row) * step;
  if (backHeight > unused && unused > 0)
    resolutions_wnd_back_->set_scaleY((backHeight - unused) / backHeight);
  UpdateResolutionsCombo();
}

// The size in force passes even if the desktop cannot show it, so the list can still name the
// present choice. The fallback 0 for a size equals no entry of RESOLUTIONS.
bool ScreenMissionMenu::IsOffered(const Resolution& resolution) {
  if (resolution.full_screen) return true;
  const nlohmann::json& config = app::Main::config;
  const bool current = !app::Main::isSet(config, "full_screen") &&
                       app::Main::sizeOf(config, "width", 0) == resolution.width &&
                       app::Main::sizeOf(config, "height", 0) == resolution.height;
  return current || app::Main::windowSizeFits(resolution.width, resolution.height);
}

// Serves the combo and the list rows alike. The art names are the layout's type plus "_up",
// "_down", "_over" and "_disabled", so all four bitmaps must exist for a type. The hit area is a
// second copy of the "_over" bitmap, because scaling the visible one would shrink the picture too.
app::GameScreen::TextButtonPtr ScreenMissionMenu::CreateResolutionBtn(const nlohmann::json& element,
                                                                      const std::string& text,
                                                                      const TouchSlot& onTouch) {
  auto& vm = *visual_manager_;
  const std::string type = views::artId(views::str(element, "type"));
  const auto hit = vm.createBitmap(type + "_over");
  hit->set_scaleY(RESOLUTION_HIT_SCALE);
  auto button = veltmark::core::create<item::TextButton>(
      vm, vm.createBitmap(type + "_up"), vm.createBitmap(type + "_down"), vm.createBitmap(type + "_over"),
      vm.createBitmap(type + "_disabled"), hit);
  setButtonParams(*button, element, text, onTouch);
  renderLayer->addChild(button->get_image());
  return button;
}

// Reads the config and not the list, so a size that has no entry, say 1100 by 700, is still shown
// as it is.
void ScreenMissionMenu::UpdateResolutionsCombo() {
  const nlohmann::json& config = app::Main::config;
  resolution_combo_->set_text(GetResolutionString(app::Main::isSet(config, "full_screen"),
                                                  app::Main::sizeOf(config, "width", 0),
                                                  app::Main::sizeOf(config, "height", 0)));
}

// The combo works as a toggle. Opening happens at once, while closing only raises the flag, so the
// list is not hidden in the middle of touch handling.
void ScreenMissionMenu::onClickResolutions(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  if (resolutions_wnd_->get_visible()) {
    need_hide_ = true;
  } else {
    ShowResolutions();
  }
}

// While the list is open the rest of the window must not react, or a click beside the list would
// also press what lies there. CheckHideResolutions gives the touches back, so the two have to stay
// paired.
void ScreenMissionMenu::ShowResolutions() {
  resolutions_wnd_->set_visible(true);
  renderLayer->set_touchEnable(false);
}

// A release outside the list's back closes an open list. A release on the back is left to the row
// buttons.
void ScreenMissionMenu::OnScreenTouchUp(double x, double y) {
  if (resolutions_wnd_ && resolutions_wnd_->get_visible() && !resolutions_wnd_back_->hitTest(x, y))
    need_hide_ = true;
}

// The flag is cleared first and acts once, so several requests in one frame, such as a row click
// and a touch release, end in a single close.
void ScreenMissionMenu::CheckHideResolutions() {
  if (!need_hide_) return;
  need_hide_ = false;
  resolutions_wnd_->set_visible(false);
  renderLayer->set_touchEnable(true);
}

void ScreenMissionMenu::onClickResolution(item::TextButton* button, double, double, int) {
  media::SoundConst::playClick();
  // The row is identified by the name that InitResolutions gave it. A name that is no number or
  // lies outside the table ends the click with nothing changed.
  const auto index = views::parseInt(button->get_image()->get_name());
  if (!index || *index < 0 || *index >= static_cast<int>(RESOLUTIONS.size())) return;
  const Resolution& r = RESOLUTIONS[static_cast<std::size_t>(*index)];
  nlohmann::json& config = app::Main::config;
  // Writing by string key throws in nlohmann::json when the value is an array, a string or a
  // number, so anything but an object is replaced by an empty one first.
  if (!config.is_object()) config = nlohmann::json::object();
  // For the full-screen entry both sizes are stored as -1, which replaces the earlier window size
  // in the config.
  config["full_screen"] = r.full_screen;
  config["width"] = r.width;
  config["height"] = r.height;
  // The new values are in the config before UpdateResolution runs, as no size is passed to it.
  app::Main::SaveConfig();
  app::Main::UpdateResolution();
  need_hide_ = true;
  UpdateResolutionsCombo();
}

// --- speed-up mode and buttons -------------------------------------------------

void ScreenMissionMenu::onClickHold(item::TabButton* button, double, double) {
  // Releases the other tab, presses this one and stores the mode. A click on the tab already
  // pressed only makes the sound. A running mission is told at once, with 0 for hold; the setting
  // reaches the disk later, through storeSettings or customDispose.
  media::SoundConst::playClick();
  if (button == m_currentSpeedButton) return;
  if (m_currentSpeedButton) m_currentSpeedButton->set_state(item::TabButton::STATE_UP);
  m_currentSpeedButton = button;
  button->set_state(item::TabButton::STATE_DOWN);
  app::GlobalSettings::speedUp = false;
  if (m_missionApp) m_missionApp->set_speedUpType(0);
}

// The mirror of onClickHold: the setting becomes true and the mission gets type 1. A change to one
// handler normally needs the same change in the other.
void ScreenMissionMenu::onClickTap(item::TabButton* button, double, double) {
  media::SoundConst::playClick();
  if (button == m_currentSpeedButton) return;
  if (m_currentSpeedButton) m_currentSpeedButton->set_state(item::TabButton::STATE_UP);
  m_currentSpeedButton = button;
  button->set_state(item::TabButton::STATE_DOWN);
  app::GlobalSettings::speedUp = true;
  if (m_missionApp) m_missionApp->set_speedUpType(1);
}

// Reached from Resume, OK and the close button.
void ScreenMissionMenu::onClickResume(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalResume.dispatch(this);
}

// Esc resumes like the button but without the click sound.
void ScreenMissionMenu::onPressEsc() { signalResume.dispatch(this); }

void ScreenMissionMenu::onClickRestart(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalRestart.dispatch(this);
}

void ScreenMissionMenu::onClickQuitGame(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  // The program ends without closing the window: what this visit changed
  // is kept first.
  storeSettings();
  signalQuitGame.dispatch();
}

void ScreenMissionMenu::onClickQuit(item::TextButton*, double, double, int) {
  // The statistics are gathered before signalQuit goes out, because its listener may end the
  // mission they are read from.
  const auto running = m_missionApp ? m_missionApp->get_missionInfo() : nullptr;
  if (running && running->get_def()) {
    const std::string label = app::Statistics::BuildModeMission(*running->get_def());
    const auto& spawner = running->get_spawner();
    // Turns the zero-based wave index into a count: index 4 is reported as 5. Without a spawner -1
    // + 1 gives 0.
    const std::int32_t value = (spawner ? spawner->get_curWaveIndex() : -1) + 1;
    app::Statistics::GaLevelAborted(label, value);
    if (app::Main::first_launch) app::Statistics::GaFirstOpenLevelAborted(label, value);
  }
  media::SoundConst::playClick();
  // The tutorial hears of the quit before the application does, while the profile is still held by
  // this screen.
  if (ref_profile && ref_profile->tutorialManager) ref_profile->tutorialManager->signalMissionQuit.dispatch();
  signalQuit.dispatch(this);
}

// The list is hidden after its layer has been processed, so its buttons have finished their step
// by then. The null tests allow a call before the window is built.
void ScreenMissionMenu::processScreen(double dt) {
  if (m_settingsSliders) m_settingsSliders->process(dt);
  if (resolutions_rl_) resolutions_rl_->process(dt);
  CheckHideResolutions();
  GameScreen::processScreen(dt);
}

// Takes the mode from the tabs and the volumes from the sound and music players, which hold the
// values now in use. If neither tab is down, the stored mode stays as it was.
void ScreenMissionMenu::storeSettings() {
  if (m_hold && m_hold->get_state() == item::TabButton::STATE_DOWN) app::GlobalSettings::speedUp = false;
  if (m_tap && m_tap->get_state() == item::TabButton::STATE_DOWN) app::GlobalSettings::speedUp = true;
  app::GlobalSettings::sound = media::SoundConst::get_volume();
  app::GlobalSettings::music = media::MusicConst::get_volume();
  app::GlobalSettings::save();
}

void ScreenMissionMenu::customDispose() {
  active = false;
  GameScreen::customDispose();
  // Has to come before visual_manager_ is cleared below; otherwise the manager would keep a slot
  // into a screen that is gone.
  if (visual_manager_) visual_manager_->signalTouchUp.removeSlot(this, &ScreenMissionMenu::OnScreenTouchUp);
  ref_profile = nullptr;
  m_devCtrl = nullptr;
  m_missionApp = nullptr;
  // The rows and the combo go before the layer that carries them.
  for (auto& button : m_resolutionButtons) button->dispose();
  m_resolutionButtons.clear();
  if (resolution_combo_) resolution_combo_->dispose();
  resolution_combo_ = nullptr;
  if (resolutions_rl_) resolutions_rl_->dispose();
  resolutions_rl_ = nullptr;
  resolutions_wnd_ = nullptr;
  resolutions_wnd_back_ = nullptr;
  if (m_settingsSliders) m_settingsSliders->dispose();
  m_settingsSliders = nullptr;
  signalResume.dispose();
  signalRestart.dispose();
  signalQuit.dispose();
  signalQuitGame.dispose();
  // The list holds addresses of the members, so the loop can clear the members themselves and not
  // copies.
  for (auto* button : {&m_btnResume, &m_btnRestart, &m_btnQuit, &m_btnOk, &m_btnQuitGame, &m_btnClose}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  // The tab states must be read here, before the next loop disposes both tabs.
  if (m_hold && m_hold->get_state() == item::TabButton::STATE_DOWN) app::GlobalSettings::speedUp = false;
  if (m_tap && m_tap->get_state() == item::TabButton::STATE_DOWN) app::GlobalSettings::speedUp = true;
  for (auto* tab : {&m_hold, &m_tap}) {
    if (*tab) (*tab)->dispose();
    *tab = nullptr;
  }
  // A plain pointer that owns nothing; it would dangle once the tabs are released.
  m_currentSpeedButton = nullptr;
  m_spWnd = nullptr;
  visual_manager_ = nullptr;
  // Writes out the mode read above. Unlike storeSettings, this method does not copy the volumes
  // itself.
  app::GlobalSettings::save();
}

}  // namespace gui
