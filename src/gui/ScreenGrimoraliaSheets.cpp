// The left side of the encyclopedia: the sheet of one entry (a tower, an
// enemy, a building, a spell or item, or a tip page) with its texts,
// statistic rows and ability rows, stacked one below the other.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/base/GlobalText.h"
#include "grimoralia/TowerInfo.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/Views.h"
#include "gui/codes/SubtypeConverter.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "metagame/PlayerBonuses.h"
#include "metagame/SkillTreeSet.h"
#include "metagame/TowerFactors.h"
#include "platform/Trace.h"
#include "progress/Profile.h"
#include "render/KX5VisualManager.h"
#include "text/AbilityInfo.h"
#include "text/FormatStr.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui {

namespace {

// The icon set behind the large pictures on a sheet; the shelf buttons ask createIconName for
// another set.
constexpr const char* PICTURE_SET = "1";
// The entry's picture fills the room the header leaves beside its
// description: twice its atlas size, which holds twice the design's pixels.
constexpr double PICTURE_SCALE = 2;
// A bitmap that gives an emptied or new container a first child at its origin before the real
// content arrives.
constexpr const char* EMPTY_PIXEL = "EmptyPixel";

using TextPtr = std::shared_ptr<veltmark::graphic::VltTextFieldNME>;

// How a sheet's field is set up after it is made from its text box.
struct FieldLook {
  // Also turns word wrap on: field() sets the two together.
  bool multiline = false;
  // A growing field is made empty and gets its text last, after wrapping and auto size are in
  // place.
  bool autoSizeLeft = false;
  bool smooth = false;
};

// The looks below list their values in the order multiline, autoSizeLeft, smooth, so a new member
// in FieldLook must go at the end or all of them shift.
constexpr FieldLook PLAIN{};
constexpr FieldLook SMOOTH{false, false, true};
constexpr FieldLook WRAPPED{true, false, false};
constexpr FieldLook WRAPPED_SMOOTH{true, false, true};
constexpr FieldLook GROWING{true, true, false};
constexpr FieldLook GROWING_SMOOTH{true, true, true};

// The field of a text box; with a look that grows it, it is made empty and
// takes its text once it wraps, so that it grows to fit.
TextPtr field(const nlohmann::json& box, const std::string& text, const FieldLook& look,
              render::KX5VisualManager& vm) {
  // A growing field starts with no text here; the real text waits for the last step.
  TextPtr result = views::textField(box, look.autoSizeLeft ? std::string() : text, vm);
  // No field could be made for this box. The null travels on, and add, centreOn and addQuote each
  // accept it, so a sheet loses one text and not the rest.
  if (!result) return result;
  if (look.multiline) {
    result->set_multiline(true);
    result->set_wordWrap(true);
  }
  if (look.autoSizeLeft) result->set_autoSize(veltmark::graphic::VltTextFieldAutoSize::LEFT);
  if (look.smooth) result->set_smooth(true);
  // Comes after wrap and auto size: set earlier, the text would be laid out by the rules of a
  // fixed single line.
  if (look.autoSizeLeft) result->set_text(text);
  return result;
}

// Drops a null field silently, so callers can nest field() in the call without a check of their
// own.
void add(veltmark::graphic::VltViewObjectContainer& container, const TextPtr& text) {
  if (text) container.addChild(text);
}

// A quote's orange reads on nothing paler than dark leather, so each quote
// lies on a dark plaque cut to its lines (a little wider and taller), not
// on the sheet's parchment.
constexpr const char* QUOTE_PLAQUE = "stQuoteBack";
// Counted on each side: lines measuring 184 by 40 get a plaque of 200 by 48.
constexpr double QUOTE_PAD_X = 8;
constexpr double QUOTE_PAD_Y = 4;
// A text field draws its lines this far inside its box.
constexpr double TEXT_GUTTER = 2;

// A one-line text on its plate stands in the plate's middle, whatever
// height its box gives it: a label at the box's top edge reads as cut off.
void centreOn(const TextPtr& text, const views::ViewPtr& plate) {
  // Reads the plate's y and height, so the plate must be placed before this is called. The text
  // need not be in a container yet.
  if (!text || !plate) return;
  text->measureText();
  const double lines = text->get_textRealHeight();
  const double height = plate->get_height();
  // Lines that measure as nothing or a plate without a height leave the text at the y of its
  // layout box.
  if (lines <= 0 || height <= 0) return;
  text->set_y(std::round(plate->get_y() + (height - lines) / 2 - TEXT_GUTTER));
}

// Room kept between a plate's edge and the lines of a text beside it.
constexpr double TEXT_CLEARANCE = 6;
// Room kept between a quote's plaque and the rows it would otherwise lie on.
constexpr double QUOTE_CLEARANCE = 6;

// A quote whose box lies over the rows already in the container moves down
// below them: its plaque would hide the last row.
void keepQuoteOffRows(veltmark::graphic::VltViewObjectContainer& container, const TextPtr& quote) {
  // Nothing to keep apart: an empty quote gets no plaque, and in an empty container the quote
  // stays where its box puts it.
  if (!quote || quote->get_text().empty() || container.get_numChildren() == 0) return;
  quote->measureText();
  // Measured in the container's own coordinates, the same ones the quote's x and y count in once
  // it is a child.
  const platform::display::Rectangle rows = container.getBounds(&container);
  // These edges are those of the plaque, not of the field, and follow the same sums as addQuote. A
  // change to the padding rule in one place has to be made in the other.
  const double left = quote->get_x() + TEXT_GUTTER - QUOTE_PAD_X;
  const double right = left + quote->get_textRealWidth() + 2 * QUOTE_PAD_X;
  const double top = quote->get_y() + TEXT_GUTTER - QUOTE_PAD_Y;
  // No move is needed when the plaque lies wholly to the left or right of the rows, or already
  // starts at least the clearance below them.
  if (right <= rows.x || left >= rows.right() || top >= rows.bottom() + QUOTE_CLEARANCE) return;
  // The plaque ends above the first row, so it hides nothing either.
  if (top + quote->get_textRealHeight() + 2 * QUOTE_PAD_Y <= rows.y) return;
  // The sum for the plaque's top, solved for the field's y. With rows ending at 100 the quote goes
  // to 100 + 6 + 4 - 2 = 108, and its plaque then starts at 108 + 2 - 4 = 106, the clearance below
  // the rows.
  quote->set_y(rows.bottom() + QUOTE_CLEARANCE + QUOTE_PAD_Y - TEXT_GUTTER);
}

// Adds a quote with its plaque to a block that already holds its rows. The order matters: the
// quote is moved first, the plaque is then cut to its final place, and the text goes in last so
// that it is drawn over the plaque.
void addQuote(veltmark::graphic::VltViewObjectContainer& container, const TextPtr& quote,
              render::KX5VisualManager& vm) {
  if (!quote) return;
  // Has to run before the plaque is added, or the plaque itself would count among the rows to keep
  // clear of.
  keepQuoteOffRows(container, quote);
  // An empty quote needs no plaque.
  if (!quote->get_text().empty()) {
    quote->measureText();
    const double width = quote->get_textRealWidth(), height = quote->get_textRealHeight();
    const views::ViewPtr plaque = vm.createBitmap(QUOTE_PLAQUE);
    plaque->set_x(quote->get_x() + TEXT_GUTTER - QUOTE_PAD_X);
    plaque->set_y(quote->get_y() + TEXT_GUTTER - QUOTE_PAD_Y);
    // Unmeasured lines or a picture whose atlas is not loaded yet leave the
    // plaque at its own size.
    const double artWidth = plaque->get_width(), artHeight = plaque->get_height();
    if (width > 0 && height > 0 && artWidth > 0 && artHeight > 0) {
      plaque->set_scaleX((width + 2 * QUOTE_PAD_X) / artWidth);
      plaque->set_scaleY((height + 2 * QUOTE_PAD_Y) / artHeight);
    }
    container.addChild(plaque);
  }
  container.addChild(quote);
}

void placeAt(const views::ViewPtr& view, const nlohmann::json& point) {
  view->set_x(views::num(point, "x"));
  view->set_y(views::num(point, "y"));
}

// Reads a list that may be absent: a record that is no object, a missing key and a value that is
// no array all give the same shared empty array, so callers can loop or index by size without
// checks. The result refers into the record, which must outlive it.
const nlohmann::json& listOf(const nlohmann::json& record, const char* key) {
  static const nlohmann::json none = nlohmann::json::array();
  if (!record.is_object()) return none;
  const auto found = record.find(key);
  return found != record.end() && found->is_array() ? *found : none;
}

// Finds an entry's row in a statistics table. A missing row and one that is no object both give
// null and a trace; the sheets then go on without figures. The pointer leads into the table and is
// not owned by the caller.
const nlohmann::json* recordOf(const nlohmann::json& table, const std::string& name, const char* tableName) {
  if (table.is_object()) {
    const auto found = table.find(name);
    if (found != table.end() && found->is_object()) return &*found;
  }
  platform::trace(std::string("ScreenGrimoralia: no record of ") + name + " in " + tableName);
  return nullptr;
}

// A statistic value as a sheet shows it: a text as it is, a whole number in
// digits, any other number in its shortest form.
std::string valueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Tested before the general number case, which is true for whole numbers too and would send them
  // through double.
  if (value.is_number_integer()) return app::FormatArg(value.get<std::int64_t>()).toString();
  if (value.is_number()) return app::FormatArg(value.get<double>()).toString();
  // Null, booleans, lists and objects show as an empty text. A row without its "value" key ends up
  // here, since the callers put a null in its place.
  return {};
}

// Builds a row in the form that building records carry in their "stats" lists, so createStats can
// take both.
nlohmann::json statRow(const std::string& name, const std::string& value) {
  return nlohmann::json{{"name", name}, {"value", value}};
}

}  // namespace

// Brings the left side back to its starting state, and the sheet changers call it before they fill
// the sheet. Besides emptying the sheet it undoes what a tip page may have left behind: a changed
// clip and scrolling switched off.
void ScreenGrimoralia::resetLeft() {
  if (!m_spSheet) return;
  disposeChildren(*m_spSheet);
  m_spSheet->addChild(visual_manager_->createBitmap(EMPTY_PIXEL));
  // Returns a sheet that was scrolled to its starting point, so a new entry opens at its top.
  m_spSheet->set_x(m_sheetPoint.x);
  m_spSheet->set_y(m_sheetPoint.y);
  m_spSheet->clipRect = m_sheetClip;
  if (m_scrollerLeft) m_scrollerLeft->enable = true;
  if (left_scroll_bar_) left_scroll_bar_->set_enable(true);
  if (right_scroll_bar_) right_scroll_bar_->set_enable(true);
}

// Puts the part shared by towers, enemies, buildings and drops on the sheet: title, separator,
// picture and description. It hands the picture back because the tower sheet sizes it anew. Smooth
// applies to both texts, and only towers ask for it.
ScreenGrimoralia::ViewPtr ScreenGrimoralia::addSheetHeader(Container& sheet, const Json& header,
                                                           const std::string& name, const std::string& title,
                                                           const std::string& description, bool smooth) {
  auto& vm = *visual_manager_;
  add(sheet, field(views::sub(header, "txtTitle"), title, smooth ? SMOOTH : PLAIN, vm));
  const ViewPtr separator = vm.createBitmap("TitleSeparator");
  placeAt(separator, views::sub(header, "titleSeparator"));
  sheet.addChild(separator);
  const ViewPtr picture = vm.createBitmap(SubtypeConverter::createIconName(name, PICTURE_SET));
  // The layout has one picture point under this key, and entries that are not towers use it as
  // well.
  placeAt(picture, views::sub(header, "tower"));  // quoted-names: a key of the layout
  picture->set_scaleX(PICTURE_SCALE);
  picture->set_scaleY(PICTURE_SCALE);
  sheet.addChild(picture);
  add(sheet, field(views::sub(header, "txtDescription"), description, smooth ? WRAPPED_SMOOTH : WRAPPED, vm));
  return picture;
}

// Stacks a block under what the container already holds. The height is read before the block is
// added, so the block's own size does not count: in a container 300 high with an offset y of 20 it
// lands at 320. Sheets rely on this being called in reading order, from top to bottom.
void ScreenGrimoralia::addBelow(Container& container, const ViewPtr& block, const Json& offset) {
  block->set_x(views::num(offset, "x"));
  block->set_y(container.get_height() + views::num(offset, "y"));
  container.addChild(block);
}

// Fills a tower's sheet in its full form or, for the pages that show several towers side by side,
// in a small one. The small form takes its header, scale and statistics layout from "wndLeftSmall"
// and ends after the quote, without abilities.
void ScreenGrimoralia::fillTowerSheet(Container& sheet, const std::string& name, bool small) {
  auto& vm = *visual_manager_;
  const Json& screen = views::sub(*m_grimoralia, "screen");
  const Json& wnd = views::sub(screen, small ? "wndLeftSmall" : "wndLeft");
  const Json& stats = views::sub(wnd, "stats");
  const ViewPtr picture =
      addSheetHeader(sheet, views::sub(wnd, "header"), name, text::TextRes::getTowerName(name),
                     text::TextRes::getTowerText(name), true);
  // Replaces the scale the header gave the picture: a layout scale of 0.5 makes it 1, not 0.5.
  double scale = views::num(wnd, "scale") * PICTURE_SCALE;
  picture->set_scaleX(scale);
  picture->set_scaleY(scale);
  // The small sheet keeps its description under the picture: the picture
  // shrinks about its point until it ends above the description's lines.
  if (small && scale > 0) {
    const Json& box = views::sub(views::sub(wnd, "header"), "txtDescription");
    // The lowest the picture may reach: where the description's lines begin, less the clearance. A
    // textY of 204 gives 204 + 2 - 6 = 200.
    const double limit = views::num(box, "textY") + TEXT_GUTTER - TEXT_CLEARANCE;
    const double bottom = picture->getBounds(&sheet).bottom();
    const double below = bottom - picture->get_y();
    // Only a picture that reaches too low is shrunk. The limit has to lie below the picture's own
    // y, or the new scale would be zero or negative.
    if (bottom > limit && below > 0 && limit > picture->get_y()) {
      // The part below the picture's point shrinks in proportion to the scale. With y 50, bottom
      // 250 and limit 200 the factor is (200 - 50) / 200 = 0.75, which brings the bottom to 200.
      scale *= (limit - picture->get_y()) / below;
      picture->set_scaleX(scale);
      picture->set_scaleY(scale);
    }
  }

  // Without its statistics record the sheet keeps its header and quote.
  const Json* record = recordOf(*m_towersStats, name, "GRIMORALIA_TOWERS_STATS");
  // Stays empty without a record. createStats then returns an empty block, which still gives the
  // quote its place.
  Json rows = Json::array();
  if (record != nullptr) {
    // The figures the mission's hints and cells show: the player's skills
    // applied and rounded the one way, a beam's recharge its beat.
    metagame::PlayerBonuses bonuses;
    // Without a profile or skill tree the bonuses keep their initial values, and the figures are
    // worked out with those.
    if (ref_profile && ref_profile->skillTreeSet) ref_profile->skillTreeSet->applyBonuses(bonuses);
    // The figures come from TowerInfo; the record read above only decides whether they are shown
    // and supplies the ability list.
    const grimoralia::TowerFigures figures =
        grimoralia::TowerInfo(name).figures(metagame::TowerFactors::of(&bonuses, false));
    rows.push_back(statRow(text::TextRes::STAT_DAMAGE, text::playerFigureText(figures.damage)));
    rows.push_back(statRow(text::TextRes::STAT_RECHARGE, text::playerFigureText(figures.recharge)));
    rows.push_back(statRow(text::TextRes::STAT_RANGE, text::playerFigureText(figures.range)));
  }
  const ContainerPtr block = createStats(rows);
  addBelow(sheet, block, views::sub(stats, "offset"));
  // Goes into the block after its rows, so that it can be kept off them, and before the abilities
  // are placed, so that the sheet's height already includes it.
  addQuote(*block,
           field(views::sub(stats, "txtQuote"), text::TextRes::getTowerQuote(name), GROWING_SMOOTH, vm), vm);

  // A small sheet ends here, and so does one without a record, as the ability list is part of the
  // record.
  if (small || record == nullptr) return;
  const Json& abilities = views::sub(views::sub(screen, "wndLeft"), "abilities");
  addBelow(sheet, createAbilities(listOf(*record, "ability"), abilities, m_abilities.get()),
           views::sub(abilities, "offset"));
}

// Fills an enemy's sheet: header, health and speed, quote, abilities. The figures are taken from
// the unit's record as they stand, with no bonuses applied.
void ScreenGrimoralia::fillEnemySheet(Container& sheet, const std::string& name, bool /*small*/) {
  auto& vm = *visual_manager_;
  const Json& wnd = views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft");
  const Json& stats = views::sub(wnd, "stats");
  addSheetHeader(sheet, views::sub(wnd, "header"), name, text::TextRes::getUnitName(name),
                 text::TextRes::getUnitText(name), false);

  // Mission subtypes such as "dwarfSoldier2" have no unit row: header and
  // quote only.
  const Json* record = recordOf(*m_unitStats, name, "GRIMORALIA_UNIT_STATS");
  Json rows = Json::array();
  if (record != nullptr) {
    // A record without "hp" keeps its health row, with an empty value.
    rows.push_back(statRow(text::TextRes::STAT_HEALTH, valueText(record->value("hp", Json()))));
    // Speed is shown as the text getSpeedText finds for the number, not as the number itself.
    rows.push_back(
        statRow(text::TextRes::STAT_SPEED, text::TextRes::getSpeedText(views::num(*record, "speed"))));
  }
  const ContainerPtr block = createStats(rows);
  addBelow(sheet, block, views::sub(stats, "offset"));
  addQuote(*block, field(views::sub(stats, "txtQuote"), text::TextRes::getUnitQuote(name), GROWING, vm), vm);

  // Needed before the ability list is read through the pointer; by now the header and the quote
  // are on the sheet.
  if (record == nullptr) return;
  const Json& abilities = views::sub(wnd, "abilities");
  addBelow(sheet, createAbilities(listOf(*record, "ability"), abilities, m_abilities.get()),
           views::sub(abilities, "offset"));
}

// Fills a building's sheet in up to two parts, each with its own statistics and abilities: the
// normal state, and below it the seized state when the record has one. Each part is placed by the
// sheet's height at that moment, so the order of the steps is the order on the screen.
void ScreenGrimoralia::fillBuildingSheet(Container& sheet, const std::string& name, bool /*small*/) {
  auto& vm = *visual_manager_;
  const Json& wnd = views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft");
  const Json& header = views::sub(wnd, "header");
  const Json& stats = views::sub(wnd, "stats");
  const Json& offset = views::sub(stats, "offset");
  const Json& abilities = views::sub(wnd, "abilities");
  addSheetHeader(sheet, header, name, text::TextRes::getBuildingName(name),
                 text::TextRes::getBuildingText(name), false);

  const Json* record = recordOf(*m_buildingStats, name, "GRIMORALIA_BUILDING_STATS");
  const Json& normal = record != nullptr ? views::sub(*record, "normal") : views::sub(Json(), "normal");
  const ContainerPtr normalBlock = views::sprite(vm);
  normalBlock->set_x(views::num(offset, "x"));
  // The offset's y is left out here and added only once there are rows, so a building without
  // statistics leaves no gap for them.
  normalBlock->set_y(sheet.get_height());
  sheet.addChild(normalBlock);
  const Json& normalStats = listOf(normal, "stats");
  if (!normalStats.empty()) {
    normalBlock->set_y(normalBlock->get_y() + views::num(offset, "y"));
    normalBlock->addChild(createStats(normalStats));
  }
  // Read into a string first because an empty quote adds no field at all here.
  const std::string quote = text::TextRes::getBuildingQuote(name);
  if (!quote.empty()) {
    if (const TextPtr quoteField = field(views::sub(stats, "txtQuote"), quote, GROWING_SMOOTH, vm)) {
      // The quote takes the offset's y in its own right, whether or not the block was moved for
      // its rows. With an offset of 10 it sits 20 below its box's place when there are rows and 10
      // when there are none, before addQuote keeps it clear of them.
      quoteField->set_y(quoteField->get_y() + views::num(offset, "y"));
      addQuote(*normalBlock, quoteField, vm);
    }
  }
  if (record == nullptr) return;
  addBelow(sheet, createAbilities(listOf(normal, "ability"), abilities, m_abilities.get()),
           views::sub(abilities, "offset"));

  // Many steps below repeat the first part for the second state; a record without the key is
  // finished here.
  if (!record->contains("seized")) return;
  const Json& seized = views::sub(*record, "seized");
  const ContainerPtr seizedBlock = views::sprite(vm);
  // The seized picture's name is the entry's name with a 2 behind it: an entry "mill" asks for the
  // icon of "mill2".
  const ViewPtr picture = vm.createBitmap(SubtypeConverter::createIconName(name + "2", PICTURE_SET));
  placeAt(picture, views::sub(header, "tower"));  // quoted-names: a key of the layout
  seizedBlock->addChild(picture);
  seizedBlock->addChild(vm.createBitmap(EMPTY_PIXEL));
  add(*seizedBlock,
      field(views::sub(header, "txtDescription"), text::TextRes::getBuildingTextSeized(name), WRAPPED, vm));
  // Measured inside the block, so the rows go below the seized picture and text whatever lies
  // above the block on the sheet.
  addBelow(*seizedBlock, createStats(listOf(seized, "stats")), offset);
  const Json& bottom = views::sub(header, "headerSizedMaxBottom");
  seizedBlock->set_x(views::num(bottom, "x"));
  seizedBlock->set_y(sheet.get_height() + views::num(bottom, "y"));
  sheet.addChild(seizedBlock);
  // The seized block is already on the sheet, so its full height counts and these abilities come
  // out below it.
  addBelow(sheet, createAbilities(listOf(seized, "ability"), abilities, m_abilities.get()),
           views::sub(abilities, "offset"));
}

void ScreenGrimoralia::fillDropSheet(Container& sheet, const std::string& name, bool /*small*/) {
  auto& vm = *visual_manager_;
  const Json& wnd = views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft");
  const Json& stats = views::sub(wnd, "stats");
  addSheetHeader(sheet, views::sub(wnd, "header"), name, text::TextRes::getDropName(name),
                 text::TextRes::getDropText(name), false);
  // Drops have no statistics, but the quote's box is laid out relative to the statistics block. An
  // empty holder at that block's offset keeps the box's numbers valid, and with no rows in it the
  // quote is not moved.
  const ContainerPtr holder = views::sprite(vm);
  addBelow(sheet, holder, views::sub(stats, "offset"));
  addQuote(*holder, field(views::sub(stats, "txtQuote"), text::TextRes::getDropQuote(name), GROWING, vm), vm);
}

void ScreenGrimoralia::fillTipSheet(Container& sheet, const std::string& name, bool /*small*/) {
  auto& vm = *visual_manager_;
  const Json& header = views::sub(views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft"), "header");
  add(sheet, field(views::sub(header, "txtTitle"), text::TextRes::getTipName(name), PLAIN, vm));
  const ViewPtr separator = vm.createBitmap("TitleSeparator");
  placeAt(separator, views::sub(header, "titleSeparator"));
  sheet.addChild(separator);

  // Null only when the table has no tip pages: an unknown name gets the first page, under the
  // title of its own name.
  const Json* page = getTip(name);
  if (page == nullptr) {
    platform::trace("ScreenGrimoralia: no tip pages");
    return;
  }
  const Json& image = views::sub(*page, "image");
  const ViewPtr picture = vm.createBitmap(views::artId(views::str(image, "type")));
  placeAt(picture, image);
  sheet.addChild(picture);
  // Texts and boxes pair up by index, and the shorter list decides: three paragraphs with two
  // boxes show the first two.
  const std::vector<std::string> paragraphs = text::TextRes::getTipTexts(name);
  const Json& boxes = listOf(*page, "texts");
  for (std::size_t i = 0; i < paragraphs.size() && i < boxes.size(); ++i)
    add(sheet, field(boxes[i], paragraphs[i], WRAPPED, vm));
}

// Places one small sheet per name side by side, each in its own slot on a stretched back. Slot
// sizes and places come from the template's "geometry" list, entry i for name i.
void ScreenGrimoralia::fillTipSheetThree(Container& sheet, const std::string& /*name*/,
                                         const std::vector<std::string>& names,
                                         const std::string& templateName) {
  auto& vm = *visual_manager_;
  const Json& tpl =
      views::sub(views::sub(views::sub(*m_grimoralia, "screen"), "tipTemplates"), templateName.c_str());
  const Json& geometry = listOf(tpl, "geometry");
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Later names would have no slot either, so the loop ends and the slots made so far stay.
    if (i >= geometry.size()) {
      platform::trace("ScreenGrimoralia: no slot " + std::to_string(i) + " in the tip template " +
                      templateName);
      break;
    }
    const Json& g = geometry[i];
    const ContainerPtr slot = views::sprite(vm);
    // Stretched to the slot by wanted size over own size: a back 200 wide in a slot of 300 is
    // scaled by 1.5.
    const ViewPtr back = vm.createAnimation(views::artId(views::str(tpl, "back")));
    slot->addChild(back);
    // A back with no size keeps its scale (no division by zero).
    if (const double width = back->get_width(); width > 0)
      back->set_scaleX(views::num(g, "backWidth") / width);
    if (const double height = back->get_height(); height > 0)
      back->set_scaleY(views::num(g, "backHeight") / height);
    // The sheet gets a container of its own beside the back. Its blocks are stacked by container
    // height, and with the back in the same container they would start below the back's lower
    // edge.
    const ContainerPtr inner = views::sprite(vm);
    inner->addChild(vm.createBitmap(EMPTY_PIXEL));
    slot->addChild(inner);
    fillSheet(*inner, names[i], true);
    placeAt(slot, g);
    sheet.addChild(slot);
  }
}

// Finds a tip page by name, or falls back to the first one. The pointer leads into the content
// table.
const nlohmann::json* ScreenGrimoralia::getTip(const std::string& name) const {
  const Json& tips = listOf(*m_grimoralia, "tips");
  for (const Json& page : tips) {
    if (views::str(page, "name") == name) return &page;
  }
  return tips.empty() ? nullptr : &tips.front();
}

// Searches one race's list; null for a list that is no array as well as for an unknown name.
const nlohmann::json* ScreenGrimoralia::_getTowerInfo(const std::string& name, const Json& list) {
  if (!list.is_array()) return nullptr;
  for (const Json& entry : list) {
    if (views::str(entry, "name") == name) return &entry;
  }
  return nullptr;
}

// Goes through the races in this fixed order and stops at the first match. The result points into
// the content table and is not the caller's to free.
const nlohmann::json* ScreenGrimoralia::getTowerInfo(const std::string& name) const {
  const Json& towers = views::sub(*m_grimoralia, "towers");
  for (const char* race : {"orcs", "undead", "demons"}) {
    if (const Json* found = _getTowerInfo(name, listOf(towers, race))) return found;
  }
  return nullptr;
}

// --- rows --------------------------------------------------------------------------

ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createStats(const Json& rows) {
  // Builds a column of rows from name and value pairs. The name picks the art and the value's box
  // in the layout, so a new kind of statistic needs an entry there before it shows.
  const ContainerPtr column = views::sprite(*visual_manager_);
  const Json& layout = views::sub(views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft"), "stats");
  int y = 0;
  if (!rows.is_array()) return column;
  for (const Json& row : rows) {
    const std::string name = views::str(row, "name");
    // Has to come before layout[name]: indexing a constant JSON object with a missing key is
    // undefined.
    if (!views::has(layout, name.c_str()) || !layout[name].is_object()) {
      platform::trace("ScreenGrimoralia: no statistic layout for " + name + ", row left out");
      continue;
    }
    const ContainerPtr line = createStat(layout, layout[name], valueText(row.value("value", Json())),
                                         text::TextRes::getStatName(name));
    line->set_y(y);
    column->addChild(line);
    // Advances only after a row was added, so a row left out makes no gap. The fraction is cut at
    // each step: a stepY of 30.5 puts rows at 0, 30 and 60.
    y = static_cast<int>(std::trunc(y + views::num(layout, "stepY")));
  }
  return column;
}

// Builds one row. Art and value box come from the statistic's own entry, while points and title
// box are shared by the whole layout. Each plate is placed before its text is centred on it and
// added before that text, which is drawn over it.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createStat(const Json& layout, const Json& stat,
                                                            const std::string& value,
                                                            const std::string& title) {
  auto& vm = *visual_manager_;
  const ContainerPtr row = views::sprite(vm);
  const ViewPtr back = vm.createBitmap(views::artId(views::str(stat, "back")));
  placeAt(back, views::sub(layout, "back"));
  row->addChild(back);
  const ViewPtr icon = vm.createBitmap(views::artId(views::str(stat, "icon")));
  placeAt(icon, views::sub(layout, "icon"));
  row->addChild(icon);
  const TextPtr valueField = field(views::sub(stat, "txtValue"), value, SMOOTH, vm);
  centreOn(valueField, back);
  add(*row, valueField);
  const Json& backTitle = views::sub(layout, "backTitle");
  const ViewPtr titleBack = vm.createBitmap(views::artId(views::str(backTitle, "type")));
  placeAt(titleBack, backTitle);
  row->addChild(titleBack);
  const TextPtr titleField = field(views::sub(layout, "txtTitle"), title, SMOOTH, vm);
  centreOn(titleField, titleBack);
  add(*row, titleField);
  return row;
}

// Builds a column of ability rows from coded texts. One AbilityInfo serves the whole loop: each
// entry is parsed into it and turned into a row before the next parse. Costs is passed on to the
// parser.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createAbilities(const Json& list, const Json& layout,
                                                                 const Json* costs) {
  const ContainerPtr column = views::sprite(*visual_manager_);
  AbilityInfo info;
  int y = 0;
  if (!list.is_array()) return column;
  for (const Json& entry : list) {
    if (!entry.is_string()) {
      platform::trace("ScreenGrimoralia: an ability entry that is no text, left out");
      continue;
    }
    info.parse(entry.get<std::string>(), costs);
    const ContainerPtr row = createAbility(layout, "abilities_" + info.subName.value_or(""), info);
    row->set_y(y);
    column->addChild(row);
    // The step is the row's real height, since descriptions grow with their text: a row 80 high
    // with an offsetY of 5 puts the next one at 85.
    y = static_cast<int>(std::trunc(y + row->get_height() + views::num(layout, "offsetY")));
  }
  return column;
}

// Builds one ability row: value on its plate, icon, title on its plate, an optional cost with its
// coin, and a description that sets the row's height by its length.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createAbility(const Json& layout, const std::string& icon,
                                                               const AbilityInfo& info) {
  auto& vm = *visual_manager_;
  const ContainerPtr row = views::sprite(vm);
  const Json& back = views::sub(layout, "back");
  const ViewPtr backView = vm.createBitmap(views::artId(views::str(back, "type")));
  placeAt(backView, back);
  row->addChild(backView);
  const ViewPtr iconView = vm.createBitmap(views::artId(icon));
  placeAt(iconView, views::sub(layout, "icon"));
  row->addChild(iconView);
  const TextPtr value = field(views::sub(layout, "txtValue"), info.getPropertyTextValue(), PLAIN, vm);
  centreOn(value, backView);
  add(*row, value);
  const Json& backTitle = views::sub(layout, "backTitle");
  const ViewPtr titleBack = vm.createBitmap(views::artId(views::str(backTitle, "type")));
  placeAt(titleBack, backTitle);
  row->addChild(titleBack);
  const TextPtr title = field(views::sub(layout, "txtTitle"), info.title.value_or(""), PLAIN, vm);
  centreOn(title, titleBack);
  add(*row, title);

  // Gold goes first: with both costs given only gold is shown. With neither, or only empty texts,
  // the row has no cost and no coin.
  const bool gold = info.goldCost && !info.goldCost->empty();
  const std::optional<std::string>& cost = gold ? info.goldCost : info.manaCost;
  if (cost && !cost->empty()) {
    const TextPtr costField =
        field(views::sub(layout, gold ? "txtCostGold" : "txtCostMana"), *cost, PLAIN, vm);
    // The cost shares the title's plate, so it is centred on that one and not on the value's.
    centreOn(costField, titleBack);
    add(*row, costField);
    const ViewPtr coin = vm.createBitmap(gold ? "AbilityGoldCost" : "AbilityManaCost");
    placeAt(coin, views::sub(layout, "cost"));
    row->addChild(coin);
  }
  const TextPtr description =
      field(views::sub(layout, "txtDescription"), info.description.value_or(""), GROWING, vm);
  // The description starts under the title's plate, not on its lower edge.
  if (description) {
    // Where the field must start so that its lines clear the plate. For a plate at y 40 that is 30
    // high: 40 + 30 + 6 - 2 = 74. A box that starts lower keeps its place, as the field is only
    // ever moved down.
    const double below = titleBack->get_y() + titleBack->get_height() + TEXT_CLEARANCE - TEXT_GUTTER;
    if (description->get_y() < below) description->set_y(below);
  }
  add(*row, description);
  return row;
}

}  // namespace gui
