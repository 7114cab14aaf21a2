/*
 * Puts short-lived pictures on the map view's layers and moves the resource messages with tweens.
 * A message is built as a sprite holding an icon and a text, laid on the message layer and handed
 * to a tween that carries the picture in its userData. m_messages is the shared state: addTween
 * fills it, processMessageBlock steps it and a tween's disposal signal takes it out again.
 * createMessageBlock needs the mission to exist, since it connects to the mission's signals, and
 * disposeMessageBlock undoes those connections. The effect animations bypass the list and are just
 * placed on a layer.
 */
#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionStandIns.h"
#include "mission/mapview/MapView.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"
#include "veltmark/xml/NumberScanner.h"

// The floating messages over the map (a resource's icon and "+amount" rising
// and fading out with a tween each) and the one-shot effect animations put on
// the map's layers.
namespace mission {

namespace message_block {
namespace {

constexpr const char* MANA_ICON = "ManaDropClass";
constexpr const char* GOLD_ICON = "GoldDropClass";
constexpr const char* SKULL_ICON = "SkullDropClass";
constexpr const char* SMOKE_PARTICLE = "RocketParticleParticleClass";

constexpr const char* MESSAGE_LAYER = "message";
constexpr const char* OBJECTS_LAYER = "objects";
constexpr const char* PROJECTILES_LAYER = "projectiles";

using veltmark::graphic::IVltViewObjectContainer;
using veltmark::tween::Transition;
using veltmark::tween::Tween;

// A value outside the three cases falls through the switch to the gold icon, so callers get a
// usable name and not null.
const char* iconOf(veltmark::tdengine::GameResource resource) {
  switch (resource) {
    case veltmark::tdengine::GameResource::MANA:
      return MANA_ICON;
    case veltmark::tdengine::GameResource::GOLD:
      return GOLD_ICON;
    case veltmark::tdengine::GameResource::PREMIUM:
      return SKULL_ICON;
  }
  return GOLD_ICON;
}

// The picture a tween moves, or null.
MissionApp::ViewPtr targetOf(const Tween& tween) {
  // The pointer form of any_cast answers null instead of throwing when userData is empty or holds
  // another type. The type must match exactly, so a tween has to be given a MissionApp::ViewPtr,
  // not a pointer to a derived view.
  const auto* target = std::any_cast<MissionApp::ViewPtr>(&tween.userData);
  return target ? *target : nullptr;
}

// A null field, or a picture that is no text field, fails the cast and is left as it is.
void setText(const MissionApp::ViewPtr& field, const std::string& text) {
  if (auto* textField = dynamic_cast<veltmark::graphic::IVltTextField*>(field.get()))
    textField->set_text(text);
}

// Needs app.def to be set. Without a map view, or when the named layer is no container, the
// picture is still made, placed and returned, but it hangs on no layer.
MissionApp::ViewPtr addEffect(MissionApp& app, const std::string& id, double x, double y,
                              const char* layerName) {
  const MissionApp::ViewPtr picture = app.def->visualManager->createAnimation(id, true);
  picture->set_x(x);
  picture->set_y(y);
  if (app.mapView) {
    if (auto* layer = dynamic_cast<IVltViewObjectContainer*>(app.mapView->getLayer(layerName).get()))
      layer->addChild(picture);
  }
  return picture;
}

}  // namespace
}  // namespace message_block

// The two connections made here have to match the two removed in disposeMessageBlock. Without a
// mission the list is still emptied.
void MissionApp::createMessageBlock() {
  m_messages.clear();
  if (!mission) return;
  mission->signalGenerateResAtXY.addSlot(this, &MissionApp::onResGeneratedAt);
  mission->signalSpellActivated.addSlot(this, &MissionApp::onSpellActivated);
}

void MissionApp::processMessageBlock(double dt) {
  // A tween that finishes leaves the list during its own step; the others of
  // this step still run.
  const std::vector<TweenPtr> tweens = m_messages;
  // The copy also holds a reference to each tween, so one that onDisposeTween erases from
  // m_messages stays alive until its own process call has returned.
  for (const TweenPtr& tween : tweens) tween->process(dt);
}

void MissionApp::disposeMessageBlock() {
  if (mission) {
    mission->signalGenerateResAtXY.removeSlot(this, &MissionApp::onResGeneratedAt);
    mission->signalSpellActivated.removeSlot(this, &MissionApp::onSpellActivated);
  }
  // Each disposal takes its tween out of the list. The pictures stay on the
  // "message" layer until the map view goes.
  const std::vector<TweenPtr> tweens = m_messages;
  // Walking m_messages itself would break here, because onDisposeTween erases from it during the
  // loop.
  for (const TweenPtr& tween : tweens) tween->dispose();
  m_messages.clear();
}

// The point goes to the message layer unconverted, so it must already be in map pixels, unlike the
// counter points in showForcedAttackPaid.
void MissionApp::onResGeneratedAt(GameResource resource, std::string text, veltmark::math::Vector2D point) {
  const ViewPtr message = createResourceMessage(resource, text);
  createSimpleMessage(message, point.get_x(), point.get_y());
}

// Shows what a forced attack paid as the difference between the income now and the one kept in
// m_incomeBeforeForcedAttack, which must therefore be stored before the attack pays. With 120 gold
// stored and 150 now, the message reads "+30".
void MissionApp::showForcedAttackPaid() {
  if (!mission || !mapView || !missionControl) return;
  const ResourceIncome& now = mission->get_incomePaid();
  const double gold = now.gold - m_incomeBeforeForcedAttack.gold;
  const double mana = now.mana - m_incomeBeforeForcedAttack.mana;
  for (const auto& [resource, amount] :
       {std::pair{GameResource::GOLD, gold}, std::pair{GameResource::MANA, mana}}) {
    const std::optional<veltmark::math::Vector2D> point = missionControl->get_counterPoint(resource);
    // An unchanged resource gives 0 and shows nothing. The negated test also drops a NaN, and a
    // resource without a counter point is skipped while the other one is still shown.
    if (!(amount > 0) || !point) continue;
    // The map's message layer takes map pixels: the counter's point as the
    // map under it stands now.
    const ViewPtr message =
        createResourceMessage(resource, "+" + veltmark::xml::NumberScanner::toText(amount));
    createSimpleMessage(message, mapView->getMapX(point->get_x()), mapView->getMapY(point->get_y()));
  }
}

// Builds the message without placing it; createSimpleMessage does that. The text field is
// optional, and without one the message is the icon alone.
MissionApp::ViewPtr MissionApp::createResourceMessage(GameResource resource, const std::string& text) {
  veltmark::graphic::IVltViewManager& viewManager = *def->visualManager;
  const ViewPtr sprite = viewManager.createSprite();
  const ViewPtr textField = makeMessageText(viewManager, resource);
  const ViewPtr icon = viewManager.createBitmap(message_block::iconOf(resource));
  auto* container = dynamic_cast<veltmark::graphic::IVltViewObjectContainer*>(sprite.get());
  // The text is set before the field's height is read below, so that the centring works on the
  // filled field.
  if (textField) message_block::setText(textField, text);
  if (container) {
    container->addChild(icon);
    if (textField) container->addChild(textField);
  }
  // The sprite's origin is the icon's middle across and the text's middle down: an icon 40 wide
  // goes to x -20, a text field 18 high to y -9.
  icon->set_x(-0.5 * icon->get_width());
  if (textField) textField->set_y(-0.5 * textField->get_height());
  return sprite;
}

// The position is set before the tween is made, because createSimpleMessageAnim takes the
// picture's current y as its start. Without a map view the tween still runs, on a picture that no
// layer shows.
MissionApp::TweenPtr MissionApp::createSimpleMessage(const ViewPtr& picture, double x, double y) {
  if (!picture) return nullptr;
  picture->set_x(x);
  picture->set_y(y);
  if (mapView) {
    if (auto* layer = dynamic_cast<veltmark::graphic::IVltViewObjectContainer*>(
            mapView->getLayer(message_block::MESSAGE_LAYER).get()))
      layer->addChild(picture);
  }
  return createSimpleMessageAnim(picture);
}

// Map y grows downwards, so subtracting MESSAGE_RISE moves the picture up: from y 200 it ends at
// 200 - MESSAGE_RISE. The last argument makes onTweenFinish dispose the picture at the end.
MissionApp::TweenPtr MissionApp::createSimpleMessageAnim(const ViewPtr& picture) {
  if (!picture) return nullptr;
  return createMoveYTween(picture, picture->get_y() - MESSAGE_RISE, MESSAGE_TIME,
                          &veltmark::tween::Transition::expoOut, true);
}

// Starts from the target's x at the time of the call, so place the target first. The tween's
// userData shares ownership of the target and keeps it alive. With disposeTarget false the picture
// stays where the tween leaves it.
MissionApp::TweenPtr MissionApp::createMoveXTween(const ViewPtr& target, double to, double duration,
                                                  double (*easing)(double, double, double, double),
                                                  bool disposeTarget) {
  if (!target) return nullptr;
  auto transition = std::make_shared<veltmark::tween::Transition>(easing, target->get_x(), to, duration);
  TweenPtr tween = veltmark::core::create<veltmark::tween::Tween>(std::move(transition), 0.0, true, 1);
  tween->userData = target;
  tween->signalTweenProcess.addSlot(this, &MissionApp::onTweenProcessX);
  if (disposeTarget) tween->signalTweenFinish.addSlot(this, &MissionApp::onTweenFinish);
  addTween(tween);
  return tween;
}

// The same for y. As either kind of tween writes one coordinate, one of each can move the same
// picture at once.
MissionApp::TweenPtr MissionApp::createMoveYTween(const ViewPtr& target, double to, double duration,
                                                  double (*easing)(double, double, double, double),
                                                  bool disposeTarget) {
  if (!target) return nullptr;
  auto transition = std::make_shared<veltmark::tween::Transition>(easing, target->get_y(), to, duration);
  TweenPtr tween = veltmark::core::create<veltmark::tween::Tween>(std::move(transition), 0.0, true, 1);
  tween->userData = target;
  tween->signalTweenProcess.addSlot(this, &MissionApp::onTweenProcessY);
  if (disposeTarget) tween->signalTweenFinish.addSlot(this, &MissionApp::onTweenFinish);
  addTween(tween);
  return tween;
}

// The disposal slot keeps m_messages in step: without it a disposed tween would stay listed and be
// stepped again.
void MissionApp::addTween(const TweenPtr& tween) {
  if (!tween) return;
  tween->signalDisposed.addSlot(this, &MissionApp::onDisposeTween);
  m_messages.push_back(tween);
}

void MissionApp::onTweenProcessX(veltmark::tween::Tween* tween) {
  // currentValue is the absolute coordinate between start and end, not an offset to add.
  if (const ViewPtr target = message_block::targetOf(*tween)) target->set_x(tween->currentValue);
}

void MissionApp::onTweenProcessY(veltmark::tween::Tween* tween) {
  if (const ViewPtr target = message_block::targetOf(*tween)) target->set_y(tween->currentValue);
}

void MissionApp::onTweenFinish(veltmark::tween::Tween* tween) {
  // Disposing the picture takes it off its layer.
  if (const ViewPtr target = message_block::targetOf(*tween)) target->dispose();
}

// Compares addresses alone, so a tween that is no longer listed is simply ignored. Erasing drops
// the list's share of the tween.
void MissionApp::onDisposeTween(veltmark::core::VltDisposableObject* tween) {
  const auto found = std::find_if(m_messages.begin(), m_messages.end(),
                                  [tween](const TweenPtr& message) { return message.get() == tween; });
  if (found != m_messages.end()) m_messages.erase(found);
}

MissionApp::ViewPtr MissionApp::createAnimationEffect(const std::string& id, double x, double y) {
  return message_block::addEffect(*this, id, x, y, message_block::OBJECTS_LAYER);
}

MissionApp::ViewPtr MissionApp::createEffectMessage(const std::string& id, double x, double y) {
  return message_block::addEffect(*this, id, x, y, message_block::MESSAGE_LAYER);
}

MissionApp::ViewPtr MissionApp::addSmokeParticle(double x, double y) {
  return message_block::addEffect(*this, message_block::SMOKE_PARTICLE, x, y,
                                  message_block::PROJECTILES_LAYER);
}

}  // namespace mission
