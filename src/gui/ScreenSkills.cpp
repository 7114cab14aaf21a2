/*
 * Shows the three skill trees of a profile and lets the player spend, take back and reset skill
 * points. A touch on a skill or race icon sets m_skillSelected or m_raceSelected, at most one of
 * them at a time, and updatePanel, updateButtons and updateInfo then redraw the screen from that
 * selection and the profile. Changes to points go straight into the profile's skills, are saved at
 * once and are followed by the same refresh plus updateIcons. The reset question lives on a second
 * layer that is visible only while it is open. Pointer moves drive the hover marks separately from
 * the selection.
 */
#include "gui/ScreenSkills.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "badges/Badges.h"
#include "gui/Views.h"
#include "gui/item/WndYesNo.h"
#include "media/SoundConst.h"
#include "metagame/PlayerBonuses.h"
#include "metagame/Skill.h"
#include "metagame/SkillTree.h"
#include "metagame/SkillTreeSet.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/metrics/Metric.h"

namespace gui {

namespace {

using veltmark::graphic::VltViewObject;

// Falls back to white when there is no field or it has no format.
int colourOf(const ScreenSkills::TextPtr& field) {
  return field && field->get_textFormat() ? field->get_textFormat()->color : 0xFFFFFF;
}

// Works on a copy of the field's format, so font, size and the rest survive and only the colour
// changes. A null field is ignored, as layouts may lack one.
void setColour(const ScreenSkills::TextPtr& field, int colour) {
  if (!field) return;
  veltmark::graphic::VltTextFormat format =
      field->get_textFormat() ? *field->get_textFormat() : veltmark::graphic::VltTextFormat();
  format.color = colour;
  field->setTextFormat(format);
}

void setText(const ScreenSkills::TextPtr& field, const std::string& text) {
  if (field) field->set_text(text);
}

// Does nothing without badges or for an id that has no metric, so callers need no tests of their
// own.
void setMetric(const std::shared_ptr<badges::Badges>& badges, std::string_view id, double value) {
  if (!badges) return;
  if (const auto metric = badges->getMetric(id)) metric->set_value(value);
}

}  // namespace

ScreenSkills::ScreenSkills(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                           std::shared_ptr<progress::Profile> profile)
    // "interface_2" holds the tutorial's panels, which steps put on this screen.
    : GameScreen(visualManager, std::vector<std::string>{"scrskills", "interface", "interface_2"}, 0.7, 0u),
      m_params(std::make_unique<nlohmann::json>()) {
  visual_manager_ = visualManager;
  // The slot is live from construction on, before any icon exists; OnMove starts with a test for
  // that, and customDispose removes the slot.
  visual_manager_->signalMove.addSlot(this, &ScreenSkills::OnMove);
  ref_profile = std::move(profile);
  // This layer carries the reset question and stays hidden until onClickReset needs it.
  renderLayer2 = visualManager->createRenderLayer({"interface"});
  renderLayer2->set_visible(false);
}

ScreenSkills::~ScreenSkills() = default;

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// number, and it ignores the locale: 5.0 gives "5" and 2.5 gives "2.5". The buffer is ample for
// that, and an error would give "0".
std::string ScreenSkills::formatBonus(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// --- build ------------------------------------------------------------------

void ScreenSkills::initAfterLoading() {
  // Children are added to renderLayer from back to front, so the order of the blocks is also the
  // drawing order. The update calls come only after the views they write to have been created.
  GameScreen::initAfterLoading();
  auto& vm = *visual_manager_;
  m_skillSelected = nullptr;
  *m_params = app::GlobalRes::loadDeviceData(LAYOUT);
  const auto& texts = text::TextRes::instance();

  const nlohmann::json& backBox = views::sub(*m_params, "skillsBack");
  const ViewPtr back = vm.createAnimation(views::artId(views::str(backBox, "id")));
  back->set_x(views::num(backBox, "x"));
  back->set_y(views::num(backBox, "y"));
  // The background takes touches so that a click on an empty place clears the selection. The info
  // panel below uses the same handler.
  back->set_touchEnable(true);
  back->set_deepTouchEnable(true);
  back->signalTouch.addSlot(this, &ScreenSkills::onTouchBack);
  renderLayer->addChild(back);

  const nlohmann::json& panelBox = views::sub(*m_params, "panelInfo");
  m_spPanelInfo = views::sprite(vm);
  m_spPanelInfo->set_x(views::num(panelBox, "x"));
  m_spPanelInfo->set_y(views::num(panelBox, "y"));
  m_spPanelInfo->set_deepTouchEnable(true);
  m_spPanelInfo->set_touchEnable(true);
  m_spPanelInfo->signalTouch.addSlot(this, &ScreenSkills::onTouchBack);
  renderLayer->addChild(m_spPanelInfo);

  // Ties the art and layout names of one race counter to the member its text field goes into; the
  // reference makes the loop fill the member directly.
  struct Counter {
    const char* art;
    const char* plate;
    const char* text;
    TextPtr& field;
  };
  Counter counters[] = {
      {"OrcsRaceBonusCounter", "orcsRaceBonusCounter", "txtOrcsRaceBonusCounter", m_txtOrcsBonusCounter},
      {"UndeadRaceBonusCounter", "undeadRaceBonusCounter", "txtUndeadRaceBonusCounter",
       m_txtUndeadBonusCounter},
      {"DemonsRaceBonusCounter", "demonsRaceBonusCounter", "txtDemonsRaceBonusCounter",
       m_txtDemonsBonusCounter}};
  for (Counter& counter : counters) {
    const ViewPtr plate = vm.createBitmap(counter.art);
    plate->set_x(views::num(views::sub(*m_params, counter.plate), "x"));
    plate->set_y(views::num(views::sub(*m_params, counter.plate), "y"));
    renderLayer->addChild(plate);
    counter.field = views::textField(views::sub(*m_params, counter.text), "", vm);
    if (counter.field) renderLayer->addChild(counter.field);
  }
  // The layout's colour has to be taken now, because updateInfo recolours the counters at the end
  // of this method. The colour of the demons' counter serves all three.
  m_raceBonusColor = colourOf(m_txtDemonsBonusCounter);
  m_counterDisabledColor = COUNTER_DISABLED_COLOR;

  // For a race icon skillId is not a skill's index but the slot of its bonus in PlayerBonuses,
  // which updateInfo uses to look up the value. treeId numbers the trees 0, 1 and 2, as
  // createIcons does.
  m_raceOrcs = createRaceIcon("SkillsOrcs", views::sub(*m_params, "raceOrcs"), SLOT_ORCS);
  m_raceOrcs->treeId = 0;
  m_raceUndead = createRaceIcon("SkillsUndead", views::sub(*m_params, "raceUndead"), SLOT_UNDEAD);
  m_raceUndead->treeId = 1;
  m_raceDemons = createRaceIcon("SkillsDemons", views::sub(*m_params, "raceDemons"), SLOT_DEMONS);
  m_raceDemons->treeId = 2;
  for (const RacePtr& race : races()) renderLayer->addChild(race->spRoot);

  const std::pair<const char*, std::string> names[] = {
      {"txtOrcs", texts.ORCS()}, {"txtUndead", texts.UNDEAD()}, {"txtDemons", texts.DEMONS()}};
  for (const auto& [key, name] : names) {
    if (const TextPtr field = views::textField(views::sub(*m_params, key), name, vm)) {
      // Minus half of pi is a quarter turn, which sets the race names upright beside their trees.
      field->set_rotation(-std::numbers::pi / 2);
      renderLayer->addChild(field);
    }
  }

  const nlohmann::json& panels = views::sub(*m_params, "skillPanelPart");
  m_voPanelGray = vm.createAnimation(views::artId(views::str(panels, "grayID")));
  m_voPanelGreen = vm.createAnimation(views::artId(views::str(panels, "greenID")));
  m_voPanelBlue = vm.createAnimation(views::artId(views::str(panels, "blueID")));
  m_voPanelRed = vm.createAnimation(views::artId(views::str(panels, "redID")));
  // All four panels lie in the same container; updatePanel hides them all and then shows the one
  // that matches the selection.
  for (const ViewPtr& panel : {m_voPanelGray, m_voPanelGreen, m_voPanelBlue, m_voPanelRed})
    m_spPanelInfo->addChild(panel);
  updatePanel();

  const nlohmann::json& info = views::sub(*m_params, "wndInfo");
  const nlohmann::json& infoBox = views::sub(info, "options");
  m_spWndInfo = views::sprite(vm);
  m_spWndInfo->set_touchEnable(true);
  m_spWndInfo->set_x(views::num(infoBox, "x"));
  m_spWndInfo->set_y(views::num(infoBox, "y"));
  renderLayer->addChild(m_spWndInfo);
  // Number and icon share one container so that updateInfo can centre them together by its width.
  // The field sizes itself to its text for the same reason: "7" and "12" give different widths.
  m_spFreePoints = views::sprite(vm);
  m_spWndInfo->addChild(m_spFreePoints);
  m_txtFreePoints = views::textField(views::sub(info, "txtFreePoints"), "", vm);
  if (m_txtFreePoints) {
    m_txtFreePoints->set_autoSize(veltmark::graphic::VltTextFieldAutoSize::LEFT);
    m_spFreePoints->addChild(m_txtFreePoints);
  }
  // Kept before updateInfo can replace it with the disabled colour, so that it can be restored
  // when points are free again.
  m_freePointsColor = colourOf(m_txtFreePoints);
  const ViewPtr pointIcon = vm.createBitmap("SkillPointIcon");
  pointIcon->set_x(views::num(views::sub(info, "bmpFreePoints"), "x"));
  pointIcon->set_y(views::num(views::sub(info, "bmpFreePoints"), "y"));
  m_spFreePoints->addChild(pointIcon);

  m_txtSkillName = views::textField(views::sub(info, "txtSkillName"), "", vm);
  if (m_txtSkillName) m_spWndInfo->addChild(m_txtSkillName);
  m_txtRequiredPoints = views::textField(views::sub(info, "txtRequiredPoints"), "", vm);
  if (m_txtRequiredPoints) m_spWndInfo->addChild(m_txtRequiredPoints);
  m_txtSkillDescription = views::textField(views::sub(info, "txtSkillDescription"), "", vm);
  if (m_txtSkillDescription) {
    m_txtSkillDescription->set_wordWrap(true);
    m_txtSkillDescription->set_multiline(true);
    // The height has to follow the text, because updateInfo puts the description of the next rank
    // right below it.
    m_txtSkillDescription->set_autoSize(veltmark::graphic::VltTextFieldAutoSize::LEFT);
    m_spWndInfo->addChild(m_txtSkillDescription);
  }
  m_txtNextSkillDescription = views::textField(views::sub(info, "txtSkillDescriptionNext"), "", vm);
  if (m_txtNextSkillDescription) {
    m_txtNextSkillDescription->set_wordWrap(true);
    m_txtNextSkillDescription->set_multiline(true);
    m_spWndInfo->addChild(m_txtNextSkillDescription);
  }

  // The icons must exist before updateIcons can choose between their locked, empty and filled
  // looks.
  createIcons();
  updateIcons();

  m_btnOk =
      createButtonFromDynamic(views::sub(*m_params, "btnOk"), std::nullopt, {this, &ScreenSkills::onClickOk});
  m_btnDecSkill = createButtonFromDynamic(views::sub(info, "btnDecSkill"), std::nullopt,
                                          {this, &ScreenSkills::onClickDecSkill});
  m_btnIncSkill = createButtonFromDynamic(views::sub(info, "btnIncSkill"), std::nullopt,
                                          {this, &ScreenSkills::onClickIncSkill});
  m_btnReset = createButtonFromDynamic(views::sub(info, "btnReset"), std::nullopt,
                                       {this, &ScreenSkills::onClickReset});
  // These three belong to the info window and move with it, while OK stays outside it.
  for (const auto& button : {m_btnDecSkill, m_btnIncSkill, m_btnReset})
    m_spWndInfo->addChild(button->get_image());

  // One frame serves all races and another all skills; the touch handlers move them to the
  // selected icon. They are added after the icons and so are drawn above them.
  m_voRaceSelection = vm.createAnimation("SkillsSelected");
  m_voRaceSelection->set_visible(false);
  renderLayer->addChild(m_voRaceSelection);
  m_voSkillSelection = vm.createAnimation("SkillSelected");
  m_voSkillSelection->set_visible(false);
  renderLayer->addChild(m_voSkillSelection);
  m_txtHoverName = views::textField(views::sub(*m_params, "txtHoverName"), "", vm);
  if (m_txtHoverName) {
    m_txtHoverName->set_visible(false);
    renderLayer->addChild(m_txtHoverName);
  }

  // Has to follow the creation of the buttons: updateButtons returns at once while m_btnIncSkill
  // is null.
  updateButtons();
  updateInfo();

  // The tutorial receives the finished layer, so steps that put something on it find all views in
  // place.
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalSkillsLayer.dispatch(ViewPtr(renderLayer), get_viewManager());
  createScreenDecor(*renderLayer);
}

// Builds one race icon with a hidden hover mark; the caller sets treeId and adds the root to the
// layer. The touch slot sits on the root, and getRaceIconElem later finds the element by that same
// root.
ScreenSkills::RacePtr ScreenSkills::createRaceIcon(const std::string& id, const nlohmann::json& params,
                                                   std::int32_t skillId) {
  auto& vm = *visual_manager_;
  auto race = std::make_shared<RaceIconElem>();
  race->spRoot = views::sprite(vm);
  race->spRoot->set_touchEnable(true);
  race->spRoot->set_deepTouchEnable(true);
  race->spRoot->signalTouchDown.addSlot(this, &ScreenSkills::onClickRace);
  race->spRoot->set_x(views::num(params, "x"));
  race->spRoot->set_y(views::num(params, "y"));
  race->icon = vm.createAnimation(id);
  race->spRoot->addChild(race->icon);
  race->skillId = skillId;
  race->over = vm.createAnimation("race_over");
  race->over->set_visible(false);
  race->spRoot->addChild(race->over);
  const ViewPtr hit = vm.createAnimation("HitRace");
  // Fully transparent, so this view is not seen, but as a child of the root it still adds its area
  // to it.
  hit->set_alpha(0);
  race->spRoot->addChild(hit);
  return race;
}

void ScreenSkills::createIcons() {
  // Clears the lists first, so a second call would not mix old and new elements. The three lists
  // are filled in step and always have equal length, which updateIcons relies on.
  m_iconsOrc.clear();
  m_iconsUndead.clear();
  m_iconsDemon.clear();
  const nlohmann::json& orc = views::sub(*m_params, "iconsOrcOffset");
  const nlohmann::json& undead = views::sub(*m_params, "iconsUndeadOffset");
  const nlohmann::json& demons = views::sub(*m_params, "iconsDemonsOffset");
  for (int i = 0; i < c_skillsSize; ++i) {
    // All trees take their pictures from one animation, ten frames apart: skill 3 is frame 4 in
    // tree 0, frame 14 in tree 1 and frame 24 in tree 2. More than ten skills in a tree would run
    // into the next tree's frames.
    m_iconsOrc.push_back(createIcon(0, i, views::num(orc, "x"), views::num(orc, "y"), i + 1));
    m_iconsUndead.push_back(createIcon(1, i, views::num(undead, "x"), views::num(undead, "y"), i + 11));
    m_iconsDemon.push_back(createIcon(2, i, views::num(demons, "x"), views::num(demons, "y"), i + 21));
  }
}

// Builds one skill icon as a stack of views, of which updateIcon shows the fitting ones. Without a
// profile or tree the element keeps a null skill; it is still drawn, but updateIcon leaves it
// alone and selecting it offers no buttons.
ScreenSkills::IconPtr ScreenSkills::createIcon(std::int32_t treeId, std::int32_t skillId, double x, double y,
                                               int frame) {
  auto& vm = *visual_manager_;
  auto icon = std::make_shared<SkillIconElem>();
  icon->skillId = skillId;
  icon->treeId = treeId;
  if (ref_profile && ref_profile->skillTreeSet) {
    if (const auto tree = ref_profile->skillTreeSet->getSkillTree(treeId))
      icon->skill = tree->getSkill(skillId);
  }
  icon->root = views::sprite(vm);
  // Gives each root a distinct name, for example "name1:3" for skill 3 of tree 1.
  icon->root->set_name("name" + std::to_string(treeId) + ":" + std::to_string(skillId));
  icon->root->set_touchEnable(true);
  icon->root->set_deepTouchEnable(true);
  icon->root->signalTouchDown.addSlot(this, &ScreenSkills::onSkillIconTouch);
  setIconPos(*icon->root, skillId, x, y);
  // The picture, its disabled twin and the progress marker share one small offset, so they cover
  // each other exactly when one replaces another.
  const auto place = [&](const ViewPtr& view) {
    view->set_x(-2);
    view->set_y(1);
    icon->root->addChild(view);
  };
  icon->icon = vm.createAnimation("AllSkillsIconsClass");
  views::gotoAndStop(icon->icon, frame);
  place(icon->icon);
  icon->iconDisabled = vm.createAnimation("AllSkillsIconsDisabled");
  views::gotoAndStop(icon->iconDisabled, frame);
  place(icon->iconDisabled);
  icon->progress = vm.createAnimation("SkillsUpgradeMarker");
  // Stopped so that it stays on the frame updateIcon picks for the number of points and does not
  // play.
  views::stop(icon->progress);
  place(icon->progress);
  icon->over = vm.createAnimation("skill_over");
  icon->over->set_visible(false);
  icon->root->addChild(icon->over);
  // The shading marks an unlocked skill without points and takes the tree's colour: green for 0,
  // red for 2, blue otherwise.
  icon->shading = vm.createBitmap(treeId == 0   ? "EmptySkillGreenClass"
                                  : treeId == 2 ? "EmptySkillRedClass"
                                                : "EmptySkillBlueClass");
  icon->root->addChild(icon->shading);
  renderLayer->addChild(icon->root);
  return icon;
}

// Lays the skills out in two rows, filled column by column: the half of the index gives the
// column, its parity the row. Skills 4 and 5 both stand in column 2, with 4 on "secondRowOffset"
// and 5 on "firstRowOffset". x and y are the offset of the whole tree.
void ScreenSkills::setIconPos(VltViewObject& view, std::int32_t skillId, double x, double y) const {
  const nlohmann::json& icons = views::sub(*m_params, "icons");
  const int column = skillId / 2;
  const nlohmann::json& row = views::sub(icons, skillId % 2 == 1 ? "firstRowOffset" : "secondRowOffset");
  view.set_x(views::num(row, "x") + x + views::num(icons, "stepX") * column);
  view.set_y(views::num(row, "y") + y);
}

// Picks one of three looks: locked, unlocked without points, or unlocked with a progress marker.
// An element without a skill keeps its present look.
void ScreenSkills::updateIcon(SkillIconElem& icon) {
  if (!icon.skill || !ref_profile || !ref_profile->skillTreeSet) return;
  const auto tree = ref_profile->skillTreeSet->getSkillTree(icon.treeId);
  const std::int32_t points = tree ? tree->calcSkillAddedPoints() : 0;
  // What unlocks a skill is the number of points spent in its whole tree, not in the skill itself.
  // With 4 points in the tree, a skill that needs 5 is still locked.
  if (points < icon.skill->pointsToUnlock) {
    icon.icon->set_visible(false);
    icon.progress->set_visible(false);
    icon.iconDisabled->set_visible(true);
    icon.shading->set_visible(false);
    return;
  }
  icon.icon->set_visible(true);
  icon.iconDisabled->set_visible(false);
  const std::int32_t n = icon.skill->getAddedPoints();
  if (n == 0) {
    icon.shading->set_visible(true);
    icon.progress->set_visible(false);
  } else {
    icon.shading->set_visible(false);
    icon.progress->set_visible(true);
    // Each point is one frame of the marker, limited to the last one: with 5 frames, 3 points show
    // frame 3 and 7 points frame 5. The inner limit keeps the frame at 1 if the marker reports no
    // frames.
    views::gotoAndStop(icon.progress, std::min(n, std::max(views::totalFrames(icon.progress), 1)));
  }
}

// All icons are refreshed after any change, since a single point can unlock or lock other skills
// of its tree. The size of the first list bounds all three, which holds because createIcons fills
// them together.
void ScreenSkills::updateIcons() {
  for (int i = 0; i < c_skillsSize && i < static_cast<int>(m_iconsOrc.size()); ++i) {
    updateIcon(*m_iconsOrc[i]);
    updateIcon(*m_iconsUndead[i]);
    updateIcon(*m_iconsDemon[i]);
  }
}

// The slot is removed before the root is disposed. The fields are cleared because m_skillSelected
// may still hold this element after the lists have dropped it.
void ScreenSkills::disposeIcon(SkillIconElem& icon) {
  if (icon.root) {
    icon.root->signalTouchDown.removeSlot(this, &ScreenSkills::onSkillIconTouch);
    icon.root->dispose();
  }
  icon.root = nullptr;
  icon.icon = nullptr;
  icon.progress = nullptr;
}

void ScreenSkills::disposeIcons() {
  for (auto* list : {&m_iconsOrc, &m_iconsUndead, &m_iconsDemon}) {
    for (const IconPtr& icon : *list) disposeIcon(*icon);
    list->clear();
  }
}

// Finds the element whose root is the touched view, by comparing addresses. Any other view,
// including a child of an icon, gives null, which the callers treat as no selection.
ScreenSkills::IconPtr ScreenSkills::getIconElem(const VltViewObject* view) const {
  for (const auto* list : {&m_iconsOrc, &m_iconsUndead, &m_iconsDemon}) {
    for (const IconPtr& icon : *list) {
      if (icon->root.get() == view) return icon;
    }
  }
  return nullptr;
}

// The null test matters here, as the race members are empty before the build and after disposal.
ScreenSkills::RacePtr ScreenSkills::getRaceIconElem(const VltViewObject* view) const {
  for (const RacePtr& race : races()) {
    if (race && race->spRoot.get() == view) return race;
  }
  return nullptr;
}

// Returns a new list in tree order on each call; changing it does not change the members.
std::vector<ScreenSkills::RacePtr> ScreenSkills::races() const {
  return {m_raceOrcs, m_raceUndead, m_raceDemons};
}

void ScreenSkills::addAllLayersAtDisplay() {
  // The base class adds its layers first, so the layer with the reset question comes after the
  // screen's own.
  GameScreen::addAllLayersAtDisplay();
  visualManger->addRenderLayer(renderLayer2);
}

// --- selection ----------------------------------------------------------------

void ScreenSkills::onSkillIconTouch(VltViewObject* view, double, double, int) {
  // Moves the selection to the touched skill. The old frame is hidden while the old pointers still
  // tell which one is showing; then the pointers change, and the three updates run last because
  // they read them.
  media::SoundConst::playClick();
  if (m_raceSelected) m_voRaceSelection->set_visible(false);
  if (m_skillSelected) m_voSkillSelection->set_visible(false);
  m_skillSelected = getIconElem(view);
  if (m_skillSelected) {
    if (ref_profile && ref_profile->tutorialManager)
      ref_profile->tutorialManager->signalSkillsTapSkill.dispatch(m_skillSelected->skillId);
    // The icon sits inside its root and the frame directly on renderLayer, so the icon's origin is
    // taken to global coordinates and back into those of the layer.
    const auto at = renderLayer->globalToLocal(m_skillSelected->root->localToGlobal({0, 0}));
    m_voSkillSelection->set_x(at.x);
    m_voSkillSelection->set_y(at.y);
    m_voSkillSelection->set_visible(true);
  }
  // Clearing the race keeps the rule that at most one of the two selections is set; updatePanel
  // would otherwise still show the race's panel.
  m_raceSelected = nullptr;
  updatePanel();
  updateButtons();
  updateInfo();
}

void ScreenSkills::onClickRace(VltViewObject* view, double, double, int) {
  // The counterpart of onSkillIconTouch for a race. As this also drops any selected skill, the
  // tutorial gets the same signal as for a click on the background.
  media::SoundConst::playClick();
  if (m_skillSelected) m_voSkillSelection->set_visible(false);
  if (m_raceSelected) m_voRaceSelection->set_visible(false);
  m_raceSelected = getRaceIconElem(view);
  if (m_raceSelected) {
    const auto at = renderLayer->globalToLocal(m_raceSelected->spRoot->localToGlobal({0, 0}));
    m_voRaceSelection->set_x(at.x);
    m_voRaceSelection->set_y(at.y);
    m_voRaceSelection->set_visible(true);
  }
  m_skillSelected = nullptr;
  updatePanel();
  updateInfo();
  updateButtons();
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalSkillsDeselectSkill.dispatch();
}

// Clears both selections, which brings back the gray panel, empties the texts and hides the plus
// and minus buttons.
void ScreenSkills::onTouchBack(VltViewObject*, double, double, int) {
  if (m_raceSelected) m_voRaceSelection->set_visible(false);
  if (m_skillSelected) m_voSkillSelection->set_visible(false);
  m_raceSelected = nullptr;
  m_skillSelected = nullptr;
  updatePanel();
  updateInfo();
  updateButtons();
  if (ref_profile && ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalSkillsDeselectSkill.dispatch();
}

// A selected race is asked before a selected skill, and -1 stands for no selection and leads to
// the gray panel. Hiding all panels first means the previous one need not be remembered.
void ScreenSkills::updatePanel() {
  for (const ViewPtr& panel : {m_voPanelGray, m_voPanelGreen, m_voPanelBlue, m_voPanelRed}) {
    if (panel) panel->set_visible(false);
  }
  const int tree = m_raceSelected ? m_raceSelected->treeId : m_skillSelected ? m_skillSelected->treeId : -1;
  const ViewPtr& shown = tree == 0   ? m_voPanelGreen
                         : tree == 1 ? m_voPanelBlue
                         : tree == 2 ? m_voPanelRed
                                     : m_voPanelGray;
  if (shown) shown->set_visible(true);
}

// --- buttons and info -----------------------------------------------------------

void ScreenSkills::updateButtons() {
  // Everything is first set to enabled and visible and then restricted, so no state from the
  // previous selection is left over.
  if (!ref_profile || !m_btnIncSkill) return;
  const std::int32_t free = ref_profile->getFreeSkillPoints();
  const std::int32_t total = ref_profile->getTotalSkillPoints();
  const auto inc = m_btnIncSkill->get_image();
  const auto dec = m_btnDecSkill->get_image();
  inc->set_enable(true);
  inc->set_visible(true);
  dec->set_enable(true);
  dec->set_visible(true);
  // Free and total differ only if something has been spent: with 12 of 12 free there is nothing to
  // reset, with 9 of 12 there is.
  m_btnReset->get_image()->set_enable(free != total);
  // With no skill selected, which includes a selected race, plus and minus are hidden and not
  // merely disabled.
  if (!m_skillSelected || !m_skillSelected->skill || !ref_profile->skillTreeSet) {
    inc->set_visible(false);
    dec->set_visible(false);
    return;
  }
  const auto tree = ref_profile->skillTreeSet->getSkillTree(m_skillSelected->treeId);
  const metagame::Skill& skill = *m_skillSelected->skill;
  // Adding needs a free point, enough points in the tree to unlock the skill, and room left in the
  // skill itself.
  if (free == 0 || !tree || tree->calcSkillAddedPoints() < skill.pointsToUnlock || !skill.canAddPoint())
    inc->set_enable(false);
  // The tree is asked and not the skill, because whether a point may be taken back can depend on
  // the tree's other skills.
  if (!tree || !tree->checkCanDegradeSkill(m_skillSelected->skillId)) dec->set_enable(false);
}

void ScreenSkills::updateInfo() {
  // Rewrites all numbers and texts from the profile and the selection, so it can be called after
  // any change without knowing what changed.
  if (!ref_profile) return;
  const auto& texts = text::TextRes::instance();
  const std::int32_t free = ref_profile->getFreeSkillPoints();
  if (m_txtFreePoints) {
    setColour(m_txtFreePoints, free < 1 ? m_counterDisabledColor : m_freePointsColor);
    m_txtFreePoints->set_text(std::to_string(free));
  }
  const nlohmann::json& info = views::sub(*m_params, "wndInfo");
  const nlohmann::json& freeBox = views::sub(info, "rcFreePoints");
  // Centres number and icon in the layout's box. For a box at 100 with a width of 80 and a content
  // width of 50, x becomes 100 + 30 * 0.5 = 115. The new number must already be set, since it
  // decides the width.
  m_spFreePoints->set_x(views::num(freeBox, "x") +
                        (views::num(freeBox, "width") - m_spFreePoints->get_width()) * 0.5);
  m_spFreePoints->set_y(views::num(freeBox, "y"));

  // The bonuses are summed afresh into a local object on each call, so nothing adds up over
  // repeated refreshes.
  metagame::PlayerBonuses bonuses;
  if (ref_profile->skillTreeSet) ref_profile->skillTreeSet->applyBonuses(bonuses);
  // The sign is part of the display only. All values are stored as positive amounts; a value of 5
  // reads "-5%" for the orcs and "+5%" for the other two.
  struct Counter {
    std::int32_t slot;
    const TextPtr& field;
    const char* sign;
  };
  for (const Counter& counter :
       {Counter{SLOT_ORCS, m_txtOrcsBonusCounter, "-"}, Counter{SLOT_UNDEAD, m_txtUndeadBonusCounter, "+"},
        Counter{SLOT_DEMONS, m_txtDemonsBonusCounter, "+"}}) {
    const double value = bonuses.getBonus(counter.slot);
    setColour(counter.field, value > 0 ? m_raceBonusColor : m_counterDisabledColor);
    // Nothing spent reads 0%: a sign before nothing would read as a loss.
    setText(counter.field,
            (value != 0 ? std::string(counter.sign) : std::string()) + formatBonus(value) + "%");
  }

  // Emptied first, so that with no selection nothing of the previous one remains on screen.
  for (const TextPtr& field :
       {m_txtRequiredPoints, m_txtSkillName, m_txtSkillDescription, m_txtNextSkillDescription})
    setText(field, "");

  if (m_skillSelected && m_skillSelected->skill) {
    const metagame::Skill& skill = *m_skillSelected->skill;
    setText(m_txtSkillName, skill.name);
    const std::string& required = m_skillSelected->treeId == 0   ? texts.SKILLS_REQUIRED_ORCS_STARS()
                                  : m_skillSelected->treeId == 1 ? texts.SKILLS_REQUIRED_UNDEAD_STARS()
                                                                 : texts.SKILLS_REQUIRED_DEMONS_STARS();
    // A skill that is open from the start gets just a line break in place of the requirement. If
    // the text cannot be formatted, the raw text is shown.
    if (skill.pointsToUnlock > 0) {
      setText(m_txtRequiredPoints,
              app::GlobalText::formatStr(required, skill.pointsToUnlock).value_or(required) + "\n");
    } else {
      setText(m_txtRequiredPoints, "\n");
    }
    if (m_txtSkillDescription) {
      m_txtSkillDescription->set_visible(true);
      m_txtSkillDescription->set_text(skill.getCurHint() + "\n");
    }
    const auto tree = ref_profile->skillTreeSet
                          ? ref_profile->skillTreeSet->getSkillTree(m_skillSelected->treeId)
                          : nullptr;
    if (m_txtNextSkillDescription) {
      // The next rank is shown under the same conditions as the plus button, except for free
      // points: a player with none left can still read what the next point would bring.
      if (skill.canAddPoint() && tree && tree->calcSkillAddedPoints() >= skill.pointsToUnlock) {
        const nlohmann::json& offset = views::sub(info, "nextDescriptionOffset");
        const nlohmann::json& description = views::sub(info, "txtSkillDescription");
        m_txtNextSkillDescription->set_visible(true);
        m_txtNextSkillDescription->set_text(texts.NEXT() + ": " + skill.getNextHint());
        m_txtNextSkillDescription->set_x(views::num(offset, "x") + views::num(description, "textX"));
        // Placed below the current description, whose height was settled when its text was set
        // above. With textY 40, a height of 30 and an offset of 5, y is 75.
        m_txtNextSkillDescription->set_y(views::num(description, "textY") +
                                         (m_txtSkillDescription ? m_txtSkillDescription->get_height() : 0) +
                                         views::num(offset, "y"));
      } else {
        m_txtNextSkillDescription->set_visible(false);
      }
    }
  }
  // A race has a name and a hint but neither a requirement nor a next rank, so those fields are
  // emptied or hidden.
  if (m_raceSelected) {
    setText(m_txtRequiredPoints, "");
    if (m_txtSkillDescription) m_txtSkillDescription->set_visible(true);
    if (m_txtNextSkillDescription) m_txtNextSkillDescription->set_visible(false);
    std::string name;
    std::string hint;
    // The slot stored in skillId selects the texts; what is neither orcs nor undead is the demons'
    // slot.
    if (m_raceSelected->skillId == SLOT_ORCS) {
      name = texts.DRILLING();
      hint = texts.DRILLING_HINT();
    } else if (m_raceSelected->skillId == SLOT_UNDEAD) {
      name = texts.LONG_ARM_OF_DEATH();
      hint = texts.LONG_ARM_OF_DEATH_HINT();
    } else {
      name = texts.FANATICISM();
      hint = texts.FANATICISM_HINT();
    }
    setText(m_txtSkillName, name);
    // The hint is filled with the present bonus of the race, taken from the same sums as the
    // counters. A hint that cannot be formatted is shown unfilled.
    setText(m_txtSkillDescription,
            app::GlobalText::formatStr(hint, bonuses.getBonus(m_raceSelected->skillId)).value_or(hint));
  }
}

// --- points and reset -------------------------------------------------------------

void ScreenSkills::onClickIncSkill(item::TextButton*, double, double, int) {
  // Spends one point, then reports, saves and redraws in that order. Whether a point is free and
  // the skill unlocked is decided in updateButtons, which disables the button; this handler tests
  // only that skill and profile exist.
  media::SoundConst::playClick();
  if (!m_skillSelected || !m_skillSelected->skill || !ref_profile || !ref_profile->skillTreeSet) return;
  metagame::Skill& skill = *m_skillSelected->skill;
  skill.addPoint();
  const auto badges = ref_profile->get_badges();
  // The metrics are set after the point was added, so they carry the new counts: first the rank of
  // this skill, then the points of its tree.
  setMetric(badges, badges::Badges::METRIC_SKILL_RANK, skill.getAddedPoints());
  const std::string_view treeMetric = m_skillSelected->treeId == 0 ? badges::Badges::METRIC_ORCS_SKILL_POINTS
                                      : m_skillSelected->treeId == 1
                                          ? badges::Badges::METRIC_UNDEAD_SKILL_POINTS
                                          : badges::Badges::METRIC_DEMONS_SKILL_POINTS;
  if (const auto tree = ref_profile->skillTreeSet->getSkillTree(m_skillSelected->treeId))
    setMetric(badges, treeMetric, tree->calcSkillAddedPoints());
  // The tutorial gets the number of points spent in the whole set, not only in the tree just
  // changed.
  if (ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalSkillsTapSkillAdd.dispatch(
        ref_profile->skillTreeSet->calcSkillAddedPoints());
  progress::ProfileHelper::saveProfile(ref_profile);
  updateIcons();
  updateButtons();
  updateInfo();
}

// Takes one point back, saves and redraws. Unlike adding, this sends nothing to the badges or the
// tutorial. updateButtons keeps the button disabled when the tree does not allow it.
void ScreenSkills::onClickDecSkill(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  if (!m_skillSelected || !m_skillSelected->skill) return;
  m_skillSelected->skill->removePoint();
  progress::ProfileHelper::saveProfile(ref_profile);
  updateIcons();
  updateButtons();
  updateInfo();
}

void ScreenSkills::onClickReset(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  // Only one question can be open; a further click leaves it as it is. No points change until it
  // is answered with yes.
  if (m_wndReset) return;
  // The layer is hidden except while the question is open, so it must be shown here;
  // closeResetWindow hides it again.
  renderLayer2->set_visible(true);
  m_wndReset = veltmark::core::create<item::WndYesNo>(*renderLayer2, *visual_manager_,
                                                      app::GlobalRes::loadDeviceData(YES_NO_LAYOUT));
  m_wndReset->signalYes.addSlot(this, &ScreenSkills::onClickResetYes);
  m_wndReset->signalNo.addSlot(this, &ScreenSkills::onClickResetNo);
}

void ScreenSkills::onClickResetYes() {
  // The points are reset and saved before the views are refreshed, since these read the profile.
  // The selection is kept, so the info window shows the same skill with its points gone.
  media::SoundConst::playClick();
  if (ref_profile && ref_profile->skillTreeSet) ref_profile->skillTreeSet->reset();
  progress::ProfileHelper::saveProfile(ref_profile);
  updateIcons();
  updateButtons();
  updateInfo();
  closeResetWindow();
}

void ScreenSkills::onClickResetNo() {
  media::SoundConst::playClick();
  closeResetWindow();
}

// Used by both answers and called from inside the window's own signal. Clearing m_wndReset is what
// allows the next click on reset to open a new question.
void ScreenSkills::closeResetWindow() {
  if (m_wndReset) m_wndReset->dispose();
  m_wndReset = nullptr;
  if (renderLayer2) renderLayer2->set_visible(false);
}

// Nothing has to be saved here, as each change of points was saved when it was made.
void ScreenSkills::onClickOk(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalOk.dispatch(this);
}

// Leaves the screen like OK but without the click sound.
void ScreenSkills::onPressEsc() { signalOk.dispatch(this); }

// --- steps ----------------------------------------------------------------------

void ScreenSkills::OnMove(double x, double y) {
  // Moves can arrive before the icons are built and after they are gone; the race icon stands for
  // all of them, as it is created before the skill icons.
  if (!m_raceOrcs || !m_raceOrcs->spRoot || m_raceOrcs->spRoot->get_disposed()) return;
  ViewPtr shown;
  bool hit = false;
  // Tests one target and keeps a single hover mark lit. If two targets overlap at the pointer, the
  // later one wins and the earlier mark is put out again.
  const auto test = [&](VltViewObject& target, const ViewPtr& over) {
    if (target.hitTest(x, y)) {
      if (shown) shown->set_visible(false);
      over->set_visible(true);
      shown = over;
      hit = true;
    } else {
      over->set_visible(false);
    }
  };
  // The race's icon is tested and not its root, so the transparent hit view does not light the
  // mark.
  for (const RacePtr& race : races()) test(*race->icon, race->over);
  IconPtr named;
  for (const auto* list : {&m_iconsOrc, &m_iconsUndead, &m_iconsDemon}) {
    for (const IconPtr& icon : *list) {
      test(*icon->root, icon->over);
      // True only for the icon whose mark was lit last, so the name belongs to the mark that is
      // finally shown. If only a race is hit, this stays null and the name is hidden.
      if (shown == icon->over) named = icon;
    }
  }
  showHoverName(named);
  if (hit) visual_manager_->SetCustomCursorType(2);
}

void ScreenSkills::showHoverName(const IconPtr& icon) {
  if (!m_txtHoverName) return;
  // An icon without a skill has no name to show and is treated like no icon at all.
  if (!icon || !icon->skill || !icon->root) {
    m_txtHoverName->set_visible(false);
    return;
  }
  m_txtHoverName->set_text(icon->skill->name);
  // Centred under the icon, on the screen's layer above every icon.
  const platform::display::Rectangle box = icon->root->getBounds(icon->root.get());
  // The box is measured in the root's own coordinates, so its lower middle has to be converted.
  // With that point at x 300 and a field 80 wide, the field starts at 260; the text is set earlier
  // because the width may depend on it.
  const platform::display::Point bottom = icon->root->localToGlobal({box.x + box.width * 0.5, box.bottom()});
  m_txtHoverName->set_x(bottom.x - m_txtHoverName->get_width() * 0.5);
  m_txtHoverName->set_y(bottom.y);
  m_txtHoverName->set_visible(true);
}

// The question and its layer are not known to the base class here, so both are driven by hand
// before it runs.
void ScreenSkills::processScreen(double dt) {
  if (m_wndReset) m_wndReset->process(dt);
  if (renderLayer2) renderLayer2->process(dt);
  GameScreen::processScreen(dt);
}

void ScreenSkills::customDispose() {
  GameScreen::customDispose();
  // Must happen while visual_manager_ is still held, or later pointer moves would reach a disposed
  // screen.
  if (visual_manager_) visual_manager_->signalMove.removeSlot(this, &ScreenSkills::OnMove);
  // A reset question still open goes with the screen.
  if (m_wndReset) m_wndReset->dispose();
  m_wndReset = nullptr;
  ref_profile = nullptr;
  signalOk.dispose();
  // Detaches the touch slots of all skill icons and empties the lists, so getIconElem finds
  // nothing from here on.
  disposeIcons();
  for (auto* button : {&m_btnOk, &m_btnReset, &m_btnIncSkill, &m_btnDecSkill}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  // Goes after the reset window, which was built on this layer.
  if (renderLayer2) renderLayer2->dispose();
  renderLayer2 = nullptr;
  // An empty m_raceOrcs is also what makes OnMove return at once.
  m_raceOrcs = m_raceUndead = m_raceDemons = nullptr;
  m_raceSelected = nullptr;
  m_skillSelected = nullptr;
  visual_manager_ = nullptr;
}

}  // namespace gui
