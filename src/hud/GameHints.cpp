/*
 * Builds the HUD's hint windows from named child views and later refills them by looking those
 * children up by name. An update fetches a window by id and does nothing if there is none, then
 * sets its caption and body text. The tower and building updates next measure the body, place the
 * lower block under it, fill that block and reserve room for it through the bottom margin. That
 * order matters, since the block's position comes from the height of text already set. The
 * separator lines are stretched last to suit the background.
 */
#include "hud/GameHints.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/base/ScreenConst.h"
#include "grimoralia/TowerInfo.h"
#include "text/FormatStr.h"
#include "text/ITextRes.h"
#include "text/SpellHintTexts.h"
#include "text/TextRes.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintConnector.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/actor/Building.h"

namespace hud {

using app::ScreenConst;
using veltmark::graphic::IVltTextField;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::gui::hint::HintWindow;
using veltmark::gui::hint::UiAlignmentType;

namespace {

// These names tie the building code to the update code: a child is named when it is made and found
// again by the same constant. TEX0 serves three kinds of window: the tower's label column, the
// building's step list and the spell's key text.
constexpr const char* CAPTION = "txtCaption";
constexpr const char* CAPTION_SAMPLE = "Ag";
constexpr const char* CAPTION_LINE = "captionLine";
constexpr const char* PARAM = "param";
constexpr const char* PARAM_LINE = "paramLine";
constexpr const char* TEX0 = "tex0";
constexpr const char* TEX1 = "tex1";
constexpr const char* ABIL = "abil";
constexpr const char* ABIL_LINE = "abilLine";
constexpr const char* ABIL_TEXT = "abilText";
// An opening tag from this group has to be closed with FONT_END by the code that writes it, or the
// colour would run on into the text that follows.
constexpr const char* LABEL_COLOR = "<font color='#ffff99'>";
constexpr const char* GREY_COLOR = "<font color='#cccccc'>";
constexpr const char* FONT_END = "</font>";
constexpr const char* BETTER = "<font color='#99ff65'>";
constexpr const char* WORSE = "<font color='#ff9865'>";
constexpr const char* STEP_HIGHLIGHT = "<font color='#ffff00'>";

// An ability's unit after its value: "%" as it is, a unit word written for
// the value ("1 second", "1.5 tiles").
std::string measureAfter(const AbilityInfo& ability) {
  // A unit that does not start with a space, such as "%", is returned untouched. The space marks a
  // unit word that has to agree with the number.
  const std::string& measure = ability.measureChar;
  if (measure.empty() || measure.front() != ' ') return measure;
  char* end = nullptr;
  const double figure = std::strtod(ability.value.c_str(), &end);
  // strtod leaves end at the start when the value does not begin with a number. There is then no
  // figure to choose a word form by, so the unit stays as written.
  if (end == ability.value.c_str()) return measure;
  return " " + text::unitWord(std::string_view(measure).substr(1), figure);
}

// Gives null for a null view or one that is not a text field, so a failed lookup can be passed
// straight in. The raw pointer owns nothing: in calls such as fieldOf(childOf(...)) the temporary
// shared pointer is gone at the end of the expression, and the field lives on through its parent
// container.
IVltTextField* fieldOf(const GameHints::ViewPtr& view) { return dynamic_cast<IVltTextField*>(view.get()); }

VltViewObjectContainer* containerOf(const GameHints::ViewPtr& view) {
  return dynamic_cast<VltViewObjectContainer*>(view.get());
}

std::string upper(std::string text) {
  // The cast to unsigned char is required, because toupper has undefined behaviour for negative
  // char values, which bytes above 127 can be. The work is done byte by byte, not by whole
  // multi-byte characters.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

double Y(double y) { return ScreenConst::applyYFactor(y); }
double X(double x) { return ScreenConst::applyXFactor(x); }

// A statistic that the table does not hold counts as 0.
}  // namespace

// Null for a missing window, a window without an image or an unknown name. childOf accepts that
// null in turn, so the two can be chained without a test between them.
GameHints::ViewPtr hintChild(const veltmark::gui::hint::HintLayer::WindowPtr& window,
                             const std::string& name) {
  if (!window || !window->get_image()) return nullptr;
  return window->get_image()->getChildByName(name);
}

GameHints::ViewPtr childOf(const GameHints::ViewPtr& container, const std::string& name) {
  VltViewObjectContainer* parent = containerOf(container);
  return parent == nullptr ? nullptr : parent->getChildByName(name);
}

std::shared_ptr<VltViewObjectContainer> GameHints::makeContainer(ViewManager& viewManager) {
  return std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
}

// Scales a copy, so the shared screen rectangle keeps its values. The position stays unscaled;
// width and height alone change.
platform::display::Rectangle GameHints::screenArea() {
  platform::display::Rectangle area = ScreenConst::screen_window;
  area.width *= ScreenConst::screen_window_scale;
  area.height *= ScreenConst::screen_window_scale;
  return area;
}

// The base class is initialised before the members, so it can still use viewManager to make its
// container; the pointer is moved into ref_viewManager after that. The windows are then created in
// the same order as the default ids 0 to 7 in the header. The ids are static, so a later GameHints
// object overwrites them for earlier ones too.
GameHints::GameHints(std::shared_ptr<ViewManager> viewManager, double width, double height,
                     double fireRateFactor, double damageFactor, double rangeFactor)
    : HintLayer(makeContainer(*viewManager)),
      WIDTH(width),
      HEIGHT(height),
      ref_viewManager(std::move(viewManager)),
      m_fireRateFactor(fireRateFactor),
      m_damageFactor(damageFactor),
      m_rangeFactor(rangeFactor) {
  const TextFormatPtr white = createBaseTextFormat(WHITE);
  const TextFormatPtr paleYellow = createBaseTextFormat(PALE_YELLOW);

  WindowPtr plain = createHintWindow(white, WIDTH, HEIGHT);
  // Off the iPad the plain hint is docked to the top and centred, with a view area shorter by
  // Y(8). These settings replace the left docking that createHintWindow gives.
  if (!ScreenConst::isIPad()) {
    plain->getHintConnector()->viewRect.height = HEIGHT - Y(8);
    plain->set_dockSide(UiSideType::TOP);
    plain->set_alignment(UiAlignmentType::CENTER);
  }
  HID_DEFAULT = addHintWindow(plain);

  WindowPtr captioned = createHintWindow(white, WIDTH, HEIGHT, false);
  addCaption(captioned, paleYellow);
  if (!ScreenConst::isIPad()) captioned->getHintConnector()->viewRect.height = HEIGHT + Y(-20);
  HUD_HINT_WITH_CAPTION = addHintWindow(captioned);

  HUD_HINT_TOWER_R = createTowerHint(UiSideType::RIGHT);
  HUD_HINT_TOWER_L = createTowerHint(UiSideType::LEFT);
  HUD_HINT_BUILDING = createBuildingHint();
  SPELL_HINT = CreateSpellHint(UiSideType::LEFT);
  TWO_PARTS_HINT = CreateTwoPartsHint(UiSideType::LEFT);
  ONE_PART_HINT = CreateOnePartHint(UiSideType::LEFT);
  // The windows were laid out on the layer; none is on screen until shown.
  hideHint();
}

GameHints::ViewPtr GameHints::get_picture() const { return image; }

GameHints::TextFormatPtr GameHints::createBaseTextFormat(std::int32_t color) const {
  auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
  format->font = "PT Sans";
  // The iPad uses the fixed size 15; other devices start from 12 and scale it by the font factor.
  format->size = ScreenConst::isIPad() ? 15 : ScreenConst::applyFontFactor(12);
  format->color = color;
  return format;
}

// Makes the window and puts its view on the layer, but does not register it. The caller finishes
// the contents and then calls addHintWindow, whose id is what the update methods look the window
// up by.
GameHints::WindowPtr GameHints::createHintWindow(const TextFormatPtr& textFormat, double areaWidth,
                                                 double areaHeight, bool autosize, double hMargin,
                                                 double topMargin, double bottomMargin) {
  const ViewPtr view = HintWindow::createHintWindowImage(*ref_viewManager, BACK_ID, textFormat);
  // iPhones get 50 more units of width on top of whatever area the caller asked for.
  const double extra = ScreenConst::isIPhone() ? 50 : 0;
  auto window = veltmark::core::create<HintWindow>(
      view, platform::display::Rectangle{0, 0, areaWidth + extra, areaHeight}, autosize);
  image->addChild(view);
  // Starting values only: callers that need another side or alignment set it after this method
  // returns.
  window->set_dockSide(UiSideType::LEFT);
  window->set_alignment(UiAlignmentType::LEFT_TOP);
  window->set_margin(CONNECTOR_MARGIN);
  window->setTextMargin(hMargin, topMargin, bottomMargin);
  return window;
}

GameHints::ViewPtr GameHints::createTopBorderLine(const std::string& name, double x, double y) const {
  ViewPtr line = ref_viewManager->createBitmap(BORDER_LINE_ID);
  line->set_name(name);
  line->set_x(x);
  line->set_y(y);
  return line;
}

GameHints::ViewPtr GameHints::createField(const TextFormatPtr& format, bool autoSizeLeft) const {
  ViewPtr view = ref_viewManager->createTextField();
  if (IVltTextField* field = fieldOf(view)) {
    field->set_textFormat(format);
    if (autoSizeLeft) field->set_autoSize(veltmark::graphic::VltTextFieldAutoSize::LEFT);
  }
  return view;
}

// Adds the title and its line, and shifts the body down to make room. With a caption 20 high, yoff
// is 10: the caption sits at -10, or -6 on an iPhone 6, while the line, the body and the top
// margin are at 10. The line's y also serves as the stored offset, since later updates read it
// back as their top margin.
void GameHints::addCaption(const WindowPtr& window, const TextFormatPtr& captionFormat) {
  ViewPtr caption = createField(captionFormat, false);
  IVltTextField* field = fieldOf(caption);
  field->set_multiline(false);
  field->set_width(400);
  caption->set_name(CAPTION);
  // The caption straddles the window's top edge by half a line: measured on
  // one line of text, since an empty field has no line height yet.
  field->set_text(CAPTION_SAMPLE);
  const double yoff = std::floor(caption->get_height() * 0.5);
  // The sample was needed for measuring alone and must not remain, as the window may be shown
  // before a caption is set.
  field->set_text("");
  caption->set_y(-yoff + (ScreenConst::isIPhone6() ? 4 : 0));
  window->get_image()->addChild(caption);
  window->get_image()->addChild(createTopBorderLine(CAPTION_LINE, 0, yoff));
  if (IVltTextField* body = window->get_text()) body->set_y(yoff);
  window->setTextMargin(4, yoff);
}

std::int32_t GameHints::createTowerHint(UiSideType side) {
  WindowPtr window = createHintWindow(createBaseTextFormat(GREY), WIDTH, HEIGHT, false);
  window->set_dockSide(side);
  addCaption(window, createBaseTextFormat(PALE_YELLOW));
  addTowerParameters(window);
  return addHintWindow(window);
}

// Builds the statistics block as two columns, labels on the left and values on the right, with the
// abilities below. updateTowerHint fills the values and abilities later; the labels are written
// here once.
void GameHints::addTowerParameters(const WindowPtr& window) {
  const TextFormatPtr yellow = createBaseTextFormat(YELLOW);
  auto param = makeContainer(*ref_viewManager);
  param->set_name(PARAM);
  param->addChild(createTopBorderLine(PARAM_LINE));

  ViewPtr labels = createField(yellow, true);
  labels->set_name(TEX0);
  const text::ITextRes& texts = text::TextRes::instance();
  // The order damage, recharge, range has to match the order in which updateTowerHint writes the
  // values, because the two columns line up just by their line breaks.
  fieldOf(labels)->set_htmlText(std::string(LABEL_COLOR) + texts.DAMAGE() + ":<br>" + texts.RECHARGE() +
                                ":<br>" + texts.RANGE() + ":" + FONT_END);

  ViewPtr values = createField(yellow, false);
  values->set_name(TEX1);
  values->set_x(X(80));
  values->set_width(X(80));

  auto abilities = makeContainer(*ref_viewManager);
  abilities->set_name(ABIL);
  abilities->addChild(createTopBorderLine(ABIL_LINE));
  // The labels must already hold their text here, since their height decides where the abilities
  // start. This y is kept for good and is the base of the height sum in updateTowerHint.
  abilities->set_y(labels->get_height() + 4);
  ViewPtr abilityText = createField(yellow, true);
  abilityText->set_name(ABIL_TEXT);
  abilities->addChild(abilityText);

  param->addChild(labels);
  param->addChild(values);
  param->addChild(abilities);
  window->get_image()->addChild(param);
}

void GameHints::scaleSeparators(const WindowPtr& window) {
  const ViewPtr back = window->get_background();
  if (!back) return;
  const double scale = back->get_scaleX() * __SCL_FACOTR;
  if (const ViewPtr line = hintChild(window, CAPTION_LINE)) line->set_scaleX(scale);
  if (const ViewPtr line = childOf(hintChild(window, PARAM), PARAM_LINE)) line->set_scaleX(scale);
}

// This getter and the two after it use the layer's own factors. updateTowerHint may use those of a
// place instead, so its figures can differ from these for the same tower.
double GameHints::getDamage(const grimoralia::TowerInfo& info) const {
  return info.figures(factors()).damage;
}

double GameHints::getFireRate(const grimoralia::TowerInfo& info) const {
  return info.figures(factors()).recharge;
}

double GameHints::getRange(const grimoralia::TowerInfo& info) const { return info.figures(factors()).range; }

// Halves go upwards, also below zero: with one digit, 1.25 becomes floor(13.0) / 10 = 1.3, and
// -1.25 becomes floor(-12.0) / 10 = -1.2.
double GameHints::round(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::trunc(std::floor(value * scale + 0.5)) / scale;
}

std::string GameHints::numberText(double value) {
  char text[32];
  // Fifteen significant digits hide the noise of binary fractions, and %g drops trailing zeros:
  // 0.1 + 0.2 prints as 0.3 and 2.0 as 2.
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string GameHints::compareAndColored(double value, double reference, bool greaterIsBetter) {
  const std::string text = numberText(value);
  // An exact comparison, so values count as equal only when they match to the last bit. It suits
  // figures that were rounded in the same way beforehand.
  if (value == reference) return text;
  // With greaterIsBetter false the test turns round: a recharge of 1.2 against 1.5 is better and
  // turns green, while 1.8 turns orange.
  const bool better = greaterIsBetter ? value > reference : value < reference;
  return (better ? BETTER : WORSE) + text + FONT_END;
}

// Refills one of the tower windows for the given tower. The body text comes first because
// everything below is placed from its height. Colours appear in the figures only when a tower to
// compare with is named.
void GameHints::updateTowerHint(std::int32_t id, const std::string& towerSubName, bool,
                                const std::string& compareSubName, const std::string& reason,
                                const std::optional<metagame::TowerFactors>& placeFactors) {
  const WindowPtr window = getHintWindow(id);
  if (!window) return;
  window->setText(text::TextRes::getTowerText(towerSubName));
  setCaptionText(window, upper(text::TextRes::getTowerName(towerSubName)));
  const ViewPtr captionLine = hintChild(window, CAPTION_LINE);
  // The y that addCaption gave the line, half the caption's height, is reused as the top margin so
  // that the body stays clear of the caption.
  const double top = captionLine ? captionLine->get_y() : 0;
  const double blockY = lowerBlockY(window, top);

  const grimoralia::TowerInfo info(towerSubName);
  // The same factors go to both towers, so a coloured difference comes from the towers and not
  // from the place.
  const metagame::TowerFactors place = placeFactors.value_or(factors());
  const grimoralia::TowerFigures figures = info.figures(place);
  const double damage = figures.damage;
  const double fire = figures.recharge;
  const double range = figures.range;
  std::string damageText = numberText(damage);
  std::string fireText = numberText(fire);
  std::string rangeText = numberText(range);
  if (!compareSubName.empty()) {
    const grimoralia::TowerFigures other = grimoralia::TowerInfo(compareSubName).figures(place);
    damageText = compareAndColored(damage, other.damage);
    // A shorter recharge is better.
    fireText = compareAndColored(fire, other.recharge, false);
    rangeText = compareAndColored(range, other.range);
  }
  const text::ITextRes& texts = text::TextRes::instance();
  const ViewPtr param = hintChild(window, PARAM);
  if (IVltTextField* values = fieldOf(childOf(param, TEX1))) {
    // Three lines in the order of the label column. The unit words are given the figure so that
    // they can agree with it, for instance singular for 1.
    values->set_htmlText(damageText + "<br>" + fireText + " " + GREY_COLOR +
                         text::unitWord(texts.SECOND_S(), fire) + FONT_END + "<br>" + rangeText + " " +
                         GREY_COLOR + text::unitWord(texts.TILE_S(), range) + FONT_END);
  }
  param->set_x(0);
  param->set_y(blockY);
  const ViewPtr abilities = childOf(param, ABIL);
  // A reason stands first in the lowest block, under its own line, where
  // the hint measures its text as it is.
  const bool hasAbilities = !info.ability.empty() || !reason.empty();
  // The window is reused from tower to tower, so visibility is set both ways on every update;
  // otherwise a block hidden for one tower would stay hidden for the next.
  abilities->set_visible(hasAbilities);
  // Starts from the abilities' own y, which is the height of the three label lines plus 4. The
  // figures therefore get their room even when nothing stands below them.
  double extra = abilities->get_y();
  if (hasAbilities) {
    if (IVltTextField* field = fieldOf(childOf(abilities, ABIL_TEXT))) {
      double height = createTowerAbilities(*field, info);
      if (!reason.empty()) {
        const std::string lines = field->get_htmlText();
        field->set_htmlText(std::string(WORSE) + reason + FONT_END + (lines.empty() ? "" : "<br>" + lines));
        // The height from createTowerAbilities no longer holds once the reason stands in front, so
        // the field is measured again. With one ability line, the text is now the reason, a line
        // break and that line.
        height = field->get_height();
      }
      extra += height;
    }
    if (ScreenConst::isHiRes()) extra += Y(1);
  } else if (IVltTextField* field = fieldOf(childOf(abilities, ABIL_TEXT))) {
    // Clears the lines of the tower shown before, which would otherwise stay in the hidden field.
    field->set_htmlText("");
  }
  // The bottom margin is what the window needs below the body text. With the body at 10, a text
  // height of 40 and Y(4) equal to 4, blockY is 54; with extra at 60 the margin is 54 - 40 + 60 =
  // 74. Text and margin then add up to 114, exactly the block's lower end.
  window->setTextMargin(3, top, blockY - textHeight(window) + extra);
  scaleSeparators(window);
}

// Writes one line per ability, the name in the label colour and then the value with a grey unit,
// and returns the field's new height. An ability without a value shows its name alone. A tower
// without abilities leaves the field empty, which updateTowerHint relies on when it puts a reason
// in front.
double GameHints::createTowerAbilities(IVltTextField& textField, const grimoralia::TowerInfo& info) {
  std::string html;
  for (const AbilityInfo& ability : info.ability) {
    if (!html.empty()) html += "<br>";
    html += std::string(LABEL_COLOR) + text::TextRes::getAbilityName(ability.subName.value_or("")) +
            FONT_END + " ";
    if (!ability.value.empty()) html += ability.value + GREY_COLOR + measureAfter(ability) + FONT_END;
  }
  textField.set_htmlText(html);
  return textField.get_height();
}

std::int32_t GameHints::createBuildingHint() {
  WindowPtr window = createHintWindow(createBaseTextFormat(GREY), WIDTH, HEIGHT, false);
  addCaption(window, createBaseTextFormat(PALE_YELLOW));
  addBuildingParameters(window);
  return addHintWindow(window);
}

// Uses the same block name as the tower window, so scaleSeparators finds the line here as well. It
// holds a single column for the steps, which stays empty until updateBuildingHint runs.
void GameHints::addBuildingParameters(const WindowPtr& window) {
  auto param = makeContainer(*ref_viewManager);
  param->set_name(PARAM);
  param->addChild(createTopBorderLine(PARAM_LINE));
  ViewPtr steps = createField(createBaseTextFormat(GREY), true);
  steps->set_name(TEX0);
  param->addChild(steps);
  window->get_image()->addChild(param);
}

// Shows the building's current seize step in the caption and body, and lists all its steps below.
// A building without a definition is looked up under an empty name.
void GameHints::updateBuildingHint(std::int32_t id, const veltmark::tdengine::Building& building) {
  const WindowPtr window = getHintWindow(id);
  if (!window) return;
  const std::string sub = building.get_def() ? building.get_def()->originalSubName : std::string();
  const std::int32_t step = building.get_seizeStep();
  setCaptionText(window, upper(text::TextRes::getBuildingSiezeName(sub, step)));
  window->setText(text::TextRes::getBuildingSeizeDesc(sub, step));
  const ViewPtr captionLine = hintChild(window, CAPTION_LINE);
  const double top = captionLine ? captionLine->get_y() : 0;
  const double blockY = lowerBlockY(window, top);
  const ViewPtr param = hintChild(window, PARAM);
  param->set_visible(true);
  param->set_x(0);
  param->set_y(blockY);

  // An absent, negative or endless "structure" maximum lists no steps.
  std::int32_t steps = 0;
  const auto structure = building.getSeizeParameter();
  if (structure && structure->def) {
    const double maximum = structure->def->maxValue;
    // The upper limit keeps the conversion to a 32-bit integer in range, since casting a larger
    // double would be undefined. Fractions are cut off, so 3.7 gives 3 steps.
    if (std::isfinite(maximum) && maximum > 0 && maximum < 1e6) steps = static_cast<std::int32_t>(maximum);
  }
  std::string html;
  // Steps count from 1. With 3 steps and step 2 current, the list reads [1], [2] in the highlight
  // colour, [3], each on its own line. A current step outside 1 to steps highlights nothing.
  for (std::int32_t n = 1; n <= steps; ++n) {
    if (n == step) html += STEP_HIGHLIGHT;
    html += "[" + std::to_string(n) + "] " + text::TextRes::getBuildingSeizeStepsText(sub, n);
    if (n == step) html += FONT_END;
    html += "<br>";
  }
  const ViewPtr stepsView = childOf(param, TEX0);
  if (IVltTextField* field = fieldOf(stepsView)) field->set_htmlText(html);
  // Read after the list is set, so that the margin below fits this building's number of steps and
  // not that of the building before.
  double extra = stepsView ? stepsView->get_height() : 0;
  if (ScreenConst::isHiRes()) extra += Y(3.5);
  window->setTextMargin(3, top, blockY - textHeight(window) + extra);
  scaleSeparators(window);
}

double GameHints::textHeight(const WindowPtr& window) {
  return window->get_text() ? window->get_text()->get_height() : 0;
}

// The body text stands below the caption's line, so the block of figures
// under it starts from the body's own top: measured from the window's top,
// its line crossed the body's last line by the caption's half height.
// The window grows below by as much, so the block keeps its room.
double GameHints::lowerBlockY(const WindowPtr& window, double top) {
  const double bodyTop = window->get_text() ? window->get_text()->get_y() : top;
  return bodyTop + textHeight(window) + Y(4);
}

// Does nothing for a window without a caption field. The text goes in as HTML, so markup
// characters in it take effect.
void GameHints::setCaptionText(const WindowPtr& window, const std::string& htmlText) {
  if (IVltTextField* caption = fieldOf(hintChild(window, CAPTION))) caption->set_htmlText(htmlText);
}

// Takes its area from the scaled screen instead of WIDTH and HEIGHT, as do the two windows created
// after it.
std::int32_t GameHints::CreateSpellHint(UiSideType side) {
  const platform::display::Rectangle area = screenArea();
  WindowPtr window = createHintWindow(createBaseTextFormat(GREY), area.width, area.height, false);
  window->set_dockSide(side);
  addCaption(window, createBaseTextFormat(PALE_YELLOW));
  AddSpellParameters(window);
  return addHintWindow(window);
}

void GameHints::AddSpellParameters(const WindowPtr& window) {
  auto param = makeContainer(*ref_viewManager);
  param->set_name(PARAM);
  param->addChild(createTopBorderLine(PARAM_LINE, 0, 2));
  ViewPtr key = createField(createBaseTextFormat(GREY), false);
  key->set_name(TEX0);
  param->addChild(key);
  window->get_image()->addChild(param);
}

void GameHints::UpdateSpellHint(const std::string& name) {
  const WindowPtr window = getHintWindow(SPELL_HINT);
  if (!window) return;
  std::string caption;
  std::string body;
  std::string key;
  // The search runs to the end of the table, so the last entry for a spell wins. An unknown name
  // leaves the three strings empty, which clears what the previous spell had put in the window.
  for (const text::SpellHintText& hint : text::SPELL_HINT_TEXTS) {
    if (hint.spell != name) continue;
    caption = hint.caption;
    body = hint.body;
    key = hint.key;
  }
  setCaptionText(window, caption);
  window->setText(body);
  const ViewPtr param = hintChild(window, PARAM);
  if (IVltTextField* field = fieldOf(childOf(param, TEX0))) field->set_htmlText(key);
  param->set_x(0);
  param->set_y((window->get_text() ? window->get_text()->get_height() : 0) + Y(10));
  const ViewPtr captionLine = hintChild(window, CAPTION_LINE);
  // Unlike the tower and building hints, the room below the text is a fixed 30 and does not follow
  // the height of the key text.
  window->setTextMargin(3, captionLine ? captionLine->get_y() : 0, 30);
  scaleSeparators(window);
}

std::int32_t GameHints::CreateTwoPartsHint(UiSideType side) {
  const platform::display::Rectangle area = screenArea();
  WindowPtr window = createHintWindow(createBaseTextFormat(GREY), area.width, area.height, false);
  window->set_dockSide(side);
  window->set_alignment(UiAlignmentType::RIGHT_BOTTOM);
  addCaption(window, createBaseTextFormat(PALE_YELLOW));
  AddTwoPartsParameters(window);
  return addHintWindow(window);
}

// Sets the two texts alone: this window has no lower block to place, so the margins from
// addCaption stay in force.
void GameHints::UpdateTwoPartsHint(const std::string& title, const std::string& text) {
  const WindowPtr window = getHintWindow(TWO_PARTS_HINT);
  if (!window) return;
  setCaptionText(window, title);
  window->setText(text);
}

// Reads the title back from the caption field, so no copy of it is kept. A missing window or
// caption gives an empty string.
std::string GameHints::GetTwoPartsTitle() const {
  const IVltTextField* caption = fieldOf(hintChild(getHintWindow(TWO_PARTS_HINT), CAPTION));
  return caption == nullptr ? std::string() : caption->get_htmlText();
}

// Has no caption, so its body takes the pale yellow that the other windows give their titles.
std::int32_t GameHints::CreateOnePartHint(UiSideType side) {
  const platform::display::Rectangle area = screenArea();
  WindowPtr window = createHintWindow(createBaseTextFormat(PALE_YELLOW), area.width, area.height, false);
  window->set_dockSide(side);
  window->set_alignment(UiAlignmentType::CENTER);
  AddOnePartParameters(window);
  return addHintWindow(window);
}

// The side comes with every call because the one window serves hints on different sides; it would
// otherwise keep the side of the last call.
void GameHints::UpdateOnePartHint(const std::string& text, UiSideType side) {
  const WindowPtr window = getHintWindow(ONE_PART_HINT);
  if (!window) return;
  window->set_dockSide(side);
  window->setText(text);
}

// Replaces the whole view rectangle, position included, so the areas chosen when the windows were
// built no longer apply afterwards. Ids without a window or connector are skipped.
void GameHints::resize() {
  for (std::int32_t id : {HID_DEFAULT, HUD_HINT_WITH_CAPTION, HUD_HINT_TOWER_R, HUD_HINT_TOWER_L,
                          HUD_HINT_BUILDING, SPELL_HINT, TWO_PARTS_HINT, ONE_PART_HINT}) {
    const WindowPtr window = getHintWindow(id);
    if (window && window->getHintConnector()) window->getHintConnector()->viewRect = ScreenConst::hint_window;
  }
}

// The create methods use ref_viewManager, so no window, field or line can be made after this
// point.
void GameHints::customDispose() {
  ref_viewManager.reset();
  HintLayer::customDispose();
}

}  // namespace hud
