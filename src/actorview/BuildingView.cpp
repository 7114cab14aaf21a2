/*
 * Draws a map building that is seized step by step: a root sprite holding the picture of the
 * current level and a row of capture icons, plus two highlighters kept outside that sprite. init
 * builds these parts and subscribes to the building's signals. After that updateHP compares the
 * structure value with the last one drawn, and onBuildingSiezed replaces the picture when the
 * building signals a seizure. createView is virtual and runs from both init and onBuildingSiezed,
 * so an override must cope with repeated calls. customDispose clears the building pointer, after
 * which updateHP does nothing.
 */
#include "actorview/BuildingView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/base/ScreenConst.h"
#include "ids/Flag.h"
#include "ids/IMG_ID.h"
#include "mission/IMissionInfo.h"
#include "mission/mapview/MapView.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"

namespace actorview {

namespace {

using ids::IMG_ID;
using veltmark::graphic::IVltAnimation;

constexpr int ICON_TO_TAKE = 2;
constexpr int ICON_TAKEN = 1;

// Holds the view on one frame; a view that is no animation is left as it is.
void showFrame(const ViewPtr& view, int frame) {
  if (IVltAnimation* animation = asAnimation(view.get())) {
    animation->gotoFrame(frame);
    animation->stop();
  }
}

void disposeAndClear(ViewPtr& view) {
  if (view) view->dispose();
  view.reset();
}

}  // namespace

const BuildingViewBuilder BuildingView::viewBuilder{};

// The base gets a copy of building rather than a move, because m_building is read from it
// afterwards.
BuildingView::BuildingView(ViewManagerPtr viewManager, std::shared_ptr<Building> building)
    : TopDownActorView(std::move(viewManager), building), m_building(building.get()) {}

void BuildingView::init() {
  m_cuptureGoldHighlighter.reset();
  m_cuptureManaHighlighter.reset();
  TopDownActorView::init();
  createView();
  // The picture goes in before the icon row, so the icons are drawn over it and createHPBarView
  // can measure the root sprite's width without them.
  if (m_imageBuilding) m_image->addChild(m_imageBuilding);
  const auto structure = m_building != nullptr ? m_building->getSeizeParameter() : nullptr;
  // A building without a structure parameter counts as 0 and gets neither icons nor highlighters.
  // A value above 0 also proves that m_building is not null, which the dereference below relies
  // on.
  m_initialHp = structure ? structure->get_value() : 0;
  m_hpBarHolder = createSpriteOf(*ref_viewManager);
  if (m_initialHp > 0) {
    m_cuptureGoldHighlighter = ref_viewManager->createAnimation(IMG_ID::StructureIconGoldBlink, false);
    m_cuptureManaHighlighter = ref_viewManager->createAnimation(IMG_ID::StructureIconManaBlink, false);
    createHPBarView(*ref_viewManager, static_cast<int>(m_initialHp), *m_building);
  }
  // With the layers disabled the icon row is still built but never attached, and updateHP returns
  // before it could show the highlighters again.
  if (ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN) {
    if (m_cuptureGoldHighlighter) m_cuptureGoldHighlighter->set_visible(false);
    if (m_cuptureManaHighlighter) m_cuptureManaHighlighter->set_visible(false);
  } else {
    m_image->addChild(m_hpBarHolder);
  }
  m_flippedImage = false;
  if (m_building == nullptr) return;
  m_building->signalSiezed.addSlot(this, &BuildingView::onBuildingSiezed);
  m_building->signalStartSpawn.addSlot(this, &BuildingView::onStartSpawn);
  m_building->signalFinishSpawn.addSlot(this, &BuildingView::onFinishSpawn);
}

void BuildingView::createView() {
  if (m_building == nullptr || !m_building->get_def()) {
    m_imageBuilding.reset();
    return;
  }
  m_imageBuilding = viewBuilder.createView(*ref_viewManager, m_building->get_def()->subName);
}

void BuildingView::onStartSpawn(Building* /*building*/) {}

void BuildingView::onFinishSpawn(Building* /*building*/) {}

// Lays the icons out in m_hpBarHolder, which must exist already. If the world or the definition is
// not found, width and height stay 0 and so do the highlighter offsets; without mission info each
// icon is a mana one.
void BuildingView::createHPBarView(veltmark::graphic::IVltViewManager& viewManager, int count,
                                   Building& building) {
  const auto world =
      std::dynamic_pointer_cast<veltmark::tdengine::TowerDefenseWorld>(building.get_actorsManager());
  const auto* mission = dynamic_cast<const mission::IMissionInfo*>(world.get());
  const auto& def = building.get_def();
  double width = 0;
  double height = 0;
  if (world && def) {
    if (const auto objectDef = world->getActorMapObjectDef(def->name, def->subName)) {
      width = objectDef->width;
      height = objectDef->height;
    }
  }
  const double side = mission::MapView::MAP_TILE_SIDE;
  const int iconWidth = app::ScreenConst::isIPad() || app::ScreenConst::isIPhone6L()
                            ? 9
                            : static_cast<int>(app::ScreenConst::applyXFactor(5.0, false));
  int gap = 3;
  // The full row is count icons with 3 between neighbours: three icons of width 9 take 27 + 6 =
  // 33.
  double row = iconWidth * count + 3 * (count - 1);
  const double pictureWidth = m_image->get_width();
  // A row wider than the picture is squeezed into it by shrinking the gap. Three icons of width 9
  // over a picture 30 wide get a gap of (30 - 27) / 2, cut to 1; if the icons alone are wider than
  // the picture, the gap turns negative and they overlap.
  if (row > pictureWidth) {
    row = pictureWidth;
    // A single icon has no gap to shrink: it keeps the usual one.
    if (count > 1) gap = static_cast<int>((row - iconWidth * count) / (count - 1));
  }
  // The extra half icon suits icons placed by their centres: with width 9 and row 33, x0 is 4.5 -
  // 16.5 = -12, and three icons land at -12, 0 and 12.
  const int x0 = static_cast<int>(iconWidth * 0.5 - row * 0.5);
  const int y = static_cast<int>(height * 0.5 * side - (app::ScreenConst::isIPad() ? 12 : 7));
  m_cuptureHighlighter_dx = static_cast<int>(width / 3 * side);
  // The cast applies before the halving, so an odd offset keeps its half: 25 gives -12.5.
  m_cuptureHighlighter_dy = -static_cast<int>(height / 3 * side) * 0.5;

  const std::vector<GameResource> resources = mission != nullptr && def
                                                  ? mission->getBuildingSeizeResources(def->subName)
                                                  : std::vector<GameResource>{};
  for (int i = 0; i < count; ++i) {
    // A step the list does not reach is paid like any other non-gold one.
    const bool gold = static_cast<std::size_t>(i) < resources.size() &&
                      resources[static_cast<std::size_t>(i)] == GameResource::GOLD;
    ViewPtr icon =
        viewManager.createAnimation(gold ? IMG_ID::StructureIconGold : IMG_ID::StructureIconMana, false);
    showFrame(icon, ICON_TO_TAKE);
    // updateHPBarView finds the icons again by this name, so both places must build it the same
    // way.
    icon->set_name("i" + std::to_string(i));
    m_hpBarHolder->addChild(icon);
    icon->set_x(x0 + i * (iconWidth + gap));
    icon->set_y(y);
  }
}

// Icons are taken from the left: with maxValue 3 and value 2, one step is taken, so i0 shows the
// taken frame while i1 and i2 stay to be taken.
void BuildingView::updateHPBarView(int value, int maxValue) {
  if (!m_hpBarHolder) return;
  if (value <= 0) {
    m_hpBarHolder->set_visible(false);
    return;
  }
  const int taken = maxValue - value;
  for (int i = 0; i < m_hpBarHolder->get_numChildren(); ++i) {
    showFrame(m_hpBarHolder->getChildByName("i" + std::to_string(i)), i >= taken ? ICON_TO_TAKE : ICON_TAKEN);
  }
}

void BuildingView::updateHP(bool canCapture, std::optional<GameResource> resource) {
  if (m_building == nullptr) return;
  if (const auto structure = m_building->getSeizeParameter()) {
    const int value = static_cast<int>(structure->get_alignedValue());
    const int maxValue = static_cast<int>(structure->def->maxValue);
    // After init, m_initialHp serves as the value last drawn, so the icons are touched only when
    // the structure value has changed.
    if (m_initialHp != value) {
      updateHPBarView(value, maxValue);
      m_initialHp = value;
    }
  }
  if (ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN) return;
  if (m_cuptureGoldHighlighter)
    m_cuptureGoldHighlighter->set_visible(canCapture && resource == GameResource::GOLD);
  if (m_cuptureManaHighlighter)
    m_cuptureManaHighlighter->set_visible(canCapture && resource == GameResource::MANA);
}

// The flag is kept besides the scale because a seizure brings a new, unmirrored picture, which
// onBuildingSiezed must mirror again.
void BuildingView::flipImages() {
  m_flippedImage = !m_flippedImage;
  if (m_imageBuilding) m_imageBuilding->set_scaleX(-m_imageBuilding->get_scaleX());
}

// The root sprite brings the picture, the icon row and the seize effects with it. The highlighters
// go into another container, so customSyncPosition has to move them separately.
void BuildingView::addToViewContainer(veltmark::graphic::VltViewObjectContainer& objects,
                                      veltmark::graphic::VltViewObjectContainer& topIcons, bool /*flag*/) {
  if (m_image) objects.addChild(m_image);
  if (m_cuptureGoldHighlighter) topIcons.addChild(m_cuptureGoldHighlighter);
  if (m_cuptureManaHighlighter) topIcons.addChild(m_cuptureManaHighlighter);
}

void BuildingView::onBuildingSiezed(Building* building) {
  if (get_disposed() || !m_image) return;
  // Without an old picture the new one still goes under the icons.
  int index = 0;
  // The index is read before the removal, while the old picture still has one. Putting the new
  // picture at the same index pushes the icons back above it.
  if (m_imageBuilding) {
    index = std::max(0, m_image->getChildIndex(m_imageBuilding.get()));
    m_image->removeChild(m_imageBuilding.get());
  }
  // The old picture is shown nowhere any more.
  ViewPtr old = std::move(m_imageBuilding);
  // The move has emptied m_imageBuilding, so createView cannot lose the old picture, which is
  // disposed once its replacement has been made.
  createView();
  if (old && old != m_imageBuilding) old->dispose();
  if (m_imageBuilding) {
    if (m_flippedImage) m_imageBuilding->set_scaleX(-m_imageBuilding->get_scaleX());
    m_image->addChildAt(m_imageBuilding, index);
  }
  // The effect tables list bare kinds without a level number, hence the lookup by originalSubName
  // rather than by the current subName.
  Building* seized = building != nullptr ? building : m_building;
  if (seized == nullptr || !seized->get_def()) return;
  // A kind without an effect seizes silently.
  if (ViewPtr effect =
          viewBuilder.createSeizeSingleGfx(*ref_viewManager, seized->get_def()->originalSubName)) {
    m_image->addChild(effect);
    if (IVltAnimation* animation = asAnimation(effect.get())) animation->start(1, 1);
  }
}

// The base moves the root sprite first; the highlighters then copy its new position plus the
// offsets from createHPBarView. In the other order they would trail behind by one call.
void BuildingView::customSyncPosition() {
  if (ref_actor) TopDownActorView::customSyncPosition();
  if (!m_image) return;
  for (const ViewPtr* highlighter : {&m_cuptureGoldHighlighter, &m_cuptureManaHighlighter}) {
    if (!*highlighter) continue;
    (*highlighter)->set_x(m_image->get_x() + m_cuptureHighlighter_dx);
    (*highlighter)->set_y(m_image->get_y() + m_cuptureHighlighter_dy);
  }
}

// The highlighters are no children of the root sprite, so they need their own disposal. The base
// comes last, after this class has let go of its sprites.
void BuildingView::customDispose() {
  disposeAndClear(m_cuptureGoldHighlighter);
  disposeAndClear(m_cuptureManaHighlighter);
  disposeAndClear(m_imageBuilding);
  disposeAndClear(m_imageTransform);
  if (m_hpBarHolder) m_hpBarHolder->dispose();
  m_hpBarHolder.reset();
  if (m_image) m_image->dispose();
  m_image.reset();
  m_building = nullptr;
  TopDownActorView::customDispose();
}

}  // namespace actorview
