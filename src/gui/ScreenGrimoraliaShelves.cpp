// The right side of the encyclopedia: each tab's shelves of entry buttons,
// built from the content table's entry lists, and what a click on an entry
// button opens.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "gui/ScreenGrimoralia.h"
#include "gui/Views.h"
#include "gui/codes/SubtypeConverter.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "media/SoundConst.h"
#include "metagame/MissionRestrictions.h"
#include "platform/Trace.h"
#include "platform/display/Geometry.h"
#include "render/KX5VisualManager.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui {

namespace {

// What a disabled button shows in place of its icon on the shelves of tips, buildings, enemies and
// drops.
constexpr const char* QUESTION_MARK = "ButtonBackQuestionMark";
// The same for towers, which show a lock instead.
constexpr const char* TOWER_LOCK = "ButtonBackLock";
// Laid over the icon both while the pointer is on the button and while it is pressed.
constexpr const char* BUTTON_OVER = "grimoralia_right_panel_button_over";
constexpr const char* ICON_SET = "064";
// A pressed button is drawn at nine tenths of its size.
constexpr double DOWN_SCALE = 0.9;
// Empty room kept under the last shelf at the end of the scroll range.
constexpr double PANE_TAIL = 10;

// A missing or malformed list reads as an empty one, so a tab without content still opens, with
// bare shelves. The result refers into the record or to a shared empty array.
const nlohmann::json& shelfList(const nlohmann::json& record, const char* key) {
  static const nlohmann::json none = nlohmann::json::array();
  if (!record.is_object()) return none;
  const auto found = record.find(key);
  return found != record.end() && found->is_array() ? *found : none;
}

// Point i of a list, or null past its end (traced).
const nlohmann::json* pointAt(const nlohmann::json& points, std::size_t i, const char* what) {
  // Callers end their loop on null, since every later index would lie past the end too.
  if (i < points.size()) return &points[i];
  platform::trace(std::string("ScreenGrimoralia: no point ") + std::to_string(i) + " in " + what +
                  ", left out");
  return nullptr;
}

// A positive shift moves the view up: a point at y 100 with a shift of 20 gives 80.
void placeAt(const views::ViewPtr& view, const nlohmann::json& point, double shiftUp) {
  view->set_x(views::num(point, "x"));
  view->set_y(views::num(point, "y") - shiftUp);
}

}  // namespace

// --- entry buttons and groups ------------------------------------------------------

ScreenGrimoralia::ButtonPtr ScreenGrimoralia::createEvButton(const std::string& back, const std::string& icon,
                                                             const std::string& lock) {
  // Builds the views for the button's four states. Each state gets bitmaps of its own, as a view
  // has one parent and cannot stand in several containers.
  auto& vm = *visual_manager_;
  const std::string backId = views::artId(back);
  const ContainerPtr up = views::sprite(vm);
  up->addChild(vm.createBitmap(backId));
  up->addChild(vm.createBitmap(icon));
  const ContainerPtr down = views::sprite(vm);
  down->addChild(vm.createBitmap(backId));
  down->addChild(vm.createBitmap(icon));
  down->addChild(vm.createBitmap(BUTTON_OVER));
  down->set_scaleX(DOWN_SCALE);
  down->set_scaleY(DOWN_SCALE);
  const ContainerPtr over = views::sprite(vm);
  over->addChild(vm.createBitmap(backId));
  over->addChild(vm.createBitmap(icon));
  over->addChild(vm.createBitmap(BUTTON_OVER));
  const ContainerPtr disabled = views::sprite(vm);
  // The disabled state holds the lock art alone, without back or icon, so an entry that is not
  // available does not give away its picture.
  disabled->addChild(vm.createBitmap(views::artId(lock)));
  auto button =
      std::dynamic_pointer_cast<veltmark::gui::VltButton>(vm.createButton(up, down, over, disabled, nullptr));
  // Connected here for both kinds of shelf. The click slot is left to the caller, as it depends on
  // the kind of entry.
  button->signalTouchDown.addSlot(this, &ScreenGrimoralia::onDownButton);
  return button;
}

// Builds one group of shelves: header art, a shelf for each further row, and a button per entry.
// The kinds of entry differ only by the flags and the click slot. The buttons are also appended to
// m_buttons, through which clicks and the hover tag find the entry's name.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createThreeInLine(const Json& list,
                                                                   const std::optional<std::string>& header,
                                                                   bool tipShift, bool dropPositions,
                                                                   bool tips, const ShelfSlot& onClick) {
  auto& vm = *visual_manager_;
  const Json& w = views::sub(views::sub(*m_grimoralia, "screen"), "wndThreeInLine");
  const Json& shelfHeader = views::sub(w, "shelfHeader");
  // Moves the shelves and buttons up in groups that ask for it; the header art and its text stay
  // where they are.
  const double shift = tipShift ? views::num(w, "shelfHeaderTipOffsetY") : 0.0;
  const ContainerPtr group = views::sprite(vm);
  group->set_touchEnable(true);

  const std::size_t n = list.size();
  // The first row stands on the header art, so only the rows after it need shelves. With 3 to a
  // row, 3 entries give trunc(2 / 3) = 0 further shelves, 4 give 1 and 7 give 2. A layout value of
  // 0 would divide by zero and counts as no further rows.
  const double perRow = views::num(w, "elemsInLine");
  // Whole rows under the header; an empty list has none, not -1.
  const int rows = perRow > 0 ? static_cast<int>(std::trunc((static_cast<double>(n) - 1) / perRow)) : 0;

  if (header) {
    const ViewPtr art =
        vm.createAnimation(views::artId(views::str(shelfHeader, rows != 0 ? "HeaderID" : "HeaderEndID")));
    placeAt(art, shelfHeader, 0);
    group->addChild(art);
    if (const auto field = views::textField(views::sub(w, "txtHeader"), *header, vm)) group->addChild(field);
  } else {
    // Groups without a title have one piece of art, whatever their number of rows.
    const ViewPtr art = vm.createAnimation(views::artId(views::str(shelfHeader, "TipShelfNoHeader")));
    placeAt(art, shelfHeader, 0);
    group->addChild(art);
  }

  const Json& shelfPoints = shelfList(w, "shelfPositions");
  for (int i = 0; i < rows; ++i) {
    // A layout with too few shelf points ends the shelves early; the buttons are placed from their
    // own list and still appear.
    const Json* point = pointAt(shelfPoints, static_cast<std::size_t>(i), "shelfPositions");
    if (point == nullptr) break;
    // The last shelf has art of its own: with two further rows the first is "Shelf" and the second
    // "ShelfEnd".
    const ViewPtr shelf =
        vm.createAnimation(views::artId(views::str(shelfHeader, i < rows - 1 ? "Shelf" : "ShelfEnd")));
    placeAt(shelf, *point, shift);
    // Inserted at the back, so each shelf lies behind the ones above it and behind the header art.
    group->addChildAt(shelf, 0);
  }

  // Groups of drops with one or two entries have position lists of their own; other counts, and
  // the other kinds, use the common list.
  const char* positionsKey = "positions";
  if (dropPositions && n == 1)
    positionsKey = "positions1";
  else if (dropPositions && n == 2)
    positionsKey = "positions2";
  const Json& points = shelfList(w, positionsKey);
  for (std::size_t i = 0; i < n; ++i) {
    // Points go by the entry's index in the list, so an entry left out for want of a name leaves
    // its place on the shelf empty and the others do not move up.
    const Json& entry = list[i];
    const std::string name = views::str(entry, "name");
    if (name.empty()) {
      platform::trace("ScreenGrimoralia: a shelf entry without a name, left out");
      continue;
    }
    const Json* point = pointAt(points, i, positionsKey);
    if (point == nullptr) break;
    ButtonElem elem;
    elem.name = name;
    // Tip icons are named directly by prefix; the other kinds go through the subtype converter.
    const std::string icon = tips ? "tips_" + name : SubtypeConverter::createIconName(name, ICON_SET);
    elem.btn = createEvButton(views::str(entry, "back"), icon, QUESTION_MARK);
    // Tips are open in every mission. Any other entry the mission does not allow is disabled,
    // which shows the question mark.
    if (!tips && !m_missionRestrictions->checkIDAvailable(name)) elem.btn->set_enable(false);
    elem.btn->signalTouch.addSlot(onClick);
    if (tips) {
      elem.btn->set_name(name);
      // Already there from createEvButton: the list keeps one.
      elem.btn->signalTouchDown.addSlot(this, &ScreenGrimoralia::onDownButton);
    }
    placeAt(elem.btn, *point, shift);
    group->addChild(elem.btn);
    // The place methods make the list beforehand; this covers a group built without them.
    if (!m_buttons) m_buttons.emplace();
    // Comes last because the move empties elem, whose button is still needed for the placing
    // above.
    m_buttons->push_back(std::move(elem));
  }
  return group;
}

// The flags stand for: moved up, no drop positions, tip icons. The last one also leaves out the
// availability check.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createTips(const Json& list,
                                                            const std::optional<std::string>& header) {
  return createThreeInLine(list, header, true, false, true, {this, &ScreenGrimoralia::onClickTip});
}

// Moved up like the tips, but with converted icons and the availability check.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createBuildings(const Json& list,
                                                                 const std::optional<std::string>& header) {
  return createThreeInLine(list, header, true, false, false, {this, &ScreenGrimoralia::onClickBuilding});
}

ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createEnemies(const Json& list,
                                                               const std::optional<std::string>& header) {
  return createThreeInLine(list, header, false, false, false, {this, &ScreenGrimoralia::onClickEnemy});
}

// The only kind that turns on the special positions for one or two entries.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createDrops(const Json& list,
                                                             const std::optional<std::string>& header) {
  return createThreeInLine(list, header, false, true, false, {this, &ScreenGrimoralia::onClickDrop});
}

// Builds one race's group. Unlike the other shelves it has a single piece of back art for the
// whole group and adds no shelves for further rows, so the art and the "positions" list have to
// fit together.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::createTowers(const Json& list, const std::string& back,
                                                              const Json& race, const std::string& header) {
  auto& vm = *visual_manager_;
  const Json& w = views::sub(views::sub(*m_grimoralia, "screen"), "wndTowers");
  const ContainerPtr group = views::sprite(vm);
  group->set_touchEnable(true);
  const Json& raceBack = views::sub(race, "back");
  const ViewPtr art = vm.createAnimation(views::artId(views::str(raceBack, "type")));
  placeAt(art, raceBack, 0);
  group->addChild(art);
  if (const auto field = views::textField(views::sub(w, "txtHeader"), header, vm)) group->addChild(field);
  const Json& points = shelfList(w, "positions");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = views::str(list[i], "name");
    if (name.empty()) {
      platform::trace("ScreenGrimoralia: a tower entry without a name, left out");
      continue;
    }
    // Indexed by the entry's place in the list, so a nameless tower leaves a gap here too.
    const Json* point = pointAt(points, i, "wndTowers positions");
    if (point == nullptr) break;
    ButtonElem elem;
    elem.name = name;
    elem.btn = createEvButton(back, SubtypeConverter::createIconName(name, ICON_SET), TOWER_LOCK);
    // A tower the mission does not allow shows the lock, and its name is not offered by the hover
    // tag, which skips disabled buttons.
    if (!m_missionRestrictions->checkIDAvailable(name)) elem.btn->set_enable(false);
    elem.btn->signalTouch.addSlot(this, &ScreenGrimoralia::onClickTower);
    placeAt(elem.btn, *point, 0);
    group->addChild(elem.btn);
    if (!m_buttons) m_buttons.emplace();
    // After this elem is empty; the list holds the button and its name.
    m_buttons->push_back(std::move(elem));
  }
  return group;
}

// --- shelf roots ---------------------------------------------------------------------

ScreenGrimoralia::ContainerPtr ScreenGrimoralia::placeTips() {
  // The list describes one tab at a time. The buttons of the tab before are disposed first, or
  // clicks and the hover tag would still look among them.
  clearButtons();
  m_buttons.emplace();
  const ContainerPtr root = views::sprite(*visual_manager_);
  root->set_touchEnable(true);
  // Tips form one group without a title, so there is nothing to stack.
  root->addChild(createTips(shelfList(*m_grimoralia, "tips"), std::nullopt));
  return root;
}

// Works like the tips tab: one untitled group, from the "buildings" list.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::placeBuildings() {
  clearButtons();
  m_buttons.emplace();
  const ContainerPtr root = views::sprite(*visual_manager_);
  root->set_touchEnable(true);
  root->addChild(createBuildings(shelfList(*m_grimoralia, "buildings"), std::nullopt));
  return root;
}

// Stacks one group for each race. Each group is placed by the root's height once the groups before
// it are in, so every addChild has to come before the next height is read.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::placeTowers() {
  clearButtons();
  m_buttons.emplace();
  const ContainerPtr root = views::sprite(*visual_manager_);
  root->set_touchEnable(true);
  const auto& texts = text::TextRes::instance();
  const Json& towers = views::sub(*m_grimoralia, "towers");
  const Json& w = views::sub(views::sub(*m_grimoralia, "screen"), "wndTowers");
  const double offset = views::num(w, "groupOffsetY");
  root->addChild(
      createTowers(shelfList(towers, "orcs"), "TowerBackOrcs", views::sub(w, "orcs"), texts.ORCS()));
  const ContainerPtr undead =
      createTowers(shelfList(towers, "undead"), "TowerBackUndead", views::sub(w, "undead"), texts.UNDEAD());
  // With a first group 400 high and an offset of 10 the second starts at 410.
  undead->set_y(root->get_height() + offset);
  root->addChild(undead);
  const ContainerPtr demons =
      createTowers(shelfList(towers, "demons"), "TowerBackDemons", views::sub(w, "demons"), texts.DEMONS());
  demons->set_y(root->get_height() + offset);
  root->addChild(demons);
  return root;
}

// Stacks regular enemies, champions and bosses from top to bottom, each placed by the height of
// those before.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::placeEnemies() {
  clearButtons();
  m_buttons.emplace();
  const ContainerPtr root = views::sprite(*visual_manager_);
  root->set_touchEnable(true);
  const auto& texts = text::TextRes::instance();
  const Json& enemies = views::sub(*m_grimoralia, "enemies");
  const double offset =
      views::num(views::sub(views::sub(*m_grimoralia, "screen"), "wndThreeInLine"), "groupOffsetY");
  root->addChild(createEnemies(shelfList(enemies, "regular"), texts.REGULAR()));
  const ContainerPtr champions = createEnemies(shelfList(enemies, "champions"), texts.CHAMPIONS());
  champions->set_y(root->get_height() + offset);
  // Inserted at the back, so where groups overlap the upper one is drawn over the lower one. The
  // order of children is thus the reverse of the order on the screen.
  root->addChildAt(champions, 0);
  const ContainerPtr bosses = createEnemies(shelfList(enemies, "bosses"), texts.BOSSES());
  bosses->set_y(root->get_height() + offset);
  root->addChildAt(bosses, 0);
  return root;
}

// Two groups, spells above resources, stacked as on the enemies tab with the lower one drawn
// behind.
ScreenGrimoralia::ContainerPtr ScreenGrimoralia::placeDrops() {
  clearButtons();
  m_buttons.emplace();
  const ContainerPtr root = views::sprite(*visual_manager_);
  root->set_touchEnable(true);
  const auto& texts = text::TextRes::instance();
  const Json& drops = views::sub(*m_grimoralia, "drops");
  const double offset =
      views::num(views::sub(views::sub(*m_grimoralia, "screen"), "wndThreeInLine"), "groupOffsetY");
  root->addChild(createDrops(shelfList(drops, "basic"), texts.SPELLS()));
  const ContainerPtr resources = createDrops(shelfList(drops, "resources"), texts.RESOURCES());
  resources->set_y(root->get_height() + offset);
  root->addChildAt(resources, 0);
  return root;
}

void ScreenGrimoralia::updateShelfName() {
  // Shows the name of the entry under the pointer as a tag on its button. It reads the button
  // states afresh at each call and so has to be called again whenever the hover may have changed.
  if (!m_spScroll || m_spScroll->get_disposed()) return;
  const ButtonElem* hovered = nullptr;
  if (m_buttons) {
    for (const ButtonElem& elem : *m_buttons) {
      // Disabled entries are passed over, so their names stay hidden. Should two buttons report
      // the hover state, the later one in the list wins.
      if (elem.btn && elem.btn->get_enable() && elem.btn->get_state() == veltmark::gui::VltButton::STATE_OVER)
        hovered = &elem;
    }
  }
  // A new shelf pane disposed the last tag with the shelves.
  if (m_txtShelfName && (m_txtShelfName->get_disposed() || m_txtShelfName->get_parent() != m_spScroll.get()))
    m_txtShelfName = nullptr;
  if (!hovered) {
    // Only hidden, so that the next hover can use the same field again.
    if (m_txtShelfName) m_txtShelfName->set_visible(false);
    return;
  }
  if (!m_txtShelfName) {
    // Made without text and kept from one hover to the next; without a field there is no tag to
    // show.
    m_txtShelfName = views::textField(views::sub(views::sub(*m_grimoralia, "screen"), "txtShelfName"), "",
                                      *visual_manager_);
    if (!m_txtShelfName) return;
  }
  // Above the shelves and their buttons: the last child of the pane.
  const int count = m_spScroll->get_numChildren();
  // Adding it again puts the tag behind all other children in the list and so in front on the
  // screen. The test spares this when it is last already.
  if (count == 0 || m_spScroll->getChildAt(count - 1) != m_txtShelfName) m_spScroll->addChild(m_txtShelfName);
  // Set before the width is read below, so that the centring uses the new name.
  m_txtShelfName->set_text(entryTitle(hovered->name));
  // Taken in the pane's coordinates, because the button sits deeper, in a group inside the shelf
  // root, and its own x and y count from there.
  const platform::display::Rectangle box = hovered->btn->getBounds(m_spScroll.get());
  // Centred on the button: one at x 100 that is 64 wide and a tag 40 wide give 100 + 12 = 112.
  m_txtShelfName->set_x(box.x + (box.width - m_txtShelfName->get_width()) * 0.5);
  // The tag's middle lies on the button's lower edge: with the edge at 164 a tag 20 high starts at
  // 154.
  m_txtShelfName->set_y(box.bottom() - m_txtShelfName->get_height() * 0.5);
  m_txtShelfName->set_visible(true);
}

std::string ScreenGrimoralia::entryTitle(const std::string& name) {
  // The entries' names never meet across the kinds: the first kind that
  // knows the name names it.
  for (const auto title :
       {&text::TextRes::getTowerName, &text::TextRes::getUnitName, &text::TextRes::getBuildingName,
        &text::TextRes::getDropName, &text::TextRes::getTipName}) {
    // Relies on each lookup returning an empty text for a name it does not know. If none knows it,
    // the result is empty and the tag shows no text.
    std::string text = title(name);
    if (!text.empty()) return text;
  }
  return {};
}

// Empties the pane and puts it back on its starting point, so a new tab opens at its top.
// Disposing the children takes the old shelves with it, and the hover tag as well.
void ScreenGrimoralia::resetRight() {
  if (!m_spScroll) return;
  disposeChildren(*m_spScroll);
  m_spScroll->addChild(visual_manager_->createBitmap("EmptyPixel"));
  m_spScroll->set_x(m_scrollPoint.x);
  m_spScroll->set_y(m_scrollPoint.y);
}

// Lengthens the pane with a pixel below its content, so the last shelf can be scrolled a little
// past its end: a pane 900 high gets the pixel at 910. It has to follow the shelves, as it goes by
// their height.
void ScreenGrimoralia::IncreaseRightPanelHeight() {
  if (!m_spScroll) return;
  const ViewPtr tail = visual_manager_->createBitmap("EmptyPixel");
  m_spScroll->addChild(tail);
  tail->set_y(m_spScroll->get_height() + PANE_TAIL);
}

// Disposes the buttons and drops the list itself. The readers of m_buttons treat a dropped list as
// having no entries.
void ScreenGrimoralia::clearButtons() {
  if (!m_buttons) return;
  for (ButtonElem& elem : *m_buttons) elem.dispose();
  m_buttons.reset();
}

// Finds the entry by the identity of its button. A null button, which is what a failed cast in the
// click handlers gives, finds nothing. The pointer leads into m_buttons and holds only until the
// list changes.
ButtonElem* ScreenGrimoralia::getButtonElem(const veltmark::gui::VltButton* button) {
  if (!m_buttons || button == nullptr) return nullptr;
  for (ButtonElem& elem : *m_buttons) {
    if (elem.btn.get() == button) return &elem;
  }
  return nullptr;
}

// --- tab openers ---------------------------------------------------------------------

void ScreenGrimoralia::openTab(const std::string& name, void (ScreenGrimoralia::*change)(const std::string&),
                               ContainerPtr (ScreenGrimoralia::*place)(), const Json& layout) {
  (this->*change)(name);
  // The left sheet has already been changed by now; without a pane, a scroller and a bar on the
  // right the shelves are left as they are.
  if (!m_spScroll || !m_scrollerRight || !right_scroll_bar_) return;
  // The old shelves go first, then the new ones are built and the tail added, so that the scroller
  // is given a pane of its final height.
  resetRight();
  m_spScroll->addChild((this->*place)());
  IncreaseRightPanelHeight();
  const Json& scroll = views::sub(layout, "scroll");
  // Only x and width come from the scroll bar's own area; top and height come from the tab's
  // layout. Without such an area both are 0.
  const auto strip = right_scroll_bar_->viewRectangleGlobal.value_or(platform::display::Rectangle{});
  const double top = views::num(scroll, "y");
  double height = views::num(scroll, "height");
  // The bottom strip lies over the pane's lower end: the shelves scroll
  // until their last entry stands above it, not under it.
  const Json& bottomStrip = views::sub(views::sub(*m_grimoralia, "screen"), "bottomFore");
  // With a top of 100, a height of 600 and a strip at 650, the height becomes min(600, 650 - 100)
  // = 550.
  if (bottomStrip.contains("y")) height = std::min(height, views::num(bottomStrip, "y") - top);
  m_scrollerRight->viewRectangleGlobal = platform::display::Rectangle{strip.x, top, strip.width, height};
  // Follows the new area, so the scroller takes the pane with the limits of this tab.
  m_scrollerRight->set_viewObject(m_spScroll);
  // The bar is given the scroller's view object, so both move the same pane.
  right_scroll_bar_->set_viewObject(m_scrollerRight->get_viewObject());
}

void ScreenGrimoralia::createTipSheet(const std::string& name) {
  const Json& screen = views::sub(*m_grimoralia, "screen");
  // Has to come before scrolling is switched off below, since it resets the left side on the way
  // and that switches scrolling on again. A later click on a tip goes through the same reset, so
  // its sheet can scroll unless the page is one of the three-tower ones.
  openTab(name, &ScreenGrimoralia::changeTipSheet, &ScreenGrimoralia::placeTips,
          views::sub(screen, "wndThreeInLine"));
  // The sheet the tips tab opens on does not scroll.
  if (m_scrollerLeft) m_scrollerLeft->enable = false;
  if (left_scroll_bar_) left_scroll_bar_->set_enable(false);
}

// Opens the towers tab on the given entry. If the mission does not allow that tower the left side
// keeps its sheet, but the shelves are still built.
void ScreenGrimoralia::createTowerSheet(const std::string& name) {
  const Json& screen = views::sub(*m_grimoralia, "screen");
  openTab(name, &ScreenGrimoralia::changeTowerSheet, &ScreenGrimoralia::placeTowers,
          views::sub(screen, "wndTowers"));
}

// The entry is checked as for towers; the scroll area is that of the shelves with rows.
void ScreenGrimoralia::createEnemySheet(const std::string& name) {
  const Json& screen = views::sub(*m_grimoralia, "screen");
  openTab(name, &ScreenGrimoralia::changeEnemySheet, &ScreenGrimoralia::placeEnemies,
          views::sub(screen, "wndThreeInLine"));
}

void ScreenGrimoralia::createBuildingSheet(const std::string& name) {
  const Json& screen = views::sub(*m_grimoralia, "screen");
  openTab(name, &ScreenGrimoralia::changeBuildingSheet, &ScreenGrimoralia::placeBuildings,
          views::sub(screen, "wndThreeInLine"));
}

void ScreenGrimoralia::createDropSheet(const std::string& name) {
  const Json& screen = views::sub(*m_grimoralia, "screen");
  openTab(name, &ScreenGrimoralia::changeDropSheet, &ScreenGrimoralia::placeDrops,
          views::sub(screen, "wndThreeInLine"));
}

// --- entry changers ------------------------------------------------------------------

void ScreenGrimoralia::attachLeft() {
  // Called once the sheet is filled, so the scroller takes over the finished content.
  if (!m_scrollerLeft || !m_spSheet) return;
  m_scrollerLeft->set_viewObject(m_spSheet);
  // The bar follows the scroller's view object, not the sheet directly.
  if (left_scroll_bar_) left_scroll_bar_->set_viewObject(m_scrollerLeft->get_viewObject());
}

void ScreenGrimoralia::changeTipSheet(const std::string& name) {
  // A tip that shows several towers at once: its code and the towers, from left to right in the
  // order of the template's slots.
  struct Page {
    const char* code;
    std::vector<std::string> towers;
  };
  // Codes listed here go to the three-tower template; any other tip name gets the ordinary sheet.
  // The table is built once and kept.
  static const Page pages[] = {
      {"g0", {ids::ACTOR_SUBTYPE_ID::Den, ids::ACTOR_SUBTYPE_ID::Crypt, ids::ACTOR_SUBTYPE_ID::Temple}},
      {"g1",
       {ids::ACTOR_SUBTYPE_ID::SnipersDen, ids::ACTOR_SUBTYPE_ID::ChillingCrypt,
        ids::ACTOR_SUBTYPE_ID::TempleOfManyEyes}},
      {"g2",
       {ids::ACTOR_SUBTYPE_ID::BallistaDen, ids::ACTOR_SUBTYPE_ID::DreadfulCrypt,
        ids::ACTOR_SUBTYPE_ID::TempleOfInferno}},
      {"g4",
       {ids::ACTOR_SUBTYPE_ID::RocketDen, ids::ACTOR_SUBTYPE_ID::EnergyCrypt,
        ids::ACTOR_SUBTYPE_ID::TempleOfIfrit}}};
  // Unlike the other changers this one asks for no availability, as tips are open in every
  // mission.
  if (!m_spSheet) return;
  resetLeft();
  const Page* three = nullptr;
  for (const Page& page : pages) {
    if (name == page.code) three = &page;
  }
  if (three != nullptr) {
    fillTipSheetThree(*m_spSheet, name, three->towers, "three");
    // The three sheets stand side by side wider than the window and do not
    // scroll: they are cut at the window's top and bottom only; over the
    // mission, at the top of the window's bottom rail, which spans less
    // than they do.
    if (m_sheetClip) {
      // Works on a copy: m_sheetClip has to keep the window's own area, which resetLeft gives back
      // to the next sheet.
      platform::display::Rectangle clip = *m_sheetClip;
      // The bounds are in the sheet's own coordinates; adding the sheet's x brings them to those
      // of the clip.
      const platform::display::Rectangle pages = m_spSheet->getBounds(m_spSheet.get());
      // Widens the clip and never narrows it. With a clip from 50 to 450, a sheet at x 60 and
      // pages from -30 to 700 in it, left is min(50, 30) = 30, right is max(450, 760) = 760 and
      // the width 730.
      const double left = std::min(clip.x, m_spSheet->get_x() + pages.x);
      const double right = std::max(clip.right(), m_spSheet->get_x() + pages.right());
      clip.x = left;
      clip.width = right - left;
      if (m_spInGameRoot1) {
        const Json& rail =
            views::sub(views::sub(views::sub(*m_grimoralia, "screen"), "wndLeft"), "inGameWndBottom");
        // The clip ends at the rail if that comes first: with a clip at y 100 that is 500 high and
        // a rail at 540 the height becomes min(500, 440) = 440.
        if (rail.contains("y")) clip.height = std::min(clip.height, views::num(rail, "y") - clip.y);
      }
      m_spSheet->clipRect = clip;
    }
    // Comes after resetLeft, which switched both on.
    if (m_scrollerLeft) m_scrollerLeft->enable = false;
    if (left_scroll_bar_) left_scroll_bar_->set_enable(false);
  } else {
    fillTipSheet(*m_spSheet, name);
  }
  // This trace and the one below stand on either side of set_viewObject and show whether it moves
  // the sheet.
  platform::trace("m_spSheet.y " + app::FormatArg(m_spSheet->get_y()).toString());
  if (!m_scrollerLeft) return;
  m_scrollerLeft->set_viewObject(m_spSheet);
  platform::trace("m_spSheet.y " + app::FormatArg(m_spSheet->get_y()).toString());
  if (left_scroll_bar_) left_scroll_bar_->set_viewObject(m_scrollerLeft->get_viewObject());
}

// Shows a tower on the left side, in the order all these changers keep: reset, fill, attach. A
// name the mission does not allow returns before the reset, so the sheet on show stays as it is.
void ScreenGrimoralia::changeTowerSheet(const std::string& name) {
  if (!m_spSheet || !m_missionRestrictions->checkIDAvailable(name)) return;
  resetLeft();
  fillTowerSheet(*m_spSheet, name);
  attachLeft();
}

// The check comes first here too, so a refused enemy does not leave an empty sheet.
void ScreenGrimoralia::changeEnemySheet(const std::string& name) {
  if (!m_spSheet || !m_missionRestrictions->checkIDAvailable(name)) return;
  resetLeft();
  fillEnemySheet(*m_spSheet, name);
  attachLeft();
}

void ScreenGrimoralia::changeBuildingSheet(const std::string& name) {
  if (!m_spSheet || !m_missionRestrictions->checkIDAvailable(name)) return;
  resetLeft();
  fillBuildingSheet(*m_spSheet, name);
  attachLeft();
}

// Drops are held to the mission's restrictions like towers, enemies and buildings.
void ScreenGrimoralia::changeDropSheet(const std::string& name) {
  if (!m_spSheet || !m_missionRestrictions->checkIDAvailable(name)) return;
  resetLeft();
  fillDropSheet(*m_spSheet, name);
  attachLeft();
}

// --- clicks --------------------------------------------------------------------------

void ScreenGrimoralia::onClickTip(veltmark::graphic::VltViewObject* button, double, double, int) {
  // A touch that turns out to be a drag of the shelves ends here, before the sound, so panning
  // across a button does not open its entry.
  if (checkPanningVsFastClick()) return;
  media::SoundConst::playClick();
  // The name is passed by reference out of m_buttons. That holds because the changers work on the
  // left side only and leave the list alone; one that rebuilt the shelves would need a copy.
  if (const ButtonElem* elem = getButtonElem(dynamic_cast<veltmark::gui::VltButton*>(button)))
    changeTipSheet(elem->name);
}

// Changes only the sheet: the shelves stay and keep their scroll position, unlike with
// createTowerSheet, which rebuilds them.
void ScreenGrimoralia::onClickTower(veltmark::graphic::VltViewObject* button, double, double, int) {
  if (checkPanningVsFastClick()) return;
  media::SoundConst::playClick();
  if (const ButtonElem* elem = getButtonElem(dynamic_cast<veltmark::gui::VltButton*>(button)))
    changeTowerSheet(elem->name);
}

void ScreenGrimoralia::onClickEnemy(veltmark::graphic::VltViewObject* button, double, double, int) {
  if (checkPanningVsFastClick()) return;
  media::SoundConst::playClick();
  // The slot receives a plain view, so it is cast back to a button; a view of another type finds
  // no entry and nothing opens.
  if (const ButtonElem* elem = getButtonElem(dynamic_cast<veltmark::gui::VltButton*>(button)))
    changeEnemySheet(elem->name);
}

void ScreenGrimoralia::onClickBuilding(veltmark::graphic::VltViewObject* button, double, double, int) {
  if (checkPanningVsFastClick()) return;
  media::SoundConst::playClick();
  if (const ButtonElem* elem = getButtonElem(dynamic_cast<veltmark::gui::VltButton*>(button)))
    changeBuildingSheet(elem->name);
}

void ScreenGrimoralia::onClickDrop(veltmark::graphic::VltViewObject* button, double, double, int) {
  if (checkPanningVsFastClick()) return;
  media::SoundConst::playClick();
  if (const ButtonElem* elem = getButtonElem(dynamic_cast<veltmark::gui::VltButton*>(button)))
    changeDropSheet(elem->name);
}

}  // namespace gui
