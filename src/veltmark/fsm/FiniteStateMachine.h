#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/fsm/FSMState.h"
#include "veltmark/fsm/FSMTransition.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::fsm {

// A state machine driven by named events. Several states can be current at
// once; a child state (one naming a parent) starts and ends with its parent.
// Events are handled at once, inside postEvent: there is no queue, so events
// posted from actions and listeners are handled before the outer call goes
// on. At most one transition fires per event.
class FiniteStateMachine {
 public:
  static constexpr const char* STATE_TIME_OUT = "stateTimeOut";

  FiniteStateMachine() = default;
  ~FiniteStateMachine();
  FiniteStateMachine(const FiniteStateMachine&) = delete;
  FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;

  // Registers the state (replacing one of the same name); the machine's
  // first state becomes current at once.
  void addState(const std::shared_ptr<FSMState>& state);
  void addTransition(const std::shared_ptr<FSMTransition>& transition);

  void postEvent(const std::string& event) { processEvent(event); }
  // Throws std::runtime_error, changing nothing, when the transition that
  // would fire leads to a state that is not registered.
  void processEvent(const std::string& event);

  // Makes a registered state current (restarting it when it already is);
  // an unregistered name does nothing.
  void setCurrentState(const std::string& stateName);
  // Throws std::runtime_error, changing nothing, for an unregistered state.
  void addCurrentState(const std::string& stateName, const std::string& parentName);
  bool stateIsCurrent(const std::string& stateName) const;
  std::shared_ptr<FSMState> getStateByName(const std::string& stateName) const;
  void clearCurrentStates() { m_currentStates.clear(); }

  void markCurrentStatesToRemove(const std::string& stateName);
  void removeMarkedCurrentStates();

  // Steps every state that is current when the call starts.
  void process(double dt);

  signal::VltSignal1<std::string> signalStateStarted;

 private:
  std::map<std::string, std::shared_ptr<FSMState>> m_states;
  std::map<std::string, std::vector<std::shared_ptr<FSMTransition>>> m_transitions;
  // State name to the name of its parent among the current states ("" for a
  // top-level state); no value marks a state being removed.
  std::map<std::string, std::optional<std::string>> m_currentStates;
  std::vector<std::shared_ptr<FSMState>> m_processSnapshot;
};

}  // namespace veltmark::fsm
