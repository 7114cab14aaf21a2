/*
 * Steps one state and reports its expired timer to the machine.
 */
#include "veltmark/fsm/FSMState.h"

#include "veltmark/fsm/FiniteStateMachine.h"

namespace veltmark::fsm {

FSMState::FSMState(std::string stateName, ProcessMethod processMethod, std::string parentState, double timer)
    : m_name(std::move(stateName)),
      m_processMethod(std::move(processMethod)),
      m_parentState(std::move(parentState)),
      m_timer(timer) {}

void FSMState::process(double dt) {
  if (m_processMethod) m_processMethod(dt);
  m_timerCount -= dt;
  // A timer of 1 stepped by 0.5 counts 0.5, 0, -0.5, so the third step is the first to post.
  if (m_timerCount < 0 && m_fsm != nullptr) m_fsm->postEvent(FiniteStateMachine::STATE_TIME_OUT);
}

}  // namespace veltmark::fsm
