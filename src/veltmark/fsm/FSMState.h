#pragma once

#include <functional>
#include <limits>
#include <string>

namespace veltmark::fsm {

class FiniteStateMachine;

// One state of a FiniteStateMachine: an optional step method run while the
// state is current, an optional parent state it starts and ends with, and a
// timer that posts "stateTimeOut" to the machine when it runs out.
class FSMState {
 public:
  using ProcessMethod = std::function<void(double dt)>;

  explicit FSMState(std::string stateName, ProcessMethod processMethod = nullptr,
                    std::string parentState = "", double timer = std::numeric_limits<double>::infinity());

  const std::string& get_name() const { return m_name; }
  const ProcessMethod& get_processMethod() const { return m_processMethod; }
  const std::string& get_parentState() const { return m_parentState; }
  double get_timer() const { return m_timer; }

  // Restarts the timer.
  void start() { m_timerCount = m_timer; }
  // Runs the step method, then counts the timer down; once it is below 0 the
  // state posts "stateTimeOut" on every step while it stays current.
  void process(double dt);

  // The machine the state was registered in; set by addState and cleared
  // when that machine goes away.
  FiniteStateMachine* m_fsm = nullptr;

 private:
  std::string m_name;
  ProcessMethod m_processMethod;
  std::string m_parentState;
  double m_timerCount = 0;
  double m_timer;
};

}  // namespace veltmark::fsm
