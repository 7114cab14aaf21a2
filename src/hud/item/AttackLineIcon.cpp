/*
 * Builds the view of one wave from spawner data and composes its hint text. The constructor makes
 * the container, createIcon adds a view per shown squad while gathering the wave type and the unit
 * lines, and the hint is joined from these last. createIconView assembles one squad's view and
 * records its back plate in backs_, the list through which ShowOver and HideOver later switch the
 * highlight. The views hang under image, so disposal goes through that one container.
 */
#include "hud/item/AttackLineIcon.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "data/HudOptions.h"
#include "ids/ICON_ID.h"
#include "text/TextRes.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/spawner/SpawnSquad.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace hud::item {

using veltmark::graphic::IVltAnimation;
using veltmark::graphic::VltViewObjectContainer;

AttackLineIcon::AttackLineIcon(ViewManager& viewManager, const Spawner& spawner, int index,
                               const data::AttackLineOpt& opt) {
  image = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  // Has to run before the hint is put together, because it sets m_type and fills
  // m_hintUnitInfoLines, both read below.
  createIcon(viewManager, spawner, index, opt);
  const text::ITextRes& texts = text::TextRes::instance();
  const std::string kind = m_type == TYPE_BOSS       ? texts.BOSS()
                           : m_type == TYPE_CHAMPION ? texts.CHAMPION()
                                                     : "";
  // The index counts from 0 and the hint from 1: index 0 with a limit of 10 reads "#1/10". A
  // regular wave has an empty kind, and the unit lines bring their own leading line breaks.
  hintText = texts.ATTACK_WAVE() + ": #" + std::to_string(index + 1) + "/" +
             std::to_string(spawner.get_wavesLimit()) + "<br>" + kind + m_hintUnitInfoLines;
}

std::span<const std::pair<std::string_view, std::string_view>> AttackLineIcon::unitIconTable() {
  return ids::ICON_ID::UNIT_ICONS;
}

// Searches the table from the front, so the first entry for a subtype wins. An empty or unlisted
// subtype gets the default picture, so callers need no check of their own.
std::string AttackLineIcon::getUnitIconID(const std::string& subType) {
  if (!subType.empty()) {
    for (const auto& [unit, icon] : ids::ICON_ID::UNIT_ICONS)
      if (unit == subType) return std::string(icon);
  }
  return DEFAULT_UNIT_ICON;
}

// Gives false once the icon is disposed, since image is null from then on.
bool AttackLineIcon::hitTest(double x, double y) const { return image && image->checkHit(x, y); }

// Frame 2 is the highlighted back and frame 1 the normal one. A back that is not an animation is
// passed over and keeps its look.
void AttackLineIcon::ShowOver() {
  for (const ViewPtr& back : backs_)
    if (auto* picture = dynamic_cast<IVltAnimation*>(back.get())) picture->gotoFrame(2);
}

void AttackLineIcon::HideOver() {
  for (const ViewPtr& back : backs_)
    if (auto* picture = dynamic_cast<IVltAnimation*>(back.get())) picture->gotoFrame(1);
}

// Walks the squads in order, stacking upwards when the orientation is 0 and to the left otherwise.
// An index without a wave leaves the image empty, the type regular and no unit lines in the hint.
void AttackLineIcon::createIcon(ViewManager& viewManager, const Spawner& spawner, int index,
                                const data::AttackLineOpt& opt) {
  m_hintUnitInfoLines.clear();
  const auto wave = spawner.getWaveByIndex(index);
  if (!wave) return;
  const int count = wave->get_squadsNumber();
  double offset = 0;
  const auto& def = spawner.get_def();
  for (int i = 0; i < count;) {
    const auto squad = wave->getSquadAt(i);
    ++i;
    // i has already moved on, so skipping an empty slot cannot loop forever; the slot takes no
    // space in the stack either.
    if (!squad) continue;
    const ViewPtr view = createIconView(viewManager, *squad, opt);
    // Index 0 puts each new view beneath the earlier ones in child order, so where neighbours
    // overlap the earlier squad stays on top.
    image->addChildAt(view, 0);
    const ViewPtr back = std::dynamic_pointer_cast<VltViewObjectContainer>(view)->getChildByName("back");
    double step = 0;
    if (opt.orientation == 0) {
      view->set_y(-offset);
      // The step is 6 less than the back's height, so neighbours overlap a little. A back 40 high
      // gives 34: the first view sits at y 0 and the second at y -34.
      step = back->get_height() - 6;
    } else {
      view->set_x(-offset);
      step = back->get_width() - 2;
    }
    // Dropping the fraction keeps positions whole: a step of 34.5 moves the next view by 34.
    offset += std::trunc(step);
    const std::string subType = squad->unit ? squad->unit->subName : std::string();
    m_hintUnitInfoLines += "<br>" + std::to_string(squad->number) + " " + text::TextRes::getUnitName(subType);
    if (def && def->isBoss(subType))
      m_type = TYPE_BOSS;
    else if (def && def->isChampion(subType))
      m_type = TYPE_CHAMPION;
    // Tested after a squad has been drawn, so a crowded wave still shows one: the first slot that
    // holds a squad. With one or two squads the loop runs to its end.
    if (count >= 3) break;
  }
}

AttackLineIcon::ViewPtr AttackLineIcon::createIconView(ViewManager& viewManager,
                                                       const veltmark::tdengine::spawner::SpawnSquad& squad,
                                                       const data::AttackLineOpt& opt) {
  const auto view = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  const ViewPtr back = viewManager.createAnimation(opt.iconBackID);
  // createIcon looks the back up by this name to measure the step, so the two strings must stay
  // equal.
  back->set_name("back");
  // Stopped so that the back does not play through its frames; the hover methods pick the frame.
  if (auto* picture = dynamic_cast<IVltAnimation*>(back.get())) picture->stop();
  backs_.push_back(back);
  view->addChild(back);
  const ViewPtr unit =
      viewManager.createBitmap(getUnitIconID(squad.unit ? squad.unit->subName : std::string()));
  // The offset is added to the position the bitmap came with, not set in its place.
  unit->set_x(unit->get_x() + opt.icon_DX);
  unit->set_y(unit->get_y() + opt.icon_DY);
  view->addChild(unit);
  const ViewPtr count = viewManager.createTextField();
  if (auto* field = dynamic_cast<veltmark::graphic::IVltTextField*>(count.get())) {
    if (opt.iconText_format) field->set_textFormat(opt.iconText_format);
    field->set_text(std::to_string(squad.number));
  }
  count->set_width(back->get_width());
  count->set_height(26);
  count->set_x(opt.iconText_DX);
  // Lines the text up with the bottom of the back, so the height must be set first. A back 60 high
  // with an offset of 2 gives 60 - 26 + 2 = 36.
  count->set_y(back->get_height() - count->get_height() + opt.iconText_DY);
  view->addChild(count);
  return view;
}

void AttackLineIcon::customDispose() {
  if (image) image->dispose();
  image.reset();
  // These pointers share the backs with the disposed image tree; clearing them drops the last
  // references held here and makes later hover calls do nothing.
  backs_.clear();
  VltDisposableObject::customDispose();
}

}  // namespace hud::item
