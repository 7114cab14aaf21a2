/*
 * Plays a caption and two optional animations along a timeline read from the layout data. The
 * constructor picks the record and caption by kind, and init builds the views and two tweens from
 * them. Each process call then sets the caption's alpha and x for the current m_time and advances
 * it, until isPlayed tells the owner that the end is reached. dispose also disposes the two parent
 * containers that were passed in.
 */
#include "gui/InAppMessageElem.h"

#include <nlohmann/json.hpp>

#include "app/base/GlobalText.h"
#include "gui/Views.h"
#include "text/TextRes.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

using veltmark::tween::Transition;
using veltmark::tween::Tween;

}  // namespace

std::string InAppMessageElem::kindKey(std::int32_t kind) {
  switch (kind) {
    case 1:
      return "mana";
    case 2:
      return "gold";
    case 3:
      return "freeze";
    case 4:
      return "armageddon";
    default:
      return {};
  }
}

std::string InAppMessageElem::kindCaption(std::int32_t kind) {
  const auto& texts = text::TextRes::instance();
  switch (kind) {
    case 1:
      return texts.BUY_MANA();
    case 2:
      return texts.BUY_GOLD();
    case 3:
      return texts.BUY_FREEZE();
    case 4:
      return texts.BUY_KILL();
    default:
      return {};
  }
}

InAppMessageElem::InAppMessageElem(veltmark::graphic::IVltViewManager& visualManager,
                                   ContainerPtr parentBelow, ContainerPtr parentAbove, std::int32_t kind,
                                   nlohmann::json params)
    : m_parentBelow(std::move(parentBelow)),
      m_parentAbove(std::move(parentAbove)),
      m_params(std::make_unique<nlohmann::json>(std::move(params))) {
  // Any other kind skips init: there are no views and all times stay 0, so the first process call
  // already sets isPlayed.
  if (const std::string key = kindKey(kind); !key.empty())
    init(visualManager, views::sub(*m_params, key.c_str()),
         views::sub(views::sub(*m_params, "spriteBelow"), key.c_str()), kindCaption(kind));
  if (m_animBelow) m_parentBelow->addChild(m_animBelow);
  if (m_text) m_parentBelow->addChild(m_text);
  if (m_animAbove) m_parentAbove->addChild(m_animAbove);
  m_time = 0;
  isPlayed = false;
}

InAppMessageElem::~InAppMessageElem() {
  // dispose leaves the tweens alone, so they end here with the object.
  for (auto* tween : {&m_tweenAppear, &m_tweenHide})
    if (*tween) (*tween)->dispose();
}

void InAppMessageElem::init(veltmark::graphic::IVltViewManager& visualManager, const nlohmann::json& record,
                            const nlohmann::json& textRecord, const std::string& text) {
  m_animBelow = nullptr;
  m_animAbove = nullptr;
  if (const std::string below = views::str(record, "animBelow"); !below.empty())
    m_animBelow = visualManager.createAnimation(below);
  if (const std::string above = views::str(record, "animAbove"); !above.empty())
    m_animAbove = visualManager.createAnimation(above);
  // Without a manager that can also make text there is no caption, and process then only waits for
  // m_endTime.
  if (auto* textFactory = dynamic_cast<veltmark::graphic::ITextViewFactory*>(&visualManager)) {
    m_text = std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(
        app::GlobalText::createFullTextFieldFromDynamic(views::sub(textRecord, "text"), text, *textFactory));
  }
  if (m_text) {
    m_text->set_visible(true);
    // The caption is in its parent before m_beginTime, so it has to start out transparent.
    m_text->set_alpha(0);
  }
  m_beginTime = views::num(record, "beginTime");
  m_appearTime = views::num(record, "appearTime");
  m_showTime = views::num(record, "showTime");
  m_hideTime = views::num(record, "hideTime");
  m_endTime = views::num(record, "endTime");
  // Both tweens start and end at the caption's laid-out x. Their lengths are those of the two
  // fades: a begin of 1 and an appear of 3 give 2.
  const double x = m_text ? m_text->get_x() : 0;
  m_tweenAppear = veltmark::core::create<Tween>(
      std::make_shared<Transition>(&Transition::elasticOut, x, x, m_appearTime - m_beginTime), 0, false);
  m_tweenHide = veltmark::core::create<Tween>(
      std::make_shared<Transition>(&Transition::elasticIn, x, x, m_hideTime - m_showTime), 0, false);
}

void InAppMessageElem::process(double dt) {
  const double t = m_time;
  if (m_text && m_tweenAppear && m_tweenHide) {
    if (m_beginTime <= t && t < m_appearTime) {
      // With begin 1 and appear 3, a time of 1.5 gives alpha 0.25. The condition above also rules
      // out a divisor of 0.
      m_text->set_alpha((t - m_beginTime) / (m_appearTime - m_beginTime));
      m_text->set_x(m_tweenAppear->currentValue);
      m_tweenAppear->process(dt);
    } else if (m_appearTime <= t && t < m_showTime) {
      m_text->set_alpha(1);
      m_text->set_x(m_tweenAppear->currentValue);
      // x is read before the tween is stepped, so the tween's last values arrive late; stepping it
      // on here lets the caption reach them.
      m_tweenAppear->process(dt);
    } else if (m_showTime <= t && t < m_hideTime) {
      // With show 4 and hide 6, a time of 5 gives alpha 0.5.
      m_text->set_alpha(1 - (t - m_showTime) / (m_hideTime - m_showTime));
      m_text->set_x(m_tweenHide->currentValue);
      m_tweenHide->process(dt);
    } else if (t >= m_endTime) {
      isPlayed = true;
    }
  } else if (t >= m_endTime) {
    isPlayed = true;
  }
  // Time advances last, so the first call shows the state at 0.
  m_time += dt;
}

void InAppMessageElem::dispose() {
  // The views were added as children of these containers, so below only the references to them are
  // dropped.
  if (m_parentBelow) m_parentBelow->dispose();
  if (m_parentAbove) m_parentAbove->dispose();
  m_parentBelow = nullptr;
  m_parentAbove = nullptr;
  m_animBelow = nullptr;
  m_animAbove = nullptr;
  m_text = nullptr;
}

}  // namespace gui
