/*
 * Shows one unit by holding a picture set for each way it can look and swapping the set on show in
 * answer to the unit's signals. ref_curView is that set; once initView has chosen the first,
 * changePhaseView replaces it and hands position, heading and depth to the successor. One-pass
 * animations go through playSinglePhaseAnim and fall back to the walking set, while a death plays
 * its set and then disposes the view. Bars, gem row and shadow are sprites outside the root
 * sprite, moved after it by customSyncPosition. Blinking follows from comparing HP and shield with
 * saved values.
 */
#include "actorview/UnitView.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "media/SoundConst.h"
#include "mission/mapview/MapView.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace actorview {

namespace {

using ids::IMG_ID;
using veltmark::tdengine::Unit;

constexpr std::string_view HP = "hp";
constexpr std::string_view SHIELD_HP = "shieldHP";
const char* const CHICKEN = ids::ACTOR_SUBTYPE_ID::Chicken.c_str();
const char* const FLAGSHIP = ids::ACTOR_SUBTYPE_ID::Flaghship.c_str();

// The flagship's bar spans its hull and floats high above it.
constexpr double FLAGSHIP_BAR_WIDTH = 350;
constexpr double FLAGSHIP_BAR_Y = 180;
// Any other unit's bars span a share of its pictures' width: the pictures
// hold the figure with what it carries and the direction it faces, so the
// share keeps a bar within about half of the figure, a mark over the head
// and not a plank wider than the hero. A unit without pictures still gets
// a bar it can show.
constexpr double BAR_SHARE = 0.4;
constexpr double MIN_BAR_WIDTH = 8;
// The ground shadow spans this share of the pictures' width, so that a
// boss stands on a shadow as broad as he is; it is never drawn smaller
// than its art.
constexpr double SHADOW_SHARE = 0.8;
// The stripes lie this far above the top of the unit's picture.
constexpr double HEALTH_STRIPE_GAP = 7;
constexpr double SHIELD_STRIPE_GAP = 10;
// The gem row stands this far above the health stripe; its indicators are
// drawn small and this far apart.
constexpr double GEM_ROW_GAP = 5;
constexpr double GEM_INDICATOR_SCALE = 0.65;
constexpr double GEM_SPACING = 10;
// A continuous ability's picture loops for as long as its gun fires.
constexpr int CONTINUOUS_REPEATS = 9999;

// The front overlay of a property name; played once, it stays on its last
// frame until the property ends; raised, it stands above the unit's head.
struct FrontOverlay {
  const char* propertyName;
  const std::string* art;
  bool playedOnce;
  bool raised;
};

// magicArmor stands here and in BACK_OVERLAYS, so it surrounds the unit from both sides. Names are
// matched exactly, and the first hit counts.
const std::array<FrontOverlay, 8> FRONT_OVERLAYS{{
    {"blizzardFreeze", &IMG_ID::GfxFreezeEffect, true, false},
    {"lichKingFreeze", &IMG_ID::GfxFreezeEffect, true, false},
    {"demonLordInflame", &IMG_ID::GfxInflameEffect, false, false},
    {"entangle", &IMG_ID::GfxScrollOfStasisCage, false, false},
    {"fear", &IMG_ID::GfxFearEffect, false, true},
    {"freeze", &IMG_ID::GfxFreezeSlow, false, false},
    {"magicArmor", &IMG_ID::GfxMagicArmorFront, false, false},
    {"slow", &IMG_ID::GfxStun, false, false},
}};

struct BackOverlay {
  const char* propertyName;
  const std::string* art;
};

const std::array<BackOverlay, 4> BACK_OVERLAYS{{
    {"fearProtection", &IMG_ID::GfxFearless},
    {"magicArmor", &IMG_ID::GfxMagicArmorBack},
    {"magic_protection", &IMG_ID::GfxMagicProtection},
    {"sprint", &IMG_ID::GfxSpeedUpAura},
}};

const char* const SPRINT = "sprint";
const char* const HEAL = "heal";
const char* const INSTANT_KILL = "instantKill";
const char* const WIZARD_CHARGING = "wizardCharging";

const std::string* propertyName(const veltmark::actor::Property* property) {
  if (property == nullptr || !property->get_def()) return nullptr;
  return &property->get_def()->name;
}

template <class Row, std::size_t N>
const Row* findOverlay(const std::array<Row, N>& rows, const veltmark::actor::Property* property) {
  const std::string* name = propertyName(property);
  if (name == nullptr) return nullptr;
  for (const Row& row : rows) {
    if (*name == row.propertyName) return &row;
  }
  return nullptr;
}

// Plays an animation one pass; it then rests on its last frame.
void playOnce(const ViewPtr& view) {
  if (veltmark::graphic::IVltAnimation* animation = asAnimation(view.get())) animation->start(0, 1);
}

// The set's picture bounds, or an empty rectangle for a set without phases.
platform::display::Rectangle boundsOf(const PhaseView* set) {
  std::optional<platform::display::Rectangle> rect;
  if (set != nullptr) rect = set->getMaxRectForPhaseImages();
  return rect ? *rect : platform::display::Rectangle{0, 0, 0, 0};
}

}  // namespace

// The base is built before the members, so followed is copied there first and may be moved into
// unit afterwards. A _phaseSoundID of -1 means that no phase sound is running.
UnitView::UnitView(ViewManagerPtr viewManager, std::shared_ptr<Unit> followed)
    : GunHolderView(std::move(viewManager), followed), unit(std::move(followed)), _phaseSoundID(-1) {}

void UnitView::init() {
  GunHolderView::init();
  m_highLight = false;
  m_isBlink = false;
  if (unit) unit->signalStateStarted.addSlot(this, &UnitView::onStateStarted);
  // Takes the present HP and shield as the reference, so the first processing step does not
  // mistake them for a change.
  initHitBlinkBlock();
  m_chickenTransformed = false;
  if (unit) {
    unit->signalTransformed.addSlot(this, &UnitView::onUnitTransformed);
    unit->signalDie.addSlot(this, &UnitView::onUnitDied);
    unit->signalWalkedOut.addSlot(this, &UnitView::onUnitWalkedOut);
    unit->signalGemPickedUp.addSlot(this, &UnitView::onUnitPickedGem);
    unit->signalGemDropped.addSlot(this, &UnitView::onUnitDroppedGem);
    unit->signalCriticalHit.addSlot(this, &UnitView::onUnitCriticalHit);
  }
  set_highLight(false);
  m_stopRotation = false;
}

// Follows the current definition and so changes when the unit is transformed. The static empty
// string lets it return a reference even without a unit.
const std::string& UnitView::subName() const {
  static const std::string none;
  return unit && unit->get_def() ? unit->get_def()->subName : none;
}

const std::string& UnitView::originalSubName() const {
  static const std::string none;
  return unit && unit->get_def() ? unit->get_def()->originalSubName : none;
}

// ---- Construction -----------------------------------------------------------

void UnitView::initView() {
  GunHolderView::initView();
  createView();
  // Needs no null check: createView leaves both sets filled, with an empty one if need be.
  ref_curView = unit && unit->stateIsCurrent(Unit::STATE_FLYING) ? m_viewFlying : m_viewWalking;
  m_image->addChildAt(ref_curView->get_image(), 0);
  // With a start set, that set is on show from here on, so the bars and the shadow below are sized
  // from it. Later set changes realign the bars in height but do not resize them.
  if (std::shared_ptr<PhaseView> start = viewBuilder.createStartView(ref_viewManager, subName())) {
    playSinglePhaseAnim(start);
  }
  m_hpBar = createUnitHpBar(IMG_ID::HealthBarStripe);
  m_shieldBar = createUnitHpBar(IMG_ID::ShieldBarStripe);
  alignHpBar();
  m_gemHolder = createSpriteOf(*ref_viewManager);
  m_gemViews.clear();
  m_gemCounter = 0;
  m_shadow = createSpriteOf(*ref_viewManager);
  if (ViewPtr shadow = viewBuilder.createShadow(ref_viewManager, subName())) {
    // For a picture 100 wide and shadow art 40 wide the target is 80, so the scale is 2 on both
    // axes and the shape is kept. A picture 45 wide asks for 36, less than the art, and the shadow
    // stays at scale 1.
    const double artWidth = shadow->get_width(), width = boundsOf(ref_curView.get()).width * SHADOW_SHARE;
    if (artWidth > 0 && width > artWidth) {
      shadow->set_scaleX(width / artWidth);
      shadow->set_scaleY(width / artWidth);
    }
    m_shadow->addChild(shadow);
  }
  m_selectAura = ref_viewManager->createAnimation(IMG_ID::GfxUnitSelectShadow);
  m_image->addChild(m_selectAura);
}

// Fills the four sets in two stages: each is looked up by the current sub-name and then by the
// original one, and gaps are closed from a related set. A unit with walking art alone thus uses
// the same object in the air. A set still on show stays visible, since ref_curView holds it until
// changePhaseView is called.
void UnitView::createView() {
  const auto ask = [this](auto lookup) {
    std::shared_ptr<PhaseView> set = (viewBuilder.*lookup)(ref_viewManager, subName());
    return set ? set : (viewBuilder.*lookup)(ref_viewManager, originalSubName());
  };
  m_viewWalking = ask(&UnitViewBuilder::createWalkingView);
  m_viewDying = ask(&UnitViewBuilder::createWalkingDeathView);
  m_viewFlying = ask(&UnitViewBuilder::createFlyingView);
  m_viewDyingFly = ask(&UnitViewBuilder::createFlyingDeathView);
  if (!m_viewWalking) m_viewWalking = m_viewFlying;
  if (!m_viewFlying) m_viewFlying = m_viewWalking;
  // With neither dying set found both stay null, and onUnitDied then disposes the view at once.
  if (!m_viewDying) m_viewDying = m_viewDyingFly;
  if (!m_viewDyingFly) m_viewDyingFly = m_viewDying;
  // A kind no table knows still gets a set to stand in for its picture: an
  // empty one, so that bars, placement and death work as for any unit.
  if (!m_viewWalking) {
    m_viewWalking = veltmark::core::create<PhaseView>(ref_viewManager);
    m_viewFlying = m_viewWalking;
  }
}

// The sets are made at the first transformation into a chicken and kept, so that later ones reuse
// them.
void UnitView::createChickenView() {
  if (!m_chickenViewWalking) {
    m_chickenViewWalking = viewBuilder.create4ImagePhaseView(
        ref_viewManager, IMG_ID::UnitChickenWalkingSE, IMG_ID::UnitChickenWalkingNW,
        IMG_ID::UnitChickenWalkingS, IMG_ID::UnitChickenWalkingN);
  }
  if (!m_chickenViewFlying) {
    m_chickenViewFlying = viewBuilder.create4ImagePhaseView(
        ref_viewManager, IMG_ID::UnitChickenFlyingSE, IMG_ID::UnitChickenFlyingNW, IMG_ID::UnitChickenFlyingS,
        IMG_ID::UnitChickenFlyingN);
  }
  if (!m_chickenViewDying) {
    m_chickenViewDying = viewBuilder.create2SidedPhaseView(ref_viewManager, IMG_ID::UnitChickenDeath, true);
  }
  if (!m_chickenViewDyingFly) m_chickenViewDyingFly = m_chickenViewDying;
}

// ---- Bars -------------------------------------------------------------------

std::shared_ptr<UnitHpBar> UnitView::createUnitHpBar(const std::string& stripeClass) {
  auto bar = veltmark::core::create<UnitHpBar>(ref_viewManager, stripeClass);
  // A picture 60 wide gives a bar of 24; one 15 wide would give 6 and is raised to 8.
  double width = boundsOf(ref_curView.get()).width * BAR_SHARE;
  if (originalSubName() == FLAGSHIP) width = FLAGSHIP_BAR_WIDTH;
  bar->setWidth(std::max(width, MIN_BAR_WIDTH));
  return bar;
}

void UnitView::alignHpBar() {
  if (originalSubName() == FLAGSHIP) {
    if (m_hpBar) m_hpBar->alignByY(FLAGSHIP_BAR_Y);
    return;
  }
  // initView can play a start set before the bars exist, and that leads here through
  // changePhaseView.
  if (!m_hpBar) return;
  const platform::display::Rectangle rect = boundsOf(ref_curView.get());
  // rect.y is negative when the picture rises above its origin: for -40 the health stripe gets 47
  // and lies at -47, the shield stripe at -50.
  m_hpBar->alignByY(HEALTH_STRIPE_GAP - rect.y);
  if (m_shieldBar) m_shieldBar->alignByY(SHIELD_STRIPE_GAP - rect.y);
}

// ---- Sets -------------------------------------------------------------------

void UnitView::changePhaseView(const std::shared_ptr<PhaseView>& set) {
  // A null set leaves the present picture alone; onStateStarted relies on that for states without
  // a set. The same set is left running and not restarted.
  if (!set || !ref_curView || set == ref_curView) return;
  const SpritePtr& shown = ref_curView->get_image();
  const SpritePtr& next = set->get_image();
  next->set_x(shown->get_x());
  next->set_y(shown->get_y());
  // Handed over now so that the new set does not face a wrong way until the next angle update.
  set->set_rotation(ref_curView->get_rotation());
  if (veltmark::graphic::VltViewObjectContainer* parent = shown->get_parent()) {
    // The index is taken before the removal and reused, which keeps the overlays above and below
    // the figure in their places.
    const int index = parent->getChildIndex(shown.get());
    parent->removeChild(shown.get());
    parent->addChildAt(next, index);
  }
  ref_curView = set;
  alignHpBar();
}

void UnitView::playSinglePhaseAnim(const std::shared_ptr<PhaseView>& set) {
  if (!set) return;
  changePhaseView(set);
  const ViewPtr image = set->get_curPhaseImage();
  IVltAnimation* animation = asAnimation(image.get());
  if (animation == nullptr || animation->get_signalFinished() == nullptr) return;
  animation->get_signalFinished()->addSlot(this, &UnitView::onAbilityAnimationFinished);
  animation->start(0, 1);
}

void UnitView::onAbilityAnimationFinished(IVltAnimation* /*animation*/) {
  if (get_disposed()) return;
  // m_viewWalking is read at the end of the animation, so a set that createView made in the
  // meantime is the one shown.
  changePhaseView(m_viewWalking);
}

// Hands the effect to the listeners of signalSingleGfxCreated instead of adding it to the root
// sprite, so it is not carried along with the unit.
void UnitView::createSingleGfx(const ViewPtr& effect) {
  if (!effect || !unit) return;
  const double side = mission::MapView::MAP_TILE_SIDE;
  // The ground point: effects of the unit's body stay on the ground even
  // while it flies.
  effect->set_x(side * unit->xGlobal);
  effect->set_y(side * unit->yGlobal);
  signalSingleGfxCreated.dispatch(effect);
}

// ---- Every frame -------------------------------------------------------------

void UnitView::customSyncPosition() {
  // Must come first: it places m_image, whose position everything below copies.
  GunHolderView::customSyncPosition();
  if (!unit || !m_image) return;
  const std::shared_ptr<veltmark::core::parameter::Parameter> hp = unit->getParameter(HP);
  const std::shared_ptr<veltmark::core::parameter::Parameter> shield = unit->getParameter(SHIELD_HP);
  const bool escaped = unit->escaped;
  // On its own the health bar appears only for a wounded unit: full HP and 0 both hide it.
  bool showHp = !escaped && hp && hp->get_value() < hp->def->maxValue && hp->get_value() > 0;
  const bool showShield = !escaped && shield && shield->get_value() > 0;
  // A shield brings up the health bar even at full HP, so the two stripes are seen together.
  if (showShield) showHp = true;
  const double x = m_image->get_x();
  const double y = m_image->get_y();
  if (m_hpBar) {
    if (showHp) {
      m_hpBar->show();
      // 30 of 120 HP give 0.25; a maximum of 0 gives an empty stripe instead of a division by
      // zero.
      m_hpBar->setStripeFactor(hp && hp->def->maxValue > 0 ? hp->get_value() / hp->def->maxValue : 0);
      m_hpBar->synhronizePosition(x, y);
    } else {
      m_hpBar->hide();
    }
  }
  if (m_shieldBar) {
    if (showShield) {
      m_shieldBar->show();
      m_shieldBar->setStripeFactor(shield->def->maxValue > 0 ? shield->get_value() / shield->def->maxValue
                                                             : 0);
      m_shieldBar->synhronizePosition(x, y);
    } else {
      m_shieldBar->hide();
    }
  }
  if (m_gemHolder) {
    m_gemHolder->set_visible(!escaped);
    m_gemHolder->set_x(x);
    const double stripeY = m_hpBar && m_hpBar->get_healthStripe() ? m_hpBar->get_healthStripe()->get_y() : 0;
    // stripeY is negative above the origin: an image at 200 with the stripe at -47 puts the row at
    // 148.
    m_gemHolder->set_y(y + stripeY - GEM_ROW_GAP);
  }
  if (m_shadow) {
    m_shadow->set_x(x);
    m_shadow->set_y(y);
  }
}

// Turns the picture set and not the root sprite, so overlays stay upright. After death
// m_stopRotation freezes the heading.
void UnitView::customSyncAngle() {
  if (m_stopRotation || !ref_curView || !unit) return;
  ref_curView->set_rotation(unit->get_angle());
}

void UnitView::customProcess(double dt) {
  GunHolderView::customProcess(dt);
  processHitBlinkBlock(dt);
}

// ---- States -------------------------------------------------------------------

void UnitView::onStateStarted(Unit* source, const std::string& state) {
  if (get_disposed()) return;
  std::shared_ptr<PhaseView> set;
  ViewPtr effect;
  const std::string& kind = source != nullptr && source->get_def() ? source->get_def()->subName : subName();
  // Carrying shares the walking set. A state not named in these branches leaves set null, and the
  // picture stays as it is.
  if (state == Unit::STATE_WALKING || state == Unit::STATE_CARRYING) {
    set = m_chickenTransformed ? m_chickenViewWalking : m_viewWalking;
    effect = viewBuilder.createLandingSingleGfx(ref_viewManager, kind);
  } else if (state == Unit::STATE_FLYING) {
    set = m_chickenTransformed ? m_chickenViewFlying : m_viewFlying;
    effect = viewBuilder.createFlyinUpSingleGfx(ref_viewManager, kind);
  }
  if (effect) createSingleGfx(effect);
  changePhaseView(set);
  alignHpBar();
}

// An ability picture plays once and ends by itself. A continuous one replaces it and runs until
// the gun's shot ends, so only that case starts a phase sound and listens for signalShotEnded.
void UnitView::onGunShotStarted(Gun* gun) {
  GunHolderView::onGunShotStarted(gun);
  if (get_disposed() || gun == nullptr || !gun->get_def()) return;
  const std::string& gunName = gun->get_def()->subName;
  if (std::shared_ptr<PhaseView> ability = viewBuilder.createGunAbilityView(ref_viewManager, gunName)) {
    playSinglePhaseAnim(ability);
  }
  std::shared_ptr<PhaseView> continuous =
      viewBuilder.createContinuousGunAbilityView(ref_viewManager, gunName);
  if (!continuous) return;
  changePhaseView(continuous);
  if (IVltAnimation* animation = asAnimation(continuous->get_curPhaseImage().get())) {
    animation->start(0, CONTINUOUS_REPEATS);
  }
  if (unit) _phaseSoundID = media::SoundConst::playUnitPhaseSoundCycle(subName(), *unit);
  // Taken back in onGunShotEnded, so that repeated shots do not pile up listeners.
  gun->signalShotEnded.addSlot(this, &UnitView::onGunShotEnded);
}

// Sound and listener are dealt with before the early return, so they are handled even if the view
// or the unit is already gone. Then a walking or carrying state is started again by hand, which
// brings back the plain or chicken set.
void UnitView::onGunShotEnded(Gun* gun) {
  if (_phaseSoundID != -1) {
    media::SoundConst::stopUnitPhaseSoundCycle(subName(), _phaseSoundID);
    _phaseSoundID = -1;
  }
  if (gun != nullptr) gun->signalShotEnded.removeSlot(this, &UnitView::onGunShotEnded);
  if (get_disposed() || !unit || unit->get_disposed()) return;
  if (unit->stateIsCurrent(Unit::STATE_WALKING)) {
    onStateStarted(unit.get(), Unit::STATE_WALKING);
  } else if (unit->stateIsCurrent(Unit::STATE_CARRYING)) {
    onStateStarted(unit.get(), Unit::STATE_CARRYING);
  }
}

void UnitView::onUnitTransformed(Actor* /*actor*/) {
  if (get_disposed() || !unit) return;
  const std::string& newName = subName();
  const bool toChicken = newName == CHICKEN;
  if (toChicken) {
    createChickenView();
  } else {
    createView();
  }
  // The flag still describes the form before this change. A chicken turning into something else
  // therefore gets neither the effect nor a transformation set and goes straight to the set of its
  // state.
  if (!m_chickenTransformed) {
    if (ViewPtr effect = viewBuilder.createTransformSingleGfx(ref_viewManager, newName))
      createSingleGfx(effect);
    if (std::shared_ptr<PhaseView> transform = viewBuilder.createTransformView(ref_viewManager, newName)) {
      // The new walking set follows when the transformation has played.
      playSinglePhaseAnim(transform);
      return;
    }
  }
  m_chickenTransformed = toChicken;
  alignHpBar();
  // Runs the state handler by hand to put the set for the current state on show; the loop stops at
  // the first state that matches.
  for (const char* state : {Unit::STATE_WALKING, Unit::STATE_CARRYING, Unit::STATE_FLYING}) {
    if (unit->stateIsCurrent(state)) {
      onStateStarted(unit.get(), state);
      return;
    }
  }
}

// The unit's state at death selects the set: STATE_DEAD takes the walking death,
// STATE_DYING_FLYING the one in the air. The view outlives the unit's death until the animation
// has run once, and then disposes itself.
void UnitView::onUnitDied(Unit* source) {
  if (get_disposed()) return;
  Unit* dying = source != nullptr ? source : unit.get();
  std::shared_ptr<PhaseView> set;
  if (dying != nullptr && dying->stateIsCurrent(Unit::STATE_DEAD)) {
    set = m_chickenTransformed ? m_chickenViewDying : m_viewDying;
  } else if (dying != nullptr && dying->stateIsCurrent(Unit::STATE_DYING_FLYING)) {
    set = m_chickenTransformed ? m_chickenViewDyingFly : m_viewDyingFly;
  }
  changePhaseView(set);
  // Set after the swap, which still takes the heading over; from here customSyncAngle leaves the
  // dying figure alone.
  m_stopRotation = true;
  IVltAnimation* animation =
      set && set == ref_curView ? asAnimation(set->get_curPhaseImage().get()) : nullptr;
  if (animation == nullptr || animation->get_signalFinished() == nullptr) {
    // Nothing to play to its end (a kind without a dying set, or a death in
    // a state that has none): the view goes with the unit.
    dispose();
    return;
  }
  animation->get_signalFinished()->addSlot(this, &UnitView::onDyingAnimationFinished);
  animation->start(0, 1);
}

void UnitView::onDyingAnimationFinished(IVltAnimation* /*animation*/) { dispose(); }

void UnitView::onUnitWalkedOut(Unit* /*unit*/) { dispose(); }

bool UnitView::set_highLight(bool value) {
  m_highLight = value;
  if (m_selectAura) m_selectAura->set_visible(value);
  return value;
}

bool UnitView::hitTest(double x, double y) const { return m_image && m_image->hitTest(x, y); }

double UnitView::getCurHP() const {
  if (!unit) return 0;
  const std::shared_ptr<veltmark::core::parameter::Parameter> hp = unit->getParameter(HP);
  return hp ? hp->get_value() : 0;
}

// ---- Overlays and effects ---------------------------------------------------------

ViewPtr UnitView::createPropertyFrontGfx(Property* property) {
  const FrontOverlay* overlay = findOverlay(FRONT_OVERLAYS, property);
  if (overlay == nullptr || !m_image) return nullptr;
  ViewPtr graphic = ref_viewManager->createAnimation(*overlay->art);
  if (overlay->playedOnce) playOnce(graphic);
  if (overlay->raised && ref_curView) {
    if (const ViewPtr picture = ref_curView->get_curPhaseImage()) {
      // For a picture 60 high the overlay goes to -60. The height is taken once and not adjusted
      // when the set changes.
      graphic->set_y(-picture->getBounds(picture.get()).height);
    }
  }
  m_image->addChild(graphic);
  return graphic;
}

ViewPtr UnitView::createPropertyBackGfx(Property* property) {
  const BackOverlay* overlay = findOverlay(BACK_OVERLAYS, property);
  if (overlay == nullptr || !m_image) return nullptr;
  ViewPtr graphic = ref_viewManager->createAnimation(*overlay->art);
  m_image->addChildAt(graphic, 0);
  return graphic;
}

void UnitView::onActorPropertyAdded(Actor* actor, Property* property) {
  GunHolderView::onActorPropertyAdded(actor, property);
  const std::string* name = propertyName(property);
  if (name == nullptr || *name != SPRINT || get_disposed() || !m_image) return;
  m_image->addChildAt(ref_viewManager->createAnimation(IMG_ID::GfxSpeedUpEffect, true), 0);
}

void UnitView::onActorPropertyTriggered(Actor* actor, Property* property) {
  GunHolderView::onActorPropertyTriggered(actor, property);
  const std::string* name = propertyName(property);
  if (name == nullptr || get_disposed() || !m_image) return;
  if (*name == HEAL) {
    // Limits how many heal effects can be stacked on a unit healed in quick succession;
    // onGfxAnimationFinished frees a place in the list.
    if (m_gfxHealAnimations.size() >= MAX_HEAL_EFFECTS) return;
    ViewPtr effect = ref_viewManager->createAnimation(IMG_ID::GfxHealEffect, true);
    if (IVltAnimation* animation = asAnimation(effect.get())) {
      animation->start(0, 1);
      if (animation->get_signalFinished()) {
        animation->get_signalFinished()->addSlot(this, &UnitView::onGfxAnimationFinished);
      }
    }
    m_gfxHealAnimations.push_back(effect);
    m_image->addChild(effect);
  } else if (*name == INSTANT_KILL) {
    m_image->addChild(ref_viewManager->createAnimation(IMG_ID::GfxInstantKill, true));
  } else if (*name == WIZARD_CHARGING) {
    m_image->addChild(ref_viewManager->createAnimation(IMG_ID::GfxWizardCharge, true));
  }
}

// The signal delivers the animation interface while the list holds views, so each entry is
// converted before the comparison. Erasing the entry is what makes room for the next heal effect.
void UnitView::onGfxAnimationFinished(IVltAnimation* effect) {
  if (effect == nullptr) return;
  if (effect->get_signalFinished())
    effect->get_signalFinished()->removeSlot(this, &UnitView::onGfxAnimationFinished);
  std::erase_if(m_gfxHealAnimations,
                [effect](const ViewPtr& playing) { return asAnimation(playing.get()) == effect; });
}

void UnitView::onUnitCriticalHit(Unit* /*unit*/) {
  if (get_disposed()) return;
  createSingleGfx(ref_viewManager->createAnimation(IMG_ID::GfxCritical, true));
}

// ---- Gems ---------------------------------------------------------------------------

void UnitView::onUnitPickedGem(Unit* /*unit*/, Gem* gem) {
  if (get_disposed() || gem == nullptr || !m_gemHolder) return;
  ViewPtr indicator =
      ref_viewManager->createAnimation(IMG_ID::GEM_INDICATOR_NAME_X + std::to_string(gem->number));
  indicator->set_scaleX(GEM_INDICATOR_SCALE);
  indicator->set_scaleY(GEM_INDICATOR_SCALE);
  m_gemHolder->addChild(indicator);
  // The gem's address serves only as the key by which onUnitDroppedGem finds the indicator; it is
  // never followed later.
  m_gemViews.emplace_back(gem, std::move(indicator));
  ++m_gemCounter;
  arrangeGemViews();
}

void UnitView::onUnitDroppedGem(Unit* /*unit*/, Gem* gem) {
  if (get_disposed()) return;
  const auto found = std::find_if(m_gemViews.begin(), m_gemViews.end(),
                                  [gem](const auto& entry) { return entry.first == gem; });
  if (found == m_gemViews.end()) return;
  if (m_gemHolder) m_gemHolder->removeChild(found->second.get());
  m_gemViews.erase(found);
  --m_gemCounter;
  arrangeGemViews();
}

// Centres the row on the holder: three gems span 20, so they stand at -10, 0 and 10. One gem stays
// at 0 with step 0, as the child check avoids dividing by 0.
void UnitView::arrangeGemViews() {
  const double total = (m_gemCounter - 1) * GEM_SPACING;
  const double left = total * -0.5;
  double step = 0;
  if (m_gemHolder && m_gemHolder->get_numChildren() > 1) step = total / (m_gemCounter - 1);
  double offset = 0;
  for (const auto& entry : m_gemViews) {
    entry.second->set_x(left + offset);
    offset += step;
  }
}

// ---- Hits ---------------------------------------------------------------------------

void UnitView::initHitBlinkBlock() {
  m_savedHp = getCurHP();
  const std::shared_ptr<veltmark::core::parameter::Parameter> shield =
      unit ? unit->getParameter(SHIELD_HP) : nullptr;
  m_savedShield = shield ? shield->get_value() : 0;
}

// Finds losses by comparing with the saved values. HP goes first: the shield is looked at only
// when HP is unchanged and the shield bar is on show.
void UnitView::processHitBlinkBlock(double dt) {
  if (!unit) return;
  const std::shared_ptr<veltmark::core::parameter::Parameter> hp = unit->getParameter(HP);
  const double h = hp ? hp->get_value() : 0;
  if (h != m_savedHp) {
    // A loss that leaves the unit alive; the killing hit has its own sound.
    if (h < m_savedHp && h > 0) m_blinkTime = HIT_BLINK_TIME;
    m_savedHp = h;
  } else if (m_shieldBar && m_shieldBar->get_image() && m_shieldBar->get_image()->get_visible()) {
    if (const std::shared_ptr<veltmark::core::parameter::Parameter> shield = unit->getParameter(SHIELD_HP)) {
      const double s = shield->get_value();
      if (s < m_savedShield && s > 0) m_blinkTime = HIT_BLINK_TIME;
      m_savedShield = s;
    }
  }
  // A new loss restarts the time, so hits in quick succession end in a single signal. If the time
  // were 0.1 and dt 0.04, it would run down to 0.06, 0.02 and -0.02, and the fourth step would
  // send signalHit: listeners hear of a hit when blinking ends, not when it begins.
  if (m_blinkTime > 0) {
    m_blinkTime -= dt;
    m_isBlink = true;
  } else if (m_isBlink) {
    m_isBlink = false;
    signalHit.dispatch(this);
  }
}

// ---- Disposal -------------------------------------------------------------------------

void UnitView::customDispose() {
  // Bars, gem row and shadow are not children of the root sprite, so disposing that sprite would
  // not take them along.
  if (m_hpBar) m_hpBar->dispose();
  m_hpBar.reset();
  if (m_shieldBar) m_shieldBar->dispose();
  m_shieldBar.reset();
  if (m_gemHolder) m_gemHolder->dispose();
  m_gemHolder.reset();
  m_gemViews.clear();
  if (m_selectAura) m_selectAura->dispose();
  m_selectAura.reset();
  if (m_shadow) m_shadow->dispose();
  m_shadow.reset();
  signalSingleGfxCreated.dispose();
  signalHit.dispose();
  // The sets are not disposed: their pictures go with the root sprite, and a
  // running phase sound stops with the unit.
  ref_curView.reset();
  m_viewWalking.reset();
  m_viewDying.reset();
  m_viewFlying.reset();
  m_viewDyingFly.reset();
  m_chickenViewWalking.reset();
  m_chickenViewDying.reset();
  m_chickenViewFlying.reset();
  m_chickenViewDyingFly.reset();
  m_gfxHealAnimations.clear();
  unit.reset();
  GunHolderView::customDispose();
}

}  // namespace actorview
