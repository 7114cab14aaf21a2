/*
 * Shows the profile's badges as pages side by side in one wide container, with arrows and a strip
 * of dots to turn them. initAfterLoading builds the views from the layout data and hands the
 * container to a scroller, which from then on holds the current page. The arrows and the dot strip
 * only change that page number; processScreen steps the scroller, hides what lies outside the
 * screen and brings the dots into line. The scroller gets a device that reports no input, so taps
 * on the dots are read from the real one.
 */
#include "gui/ScreenBadges.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "badges/Badge.h"
#include "badges/Badges.h"
#include "gui/FakeDeviceControl.h"
#include "gui/Views.h"
#include "gui/item/ProgressBar.h"
#include "gui/item/ScrollLimiter.h"
#include "media/SoundConst.h"
#include "platform/Trace.h"
#include "progress/Profile.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/math/LogicalOperator.h"
#include "veltmark/metrics/LogicalCondition.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/metrics/MetricCondition.h"
#include "veltmark/metrics/UnlockCondition.h"

namespace gui {

namespace {

using veltmark::metrics::LogicalCondition;
using veltmark::metrics::MetricCondition;
using TextPtr = std::shared_ptr<veltmark::graphic::VltTextFieldNME>;

// A field of the cell template whose look changes on a locked badge.
TextPtr cellText(const nlohmann::json& element, const std::string& value, bool locked,
                 render::KX5VisualManager& vm) {
  // The field is made empty and gets its text last, so that the disabled format is already in
  // place when the text is set.
  TextPtr field = views::textField(element, "", vm);
  if (!field) return field;
  if (locked)
    field->setTextFormat(app::GlobalText::createTextFormat(views::str(element, "textFontDisabled")));
  field->set_text(value);
  return field;
}

}  // namespace

ScreenBadges::ScreenBadges(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                           std::shared_ptr<app::IDeviceControl> device,
                           std::shared_ptr<progress::Profile> profile)
    : GameScreen(visualManager, std::vector<std::string>{"scrbadges", "interface"}, 0.7, 0u),
      m_params(std::make_unique<nlohmann::json>()),
      m_devCtrl(std::move(device)),
      ref_profile(std::move(profile)),
      m_visual(visualManager) {
  renderLayer2 = visualManager->createRenderLayer({"interface"});
}

ScreenBadges::~ScreenBadges() = default;

// Answers the pair of progress so far and progress needed, read from the shape of the badge's
// condition. A single metric gives its value and its constant, an OR gives the largest value among
// its metrics, and other combinations count their fulfilled operands. A badge without a condition,
// or with one of another kind, gives 0 of 0, which createBadge treats as nothing needed.
std::pair<double, double> ScreenBadges::progressOf(const badges::Badge& badge) {
  if (!badge.condition) return {0, 0};
  const auto* inner = badge.condition->condition.get();
  if (const auto* metric = dynamic_cast<const MetricCondition*>(inner)) {
    return {metric->metric ? metric->metric->get_value() : 0, metric->constant};
  }
  if (const auto* logical = dynamic_cast<const LogicalCondition*>(inner)) {
    if (logical->logicalOperator == veltmark::math::LogicalOperator::get_OR()) {
      // Two metrics at 4 and 7 that both ask for 10 give {7, 10}.
      double soFar = 0;
      // Lets the first value in even when it is below the starting 0.
      bool first = true;
      double needed = 0;
      for (const auto& operand : logical->operands) {
        const auto* metric = dynamic_cast<const MetricCondition*>(operand.get());
        if (metric == nullptr) continue;
        const double value = metric->metric ? metric->metric->get_value() : 0;
        // A value that is no number wins the comparison.
        if (first || std::isnan(value) || value > soFar) soFar = value;
        first = false;
        needed = metric->constant;
      }
      return {soFar, needed};
    }
    // Three operands with two of them fulfilled give {2, 3}. An empty operand still counts in the
    // total.
    double fulfilled = 0;
    for (const auto& operand : logical->operands) {
      if (operand && operand->fulfilled) fulfilled += 1;
    }
    return {fulfilled, static_cast<double>(logical->operands.size())};
  }
  return {0, 0};
}

// --- build ------------------------------------------------------------------

void ScreenBadges::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *m_visual;
  *m_params = app::GlobalRes::loadDeviceData(LAYOUT);
  // Without badges the screen is still built, with an empty container and "0/0" in the title.
  const auto badges = ref_profile ? ref_profile->get_badges() : nullptr;

  const nlohmann::json& backBox = views::sub(*m_params, "back");
  const ViewPtr back = vm.createAnimation(views::artId(views::str(backBox, "id")));
  back->set_x(views::num(backBox, "x"));
  back->set_y(views::num(backBox, "y"));
  renderLayer->addChild(back);
  const nlohmann::json& titleBox = views::sub(*m_params, "title");
  const ViewPtr panel = vm.createAnimation("ScreeBadgesTopPanel");
  panel->set_x(views::num(titleBox, "x"));
  panel->set_y(views::num(titleBox, "y"));
  renderLayer->addChild(panel);

  const nlohmann::json& rect = views::sub(*m_params, "scrollRectangle");
  // A layout without a "badges" array gives an empty list, for which createBadges answers a
  // container without groups.
  const nlohmann::json positions =
      m_params->is_object() && m_params->contains("badges") && (*m_params)["badges"].is_array()
          ? (*m_params)["badges"]
          : nlohmann::json::array();
  if (badges) {
    m_container = createBadges(positions, *badges);
  } else {
    m_container = views::sprite(vm);
    m_container->addChild(vm.createBitmap("EmptyPixel"));
  }
  m_container->set_y(views::num(rect, "y"));
  renderLayer->addChild(m_container);

  const std::string title = text::TextRes::instance().BADGES() + " - " +
                            std::to_string(badges ? badges->calcCompleteBadges() : 0) + "/" +
                            std::to_string(badges ? badges->get_count() : 0);
  if (const auto field = views::textField(views::sub(*m_params, "txtTitle"), title, vm)) {
    m_title = field;
    renderLayer->addChild(field);
  }

  m_fakeDevice = veltmark::core::create<FakeDeviceControl>();
  m_scroller = veltmark::core::create<item::ScrollLimiter>(m_fakeDevice);
  m_scroller->upDown = false;
  // createBadges spaces its groups by the same "groupWidth", so turning one page moves on by
  // exactly one group. The two must stay equal.
  m_scroller->set_pageSizeX(views::num(*m_params, "groupWidth"));
  m_scroller->viewRectangleGlobal = platform::display::Rectangle{
      views::num(rect, "x"), views::num(rect, "y"), views::num(rect, "width"), views::num(rect, "height")};
  m_scroller->set_viewObject(m_container);

  const nlohmann::json& dots = views::sub(*m_params, "dots");
  m_dots.clear();
  m_spDots = views::sprite(vm);
  m_spDots->set_x(views::num(dots, "x"));
  m_spDots->set_y(views::num(dots, "y"));
  // The two pixels stretch the strip beyond its dots, from 20 above its origin to 40 below it and
  // out to the full width. checkDots tests taps against this strip and splits it at half its
  // width.
  const ViewPtr above = vm.createBitmap("EmptyPixel");
  above->set_y(-20);
  m_spDots->addChild(above);
  const ViewPtr below = vm.createBitmap("EmptyPixel");
  below->set_x(views::num(dots, "width"));
  below->set_y(40);
  m_spDots->addChild(below);
  const double pageSize = m_scroller->get_pageSizeX();
  // Rounds up to whole pages: with a page of 800, a width of 1700 gives floor(2499 / 800) = 3 and
  // a width of 1600 gives floor(2399 / 800) = 2. A page size of 0 gives no dots instead of a
  // division by zero.
  const int pages =
      pageSize != 0 ? static_cast<int>(std::floor((pageSize + m_container->get_width() - 1) / pageSize)) : 0;
  const double dotWidth = views::num(dots, "dotWidth");
  // Centres the row: a strip of 400 with three dots of 20 starts at 200 - 30 = 170.
  double x = views::num(dots, "width") * 0.5 - dotWidth * pages * 0.5;
  for (int i = 0; i < pages; ++i) {
    const ViewPtr dot = vm.createAnimation("NavigateDot");
    dot->set_x(x);
    dot->set_y(0);
    views::gotoAndStop(dot, 1);
    m_spDots->addChild(dot);
    m_dots.push_back(dot);
    x += dotWidth;
  }
  // Frame 2 marks the current page and frame 1 the others. m_prevDot must name the dot lit here,
  // because updateDots acts only when the page differs from it.
  if (!m_dots.empty()) views::gotoAndStop(m_dots.front(), 2);
  m_prevDot = 0;
  renderLayer->addChild(m_spDots);

  m_btnOk =
      createButtonFromDynamic(views::sub(*m_params, "btnOk"), std::nullopt, {this, &ScreenBadges::onClickOk});
  m_btnLeft = createButtonFromDynamic(views::sub(*m_params, "btnLeft"), std::nullopt,
                                      {this, &ScreenBadges::onClickLeft});
  m_btnRight = createButtonFromDynamic(views::sub(*m_params, "btnRight"), std::nullopt,
                                       {this, &ScreenBadges::onClickRight});
  renderLayer2->addChild(m_btnLeft->get_image());
  renderLayer2->addChild(m_btnRight->get_image());
  // This has to follow the creation of the scroller and both arrows, since it returns without
  // effect while one of them is missing.
  updateScrollButtons();
  createScreenDecor(*renderLayer2);
}

ScreenBadges::ContainerPtr ScreenBadges::createBadges(const nlohmann::json& positions,
                                                      const badges::Badges& badges) {
  ContainerPtr container = views::sprite(*m_visual);
  container->addChild(m_visual->createBitmap("EmptyPixel"));
  const int perPage = static_cast<int>(positions.size());
  // Without positions, first would stay 0 and the loop below would not end as long as there are
  // badges.
  if (perPage == 0) return container;
  int first = 0;
  double offset = 0;
  while (true) {
    // The first group is added before the count is checked, so a profile with no badges still gets
    // one empty page.
    const ContainerPtr group = createBadgesGroup(positions, badges, first);
    group->set_x(offset);
    container->addChild(group);
    first += perPage;
    // With 25 badges and 12 positions the groups start at badges 0, 12 and 24, and with a width of
    // 1000 they stand at 0, 1000 and 2000.
    if (first >= badges.get_count()) break;
    offset = std::trunc(views::num(*m_params, "groupWidth") + offset);
  }
  return container;
}

ScreenBadges::ContainerPtr ScreenBadges::createBadgesGroup(const nlohmann::json& positions,
                                                           const badges::Badges& badges, int first) {
  ContainerPtr group = views::sprite(*m_visual);
  if (first >= badges.get_count()) return group;
  const nlohmann::json& tpl = views::sub(*m_params, "badge");
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const int index = first + static_cast<int>(i);
    // A badge that is not found leaves a gap: the place comes from i, not from the number of cells
    // added.
    if (const auto badge = badges.getBadgeByIndex(index)) {
      const ContainerPtr cell = createBadge(*badge, tpl);
      cell->set_x(views::num(positions[i], "x"));
      cell->set_y(views::num(positions[i], "y"));
      group->addChild(cell);
    }
    // The last page usually has fewer badges than positions, so the loop stops at the last badge.
    if (index + 1 >= badges.get_count()) break;
  }
  return group;
}

// Builds one badge's cell from the template. Whether the badge is locked decides the frame, the
// mask over the icon, the text formats and the pattern of the progress figure, so it is worked out
// before the texts are made.
ScreenBadges::ContainerPtr ScreenBadges::createBadge(const badges::Badge& badge, const nlohmann::json& tpl) {
  auto& vm = *m_visual;
  ContainerPtr cell = views::sprite(vm);
  const ViewPtr frame = vm.createAnimation("BadgeFrame");
  views::gotoAndStop(frame, 1);
  cell->addChild(frame);
  const ViewPtr icon = vm.createAnimation("AllBadgeIcons");
  views::gotoAndStop(icon, badges::Badges::getBadgeIconNum(badge.id));
  icon->set_x(views::num(views::sub(tpl, "icon"), "x"));
  icon->set_y(views::num(views::sub(tpl, "icon"), "y"));
  cell->addChild(icon);

  const auto [soFar, needed] = progressOf(badge);
  // A badge without a condition counts as locked.
  const bool locked = !badge.condition || !badge.condition->fulfilled;
  if (locked) {
    const ViewPtr mask = vm.createBitmap("BadgeMaskDisabled");
    mask->set_x(views::num(views::sub(tpl, "maskDisabled"), "x"));
    mask->set_y(views::num(views::sub(tpl, "maskDisabled"), "y"));
    cell->addChild(mask);
    views::gotoAndStop(frame, 2);
  }

  auto bar = veltmark::core::create<item::ProgressBar>(vm.createBitmap("BadgeProgressFront"),
                                                       vm.createBitmap("BadgeProgress"),
                                                       vm.createBitmap("BadgeProgressBack"), vm);
  bar->image->set_x(views::num(views::sub(tpl, "progress"), "x"));
  bar->image->set_y(views::num(views::sub(tpl, "progress"), "y"));
  // Nothing needed: the bar is full once the badge is won, empty before.
  bar->set_value(needed != 0 ? soFar / needed : (locked ? 0.0 : 1.0));
  cell->addChild(bar->image);
  // The cell holds only the bar's image, so the bar itself is kept here for customDispose to
  // dispose.
  m_bars.push_back(bar);

  if (const auto name = cellText(views::sub(tpl, "txtTitle"), badge.name, locked, vm)) cell->addChild(name);
  const nlohmann::json& infoBox = views::sub(tpl, "txtInfo");
  // Wrapping and multiline are switched on while the field is still empty, and only then is the
  // description set.
  if (const auto info = cellText(infoBox, "", locked, vm)) {
    info->set_wordWrap(true);
    info->set_multiline(true);
    info->set_text(badge.description);
    cell->addChild(info);
  }
  const nlohmann::json& figureBox = views::sub(tpl, "soFarValue");
  if (const auto figure = views::textField(figureBox, "", vm)) {
    // The pattern carries the font for the state; the two numbers are put into it below. If
    // formatting gives no result, the figure is empty text.
    const std::string pattern = views::str(figureBox, locked ? "fontDisabled" : "font");
    // A metric runs on past its goal (fourteen gem carriers beaten for a
    // badge that asks one): the figure stops at the goal, as the bar does.
    const double shown = needed > 0 && soFar > needed ? needed : soFar;
    const std::string html = app::GlobalText::formatStr(pattern, shown, needed).value_or("");
    platform::trace(html);
    figure->set_htmlText(html);
    cell->addChild(figure);
  }
  const std::string prize =
      std::to_string(badges::Badges::getBadgeXp(badge.id)) + " " + text::TextRes::instance().XP();
  if (const auto xp = cellText(views::sub(tpl, "txtXP"), prize, locked, vm)) cell->addChild(xp);
  return cell;
}

void ScreenBadges::addAllLayersAtDisplay() {
  GameScreen::addAllLayersAtDisplay();
  // The base class does not handle this second layer here, so it is added after the base's own
  // layers; processScreen steps it and customDispose disposes it.
  visualManger->addRenderLayer(renderLayer2);
}

// --- paging -------------------------------------------------------------------

void ScreenBadges::processScreen(double dt) {
  // A tap is handled before the scroller is stepped, so the step below already works with the new
  // page.
  if (m_devCtrl && m_devCtrl->get_isTap()) checkDots(m_devCtrl->get_x(), m_devCtrl->get_y());
  if (m_scroller) {
    // The scroller is stepped by a constant instead of dt, so its movement depends on the number
    // of calls.
    m_scroller->process(SCROLL_TIME);
    updateBadgeIconVisible();
  }
  // The arrow handlers do not touch the dots; they rely on this call to notice the changed page.
  updateDots();
  if (renderLayer2) renderLayer2->process(dt);
  GameScreen::processScreen(dt);
}

void ScreenBadges::onClickLeft(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  m_scroller->set_pageX(m_scroller->get_pageX() - 1);
  updateScrollButtons();
}

void ScreenBadges::onClickRight(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  m_scroller->set_pageX(m_scroller->get_pageX() + 1);
  updateScrollButtons();
}

// Turns one page back or forward, depending on the half of the strip that was tapped. It does not
// jump to the dot under the tap.
void ScreenBadges::checkDots(double x, double y) {
  if (!m_spDots || !m_scroller || !m_spDots->hitTest(x, y)) return;
  media::SoundConst::playClick();
  const auto local = m_spDots->globalToLocal({x, y});
  // On a strip 400 wide, a tap at 250 goes forward, and taps at 150 or exactly 200 go back.
  if (local.x > m_spDots->get_width() * 0.5) {
    m_scroller->set_pageX(m_scroller->get_pageX() + 1);
  } else {
    m_scroller->set_pageX(m_scroller->get_pageX() - 1);
  }
  updateScrollButtons();
  updateDots();
}

void ScreenBadges::updateScrollButtons() {
  if (!m_btnLeft || !m_btnRight || !m_scroller) return;
  // Both arrows are shown first, so nothing is left over from the previous page. With a single
  // page, page 0 is the first and the last, and both disappear.
  m_btnLeft->get_image()->set_visible(true);
  m_btnRight->get_image()->set_visible(true);
  if (m_scroller->get_pageX() == 0) m_btnLeft->get_image()->set_visible(false);
  if (m_scroller->get_pageX() == m_scroller->getPageCount() - 1) m_btnRight->get_image()->set_visible(false);
}

void ScreenBadges::updateDots() {
  if (!m_scroller) return;
  const int page = m_scroller->get_pageX();
  // This runs at every step, so it ends here unless the page has changed.
  if (page == m_prevDot) return;
  // The dots were counted from the container's width while the page comes from the scroller, so
  // both indexes are checked before use.
  if (m_prevDot >= 0 && m_prevDot < static_cast<int>(m_dots.size()))
    views::gotoAndStop(m_dots[static_cast<std::size_t>(m_prevDot)], 1);
  m_prevDot = page;
  if (page >= 0 && page < static_cast<int>(m_dots.size()))
    views::gotoAndStop(m_dots[static_cast<std::size_t>(page)], 2);
}

// Hides the pages that lie wholly outside the screen and shows the others again. It runs after the
// scroller's step, so that it judges the places they have just moved to.
void ScreenBadges::updateBadgeIconVisible() {
  const auto content =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(m_scroller->get_viewObject());
  if (!content) return;
  const platform::display::Rectangle screen{0, 0, 1024, 768};
  for (int i = 0; i < content->get_numChildren(); ++i) {
    const auto child = content->getChildAt(i);
    if (!child) continue;
    // Bounds are taken relative to the layer, so they include the container's scroll position and
    // can be compared with the screen rectangle.
    const auto bounds = child->getBounds(renderLayer.get());
    // The comparisons are strict: a page that only touches the edge, with its left side at 1024,
    // counts as outside.
    const bool meets = bounds.x < screen.right() && bounds.right() > screen.x && bounds.y < screen.bottom() &&
                       bounds.bottom() > screen.y;
    child->set_visible(meets);
  }
}

// --- leaving ------------------------------------------------------------------

void ScreenBadges::onClickOk(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  // The screen does not close itself; it only tells the listeners, who decide what follows.
  signalOk.dispatch(this);
}

// Leaves like the OK button but without the click sound.
void ScreenBadges::onPressEsc() { signalOk.dispatch(this); }

void ScreenBadges::onClickSettings(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalScreenSettings.dispatch();
}

void ScreenBadges::customDispose() {
  GameScreen::customDispose();
  ref_profile = nullptr;
  signalOk.dispose();
  signalScreenSettings.dispose();
  for (auto* button : {&m_btnOk, &m_btnLeft, &m_btnRight}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  // The scroller goes before the device it was created with.
  if (m_scroller) m_scroller->dispose();
  m_scroller = nullptr;
  if (m_fakeDevice) m_fakeDevice->dispose();
  m_fakeDevice = nullptr;
  for (const auto& bar : m_bars) bar->dispose();
  m_bars.clear();
  if (renderLayer2) renderLayer2->dispose();
  // The null pointers matter after this: processScreen and the update methods check them before
  // use, while the arrow handlers use m_scroller unchecked and must not be called any more.
  renderLayer2 = nullptr;
  m_devCtrl = nullptr;
  m_container = nullptr;
  m_spDots = nullptr;
  m_dots.clear();
  m_title = nullptr;
  m_visual = nullptr;
}

}  // namespace gui
