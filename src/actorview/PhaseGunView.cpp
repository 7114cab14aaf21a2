/*
 * Draws a gun from two sets of direction images and swaps them on the gun's shot signals. The root
 * sprite carries the position, while the angle goes to the set being shown. The hidden set is not
 * turned; it takes over the angle when changePhaseView brings it in. ref_curView is the switch for
 * all of this: while it is null, no set is turned or swapped.
 */
#include "actorview/PhaseGunView.h"

#include <array>
#include <utility>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "mission/mapview/MapView.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace actorview {

namespace {

using ids::IMG_ID;

// The four directional animations of a set: south-east, north-west, south, north.
struct PhaseArt {
  // Addresses of image names; createSixPhases dereferences all four, so none may be null.
  const std::string* se;
  const std::string* nw;
  const std::string* s;
  const std::string* n;
};

constexpr PhaseArt IFRIT_IDLE{&IMG_ID::GunTempleOfIfritIdleSE, &IMG_ID::GunTempleOfIfritIdleNW,
                              &IMG_ID::GunTempleOfIfritIdleS, &IMG_ID::GunTempleOfIfritIdleN};
constexpr PhaseArt IFRIT_SHOOTING{&IMG_ID::GunTempleOfIfritShootingSE, &IMG_ID::GunTempleOfIfritShootingNW,
                                  &IMG_ID::GunTempleOfIfritShootingS, &IMG_ID::GunTempleOfIfritShootingN};

// Six sectors from four pictures: the south-east and north-west pictures,
// mirrored, also face south-west and north-east (y grows down the screen).
std::shared_ptr<PhaseView> createSixPhases(const ViewManagerPtr& viewManager, const PhaseArt& art) {
  auto view = veltmark::core::create<PhaseView>(viewManager);
  const ViewPtr se = viewManager->createAnimation(*art.se);
  const ViewPtr nw = viewManager->createAnimation(*art.nw);
  const ViewPtr s = viewManager->createAnimation(*art.s);
  const ViewPtr n = viewManager->createAnimation(*art.n);
  // The order of these calls fixes the directions, as each phase covers the next 60 degrees from
  // angle 0: south-east, south, south-west, north-west, north, north-east. An angle of 100 degrees
  // falls in the second sector and shows south.
  view->addPhaseImage(se);
  view->addPhaseImage(s);
  view->addPhaseImage(se, true);
  view->addPhaseImage(nw);
  view->addPhaseImage(n);
  view->addPhaseImage(nw, true);
  return view;
}

}  // namespace

PhaseGunView::PhaseGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun)
    : m_viewManager(std::move(viewManager)), ref_gun(std::move(gun)) {}

void PhaseGunView::init() {
  rotating = true;
  m_image = createSpriteOf(*m_viewManager);
  // Comes before the attachment below, since createView is what sets ref_curView.
  if (ref_gun && ref_gun->get_def()) createView(m_viewManager, ref_gun->get_def()->subName);
  if (ref_curView != nullptr && ref_curView->get_image()) m_image->addChild(ref_curView->get_image());
  if (!ref_gun) return;
  ref_gun->signalShotStarted.addSlot(this, &PhaseGunView::onGunShotStarted);
  ref_gun->signalShotEnded.addSlot(this, &PhaseGunView::onGunShotEnded);
  ref_gun->signalChargeStarted.addSlot(this, &PhaseGunView::onGunCharging);
}

void PhaseGunView::createView(const ViewManagerPtr& viewManager, const std::string& gunName) {
  // For another name ref_curView stays null, the state that changePhaseView and synchronizeView
  // test for.
  if (gunName != ids::ACTOR_SUBTYPE_ID::TempleOfIfritGun) return;
  m_viewIdle = createSixPhases(viewManager, IFRIT_IDLE);
  m_viewShooting = createSixPhases(viewManager, IFRIT_SHOOTING);
  // changePhaseView refuses to start from a null set, so the first one has to be assigned
  // directly.
  ref_curView = m_viewIdle;
}

void PhaseGunView::synchronizeView(Gun* gun) {
  if (gun == nullptr || !m_image) return;
  const double side = mission::MapView::MAP_TILE_SIDE;
  m_image->set_x(side * gun->xGlobal);
  // Height lifts the picture: zGlobal is subtracted because screen y grows downwards.
  m_image->set_y((gun->yGlobal - gun->zGlobal) * side);
  if (rotating && ref_curView != nullptr) ref_curView->set_rotation(gun->get_angle());
}

void PhaseGunView::changePhaseView(const std::shared_ptr<PhaseView>& view) {
  // Asking for the set already shown changes nothing, so a repeated shot start is harmless to the
  // display.
  if (view == nullptr || ref_curView == nullptr || view == ref_curView) return;
  const SpritePtr& current = ref_curView->get_image();
  const SpritePtr& next = view->get_image();
  if (!current || !next) return;
  next->set_x(current->get_x());
  next->set_y(current->get_y());
  // Position and angle are carried over before the set is attached, so it does not appear with the
  // direction it had when last hidden.
  view->set_rotation(ref_curView->get_rotation());
  if (veltmark::graphic::VltViewObjectContainer* parent = current->get_parent()) {
    parent->addChild(next);
    parent->removeChild(current.get());
  }
  // Changed last, because current is a reference into the set that ref_curView still names. The
  // switch also happens when there was no parent to swap in.
  ref_curView = view;
}

void PhaseGunView::playIdleAnim() { changePhaseView(m_viewIdle); }

void PhaseGunView::playShootAnim() { changePhaseView(m_viewShooting); }

void PhaseGunView::onGunShotStarted(Gun* /*gun*/) { playShootAnim(); }

void PhaseGunView::onGunShotEnded(Gun* /*gun*/) { playIdleAnim(); }

// There is no charge set, so the shown one stays during a charge.
void PhaseGunView::onGunCharging(Gun* /*gun*/) {}

void PhaseGunView::customDispose() {
  // This is a second pointer to one of the two sets, so it is just released; the sets are disposed
  // through their own members.
  ref_curView.reset();
  if (m_viewIdle) m_viewIdle->dispose();
  m_viewIdle.reset();
  if (m_viewShooting) m_viewShooting->dispose();
  m_viewShooting.reset();
  if (m_image) m_image->dispose();
  m_image.reset();
  m_viewManager.reset();
  ref_gun.reset();
  VltBaseObject::customDispose();
}

}  // namespace actorview
