/*
 * Runs the elevator door as a small state machine on top of the building view. The spawn signals
 * start the two halves of one animation, and customProcess watches the current frame to stop it,
 * fully open or fully closed. The states go wait, open, openWait, close and back to wait; a finish
 * signal during open skips openWait.
 */
#include "actorview/ElevatorView.h"

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/IMG_ID.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/tdengine/actor/Building.h"

namespace actorview {

namespace {
constexpr media::SoundId SOUND_ELEVATOR_CLOSE = media::SoundId::ElevatorClose;
constexpr media::SoundId SOUND_ELEVATOR_OPEN = media::SoundId::ElevatorOpen;
const char* const FIRST_LEVEL = ids::ACTOR_SUBTYPE_ID::Elevator.c_str();
}  // namespace

void ElevatorView::createView() {
  BuildingView::createView();
  if (auto* animation = buildingAnimation()) {
    animation->gotoFrame(1);
    animation->stop();
  }
  // A seizure may come while the door is moving; without this reset the new picture would stand
  // closed while onStartSpawn still refused to open it.
  state = ElevatorState::wait;
  if (m_fireEffect) m_fireEffect->dispose();
  m_fireEffect.reset();
  Building* building = get_building();
  // The unnumbered first level is not yet seized and shows no effect.
  if (building == nullptr || !building->get_def() || building->get_def()->subName == FIRST_LEVEL) return;
  m_fireEffect = ref_viewManager->createAnimation(ids::IMG_ID::BuildingElevatorEffect, false);
  if (m_fireEffect && m_image) m_image->addChild(m_fireEffect);
}

void ElevatorView::onStartSpawn(Building* /*building*/) {
  // A start signal is ignored until the door has fully closed again.
  if (state != ElevatorState::wait || get_disposed()) return;
  if (auto* animation = buildingAnimation()) {
    animation->gotoFrame(1);
    animation->play();
  }
  state = ElevatorState::open;
  media::SoundConst::playSoundID(SOUND_ELEVATOR_OPEN);
}

void ElevatorView::onFinishSpawn(Building* /*building*/) {
  if (state == ElevatorState::wait || get_disposed()) return;
  // Plays on from the current frame, so a door still opening runs through OPEN_FRAME without
  // stopping, since customProcess checks that frame only in the open state.
  if (auto* animation = buildingAnimation()) animation->play();
  state = ElevatorState::close;
  media::SoundConst::playSoundID(SOUND_ELEVATOR_CLOSE);
}

void ElevatorView::customProcess(double dt) {
  auto* animation = buildingAnimation();
  if (state == ElevatorState::open) {
    // Without an animation there is no frame to wait for, so the state moves on at once and the
    // door cannot get stuck.
    if (animation == nullptr || animation->get_currentFrame() == OPEN_FRAME) {
      if (animation != nullptr) animation->stop();
      state = ElevatorState::openWait;
    }
  } else if (state == ElevatorState::close) {
    if (animation == nullptr || animation->get_currentFrame() == animation->get_totalFrames()) {
      if (animation != nullptr) animation->stop();
      state = ElevatorState::wait;
    }
  }
  BuildingView::customProcess(dt);
}

void ElevatorView::customDispose() {
  if (m_fireEffect) m_fireEffect->dispose();
  m_fireEffect.reset();
  BuildingView::customDispose();
}

}  // namespace actorview
