/*
 * Takes the program from the launch picture to the running game by replacing one enter-frame
 * listener with the next. The visual manager is made here, shared with the game application
 * through its definition, and stepped from here in every phase; both loading handlers move on only
 * once it reports itself active. The static m_gameApp stays null until createApp, which is how
 * loadingDone tells the two loading phases apart and why updateScreenSize can run before anything
 * is built.
 */
#include "app/StartScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/EmptyExternalAPI.h"
#include "app/GameApp.h"
#include "app/GameAppDef.h"
#include "app/GlobalAPI.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "app/MouseDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "app/global/Global.h"
#include "ids/Flag.h"
#include "media/MediaManager.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltViewObject.h"

namespace app {

namespace {

constexpr const char* TRACE_FULL_SCREEN = "call full screen!";
constexpr double LOADING_STEP = 1.0 / 30.0;
// The loading bar, in design pixels: centred under the launch picture.
constexpr double LOADING_BAR_WIDTH = 240;
constexpr double LOADING_BAR_HEIGHT = 8;
// (1024 - 240) / 2 = 392, so the bar runs from x 392 to 632.
constexpr double LOADING_BAR_X = (1024 - LOADING_BAR_WIDTH) / 2;
constexpr double LOADING_BAR_Y = 532;

}  // namespace

const std::vector<std::string> StartScreen::SYSTEM_ATLASES = {
    "unkimage",  "interface", "interface_2", "scrgrimoralia", "scrgrimoralia1",
    "scrskills", "scrbadges", "scrmap",      "scrmapback"};

// A name may stand in both lists: interface_2 is a system atlas drawn without smoothing, while
// interface is in the system list alone.
const std::vector<std::string> StartScreen::NO_SMOOTH_ATLASES = {
    "ground",      "interface_2", "scrskills",   "scrbadges",   "scrgrimoralia1", "scrgrimoralia",
    "background1", "background2", "background3", "background4", "background5",    "background6",
    "background7", "background8", "water1",      "water2",      "water3",         "water4",
    "water5",      "water6",      "water7",      "water8",      "upland1",        "upland2",
    "upland3",     "upland4",     "upland5",     "scrmapback",  "scrmapback_1",   "upland6",
    "upland7",     "upland8",     "watertop"};

StartScreen::StartScreen(std::shared_ptr<platform::display::Sprite> root_, double width, double height,
                         GameApp::ScreenFactories screens)
    : root(std::move(root_)), m_screens(std::move(screens)) {
  m_stage = platform::display::Stage::current();
  Global::init(width, height);
  GlobalAPI::init(std::make_shared<EmptyExternalAPI>(std::any(root)));
  updateScreenSize(width, height);
  // Makes systemScreen, which the next two calls draw into and attach, so it must come before
  // them.
  createSystemScreenBlock(root);
  drawLuanchScreen();
  enableSystemScreen(true);
  listenEnterFrame(&StartScreen::onEnterFrame);
}

// The listener goes first because its lambda holds a bare this. The application is disposed before
// the visual manager it was given, and m_gameApp must be reset by hand, since a static would
// outlive this object.
StartScreen::~StartScreen() {
  stopEnterFrame();
  if (m_gameApp) {
    m_gameApp->dispose();
    m_gameApp = nullptr;
  }
  if (m_visualManger) {
    m_visualManger->dispose();
    m_visualManger = nullptr;
  }
  enableSystemScreen(false);
}

void StartScreen::listenEnterFrame(Handler handler) {
  stopEnterFrame();
  if (m_stage == nullptr) return;
  m_enterFrameId =
      m_stage->addEventListener(platform::display::EventType::ENTER_FRAME,
                                [this, handler](platform::display::Event& e) { (this->*handler)(e); });
}

// The stage is touched only if it is still the current one, as m_stage is a plain pointer that
// does not keep it alive. The id returns to -1 in either case, so a second call does nothing.
void StartScreen::stopEnterFrame() {
  if (m_enterFrameId >= 0 && m_stage != nullptr && m_stage == platform::display::Stage::current()) {
    m_stage->removeEventListener(platform::display::EventType::ENTER_FRAME, m_enterFrameId);
  }
  m_enterFrameId = -1;
}

// For a 1280 x 960 window the level scale is 928 / 736, about 1.26, the screen window is {-128,
// -96, 1280, 960} and root moves to (128, 96). The negative corner cancels root's offset, so the
// rectangle, given in root's coordinates, starts at the window's corner.
void StartScreen::updateScreenSize(double w, double h) {
  const double ls = (h - 32) / 736;
  ScreenConst::screen_window_scale = h / 768;
  ScreenConst::level_scale = ls;
  ScreenConst::screen_window = {-(w - 1024) / 2, -(h - 768) / 2, w, h};
  ScreenConst::level_window = {-(896 * ls - 896) / 2, -(736 * ls - 736) / 2, 896 * ls, 736 * ls};
  ScreenConst::hint_window = ScreenConst::screen_window;
  ScreenConst::hint_window.width -= 128;
  // The level window's height works out as h - 32, so a 768 high window gives hints 736.
  ScreenConst::hint_window.height = ScreenConst::level_window.height;
  if (root) {
    root->set_x((w - 1024) / 2);
    root->set_y((h - 768) / 2);
  }
  if (m_gameApp) m_gameApp->resize();
  if (m_visualManger) m_visualManger->resize();
}

void StartScreen::createSystemScreenBlock(const std::shared_ptr<platform::display::Sprite>& root_) {
  systemScreen = std::make_shared<platform::display::Sprite>();
  m_visualManger = veltmark::core::create<render::KX5VisualManager>(root_, SYSTEM_ATLASES, NO_SMOOTH_ATLASES);
}

void StartScreen::drawLuanchScreen() {
  auto& graphics = systemScreen->graphics();
  graphics.clear();
  graphics.beginFill(0x000000, 1.0);
  graphics.drawRect(0, 0, ScreenConst::get_deviceWidth(), ScreenConst::get_deviceHeight());
  graphics.endFill();
  // Children are dropped first so that drawing again does not pile up pictures and bars.
  systemScreen->removeChildren();
  if (auto picture = platform::display::Assets::getBitmapData(LAUNCH_PICTURE)) {
    auto bitmap = std::make_shared<platform::display::Bitmap>(picture, true);
    bitmap->set_x((1024 - picture->width()) / 2.0);
    bitmap->set_y((768 - picture->height()) / 2.0);
    systemScreen->addChild(bitmap);
  }
  m_loadingBar = std::make_shared<platform::display::Sprite>();
  systemScreen->addChild(m_loadingBar);
  drawLoadingBar(0);
}

void StartScreen::drawLoadingBar(double done) {
  if (!m_loadingBar) return;
  auto& graphics = m_loadingBar->graphics();
  graphics.clear();
  // Under the picture's middle, in the ember colours of the game's name.
  const double x = LOADING_BAR_X, y = LOADING_BAR_Y, w = LOADING_BAR_WIDTH, h = LOADING_BAR_HEIGHT;
  graphics.beginFill(0x3A2A1C, 1.0);
  graphics.drawRoundRect(x - 2, y - 2, w + 4, h + 4, h + 4);
  graphics.endFill();
  graphics.beginFill(0x120A06, 1.0);
  graphics.drawRoundRect(x, y, w, h, h);
  graphics.endFill();
  graphics.beginFill(0xF08A2A, 1.0);
  // The fill is never narrower than its height, which keeps the rounded ends whole: 0 gives 8
  // pixels, 0.5 gives 120, and anything above 1 stops at 240.
  graphics.drawRoundRect(x, y, std::max(h, w * std::clamp(done, 0.0, 1.0)), h, h);
  graphics.endFill();
}

double StartScreen::loadingDone() const {
  if (!m_visualManger) return 0;
  const auto& walk = m_visualManger->textureIter;
  const double share = walk.empty() ? 1.0 : static_cast<double>(m_visualManger->textureIterPos) / walk.size();
  return m_gameApp ? 0.5 + 0.5 * share : 0.5 * share;
}

void StartScreen::enableSystemScreen(bool enable) {
  if (!root || !systemScreen) return;
  if (enable) {
    root->addChild(systemScreen);
  } else {
    root->removeChild(systemScreen.get());
  }
}

void StartScreen::onEnterFrame(platform::display::Event& /*event*/) {
  // A fixed step per frame while the first atlases load, whatever time passed.
  m_visualManger->process(LOADING_STEP);
  drawLoadingBar(loadingDone());
  if (!m_visualManger->isActive()) return;
  stopEnterFrame();
  createApp(root);
}

void StartScreen::createApp(const std::shared_ptr<platform::display::Sprite>& root_) {
  auto def = std::make_shared<GameAppDef>();
  if (!ids::Flag::LOCK_MEDIA) MediaManager::loadData(GlobalSettings::music, GlobalSettings::sound);
  def->devCtrl = veltmark::core::create<MouseDeviceControl>(root_);
  def->vManager = m_visualManger;
  m_gameApp = veltmark::core::create<GameApp>(def, m_screens);
  // Taken after the application is built, so that the time spent building it does not count in the
  // first frame's step.
  previousTime = static_cast<double>(platform::getTimer());
  listenEnterFrame(&StartScreen::onEnterFrameAppStart);
  m_visualManger->SetCustomCursor(0, m_visualManger->createBitmap("hand_cursor2"));
  m_visualManger->SetCustomCursor(1, m_visualManger->createBitmap("hand_cursor2_1"));
  m_visualManger->SetCustomCursor(2, m_visualManger->createBitmap("hand_cursor2_2"));
  UpdateMouseCursor(*m_visualManger);
}

void StartScreen::onEnterFrameAppStart(platform::display::Event& /*event*/) {
  const double dt = calcDeltaTime();
  // The application steps before the visual manager, so the manager's step and the test below
  // already see what it did in this frame.
  m_gameApp->process(dt);
  m_visualManger->process(dt);
  drawLoadingBar(loadingDone());
  if (!m_visualManger->isActive()) return;
  stopEnterFrame();
  startApp();
}

void StartScreen::startApp() {
  previousTime = static_cast<double>(platform::getTimer());
  listenEnterFrame(&StartScreen::onEnterFrameApp);
  enableSystemScreen(false);
}

// The pause follows the message state of the frame before. If visible runs false, true, true,
// false, false, the game is stepped in the first, second and fifth frames: it gets one last step
// as the message appears and resumes one frame after it closes. Media and the message block run in
// every frame.
void StartScreen::onEnterFrameApp(platform::display::Event& /*event*/) {
  const double dt = calcDeltaTime();
  MediaManager::process(dt);
  const bool visible = m_gameApp->processSystemMessageBlock(dt);
  if (!m_prevStateSysMessage) {
    m_gameApp->process(dt);
    if (visible) m_visualManger->get_systemLayer()->set_alpha(1);
    m_visualManger->process(dt);
  }
  m_prevStateSysMessage = visible;
  if (m_gameApp->updateFullScreen) {
    platform::trace(TRACE_FULL_SCREEN);
    m_gameApp->updateFullScreen = false;
  }
}

double StartScreen::calcDeltaTime() {
  const double t = static_cast<double>(platform::getTimer());
  double dt = (t - previousTime) / 1000;
  // The true time is stored, not the capped one, so the excess of a slow frame is dropped: 250 ms
  // gives 0.1 and nothing carries over. Paused frames call this too, so resuming causes no jump.
  previousTime = t;
  if (dt > MAX_DELTA_TIME) dt = MAX_DELTA_TIME;
  return dt;
}

void StartScreen::UpdateMouseCursor(render::KX5VisualManager& vm) {
  if (Main::isSet(Main::config, "system_cursor")) {
    vm.HideCustomCursor();
  } else {
    vm.ShowCustomCursor();
  }
}

}  // namespace app
