/*
 * Builds the screen shown after a mission and reveals it step by step. initAfterLoading reports
 * the result to statistics, creates each view and text in advance, and starts a tween that slides
 * the paper in. From then on processScreen drives everything: it steps the tween, and once
 * onTwinFinish has set m_wait to the normal pause it attaches one entry of m_elems per pause, then
 * plays the rating animation and at last shows the buttons. The mission's results are read during
 * the build, so later changes to them do not reach the screen. Leaving goes through signalOk, from
 * the OK button or from Esc.
 */
#include "gui/ScreenStatistic.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GlobalAPI.h"
#include "app/Main.h"
#include "app/Statistics.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "gui/Views.h"
#include "ids/Flag.h"
#include "media/SoundConst.h"
#include "mission/stats/MissionStats.h"
#include "progress/Profile.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

using veltmark::graphic::VltViewObject;

// The atlas names go to the base constructor, so the set is fixed before loading starts. The two
// grimoralia atlases are requested only while the flag leaves that feature on.
std::vector<std::string> atlasList() {
  std::vector<std::string> names{"scrstatistic", "interface", "interface_2"};
  if (!ids::Flag::DISABLE_IN_GAME_GRIMORALIA) {
    names.emplace_back("scrgrimoralia");
    names.emplace_back("scrgrimoralia1");
  }
  return names;
}

// Prints a whole value without a decimal point, so 45.0 gives "45" and 2.5 gives "2.5". The 1e15
// limit keeps the cast within the range of long long; larger values, infinity and NaN take the
// stream path instead.
std::string wholeNumber(double value) {
  if (std::floor(value) == value && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream out;
  out << value;
  return out.str();
}

using views::fieldView;

// Attaches a text field if both it and the parent exist. Fields are null when the visual manager
// cannot create text, and such a line then takes its turn without showing anything.
void addFieldTo(const ScreenStatistic::ContainerPtr& parent,
                const std::shared_ptr<veltmark::graphic::ITextField>& field) {
  if (const auto view = fieldView(field); parent && view) parent->addChild(view);
}

}  // namespace

// m_params starts as an empty JSON value and is filled in initAfterLoading, once the resources are
// there.
ScreenStatistic::ScreenStatistic(std::shared_ptr<render::IVisualManager> visualManager,
                                 std::shared_ptr<progress::Profile> profile,
                                 std::shared_ptr<mission::MissionStats> stats)
    : GameScreen(std::move(visualManager), atlasList(), 0.7),
      m_params(std::make_unique<nlohmann::json>()),
      m_ms(std::move(stats)),
      ref_profile(std::move(profile)) {}

ScreenStatistic::~ScreenStatistic() = default;

std::string ScreenStatistic::createParameteCounterText(
    const veltmark::core::parameter::Parameter& parameter) {
  return wholeNumber(parameter.get_value()) + "/" + wholeNumber(parameter.def->maxValue);
}

std::string ScreenStatistic::createPercentText(double value, bool plus) {
  return std::string(plus ? "+" : "") + std::to_string(getPercent(value)) + "% ";
}

std::int32_t ScreenStatistic::getPercent(double value) {
  return static_cast<std::int32_t>(std::floor(value * 100));
}

// Needs a non-null m_ms, which is dereferenced at once. The order inside matters: the paper and
// separators must be in m_spWnd before its size is measured, and m_elems must be complete before
// processScreen starts to count through it.
void ScreenStatistic::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *visualManger;
  auto* textFactory = dynamic_cast<veltmark::graphic::ITextViewFactory*>(&vm);
  const auto& ms = *m_ms;
  const bool failed = ms.isFail();

  // The label joins mode and level padded to two digits: day level 7 gives "d-07", level 12 of any
  // other mode gives "n-12".
  const std::string label = std::string(ms.levelMode == "day" ? "d" : "n") + "-" +
                            (ms.levelNum < 10 ? "0" : "") + std::to_string(ms.levelNum);
  // A defeat is reported with the wave reached, a victory with the mission result. On the first
  // launch the same figures are sent a second time as a separate event.
  if (failed) {
    app::Statistics::GaLevelFailed(label, ms.levelWave);
    if (app::Main::first_launch) app::Statistics::GaFirstOpenLevelFailed(label, ms.levelWave);
  } else {
    app::Statistics::GaLevelFinished(label, ms.missionResult);
    if (app::Main::first_launch) app::Statistics::GaFirstOpenLevelFinished(label, ms.missionResult);
  }

  *m_params = app::GlobalRes::loadDeviceData(TABLE);
  const nlohmann::json& wnd = views::sub(*m_params, "wnd");
  const nlohmann::json& ratingPlace = views::sub(wnd, "ratingAnimation");
  const bool day = ms.levelMode == "day";
  // Neither rating animation has a parent yet. The first is attached by processScreen after the
  // last line, and the second stays stopped and hidden until the first has reached
  // FRAME_THREE_MARKS.
  m_anRatingAnimation = vm.createAnimation(day ? "RatingAnimation" : "RatingAnimationNight");
  m_anRatingAnimation->set_x(views::num(ratingPlace, "x"));
  m_anRatingAnimation->set_y(views::num(ratingPlace, "y"));
  m_anRatingAnimation2 = vm.createAnimation(day ? "RatingAnimationSuper" : "RatingAnimationNightSuper");
  m_anRatingAnimation2->set_x(views::num(ratingPlace, "x"));
  m_anRatingAnimation2->set_y(views::num(ratingPlace, "y"));
  views::stop(m_anRatingAnimation2);
  m_anRatingAnimation2->set_visible(false);

  if (failed) {
    m_anHeaderAnim = vm.createAnimation("HeaderAnimDefeat");
    // Frame 1 lies before the frames that play the mark sounds (3, 22 and 40), so a defeat shows
    // no marks unless a rating bonus below sets another stop frame.
    m_ratingStopFrame = 1;
    media::SoundConst::playMissionFailed();
  } else {
    m_anHeaderAnim = vm.createAnimation("HeaderAnimVictory");
    media::SoundConst::playMissionCompleteSound();
  }
  const nlohmann::json& headerPlace = views::sub(wnd, "headerAnim");
  m_anHeaderAnim->set_x(views::num(headerPlace, "x"));
  m_anHeaderAnim->set_y(views::num(headerPlace, "y"));

  // Three nested containers split the work: the slide changes only the y of m_spMove, m_spTween
  // holds the place from the layout, and m_spWnd carries the paper and the lines. The slide can
  // therefore run without touching the layout position.
  m_spMove = views::sprite(vm);
  renderLayer->addChild(m_spMove);
  m_spTween = views::sprite(vm);
  m_spTween->set_touchEnable(true);
  m_spMove->addChild(m_spTween);
  m_spWnd = views::sprite(vm);
  m_spTween->addChild(m_spWnd);
  m_spWnd->set_touchEnable(true);

  const nlohmann::json& options = views::sub(wnd, "options");
  const ViewPtr paper = vm.createAnimation(views::artId(views::str(views::sub(wnd, "paperBack"), "id")));
  paper->set_x(views::num(options, "x"));
  paper->set_y(views::num(options, "y"));
  paper->set_touchEnable(true);
  paper->set_deepTouchEnable(true);
  m_spWnd->addChild(paper);

  m_elems.clear();
  std::int32_t total = 0;
  const auto& texts = text::TextRes::instance();
  // Creates a field but does not attach it; processScreen does that when the line's turn comes.
  // Without a text factory the result is null.
  auto field = [&](const char* key,
                   const std::string& value) -> std::shared_ptr<veltmark::graphic::ITextField> {
    if (textFactory == nullptr) return nullptr;
    return app::GlobalText::createFullTextFieldFromDynamic(views::sub(wnd, key), value, *textFactory);
  };
  // Unlike the texts, a separator joins m_spWnd right here, so all of them are on the paper from
  // the start.
  auto separator = [&](const char* key) {
    const nlohmann::json& record = views::sub(wnd, key);
    const ViewPtr view = vm.createAnimation(views::artId(views::str(record, "id")));
    view->set_x(views::num(record, "x"));
    view->set_y(views::num(record, "y"));
    m_spWnd->addChild(view);
    return view;
  };
  // Adds one line with a counter. A missing counter or a maximum of 0, as in a mission without
  // champions, gives no line, and its bonus is left out of the total as well.
  auto counterLine = [&](const std::shared_ptr<veltmark::core::parameter::Parameter>& counter,
                         const char* left, const std::string& caption, const char* middle, const char* right,
                         double bonus, bool plus, const char* separatorKey) {
    if (!counter || !counter->def || counter->def->maxValue == 0) return;
    StatisticElem elem;
    elem.textLeft = field(left, caption);
    elem.textMiddle = field(middle, createParameteCounterText(*counter));
    elem.textRight = field(right, createPercentText(bonus, plus));
    elem.separator = separator(separatorKey);
    m_elems.push_back(elem);
    // Sums the rounded percents, so the total matches the lines the player sees: bonuses of 0.256
    // and 0.108 give 25 + 10 = 35, although their exact sum would round down to 36.
    total += getPercent(bonus);
  };
  counterLine(ms.enemies, "txtKilledEnemies", texts.TEXT_KILLED_ENEMIES(), "txtKilledEnemiesMiddle",
              "txtKilledEnemiesRight", ms.getEnemiesBonus(), false, "separator1");
  counterLine(ms.champions, "txtKilledChampions", texts.TEXT_KILLED_CHAMPIONS(), "txtKilledChampionsMiddle",
              "txtKilledChampionsRight", ms.getChampionsBonus(), true, "separator2");
  counterLine(ms.gems, "txtGemsSaved", texts.TEXT_GEMS_SAVED(), "txtGemsSavedMiddle", "txtGemsSavedRight",
              ms.getGemsBonus(), true, "separator3");
  if (const double rating = ms.getRatingBonus(); rating != 0) {
    StatisticElem elem;
    // Any result other than 3 or 2 is captioned as bronze, in step with the choice of the stop
    // frame below.
    const std::string caption = ms.missionResult == 3   ? texts.TEXT_GOLD_BONUS()
                                : ms.missionResult == 2 ? texts.TEXT_SILVER_BONUS()
                                                        : texts.TEXT_BRONZE_BONUS();
    elem.textLeft = field("txtBrilliantBonus", caption);
    elem.textRight = field("txtBrilliantBonusRight", createPercentText(rating));
    elem.separator = separator("separator4");
    m_elems.push_back(elem);
    total += getPercent(rating);
    // Each stop frame lies past its own mark's sound and before the next one: 17 follows bronze at
    // 3, 37 follows silver at 22, and 54 follows gold at 40. Moving a sound frame means checking
    // these numbers too.
    m_ratingStopFrame = ms.missionResult == 3 ? FRAME_THREE_MARKS : ms.missionResult == 2 ? 37 : 17;
  }
  if (const double skill = ms.getSkillBonus(); skill != 0) {
    StatisticElem elem;
    elem.textLeft = field("txtInfamySkillBonus", texts.TEXT_INFAMY_SKILL_BONUS());
    elem.textRight = field("txtInfamySkillBonusRight", createPercentText(skill));
    elem.separator = separator("separator5");
    m_elems.push_back(elem);
    total += getPercent(skill);
  }
  {
    StatisticElem elem;
    elem.textLeft = field("txtTotalPercent", texts.TEXT_TOTAL_PERCENT());
    // The total is already in whole percents, so it must not pass through createPercentText, which
    // would multiply it by 100 again.
    elem.textRight = field("txtTotalPercentRight", std::to_string(total) + "% ");
    elem.separator = separator("separator6");
    m_elems.push_back(elem);
  }
  {
    // The experience line has neither middle nor right text. Because this entry and the total are
    // added unconditionally, m_elems is never empty here.
    StatisticElem elem;
    elem.textLeft = field("txtTotalXP", std::to_string(ms.getXPReward()) + " XP");
    m_elems.push_back(elem);
  }

  // The slide runs linearly from minus the layout height up to 0: with a height of 600 the paper
  // starts 600 units above its place and moves down.
  m_tween = veltmark::core::create<veltmark::tween::Tween>(
      std::make_shared<veltmark::tween::Transition>(&veltmark::tween::Transition::linear,
                                                    -views::num(options, "height"), 0.0, SLIDE_TIME),
      0, false);
  m_tween->signalTweenProcess.addSlot(this, &ScreenStatistic::onTwinStart);
  m_tween->signalTweenProcess.addSlot(this, &ScreenStatistic::onTwinProcess);
  m_tween->signalTweenFinish.addSlot(this, &ScreenStatistic::onTwinFinish);
  // Puts the paper at the tween's value before the first step, so that it is not drawn in its
  // final place beforehand.
  m_spMove->set_y(std::trunc(m_tween->currentValue));

  // The two offsets cancel out. With a width of 400 and a layout x of 100, m_spWnd sits at -200
  // and m_spTween at 300, which puts the window's left edge at 100.
  m_spWnd->set_x(-0.5 * m_spWnd->get_width());
  m_spWnd->set_y(-0.5 * m_spWnd->get_height());
  m_spTween->set_x(views::num(options, "x") - m_spWnd->get_x());
  m_spTween->set_y(views::num(options, "y") - m_spWnd->get_y());

  m_btnOk = createButtonFromDynamic(views::sub(*m_params, "btnOk"), texts.BUTTON_OK(),
                                    {this, &ScreenStatistic::onClickOk});
  m_btnHelp = createButtonFromDynamic(views::sub(*m_params, "btnHelp"), std::nullopt,
                                      {this, &ScreenStatistic::onClickHelp});
  // Both buttons stay hidden until showButtons runs at the end of the rating.
  m_btnOk->get_image()->set_visible(false);
  m_btnHelp->get_image()->set_visible(false);

  media::SoundConst::playMissionOverChainRing();
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalStatisticLayer.dispatch(ViewPtr(renderLayer), get_viewManager());
  if (ref_profile) app::GlobalAPI::reportScore(ref_profile->get_xp());

  // The header's container joins the layer after the paper and so lies above it. It stays empty
  // until onTwinFinish puts the header animation in.
  m_anHeaderPlace = views::sprite(vm);
  renderLayer->addChild(m_anHeaderPlace);
  createScreenDecor(*renderLayer);
}

void ScreenStatistic::onTwinStart(veltmark::tween::Tween* tween) {
  m_spMove->set_y(std::trunc(tween->currentValue));
}

void ScreenStatistic::onTwinProcess(veltmark::tween::Tween* tween) {
  m_spMove->set_y(std::trunc(tween->currentValue));
}

// Ends the slide and starts the lines. m_wait begins at a huge value that holds them back; setting
// it to c_wait makes the first one appear after one normal pause. Clearing m_tween also tells
// processScreen to dispose the finished tween.
void ScreenStatistic::onTwinFinish(veltmark::tween::Tween* tween) {
  m_spMove->set_y(std::trunc(tween->currentValue));
  m_anHeaderPlace->addChild(m_anHeaderAnim);
  m_wait = c_wait;
  // The tween is in its own step: it goes after the step.
  m_tween = nullptr;
}

// May be called on every step: a button that is already visible or no longer exists is skipped.
void ScreenStatistic::showButtons() {
  for (const auto* button : {&m_btnOk, &m_btnHelp})
    if (*button && !(*button)->get_image()->get_visible()) (*button)->get_image()->set_visible(true);
}

void ScreenStatistic::processScreen(double dt) {
  if (m_tween) {
    // The local copy keeps the tween alive while onTwinFinish clears the member from inside
    // process. A null member afterwards means the slide has ended, and only then is the tween
    // disposed.
    const auto tween = m_tween;
    tween->process(dt);
    if (!m_tween) tween->dispose();
  }
  // Holds the header on its last frame instead of letting it loop. The check for more than 0
  // frames keeps out a header with none, where the two numbers could be equal at 0.
  if (m_anHeaderAnim && views::totalFrames(m_anHeaderAnim) > 0 &&
      views::currentFrame(m_anHeaderAnim) == views::totalFrames(m_anHeaderAnim))
    views::stop(m_anHeaderAnim);

  m_wait -= dt;
  const auto lines = static_cast<std::int32_t>(m_elems.size());
  // At most one line appears per step, however large dt is, and the pause then starts afresh.
  if (m_wait <= 0 && m_elemId < lines) {
    const StatisticElem& elem = m_elems[static_cast<std::size_t>(m_elemId)];
    addFieldTo(m_spWnd, elem.textLeft);
    // Only lines with a counter play the line sound; the bonus, total and experience lines appear
    // silently.
    if (elem.textMiddle) {
      addFieldTo(m_spWnd, elem.textMiddle);
      media::SoundConst::playMissionOverLineShow();
    }
    if (elem.textRight) addFieldTo(m_spWnd, elem.textRight);
    ++m_elemId;
    m_wait = c_wait;
  }
  // Reached in the same step that attaches the last line, and in every step after it. The parent
  // check attaches the rating animation just once.
  if (m_elemId == lines) {
    if (m_anRatingAnimation->get_parent() == nullptr) m_spWnd->addChild(m_anRatingAnimation);
    if (views::playing(m_anRatingAnimation)) {
      const int frame = views::currentFrame(m_anRatingAnimation);
      if (frame == FRAME_BRONZE) media::SoundConst::playMissionOverRatingBronze();
      if (frame == FRAME_SILVER) media::SoundConst::playMissionOverRatingSilver();
      if (frame == FRAME_GOLD) media::SoundConst::playMissionOverRatingGold();
      if (frame == m_ratingStopFrame) {
        views::stop(m_anRatingAnimation);
        // With three marks the second animation takes over in the same place. The buttons are not
        // shown here but when that animation reaches FRAME_SUPER_BUTTONS.
        if (frame == FRAME_THREE_MARKS) {
          m_anRatingAnimation->set_visible(false);
          m_anRatingAnimation2->set_visible(true);
          auto* second = views::anim(m_anRatingAnimation2);
          if (second) second->play();
          m_spWnd->addChild(m_anRatingAnimation2);
          if (second) {
            second->start(1, 1);
            second->get_signalFinished()->addSlot(this, &ScreenStatistic::onFinished);
          }
          media::SoundConst::playMissionOverRatingGoldPlus();
        } else {
          showButtons();
        }
      }
    } else if (!views::anim(m_anRatingAnimation)) {
      // A rating without art never plays: the buttons come at once.
      showButtons();
    }
    if (views::playing(m_anRatingAnimation2) &&
        views::currentFrame(m_anRatingAnimation2) == FRAME_SUPER_BUTTONS)
      showButtons();
  }
  GameScreen::processScreen(dt);
}

// Restarts from FRAME_SUPER_REPEAT whenever the animation finishes, so its opening plays once and
// its tail goes on repeating.
void ScreenStatistic::onFinished(veltmark::graphic::IVltAnimation* animation) {
  if (animation) animation->start(FRAME_SUPER_REPEAT, 1);
}

void ScreenStatistic::onClickOk(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                                int /*touchId*/) {
  media::SoundConst::playClick();
  signalOk.dispatch(this);
}

void ScreenStatistic::onClickHelp(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                                  int /*touchId*/) {
  signalGrimoralia.dispatch(HELP_CODE, false);
}

void ScreenStatistic::onClickSettings(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                                      int /*touchId*/) {
  media::SoundConst::playClick();
  signalScreenSettings.dispatch();
}

// Esc leaves just as OK does, but without the click sound and without waiting for the buttons to
// appear.
void ScreenStatistic::onPressEsc() { signalOk.dispatch(this); }

void ScreenStatistic::customDispose() {
  // The slot goes first, so that an animation finishing during teardown cannot call back into this
  // screen.
  if (auto* second = views::anim(m_anRatingAnimation2))
    if (auto* finished = second->get_signalFinished())
      finished->removeSlot(this, &ScreenStatistic::onFinished);
  GameScreen::customDispose();
  // The profile is shared with the rest of the game, so only the reference is dropped; the same
  // holds for m_ms below.
  ref_profile = nullptr;
  signalOk.dispose();
  signalGrimoralia.dispose();
  signalScreenSettings.dispose();
  for (auto* button : {&m_btnOk, &m_btnHelp}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  // Still set if the screen closes in the middle of the slide.
  if (m_tween) m_tween->dispose();
  m_tween = nullptr;
  m_ms = nullptr;
}

}  // namespace gui
